/*
 * Draws one device list row and builds its tooltips from a DeviceListElement::Status copy.
 * DrawStatusRow paints the device picture with an optional state overlay and two lines of text. It
 * then paints the toner and tray images that RowImages lays out left to right until the row is
 * full; each image id is a base plus LevelImageOffset's step for the level. The tooltip builders
 * join non-blank lines with newlines, and GenerateFullTooltip stacks the state text, the cloud
 * sign-in line, toner lines and tray lines in that order.
 */
#include "nondatamodel/devicestatusview.h"

#include "guidll/moduleinstance.h"
#include "kvutil/textresourceloader.h"

#include <algorithm>
#include <array>

namespace {

// Image bases for the first eight tray records; TrayImageBase reuses the last one for every later
// record.
constexpr std::array<int, 8> kTrayBases = {395, 402, 409, 416, 423, 430, 469, 476};
// TransparentBlt leaves pixels of this colour in the bitmaps undrawn.
constexpr COLORREF kTransparent = RGB(0, 128, 0);
constexpr int kLineHeight = 13;
constexpr int kImageLeft = 50;
constexpr int kFirstImageOffset = 8;

// Text ids of the utility library's tables.
constexpr unsigned kCyanText = 3063;
constexpr unsigned kMagentaText = 682;
constexpr unsigned kYellowText = 1650;
constexpr unsigned kBlackText = 2444;
constexpr unsigned kFullText = 1605;
constexpr unsigned kEmptyText = 3717;
constexpr unsigned kUnknownLevelText = 2218;
constexpr unsigned kTrayFullText = 2519;
constexpr unsigned kTrayLowText = 3260;
constexpr unsigned kTrayEmptyText = 2195;
constexpr unsigned kTrayNotMeasuredText = 3906;
constexpr unsigned kSignedInUntilText = 664;
// States 0 to 5 use consecutive texts starting at this id.
constexpr unsigned kFirstStateText = 64100;

// Tooltips are shown only for answering, warning and critical devices. Identified, unusable and
// not-answering devices get empty text.
bool showsTooltips(int state) { return state == 0 || state == 1 || state == 3; }

// A colour's line: its text with "%d%%" (or, when it has none, an appended ": ") holding the
// level or a word for it.
CKString colourLine(unsigned colourText, int level) {
    // The some-remaining and not-reported levels give no line, which join then skips. 100 and 0
    // get words, any other value outside 0..100 (such as -1) gets the unknown word, and 42 gives
    // "42%".
    if (level == DeviceStatus::kLevelSomeRemaining || level == DeviceStatus::kLevelNotReported) {
        return {};
    }
    CKString value;
    if (level == 100) {
        value = TextResourceLoader::LoadStringW(kFullText);
    } else if (level == 0) {
        value = TextResourceLoader::LoadStringW(kEmptyText);
    } else if (level < 0 || level > 100) {
        value = TextResourceLoader::LoadStringW(kUnknownLevelText);
    } else {
        value.Format(L"%d%%", level);
    }
    CKString text = TextResourceLoader::LoadStringW(colourText);
    if (text.Find(L"%d%%") >= 0) {
        text.Replace(L"%d%%", value);
        return text;
    }
    return text + L": " + value;
}

// Blank lines are dropped, and a newline goes only between lines, never before the first.
void join(CKString& text, const CKString& line) {
    if (line.IsBlank()) {
        return;
    }
    if (!text.IsBlank()) {
        text += L"\n";
    }
    text += line;
}

// A missing bitmap draws nothing. The bitmap stays selected into the memory DC only for the square
// copy from its top left. The old object is restored before the DC and the bitmap are freed.
void drawBitmap(HDC target, int id, int x, int y, int size) {
    HBITMAP bitmap = LoadBitmapW(kvgui::ModuleInstance(), MAKEINTRESOURCEW(id));
    if (bitmap == nullptr) {
        return;
    }
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(source, bitmap);
    TransparentBlt(target, x, y, size, size, source, 0, 0, size, size, kTransparent);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
}

// Columns start kImageLeft pixels into the row plus offset. Text lines are kLineHeight apart,
// starting 12 pixels down. When extend is given, it grows to cover the drawn square.
void drawImageAt(const DRAWITEMSTRUCT& item, int id, int textLine, int offset, RECT* extend) {
    const int x = item.rcItem.left + offset + kImageLeft;
    const int y = item.rcItem.top + kLineHeight * textLine + 12;
    drawBitmap(item.hDC, id, x, y, DeviceStatusView::kImageSize);
    if (extend != nullptr) {
        extend->left = std::min<LONG>(extend->left, x);
        extend->top = std::min<LONG>(extend->top, y);
        extend->right = std::max<LONG>(extend->right, x + DeviceStatusView::kImageSize);
        extend->bottom = std::max<LONG>(extend->bottom, y + DeviceStatusView::kImageSize);
    }
}

} // namespace

