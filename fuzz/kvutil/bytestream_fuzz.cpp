// Reads a chain of length-prefixed byte streams, as the persisted lists do, and checks that
// what was read persists back to exactly the bytes it came from.
#include "kvutil/bytebuffer.h"
#include "kvutil/korvanexception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const unsigned char> rest(data, size);
    while (!rest.empty()) {
        ByteBuffer buffer;
        std::size_t used = 0;
        try {
            used = buffer.initializeFromByteStream(rest);
        } catch (const ExceptionByteStream&) {
            return 0;
        }
        ByteBuffer again;
        buffer.persistToByteStream(again);
        if (used == 0 || used > rest.size() || again.size() != used ||
            std::memcmp(again.getLpbyte(), rest.data(), used) != 0) {
            std::abort();
        }
        (void)buffer.getAsStringValue().ToUtf8();
        (void)buffer.getAsStringValueFromAnsiBuffer();
        rest = rest.subspan(used);
    }
    return 0;
}
