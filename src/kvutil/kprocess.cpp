/*
 * Starts a child program with posix_spawn and holds its process id until the child is waited for.
 * A moved-from or already waited object holds -1. An object dropped without Wait has a
 * still-running child reaped on a detached thread, so the child does not linger once it exits.
 */
#include "kvutil/kprocess.h"

#include "kvutil/korvanexception.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>

extern char** environ;

KProcess KProcess::SpawnProcess(const CKString& program, const std::vector<CKString>& arguments) {
    if (program.IsEmpty()) {
        KV_THROW(ExceptionProcessSpawn, EINVAL, L"no program to start");
    }
    // The UTF-8 strings must outlive the spawn call, because argv points into their buffers; the
    // program name doubles as argv[0].
    std::vector<std::string> storage;
    storage.reserve(arguments.size() + 1);
    storage.push_back(program.ToUtf8());
    for (const CKString& argument : arguments) {
        storage.push_back(argument.ToUtf8());
    }
    std::vector<char*> argv;
    argv.reserve(storage.size() + 1);
    for (std::string& entry : storage) {
        argv.push_back(entry.data());
    }
    argv.push_back(nullptr);

    // A name without '/' is looked up on PATH as a shell would, while "./tool" or "/bin/ls" is
    // used as given.
    const bool searchPath = program.Find(L'/') < 0;
    pid_t pid = -1;
    const int error = searchPath ? posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ)
                                 : posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        CKString message;
        message.Format(L"cannot start %s: %s", program, std::strerror(error));
        KV_THROW(ExceptionProcessSpawn, error, message);
    }
    return KProcess(pid);
}

KProcess::KProcess(KProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

KProcess& KProcess::operator=(KProcess&& other) noexcept {
    if (this != &other) {
        reapInBackground();
        pid_ = std::exchange(other.pid_, -1);
    }
    return *this;
}

KProcess::~KProcess() { reapInBackground(); }

void KProcess::reapInBackground() {
    if (pid_ <= 0) {
        return;
    }
    int status = 0;
    // A child that has already exited is collected by this non-blocking call. Only a still-running
    // child gets a thread, which blocks until the child ends and retries when a signal interrupts
    // the wait.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
        std::thread([pid = pid_] {
            int ignored = 0;
            while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    pid_ = -1;
}

int KProcess::Wait() {
    if (pid_ <= 0) {
        KV_THROW(ExceptionProcessSpawn, ECHILD, L"no child to wait for");
    }
    int status = 0;
    pid_t done = -1;
    while ((done = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (done < 0) {
        KV_THROW(ExceptionProcessSpawn, errno, L"waiting for the child failed");
    }
    // An exit code is returned as it is, while a child killed by signal 9 gives 137, in the
    // shell's style.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
