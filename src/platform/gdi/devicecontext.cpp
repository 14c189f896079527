/*
 * Implements device-context state: the selected brush, pen, font and, for memory DCs, bitmap, plus
 * a save/restore stack. Every change of selection passes through Swap, so each object's selection
 * count matches the DCs holding it, and the destructor releases all four. Points go from logical
 * to device coordinates (viewport origin, then RTL mirroring against surfaceSize) and then to
 * target pixels (plus the window origin). clip() gives the target rectangle that
 * createClippedContext hands to cairo.
 */
#include "devicecontext.h"

#include "stockobjects.h"

#include <algorithm>
#include <utility>

namespace platform::gdi {
namespace {

// An empty overlap collapses to zero width or height instead of going negative. For example,
// {0,0,5,5} with {10,0,20,5} gives {10,0,10,5}.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) {
        r.right = r.left;
    }
    if (r.bottom < r.top) {
        r.bottom = r.top;
    }
    return r;
}

// Lowers the old object's count before raising the new one's. When both are the same object, the
// count ends unchanged.
void Swap(GdiObject* previous, GdiObject* next) {
    if (previous != nullptr) {
        previous->removeSelection();
    }
    if (next != nullptr) {
        next->addSelection();
    }
}

} // namespace

// adopt only carries over the current bitmap, which is still null here, so the stock bitmap is set
// and counted by hand.
DeviceContext::DeviceContext() : GdiObject(ObjectKind::DeviceContext), memory_(true) {
    adopt(DcState{});
    state_.bitmap = StockBitmap();
    state_.bitmap->addSelection();
}

DeviceContext::DeviceContext(Bitmap* target, POINT origin, SIZE size, RECT clip, std::unique_ptr<Bitmap> scratch)
    : GdiObject(ObjectKind::DeviceContext), memory_(false), target_(target), scratch_(std::move(scratch)),
      origin_(origin), size_(size), baseClip_(Intersect(clip, RECT{0, 0, target->width(), target->height()})) {
    adopt(DcState{});
}

DeviceContext::~DeviceContext() { releaseSelections(); }

void DeviceContext::adopt(const DcState& state) {
    DcState next = state;
    // Null members fall back to the stock white brush, black pen and GUI font, so a DC always has
    // each of them selected.
    if (next.brush == nullptr) {
        next.brush = StockBrush(WHITE_BRUSH);
    }
    if (next.pen == nullptr) {
        next.pen = StockPen(BLACK_PEN);
    }
    if (next.font == nullptr) {
        next.font = StockFont(DEFAULT_GUI_FONT);
    }
    next.bitmap = state_.bitmap; // the bitmap is switched by select() alone
    // Counts move while state_ still names the old objects, before it is overwritten.
    Swap(state_.brush, next.brush);
    Swap(state_.pen, next.pen);
    Swap(state_.font, next.font);
    state_ = next;
}

void DeviceContext::releaseSelections() {
    // The bitmap's count, the stock bitmap's included, drops along with the other three.
    for (GdiObject* object : {static_cast<GdiObject*>(state_.brush), static_cast<GdiObject*>(state_.pen),
                              static_cast<GdiObject*>(state_.font), static_cast<GdiObject*>(state_.bitmap)}) {
        if (object != nullptr) {
            object->removeSelection();
        }
    }
}

// A window DC reports its client size, not the size of the target it draws into.
SIZE DeviceContext::surfaceSize() const {
    if (memory_) {
        return SIZE{state_.bitmap->width(), state_.bitmap->height()};
    }
    return size_;
}

// object must be non-null, because its kind is read at once.
GdiObject* DeviceContext::select(GdiObject* object) {
    GdiObject* previous = nullptr;
    switch (object->kind()) {
    case ObjectKind::Brush: previous = std::exchange(state_.brush, static_cast<Brush*>(object)); break;
    case ObjectKind::Pen: previous = std::exchange(state_.pen, static_cast<Pen*>(object)); break;
    case ObjectKind::Font: previous = std::exchange(state_.font, static_cast<Font*>(object)); break;
    case ObjectKind::Bitmap:
        // A bitmap lives in one memory DC at a time; the stock bitmap may be shared.
        if (!memory_ || (object->selections() > 0 && !object->isStock() && object != state_.bitmap)) {
            return nullptr;
        }
        previous = std::exchange(state_.bitmap, static_cast<Bitmap*>(object));
        // The user clip is in pixels of the old bitmap, so it is dropped when the bitmap changes.
        state_.userClip.reset();
        break;
    // A DC cannot be selected, and no count changes.
    case ObjectKind::DeviceContext: return nullptr;
    }
    Swap(previous, object);
    return previous;
}

