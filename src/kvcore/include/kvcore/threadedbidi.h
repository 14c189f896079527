// ThreadedBidi: a query of a device that runs to its end on the calling thread (the module's
// status worker), bounded in time: a device that does not answer costs at most the timeout.
#pragma once

#include "kvcore/iobserver.h"
#include "kvcore/productdata.h"
#include "kvutil/ckstring.h"

#include <chrono>
#include <string>

class ThreadedBidi : public IObserver {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{3000};

    // Runs the query; returns when it has finished or given up. mode 2 is the device list's
    // query; product may be null.
    virtual void Run(int mode, const CKString& deviceAddress, const kvcore::ProductData* product, int flags) = 0;

    // Queries carry no data-model registrations; notifications are not expected.
    void ProcessNotification(const INotification&, unsigned int) override {}
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"IObserver:ThreadedBidi"); }

    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds GetTimeout() const { return timeout_; }
    void SetCommunity(std::string community) { community_ = std::move(community); }
    const std::string& GetCommunity() const { return community_; }
    // True when the last run got an answer from the device.
    bool Answered() const { return answered_; }

protected:
    ThreadedBidi() = default;
    void setAnswered(bool answered) { answered_ = answered; }

private:
    std::chrono::milliseconds timeout_ = kDefaultTimeout;
    std::string community_ = "public";
    bool answered_ = false;
};
