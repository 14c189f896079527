// Text: metrics, measuring and drawing with pango into the DC's target.
#include "devicecontext.h"
#include "raster.h"
#include "textlayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>

using namespace platform::gdi;

namespace {

// A negative count means the text is null-terminated. Null text gives an empty view whatever the
// count is.
std::wstring_view Counted(LPCWSTR text, int count) {
    if (text == nullptr) {
        return {};
    }
    return count < 0 ? std::wstring_view(text) : std::wstring_view(text, static_cast<std::size_t>(count));
}

// Text with its '&' prefixes resolved: "&&" is a literal ampersand, "&x" underlines x.
struct PreparedText {
    std::string utf8;
    std::optional<std::size_t> underlineByte;
    std::size_t underlineLength = 0;
};

// Example: "&File" becomes "File" with character 0 underlined, and "a&&b" becomes "a&b" with no
// underline. A trailing '&' stays literal, and only the first prefix is underlined. CR LF becomes
// LF, and a lone CR becomes LF. With DT_SINGLELINE every newline turns into a space. The character
// after '&' goes through the same newline handling.
PreparedText Prepare(std::wstring_view text, UINT format) {
    std::wstring plain;
    std::optional<std::size_t> underlined;
    bool prefixes = (format & DT_NOPREFIX) == 0;
    bool singleLine = (format & DT_SINGLELINE) != 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (prefixes && c == L'&' && i + 1 < text.size()) {
            c = text[++i];
            if (c != L'&' && !underlined) {
                underlined = plain.size();
            }
        }
        if (c == L'\r') {
            if (i + 1 < text.size() && text[i + 1] == L'\n') {
                continue; // the line feed that follows ends the line
            }
            c = L'\n';
        }
        if (singleLine && c == L'\n') {
            c = L' ';
        }
        plain += c;
    }
    PreparedText prepared{ToLayoutUtf8(plain), std::nullopt, 0};
    if (underlined && (format & DT_HIDEPREFIX) == 0) {
        // Pango attributes index UTF-8 bytes, so the wide offset is converted. For "Ünd" with 'n'
        // underlined, wide index 1 becomes byte 2, because Ü takes two bytes; the length is the
        // byte count of that one character.
        prepared.underlineByte = ToLayoutUtf8(std::wstring_view(plain).substr(0, *underlined)).size();
        prepared.underlineLength = ToLayoutUtf8(std::wstring_view(plain).substr(*underlined, 1)).size();
    }
    return prepared;
}

void Underline(PangoLayout* layout, std::size_t start, std::size_t length) {
    PangoAttrList* existing = pango_layout_get_attributes(layout);
    // Copying the existing list keeps the font's own underline and strikeout attributes alongside
    // the new one. Pango keeps its own reference to the list, so releasing ours afterwards is
    // correct.
    PangoAttrList* attributes = existing != nullptr ? pango_attr_list_copy(existing) : pango_attr_list_new();
    PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    underline->start_index = static_cast<guint>(start);
    underline->end_index = static_cast<guint>(start + length);
    pango_attr_list_insert(attributes, underline);
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
}

// Draws `layout` into the logical box whose top left is `at`; glyphs stay unmirrored in a
// mirrored DC, only the box is placed mirrored.
void DrawAt(DeviceContext& dc, TextLayout& layout, POINT at, const std::optional<RECT>& logicalClip) {
    SIZE size = layout.size();
    RECT box = dc.toTarget(RECT{at.x, at.y, at.x + size.cx, at.y + size.cy});
    // The background is filled in target coordinates, trimmed to the clip rectangle when one is
    // given.
    if (dc.state().bkMode == OPAQUE) {
        RECT fill = logicalClip ? IntersectRects(box, dc.toTarget(*logicalClip)) : box;
        FillTarget(dc, fill, TargetPixel(dc, dc.state().bkColor), Rop3Code(PATCOPY));
    }
    cairo_t* cr = dc.createClippedContext();
    if (logicalClip) {
        RECT c = dc.toTarget(*logicalClip);
        cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
        cairo_clip(cr);
    }
    std::uint32_t ink = TargetPixel(dc, dc.state().textColor);
    // The target pixel is 0x00RRGGBB, split into cairo's 0–1 channels.
    cairo_set_source_rgb(cr, ((ink >> 16) & 0xFF) / 255.0, ((ink >> 8) & 0xFF) / 255.0, (ink & 0xFF) / 255.0);
    layout.draw(cr, box.left, box.top);
    cairo_destroy(cr);
    // After drawing, a monochrome target is normalised and any other target is marked dirty.
    if (dc.target().monochrome()) {
        dc.target().normaliseMonochrome();
    } else {
        dc.target().markDirty();
    }
}

