/*
 * Drives the emulated windows for tests, either by queuing named script steps in Script::current()
 * that act once their readiness check holds, or by acting at once. Acting at once means
 * synthesising mouse and keyboard messages that ModalLoop::deliver hands straight to the target,
 * then settling the message queue. Targets are found by a breadth-first search under front(),
 * which prefers an open menu, then the active window, then the newest shown top-level window.
 * Every failure throws AutomationError, with a description of the window involved and, for missing
 * controls, the whole window tree. Construction clears the script, the message-box and menu
 * records and the beep baseline, and destruction clears the script again.
 */
#include "platform/automation.h"

#include "../controls/controlinput.h"
#include "../dialogs/modalrecords.h"
#include "../dialogs/treeviewpage.h"
#include "../window/inputstate.h"
#include "../window/messagequeue.h"
#include "../window/modalloop.h"
#include "../window/script.h"
#include "../window/window.h"
#include "../window/windowmanager.h"

#include <cwctype>
#include <deque>

namespace platform {

using detail::FromHandle;
using detail::ModalLoop;
using detail::Script;

namespace {

// Every character outside printable ASCII becomes '?', so the text stays readable in error
// messages.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return out;
}

// Class names longer than the 64-character buffer are cut short.
std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// Reads the platform Window object's text field directly. A handle with no such object gives empty
// text.
std::wstring TextOf(HWND hwnd) {
    detail::Window* w = FromHandle(hwnd);
    return w ? w->text : std::wstring();
}

std::string Describe(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        return "a window that no longer exists";
    }
    return Narrow(ClassOf(hwnd)) + " id=" + std::to_string(GetDlgCtrlID(hwnd)) + " \"" + Narrow(TextOf(hwnd)) + "\"";
}

// Compares one wide character at a time through towlower, so only single-character case mappings
// match.
bool SameNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) {
            return false;
        }
    }
    return true;
}

// Every '&' is removed: "Save &As" becomes "Save As", and "&&" also vanishes entirely.
std::wstring WithoutMnemonics(std::wstring text) {
    std::erase(text, L'&');
    return text;
}

[[noreturn]] void Fail(const std::string& message) { throw AutomationError(message); }

// A user can act only on a window that is shown and that nothing above it disables.
void RequireUsable(HWND hwnd, const char* action) {
    if (!IsWindow(hwnd)) {
        Fail(std::string("cannot ") + action + ": no such window");
    }
    if (!IsWindowVisible(hwnd)) {
        Fail(std::string("cannot ") + action + " " + Describe(hwnd) + ": it is hidden");
    }
    // The walk starts at the window itself, so the message names either the window or the first
    // disabled ancestor found.
    for (HWND w = hwnd; w; w = GetAncestor(w, GA_PARENT)) {
        if (!IsWindowEnabled(w)) {
            Fail(std::string("cannot ") + action + " " + Describe(hwnd) + ": " +
                 (w == hwnd ? std::string("it is disabled") : Describe(w) + " is disabled"));
        }
    }
}

// Breadth-first and excluding root: the matching window nearest to root in depth wins, and among
// siblings the one earlier in z-order wins.
template <typename Match>
HWND Search(HWND root, Match match) {
    std::deque<HWND> queue;
    for (HWND c = GetWindow(root, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        queue.push_back(c);
    }
    while (!queue.empty()) {
        HWND h = queue.front();
        queue.pop_front();
        if (match(h)) {
            return h;
        }
        for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            queue.push_back(c);
        }
    }
    return nullptr;
}

// The centre in client coordinates, which is the form that mouse messages carry.
POINT Center(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return POINT{client.right / 2, client.bottom / 2};
}

// Handed straight to the target rather than posted, so the handler has run before this returns.
void Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ModalLoop::deliver(MSG{hwnd, msg, wParam, lParam, 0, {}});
}

LPARAM PointParam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

std::string ButtonName(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "button " + std::to_string(id);
    }
}

} // namespace

// The Script is armed only after it has been cleared, and beepBase_ is recorded so that beeps()
// counts only the beeps made during this object's life.
Automation::Automation() {
    Script& script = Script::current();
    script.clear();
    script.resetFailure();
    script.arm(true);
    detail::ClearMessageBoxRecords();
    detail::ClearMenuRecords();
    beepBase_ = detail::BeepCount();
}

