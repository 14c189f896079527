// String ids and dialog ids the description tables name. The texts live in the products' string
// tables (strings/<language>.strings); a test holds every id against them.
#pragma once

#include <cstdint>

namespace UIDescriptions {

// Root titles, one per root description.
inline constexpr std::uint32_t kStrRootOffice0 = 9100;
// The title ids go in pairs per flavour: the id ending in 0 titles the flavour's mode 0 root and
// the one ending in 1 its mode 1 root, as each flavour's source passes them to FlavourRoot. The
// pairs run 9100 to 9109 in the order office, enterprise, compact, production, graphic arts.
inline constexpr std::uint32_t kStrRootOffice1 = 9101;
inline constexpr std::uint32_t kStrRootEnterprise0 = 9102;
inline constexpr std::uint32_t kStrRootEnterprise1 = 9103;
inline constexpr std::uint32_t kStrRootCompact0 = 9104;
inline constexpr std::uint32_t kStrRootCompact1 = 9105;
inline constexpr std::uint32_t kStrRootProduction0 = 9106;
inline constexpr std::uint32_t kStrRootProduction1 = 9107;
inline constexpr std::uint32_t kStrRootGraphicArts0 = 9108;
inline constexpr std::uint32_t kStrRootGraphicArts1 = 9109;
// These four title the roots built without FlavourRoot in uirootdescriptions.cpp: the shared mode
// 2 and mode 3 roots and the two workflow roots.
inline constexpr std::uint32_t kStrRootPopups = 9110;
inline constexpr std::uint32_t kStrRootDialog = 9111;
inline constexpr std::uint32_t kStrRootWorkflowPopups = 9112;
inline constexpr std::uint32_t kStrRootWorkflowExplorer = 9113;

// Pages.
inline constexpr std::uint32_t kStrPaperTab = 9120;
inline constexpr std::uint32_t kStrFinishingTab = 9121;
inline constexpr std::uint32_t kStrImageTab = 9122;
inline constexpr std::uint32_t kStrColorTab = 9123;
inline constexpr std::uint32_t kStrLayoutTab = 9124;
inline constexpr std::uint32_t kStrAdvancedTab = 9125;
inline constexpr std::uint32_t kStrAccountingTab = 9126;
inline constexpr std::uint32_t kStrDeviceTab = 9127;
inline constexpr std::uint32_t kStrControllerTab = 9128;
inline constexpr std::uint32_t kStrSummary = 9129;
inline constexpr std::uint32_t kStrPrinterFeatures = 9130;
inline constexpr std::uint32_t kStrBookletPage = 9131;
inline constexpr std::uint32_t kStrSheetPage = 9132;
inline constexpr std::uint32_t kStrColorDetails = 9133;

// Labels.
inline constexpr std::uint32_t kStrJobType = 9140;
inline constexpr std::uint32_t kStrPaperSize = 9141;
inline constexpr std::uint32_t kStrPaperType = 9142;
inline constexpr std::uint32_t kStrPaperTray = 9143;
inline constexpr std::uint32_t kStrDuplex = 9144;
inline constexpr std::uint32_t kStrOutput = 9145;
inline constexpr std::uint32_t kStrStapling = 9146;
inline constexpr std::uint32_t kStrPunching = 9147;
inline constexpr std::uint32_t kStrFolding = 9148;
inline constexpr std::uint32_t kStrFinishingGroup = 9149;
inline constexpr std::uint32_t kStrBookletLayout = 9150;
inline constexpr std::uint32_t kStrFinishingPreset = 9151;
inline constexpr std::uint32_t kStrOffset = 9152;
inline constexpr std::uint32_t kStrSpecialPagesButton = 9153;
// kStrSpecialPages and the three ids after it, like kStrDialogCustomSize below, lie outside the
// 9100 to 9192 range, so the ids cannot be assumed consecutive; a new id must differ from these as
// well as from that range.
inline constexpr std::uint32_t kStrSpecialPages = 2656;
inline constexpr std::uint32_t kStrPageRanges = 770;
inline constexpr std::uint32_t kStrTonerSaver = 4022;
inline constexpr std::uint32_t kStrDraftMode = 1337;
// Numbering within the range resumes at 9154, right after kStrSpecialPagesButton.
inline constexpr std::uint32_t kStrImageShift = 9154;
inline constexpr std::uint32_t kStrLineWeight = 9155;
inline constexpr std::uint32_t kStrColorMode = 9156;
inline constexpr std::uint32_t kStrColorCorrection = 9157;
inline constexpr std::uint32_t kStrColorProfile = 9158;
inline constexpr std::uint32_t kStrBrightness = 9159;
inline constexpr std::uint32_t kStrContrast = 9160;
inline constexpr std::uint32_t kStrMoreColorButton = 9161;
inline constexpr std::uint32_t kStrSmart2Up = 9162;
inline constexpr std::uint32_t kStrEnergySaver = 9163;
inline constexpr std::uint32_t kStrGreen = 9164;
inline constexpr std::uint32_t kStrDelay = 9165;
inline constexpr std::uint32_t kStrDelayLater = 9166;
inline constexpr std::uint32_t kStrMismatch = 9167;
inline constexpr std::uint32_t kStrController = 9168;
inline constexpr std::uint32_t kStrPaperMenu = 9169;
inline constexpr std::uint32_t kStrAccountingPrompt = 9170;
inline constexpr std::uint32_t kStrUserId = 9171;
inline constexpr std::uint32_t kStrAccountId = 9172;
inline constexpr std::uint32_t kStrInstalledFinishing = 9173;
inline constexpr std::uint32_t kStrTraySetup = 9174;
inline constexpr std::uint32_t kStrPaperDefaults = 9175;
inline constexpr std::uint32_t kStrAddressBookAccess = 9176;
inline constexpr std::uint32_t kStrPasscode = 9177;
inline constexpr std::uint32_t kStrHelpLink = 9178;
inline constexpr std::uint32_t kStrStatusText = 9179;

// Pop-up dialogs and property sheets.
inline constexpr std::uint32_t kStrDialogPrintSetup = 9180;
inline constexpr std::uint32_t kStrDialogAddressBook = 9181;
inline constexpr std::uint32_t kStrDialogMoreColor = 9182;
inline constexpr std::uint32_t kStrDialogStaplePosition = 9183;
inline constexpr std::uint32_t kStrDialogImageShift = 9184;
// Another id from outside the 9180 range, placed among the dialog titles in the same order as the
// dialog ids below.
inline constexpr std::uint32_t kStrDialogCustomSize = 3198;
inline constexpr std::uint32_t kStrDialogLayout = 9185;
// These name the four property sheets in uipopupdescriptions.h. The three tab titles after them
// are shared: the special pages sheet reuses all three for its own tabs.
inline constexpr std::uint32_t kStrSheetExceptions = 9186;
inline constexpr std::uint32_t kStrSheetInserts = 9187;
inline constexpr std::uint32_t kStrSheetCovers = 9188;
inline constexpr std::uint32_t kStrSheetSpecialPages = 9189;
inline constexpr std::uint32_t kStrExceptionsTab = 9190;
inline constexpr std::uint32_t kStrInsertsTab = 9191;
inline constexpr std::uint32_t kStrCoversTab = 9192;

// Dialog ids.
inline constexpr std::uint32_t kSheetExceptions = 28;
inline constexpr std::uint32_t kSheetInserts = 29;
inline constexpr std::uint32_t kSheetCovers = 30;
inline constexpr std::uint32_t kSheetSpecialPages = 35;
// The dialog ids are not in ascending order; kDialogLayout (33) falls between the sheet ids 30 and
// 35.
inline constexpr std::uint32_t kDialogLayout = 33;
inline constexpr std::uint32_t kDialogStaplePosition = 41;
inline constexpr std::uint32_t kDialogImageShift = 63;
inline constexpr std::uint32_t kDialogPrintSetup = 104;
inline constexpr std::uint32_t kDialogMoreColor = 188;
inline constexpr std::uint32_t kDialogCustomSize = 25;
inline constexpr std::uint32_t kDialogAddressBook = 301;

} // namespace UIDescriptions
