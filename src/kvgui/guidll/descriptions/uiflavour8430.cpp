// Flavour 8430 (office): the demo printer's full set of pages.
#include "guidll/descriptions/uidescriptions.h"
#include "guidll/descriptions/uipopupdescriptions.h"

namespace UIDescriptions {
namespace {

// The mode 0 list: the pages appear as tabs in this order, and only this flavour offers all seven.
constexpr UIContainerRecord kPreferencesTabs[] = {kPaperPage,  kFinishingPage, kImagePage,     kColorPage,
                                                  kLayoutPage, kAdvancedPage,  kAccountingPage};
constexpr UIContainerRecord kPropertiesTabs[] = {kDevicePage, kControllerPage};
constexpr UIContainerRecord kOffTabs[] = {kSummaryOffTab};

} // namespace

// Index 0 serves mode 0 and index 1 serves mode 1, as SelectRoot reads them; both share the
// summary off tab and the printer features tv tabs.
constexpr UIRootRecord kRootOffice[2] = {
    FlavourRoot(kStrRootOffice0, UIList(kPreferencesTabs), UIList(kOffTabs), UIList(kPrinterFeaturesTvTabs)),
    FlavourRoot(kStrRootOffice1, UIList(kPropertiesTabs), UIList(kOffTabs), UIList(kPrinterFeaturesTvTabs)),
};

} // namespace UIDescriptions
