// Up-down controls: a position in a range, stepped by the arrows, shown in a buddy edit.
#include "../controls/controlsupport.h"

#include <algorithm>
#include <cwchar>

namespace platform::detail {

namespace {

// Per-control state kept in the window's state slot. low and high may come in either order: Clamp
// and Spin work on the smaller and larger of the two, and an up press starts with a delta toward
// high. With the initial low 100 and high 0, an up press moves the position from 50 to 49. buddy
// is the window whose text mirrors the position, or null.
struct UpDownState : WindowState {
    int low = 100; // Windows' default range runs from 100 down to 0
    int high = 0;
    int position = 0;
    HWND buddy = nullptr;
};

// Subclass id used both when BuddyArrows is attached and when it is removed, so
// RemoveWindowSubclass finds the same entry.
constexpr UINT_PTR kBuddyArrowsId = 0x5544;

// Clamps without caring about order: with low 100 and high 0, 150 becomes 100 and -5 becomes 0.
int Clamp(const UpDownState* s, int value) {
    return std::clamp(value, std::min(s->low, s->high), std::max(s->low, s->high));
}

// Writes the position as plain decimal digits, with a minus sign when negative; nothing happens
// without a buddy or without UDS_SETBUDDYINT.
void ShowInBuddy(HWND hwnd, UpDownState* s) {
    if (s->buddy && (StyleOf(hwnd) & UDS_SETBUDDYINT)) {
        SetWindowTextW(s->buddy, std::to_wstring(s->position).c_str());
    }
}

// Reads the buddy's number back, as the control does before each step.
bool ReadBuddy(HWND hwnd, UpDownState* s) {
    // With no buddy or no UDS_SETBUDDYINT there is nothing to read, which counts as success and
    // leaves the position alone.
    if (!s->buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT)) {
        return true;
    }
    wchar_t text[64];
    GetWindowTextW(s->buddy, text, 64);
    wchar_t* end = nullptr;
    const long value = std::wcstol(text, &end, 10);
    // Empty text and trailing characters fail, so "12a" or "" leave the position unchanged; wcstol
    // itself accepts leading spaces and a sign, so " -7" parses.
    if (end == text || *end != L'\0') {
        return false;
    }
    // A typed number outside the range is pulled to the nearer end, e.g. 250 in 0..100 becomes
    // 100.
    s->position = Clamp(s, static_cast<int>(value));
    return true;
}

// One press of an arrow: up moves toward the upper end of the range.
void Spin(HWND hwnd, UpDownState* s, bool up) {
    // The buddy's text becomes the base for this step; if it does not parse, the result is ignored
    // and the stored position is used.
    ReadBuddy(hwnd, s);
    // delta is +1 when the press goes the same way as the range's numeric direction: up with high
    // 10 over low 0 gives +1, up with high 0 under low 100 gives -1.
    const int delta = (s->high >= s->low) == up ? 1 : -1;
    NMUPDOWN nm{};
    nm.iPos = s->position;
    nm.iDelta = delta;
    // The parent sees the current position and delta and may rewrite iDelta; a nonzero reply stops
    // the step before anything changes.
    if (NotifyParent(hwnd, UDN_DELTAPOS, &nm.hdr)) {
        return; // the parent refused the change
    }
    // Uses the parent's possibly edited delta, so a parent can turn one press into a larger jump.
    int target = s->position + nm.iDelta;
    const int lo = std::min(s->low, s->high);
    const int hi = std::max(s->low, s->high);
    // Leaving the range without UDS_WRAP drops the press with no buddy update or scroll message;
    // with it the position jumps to the opposite end, e.g. up at 10 in 0..10 gives 0.
    if (target < lo || target > hi) {
        if (!(StyleOf(hwnd) & UDS_WRAP)) {
            return;
        }
        target = target < lo ? hi : lo;
    }
    s->position = target;
    ShowInBuddy(hwnd, s);
    // The parent gets WM_HSCROLL or WM_VSCROLL with SB_THUMBPOSITION, the new position cut to 16
    // bits in the high word, and the control as lParam.
    const UINT scroll = (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    SendMessageW(ParentOf(hwnd), scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(target)),
                 reinterpret_cast<LPARAM>(hwnd));
}

// Sent when the arrow key or mouse button is released, closing the series of SB_THUMBPOSITION
// messages from Spin.
void EndSpin(HWND hwnd) {
    const UINT scroll = (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    SendMessageW(ParentOf(hwnd), scroll, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(hwnd));
}

// Subclass procedure on the buddy; its reference data is the up-down control's handle, so arrow
// keys typed in the buddy step the control.
LRESULT CALLBACK BuddyArrows(HWND buddy, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR upDown) {
    auto hwnd = reinterpret_cast<HWND>(upDown);
    if (msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        // Without the control's state the key falls through to the buddy's own handling.
        if (auto* s = StateOf<UpDownState>(hwnd)) {
            Spin(hwnd, s, wParam == VK_UP);
            return 0;
        }
    }
    // IsWindow guards against the up-down being destroyed while its buddy still lives.
    if (msg == WM_KEYUP && (wParam == VK_UP || wParam == VK_DOWN) && IsWindow(hwnd)) {
        EndSpin(hwnd);
        return 0;
    }
    // Removes itself on the buddy's last message so no subclass entry outlives the window.
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(buddy, BuddyArrows, kBuddyArrowsId);
    }
    return DefSubclassProc(buddy, msg, wParam, lParam);
}

// Does nothing without a buddy. UDS_ARROWKEYS hooks the buddy's arrow keys; an alignment style
// then places the control beside the buddy, keeping the control's width, taking the buddy's height
// and narrowing the buddy by that width.
void AttachToBuddy(HWND hwnd, UpDownState* s) {
    if (!s->buddy) {
        return;
    }
    const DWORD style = StyleOf(hwnd);
    if (style & UDS_ARROWKEYS) {
        SetWindowSubclass(s->buddy, BuddyArrows, kBuddyArrowsId, reinterpret_cast<DWORD_PTR>(hwnd));
    }
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
        return;
    }
    // Sit against the buddy's side, taking the room from the buddy.
    Window* b = FromHandle(s->buddy);
    Window* self = FromHandle(hwnd);
    const int width = self->rect.right - self->rect.left;
    const int height = b->rect.bottom - b->rect.top;
    if (style & UDS_ALIGNRIGHT) {
        MoveWindow(s->buddy, b->rect.left, b->rect.top, (b->rect.right - b->rect.left) - width, height, TRUE);
        MoveWindow(hwnd, b->rect.right, b->rect.top, width, height, TRUE);
    } else {
        MoveWindow(hwnd, b->rect.left, b->rect.top, width, height, TRUE);
        MoveWindow(s->buddy, b->rect.left + width, b->rect.top, (b->rect.right - b->rect.left) - width, height, TRUE);
    }
}

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = EnsureState<UpDownState>(hwnd);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_CREATE:
        // UDS_AUTOBUDDY takes the sibling just before this control in window order as the buddy.
        if (StyleOf(hwnd) & UDS_AUTOBUDDY) {
            s->buddy = GetWindow(hwnd, GW_HWNDPREV);
            AttachToBuddy(hwnd, s);
        }
        return 0;
    case UDM_SETRANGE:
        // The 16-bit form packs the upper end in the low word and the lower end in the high word,
        // each read as signed: an lParam of 0x0000FFFF sets high to -1 and low to 0. The position
        // is then clamped into the new range.
        s->high = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        s->low = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        s->position = Clamp(s, s->position);
        return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(s->high), static_cast<WORD>(s->low));
    case UDM_SETRANGE32:
        // The 32-bit form takes the lower end in wParam and the upper in lParam, without
        // truncation.
        s->low = static_cast<int>(wParam);
        s->high = static_cast<int>(lParam);
        s->position = Clamp(s, s->position);
        return 0;
    case UDM_GETRANGE32:
        // Either out-pointer may be null; only the non-null ones are written.
        if (wParam) {
            *reinterpret_cast<int*>(wParam) = s->low;
        }
        if (lParam) {
            *reinterpret_cast<int*>(lParam) = s->high;
        }
        return 0;
    case UDM_SETPOS:
    // Both forms clamp, show the new value in the buddy and return the previous position; the
    // 16-bit form reads the low word of lParam as signed.
    case UDM_SETPOS32: {
        const int old = s->position;
        s->position = Clamp(s, msg == UDM_SETPOS ? static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)))
                                                 : static_cast<int>(lParam));
        ShowInBuddy(hwnd, s);
        return old;
    }
    case UDM_GETPOS: {
        // The position is refreshed from the buddy first; the high word of the reply is 1 when the
        // buddy's text did not parse, and the low word holds the position cut to 16 bits.
        const bool ok = ReadBuddy(hwnd, s);
        return MAKELONG(static_cast<WORD>(s->position), ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
        const bool ok = ReadBuddy(hwnd, s);
        // lParam, when given, receives TRUE on a failed buddy read; the reply is the full 32-bit
        // position either way.
        if (lParam) {
            *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
        }
        return s->position;
    }
    case UDM_SETBUDDY: {
        HWND old = s->buddy;
        // The old buddy loses the arrow-key hook only while it is still a window; the reply is the
        // old buddy handle.
        if (old && IsWindow(old)) {
            RemoveWindowSubclass(old, BuddyArrows, kBuddyArrowsId);
        }
        s->buddy = reinterpret_cast<HWND>(wParam);
        AttachToBuddy(hwnd, s);
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s->buddy);
    case UDM_SETACCEL:
    // Answered TRUE but nothing is stored, so steps stay 1 and the buddy text stays decimal.
    case UDM_SETBASE: return TRUE;
    case WM_LBUTTONDOWN: {
        if (!IsWindowEnabled(hwnd)) {
            return 0;
        }
        RECT client;
        GetClientRect(hwnd, &client);
        const bool horizontal = (StyleOf(hwnd) & UDS_HORZ) != 0;
        // The upper half, or the right half when UDS_HORZ is set, means up: with a client height
        // of 20, y 9 is up and y 10 is down.
        const bool up =
            horizontal ? GET_X_LPARAM(lParam) >= client.right / 2 : GET_Y_LPARAM(lParam) < client.bottom / 2;
        Spin(hwnd, s, up);
        return 0;
    }
    case WM_LBUTTONUP: EndSpin(hwnd); return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterUpDownClass() { RegisterSystemClass(UPDOWN_CLASSW, UpDownProc, CS_DBLCLKS); }

} // namespace platform::detail
