// A parent window that writes down what its controls tell it (with the template builder, which
// tests that use it usually need as well).
#pragma once

#include "kvtest/templatebuilder.h"
#include "platform/automation.h"
#include "win32/api.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::testing {

// A top-level window whose procedure records notifications as short strings ("command 5 1",
// "notify 7 -551", "hscroll 4 30") and answers WM_NOTIFY codes from a table.
class RecordingParent {
public:
    RecordingParent() {
        // The function-local static registers the class once per process, on the first
        // construction; later parents reuse it.
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = Proc;
            wc.lpszClassName = L"KvTestRecordingParent";
            return RegisterClassW(&wc);
        }();
        (void)atom;
        // Passing this as the creation parameter lets Proc store it at WM_NCCREATE, before the
        // messages that follow.
        hwnd = CreateWindowExW(0, L"KvTestRecordingParent", L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                               nullptr, nullptr, nullptr, this);
    }
    ~RecordingParent() { DestroyWindow(hwnd); }
    RecordingParent(const RecordingParent&) = delete;
    RecordingParent& operator=(const RecordingParent&) = delete;

    HWND child(LPCWSTR className, DWORD style, int id, int x = 10, int y = 10, int cx = 120, int cy = 24,
               LPCWSTR text = L"") {
        // For a child window the HMENU argument is its id. That id comes back as LOWORD(wParam) in
        // WM_COMMAND and as idFrom in WM_NOTIFY.
        return CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, x, y, cx, cy, hwnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }

    HWND hwnd = nullptr;
    std::vector<std::string> log;
    std::map<int, LRESULT> notifyAnswers;    // WM_NOTIFY code -> answer
    std::vector<DRAWITEMSTRUCT> drawn;       // WM_DRAWITEM requests
    std::vector<MEASUREITEMSTRUCT> measured; // WM_MEASUREITEM requests
    // This value is written into every WM_MEASUREITEM reply.
    UINT measureHeight = 20;
    bool recordColors = false; // also log WM_CTLCOLORSTATIC
    // Called for every message once self is known, before the switch logs or answers the message.
    std::function<void(UINT, WPARAM, LPARAM)> onMessage;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        }
        // Messages that arrive before WM_NCCREATE find no pointer and go to DefWindowProcW.
        auto* self = reinterpret_cast<RecordingParent*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self) {
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
        if (self->onMessage) {
            self->onMessage(msg, wParam, lParam);
        }
        switch (msg) {
        case WM_COMMAND:
            // For example, notification code 0 from control 5 logs "command 5 0".
            self->log.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
            return 0;
        case WM_NOTIFY: {
            const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
            // The cast to int keeps negative codes negative, so a log entry reads "notify 7 -551"
            // and the same int is used as the key into notifyAnswers.
            const auto code = static_cast<int>(nm->code);
            self->log.push_back("notify " + std::to_string(nm->idFrom) + " " + std::to_string(code));
            auto answer = self->notifyAnswers.find(code);
            // Codes not in the table are answered with 0.
            return answer == self->notifyAnswers.end() ? 0 : answer->second;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            self->log.push_back(std::string(msg == WM_HSCROLL ? "hscroll " : "vscroll ") +
                                std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
            return 0;
        // The request is only copied; nothing is drawn, and TRUE reports the item as handled.
        case WM_DRAWITEM: self->drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam)); return TRUE;
        case WM_MEASUREITEM: {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            self->measured.push_back(*mis);
            // The copy is taken before itemHeight is overwritten, so measured holds the control's
            // request, not the answer.
            mis->itemHeight = self->measureHeight;
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
            if (self->recordColors) {
                self->log.push_back("ctlcolorstatic");
            }
            // Whether or not it is logged, the message returns 0 instead of going to
            // DefWindowProcW.
            return 0;
        default: return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
    }
};

} // namespace platform::testing
