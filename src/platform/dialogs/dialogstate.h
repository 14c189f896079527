// What the dialog manager keeps for each dialog window.
#pragma once

#include "../window/window.h"

#include <string>

namespace platform::detail {

struct DialogState : WindowState {
    ~DialogState() override;
    HFONT font = nullptr; // made from the template's font; the dialog owns it
    int baseX = 6;        // dialog base units of the dialog's font, in pixels
    int baseY = 13;
    std::wstring face;
    int pointSize = 0;
    bool ended = false;
    INT_PTR result = 0;
    HWND savedFocus = nullptr;
    UINT defaultId = IDOK;
};

// The font a template names, and its dialog base units (average character width and height).
struct DialogFont {
    HFONT font = nullptr;
    SIZE baseUnits{6, 13};
};
DialogFont MakeDialogFont(const std::wstring& face, int pointSize, int weight, bool italic);

// Whether the window is run by the dialog manager.
bool IsDialog(HWND hwnd);

// Creates a dialog from a parsed template without running it.
struct DialogTemplate;
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param);

// Runs a created dialog modally and destroys it; answers its end code. `filterCode` is what the
// message-filter hooks are told (MSGF_DIALOGBOX, MSGF_MESSAGEBOX).
INT_PTR RunModalDialog(HWND dialog, HWND owner, int filterCode = MSGF_DIALOGBOX);

// Helpers for dialogs the platform builds itself (message boxes, common dialogs, sheet frames).
void AddItem(DialogTemplate& t, LPCWSTR className, LPCWSTR text, DWORD style, int id, short x, short y, short cx,
             short cy);

} // namespace platform::detail
