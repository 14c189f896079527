// Cross-feature rules between two-sided printing, booklets, cover printing and the
// remembered paper. Owned by the UI data source; never handed to the host.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/trackedobserver.h"

class UIMiscHandler : public TrackedObserver {
public:
    UIMiscHandler();
    ~UIMiscHandler() override;
    UIMiscHandler(const UIMiscHandler&) = delete;
    UIMiscHandler& operator=(const UIMiscHandler&) = delete;

    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIMiscHandler"); }

    // The remembered paper size and type (5001: nothing remembered).
    int getRememberedSize() const { return rememberedSize_; }
    int getRememberedType() const { return rememberedType_; }

private:
    UILifecycleNote note_{"UIMiscHandler"};
    int rememberedSize_ = 5001;
    int rememberedType_ = 5001;
};
