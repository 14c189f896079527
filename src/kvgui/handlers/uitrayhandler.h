// The tray rules: tray list, paper tray, manual feed and cover tray stay consistent.
// Owned by the UI data source; never handed to the host.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/productdata.h"
#include "kvcore/trackedobserver.h"

class UIDataDrivenStringGenerator;
class UIEventProcessor;

class UITrayHandler : public TrackedObserver {
public:
    explicit UITrayHandler(kvcore::ProductData& product);
    ~UITrayHandler() override;
    UITrayHandler(const UITrayHandler&) = delete;
    UITrayHandler& operator=(const UITrayHandler&) = delete;

    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UITrayHandler"); }
    void setEventProcessor(UIEventProcessor* eventProcessor) { eventProcessor_ = eventProcessor; }
    void setStringGenerator(UIDataDrivenStringGenerator* generator) { stringGenerator_ = generator; }

    kvcore::ProductData& getProduct() const { return product_; }
    UIEventProcessor* getEventProcessor() const { return eventProcessor_; }
    UIDataDrivenStringGenerator* getStringGenerator() const { return stringGenerator_; }

private:
    UILifecycleNote note_{"UITrayHandler"};
    kvcore::ProductData& product_;
    UIEventProcessor* eventProcessor_ = nullptr;
    UIDataDrivenStringGenerator* stringGenerator_ = nullptr;
};