Automation::~Automation() {
    Script& script = Script::current();
    script.clear();
    script.resetFailure();
}

void Automation::setIdleTimeout(std::chrono::milliseconds timeout) { Script::current().setIdleTimeout(timeout); }

Automation& Automation::then(std::string name, std::function<void(Automation&)> step) {
    // The step keeps this, so the Automation must outlive the running of the script.
    Script::current().push({std::move(name), {}, [this, step = std::move(step)] { step(*this); }});
    return *this;
}

bool Automation::hasPendingSteps() const { return !Script::current().empty(); }

Automation& Automation::answerMessageBox(int buttonId) {
    // Waits until the front window is a message box, then clicks the button with that id in it.
    Script::current().push({"answer the message box with " + ButtonName(buttonId),
                            [this] { return detail::IsMessageBox(front()); },
                            [this, buttonId] { click(require(buttonId, front())); }});
    return *this;
}

Automation& Automation::chooseMenuItem(std::wstring_view text) {
    std::wstring wanted(text);
    Script::current().push({"choose the menu item \"" + Narrow(wanted) + "\"",
                            [] { return detail::ActiveMenuWindow() != nullptr; },
                            [wanted] {
                                // The item is looked up by its text first, so a missing item and a
                                // disabled one give different errors.
                                auto id = detail::FindActiveMenuCommand(wanted);
                                if (!id) {
                                    Fail("the menu has no item \"" + Narrow(wanted) + "\"");
                                }
                                if (detail::ChooseFromActiveMenu(*id) == detail::MenuChoice::Disabled) {
                                    Fail("the menu item \"" + Narrow(wanted) + "\" is disabled");
                                }
                            }});
    return *this;
}

Automation& Automation::chooseMenuItem(UINT commandId) {
    Script::current().push({"choose the menu command " + std::to_string(commandId),
                            [] { return detail::ActiveMenuWindow() != nullptr; },
                            [commandId] {
                                // Fail never returns, so neither error case falls through into the
                                // next.
                                switch (detail::ChooseFromActiveMenu(commandId)) {
                                case detail::MenuChoice::Unknown:
                                    Fail("the menu has no command " + std::to_string(commandId));
                                case detail::MenuChoice::Disabled:
                                    Fail("the menu command " + std::to_string(commandId) + " is disabled");
                                default: break;
                                }
                            }});
    return *this;
}

Automation& Automation::dismissMenu() {
    Script::current().push({"dismiss the menu", [] { return detail::ActiveMenuWindow() != nullptr; },
                            [] { detail::ChooseFromActiveMenu(0); }});
    return *this;
}

Automation& Automation::answerFileDialog(std::wstring path) {
    Script::current().push({"answer the file dialog with \"" + Narrow(path) + "\"",
                            [this] { return detail::CommonDialogKindOf(front()) == detail::CommonDialogKind::File; },
                            [this, path] {
                                HWND dialog = front();
                                // The name edit is filled before OK is clicked, because the click
                                // may close the dialog.
                                replaceText(require(IDC_FILEDLG_NAMEEDIT, dialog), path);
                                click(require(IDOK, dialog));
                            }});
    return *this;
}

Automation& Automation::answerColorDialog(COLORREF color) {
    Script::current().push({"answer the colour dialog",
                            [this] { return detail::CommonDialogKindOf(front()) == detail::CommonDialogKind::Color; },
                            [this, color] {
                                HWND dialog = front();
                                // Each colour component is typed in as decimal text, for example
                                // 255 as "255".
                                replaceText(require(IDC_COLORDLG_RED, dialog), std::to_wstring(GetRValue(color)));
                                replaceText(require(IDC_COLORDLG_GREEN, dialog), std::to_wstring(GetGValue(color)));
                                replaceText(require(IDC_COLORDLG_BLUE, dialog), std::to_wstring(GetBValue(color)));
                                click(require(IDOK, dialog));
                            }});
    return *this;
}

Automation& Automation::answerFontDialog(std::wstring face, int pointSize) {
    Script::current().push({"answer the font dialog with \"" + Narrow(face) + "\"",
                            [this] { return detail::CommonDialogKindOf(front()) == detail::CommonDialogKind::Font; },
                            [this, face, pointSize] {
                                HWND dialog = front();
                                // The face and the size are chosen by their list text, so the
                                // point size must appear exactly as listed.
                                select(require(IDC_FONTDLG_FACE, dialog), face);
                                select(require(IDC_FONTDLG_SIZE, dialog), std::to_wstring(pointSize));
                                click(require(IDOK, dialog));
                            }});
    return *this;
}

