// ShellExecuteW: recorded always; opened with xdg-open only when launching is enabled. The
// opener gets the target as one argument of an argument vector, never through a shell, so no
// character in a URL or path can become a command.
#include "platform/shell.h"
#include "platform/utf8.h"
#include "win32/kernel.h"
#include "win32/shellapi.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cwctype>
#include <mutex>
#include <string>

extern char** environ;

namespace platform::shell {
namespace {

struct Log {
    std::mutex mutex;
    std::vector<Request> requests;
};

Log& TheLog() {
    static auto* log = new Log;
    return *log;
}

std::atomic<bool> launchEnabled{false};

std::wstring OrEmpty(LPCWSTR text) { return text == nullptr ? std::wstring() : std::wstring(text); }

// The opener must read the target as a file or URL, never as an option.
bool SafeTarget(const std::wstring& file) {
    if (file.empty() || file.front() == L'-') {
        return false;
    }
    for (wchar_t c : file) {
        if (c == L'\0' || (c < 0x20 && c != L'\t')) {
            return false;
        }
    }
    return true;
}

// Runs the opener, which hands the target to the desktop and exits; waiting reaps it.
bool Launch(const std::wstring& file) {
    std::string target = platform::ToUtf8(file);
    char opener[] = "xdg-open";
    char* argv[] = {opener, target.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::vector<Request> Requests() {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    return log.requests;
}

void ClearRequests() {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.requests.clear();
}

void SetLaunchEnabled(bool enabled) { launchEnabled = enabled; }

} // namespace platform::shell

using namespace platform::shell;

HINSTANCE WINAPI ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                               INT showCommand) {
    auto result = [](INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); };
    std::wstring target = OrEmpty(file);
    if (!SafeTarget(target)) {
        return result(SE_ERR_FNF);
    }
    {
        auto& log = TheLog();
        std::lock_guard lock(log.mutex);
        log.requests.push_back(
            Request{owner, OrEmpty(operation), target, OrEmpty(parameters), OrEmpty(directory), showCommand});
    }
    if (!launchEnabled) {
        return result(33); // success as the caller sees it: above 32
    }
    std::wstring verb = OrEmpty(operation);
    if (!verb.empty() && verb != L"open") {
        return result(SE_ERR_NOASSOC); // the desktop opener knows no other verbs
    }
    return result(Launch(target) ? 42 : SE_ERR_NOASSOC);
}
