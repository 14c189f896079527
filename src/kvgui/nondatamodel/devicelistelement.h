// DeviceListElement: one printer of the device list with its live status.
//
// Creating an element (and Requery) starts two worker threads: the status worker identifies
// the device, sets up product data for its model and reads its status over the bidirectional
// service or SNMP; the name worker looks up the device's name. Both post kStatusMessage
// (wParam 0, lParam the element) to the list's window at each milestone and touch the element's
// data only under its lock. The user-interface thread reads a consistent copy with GetStatus.
//
// Stopping never kills a thread: StopWorkers (and the destructor) signals both workers and
// waits for them; every step they take is bounded by the element's timeout.
#pragma once

#include "kvcore/autoconfig.h"
#include "kvcore/devicestatuskbds.h"
#include "kvcore/devicestatussnmp.h"
#include "kvcore/productcontext.h"
#include "kvguiexport.h"
#include "kvutil/criticalresource.h"
#include "nondatamodel/devicestatusinterpreter.h"
#include "nondatamodel/printingdevice.h"
#include "win32/api.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

class KVGUI_EXPORT DeviceListElement {
public:
    static constexpr UINT kStatusMessage = WM_APP + 102; // 32870

    // Device states.
    enum State { kAnswering = 0, kWarning = 1, kIdentified = 2, kCritical = 3, kUnusable = 4, kNotAnswering = 5 };
    // Query stages.
    enum Stage { kNotStarted = 0, kEndedEarly = 1, kIdentifying = 2, kProductDataSetUp = 3 };

    struct Options {
        std::string community = "public";
        // Bounds each device query (identification, status, options).
        std::chrono::milliseconds timeout{3000};
        // When set, the status document is read from this URL over the bidirectional service
        // whatever the product says.
        CKString statusDocumentUrl;
        // Whether the name worker looks the device's name up (a reverse lookup asks the name
        // service, which may be beyond this machine).
        bool lookUpName = true;
    };

    // Everything the list draws, copied under the element's lock.
    struct Status {
        PrintingDevice device;
        int state = kIdentified;
        int stage = kNotStarted;
        bool korvanDevice = false;
        bool canDuplex = false;
        bool statusSupported = false;
        CKString colorClass;                        // the product's info 14
        std::optional<kvcore::ProductData> product; // the model's product data, when found
        DeviceStatusReading reading;
        int trayCount = 0;
        CKString error; // why the device could not be asked, when it could not
    };

    // context: the product context handle (kvcore::ProductContext), kept and passed to the status
    // objects. window: where kStatusMessage goes (none: nothing is posted).
    DeviceListElement(HWND window, kvcore::ProductContext* context, PrintingDevice device, Options options,
                      bool skipIdentification = false, bool skipIdentificationForCloud = false);
    ~DeviceListElement();
    DeviceListElement(const DeviceListElement&) = delete;
    DeviceListElement& operator=(const DeviceListElement&) = delete;

    // Stops the workers (waiting for them) and starts them again.
    void Requery();
    // Signals both workers to stop and waits until they have ended.
    void StopWorkers();
    // Waits until both workers have ended by themselves.
    void WaitForWorkers();

    Status GetStatus() const;
    CriticalResource& GetLock() const { return lock_; }

    // The device is drawn usable unless it is in state 4 or 5.
    static bool IsUsable(int state) { return state != kUnusable && state != kNotAnswering; }

private:
    void startWorkers();
    void statusWorker();
    void nameWorker();
    void runStatusQuery();
    void post() const;
    bool stopping() const { return stopping_.load(); }

    HWND window_;
    kvcore::ProductContext* context_;
    Options options_;
    bool skipIdentification_;
    bool skipIdentificationForCloud_;

    mutable CriticalResource lock_;
    // Guarded by lock_:
    Status status_;
    std::optional<kvcore::ProductData> productData_;
    std::unique_ptr<AutoConfig> autoConfig_;
    std::unique_ptr<DeviceStatusSNMP> statusSnmp_;
    std::unique_ptr<DeviceStatusKBDS> statusKbds_;

    std::atomic<bool> stopping_{false};
    std::thread statusThread_;
    std::thread nameThread_;
};
