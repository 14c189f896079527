// DeviceStatusView: how the device list shows a device's status: the level images of a row, the
// device picture with its overlay, and the tooltip texts.
//
// Each consumable and each tray has a block of seven bitmaps: empty, low, 25 %, 50 %, 75 %,
// 100 %, unknown. A level picks base + the number of true conditions among L >= 1, L >= 25,
// L >= 50, L >= 75, L = 100, L = -1 (a level of -3 counts as 100). Tray levels above 100 are
// "not measured" and show the unknown image.
#pragma once

#include "kvguiexport.h"
#include "nondatamodel/devicelistelement.h"
#include "win32/api.h"

#include <vector>

class KVGUI_EXPORT DeviceStatusView {
public:
    static constexpr int kBlackBase = 361;
    static constexpr int kCyanBase = 368;
    static constexpr int kMagentaBase = 375;
    static constexpr int kYellowBase = 382;
    static constexpr int kOverlayCritical = 391;
    static constexpr int kOverlayReady = 392;
    static constexpr int kUnknownOffset = 6;
    static constexpr int kImageSize = 16;
    static constexpr int kImageSpacing = 18;
    static constexpr int kTonerGap = 5;
    static constexpr int kPictureSize = 48;
    // The row's text lines are 13 pixels apart; the images sit on this line.
    static constexpr int kImageLine = 2;

    // 0 to 6: which image of a block a level shows.
    static int LevelImageOffset(int level);
    // The block of the n-th tray record (0 first); records beyond the eighth use tray 8's.
    static int TrayImageBase(std::size_t record);
    // 349/350 colour, 351/352 monochrome, 353/354 entered by hand; the first when enabled.
    static int DevicePictureId(bool enteredByHand, bool color, bool enabled);
    // 391 for state 3, 392 for states 0 and 1, 0 (none) otherwise.
    static int OverlayId(int state);

    struct RowImage {
        int id;
        int offset; // from the row's left, before the fixed 50 pixels
    };
    // The level images a row shows, in order, up to rowWidth pixels wide: nothing unless the
    // device is usable and its status supported; cyan, magenta, yellow, black (or black alone for
    // a monochrome device), each only when its level is 0 or more, then one image per tray.
    static std::vector<RowImage> RowImages(const DeviceListElement::Status& status, int rowWidth);

    // Draws one 16 x 16 level image at x = row left + offset + 50, y = row top + 13 * textLine + 12,
    // and widens `extend` (when given) to cover it.
    static void ShowTonerOrTrayIcon(int level, const DRAWITEMSTRUCT& item, int base, int textLine, int offset,
                                    RECT* extend);
    // The unknown image of a block at the same place.
    static void ShowUnknownIcon(const DRAWITEMSTRUCT& item, int base, int textLine, int offset, RECT* extend);
    // The whole row: picture and overlay, name and address, level images.
    static void DrawStatusRow(const DRAWITEMSTRUCT& item, const DeviceListElement::Status& status);

    // Texts: only for states 0, 1 and 3 (empty otherwise).
    static CKString GenerateTonerTooltip(const DeviceListElement::Status& status);
    static CKString GenerateTrayTooltip(const DeviceListElement::Status& status);
    // The state's line, the sign-in expiry for the cloud print entry, then the two above.
    static CKString GenerateFullTooltip(const DeviceListElement::Status& status, const CKString& cloudExpiry = {});
    // The line of a state (module texts 64100 to 64105).
    static CKString StateText(int state);

    // The tray's name as the driver shows it: the display text of the driver's tray value when
    // the product has one, else the name the device gave.
    static CKString TrayDisplayName(const DeviceStatus::_TrayState& tray, const DeviceListElement::Status& status);
};