POINT DeviceContext::toDevice(POINT logical) const {
    POINT p{logical.x + state_.viewportOrigin.x, logical.y + state_.viewportOrigin.y};
    if (mirrored()) {
        // Mirroring maps x to W - 1 - x, so with width 100, position 0 becomes 99.
        p.x = surfaceSize().cx - 1 - p.x;
    }
    return p;
}

POINT DeviceContext::toLogical(POINT device) const {
    POINT p = device;
    if (mirrored()) {
        p.x = surfaceSize().cx - 1 - p.x;
    }
    return POINT{p.x - state_.viewportOrigin.x, p.y - state_.viewportOrigin.y};
}

POINT DeviceContext::toTarget(POINT logical) const {
    POINT p = toDevice(logical);
    return POINT{p.x + origin_.x, p.y + origin_.y};
}

RECT DeviceContext::toTarget(const RECT& logical) const {
    RECT r{std::min(logical.left, logical.right), std::min(logical.top, logical.bottom),
           std::max(logical.left, logical.right), std::max(logical.top, logical.bottom)};
    r.left += state_.viewportOrigin.x;
    r.right += state_.viewportOrigin.x;
    r.top += state_.viewportOrigin.y;
    r.bottom += state_.viewportOrigin.y;
    if (mirrored()) {
        // Pixel x covers [x, x + 1); mirrored it covers [W - 1 - x, W - x).
        LONG width = surfaceSize().cx;
        // With width 100, left 0 and right 10 become left 90 and right 100.
        r = RECT{width - r.right, r.top, width - r.left, r.bottom};
    }
    return RECT{r.left + origin_.x, r.top + origin_.y, r.right + origin_.x, r.bottom + origin_.y};
}

RECT DeviceContext::clip() const {
    // A memory DC may draw over its whole selected bitmap.
    RECT base = memory_ ? RECT{0, 0, state_.bitmap->width(), state_.bitmap->height()} : baseClip_;
    return state_.userClip ? Intersect(base, *state_.userClip) : base;
}

cairo_t* DeviceContext::createClippedContext() {
    cairo_t* cr = target().createContext();
    RECT c = clip();
    cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    cairo_clip(cr);
    return cr;
}

// Returns the new depth, which restore accepts as a positive level.
int DeviceContext::save() {
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

bool DeviceContext::restore(int saved) {
    int count = static_cast<int>(saved_.size());
    // With three states saved, -1 picks index 2 and 2 picks index 1.
    int index = saved < 0 ? count + saved : saved - 1; // negative counts back from the newest
    if (index < 0 || index >= count) {
        return false;
    }
    DcState state = saved_[static_cast<std::size_t>(index)];
    // Discards the chosen state and every state saved after it.
    saved_.resize(static_cast<std::size_t>(index));
    // Objects deleted since the save fall back to the stock ones.
    if (FindObject(state.brush) == nullptr) {
        state.brush = nullptr;
    }
    if (FindObject(state.pen) == nullptr) {
        state.pen = nullptr;
    }
    if (FindObject(state.font) == nullptr) {
        state.font = nullptr;
    }
    // The bitmap is kept aside because adopt keeps the current one. It is reselected only on a
    // memory DC, only if it is still live, and only if it differs.
    Bitmap* bitmap = state.bitmap;
    adopt(state);
    if (memory_ && bitmap != nullptr && bitmap != state_.bitmap && FindObject(bitmap) != nullptr) {
        select(bitmap);
    }
    // Set after select, because selecting a bitmap clears userClip.
    state_.userClip = state.userClip;
    return true;
}

// Null for stale handles and for live objects of other kinds.
DeviceContext* FindDc(HDC hdc) { return FindObjectAs<DeviceContext>(hdc, ObjectKind::DeviceContext); }

} // namespace platform::gdi
