// The colour command's pixel pipeline on a small picture: phrases, a curve table and sliders,
// any of them present or not, with any finite numbers (what the command accepts), applied in
// row stripes. It must never crash, read out of bounds or change the picture's size.
#include "colorcommand.h"
#include "phraseexplainer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kCurveValues = 19;
constexpr std::size_t kSliderValues = 6;

std::vector<float> numbers(const std::uint8_t*& data, std::size_t& size, std::size_t count) {
    std::vector<float> values;
    for (std::size_t i = 0; i < count; ++i) {
        float value = 0;
        if (size >= sizeof value) {
            std::memcpy(&value, data, sizeof value);
            data += sizeof value;
            size -= sizeof value;
        }
        values.push_back(std::isfinite(value) ? value : 0.0F);
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const int width = 1 + data[0] % 48;
    const int height = 1 + data[1] % 80; // more than one stripe of 64 rows
    const std::uint8_t flags = data[2];
    data += 3;
    size -= 3;
    const std::vector<float> curve = (flags & 1) != 0 ? numbers(data, size, kCurveValues) : std::vector<float>{};
    const std::vector<float> sliders = (flags & 2) != 0 ? numbers(data, size, kSliderValues) : std::vector<float>{};

    kvhost::RgbImage image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < image.rgb.size(); ++i) {
        image.rgb[i] = static_cast<std::uint8_t>(i * 37 + (i / 3) * 11);
    }
    // The rest: phrases, one per line; like the command, only those the parser understands.
    std::vector<std::string> phrases;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start < text.size() && phrases.size() < 8;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string phrase = text.substr(start, end - start);
        if (kvhost::PhraseExplainer::problem(phrase).empty()) {
            phrases.push_back(std::move(phrase));
        }
        start = end + 1;
    }
    const std::size_t before = image.rgb.size();
    kvhost::ColorCommand::adjust(image, phrases, curve, sliders, false);
    if (image.rgb.size() != before) {
        __builtin_trap();
    }
    return 0;
}