Automation& Automation::cancelCommonDialog() {
    Script::current().push({"cancel the common dialog",
                            [this] { return detail::CommonDialogKindOf(front()) != detail::CommonDialogKind::None; },
                            [this] { click(require(IDCANCEL, front())); }});
    return *this;
}

HWND Automation::front() const {
    if (HWND menu = detail::ActiveMenuWindow()) {
        return menu;
    }
    // An active window that is hidden is skipped in favour of the newest shown top-level window.
    HWND active = GetActiveWindow();
    if (active && IsWindowVisible(active)) {
        return active;
    }
    // Otherwise the newest shown window of the thread.
    auto tops = detail::WindowManager::instance().topLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        if (IsWindowVisible(*it)) {
            return *it;
        }
    }
    return nullptr;
}

HWND Automation::find(int id, HWND root) const {
    root = root ? root : front();
    // With no root given and no front window, nothing is searched and null is returned.
    return root ? Search(root, [id](HWND h) { return GetDlgCtrlID(h) == id; }) : nullptr;
}

HWND Automation::findByClass(std::wstring_view className, HWND root) const {
    root = root ? root : front();
    return root ? Search(root, [className](HWND h) { return SameNoCase(ClassOf(h), className); }) : nullptr;
}

HWND Automation::findByText(std::wstring_view text, HWND root) const {
    root = root ? root : front();
    const std::wstring wanted = WithoutMnemonics(std::wstring(text));
    // Both sides have '&' removed, and the comparison is otherwise exact and case-sensitive.
    return root ? Search(root, [&](HWND h) { return WithoutMnemonics(TextOf(h)) == wanted; }) : nullptr;
}

HWND Automation::require(int id, HWND root) const {
    HWND found = find(id, root);
    if (!found) {
        HWND where = root ? root : front();
        // The error message includes the whole window tree, so a failing test shows what was on
        // screen.
        Fail("no control with id " + std::to_string(id) + " in " +
             (where ? Describe(where) : std::string("any window")) + "\nwindows:\n" + detail::DumpWindowTree());
    }
    return found;
}

void Automation::deliverClick(HWND control, POINT at, bool twice) {
    // Hovering first sets the cursor position and the hover window before the button messages
    // arrive.
    hover(control);
    Deliver(control, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(at));
    // A handler such as OK may destroy the control, so each later message is sent only while the
    // window still exists.
    if (IsWindow(control)) {
        Deliver(control, WM_LBUTTONUP, 0, PointParam(at));
    }
    if (twice && IsWindow(control)) {
        // The down, up, double-click, up order matches what a real double click produces.
        Deliver(control, WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(at));
        if (IsWindow(control)) {
            Deliver(control, WM_LBUTTONUP, 0, PointParam(at));
        }
    }
    settle();
}

void Automation::click(HWND control) {
    RequireUsable(control, "click");
    deliverClick(control, Center(control), false);
}

void Automation::doubleClick(HWND control) {
    RequireUsable(control, "double-click");
    deliverClick(control, Center(control), true);
}

void Automation::hover(HWND window) {
    if (!IsWindow(window)) {
        Fail("cannot point at a window that does not exist");
    }
    POINT at = Center(window);
    POINT screen = at;
    ClientToScreen(window, &screen);
    // The cursor is stored in screen coordinates, while the WM_MOUSEMOVE below carries client
    // coordinates.
    detail::InputState::instance().setCursor(screen);
    detail::InputState::instance().setHover(window);
    Deliver(window, WM_MOUSEMOVE, 0, PointParam(at));
    settle();
}

void Automation::focus(HWND control) {
    RequireUsable(control, "focus");
    SetFocus(control);
    settle();
}

void Automation::type(HWND edit, std::wstring_view text) {
    RequireUsable(edit, "type into");
    if (GetFocus() != edit) {
        SetFocus(edit);
    }
    for (wchar_t ch : text) {
        // Only WM_CHAR is sent, with a repeat count of 1 in lParam. No key-down or key-up messages
        // go with it.
        Deliver(edit, WM_CHAR, static_cast<WPARAM>(ch), 1);
    }
    settle();
}

