/*
 * Builds the text that a caught exception is shown with. Each KorvanException records, when it is
 * constructed, where it was raised and the execution-context stack current at that moment.
 * BuildDisplayMessage puts those records below the function, line and file of the catch site,
 * while any other std::exception adds only its what() text.
 */
#include "kvutil/korvanexception.h"

#include <filesystem>

// Null name, function or source pointers become a default name or empty text. GetDebugText reads
// name_ and message_ during this initialisation, so both must be declared before debugTextUtf8_.
KorvanException::KorvanException(const char* exceptionName, long code, CKString message, const char* function,
                                 const char* source, int line)
    : name_(exceptionName ? exceptionName : "KorvanException"), code_(code), message_(std::move(message)),
      function_(function ? function : ""), source_(source ? source : ""), line_(line),
      contexts_(BasicExecutionContext::CurrentStack()), debugTextUtf8_(GetDebugText().ToUtf8()) {}

CKString KorvanException::GetDebugText() const {
    return CKString(kvutil::formatText(L"*Throwing* %s: %s", name_, message_));
}

CKString KorvanException::BuildDisplayMessage(const std::exception& caught, const char* function, int line,
                                              const char* file) {
    // Only the last path component is shown, so "src/a/b.cpp" appears as "b.cpp", and a null file
    // gives an empty name.
    const std::string fileName = std::filesystem::path(file ? file : "").filename().string();
    CKString text;
    text.Format(L"Function: %s\nLine: %d\nFile: %s\n", function ? function : "", line, fileName);
    const auto* korvan = dynamic_cast<const KorvanException*>(&caught);
    if (korvan == nullptr) {
        return text + CKString(caught.what());
    }
    text += korvan->GetDebugText();
    CKString origin;
    origin.Format(L"\nRaised in %s (%s, line %d), code %ld", korvan->function_,
                  std::filesystem::path(korvan->source_).filename().string(), korvan->line_, korvan->code_);
    text += origin;
    for (const ExecutionContextRecord& record : korvan->contexts_) {
        CKString entry;
        entry.Format(L"\nDuring %s (%s, line %d), code %ld", record.function, record.source, record.line, record.code);
        text += entry;
    }
    return text;
}
