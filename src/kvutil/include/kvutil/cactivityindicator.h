// A busy indicator for a long operation on the interface thread's behalf: a small child window
// with a text and a band of blocks that a timer moves along, and the wait cursor meanwhile.
// Nothing here waits: the animation runs from WM_TIMER in the window's own message loop.
// StopActivity may be called any number of times, also when never started, and the destructor
// calls it; the cursor that was there before the first StartActivity comes back.
#pragma once

#include "kvutil/ckstring.h"
#include "win32/types.h"

class CActivityIndicator {
public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kFrameMilliseconds = 100;
    static constexpr int kBlocks = 8;

    CActivityIndicator() = default;
    ~CActivityIndicator();
    CActivityIndicator(const CActivityIndicator&) = delete;
    CActivityIndicator& operator=(const CActivityIndicator&) = delete;

    // Makes the indicator window, hidden, as a child of the parent at a place in pixels.
    // Without a window the indicator shows only the wait cursor.
    bool Create(HWND parent, const RECT& pixels, const CKString& text = {});

    void StartActivity();
    void StartActivity(const CKString& text);
    // A heading line above the message.
    void StartActivity(const CKString& title, const CKString& message);
    void StopActivity();

    bool IsActive() const { return active_; }
    HWND GetHwnd() const { return hwnd_; }
    CKString GetText() const;
    // Which block is lit now.
    int GetFrame() const { return frame_; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc) const;
    void advance();
    void windowGone();

    HWND hwnd_ = nullptr;
    HCURSOR savedCursor_ = nullptr;
    bool active_ = false;
    int frame_ = 0;
};