void Automation::replaceText(HWND edit, std::wstring_view text) {
    RequireUsable(edit, "type into");
    if (GetFocus() != edit) {
        SetFocus(edit);
    }
    // Selecting all of the text makes the typed text replace it. With empty text, a backspace is
    // needed to delete the selection, because typing nothing would leave it in place.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    if (text.empty()) {
        Deliver(edit, WM_CHAR, VK_BACK, 1);
    }
    type(edit, text);
}

void Automation::pressKey(UINT virtualKey, UINT modifiers) {
    // The key goes to an open menu first, then to the focused window, then to the front window.
    HWND target = detail::ActiveMenuWindow();
    if (!target) {
        target = GetFocus();
    }
    if (!target) {
        target = front();
    }
    if (!target) {
        Fail("cannot press a key: no window has the keyboard focus");
    }
    auto& input = detail::InputState::instance();
    const std::pair<UINT, int> mods[] = {{MOD_SHIFT, VK_SHIFT}, {MOD_CONTROL, VK_CONTROL}, {MOD_ALT, VK_MENU}};
    for (auto [mod, key] : mods) {
        // Every modifier key's state is set, so one left down by an earlier call is released
        // unless it is asked for again.
        input.setKeyDown(key, (modifiers & mod) != 0);
    }
    const bool alt = (modifiers & MOD_ALT) != 0;
    // With Alt held, the system key messages are sent instead of the plain ones.
    Deliver(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, 1);
    if (IsWindow(target)) {
        Deliver(target, alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001));
    }
    // The modifiers are released after the key, whatever was asked for.
    for (auto [mod, key] : mods) {
        input.setKeyDown(key, false);
    }
    settle();
}

void Automation::setCheck(HWND button, UINT state) {
    RequireUsable(button, "check");
    // Three clicks are enough to cycle a three-state button through every state. For example,
    // going from state 0 to state 2 takes two clicks.
    for (int clicks = 0; clicks < 3; ++clicks) {
        if (static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) == state) {
            return;
        }
        click(button);
    }
    if (static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) != state) {
        Fail("clicking " + Describe(button) + " does not reach check state " + std::to_string(state));
    }
}

void Automation::select(HWND listOrCombo, int index) {
    RequireUsable(listOrCombo, "choose in");
    const std::wstring cls = ClassOf(listOrCombo);
    // A combo box is set through ComboPick rather than by clicking. A list box is clicked at the
    // item's centre, and a list view is passed to selectListViewItem.
    if (SameNoCase(cls, WC_COMBOBOXW)) {
        const auto count = static_cast<int>(SendMessageW(listOrCombo, CB_GETCOUNT, 0, 0));
        if (index < 0 || index >= count) {
            Fail("cannot choose entry " + std::to_string(index) + " of " + Describe(listOrCombo) + ": it has " +
                 std::to_string(count) + " entries");
        }
        detail::ComboPick(listOrCombo, index);
        settle();
        return;
    }
    if (SameNoCase(cls, WC_LISTBOXW)) {
        const auto count = static_cast<int>(SendMessageW(listOrCombo, LB_GETCOUNT, 0, 0));
        if (index < 0 || index >= count) {
            Fail("cannot choose entry " + std::to_string(index) + " of " + Describe(listOrCombo) + ": it has " +
                 std::to_string(count) + " entries");
        }
        RECT item;
        SendMessageW(listOrCombo, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        RECT client;
        GetClientRect(listOrCombo, &client);
        // An item above or below the client area is scrolled to the top, and its rectangle is read
        // again before the click.
        if (item.top < 0 || item.bottom > client.bottom) {
            SendMessageW(listOrCombo, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0); // scroll it into view
            SendMessageW(listOrCombo, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        }
        deliverClick(listOrCombo, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2}, false);
        return;
    }
    if (SameNoCase(cls, WC_LISTVIEWW)) {
        selectListViewItem(listOrCombo, index);
        return;
    }
    Fail("cannot choose an entry in " + Describe(listOrCombo) + ": it is not a list");
}

void Automation::select(HWND listOrCombo, std::wstring_view text) {
    RequireUsable(listOrCombo, "choose in");
    const std::wstring wanted(text);
    const bool combo = SameNoCase(ClassOf(listOrCombo), WC_COMBOBOXW);
    // Searching from index -1 starts at the first entry. Any class other than a combo box is
    // searched with the list-box message.
    const auto found =
        static_cast<int>(SendMessageW(listOrCombo, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT,
                                      static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wanted.c_str())));
    if (found < 0) {
        Fail("cannot choose \"" + Narrow(wanted) + "\" in " + Describe(listOrCombo) + ": no such entry");
    }
    select(listOrCombo, found);
}

