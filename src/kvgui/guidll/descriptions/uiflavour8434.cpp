// Flavour 8434 (graphic arts): colour first.
#include "guidll/descriptions/uidescriptions.h"
#include "guidll/descriptions/uipopupdescriptions.h"

namespace UIDescriptions {
namespace {

// Five preference tabs, with neither layout nor accounting; colour comes first.
constexpr UIContainerRecord kPreferencesTabs[] = {kColorPage, kPaperPage, kImagePage, kFinishingPage, kAdvancedPage};
// The same properties pages as office and production.
constexpr UIContainerRecord kPropertiesTabs[] = {kDevicePage, kControllerPage};
constexpr UIContainerRecord kOffTabs[] = {kSummaryOffTab};

} // namespace

// Index 0 serves mode 0 (preferences) and index 1 serves mode 1 (properties), as SelectRoot
// indexes them.
constexpr UIRootRecord kRootGraphicArts[2] = {
    FlavourRoot(kStrRootGraphicArts0, UIList(kPreferencesTabs), UIList(kOffTabs), UIList(kPrinterFeaturesTvTabs)),
    FlavourRoot(kStrRootGraphicArts1, UIList(kPropertiesTabs), UIList(kOffTabs), UIList(kPrinterFeaturesTvTabs)),
};

} // namespace UIDescriptions
