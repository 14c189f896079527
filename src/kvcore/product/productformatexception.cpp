#include "kvcore/productformatexception.h"

namespace {

// Codes of the product loader's failures, so that a report can tell them from other failures.
constexpr long kExceptionProductFormatCode = 0x4B500001;

std::string describe(const std::string& file, int line, const std::string& field, const std::string& problem) {
    std::string text = file;
    if (line > 0) {
        text += ":" + std::to_string(line);
    }
    if (!field.empty()) {
        text += ": field '" + field + "'";
    }
    return text + ": " + problem;
}

} // namespace

ExceptionProductFormat::ExceptionProductFormat(std::string file, int line, std::string field,
                                               const std::string& problem, const char* function, const char* source,
                                               int sourceLine)
    : KorvanException("ExceptionProductFormat", kExceptionProductFormatCode,
                      CKString::FromUtf8(describe(file, line, field, problem)), function, source, sourceLine),
      file_(std::move(file)), productLine_(line), field_(std::move(field)) {}