// Gives the step added to an image base, as traced through the sum. Values below 1 give 0, except
// -1, which gives 1. 1..24 give 1, 25..49 give 2, 50..74 give 3 and 75..99 give 4. 100 and the
// some-remaining level give 5, and above 100 gives the unknown offset.
int DeviceStatusView::LevelImageOffset(int level) {
    if (level > 100) {
        return kUnknownOffset;
    }
    const int l = level == DeviceStatus::kLevelSomeRemaining ? 100 : level;
    return (l >= 1 ? 1 : 0) + (l >= 25 ? 1 : 0) + (l >= 50 ? 1 : 0) + (l >= 75 ? 1 : 0) + (l == 100 ? 1 : 0) +
           (l == -1 ? 1 : 0);
}

int DeviceStatusView::TrayImageBase(std::size_t record) { return kTrayBases[std::min<std::size_t>(record, 7)]; }

// A manually entered device has its own picture whatever its colour. The disabled picture is
// always the id after the enabled one.
int DeviceStatusView::DevicePictureId(bool enteredByHand, bool color, bool enabled) {
    const int first = enteredByHand ? 353 : color ? 349 : 351;
    return enabled ? first : first + 1;
}

// Critical gets its overlay, answering and warning get the ready overlay, and every other state
// gets none (0).
int DeviceStatusView::OverlayId(int state) {
    if (state == 3) {
        return kOverlayCritical;
    }
    return state == 0 || state == 1 ? kOverlayReady : 0;
}

// Images start at kFirstImageOffset, kImageSpacing apart, and each is added only while kImageLeft
// + offset + kImageSize stays within rowWidth. Once one does not fit, no later one can, since
// offset stops growing.
std::vector<DeviceStatusView::RowImage> DeviceStatusView::RowImages(const DeviceListElement::Status& status,
                                                                    int rowWidth) {
    std::vector<RowImage> images;
    if (!DeviceListElement::IsUsable(status.state) || !status.statusSupported) {
        return images;
    }
    int offset = kFirstImageOffset;
    const auto fits = [&] { return kImageLeft + offset + kImageSize <= rowWidth; };
    // Negative toner levels are skipped without taking a slot.
    const auto add = [&](int level, int base) {
        if (level >= 0 && fits()) {
            images.push_back({base + LevelImageOffset(level), offset});
            offset += kImageSpacing;
        }
    };
    const DeviceStatusReading& r = status.reading;
    if (status.device.SupportsColorPrinting()) {
        add(r.cyan, kCyanBase);
        add(r.magenta, kMagentaBase);
        add(r.yellow, kYellowBase);
        add(r.black, kBlackBase);
    } else {
        add(r.black, kBlackBase);
    }
    // The gap before the trays is added only when at least one toner image was placed.
    if (!images.empty()) {
        offset += kTonerGap;
    }
    // Bounded by the row: a device may claim any number of trays.
    for (std::size_t i = 0; i < r.trays.size() && fits(); ++i) {
        // Tray levels are not filtered: not measured (above 100) shows the unknown image, and some
        // remaining shows the full one.
        images.push_back({TrayImageBase(i) + LevelImageOffset(r.trays[i].level), offset});
        offset += kImageSpacing;
    }
    return images;
}

void DeviceStatusView::ShowTonerOrTrayIcon(int level, const DRAWITEMSTRUCT& item, int base, int textLine, int offset,
                                           RECT* extend) {
    drawImageAt(item, base + LevelImageOffset(level), textLine, offset, extend);
}

void DeviceStatusView::ShowUnknownIcon(const DRAWITEMSTRUCT& item, int base, int textLine, int offset, RECT* extend) {
    drawImageAt(item, base + kUnknownOffset, textLine, offset, extend);
}

