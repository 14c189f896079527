// Any bytes as a picture file, read as `kvgui color` reads it: with the real pixel limit, so
// headers may promise pictures of up to 2^28 pixels. Memory must follow the data that is there.
#include "imageerror.h"
#include "imagereader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const kvhost::RgbImage image = kvhost::ImageReader().decode({data, size});
        const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
        if (image.rgb.size() != pixels * 3 || (!image.alpha.empty() && image.alpha.size() != pixels)) {
            __builtin_trap();
        }
    } catch (const kvhost::ImageError&) {
    }
    return 0;
}