void Automation::closeDropDown(HWND combo) {
    RequireUsable(combo, "drop down");
    // Requires a combo box whose list is open, and closes that list.
    if (!detail::ComboOpen(combo)) {
        Fail("cannot drop down " + Describe(combo) + ": it has no list to drop");
    }
    detail::ComboCancel(combo);
    settle();
}

void Automation::moveTrackBar(HWND trackBar, int position) {
    RequireUsable(trackBar, "move");
    const auto low = static_cast<int>(SendMessageW(trackBar, TBM_GETRANGEMIN, 0, 0));
    const auto high = static_cast<int>(SendMessageW(trackBar, TBM_GETRANGEMAX, 0, 0));
    // The range is checked first, so a position outside it is refused before anything moves.
    if (position < low || position > high) {
        Fail("cannot move " + Describe(trackBar) + " to " + std::to_string(position) + ": its range is " +
             std::to_string(low) + " to " + std::to_string(high));
    }
    if (!detail::TrackBarDragTo(trackBar, position)) {
        Fail("cannot move " + Describe(trackBar) + ": it is not a track bar");
    }
    settle();
}

void Automation::spin(HWND upDown, int steps) {
    RequireUsable(upDown, "spin");
    RECT client;
    GetClientRect(upDown, &client);
    const bool horizontal = (GetWindowLongPtrW(upDown, GWL_STYLE) & UDS_HORZ) != 0;
    // Each step is a separate click, and a click in the upper or right quarter counts as up. For a
    // vertical control 20 pixels high, up clicks at y=5 and down at y=15.
    for (int i = 0; i < std::abs(steps); ++i) {
        const bool up = steps > 0;
        const POINT at = horizontal ? POINT{up ? client.right * 3 / 4 : client.right / 4, client.bottom / 2}
                                    : POINT{client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4};
        deliverClick(upDown, at, false);
    }
}

