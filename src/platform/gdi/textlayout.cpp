#include "textlayout.h"

#include <algorithm>

#include <pango/pangocairo.h>

namespace platform::gdi {
namespace {

// One measuring context per thread: pango's font maps are per thread, and each thread's map is
// released when the thread ends. Fontconfig's process-wide caches are left to the process's end:
// tearing them down while cairo still caches fonts trips fontconfig's own assertions.
class ThreadTextContext {
public:
    ThreadTextContext()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)), cr_(cairo_create(surface_)),
          context_(pango_cairo_create_context(cr_)) {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(context_, options);
        pango_cairo_context_set_resolution(context_, 96.0);
        cairo_font_options_destroy(options);
    }
    ~ThreadTextContext() {
        g_object_unref(context_);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        pango_cairo_font_map_set_default(nullptr);
    }
    ThreadTextContext(const ThreadTextContext&) = delete;
    ThreadTextContext& operator=(const ThreadTextContext&) = delete;

    PangoContext* context() { return context_; }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    PangoContext* context_;
};

PangoContext* ThreadContext() {
    thread_local ThreadTextContext context;
    return context.context();
}

} // namespace

std::string ToLayoutUtf8(std::wstring_view text) {
    // Pango refuses text with NUL characters; anything else invalid platform::ToUtf8 replaces.
    std::wstring clean(text);
    std::replace(clean.begin(), clean.end(), L'\0', L'\uFFFD');
    return ToUtf8(clean);
}

TextLayout::TextLayout(const Font& font, const std::string& utf8) : layout_(pango_layout_new(ThreadContext())) {
    pango_layout_set_font_description(layout_, font.description());
    pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
    if (font.underline() || font.strikeOut()) {
        PangoAttrList* attributes = pango_attr_list_new();
        if (font.underline()) {
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        }
        if (font.strikeOut()) {
            pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        }
        pango_layout_set_attributes(layout_, attributes);
        pango_attr_list_unref(attributes);
    }
}

TextLayout::~TextLayout() { g_object_unref(layout_); }

SIZE TextLayout::size() const {
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout_, &width, &height);
    return SIZE{width, height};
}

void TextLayout::draw(cairo_t* cr, double x, double y) {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout_);
}

} // namespace platform::gdi
