// Test helpers: a parent window that writes down what its controls tell it, and a builder of
// in-memory dialog templates.
#pragma once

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
        // The class is registered once per process through a static initialised by a lambda, and
        // later instances reuse it. Passing `this` as the creation parameter lets Proc find the
        // object.
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = Proc;
            wc.lpszClassName = L"KvTestRecordingParent";
            return RegisterClassW(&wc);
        }();
        (void)atom;
        hwnd = CreateWindowExW(0, L"KvTestRecordingParent", L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                               480, nullptr, nullptr, nullptr, this);
    }
    // The object owns its window and destroys it. Copying is deleted so that two objects never
    // destroy the same handle.
    ~RecordingParent() { DestroyWindow(hwnd); }
    RecordingParent(const RecordingParent&) = delete;
    RecordingParent& operator=(const RecordingParent&) = delete;

    HWND child(LPCWSTR className, DWORD style, int id, int x = 10, int y = 10, int cx = 120, int cy = 24,
               LPCWSTR text = L"") {
        // WS_CHILD and WS_VISIBLE are always added, and the control ID travels in the menu
        // parameter, as it does for child windows. Defaults are (10, 10), 120 by 24.
        return CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, x, y, cx, cy, hwnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }

    HWND hwnd = nullptr;
    std::vector<std::string> log;
    // WM_NOTIFY codes missing from the map are answered with 0.
    std::map<int, LRESULT> notifyAnswers;         // WM_NOTIFY code -> answer
    std::vector<DRAWITEMSTRUCT> drawn;            // WM_DRAWITEM requests
    std::vector<MEASUREITEMSTRUCT> measured;      // WM_MEASUREITEM requests
    // This height is written back into every WM_MEASUREITEM request before it returns.
    UINT measureHeight = 20;
    bool recordColors = false;  // also log WM_CTLCOLORSTATIC
    // Runs with every message that reaches the procedure once the object is attached, before the
    // switch, including messages the switch handles itself.
    std::function<void(UINT, WPARAM, LPARAM)> onMessage;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        // WM_NCCREATE arrives during creation, and storing the creation parameter in GWLP_USERDATA
        // here lets every later message find the object. Messages that arrive earlier find null
        // and go to DefWindowProcW.
        if (msg == WM_NCCREATE) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        }
        auto* self = reinterpret_cast<RecordingParent*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self) {
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
        if (self->onMessage) {
            self->onMessage(msg, wParam, lParam);
        }
        switch (msg) {
        case WM_COMMAND:
            // Logs "command <control ID> <notification code>", e.g. ID 5 with code 1 becomes
            // "command 5 1".
            self->log.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
            return 0;
        case WM_NOTIFY: {
            const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
            // The code is a UINT; casting it to int makes codes defined as negative numbers log
            // and look up as negative, as in "notify 7 -551".
            const auto code = static_cast<int>(nm->code);
            self->log.push_back("notify " + std::to_string(nm->idFrom) + " " + std::to_string(code));
            auto answer = self->notifyAnswers.find(code);
            return answer == self->notifyAnswers.end() ? 0 : answer->second;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            self->log.push_back(std::string(msg == WM_HSCROLL ? "hscroll " : "vscroll ") +
                                std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
            return 0;
        // The request is copied into drawn, and TRUE tells the control that its item was handled.
        case WM_DRAWITEM: self->drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam)); return TRUE;
        case WM_MEASUREITEM: {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            self->measured.push_back(*mis);
            // The control reads itemHeight back from the structure, so every item is measureHeight
            // tall.
            mis->itemHeight = self->measureHeight;
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
            if (self->recordColors) {
                self->log.push_back("ctlcolorstatic");
            }
            // Answers 0 and gives no brush, whether or not the message is logged.
            return 0;
        default: return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
    }
};

// Writes an extended dialog template the way the dialog manager reads it.
class TemplateBuilder {
public:
    TemplateBuilder(DWORD style, short cx, short cy, const std::wstring& title, DWORD exStyle = 0) {
        // This is the extended template header: version 1, signature 0xFFFF, help ID, extended
        // style and style. DS_SETFONT is always set because the font fields come last.
        put<WORD>(1);
        put<WORD>(0xFFFF);
        put<DWORD>(0);
        put<DWORD>(exStyle);
        put<DWORD>(style | DS_SETFONT);
        // The item count starts at 0 here, and each item() call increments it in place.
        countAt_ = bytes_.size();
        put<WORD>(0);
        put<short>(0);
        put<short>(0);
        put<short>(cx);
        put<short>(cy);
        putString(L"");  // menu
        putString(L"");  // class
        putString(title);
        // Font fields: point size 8, weight 400, not italic, character set 1, then the face name.
        put<WORD>(8);
        put<WORD>(400);
        put<BYTE>(0);
        put<BYTE>(1);
        putString(L"MS Shell Dlg");
    }

    TemplateBuilder& item(WORD classOrdinal, const std::wstring& text, DWORD style, DWORD id, short x, short y,
                          short cx, short cy) {
        return item(std::wstring(), classOrdinal, text, style, id, x, y, cx, cy);
    }

    TemplateBuilder& item(const std::wstring& className, WORD classOrdinal, const std::wstring& text, DWORD style,
                          DWORD id, short x, short y, short cx, short cy) {
        // Each item must start on a DWORD boundary, so zero bytes pad up to it. With an empty
        // title the header ends at 64 bytes, already aligned, so the first item gets no padding.
        while (bytes_.size() % 4) {
            bytes_.push_back(0);
        }
        // Help ID and extended style of the item, both 0.
        put<DWORD>(0);
        put<DWORD>(0);
        put<DWORD>(style | WS_CHILD | WS_VISIBLE);
        put<short>(x);
        put<short>(y);
        put<short>(cx);
        put<short>(cy);
        put<DWORD>(id);
        // A nonzero ordinal is written as 0xFFFF followed by the ordinal; otherwise the class name
        // is written as a zero-terminated string.
        if (classOrdinal) {
            put<WCHAR>(static_cast<WCHAR>(0xFFFF));
            put<WCHAR>(static_cast<WCHAR>(classOrdinal));
        } else {
            putString(className);
        }
        putString(text);
        // Size of the item's creation data, here none.
        put<WORD>(0);
        WORD count;
        // The count is copied out, incremented and copied back at countAt_, so each item adds 1 to
        // the header's count.
        std::memcpy(&count, bytes_.data() + countAt_, sizeof count);
        ++count;
        std::memcpy(bytes_.data() + countAt_, &count, sizeof count);
        return *this;
    }

    // Points into bytes_, so it is only usable until the next item() call, which may reallocate
    // the vector.
    LPCDLGTEMPLATEW get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()); }
    size_t size() const { return bytes_.size(); }

private:
    template <typename T>
    void put(T value) {
        // Appends the value's bytes exactly as they lie in memory, with no gap between fields;
        // alignment comes only from the padding in item().
        const auto* p = reinterpret_cast<const BYTE*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof value);
    }
    void putString(const std::wstring& s) {
        for (wchar_t c : s) {
            put<WCHAR>(c);
        }
        put<WCHAR>(0);
    }

    std::vector<BYTE> bytes_;
    size_t countAt_ = 0;
};

// Predefined class ordinals for item(): button, edit, static, list box and combo box.
constexpr WORD kButton = 0x80;
constexpr WORD kEdit = 0x81;
constexpr WORD kStatic = 0x82;
constexpr WORD kListBox = 0x83;
constexpr WORD kComboBox = 0x85;

} // namespace platform::testing