void Automation::selectTab(HWND tabControl, int index) {
    RequireUsable(tabControl, "switch tabs of");
    const auto count = static_cast<int>(SendMessageW(tabControl, TCM_GETITEMCOUNT, 0, 0));
    if (index < 0 || index >= count) {
        Fail("cannot switch " + Describe(tabControl) + " to tab " + std::to_string(index) + ": it has " +
             std::to_string(count) + " tabs");
    }
    RECT r;
    SendMessageW(tabControl, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    deliverClick(tabControl, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, false);
}

void Automation::selectTab(HWND tabControl, std::wstring_view text) {
    RequireUsable(tabControl, "switch tabs of");
    const auto count = static_cast<int>(SendMessageW(tabControl, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[256] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 256;
        SendMessageW(tabControl, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        // The comparison ignores '&' on both sides but is otherwise case-sensitive. Tab text
        // longer than the 256-character buffer is cut short.
        if (WithoutMnemonics(buffer) == WithoutMnemonics(std::wstring(text))) {
            selectTab(tabControl, i);
            return;
        }
    }
    Fail("cannot switch " + Describe(tabControl) + " to tab \"" + Narrow(std::wstring(text)) + "\": no such tab");
}

void Automation::selectListViewItem(HWND listView, int index) {
    RequireUsable(listView, "choose in");
    RECT r;
    // A false result means no such row, and the rectangle is then not used.
    if (!SendMessageW(listView, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r))) {
        Fail("cannot choose row " + std::to_string(index) + " of " + Describe(listView) + ": no such row");
    }
    deliverClick(listView, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, false);
}

void Automation::clickColumnHeader(HWND listView, int column) {
    RequireUsable(listView, "click the header of");
    RECT r;
    // A header of zero width is treated as not shown.
    if (!detail::ListViewHeaderRect(listView, column, &r) || r.right <= r.left) {
        Fail("cannot click column " + std::to_string(column) + " of " + Describe(listView) +
             ": no such column header is shown");
    }
    deliverClick(listView, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, false);
}

void Automation::clickColumnHeader(HWND listView, std::wstring_view text) {
    RequireUsable(listView, "click the header of");
    // The loop ends at the first index where LVM_GETCOLUMNW fails. The text must match exactly,
    // '&' included.
    for (int i = 0;; ++i) {
        wchar_t buffer[256] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = buffer;
        column.cchTextMax = 256;
        if (!SendMessageW(listView, LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column))) {
            break;
        }
        if (text == buffer) {
            clickColumnHeader(listView, i);
            return;
        }
    }
    Fail("cannot click column \"" + Narrow(std::wstring(text)) + "\" of " + Describe(listView) + ": no such column");
}

void Automation::focusTreeItem(HWND treeView, std::wstring_view name) {
    RequireUsable(treeView, "choose in");
    // Any result other than Done is reported as a missing item.
    if (detail::TreeViewPage::focusItem(treeView, std::wstring(name)) != detail::TreeViewPage::Result::Done) {
        Fail("the tree view has no item \"" + Narrow(std::wstring(name)) + "\"");
    }
    settle();
}

void Automation::changeTreeItem(HWND treeView, std::wstring_view name, LONG selection) {
    RequireUsable(treeView, "change an item of");
    switch (detail::TreeViewPage::changeItem(treeView, std::wstring(name), selection)) {
    case detail::TreeViewPage::Result::NoSuchItem:
        Fail("the tree view has no item \"" + Narrow(std::wstring(name)) + "\"");
    case detail::TreeViewPage::Result::Disabled:
        Fail("the tree-view item \"" + Narrow(std::wstring(name)) + "\" is disabled");
    default: break;
    }
    settle();
}

// These press the button in the front window, and fail when it has no button with that id.
void Automation::pressOk() { click(require(IDOK)); }
void Automation::pressCancel() { click(require(IDCANCEL)); }
void Automation::pressApply() { click(require(IDC_PROPSHEET_APPLYNOW)); }

void Automation::closeWindow(HWND window) {
    window = window ? window : front();
    RequireUsable(window, "close");
    // Sends SC_CLOSE so that the window's own close handling runs, as it does for the title-bar
    // button.
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    settle();
}

void Automation::pressHotKey(UINT modifiers, UINT virtualKey) {
    if (auto hotKey = detail::InputState::instance().findHotKey(modifiers, virtualKey)) {
        // A registered hot key is posted to its owner with the modifiers in the low word and the
        // key in the high word. With no such hot key, the keys are pressed as an ordinary key.
        PostMessageW(hotKey->hwnd, WM_HOTKEY, static_cast<WPARAM>(hotKey->id),
                     MAKELPARAM(static_cast<WORD>(modifiers), static_cast<WORD>(virtualKey)));
        settle();
        return;
    }
    pressKey(virtualKey, modifiers);
}

void Automation::pump() {
    auto& queue = detail::MessageQueue::current();
    // Bounded so a window that keeps posting to itself cannot hold the caller forever.
    for (int i = 0; i < 10000; ++i) {
        // Stops as soon as no message is returned.
        auto msg = queue.take(nullptr, 0, 0, true);
        if (!msg) {
            return;
        }
        if (msg->message == WM_QUIT) {
            // WM_QUIT is posted back to the queue rather than consumed, so an outer loop still
            // sees it.
            queue.postQuit(static_cast<int>(msg->wParam));
            return;
        }
        ModalLoop::deliver(*msg);
    }
}

void Automation::settle() {
    // Inside a modal loop, meaning depth above zero, nothing is pumped here, which leaves the
    // waiting messages to that loop.
    if (ModalLoop::depth() == 0) {
        pump();
    }
}

const std::vector<MessageBoxRecord>& Automation::messageBoxes() const {
    // The records are copied into a member, so the returned reference stays valid only until the
    // next call.
    boxes_ = detail::MessageBoxRecords();
    return boxes_;
}

const std::vector<MenuRecord>& Automation::menus() const {
    menus_ = detail::MenuRecords();
    return menus_;
}

// Counts only the beeps made since this Automation was constructed.
int Automation::beeps() const { return detail::BeepCount() - beepBase_; }

std::string Automation::windowTree() const { return detail::DumpWindowTree(); }

} // namespace platform
