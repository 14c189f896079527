// What ShellExecuteW was asked to do. Every request is recorded; it is handed to the desktop's
// opener (xdg-open) only when the program has enabled launching, which tests never do.
#pragma once

#include "win32/types.h"

#include <string>
#include <vector>

namespace platform::shell {

struct Request {
    HWND owner;
    std::wstring operation;
    std::wstring file;
    std::wstring parameters;
    std::wstring directory;
    int showCommand;
};

std::vector<Request> Requests();
void ClearRequests();

// Off by default. The command-line host turns it on.
void SetLaunchEnabled(bool enabled);

} // namespace platform::shell
