// The dialog manager: dialogs from templates, modal runs, the default dialog procedure and the
// keyboard interface (Tab, arrows, Enter, Escape).
#include "../dialogs/dialogstate.h"
#include "../dialogs/dialogtemplate.h"
#include "../window/modalloop.h"
#include "../window/windowmanager.h"
#include "win32/commctrl.h"

#include <algorithm>
#include <vector>

// Resources come from the kernel side; without it only in-memory templates can be shown.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) __attribute__((weak));
HGLOBAL LoadResource(HMODULE module, HRSRC resource) __attribute__((weak));
LPVOID LockResource(HGLOBAL data) __attribute__((weak));

namespace platform::detail {

namespace {

// Numeric resource type for dialog templates, passed through MAKEINTRESOURCEW.
constexpr WORD kDialogResourceType = 5;

// Converts dialog units to pixels as units times base divided by divisor, rounded half away from
// zero, with a 64-bit product so large values do not overflow. Horizontal calls pass 4 and
// vertical 8: 150 units at base 6 give (900 + 2) / 4 = 225, and -3 units at base 6 give (-18 - 2)
// / 4 = -5.
int ToPixels(int units, int base, int divisor) {
    const long long product = static_cast<long long>(units) * base;
    return static_cast<int>(product >= 0 ? (product + divisor / 2) / divisor : (product - divisor / 2) / divisor);
}

const void* LoadDialogResource(HINSTANCE instance, LPCWSTR name) {
    // Weak symbols that were not linked have null addresses, so any missing loader makes every
    // resource template fail here.
    if (!FindResourceW || !LoadResource || !LockResource) {
        return nullptr;
    }
    HRSRC found = FindResourceW(instance, name, MAKEINTRESOURCEW(kDialogResourceType));
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    // The returned pointer points into the loaded resource; it is not copied.
    return loaded ? LockResource(loaded) : nullptr;
}

// Messages whose reply is the dialog procedure's return value itself rather than what it stored in
// DWLP_MSGRESULT; DefDlgProcW relies on this split.
bool IsSpecialDialogMessage(UINT msg) {
    return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_INITDIALOG ||
           msg == 0x0039 /* WM_COMPAREITEM */ || msg == 0x002E /* WM_VKEYTOASCII */ ||
           msg == 0x002F /* WM_CHARTOITEM */ || msg == 0x0037 /* WM_QUERYDRAGICON */;
}

bool TakesTabStop(HWND hwnd) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    // A control takes part in Tab order only when it has WS_TABSTOP and is visible and enabled.
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool IsContainer(HWND hwnd) {
    // A visible, enabled child with WS_EX_CONTROLPARENT is searched through instead of being a
    // stop, which puts a nested page's controls into its dialog's Tab order.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    return (exStyle & WS_EX_CONTROLPARENT) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Tab stops in tab order, looking into nested dialogs such as property-sheet pages.
void CollectTabStops(HWND parent, std::vector<HWND>& out) {
    // Depth-first in child window order: a container's stops appear where the container sits, and
    // the container itself is never a stop even with WS_TABSTOP.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsContainer(child)) {
            CollectTabStops(child, out);
        } else if (TakesTabStop(child)) {
            out.push_back(child);
        }
    }
}

UINT DialogCode(HWND control, const MSG* msg) {
    // The key's wParam and the message itself go with the query so a control can answer per key; a
    // null message sends 0 for both.
    return static_cast<UINT>(
        SendMessageW(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

HWND FirstTabStop(HWND dialog) {
    std::vector<HWND> stops;
    CollectTabStops(dialog, stops);
    // Null when the dialog has no usable stop.
    return stops.empty() ? nullptr : stops.front();
}

void FocusControl(HWND control) {
    SetFocus(control);
    // Controls that report DLGC_HASSETSEL, such as edits, get all their text selected, so typing
    // replaces it.
    if (DialogCode(control, nullptr) & DLGC_HASSETSEL) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

// Records the id, then restyles only direct children that report themselves as push buttons: the
// one with that id becomes BS_DEFPUSHBUTTON and every other becomes BS_PUSHBUTTON. BM_SETSTYLE is
// sent only when the style actually changes.
void SetDefaultButton(HWND dialog, UINT id) {
    if (auto* state = StateOf<DialogState>(dialog)) {
        state->defaultId = id;
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const UINT code = DialogCode(child, nullptr);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            continue;
        }
        const bool isDefault = static_cast<UINT>(GetDlgCtrlID(child)) == id;
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        const DWORD type = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if ((style & BS_TYPEMASK) != type) {
            SendMessageW(child, BM_SETSTYLE, type, TRUE);
        }
    }
}

void PressButton(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    // A disabled button beeps and sends nothing; a missing control still sends the WM_COMMAND with
    // a null lParam, so IDOK and IDCANCEL work in dialogs that have no such button.
    if (control && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Ctrl+Tab moves a property sheet to its next page as a click on the next tab would.
bool SwitchSheetPage(HWND dialog, bool back) {
    constexpr int kSheetTabControl = 12320;
    // Without a child of that id the dialog is not a property sheet and Ctrl+Tab is left to normal
    // handling.
    HWND tabs = GetDlgItem(dialog, kSheetTabControl);
    if (!tabs) {
        return false;
    }
    const auto count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    const auto current = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
    // A sheet with fewer than two pages swallows the key without moving.
    if (count < 2) {
        return true;
    }
    // Wraps both ways: with 3 pages on page 2, forward gives (2 + 1) % 3 = 0, and from page 0,
    // back gives (0 + 2) % 3 = 2.
    const int target = (current + (back ? count - 1 : 1)) % count;
    RECT r;
    SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(target), reinterpret_cast<LPARAM>(&r));
    // A synthetic click at the centre of the target tab makes the switch take the same path as a
    // mouse click on it.
    const LPARAM at = MAKELPARAM(static_cast<WORD>((r.left + r.right) / 2), static_cast<WORD>((r.top + r.bottom) / 2));
    SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tabs, WM_LBUTTONUP, 0, at);
    return true;
}

// Returns true when the key was used for dialog navigation and must not reach the control; false
// lets IsDialogMessageW dispatch it normally.
bool HandleKey(HWND dialog, MSG* msg) {
    HWND focus = GetFocus();
    const auto vk = static_cast<UINT>(msg->wParam);
    const UINT code = focus ? DialogCode(focus, msg) : 0;
    // A control asking for all keys gets Tab, arrows, Enter and Escape itself.
    if (code & DLGC_WANTALLKEYS) {
        return false;
    }
    switch (vk) {
    case VK_TAB: {
        // Checked before DLGC_WANTTAB, so Ctrl+Tab changes pages even from a control that keeps
        // plain Tab; outside a sheet it returns false and the control gets the key.
        if (GetKeyState(VK_CONTROL) & 0x8000) {
            return SwitchSheetPage(dialog, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        }
        if (code & DLGC_WANTTAB) {
            return false;
        }
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        // The key is consumed even when there is no stop to move to.
        if (HWND next = GetNextDlgTabItem(dialog, focus, back)) {
            FocusControl(next);
        }
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // Without focus there is no group to move in, so the key is passed on.
        if ((code & DLGC_WANTARROWS) || !focus) {
            return false;
        }
        const bool back = vk == VK_LEFT || vk == VK_UP;
        // The group is searched among the focused control's siblings, not the dialog's children,
        // so groups inside nested pages work.
        HWND next = GetNextDlgGroupItem(GetParent(focus), focus, back);
        if (next && next != focus) {
            SetFocus(next);
            // Moving onto a radio button also clicks it, so the selection follows the focus.
            if (DialogCode(next, nullptr) & DLGC_RADIOBUTTON) {
                SendMessageW(next, BM_CLICK, 0, 0);
            }
        }
        return true;
    }
    case VK_RETURN: {
        int id;
        // A focused push button is pressed directly, with its WM_COMMAND going to its own parent,
        // which is a nested page rather than the dialog when the button sits on one.
        if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsChild(dialog, focus)) {
            id = GetDlgCtrlID(focus);
            SendMessageW(GetParent(focus), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                         reinterpret_cast<LPARAM>(focus));
            return true;
        }
        const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        // The default id comes from DM_GETDEFID when its high word is DC_HASDEFID, else IDOK;
        // PressButton then beeps if that button is disabled.
        id = HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD_PTR>(def)) : IDOK;
        PressButton(dialog, id);
        return true;
    }
    // Escape always means Cancel here, unless the focused control claimed all keys above.
    case VK_ESCAPE: PressButton(dialog, IDCANCEL); return true;
    default: return false;
    }
}

} // namespace

// A window is a dialog exactly when CreateDialogFromTemplate has given it a DialogState.
bool IsDialog(HWND hwnd) { return StateOf<DialogState>(hwnd) != nullptr; }

// Coordinates and sizes are in dialog units; WS_CHILD and WS_VISIBLE are always added, a null text
// becomes empty, and an id of -1 is kept as 0xFFFFFFFF.
void AddItem(DialogTemplate& t, LPCWSTR className, LPCWSTR text, DWORD style, int id, short x, short y, short cx,
             short cy) {
    DialogItemTemplate item;
    item.windowClass.name = className;
    item.text.name = text ? text : L"";
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.id = static_cast<DWORD>(id);
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    t.items.push_back(std::move(item));
}

// Builds the state and base units first, since every position comes from them; creates the frame
// hidden, stores the procedure, sets the font, creates the controls, sends WM_INITDIALOG, and
// shows the dialog only if the template has WS_VISIBLE. Returns null if the frame or a required
// control cannot be made, or if the dialog is destroyed during WM_INITDIALOG.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
    auto state = std::make_unique<DialogState>();
    if (t.style & DS_SETFONT) {
        // With DS_SETFONT the base units come from the template's font, so the same template
        // scales with its font size.
        const DialogFont font = MakeDialogFont(t.face, t.pointSize, t.weight, t.italic);
        state->font = font.font;
        state->baseX = font.baseUnits.cx;
        state->baseY = font.baseUnits.cy;
        state->face = t.face;
        state->pointSize = t.pointSize;
    } else {
        // Without DS_SETFONT the system's dialog base units are used and no font is sent to the
        // controls.
        state->baseX = LOWORD(static_cast<DWORD>(GetDialogBaseUnits()));
        state->baseY = HIWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    }
    DWORD style = t.style;
    DWORD exStyle = t.exStyle;
    // DS_CONTROL makes a dialog meant to sit inside another: caption and system menu are dropped,
    // and WS_EX_CONTROLPARENT joins its controls to the outer Tab order.
    if (style & DS_CONTROL) {
        style &= ~(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    if (style & DS_MODALFRAME) {
        exStyle |= WS_EX_DLGMODALFRAME;
    }
    // Horizontal units are quarters of the base width and vertical units eighths of the base
    // height.
    const int width = ToPixels(t.cx, state->baseX, 4);
    const int height = ToPixels(t.cy, state->baseY, 8);
    RECT frame{0, 0, width, height};
    // The template gives the client size; this grows it to the full window size for the chosen
    // styles.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    POINT origin{ToPixels(t.x, state->baseX, 4), ToPixels(t.y, state->baseY, 8)};
    // A top-level dialog with an owner is placed relative to the owner's client area unless
    // DS_ABSALIGN asks for screen coordinates.
    if (!(style & WS_CHILD) && owner && !(style & DS_ABSALIGN)) {
        ClientToScreen(owner, &origin);
    }
    // DS_CENTER overrides the template position: the frame is centred on the owner's top-level
    // window, or on the work area without an owner. In an area from 0 to 1000 a 300-pixel frame
    // gets x = 0 + (1000 - 300) / 2 = 350.
    if ((style & DS_CENTER) && !(style & WS_CHILD)) {
        RECT area;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        if (owner) {
            GetWindowRect(GetAncestor(owner, GA_ROOT), &area);
        }
        origin.x = area.left + ((area.right - area.left) - (frame.right - frame.left)) / 2;
        origin.y = area.top + ((area.bottom - area.top) - (frame.bottom - frame.top)) / 2;
    }
    // No class means the standard dialog class; an ordinal class is passed as an atom.
    LPCWSTR cls = t.windowClass.empty()   ? WC_DIALOG
                  : t.windowClass.ordinal ? MAKEINTATOM(t.windowClass.ordinal)
                                          : t.windowClass.name.c_str();
    // WS_VISIBLE is stripped so the dialog is not seen while its controls are being built.
    HWND dialog =
        CreateWindowExW(exStyle, cls, t.title.c_str(), style & ~WS_VISIBLE, origin.x, origin.y,
                        frame.right - frame.left, frame.bottom - frame.top, owner, nullptr, instance, nullptr);
    if (!dialog) {
        return nullptr;
    }
    Window* w = FromHandle(dialog);
    DialogState* dialogState = state.get();
    // The window now owns the state; dialogState stays valid for as long as the window lives.
    w->state = std::move(state);
    // The procedure is stored before any message is sent from here, so WM_SETFONT and
    // WM_INITDIALOG already reach it.
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    const auto fontParam = reinterpret_cast<WPARAM>(dialogState->font);
    if (fontParam) {
        SendMessageW(dialog, WM_SETFONT, fontParam, FALSE);
    }

    for (const DialogItemTemplate& item : t.items) {
        const std::wstring cls = ItemClassName(item.windowClass);
        const std::wstring text = item.text.ordinal ? std::wstring() : item.text.name;
        // Extra creation data goes to the control as its creation parameter; none gives null.
        const void* data = item.creationData.empty() ? nullptr : item.creationData.data();
        HWND control =
            CreateWindowExW(item.exStyle | WS_EX_NOPARENTNOTIFY, cls.c_str(), text.c_str(), item.style | WS_CHILD,
                            ToPixels(item.x, dialogState->baseX, 4), ToPixels(item.y, dialogState->baseY, 8),
                            ToPixels(item.cx, dialogState->baseX, 4), ToPixels(item.cy, dialogState->baseY, 8), dialog,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, const_cast<void*>(data));
        // A control that cannot be created destroys the whole dialog, unless DS_NOFAILCREATE lets
        // it be skipped.
        if (!control && !(t.style & DS_NOFAILCREATE)) {
            DestroyWindow(dialog);
            return nullptr;
        }
        if (control && fontParam) {
            SendMessageW(control, WM_SETFONT, fontParam, FALSE);
        }
        // The default id is taken from any control styled BS_DEFPUSHBUTTON that also reports
        // DLGC_DEFPUSHBUTTON; if several do, the last one wins.
        if (control && (static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            (DialogCode(control, nullptr) & DLGC_DEFPUSHBUTTON)) {
            dialogState->defaultId = item.id;
        }
    }
    HWND first = FirstTabStop(dialog);
    // wParam names the first Tab stop; a nonzero reply asks for default focus, chosen again since
    // the procedure may have changed the controls. IsWindow covers a procedure that destroyed the
    // dialog.
    if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dialog)) {
        if (HWND focus = FirstTabStop(dialog)) {
            FocusControl(focus);
        }
    }
    if (IsWindow(dialog) && (t.style & WS_VISIBLE)) {
        ShowWindow(dialog, SW_SHOW);
    }
    // Null when the dialog was destroyed during WM_INITDIALOG.
    return IsWindow(dialog) ? dialog : nullptr;
}

// Disables the owner's top-level window, shows the dialog, and runs the modal loop until EndDialog
// marks it ended or its state is gone. Cleanup runs on every exit: it re-enables and activates the
// owner, then destroys the dialog. Returns the EndDialog result, or -1 when the state vanished.
INT_PTR RunModalDialog(HWND dialog, HWND owner, int filterCode) {
    HWND ownerRoot = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    // Only an owner that was enabled is disabled and later re-enabled, so an owner already
    // disabled by an outer modal run stays disabled.
    const bool reenable = ownerRoot && IsWindowEnabled(ownerRoot);
    struct Cleanup {
        HWND dialog;
        HWND ownerRoot;
        bool reenable;
        ~Cleanup() {
            if (reenable && IsWindow(ownerRoot)) {
                EnableWindow(ownerRoot, TRUE);
                SetActiveWindow(ownerRoot);
            }
            DestroyWindow(dialog);
        }
    } cleanup{dialog, ownerRoot, reenable};
    if (reenable) {
        EnableWindow(ownerRoot, FALSE);
    }
    auto* state = StateOf<DialogState>(dialog);
    // A dialog ended during WM_INITDIALOG is never shown.
    if (!state->ended) {
        ShowWindow(dialog, SW_SHOW);
    }
    ModalLoop::run(dialog, filterCode, [&] {
        auto* s = StateOf<DialogState>(dialog);
        return !s || s->ended;
    });
    // Read again because the window may have been destroyed inside the loop.
    state = StateOf<DialogState>(dialog);
    return state ? state->result : -1;
}

} // namespace platform::detail

using platform::detail::DialogState;
using platform::detail::DialogTemplate;
using platform::detail::StateOf;

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param) {
    // parse yields nothing for a template it cannot read, which gives null here.
    auto parsed = DialogTemplate::parse(dialogTemplate);
    return parsed ? platform::detail::CreateDialogFromTemplate(instance, *parsed, owner, proc, param) : nullptr;
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    // Null when the resource cannot be found or the resource functions are absent.
    const void* data = platform::detail::LoadDialogResource(instance, templateName);
    return data ? CreateDialogIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(data), owner, proc, param)
                : nullptr;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param) {
    auto parsed = DialogTemplate::parse(dialogTemplate);
    if (!parsed) {
        return -1;
    }
    parsed->style &= ~WS_VISIBLE; // shown by the modal run, after WM_INITDIALOG
    HWND dialog = platform::detail::CreateDialogFromTemplate(instance, *parsed, owner, proc, param);
    if (!dialog) {
        return -1;
    }
    // The modal run owns the dialog from here and destroys it when done.
    return platform::detail::RunModalDialog(dialog, owner);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    const void* data = platform::detail::LoadDialogResource(instance, templateName);
    return data ? DialogBoxIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(data), owner, proc, param) : -1;
}

