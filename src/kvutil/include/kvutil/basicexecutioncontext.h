// The execution-context record: an operation that may fail visibly keeps one alive for its
// duration, so that a failure raised anywhere below it can name the operation. Records form a
// per-thread stack; an exception takes a copy of the stack when it is made.
#pragma once

#include <string>
#include <vector>

struct ExecutionContextRecord {
    long code = 0;
    std::string function;
    std::string source;
    int line = 0;
};

class BasicExecutionContext {
public:
    BasicExecutionContext(long code, const char* function, const char* source, int line);
    ~BasicExecutionContext();
    BasicExecutionContext(const BasicExecutionContext&) = delete;
    BasicExecutionContext& operator=(const BasicExecutionContext&) = delete;

    const ExecutionContextRecord& GetRecord() const { return record_; }

    // The records alive on the calling thread, outermost first.
    static std::vector<ExecutionContextRecord> CurrentStack();

private:
    ExecutionContextRecord record_;
};
