// Turns the root description's tabs into property-sheet pages, hands them to whoever shows them
// (the common property-sheet UI, the module's own property sheet or a host window) and routes
// the pages' window messages.
#pragma once

#include "guidll/uicontainerdata.h"
#include "guidll/uienums.h"
#include "guidll/uilifecycletrace.h"
#include "guidll/uimessagehandler.h"
#include "kvcore/featureservices.h"
#include "kvcore/productdata.h"
#include "win32/api.h"

#include <cstdint>
#include <deque>
#include <vector>

class UIData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIMessageManager;
class UIServices;

using CPSUICallback = std::int64_t (*)(void* handle, unsigned int function, std::int64_t lParam1, std::int64_t lParam2);

class UITabManager : public UIMessageHandler {
public:
    UITabManager(UIServices* services, UIMessageManager* messageManager, HINSTANCE instance,
                 FeatureServices* featureServices, UIDataDrivenStringGenerator* generator, kvcore::ProductData* product,
                 UIEventProcessor* eventProcessor, UIMode mode, unsigned long flags);
    ~UITabManager() override;
    UITabManager(const UITabManager&) = delete;
    UITabManager& operator=(const UITabManager&) = delete;

    bool handleMessage(_UIWindowsMessage& message) override;
    void dump() const override {}

    // The pages of the module's own property sheet, one per tab; answers their number.
    int createPropertySheetPages(std::vector<HPROPSHEETPAGE>& pages, const UIOwnedList<UIContainerData>& tabs,
                                 ListOfFeaturesRef list, void* activationContext);
    void initialize(HWND parent, UIData* description, void* activationContext);
    void initializeForCPSUI(void* handle, CPSUICallback callback, UIData* description, void* activationContext,
                            bool flag);
    void setOffTabs(const UIOwnedList<UIContainerData>& offTabs);

    unsigned long getFlags() const { return flags_; }
    UIMode getMode() const { return mode_; }
    std::size_t getOffTabCount() const { return offTabs_; }
    UIServices* getServices() const { return services_; }
    UIMessageManager* getMessageManager() const { return messageManager_; }
    FeatureServices* getFeatureServices() const { return featureServices_; }
    UIDataDrivenStringGenerator* getStringGenerator() const { return generator_; }
    kvcore::ProductData* getProduct() const { return product_; }
    UIEventProcessor* getEventProcessor() const { return eventProcessor_; }

private:
    // The page as the common controls of version 6 take it: the header bitmap follows the
    // activation context, 104 bytes in all.
    struct SheetPage {
        PROPSHEETPAGEW page;
        HBITMAP headerBitmap;
    };
    static_assert(sizeof(SheetPage) == 104);

    SheetPage makePage(const UIContainerData& tab, void* activationContext);

    UILifecycleNote note_{"UITabManager"};
    UIServices* services_;
    UIMessageManager* messageManager_;
    HINSTANCE instance_;
    FeatureServices* featureServices_;
    UIDataDrivenStringGenerator* generator_;
    kvcore::ProductData* product_;
    UIEventProcessor* eventProcessor_;
    UIMode mode_;
    unsigned long flags_;
    std::size_t offTabs_ = 0;
    // One dialog template and title per page, kept while the pages are shown (deques: stable).
    std::deque<std::vector<std::uint8_t>> templates_;
    std::deque<CKString> titles_;
};
