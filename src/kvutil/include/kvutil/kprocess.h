// KProcess: a started child program. The arguments reach the child exactly as given, one
// argv entry each: no shell runs, so spaces, quotes and characters such as ; | $ ` * need no
// quoting and cannot change what runs.
#pragma once

#include "kvutil/ckstring.h"

#include <sys/types.h>
#include <vector>

class KProcess {
public:
    // Starts program (a path, or a bare name looked up on PATH) with the arguments. Throws
    // ExceptionProcessSpawn when it cannot be started.
    static KProcess SpawnProcess(const CKString& program, const std::vector<CKString>& arguments);

    KProcess(KProcess&& other) noexcept;
    KProcess& operator=(KProcess&& other) noexcept;
    KProcess(const KProcess&) = delete;
    KProcess& operator=(const KProcess&) = delete;
    // A child nobody waited for is reaped in the background, so it leaves no zombie.
    ~KProcess();

    pid_t GetProcessId() const { return pid_; }
    // Waits for the child; its exit status, or 128 + the signal that ended it.
    int Wait();

private:
    explicit KProcess(pid_t pid) : pid_(pid) {}
    void reapInBackground();

    pid_t pid_ = -1;
};
