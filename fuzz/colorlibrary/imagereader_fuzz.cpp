// Any bytes as a picture file: the readers either decode it or throw ImageError.
#include "imageerror.h"
#include "imagereader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        // A small pixel limit keeps headers that promise huge pictures from eating the memory.
        const kvhost::RgbImage image = kvhost::ImageReader(1 << 20).decode({data, size});
        if (image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
            __builtin_trap();
        }
    } catch (const kvhost::ImageError&) {
    }
    return 0;
}
