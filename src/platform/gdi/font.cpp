/*
 * Turns a LOGFONTW into a pango font description and a TEXTMETRICW measured from real text
 * layouts. The constructor resolves the em size with EmPixelsFor and maps the Windows face to an
 * installed family through InstalledFamily. computeMetrics then lays out sample text to fill in
 * the metrics. A positive cell-height request first builds a temporary probe Font at a fixed em
 * size to learn the ratio of cell to em.
 */
#include "font.h"

#include "textlayout.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <mutex>
#include <utility>

namespace platform::gdi {
namespace {

// Em size used when a font asks for height 0: the usual 8-point dialog font at 96 dots per inch.
constexpr int kDefaultEmPixels = 11;

// Lowercases text so face lookups ignore case.
std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

std::wstring FaceOf(const LOGFONTW& logFont) {
    // Stops at the first NUL or after LF_FACESIZE characters, so an unterminated name is not
    // overrun.
    std::wstring face(logFont.lfFaceName, std::find(logFont.lfFaceName, logFont.lfFaceName + LF_FACESIZE, L'\0'));
    return face;
}

PangoFontDescription* Describe(const LOGFONTW& logFont, double emPixels) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, Font::InstalledFamily(FaceOf(logFont)).c_str());
    pango_font_description_set_absolute_size(description, emPixels * PANGO_SCALE);
    // FW_DONTCARE becomes normal weight. Other values are clamped to 100..1000 and passed on as
    // pango weights, which use the same numeric scale.
    int weight =
        logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp(static_cast<int>(logFont.lfWeight), 100, 1000);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(description, logFont.lfItalic != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return description;
}

// A positive height asks for the cell height (ascent plus descent); scale the em size to match.
double EmPixelsFor(const LOGFONTW& logFont) {
    // A negative height is the em size itself, so -11 gives 11 pixels.
    if (logFont.lfHeight < 0) {
        return -static_cast<double>(logFont.lfHeight);
    }
    if (logFont.lfHeight == 0) {
        return kDefaultEmPixels;
    }
    constexpr double kProbeEm = 100.0;
    // The probe is a full Font measured the same way. If a 100-pixel em measures a 115-pixel cell,
    // a request for height 23 gives round(23 * 100 / 115) = 20.
    Font probe([&] {
        LOGFONTW copy = logFont;
        copy.lfHeight = -static_cast<LONG>(kProbeEm);
        return copy;
    }());
    // The cell is held at 1 or more to avoid dividing by zero, and the result is never below 1
    // pixel.
    double cell = std::max<LONG>(probe.metrics().tmHeight, 1);
    return std::max(1.0, std::round(logFont.lfHeight * kProbeEm / cell));
}

} // namespace

std::string Font::InstalledFamily(const std::wstring& windowsFace) {
    static const std::pair<const wchar_t*, const char*> kFaces[] = {
        {L"", "Liberation Sans"},
        {L"ms shell dlg", "Liberation Sans"},
        {L"ms shell dlg 2", "Liberation Sans"},
        {L"ms sans serif", "Liberation Sans"},
        {L"microsoft sans serif", "Liberation Sans"},
        {L"segoe ui", "Liberation Sans"},
        {L"tahoma", "Liberation Sans"},
        {L"arial", "Liberation Sans"},
        {L"verdana", "DejaVu Sans"},
        {L"system", "Liberation Sans"},
        {L"times new roman", "Liberation Serif"},
        {L"courier new", "Liberation Mono"},
        {L"courier", "Liberation Mono"},
        {L"consolas", "Liberation Mono"},
        {L"lucida console", "Liberation Mono"},
    };
    // The empty face matches the first entry, so it gets the default sans family.
    std::wstring key = Lower(windowsFace);
    for (const auto& [face, family] : kFaces) {
        if (key == face) {
            return family;
        }
    }
    // Let fontconfig find the face if it is installed, else our sans face.
    return ToLayoutUtf8(windowsFace) + ",Liberation Sans";
}

Font::Font(const LOGFONTW& logFont)
    : GdiObject(ObjectKind::Font), logFont_(logFont), description_(Describe(logFont, EmPixelsFor(logFont))) {
    // Forces termination of the stored copy. The description was already built from the caller's
    // struct through the bounded FaceOf.
    logFont_.lfFaceName[LF_FACESIZE - 1] = L'\0';
    // Runs after description_ is set, because every layout below draws with it.
    computeMetrics();
}

Font::~Font() { pango_font_description_free(description_); }

void Font::computeMetrics() {
    // The first measurement anywhere loads fontconfig's configuration and pango's shared state,
    // partly on a start-up thread of pango's own; threads making their first fonts at once raced
    // on it, so one thread completes that first measurement before any other starts.
    static std::once_flag started;
    std::call_once(started, [this] { (void)TextLayout(*this, "Xg").size(); });
    TextLayout sample(*this, "Xg");
    SIZE cell = sample.size();
    // The baseline comes in pango units and is truncated to whole pixels. The descent is whatever
    // remains of the cell.
    int ascent = pango_layout_get_baseline(sample.get()) / PANGO_SCALE;
    double em = pango_font_description_get_size(description_) / static_cast<double>(PANGO_SCALE);

    PangoFontMetrics* fontMetrics =
        pango_context_get_metrics(pango_layout_get_context(sample.get()), description_, nullptr);
    // Adding half a unit before dividing rounds the width to the nearest pixel.
    int averageWidth = (pango_font_metrics_get_approximate_char_width(fontMetrics) + PANGO_SCALE / 2) / PANGO_SCALE;
    pango_font_metrics_unref(fontMetrics);

    TextLayout widest(*this, "W");
    metrics_.tmHeight = cell.cy;
    metrics_.tmAscent = ascent;
    metrics_.tmDescent = cell.cy - ascent;
    // The cell height above the em size: a cell of 15 with em 11 gives 4, and it is never
    // negative.
    metrics_.tmInternalLeading = std::max(0, cell.cy - static_cast<int>(std::lround(em)));
    metrics_.tmExternalLeading = 0;
    metrics_.tmAveCharWidth = std::max(1, averageWidth);
    // The wider of the average width and the width of "W".
    metrics_.tmMaxCharWidth = std::max(averageWidth, static_cast<int>(widest.size().cx));
    metrics_.tmWeight = logFont_.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont_.lfWeight;
    metrics_.tmDigitizedAspectX = 96;
    metrics_.tmDigitizedAspectY = 96;
    metrics_.tmFirstChar = L' ';
    metrics_.tmLastChar = 0xFFFC;
    metrics_.tmDefaultChar = L'?';
    metrics_.tmBreakChar = L' ';
    metrics_.tmItalic = logFont_.lfItalic;
    metrics_.tmUnderlined = logFont_.lfUnderline;
    metrics_.tmStruckOut = logFont_.lfStrikeOut;
    // These fields are copied from the request, not measured.
    metrics_.tmPitchAndFamily = logFont_.lfPitchAndFamily;
    metrics_.tmCharSet = logFont_.lfCharSet;
}

} // namespace platform::gdi
