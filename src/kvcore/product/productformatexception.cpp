#include "kvcore/productformatexception.h"

#include "kvutil/messagetext.h"

namespace {

// Codes of the product loader's failures, so that a report can tell them from other failures.
constexpr long kExceptionProductFormatCode = 0x4B500001;

// One line however the product looks: a path deep in folders is cut in its middle, and names or
// values quoted from the files cannot carry control characters to the terminal.
std::string describe(const std::string& file, int line, const std::string& field, const std::string& problem) {
    std::string text = kvutil::PrintableText(file);
    if (line > 0) {
        text += ":" + std::to_string(line);
    }
    if (!field.empty()) {
        text += ": field '" + kvutil::PrintableText(field) + "'";
    }
    return text + ": " + kvutil::PrintableText(problem, 2 * kvutil::kMessageQuoteLimit);
}

} // namespace

ExceptionProductFormat::ExceptionProductFormat(std::string file, int line, std::string field,
                                               const std::string& problem, const char* function, const char* source,
                                               int sourceLine)
    : KorvanException("ExceptionProductFormat", kExceptionProductFormatCode,
                      CKString::FromUtf8(describe(file, line, field, problem)), function, source, sourceLine),
      file_(std::move(file)), productLine_(line), field_(std::move(field)) {}
