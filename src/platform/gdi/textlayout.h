// Pango layouts made on one per-thread context with fixed font options, so that measuring and
// drawing agree to the pixel and repeated runs draw identical pixels.
#pragma once

#include "font.h"
#include "platform/utf8.h"

#include <cairo.h>
#include <pango/pango.h>

#include <string>
#include <string_view>

namespace platform::gdi {

// Text as pango takes it: UTF-8 with no NUL characters.
std::string ToLayoutUtf8(std::wstring_view text);

class TextLayout {
public:
    TextLayout(const Font& font, const std::string& utf8);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    PangoLayout* get() { return layout_; }
    // Logical size in whole pixels.
    SIZE size() const;
    // Draws with the layout's top left at (x, y) in the context's user space.
    void draw(cairo_t* cr, double x, double y);

private:
    PangoLayout* layout_;
};

} // namespace platform::gdi
