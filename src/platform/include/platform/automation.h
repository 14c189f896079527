// The person at the keyboard: finds windows and acts on them the way a user would, producing the
// messages real controls send. Actions on windows that exist now run at once; steps queued with
// `then` (and the answer* helpers) run one by one when a modal loop is idle. An impossible action
// throws AutomationError naming it; a loop left without steps fails after the idle timeout with a
// dump of the window tree.
#pragma once

#include "win32/api.h"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MessageBoxRecord {
    std::wstring text;
    std::wstring caption;
    UINT flags = 0;
    int answer = 0;
};

// A popup menu as it was shown, with the command the user chose.
struct MenuRecord {
    std::vector<std::wstring> items; // item texts in order ("-" for separators)
    UINT chosen = 0;                 // 0 when dismissed
};

class Automation {
public:
    // Starts a fresh session on the calling thread: no pending steps, no recorded boxes, no failure.
    Automation();
    ~Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    void setIdleTimeout(std::chrono::milliseconds timeout);

    // ---- Steps for modal loops ----
    Automation& then(std::string name, std::function<void(Automation&)> step);
    bool hasPendingSteps() const;
    // Queued steps that wait for their kind of window to be the one in front.
    Automation& answerMessageBox(int buttonId);
    Automation& chooseMenuItem(std::wstring_view text);
    Automation& chooseMenuItem(UINT commandId);
    Automation& dismissMenu();
    Automation& answerFileDialog(std::wstring path);
    Automation& answerColorDialog(COLORREF color);
    Automation& answerFontDialog(std::wstring face, int pointSize);
    Automation& cancelCommonDialog();

    // ---- Finding windows ----
    // The window that takes input now: the innermost modal window, else the active window.
    HWND front() const;
    // Searches `root` (the front window when null) and all its descendants.
    HWND find(int id, HWND root = nullptr) const;
    HWND findByClass(std::wstring_view className, HWND root = nullptr) const;
    HWND findByText(std::wstring_view text, HWND root = nullptr) const;

    // ---- Acting now ----
    void click(HWND control);
    void click(int id) { click(require(id)); }
    void doubleClick(HWND control);
    void hover(HWND window);
    void type(HWND edit, std::wstring_view text);
    void replaceText(HWND edit, std::wstring_view text);
    void pressKey(UINT virtualKey, UINT modifiers = 0);
    void focus(HWND control);
    void setCheck(HWND button, UINT state);
    void select(HWND listOrCombo, int index);
    void select(HWND listOrCombo, std::wstring_view text);
    void closeDropDown(HWND combo); // drops the list and leaves it without choosing
    void moveTrackBar(HWND trackBar, int position);
    void spin(HWND upDown, int steps); // positive: up arrow
    void selectTab(HWND tabControl, int index);
    void selectTab(HWND tabControl, std::wstring_view text);
    void selectListViewItem(HWND listView, int index);
    // Clicks a column's header button in a report view, by position or by header text.
    void clickColumnHeader(HWND listView, int column);
    void clickColumnHeader(HWND listView, std::wstring_view text);
    // Items of the common UI's tree view, by name: give one the focus, or change its selection
    // (a push-button item is pressed instead).
    void focusTreeItem(HWND treeView, std::wstring_view name);
    void changeTreeItem(HWND treeView, std::wstring_view name, LONG selection);
    void pressOk();
    void pressCancel();
    void pressApply();
    void closeWindow(HWND window = nullptr);
    void pressHotKey(UINT modifiers, UINT virtualKey);
    // Dispatches what is waiting in the queue (posted messages, paints, due timers) and returns.
    void pump();

    // ---- Records ----
    const std::vector<MessageBoxRecord>& messageBoxes() const;
    const std::vector<MenuRecord>& menus() const;
    int beeps() const;
    std::string windowTree() const;

    HWND require(int id, HWND root = nullptr) const;

private:
    void deliverClick(HWND control, POINT at, bool twice);
    void settle();
    mutable std::vector<MessageBoxRecord> boxes_;
    mutable std::vector<MenuRecord> menus_;
    int beepBase_ = 0;
};

} // namespace platform