// Only marks the dialog ended, stores the result and hides it; destruction is left to
// RunModalDialog's cleanup, so a modeless dialog is merely hidden.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    auto* state = StateOf<DialogState>(dialog);
    if (!state) {
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The dialog procedure runs first with DWLP_MSGRESULT cleared to 0, so a handled message that
    // sets nothing replies 0.
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR answer = proc ? proc(dialog, msg, wParam, lParam) : FALSE;
    // The procedure may have destroyed the dialog; its answer is then returned as is.
    if (!IsWindow(dialog)) {
        return answer;
    }
    // Special messages return the procedure's answer directly when it handled them, and
    // WM_INITDIALOG always does, since its answer is the focus decision.
    if (platform::detail::IsSpecialDialogMessage(msg) && (answer || msg == WM_INITDIALOG)) {
        return answer;
    }
    if (answer) {
        // A handled message replies with the value the procedure left in DWLP_MSGRESULT.
        return GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
    }
    auto* state = StateOf<DialogState>(dialog);
    switch (msg) {
    // Closing the dialog acts as a press of Cancel.
    case WM_CLOSE: platform::detail::PressButton(dialog, IDCANCEL); return 0;
    // Packs the recorded default id in the low word and DC_HASDEFID in the high word.
    case DM_GETDEFID: return state ? MAKELONG(static_cast<WORD>(state->defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID: platform::detail::SetDefaultButton(dialog, static_cast<UINT>(wParam)); return TRUE;
    case WM_NEXTDLGCTL: {
        // With lParam nonzero, wParam is the control to focus; otherwise wParam nonzero means the
        // previous Tab stop and zero the next.
        HWND target = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target) {
            platform::detail::FocusControl(target);
        }
        return 0;
    }
    case WM_ACTIVATE:
        // On deactivation the focused control is remembered if it lies inside the dialog; on
        // activation that control gets the focus back if it still exists.
        if (state && LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            state->savedFocus = IsChild(dialog, focus) ? focus : nullptr;
        } else if (state && state->savedFocus && IsWindow(state->savedFocus)) {
            SetFocus(state->savedFocus);
        }
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
    case WM_SETFOCUS:
        // Focus given to the dialog itself moves on to the first Tab stop.
        if (HWND first = platform::detail::FirstTabStop(dialog)) {
            SetFocus(first);
        }
        return 0;
    default: return DefWindowProcW(dialog, msg, wParam, lParam);
    }
}

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    // Only messages for the dialog or a window inside it are taken; others return FALSE for the
    // caller to dispatch.
    if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) {
        return FALSE;
    }
    if (msg->message == WM_KEYDOWN && platform::detail::HandleKey(dialog, msg)) {
        return TRUE;
    }
    // Every other message for the dialog is translated and dispatched here and TRUE is returned,
    // so the caller must not dispatch it again.
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

