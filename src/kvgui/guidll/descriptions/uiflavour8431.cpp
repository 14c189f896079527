// Flavour 8431 (enterprise): job accounting first, no layout page.
#include "guidll/descriptions/uidescriptions.h"
#include "guidll/descriptions/uipopupdescriptions.h"

namespace UIDescriptions {
namespace {

// Preferences here offers neither the image page nor the layout page, and accounting leads the tab
// order.
constexpr UIContainerRecord kPreferencesTabs[] = {kAccountingPage, kPaperPage, kFinishingPage, kColorPage,
                                                  kAdvancedPage};
// Accounting is the only page that appears in both modes of this flavour.
constexpr UIContainerRecord kPropertiesTabs[] = {kDevicePage, kControllerPage, kAccountingPage};
constexpr UIContainerRecord kOffTabs[] = {kSummaryOffTab};

} // namespace

// Index 0 is the mode 0 root and index 1 the mode 1 root.
constexpr UIRootRecord kRootEnterprise[2] = {
    FlavourRoot(kStrRootEnterprise0, UIList(kPreferencesTabs), UIList(kOffTabs), UIList(kPrinterFeaturesTvTabs)),
    FlavourRoot(kStrRootEnterprise1, UIList(kPropertiesTabs), UIList(kOffTabs), UIList(kPrinterFeaturesTvTabs)),
};

} // namespace UIDescriptions
