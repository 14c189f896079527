// The tooltip window of one page or dialog. Texts are a pointer to a literal or a string
// resource id of the given module (below 65,536), as the common controls take them.
//
// The object keeps itself in the tooltip window's user data and subclasses it, so that a shown
// tip does not time out (timer 4 is swallowed). Its destructor gives the window its procedure
// back and clears the user data; a tooltip window that dies first forgets the object, so neither
// side is left pointing at the other.
#pragma once

#include "kvutil/ckstring.h"
#include "win32/api.h"

#include <cstdint>

class UIToolTips {
public:
    // The control type whose static label must report the mouse to get a tip.
    static constexpr int kStaticLabelControlType = 14;

    explicit UIToolTips(HWND owner);
    virtual ~UIToolTips();
    UIToolTips(const UIToolTips&) = delete;
    UIToolTips& operator=(const UIToolTips&) = delete;

    HWND getWindow() const { return window_; }
    HWND getOwner() const { return owner_; }

    LRESULT AddToolAndTipMessage(HWND tool, HINSTANCE instance, std::int64_t text);
    // A tracking tip shown at once at the tool's left edge, 16 pixels below its top.
    LRESULT AddToolAndTrackingTipMessage(HWND tool, HINSTANCE instance, std::int64_t text);
    // A tip for a label that may be cut off: when the label is wider than `size`, the tip shows
    // the whole label (then a line break and the given tip, when there is one). When the label
    // fits and there is no tip, no tool is added and the answer is 0.
    LRESULT AddToolTipAndTruncatedLabel(int controlType, HWND tool, std::int64_t tip, SIZE size, const CKString& label,
                                        HFONT font);
    LRESULT UpdateTipMessage(HWND tool, HINSTANCE instance, std::int64_t text);
    LRESULT DeleteToolFromToolTip(HWND tool);
    LRESULT SetInitialTime(DWORD which, long time);
    LRESULT ToolExists();

private:
    static LRESULT CALLBACK SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    TOOLINFOW toolInfo(HWND tool, UINT flags, HINSTANCE instance, std::int64_t text) const;

    HWND owner_;
    HWND window_ = nullptr;
    WNDPROC previous_ = nullptr;
};
