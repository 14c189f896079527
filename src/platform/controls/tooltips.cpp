// Tooltip windows: a list of tools with their texts, delays and the tracked tool.
#include "../controls/controlsupport.h"

#include <algorithm>

namespace platform::detail {

namespace {

constexpr int kDefaultInitial = 500;
constexpr int kDefaultReshow = 100;
constexpr int kDefaultAutoPop = 5000;

// A tool is identified by the pair of hwnd and id; callback marks tools whose text is asked for
// later rather than stored.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE instance = nullptr;
    std::wstring text;
    bool callback = false;
    LPARAM param = 0;
};

struct ToolTipState : WindowState {
    std::vector<Tool> tools;
    bool active = true;
    int maxWidth = -1;
    // Indexed by the TTDT_ constants: automatic, reshow, autopop and initial, in milliseconds.
    int delays[4] = {kDefaultInitial, kDefaultReshow, kDefaultAutoPop, kDefaultInitial};
    int trackedTool = -1;
    POINT trackPosition{};
};

// Null and callback texts both give an empty string. A resource id is loaded from hinst into a
// buffer of up to 1023 characters, and an id that cannot be loaded becomes "#" plus the number,
// such as "#42".
std::wstring ToolText(const TTTOOLINFOW* info) {
    LPWSTR text = info->lpszText;
    if (!text || text == LPSTR_TEXTCALLBACKW) {
        return {};
    }
    if (IS_INTRESOURCE(text)) {
        const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text));
        wchar_t buffer[1024];
        if (LoadStringW(info->hinst, id, buffer, 1024) > 0) {
            return buffer;
        }
        return L"#" + std::to_wstring(id);
    }
    return text;
}

