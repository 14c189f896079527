/*
 * Validates a mimic mapping file line by line and stops at the first problem with an
 * ExceptionProductFormat. check walks the lines, skipping blank and '%' lines, requires a known
 * section header before any mapping line, and passes each mapping line to checkMappingLine. That
 * method needs the named image to exist under the images folder and sends each ';'-separated
 * condition to checkCondition, which looks the feature up in the shared feature index. Nothing is
 * returned; a file that passes simply doesn't throw.
 */
#include "productmimicchecker.h"

#include "kvcore/productfiles.h"
#include "kvcore/productformatexception.h"
#include "producttext.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kvcore {
namespace {

// Headers are compared whole after trimming, ignoring ASCII case: '[base_mimic]' passes,
// '[BASE_MIMIC ]' does not.
constexpr std::array<std::string_view, 4> kSections = {"[BASE_MIMIC]", "[TRAY_OVERLAY]", "[OUTPUT_OVERLAY]",
                                                       "[RPD_MIMIC]"};

bool isKnownSection(std::string_view line) {
    return std::any_of(kSections.begin(), kSections.end(), [&](std::string_view section) {
        return section.size() == line.size() &&
               std::equal(section.begin(), section.end(), line.begin(), [](char a, char b) {
                   return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
               });
    });
}

// Rejects any byte below 0x20 except tab; bytes from 0x20 up, non-ASCII ones included, pass.
// Leading and trailing CR are already trimmed off.
bool isSingleByteText(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 || c == '\t';
    });
}

} // namespace

// Line numbers count from 1 and include blank and comment lines. Once any header is seen,
// inSection stays true for the rest of the file.
void ProductMimicChecker::check(const std::string& fileName, std::string_view bytes) const {
    bool inSection = false;
    int number = 0;
    for (const std::string_view raw : ProductText::SplitLines(bytes)) {
        ++number;
        const std::string_view line = ProductText::Trim(raw);
        if (!isSingleByteText(line)) {
            throw ExceptionProductFormat(fileName, number, "text", "the line holds control characters");
        }
        if (line.empty() || line.front() == '%') {
            continue;
        }
        if (line.front() == '[') {
            if (!isKnownSection(line)) {
                throw ExceptionProductFormat(fileName, number, "section",
                                             "unknown section " + std::string(line) +
                                                 " (BASE_MIMIC, TRAY_OVERLAY, OUTPUT_OVERLAY, RPD_MIMIC)");
            }
            inSection = true;
            continue;
        }
        // A mapping line that comes before the first header is an error, not something to skip.
        if (!inSection) {
            throw ExceptionProductFormat(fileName, number, "section", "a mapping line must follow a section header");
        }
        checkMappingLine(fileName, number, line);
    }
}

// The image is the text before the first ';'; 'lamp.png; Door=Open; ;Tray = Full' checks the image
// 'lamp.png' under imagesFolder_ and the conditions 'Door=Open' and 'Tray = Full', skipping the
// empty one between them.
void ProductMimicChecker::checkMappingLine(const std::string& fileName, int line, std::string_view text) const {
    const std::size_t semicolon = text.find(';');
    const std::string image(ProductText::Trim(text.substr(0, semicolon)));
    if (image.empty()) {
        throw ExceptionProductFormat(fileName, line, "image", "the image name before ';' is missing");
    }
    const std::string path = imagesFolder_ + "/" + image;
    // The image name must pass IsSafeProductPath before it is looked up; both failures give the
    // same message.
    if (!IsSafeProductPath(image) || !files_.contains(path)) {
        throw ExceptionProductFormat(fileName, line, "image", "the image '" + path + "' is missing from the product");
    }
    if (semicolon == std::string_view::npos) {
        return;
    }
    std::string_view rest = text.substr(semicolon + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view condition = ProductText::Trim(rest.substr(0, end));
        if (!condition.empty()) {
            checkCondition(fileName, line, condition);
        }
        // A segment with no further ';' ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

// Splits at the first '=' and trims both sides; the indexed feature must carry exactly that name
// and be an option, and the value must equal one of its value names, with case counted.
void ProductMimicChecker::checkCondition(const std::string& fileName, int line, std::string_view condition) const {
    const std::size_t equals = condition.find('=');
    if (equals == std::string_view::npos) {
        throw ExceptionProductFormat(fileName, line, "condition",
                                     "'" + std::string(condition) + "' is not Feature=Value");
    }
    const std::string name(ProductText::Trim(condition.substr(0, equals)));
    const std::string value(ProductText::Trim(condition.substr(equals + 1)));
    const FeatureDefinition* feature = features_.find(name);
    if (feature == nullptr || feature->name != name || feature->kind != FeatureKind::Option) {
        throw ExceptionProductFormat(fileName, line, "condition", "'" + name + "' is not an option feature's name");
    }
    const bool known = std::any_of(feature->values.begin(), feature->values.end(),
                                   [&](const ValueDefinition& candidate) { return candidate.name == value; });
    if (!known) {
        throw ExceptionProductFormat(fileName, line, "condition",
                                     "'" + value + "' is not a value name of feature " + name);
    }
}

} // namespace kvcore
