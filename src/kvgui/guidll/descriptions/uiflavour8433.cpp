// Flavour 8433 (production): finishing and paper first, colour after.
#include "guidll/descriptions/uidescriptions.h"
#include "guidll/descriptions/uipopupdescriptions.h"

namespace UIDescriptions {
namespace {

// Finishing leads, and the accounting page is left out of preferences, which leaves six tabs.
constexpr UIContainerRecord kPreferencesTabs[] = {kFinishingPage, kPaperPage,  kImagePage,
                                                  kColorPage,     kLayoutPage, kAdvancedPage};
// Mode 1 offers only the device and controller pages, as in office and graphic arts.
constexpr UIContainerRecord kPropertiesTabs[] = {kDevicePage, kControllerPage};
constexpr UIContainerRecord kOffTabs[] = {kSummaryOffTab};

} // namespace

// Index 0 is the mode 0 root and index 1 the mode 1 root.
constexpr UIRootRecord kRootProduction[2] = {
    FlavourRoot(kStrRootProduction0, UIList(kPreferencesTabs), UIList(kOffTabs), UIList(kPrinterFeaturesTvTabs)),
    FlavourRoot(kStrRootProduction1, UIList(kPropertiesTabs), UIList(kOffTabs), UIList(kPrinterFeaturesTvTabs)),
};

} // namespace UIDescriptions
