// A logical font: the requested LOGFONTW, the installed face that stands in for it and its metrics.
#pragma once

#include "gdiobject.h"

#include <pango/pango.h>

#include <string>

namespace platform::gdi {

class Font final : public GdiObject {
public:
    explicit Font(const LOGFONTW& logFont);
    ~Font() override;

    const LOGFONTW& logFont() const { return logFont_; }
    const PangoFontDescription* description() const { return description_; }
    const TEXTMETRICW& metrics() const { return metrics_; }
    bool underline() const { return logFont_.lfUnderline != 0; }
    bool strikeOut() const { return logFont_.lfStrikeOut != 0; }

    // The installed family drawn for a Windows face name; unknown faces fall back through fontconfig.
    static std::string InstalledFamily(const std::wstring& windowsFace);

private:
    void computeMetrics();

    LOGFONTW logFont_;
    PangoFontDescription* description_;
    TEXTMETRICW metrics_{};
};

} // namespace platform::gdi