// The width is set only when wrapping or ellipsising; otherwise pango lays out at unbounded width
// and DrawTextW places the text horizontally itself. std::max keeps a zero or negative rectangle
// width at 1 pixel, so it never reaches pango as zero or negative. Wrapping takes precedence over
// ellipsis.
void Configure(PangoLayout* layout, UINT format, int width) {
    bool wrap = (format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0;
    PangoEllipsizeMode ellipsis = PANGO_ELLIPSIZE_NONE;
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        ellipsis = PANGO_ELLIPSIZE_END;
    } else if (format & DT_PATH_ELLIPSIS) {
        ellipsis = PANGO_ELLIPSIZE_MIDDLE;
    }
    if (wrap || ellipsis != PANGO_ELLIPSIZE_NONE) {
        pango_layout_set_width(layout, std::max(width, 1) * PANGO_SCALE);
    }
    if (wrap) {
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_ellipsize(layout, ellipsis);
    }
    if (format & DT_SINGLELINE) {
        pango_layout_set_single_paragraph_mode(layout, TRUE);
    }
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    if (format & DT_CENTER) {
        alignment = PANGO_ALIGN_CENTER;
    } else if (format & DT_RIGHT) {
        alignment = PANGO_ALIGN_RIGHT;
    }
    pango_layout_set_alignment(layout, alignment);
    // The direction follows the text only with DT_RTLREADING; otherwise the context's base
    // direction is used.
    pango_layout_set_auto_dir(layout, (format & DT_RTLREADING) != 0 ? TRUE : FALSE);
}

} // namespace

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW metrics) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || metrics == nullptr) {
        return FALSE;
    }
    *metrics = dc->state().font->metrics();
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0)) {
        return FALSE;
    }
    const Font& font = *dc->state().font;
    TextLayout layout(font, ToLayoutUtf8(Counted(text, count)));
    *size = SIZE{count == 0 ? 0 : layout.size().cx, font.metrics().tmHeight};
    return TRUE;
}

int WINAPI GetTextFaceW(HDC hdc, int count, LPWSTR face) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) {
        return 0;
    }
    const LOGFONTW& logFont = dc->state().font->logFont();
    int length = static_cast<int>(std::wcslen(logFont.lfFaceName));
    if (face == nullptr) {
        // With no buffer the result counts the terminator. With a buffer the result counts only
        // the copied characters. For example, count 4 with "MS Shell Dlg" copies "MS " and returns
        // 3.
        return length + 1;
    }
    if (count <= 0) {
        return 0;
    }
    int copied = std::min(length, count - 1);
    std::wmemcpy(face, logFont.lfFaceName, static_cast<std::size_t>(copied));
    face[copied] = L'\0';
    return copied;
}

int WINAPI DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr || text == nullptr) {
        return 0;
    }
    PreparedText prepared = Prepare(Counted(text, count), format);
    TextLayout layout(*dc->state().font, prepared.utf8);
    if (prepared.underlineByte) {
        Underline(layout.get(), *prepared.underlineByte, prepared.underlineLength);
    }
    int width = rect->right - rect->left;
    Configure(layout.get(), format, width);
    SIZE size = layout.size();
    // Empty text measures zero wide, but the height still comes from the layout.
    if (prepared.utf8.empty()) {
        size.cx = 0;
    }

    if (format & DT_CALCRECT) {
        rect->right = rect->left + size.cx;
        rect->bottom = rect->top + size.cy;
        return size.cy;
    }

    // A positive pango width means Configure set it and pango has already aligned the lines.
    // Otherwise the text is aligned by hand. For example, width 100, size.cx 40 and DT_CENTER give
    // x = left + 30.
    bool laidOutInWidth = pango_layout_get_width(layout.get()) > 0;
    LONG x = rect->left;
    if (!laidOutInWidth) {
        if (format & DT_CENTER) {
            x = rect->left + (width - size.cx) / 2;
        } else if (format & DT_RIGHT) {
            x = rect->right - size.cx;
        }
    }
    LONG y = rect->top;
    // Vertical centring and bottom alignment apply only to single-line text.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            y = rect->top + (rect->bottom - rect->top - size.cy) / 2;
        } else if (format & DT_BOTTOM) {
            y = rect->bottom - size.cy;
        }
    }
    std::optional<RECT> clip;
    if ((format & DT_NOCLIP) == 0) {
        clip = *rect;
    }
    DrawAt(*dc, layout, POINT{x, y}, clip);
    // Returns the vertical offset plus the text height, so bottom-aligned text reports the
    // distance down to the rectangle's bottom.
    return (y - rect->top) + size.cy;
}

BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT*) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || (text == nullptr && count > 0)) {
        return FALSE;
    }
    // The opaque fill happens before the count check, so a zero-length call still paints the
    // rectangle.
    if (rect != nullptr && (options & ETO_OPAQUE) != 0) {
        FillLogical(*dc, *rect, dc->state().bkColor);
    }
    if (count == 0) {
        return TRUE;
    }
    // The text is exactly count characters long and does not need a null terminator.
    TextLayout layout(*dc->state().font, ToLayoutUtf8(std::wstring_view(text, count)));
    std::optional<RECT> clip;
    if (rect != nullptr && (options & ETO_CLIPPED) != 0) {
        clip = *rect;
    }
    DrawAt(*dc, layout, POINT{x, y}, clip);
    return TRUE;
}

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
    // A negative count is rejected here because converting it to UINT would give a huge length.
    if (count < 0) {
        return FALSE;
    }
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}