// Wraps at both ends: with 3 stops, previous from the first gives the third. A control that is not
// a stop gives the last stop when going back, else the first.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> stops;
    platform::detail::CollectTabStops(dialog, stops);
    if (stops.empty()) {
        return nullptr;
    }
    auto it = std::find(stops.begin(), stops.end(), control);
    if (it == stops.end()) {
        return previous ? stops.back() : stops.front();
    }
    const auto index = static_cast<size_t>(it - stops.begin());
    const size_t n = stops.size();
    return stops[previous ? (index + n - 1) % n : (index + 1) % n];
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    // The group runs from a WS_GROUP sibling to the next one.
    std::vector<HWND> siblings;
    // Only the direct children of the given window count, in child window order.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        siblings.push_back(c);
    }
    auto it = std::find(siblings.begin(), siblings.end(), control);
    // Null when the control is not one of those children.
    if (it == siblings.end()) {
        return nullptr;
    }
    auto isGroupStart = [](HWND h) { return (GetWindowLongPtrW(h, GWL_STYLE) & WS_GROUP) != 0; };
    auto begin = it;
    // The group starts at the nearest WS_GROUP window at or before the control, or at the first
    // sibling, and ends just before the next WS_GROUP window after it.
    while (begin != siblings.begin() && !isGroupStart(*begin)) {
        --begin;
    }
    auto end = it + 1;
    while (end != siblings.end() && !isGroupStart(*end)) {
        ++end;
    }
    std::vector<HWND> group(begin, end);
    auto usable = [](HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); };
    const auto pos = static_cast<size_t>(std::find(group.begin(), group.end(), control) - group.begin());
    const size_t n = group.size();
    for (size_t step = 1; step <= n; ++step) {
        // Walks the group with wraparound, skipping hidden or disabled members; going back, (pos +
        // n * step - step) % n is pos - step without unsigned underflow, e.g. n = 4, pos = 0, step
        // = 1 gives 3.
        HWND candidate = group[previous ? (pos + n * step - step) % n : (pos + step) % n];
        if (usable(candidate)) {
            return candidate;
        }
    }
    // Reached only when no member, the control included, is usable; the control is then returned
    // as it is.
    return control;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    // A missing control gives 0, which cannot be told apart from a reply of 0.
    return control ? SendMessageW(control, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control && SetWindowTextW(control, text);
}

