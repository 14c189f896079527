// What the platform's own modal windows (message boxes, menus, common dialogs) tell the scripted user.
#pragma once

#include "platform/automation.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::detail {

std::vector<MessageBoxRecord> MessageBoxRecords();
void ClearMessageBoxRecords();
bool IsMessageBox(HWND hwnd);

std::vector<MenuRecord> MenuRecords();
void ClearMenuRecords();
// The window of the popup menu being tracked on this thread, or null.
HWND ActiveMenuWindow();
// Ends the tracked menu with `command` (0 dismisses). Fails for an unknown or disabled command.
enum class MenuChoice { Chosen, Unknown, Disabled, NoMenu };
MenuChoice ChooseFromActiveMenu(UINT command);
std::optional<UINT> FindActiveMenuCommand(const std::wstring& text);

enum class CommonDialogKind { None, File, Color, Font };
CommonDialogKind CommonDialogKindOf(HWND hwnd);

int BeepCount();

} // namespace platform::detail
