// The error every product-loading failure raises: it names the file, the line and the field.
#pragma once

#include "kvutil/korvanexception.h"

#include <string>

class ExceptionProductFormat : public KorvanException {
public:
    // line 0 means the whole file (for example a file that is missing). The message reads
    // "<file>:<line>: field '<field>': <problem>".
    ExceptionProductFormat(std::string file, int line, std::string field, const std::string& problem,
                           const char* function = __builtin_FUNCTION(), const char* source = __builtin_FILE(),
                           int sourceLine = __builtin_LINE());

    const std::string& GetProductFile() const noexcept { return file_; }
    int GetProductLine() const noexcept { return productLine_; }
    const std::string& GetField() const noexcept { return field_; }

private:
    std::string file_;
    int productLine_;
    std::string field_;
};