// A missing control leaves an empty string in the buffer when there is room, and returns 0.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        if (buffer && maxCount > 0) {
            buffer[0] = L'\0';
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(control, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // Signed values are shown through int, so 0xFFFFFFFF appears as -1.
    const std::wstring text = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
    return SetDlgItemTextW(dialog, id, text.c_str());
}

// Reads up to 63 characters and parses them as a 64-bit integer. Trailing characters, a negative
// value when unsigned, and values outside -2147483648 to 4294967295 give 0 with translated FALSE,
// as does text stoll cannot parse at all, since its exception is caught. "4294967295" returns
// 0xFFFFFFFF, "-1" read as signed returns 0xFFFFFFFF too, and "12 " fails on the trailing space.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    wchar_t buffer[64];
    GetDlgItemTextW(dialog, id, buffer, 64);
    if (translated) {
        *translated = FALSE;
    }
    try {
        size_t used = 0;
        const long long value = std::stoll(buffer, &used);
        if (buffer[used] != L'\0' || (!isSigned && value < 0) || value > 0xFFFFFFFFLL || value < -0x80000000LL) {
            return 0;
        }
        if (translated) {
            *translated = TRUE;
        }
        return static_cast<UINT>(value);
    } catch (const std::exception&) {
        return 0;
    }
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    // TRUE only when the control exists and BM_SETCHECK replied 0.
    return SendDlgItemMessageW(dialog, id, BM_SETCHECK, check, 0) == 0 && GetDlgItem(dialog, id);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    // A missing control reads as 0, the same as unchecked.
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    // Every id from firstId to lastId inclusive is set and missing ones are skipped silently; the
    // call returns TRUE even when firstId is above lastId and nothing is set.
    for (int id = firstId; id <= lastId; ++id) {
        SendDlgItemMessageW(dialog, id, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}