// Text is drawn on a transparent background in black, or grey for an unusable device. The DC's
// mode and colour are restored before the images are drawn. The second line is the address,
// followed by two spaces and the model when there is one.
void DeviceStatusView::DrawStatusRow(const DRAWITEMSTRUCT& item, const DeviceListElement::Status& status) {
    const bool enabled = DeviceListElement::IsUsable(status.state);
    const RECT& row = item.rcItem;
    drawBitmap(item.hDC,
               DevicePictureId(status.device.IsManuallyEntered(), status.device.SupportsColorPrinting(), enabled),
               row.left + 2, row.top + 2, kPictureSize);
    // The overlay is drawn on the same spot as the device picture.
    if (const int overlay = OverlayId(status.state); overlay != 0) {
        drawBitmap(item.hDC, overlay, row.left + 2, row.top + 2, kPictureSize);
    }

    const int oldMode = SetBkMode(item.hDC, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(item.hDC, enabled ? RGB(0, 0, 0) : RGB(128, 128, 128));
    const CKString name = status.device.GetDisplayName();
    TextOutW(item.hDC, row.left + kImageLeft + kFirstImageOffset, row.top + 2, name, name.GetLength());
    CKString second = status.device.GetAddress();
    if (!status.device.GetModelString().IsBlank()) {
        second += L"  " + status.device.GetModelString();
    }
    TextOutW(item.hDC, row.left + kImageLeft + kFirstImageOffset, row.top + 2 + kLineHeight + 2, second,
             second.GetLength());
    SetTextColor(item.hDC, oldColour);
    SetBkMode(item.hDC, oldMode);

    for (const RowImage& image : RowImages(status, row.right - row.left)) {
        drawImageAt(item, image.id, kImageLine, image.offset, nullptr);
    }
}

// Any state outside 0..5 shows the text of state 4.
CKString DeviceStatusView::StateText(int state) {
    const int index = state >= 0 && state <= 5 ? state : 4;
    return TextResourceLoader::LoadStringW(kFirstStateText + static_cast<unsigned>(index));
}

CKString DeviceStatusView::TrayDisplayName(const DeviceStatus::_TrayState& tray,
                                           const DeviceListElement::Status& status) {
    // Looks for the tray value among feature 193's values in the product catalogue, preferring a
    // text id over a literal string. It falls back to the name the device reported when there is
    // no product data, for tray value 5001, or when no matching value carries a text.
    if (status.product && tray.trayValue != 5001) {
        for (const kvcore::FeatureDefinition& feature : status.product->GetCatalogue().features) {
            for (const kvcore::ValueDefinition& value : feature.values) {
                if (feature.id != 193 || value.id != tray.trayValue) {
                    continue;
                }
                if (value.displayStringId != 0) {
                    return TextResourceLoader::LoadStringW(static_cast<unsigned>(value.displayStringId));
                }
                if (!value.displayString.empty()) {
                    return CKString(value.displayString.c_str());
                }
            }
        }
    }
    return tray.name;
}

// Colour lines are added unless the colour class is "monochrome" in any letter case, so an empty
// colour class still gets them. Black always comes last.
CKString DeviceStatusView::GenerateTonerTooltip(const DeviceListElement::Status& status) {
    CKString text;
    if (!showsTooltips(status.state)) {
        return text;
    }
    const DeviceStatusReading& r = status.reading;
    if (status.colorClass.CompareNoCase(L"monochrome") != 0) {
        join(text, colourLine(kCyanText, r.cyan));
        join(text, colourLine(kMagentaText, r.magenta));
        join(text, colourLine(kYellowText, r.yellow));
    }
    join(text, colourLine(kBlackText, r.black));
    return text;
}

// Each tray gives one line with its name, optional media and a level word. Exactly 10 reads as
// low, 100 and some remaining as full, 0 as empty, and 101 and above as not measured; anything
// else becomes a percentage. A tray with size A4, type plain and level 50 gives "name (A4, plain):
// 50%".
CKString DeviceStatusView::GenerateTrayTooltip(const DeviceListElement::Status& status) {
    CKString text;
    if (!showsTooltips(status.state)) {
        return text;
    }
    for (const DeviceStatus::_TrayState& tray : status.reading.trays) {
        CKString level;
        if (tray.level == 100 || tray.level == DeviceStatus::kLevelSomeRemaining) {
            level = TextResourceLoader::LoadStringW(kTrayFullText);
        } else if (tray.level == 10) {
            level = TextResourceLoader::LoadStringW(kTrayLowText);
        } else if (tray.level == 0) {
            level = TextResourceLoader::LoadStringW(kTrayEmptyText);
        } else if (tray.level >= 101) {
            level = TextResourceLoader::LoadStringW(kTrayNotMeasuredText);
        } else {
            level.Format(L"%d%%", tray.level);
        }
        CKString line = TrayDisplayName(tray, status);
        CKString media = tray.mediaSizeName;
        if (!tray.mediaType.IsBlank()) {
            media += media.IsBlank() ? tray.mediaType : L", " + tray.mediaType;
        }
        if (!media.IsBlank()) {
            line += L" (" + media + L")";
        }
        join(text, line + L": " + level);
    }
    return text;
}

// The sign-in line appears only for cloud-print devices with a non-blank expiry, which replaces %s
// in its text.
CKString DeviceStatusView::GenerateFullTooltip(const DeviceListElement::Status& status, const CKString& cloudExpiry) {
    CKString text = StateText(status.state);
    if (status.device.GetConnectionKind() == PrintingDevice::kCloudPrint && !cloudExpiry.IsBlank()) {
        CKString expiry = TextResourceLoader::LoadStringW(kSignedInUntilText);
        expiry.Replace(L"%s", cloudExpiry);
        join(text, expiry);
    }
    join(text, GenerateTonerTooltip(status));
    join(text, GenerateTrayTooltip(status));
    return text;
}
