// The KorvanException family: every failure of the libraries carries a numeric code, the
// function that raised it, the source name and line, its message, and the execution-context
// records that were alive when it was made. Its debug text is "*Throwing* <Name>: <message>".
//
// Raise one with KV_THROW(ExceptionX, code, message); add a member to the family with
// KV_DEFINE_EXCEPTION(ExceptionX).
#pragma once

#include "kvutil/basicexecutioncontext.h"
#include "kvutil/ckstring.h"
#include "win32/types.h"

#include <exception>
#include <string>
#include <vector>

class KorvanException : public std::exception {
public:
    KorvanException(const char* exceptionName, long code, CKString message, const char* function, const char* source,
                    int line);

    const char* what() const noexcept override { return debugTextUtf8_.c_str(); }

    const std::string& GetExceptionName() const { return name_; }
    long GetCode() const { return code_; }
    const CKString& GetMessage() const { return message_; }
    const std::string& GetFunction() const { return function_; }
    const std::string& GetSource() const { return source_; }
    int GetLine() const { return line_; }
    const std::vector<ExecutionContextRecord>& GetContexts() const { return contexts_; }

    // "*Throwing* <Name>: <message>"
    CKString GetDebugText() const;

    // The text shown for a caught exception: where it was caught (function, line, source file,
    // as the catching code passes them), what happened, and the operations it interrupted.
    // Works for any std::exception; a KorvanException adds its origin and records.
    static CKString BuildDisplayMessage(const std::exception& caught, const char* function, int line, const char* file);

    // Shows that text in an error message box on the owner (none: no owner), read right to left
    // when the current language is. Answers the message box's result.
    static int DisplayExceptionMessage(const std::exception& caught, const char* function, int line, const char* file,
                                       HWND owner = nullptr);

private:
    std::string name_;
    long code_;
    CKString message_;
    std::string function_;
    std::string source_;
    int line_;
    std::vector<ExecutionContextRecord> contexts_;
    std::string debugTextUtf8_;
};

#define KV_DEFINE_EXCEPTION(Name)                                                                                      \
    class Name : public KorvanException {                                                                              \
    public:                                                                                                            \
        Name(long code, CKString message, const char* function, const char* source, int line)                          \
            : KorvanException(#Name, code, std::move(message), function, source, line) {}                              \
    }

#define KV_THROW(Name, code, message) throw Name((code), CKString(message), __func__, __FILE__, __LINE__)

// Members the utility library raises itself; other libraries define their own.
KV_DEFINE_EXCEPTION(ExceptionInvalidArgument);
KV_DEFINE_EXCEPTION(ExceptionFormat);
KV_DEFINE_EXCEPTION(ExceptionByteStream);
KV_DEFINE_EXCEPTION(ExceptionFileIo);
KV_DEFINE_EXCEPTION(ExceptionStringTable);
KV_DEFINE_EXCEPTION(ExceptionProcessSpawn);