// A linear search on the hwnd and id pair; it returns -1 when there is no match.
int FindTool(const ToolTipState* s, const TTTOOLINFOW* info) {
    for (size_t i = 0; i < s->tools.size(); ++i) {
        if (s->tools[i].hwnd == info->hwnd && s->tools[i].id == info->uId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ValidInfo(LPARAM lParam) {
    const auto* info = reinterpret_cast<const TTTOOLINFOW*>(lParam);
    // Structures smaller than the first layout are refused, so fields from the first layout can be
    // read once this passes.
    return info && info->cbSize >= TTTOOLINFOW_V1_SIZE;
}

// Text is not written here. lParam is filled only when the caller's structure is large enough to
// hold it.
void FillInfo(const Tool& tool, TTTOOLINFOW* info) {
    info->uFlags = tool.flags;
    info->hwnd = tool.hwnd;
    info->uId = tool.id;
    info->rect = tool.rect;
    info->hinst = tool.instance;
    if (info->cbSize >= TTTOOLINFOW_V2_SIZE) {
        info->lParam = tool.param;
    }
}

LRESULT CALLBACK ToolTipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = EnsureState<ToolTipState>(hwnd);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case TTM_ADDTOOLW: {
        if (!ValidInfo(lParam)) {
            return FALSE;
        }
        const auto* info = reinterpret_cast<const TTTOOLINFOW*>(lParam);
        Tool tool{info->uFlags,
                  info->hwnd,
                  info->uId,
                  info->rect,
                  info->hinst,
                  ToolText(info),
                  info->lpszText == LPSTR_TEXTCALLBACKW,
                  info->cbSize >= TTTOOLINFOW_V2_SIZE ? info->lParam : 0};
        // Adding a pair that already exists replaces that tool, so each hwnd and id pair appears
        // only once in the list.
        if (const int existing = FindTool(s, info); existing >= 0) {
            s->tools[static_cast<size_t>(existing)] = tool;
        } else {
            s->tools.push_back(tool);
        }
        return TRUE;
    }
    case TTM_DELTOOLW: {
        if (!ValidInfo(lParam)) {
            return 0;
        }
        const int index = FindTool(s, reinterpret_cast<const TTTOOLINFOW*>(lParam));
        if (index >= 0) {
            s->tools.erase(s->tools.begin() + index);
            // The tracked index is kept pointing at the same tool after an erase, or cleared if
            // that tool was removed.
            if (s->trackedTool == index) {
                s->trackedTool = -1;
            } else if (s->trackedTool > index) {
                --s->trackedTool;
            }
        }
        return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s->tools.size());
    case TTM_ENUMTOOLSW: {
        // Enumeration is by position in the list, which shifts when earlier tools are deleted.
        const auto index = static_cast<size_t>(wParam);
        if (index >= s->tools.size() || !ValidInfo(lParam)) {
            return FALSE;
        }
        FillInfo(s->tools[index], reinterpret_cast<TTTOOLINFOW*>(lParam));
        return TRUE;
    }
    case TTM_GETTOOLINFOW: {
        if (!ValidInfo(lParam)) {
            return FALSE;
        }
        auto* info = reinterpret_cast<TTTOOLINFOW*>(lParam);
        const int index = FindTool(s, info);
        if (index < 0) {
            return FALSE;
        }
        FillInfo(s->tools[static_cast<size_t>(index)], info);
        return TRUE;
    }
    case TTM_GETTEXTW: {
        if (!ValidInfo(lParam)) {
            return 0;
        }
        auto* info = reinterpret_cast<TTTOOLINFOW*>(lParam);
        const int index = FindTool(s, info);
        // wParam is the buffer size in characters and must be at least 1. The return is the number
        // of characters copied: with wParam 4, "Hello" gives "Hel" and 3.
        if (index < 0 || !info->lpszText || wParam == 0) {
            return 0;
        }
        const std::wstring& text = s->tools[static_cast<size_t>(index)].text;
        const size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
        std::copy_n(text.data(), n, info->lpszText);
        info->lpszText[n] = L'\0';
        return static_cast<LRESULT>(n);
    }
    case TTM_UPDATETIPTEXTW:
    case TTM_SETTOOLINFOW: {
        if (!ValidInfo(lParam)) {
            return 0;
        }
        const auto* info = reinterpret_cast<const TTTOOLINFOW*>(lParam);
        const int index = FindTool(s, info);
        if (index >= 0) {
            Tool& tool = s->tools[static_cast<size_t>(index)];
            tool.text = ToolText(info);
            tool.callback = info->lpszText == LPSTR_TEXTCALLBACKW;
            tool.instance = info->hinst;
            // Both messages replace the text and instance; only TTM_SETTOOLINFOW also takes the
            // flags and rectangle. The hwnd and id are never changed, because they are the lookup
            // key.
            if (msg == TTM_SETTOOLINFOW) {
                tool.flags = info->uFlags;
                tool.rect = info->rect;
            }
        }
        return 0;
    }
    case TTM_NEWTOOLRECTW: {
        if (!ValidInfo(lParam)) {
            return 0;
        }
        const auto* info = reinterpret_cast<const TTTOOLINFOW*>(lParam);
        if (const int index = FindTool(s, info); index >= 0) {
            s->tools[static_cast<size_t>(index)].rect = info->rect;
        }
        return 0;
    }
    case TTM_SETDELAYTIME: {
        // The low word is read as signed, so -1 counts as negative and restores the defaults.
        const int time = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        // Automatic mode derives the other delays from one value. 400 gives initial 400, reshow 80
        // and autopop 4000.
        if (wParam == TTDT_AUTOMATIC) {
            const int initial = time < 0 ? kDefaultInitial : time;
            s->delays[TTDT_INITIAL] = initial;
            s->delays[TTDT_RESHOW] = time < 0 ? kDefaultReshow : initial / 5;
            s->delays[TTDT_AUTOPOP] = time < 0 ? kDefaultAutoPop : initial * 10;
            s->delays[TTDT_AUTOMATIC] = initial;
        } else if (wParam <= TTDT_INITIAL) {
            s->delays[wParam] = time;
        }
        return 0;
    }
    case TTM_GETDELAYTIME: return wParam <= TTDT_INITIAL ? s->delays[wParam] : 0;
    case TTM_SETMAXTIPWIDTH: {
        const int old = s->maxWidth;
        // The width is only stored; the previous value is returned.
        s->maxWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_GETMAXTIPWIDTH: return s->maxWidth;
    // Only the flag is recorded here; no shown window is hidden.
    case TTM_ACTIVATE: s->active = wParam != 0; return 0;
    case TTM_TRACKACTIVATE: {
        if (!wParam) {
            s->trackedTool = -1;
            ShowWindow(hwnd, SW_HIDE);
            return 0;
        }
        // If the tool is not found, tracking is cleared, but a tooltip that is already visible is
        // not hidden.
        if (!ValidInfo(lParam)) {
            return 0;
        }
        s->trackedTool = FindTool(s, reinterpret_cast<const TTTOOLINFOW*>(lParam));
        if (s->trackedTool >= 0) {
            // SW_SHOWNA shows the tip without taking activation from the current window.
            ShowWindow(hwnd, SW_SHOWNA);
        }
        return 0;
    }
    // The position is stored only; the window is not moved here.
    case TTM_TRACKPOSITION: s->trackPosition = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; return 0;
    case TTM_POP: ShowWindow(hwnd, SW_HIDE); return 0;
    case TTM_RELAYEVENT:
    case TTM_UPDATE:
    // These report success without doing anything.
    case TTM_SETTITLEW: return TRUE;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterToolTipsClass() { RegisterSystemClass(TOOLTIPS_CLASSW, ToolTipProc, CS_DBLCLKS | CS_SAVEBITS); }

} // namespace platform::detail
