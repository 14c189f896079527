// Single- and multi-line edit controls: text, selection, limits, password character, numbers only.
#include "../controls/controlsupport.h"

#include <algorithm>
#include <cwctype>

namespace platform::detail {

namespace {

// Character limit of every new edit control until EM_LIMITTEXT changes it.
constexpr size_t kDefaultLimit = 30000;
// Password character installed on WM_NCCREATE when the style has ES_PASSWORD.
constexpr wchar_t kDefaultPasswordChar = 0x25CF;

// Per-window state created by EnsureState; the text itself lives in the Window and is reached
// through TextOf. selStart is the anchor and selEnd the caret, so either may be the larger.
struct EditState : WindowState {
    size_t limit = kDefaultLimit;
    size_t selStart = 0;
    size_t selEnd = 0;
    wchar_t passwordChar = 0;
    bool modified = false;
};

// Only called after EnsureState has returned state, which requires FromHandle to have found the
// window.
std::wstring& TextOf(HWND hwnd) { return FromHandle(hwnd)->text; }

// Marks the text modified and repaints, then sends EN_UPDATE before EN_CHANGE.
void Changed(HWND hwnd, EditState* s) {
    s->modified = true;
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyCommand(hwnd, EN_UPDATE);
    NotifyCommand(hwnd, EN_CHANGE);
}

// Replaces the selection with `insert`, keeping to the limit; false when nothing could change.
bool ReplaceSelection(HWND hwnd, EditState* s, std::wstring insert) {
    std::wstring& text = TextOf(hwnd);
    const size_t from = std::min({s->selStart, s->selEnd, text.size()});
    const size_t to = std::min(std::max(s->selStart, s->selEnd), text.size());
    // Room is the limit minus the length left once the selection is removed; std::min keeps this
    // from underflowing when the text already exceeds the limit. E.g. limit 10, text 8, 2
    // selected: 6 remain, room 4, so "abcdef" is cut to "abcd" and EN_MAXTEXT is sent.
    const size_t room = s->limit - std::min(s->limit, text.size() - (to - from));
    if (insert.size() > room) {
        insert.resize(room);
        NotifyCommand(hwnd, EN_MAXTEXT);
    }
    // An empty insertion over an empty selection changes nothing, so callers skip Changed.
    if (insert.empty() && from == to) {
        return false;
    }
    text.replace(from, to - from, insert);
    // The selection collapses to a caret just after the inserted text.
    s->selStart = s->selEnd = from + insert.size();
    return true;
}

bool Accepts(HWND hwnd, wchar_t& ch) {
    const DWORD style = StyleOf(hwnd);
    // ES_NUMBER rejects anything but digits; case folding then rewrites `ch` through the
    // reference.
    if ((style & ES_NUMBER) && !std::iswdigit(ch)) {
        return false;
    }
    if (style & ES_UPPERCASE) {
        ch = static_cast<wchar_t>(std::towupper(ch));
    } else if (style & ES_LOWERCASE) {
        ch = static_cast<wchar_t>(std::towlower(ch));
    }
    return true;
}

void OnChar(HWND hwnd, EditState* s, wchar_t ch) {
    const DWORD style = StyleOf(hwnd);
    if (style & ES_READONLY) {
        MessageBeep(0);
        return;
    }
    // Backspace with no selection first widens the selection one character to the left; at
    // position 0 there is nothing to remove and nothing is reported.
    if (ch == VK_BACK) {
        if (s->selStart == s->selEnd && s->selStart > 0) {
            --s->selStart;
        }
        if (ReplaceSelection(hwnd, s, L"")) {
            Changed(hwnd, s);
        }
        return;
    }
    // Enter becomes '\n' only in multi-line controls; other control characters are dropped without
    // a beep.
    if (ch == L'\r') {
        if (!(style & ES_MULTILINE)) {
            return;
        }
        ch = L'\n';
    } else if (ch < 0x20) {
        return;
    }
    if (!Accepts(hwnd, ch)) {
        MessageBeep(0);
        return;
    }
    if (ReplaceSelection(hwnd, s, std::wstring(1, ch))) {
        Changed(hwnd, s);
    }
}

void OnKey(HWND hwnd, EditState* s, UINT vk) {
    const size_t length = TextOf(hwnd).size();
    // With Shift held, only the caret moves and the anchor stays, which extends the selection.
    const bool extend = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Movement starts from the caret (selEnd), not from the lower end of the selection.
    size_t caret = s->selEnd;
    switch (vk) {
    case VK_LEFT: caret = caret > 0 ? caret - 1 : 0; break;
    case VK_RIGHT: caret = std::min(caret + 1, length); break;
    case VK_HOME: caret = 0; break;
    case VK_END: caret = length; break;
    case VK_DELETE:
        if (StyleOf(hwnd) & ES_READONLY) {
            return;
        }
        // Delete with no selection takes the character right of the caret; at the end of the text
        // nothing changes.
        if (s->selStart == s->selEnd) {
            s->selEnd = std::min(s->selEnd + 1, length);
        }
        if (ReplaceSelection(hwnd, s, L"")) {
            Changed(hwnd, s);
        }
        return;
    default: return;
    }
    s->selEnd = caret;
    if (!extend) {
        s->selStart = caret;
    }
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = EnsureState<EditState>(hwnd);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_NCCREATE:
        // The password character comes only from the creation style; later changes go through
        // EM_SETPASSWORDCHAR.
        if (StyleOf(hwnd) & ES_PASSWORD) {
            s->passwordChar = kDefaultPasswordChar;
        }
        return TRUE;
    case WM_GETDLGCODE: {
        UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // Only a multi-line control with ES_WANTRETURN asks for all keys, so that Enter reaches it
        // instead of the dialog.
        if ((StyleOf(hwnd) & ES_MULTILINE) && (StyleOf(hwnd) & ES_WANTRETURN)) {
            code |= DLGC_WANTALLKEYS;
        }
        return code;
    }
    case WM_SETTEXT: {
        TextOf(hwnd) = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        s->selStart = s->selEnd = 0;
        Changed(hwnd, s);
        // Changed marks the text modified and sends the notifications; the flag is cleared
        // afterwards so text set by a program does not count as an edit.
        s->modified = false;
        return TRUE;
    }
    case WM_CHAR: OnChar(hwnd, s, static_cast<wchar_t>(wParam)); return 0;
    case WM_KEYDOWN: OnKey(hwnd, s, static_cast<UINT>(wParam)); return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_SETFOCUS: NotifyCommand(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyCommand(hwnd, EN_KILLFOCUS); return 0;
    case EM_GETSEL:
        if (wParam) {
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(std::min(s->selStart, s->selEnd));
        }
        if (lParam) {
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(std::max(s->selStart, s->selEnd));
        }
        // The packed result holds each end in a WORD, so positions past 65535 are cut; the DWORD
        // out-pointers carry full values.
        return MAKELONG(static_cast<WORD>(std::min(s->selStart, s->selEnd)),
                        static_cast<WORD>(std::max(s->selStart, s->selEnd)));
    case EM_SETSEL: {
        const size_t length = TextOf(hwnd).size();
        const auto start = static_cast<long long>(static_cast<LONG_PTR>(wParam));
        const auto end = static_cast<long long>(lParam);
        // A start of -1 collapses the selection onto the caret.
        if (start == -1) {
            s->selStart = s->selEnd; // no selection, keep the caret
            return 0;
        }
        s->selStart = std::min(static_cast<size_t>(std::max(0LL, start)), length);
        // A negative start clamps to 0 and a negative end selects to the end of the text, so (0,
        // -1) selects everything.
        s->selEnd = end < 0 ? length : std::min(static_cast<size_t>(end), length);
        return 0;
    }
    case EM_REPLACESEL:
        if (ReplaceSelection(hwnd, s, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"")) {
            Changed(hwnd, s);
        }
        return 0;
    // A zero wParam sets the limit to the large fixed value.
    case EM_LIMITTEXT: s->limit = wParam ? static_cast<size_t>(wParam) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s->limit);
    case EM_SETPASSWORDCHAR:
        s->passwordChar = static_cast<wchar_t>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR: return s->passwordChar;
    case EM_SETREADONLY: {
        Window* w = FromHandle(hwnd);
        // The read-only bit is changed in the Window's style itself, so later StyleOf calls in
        // OnChar, OnKey and WM_PAINT see it.
        w->style = wParam ? (w->style | ES_READONLY) : (w->style & ~static_cast<DWORD>(ES_READONLY));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_GETMODIFY: return s->modified;
    case EM_SETMODIFY: s->modified = wParam != 0; return 0;
    // Lines are newlines plus one, so empty text counts as one line.
    case EM_GETLINECOUNT: return 1 + std::count(TextOf(hwnd).begin(), TextOf(hwnd).end(), L'\n');
    case EM_CANUNDO: return FALSE;
    case EM_UNDO: return FALSE;
    case EM_EMPTYUNDOBUFFER:
    case EM_SCROLLCARET: return 0;
    case WM_PAINT: {
        const bool grey = (StyleOf(hwnd) & ES_READONLY) || !IsWindowEnabled(hwnd);
        // Read-only or disabled controls ask for static colours; the body draws nothing itself.
        PaintControl(hwnd, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, [](HDC, RECT) {});
        return 0;
    }
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterEditClass() { RegisterSystemClass(L"Edit", EditProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform::detail
