// Paints a window tree into a picture: each window's frame, its client area (standard controls
// drawn from their state, other windows by their own WM_PAINT) and then its children, bottom of
// the z-order first, each clipped to its parent's client area.
#include "controlpainter.h"
#include "paintsession.h"

#include "platform/detail/paint.h"
#include "platform/render.h"
#include "win32/api.h"

#include <stdexcept>
#include <vector>

namespace platform::render {
namespace {

// Rectangles that do not overlap give {0,0,0,0}: {0,0,10,10} and {20,0,30,10} would give left 20
// and right 10. Rectangles that only touch keep a zero-width rectangle at its place.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left || r.bottom < r.top) {
        return RECT{0, 0, 0, 0};
    }
    return r;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }
DWORD ExStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)); }

// A DC drawing at the window's place in the picture; released at the end of the scope.
class WindowDc {
public:
    // AcquirePaintDC looks the window up in the current PaintSession. A window placed there gets a
    // DC on the canvas; otherwise it draws into a scratch bitmap that is never shown.
    WindowDc(HWND window, SIZE size) : window_(window), dc_(detail::AcquirePaintDC(window, size.cx, size.cy)) {}
    ~WindowDc() { detail::ReleasePaintDC(window_, dc_); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Where a window is in the picture.
struct Frame {
    RECT window;  // canvas pixels
    POINT client; // canvas pixels of the client's top left
    SIZE clientSize;
    // The parent's clip intersected with this window's rectangle, so nothing spills outside any
    // ancestor's client area.
    RECT clip;     // what the window may paint
    bool mirrored; // its own layout runs right to left
};

// Owns the PaintSession, which is this thread's current session from construction until
// destruction. Every DC taken while painting therefore finds the placements recorded here.
class TreePainter {
public:
    TreePainter(HWND root, gdi::Bitmap& canvas) : root_(root), session_(canvas) { GetWindowRect(root, &rootRect_); }

    void paint() {
        // The root's window rectangle is the whole canvas, and so is its clip.
        Frame frame = frameOf(root_, RECT{0, 0, rootRect_.right - rootRect_.left, rootRect_.bottom - rootRect_.top},
                              RECT{0, 0, rootRect_.right - rootRect_.left, rootRect_.bottom - rootRect_.top},
                              (ExStyleOf(root_) & WS_EX_LAYOUTRTL) != 0);
        paintWindow(root_, frame);
    }

private:
    // The client origin is its offset from the window's top left, both in screen coordinates. When
    // mirrored, the offset is measured from the right: with a window 200 wide, 3 from the left and
    // a client 190 wide, it becomes 200 − 193 = 7.
    Frame frameOf(HWND window, RECT windowInCanvas, RECT clip, bool mirrored) {
        RECT screen{};
        GetWindowRect(window, &screen);
        POINT clientScreen{0, 0};
        ClientToScreen(window, &clientScreen);
        RECT client{};
        GetClientRect(window, &client);
        // The client keeps its distance from the window's edges; mirrored, from the other side.
        LONG fromLeft = clientScreen.x - screen.left;
        if (mirrored) {
            fromLeft = (screen.right - screen.left) - (fromLeft + client.right);
        }
        POINT origin{windowInCanvas.left + fromLeft, windowInCanvas.top + (clientScreen.y - screen.top)};
        return Frame{windowInCanvas, origin, SIZE{client.right, client.bottom}, Intersect(clip, windowInCanvas),
                     mirrored};
    }

    void paintWindow(HWND window, const Frame& frame) {
        RECT clientInCanvas{frame.client.x, frame.client.y, frame.client.x + frame.clientSize.cx,
                            frame.client.y + frame.clientSize.cy};
        // The place must be recorded before paintClient so the WindowDc, and any DC the window's
        // own WM_PAINT acquires, draw on the canvas. The frame follows so a client edge lands over
        // the client's rim, and children come last so they cover their parent.
        session_.place(
            window, Placement{frame.client, frame.clientSize, Intersect(frame.clip, clientInCanvas), frame.mirrored});
        paintClient(window, frame);
        paintFrame(window, frame);
        paintChildren(window, frame, Intersect(frame.clip, clientInCanvas));
    }

    void paintClient(HWND window, const Frame& frame) {
        WindowDc dc(window, frame.clientSize);
        RECT client{0, 0, frame.clientSize.cx, frame.clientSize.cy};
        if (PaintStandardControl(window, dc.get(), client)) {
            return;
        }
        // Other windows erase with their class or dialog background, then paint themselves.
        auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(window, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(window)));
        // A null answer to WM_CTLCOLORDLG falls back to the button-face brush.
        FillRect(dc.get(), &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
        SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0);
        // FALSE asks for no further erase, since the background was filled above.
        InvalidateRect(window, nullptr, FALSE);
        SendMessageW(window, WM_PAINT, 0, 0);
    }

    // Borders and caption in the band between the window and client rectangles; edges are drawn
    // over the client's rim when the window has no band for them.
    void paintFrame(HWND window, const Frame& frame) {
        DWORD style = StyleOf(window);
        DWORD exStyle = ExStyleOf(window);
        SIZE size{frame.window.right - frame.window.left, frame.window.bottom - frame.window.top};
        // Frames are not part of the client: this DC covers the whole window rectangle.
        CanvasDc frameDc(session_.canvas(), POINT{frame.window.left, frame.window.top}, size, frame.clip,
                         frame.mirrored);
        HDC dc = frameDc.get();
        RECT r{0, 0, size.cx, size.cy};
        bool caption = (style & WS_CAPTION) == WS_CAPTION;
        if (caption || (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
            // BF_ADJUST shrinks `r` by the edge's thickness, so the band and caption sit inside
            // the raised edge.
            DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
            // `top` is the client's top relative to the window. std::max leaves an empty band when
            // the client starts above the inner edge.
            LONG top = frame.client.y - frame.window.top;
            RECT band{r.left, r.top, r.right, std::max(top, r.top)};
            FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
            // A caption is drawn only when the band is at least 8 pixels tall. It is inset by 1 on
            // each side and ends 1 pixel above the client.
            if (caption && top - r.top >= 8) {
                paintCaption(window, dc, RECT{r.left + 1, r.top + 1, r.right - 1, top - 1}, style);
            }
        } else if (style & WS_BORDER) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        }
        if (exStyle & WS_EX_CLIENTEDGE) {
            // The sunken edge lies 2 pixels outside the client on each side, clipped to the
            // window. With no border band, it overlaps the already painted client rim.
            RECT edge{frame.client.x - frame.window.left - 2, frame.client.y - frame.window.top - 2,
                      frame.client.x - frame.window.left + frame.clientSize.cx + 2,
                      frame.client.y - frame.window.top + frame.clientSize.cy + 2};
            edge = Intersect(edge, RECT{0, 0, size.cx, size.cy});
            DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
        } else if (exStyle & WS_EX_STATICEDGE) {
            RECT edge{0, 0, size.cx, size.cy};
            DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
        }
    }

    void paintCaption(HWND window, HDC dc, RECT band, DWORD style) {
        FillRect(dc, &band, GetSysColorBrush(COLOR_ACTIVECAPTION));
        LOGFONTW logFont{};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
        logFont.lfWeight = FW_BOLD;
        // The bold font is a copy of DEFAULT_GUI_FONT; it is deselected and deleted at the end.
        HFONT bold = CreateFontIndirectW(&logFont);
        HGDIOBJ old = SelectObject(dc, bold);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
        int length = GetWindowTextLengthW(window);
        std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
        // The buffer leaves room for the terminator, then is cut to the count GetWindowTextW
        // actually copied.
        title.resize(static_cast<std::size_t>(GetWindowTextW(window, title.data(), length + 1)));
        // The text stops 22 pixels short of the right edge to leave room for the close box, and is
        // cut with an ellipsis.
        RECT text{band.left + 4, band.top, band.right - 22, band.bottom};
        DrawTextW(dc, title.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        if (style & WS_SYSMENU) {
            // The close box is square with side band height − 4: a band 18 tall gives a 14-pixel
            // box from right − 16 to right − 2.
            LONG side = band.bottom - band.top - 4;
            RECT close{band.right - side - 2, band.top + 2, band.right - 2, band.bottom - 2};
            FillRect(dc, &close, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &close, EDGE_RAISED, BF_RECT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            DrawTextW(dc, L"\u00D7", 1, &close, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        SelectObject(dc, old);
        DeleteObject(bold);
    }

    void paintChildren(HWND parent, const Frame& frame, RECT clip) {
        std::vector<HWND> children;
        // GW_CHILD then GW_HWNDNEXT lists children from the top of the z-order down.
        for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            children.push_back(child);
        }
        POINT clientScreen{0, 0};
        ClientToScreen(parent, &clientScreen);
        // A mirrored parent passes right-to-left layout to its children unless it has
        // WS_EX_NOINHERITLAYOUT.
        bool inherit = frame.mirrored && (ExStyleOf(parent) & WS_EX_NOINHERITLAYOUT) == 0;
        // The top of the z-order comes first in the list and is painted last.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            HWND child = *it;
            // A hidden child is skipped together with all of its descendants.
            if (!IsWindowVisible(child)) {
                continue;
            }
            RECT screen{};
            GetWindowRect(child, &screen);
            LONG left = screen.left - clientScreen.x;
            LONG width = screen.right - screen.left;
            if (frame.mirrored) {
                // Mirrored, the child's offset is taken from the client's right edge: with a
                // client 300 wide, left 10 and width 50, it becomes 240.
                left = frame.clientSize.cx - (left + width);
            }
            RECT inCanvas{frame.client.x + left, frame.client.y + (screen.top - clientScreen.y),
                          frame.client.x + left + width, frame.client.y + (screen.bottom - clientScreen.y)};
            bool mirrored = (ExStyleOf(child) & WS_EX_LAYOUTRTL) != 0 || inherit;
            paintWindow(child, frameOf(child, inCanvas, clip, mirrored));
        }
    }

    HWND root_;
    RECT rootRect_{};
    PaintSession session_;
};

} // namespace

Image PaintWindow(HWND window) {
    if (!IsWindow(window)) {
        throw std::invalid_argument("PaintWindow: not a window");
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    // Empty windows still get a 1 × 1 picture. Fits refuses oversized ones before the canvas is
    // allocated.
    int width = std::max<LONG>(rect.right - rect.left, 1);
    int height = std::max<LONG>(rect.bottom - rect.top, 1);
    if (!gdi::Bitmap::Fits(width, height)) {
        throw std::invalid_argument("PaintWindow: the window is too large for a picture");
    }
    gdi::Bitmap canvas(width, height, false);
    // The temporary painter, and with it its session, ends at the end of this statement, before
    // the canvas is flushed and read.
    TreePainter(window, canvas).paint();
    canvas.flush();
    Image image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        image.pixels.insert(image.pixels.end(), canvas.row(y), canvas.row(y) + width);
    }
    for (auto& pixel : image.pixels) {
        // Only the colour bytes are kept, the only ones RgbRow and CountDifferentPixels read, so
        // equal colours compare equal.
        pixel &= 0x00FFFFFFu;
    }
    return image;
}

// Any error from painting or writing propagates; the file is written only after painting succeeds.
void RenderToPng(HWND window, const std::filesystem::path& path) { WritePng(PaintWindow(window), path); }

} // namespace platform::render
