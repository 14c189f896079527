/*
 * A child window that shows text above a band of kBlocks blocks, one of them highlighted and
 * stepping along on a timer while activity runs, with the wait cursor set meanwhile. Create links
 * the window to the object through GWLP_USERDATA, and WindowProc reads that link back to route
 * timer, paint and destroy messages. While active, StartActivity only replaces the text. The
 * destructor and WM_DESTROY both clear the link, so later messages find no object.
 */
#include "kvutil/cactivityindicator.h"

#include "kvutil/textresourceloader.h"
#include "win32/api.h"

#include <mutex>

namespace {

constexpr wchar_t kClassName[] = L"KvActivityIndicator";
constexpr int kBandHeight = 8;
constexpr int kBlockGap = 2;
constexpr int kPadding = 4;

void RegisterIndicatorClass(WNDPROC proc) {
    // The class is registered once per process on the first Create; only the first proc given is
    // used.
    static std::once_flag once;
    std::call_once(once, [proc] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        // The class cursor shows the wait cursor while the pointer is over the indicator itself.
        wc.hCursor = LoadCursorW(nullptr, IDC_WAIT);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = kClassName;
        RegisterClassW(&wc);
    });
}

CActivityIndicator* FromWindow(HWND hwnd) {
    return reinterpret_cast<CActivityIndicator*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

} // namespace

CActivityIndicator::~CActivityIndicator() {
    StopActivity();
    if (hwnd_) {
        // The link is cleared before DestroyWindow, so the WM_DESTROY it sends finds no object to
        // call back into.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool CActivityIndicator::Create(HWND parent, const RECT& pixels, const CKString& text) {
    // Refuses a second Create while a window exists, and a parent that is not a window.
    if (hwnd_ || !IsWindow(parent)) {
        return false;
    }
    RegisterIndicatorClass(&CActivityIndicator::WindowProc);
    // Right-to-left languages mirror the layout, so the band runs from the right.
    const DWORD exStyle = TextResourceLoader::IsRightToLeftLanguage() ? WS_EX_LAYOUTRTL : 0;
    // No WS_VISIBLE: the window stays hidden until StartActivity shows it; the rectangle becomes
    // position and size.
    hwnd_ = CreateWindowExW(exStyle, kClassName, text, WS_CHILD, pixels.left, pixels.top, pixels.right - pixels.left,
                            pixels.bottom - pixels.top, parent, nullptr, nullptr, nullptr);
    if (!hwnd_) {
        return false;
    }
    // Until this line the window's messages find no object and get default handling, including
    // those sent during CreateWindowExW.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

CKString CActivityIndicator::GetText() const {
    if (!hwnd_) {
        return {};
    }
    CKString text;
    const int length = GetWindowTextLengthW(hwnd_);
    // The count passed includes room for the terminating zero that GetWindowTextW writes.
    GetWindowTextW(hwnd_, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
    return text;
}

void CActivityIndicator::StartActivity(const CKString& text) {
    if (hwnd_) {
        text.SetWindowTextW(hwnd_);
    }
    StartActivity();
}

void CActivityIndicator::StartActivity(const CKString& title, const CKString& message) {
    // Title and message are joined by a newline; drawing without DT_SINGLELINE puts them on
    // separate lines.
    StartActivity(title + L"\n" + message);
}

void CActivityIndicator::StartActivity() {
    // A call while active does nothing, so the cursor saved by the first call is the one
    // StopActivity restores.
    if (active_) {
        return;
    }
    active_ = true;
    frame_ = 0;
    savedCursor_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    if (hwnd_) {
        SetTimer(hwnd_, kTimerId, kFrameMilliseconds, nullptr);
        // SW_SHOWNA shows the window without taking activation from the one in use.
        ShowWindow(hwnd_, SW_SHOWNA);
        // The erase is asked for, but WM_ERASEBKGND returns 1 and paint fills the whole client
        // area itself.
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

void CActivityIndicator::StopActivity() {
    if (!active_) {
        return;
    }
    active_ = false;
    // The cursor is restored even when the window is already gone.
    SetCursor(savedCursor_);
    savedCursor_ = nullptr;
    if (hwnd_) {
        KillTimer(hwnd_, kTimerId);
        ShowWindow(hwnd_, SW_HIDE);
    }
}

void CActivityIndicator::advance() {
    // frame_ runs from 0 to kBlocks - 1, and the last frame wraps back to 0.
    frame_ = (frame_ + 1) % kBlocks;
    // No erase: paint covers the whole client area, which avoids flicker.
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// The parent took the window with it: the indicator ends but the object lives on.
void CActivityIndicator::windowGone() {
    // hwnd_ is cleared first, so StopActivity skips KillTimer and ShowWindow on a destroyed
    // handle.
    hwnd_ = nullptr;
    StopActivity();
}

void CActivityIndicator::paint(HDC dc) const {
    RECT client;
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));

    // The text sits above the band, with padding at each edge and between text and band.
    RECT textArea{client.left + kPadding, client.top + kPadding, client.right - kPadding,
                  client.bottom - kPadding - kBandHeight - kPadding};
    const CKString text = GetText();
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, text, text.GetLength(), &textArea, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);

    const int bandWidth = client.right - client.left - 2 * kPadding;
    // Example with kBlocks 10 and a client 208 wide: the band is 200 and each block is (200 - 18)
    // / 10 = 18; the 2 pixels left over stay empty at the end.
    const int blockWidth = (bandWidth - (kBlocks - 1) * kBlockGap) / kBlocks;
    const int top = client.bottom - kPadding - kBandHeight;
    for (int block = 0; block < kBlocks; ++block) {
        const int left = client.left + kPadding + block * (blockWidth + kBlockGap);
        const RECT area{left, top, left + blockWidth, top + kBandHeight};
        FillRect(dc, &area, GetSysColorBrush(block == frame_ ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
    }
}

LRESULT CALLBACK CActivityIndicator::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CActivityIndicator* self = FromWindow(hwnd);
    if (!self) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_TIMER:
        // Timer ticks that arrive after StopActivity are ignored.
        if (wParam == kTimerId && self->active_) {
            self->advance();
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        self->paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // WM_PRINTCLIENT passes the target DC in wParam, so the same painting draws into another
    // surface.
    case WM_PRINTCLIENT: self->paint(reinterpret_cast<HDC>(wParam)); return 0;
    // Returning 1 reports the background as handled; paint fills it instead.
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY:
        // The link is cleared first so no later message reaches the object; windowGone then ends
        // the activity.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->windowGone();
        return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}
