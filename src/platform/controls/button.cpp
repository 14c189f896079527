// Push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons.
#include "../controls/controlsupport.h"

namespace platform::detail {

namespace {

// Per-button state. check holds a BST_ value; pushed is true between a press and its release;
// image is only stored and handed back by BM_SETIMAGE and BM_GETIMAGE.
struct ButtonState : WindowState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    HANDLE image = nullptr;
};

// The button kind is the BS_TYPEMASK bits of the style, so BS_NOTIFY and other flag bits don't
// affect it.
UINT TypeOf(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }

bool IsPush(UINT type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

UINT DialogCode(UINT type) {
    switch (type) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    default: return DLGC_BUTTON;
    }
}

// An automatic radio button clears the other automatic radio buttons of its group.
void UncheckGroupSiblings(HWND hwnd) {
    HWND parent = ParentOf(hwnd);
    // GetNextDlgGroupItem wraps around the group, so the walk ends when it returns to hwnd or
    // yields null. Only automatic radio buttons are cleared; plain radio buttons keep their check.
    // Sending BM_SETCHECK lets each sibling update and repaint itself.
    for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other && other != hwnd;
         other = GetNextDlgGroupItem(parent, other, FALSE)) {
        if (TypeOf(other) == BS_AUTORADIOBUTTON) {
            SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

void Click(HWND hwnd, ButtonState* s) {
    switch (TypeOf(hwnd)) {
    case BS_AUTOCHECKBOX: s->check = s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    // Cycles unchecked (0) → checked (1) → indeterminate (2) → unchecked: for example, (2+1)%3 =
    // 0.
    case BS_AUTO3STATE: s->check = (s->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
        s->check = BST_CHECKED;
        UncheckGroupSiblings(hwnd);
        break;
    default: break;
    }
    // The repaint is queued before the parent hears BN_CLICKED, so the parent already sees the new
    // check state through BM_GETCHECK.
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyCommand(hwnd, BN_CLICKED);
}

UINT DrawState(HWND hwnd, const ButtonState* s) {
    UINT state = 0;
    if (s->pushed) {
        state |= ODS_SELECTED;
    }
    if (s->focused) {
        state |= ODS_FOCUS;
    }
    if (!IsWindowEnabled(hwnd)) {
        state |= ODS_DISABLED;
    }
    return state;
}

void Paint(HWND hwnd, ButtonState* s) {
    const UINT type = TypeOf(hwnd);
    if (type == BS_OWNERDRAW) {
        // The parent draws the whole client area, getting the pushed, focus and disabled flags
        // from DrawState. Other kinds pass an empty drawing callback and choose only the colour
        // message.
        PaintControl(hwnd, 0, [&](HDC, RECT client) {
            DrawItemByParent(hwnd, ODT_BUTTON, 0, ODA_DRAWENTIRE, DrawState(hwnd, s), client, 0);
        });
        return;
    }
    PaintControl(hwnd, IsPush(type) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, [](HDC, RECT) {});
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = EnsureState<ButtonState>(hwnd);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_GETDLGCODE: return DialogCode(TypeOf(hwnd));
    case BM_GETCHECK: return s->check;
    case BM_SETCHECK: {
        const UINT type = TypeOf(hwnd);
        UINT check = static_cast<UINT>(wParam);
        // Only three-state kinds keep BST_INDETERMINATE; every other kind turns it into
        // BST_CHECKED.
        if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) {
            check = BST_CHECKED;
        }
        // Push, group and owner-drawn buttons ignore the check value, but still return 0.
        if (IsPush(type) || type == BS_GROUPBOX || type == BS_OWNERDRAW) {
            return 0;
        }
        if (s->check != check) {
            s->check = check;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case BM_GETSTATE: return s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        s->pushed = wParam != 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case BM_SETSTYLE: {
        Window* w = FromHandle(hwnd);
        // Only the low 16 bits, the button-specific style, are replaced; the high word of window
        // styles is kept. A nonzero lParam requests a repaint.
        w->style = (w->style & ~0xFFFFu) | static_cast<DWORD>(wParam & 0xFFFF);
        if (lParam) {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case BM_SETIMAGE: {
        HANDLE old = s->image;
        // The new handle is stored and the previous one returned to the caller; this code never
        // frees either.
        s->image = reinterpret_cast<HANDLE>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(s->image);
    case BM_CLICK:
        if (IsWindowEnabled(hwnd)) {
            // These messages are sent synchronously, so a programmatic click takes the same path
            // as the mouse: focus, capture, and Click on release. A disabled button does nothing.
            SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Group boxes neither take focus nor arm on a click.
        if (TypeOf(hwnd) == BS_GROUPBOX) {
            return 0;
        }
        SetFocus(hwnd);
        s->pushed = true;
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP:
        // Click fires only if this button was armed by a press, so a release with no earlier press
        // does nothing.
        if (s->pushed) {
            s->pushed = false;
            ReleaseCapture();
            Click(hwnd, s);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && TypeOf(hwnd) != BS_GROUPBOX) {
            // Space arms the button and the matching WM_KEYUP completes the click. WM_KILLFOCUS
            // clears pushed, so moving focus while Space is held cancels the click.
            s->pushed = true;
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && s->pushed) {
            s->pushed = false;
            Click(hwnd, s);
        }
        return 0;
    case WM_SETFOCUS:
        s->focused = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        // The focus notifications go to the parent only when the button has the BS_NOTIFY style.
        if (StyleOf(hwnd) & BS_NOTIFY) {
            NotifyCommand(hwnd, BN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        s->pushed = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (StyleOf(hwnd) & BS_NOTIFY) {
            NotifyCommand(hwnd, BN_KILLFOCUS);
        }
        return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_PAINT: Paint(hwnd, s); return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

// CS_DBLCLKS makes a second quick click arrive as WM_LBUTTONDBLCLK, which ButtonProc handles like
// a press.
void RegisterButtonClass() { RegisterSystemClass(L"Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform::detail
