/*
 * Owns one tooltip window for an owner window, created and subclassed in the constructor and
 * handed back its procedure in the destructor or at WM_NCDESTROY. Every tool method builds a
 * TOOLINFOW with toolInfo, keyed by the owner and the tool's window handle, and sends the matching
 * tooltip message to window_. Tip texts travel as a 64-bit value that is either a string id or a
 * pointer. When creation fails, window_ stays null.
 */
#include "guidll/uitooltips.h"

#include "kvutil/textresourceloader.h"

namespace {

constexpr DWORD kAllControlClasses = 0xFF;
constexpr DWORD kToolTipStyle = 0x80000003; // WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP
constexpr LPARAM kMaxTipWidth = 800;
constexpr UINT kToolFlags = 17;          // TTF_IDISHWND | TTF_SUBCLASS
constexpr UINT kTrackingToolFlags = 161; // TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE
constexpr UINT_PTR kAutoPopTimer = 4;
constexpr int kTrackingOffset = 16;
constexpr LONG_PTR kStyleBitDropped = 512;
constexpr LONG_PTR kStyleBitAdded = 256; // SS_NOTIFY

// For example, 300 is loaded as string 300, and any value outside 1 to 65,535 is read as a pointer
// to text.
bool isResourceId(std::int64_t text) { return text > 0 && text < 65536; }

} // namespace

// The common controls are initialized before the tooltip class is used. The user data is set
// before subclassing, so SubclassProcedure finds the object from the first message it sees. The
// maximum tip width of 800 makes tips wrap and honour line breaks.
UIToolTips::UIToolTips(HWND owner) : owner_(owner) {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), kAllControlClasses};
    InitCommonControlsEx(&init);
    window_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, kToolTipStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr, nullptr);
    if (window_ == nullptr) {
        return;
    }
    SendMessageW(window_, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UIToolTips::SubclassProcedure)));
}

// When WM_NCDESTROY has already run, window_ is null and there is nothing to restore.
UIToolTips::~UIToolTips() {
    if (window_ == nullptr || !IsWindow(window_)) {
        return;
    }
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

// Once the user data is cleared, messages go to DefWindowProcW. The previous procedure is read
// before WM_NCDESTROY restores it, so that last message still reaches it.
LRESULT CALLBACK UIToolTips::SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<UIToolTips*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_TIMER && wParam == kAutoPopTimer) {
        return 0;
    }
    const WNDPROC previous = self->previous_;
    if (message == WM_NCDESTROY) {
        // The window goes first: the object must not reach for it any more.
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

// The tool is identified by its own window handle in uId, and the text value is cast straight into
// the pointer field, whether it is an id or a pointer.
TOOLINFOW UIToolTips::toolInfo(HWND tool, UINT flags, HINSTANCE instance, std::int64_t text) const {
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.uFlags = flags;
    info.hwnd = owner_;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.hinst = instance;
    info.lpszText = reinterpret_cast<LPWSTR>(static_cast<LONG_PTR>(text));
    return info;
}

LRESULT UIToolTips::AddToolAndTipMessage(HWND tool, HINSTANCE instance, std::int64_t text) {
    TOOLINFOW info = toolInfo(tool, kToolFlags, instance, text);
    return SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

// The position uses screen coordinates from GetWindowRect: a tool whose rectangle has left 100 and
// top 200 gets its tip at (100, 216).
LRESULT UIToolTips::AddToolAndTrackingTipMessage(HWND tool, HINSTANCE instance, std::int64_t text) {
    TOOLINFOW info = toolInfo(tool, kTrackingToolFlags, instance, text);
    const LRESULT added = SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(window_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    RECT rect{};
    GetWindowRect(tool, &rect);
    SendMessageW(window_, TTM_TRACKPOSITION, 0, MAKELPARAM(rect.left, rect.top + kTrackingOffset));
    return added;
}

// The label is measured in the given font and the extent is converted to device units. When no DC
// is available, the extent stays 0 and the label counts as fitting. For example, a label 180 units
// wide in a size.cx of 150 is truncated. Id tips are loaded from the text-resource module.
LRESULT UIToolTips::AddToolTipAndTruncatedLabel(int controlType, HWND tool, std::int64_t tip, SIZE size,
                                                const CKString& label, HFONT font) {
    SIZE extent{};
    if (HDC dc = GetDC(tool)) {
        HGDIOBJ old = SelectObject(dc, font);
        GetTextExtentPoint32W(dc, label.GetString(), label.GetLength(), &extent);
        POINT corner{extent.cx, extent.cy};
        LPtoDP(dc, &corner, 1);
        extent = SIZE{corner.x, corner.y};
        SelectObject(dc, old);
        ReleaseDC(tool, dc);
    }
    const bool truncated = extent.cx > size.cx;
    if (!truncated && tip == 0) {
        return 0;
    }
    HINSTANCE strings = static_cast<HINSTANCE>(TextResourceLoader::GetInstance());
    if (!truncated) {
        return AddToolAndTipMessage(tool, strings, tip);
    }
    if (controlType == kStaticLabelControlType) {
        const LONG_PTR style = GetWindowLongPtrW(tool, GWL_STYLE);
        SetWindowLongPtrW(tool, GWL_STYLE, (style & ~kStyleBitDropped) | kStyleBitAdded);
    }
    // Without a tip of its own the tip is the whole label, with no dangling line break.
    CKString text = label;
    if (tip != 0) {
        text += L"\r\n";
        text += isResourceId(tip) ? TextResourceLoader::LoadStringW(static_cast<unsigned int>(tip))
                                  : CKString(reinterpret_cast<const wchar_t*>(static_cast<LONG_PTR>(tip)));
    }
    return AddToolAndTipMessage(tool, strings, reinterpret_cast<LONG_PTR>(text.GetString()));
}

// Uses the same flags as AddToolAndTipMessage, so it finds tools added there.
LRESULT UIToolTips::UpdateTipMessage(HWND tool, HINSTANCE instance, std::int64_t text) {
    TOOLINFOW info = toolInfo(tool, kToolFlags, instance, text);
    return SendMessageW(window_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

// Tracking is switched off before the delete, so a tool added with a tracking tip is not left
// showing.
LRESULT UIToolTips::DeleteToolFromToolTip(HWND tool) {
    TOOLINFOW info = toolInfo(tool, kToolFlags, nullptr, 0);
    SendMessageW(window_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    return SendMessageW(window_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT UIToolTips::SetInitialTime(DWORD which, long time) {
    return SendMessageW(window_, TTM_SETDELAYTIME, which, static_cast<LPARAM>(time));
}

// Answers the tooltip's tool count, which is nonzero when any tool exists.
LRESULT UIToolTips::ToolExists() { return SendMessageW(window_, TTM_GETTOOLCOUNT, 0, 0); }
