/*
 * Queries one printing device on two background threads and keeps the latest result in a status
 * record guarded by lock_. The constructor and Requery start a status worker and a name worker.
 * The status worker identifies the device, sets up product data, then reads status through the
 * bidirectional document or through SNMP. The name worker resolves the address to a DNS name. Each
 * worker updates status_ under the lock and posts kStatusMessage to the window; the window then
 * reads a copy through GetStatus. StopWorkers sets the stopping flag and joins both threads, and
 * Requery and the destructor call it before they reset status_ or free the query objects.
 */
#include "nondatamodel/devicelistelement.h"

#include "kvutil/ownedcriticalresource.h"
#include "utilitiesstaticlib/comslibrary.h"

namespace {

// Feature numbers handed to AutoConfig::FeatureName to get, for this product, the names of the
// stapling, punching and fax options in the SNMP results.
constexpr int kStaplingFeature = 263;
constexpr int kPunchingFeature = 264;
constexpr int kFaxFeature = 266;
// A resolved name is stored only if pinging it answers within 300 ms.
constexpr std::chrono::milliseconds kNamePingTimeout{300};

} // namespace

// Declares a scoped guard named held on lock_, tagged with the call site's file and line; it
// unlocks at the end of the enclosing block, which is why many steps below sit in their own
// braces.
#define ELEMENT_LOCK OwnedCriticalResource held(lock_, __FILE__, __LINE__)

DeviceListElement::DeviceListElement(HWND window, kvcore::ProductContext* context, PrintingDevice device,
                                     Options options, bool skipIdentification, bool skipIdentificationForCloud)
    : window_(window), context_(context), options_(std::move(options)), skipIdentification_(skipIdentification),
      skipIdentificationForCloud_(skipIdentificationForCloud), lock_("DeviceListElement") {
    // Community and timeout go into the device before it is stored, so every copy the workers take
    // already carries them.
    device.SetCommunity(options_.community);
    device.SetTimeout(options_.timeout);
    status_.device = std::move(device);
    // Threads start last, after status_.device is set, because both workers read it as soon as
    // they run.
    startWorkers();
}

DeviceListElement::~DeviceListElement() {
    // Joins both threads first; this blocks until any network call in progress returns.
    StopWorkers();
    // The status objects go with the element, after the workers that used them have ended.
    statusKbds_.reset();
    statusSnmp_.reset();
    autoConfig_.reset();
}

void DeviceListElement::startWorkers() {
    // Cleared before the threads start, so the fresh workers started by Requery do not quit at
    // once on the flag set by its StopWorkers.
    stopping_ = false;
    statusThread_ = std::thread([this] { statusWorker(); });
    nameThread_ = std::thread([this] { nameWorker(); });
}

void DeviceListElement::StopWorkers() {
    stopping_ = true;
    WaitForWorkers();
}

void DeviceListElement::WaitForWorkers() {
    // The joinable checks make a second call harmless, e.g. StopWorkers from the owner followed by
    // the destructor's own call.
    if (statusThread_.joinable()) {
        statusThread_.join();
    }
    if (nameThread_.joinable()) {
        nameThread_.join();
    }
}

void DeviceListElement::Requery() {
    // Both workers must have ended before status_ is cleared, or one could write old results into
    // the fresh record.
    StopWorkers();
    {
        ELEMENT_LOCK;
        // Only the device survives the reset, including any DNS name found before; every other
        // field returns to its default.
        const PrintingDevice device = status_.device;
        status_ = Status{};
        status_.device = device;
    }
    startWorkers();
}

DeviceListElement::Status DeviceListElement::GetStatus() const {
    // Returns a copy taken under the lock, so the caller gets a consistent snapshot while the
    // workers keep writing.
    ELEMENT_LOCK;
    return status_;
}

void DeviceListElement::post() const {
    // The window receives this element's address in lParam and can call GetStatus on it; nothing
    // is posted without a window or once stopping is set.
    if (window_ != nullptr && !stopping()) {
        PostMessageW(window_, kStatusMessage, 0, reinterpret_cast<LPARAM>(this));
    }
}

void DeviceListElement::statusWorker() {
    try {
        runStatusQuery();
    } catch (const std::exception& failure) {
        // The communications library missing, say: the device cannot be asked.
        {
            ELEMENT_LOCK;
            // The failure is final for this run: the stage ends early and the exception text
            // becomes the error shown with the status.
            status_.state = kNotAnswering;
            status_.stage = kEndedEarly;
            status_.error = CKString::FromUtf8(failure.what());
        }
        post();
    }
}

void DeviceListElement::runStatusQuery() {
    // A local copy, so the network calls below run on it without holding the lock.
    PrintingDevice device;
    {
        ELEMENT_LOCK;
        status_.stage = kIdentifying;
        device = status_.device;
    }
    // 1. Identification (outside the lock: it waits for the network).
    int state = kIdentified;
    // If either skip flag is set, the device is taken as identified without asking it, and nothing
    // is posted for this step.
    if (!skipIdentification_ && !skipIdentificationForCloud_) {
        state = device.GetIdentification() ? kIdentified : kNotAnswering;
        {
            ELEMENT_LOCK;
            status_.state = state;
            // The name worker may have found the name meanwhile.
            device.SetDNSName(status_.device.GetDNSName());
            status_.device = device;
        }
        post();
    } else {
        ELEMENT_LOCK;
        status_.state = kIdentified;
    }
    // Ends with stage kEndedEarly when the device did not answer or StopWorkers was called.
    if (state != kIdentified || stopping()) {
        ELEMENT_LOCK;
        status_.stage = kEndedEarly;
        return;
    }

    // 2. Product data for the model.
    const kvcore::ProductData* product = nullptr;
    const int connection = device.GetConnectionKind();
    // Only networked connections that are not cloud print are asked for colour, duplex and status;
    // the others stop after the product-data step.
    const bool queried = connection != PrintingDevice::kNotNetworked && connection != PrintingDevice::kCloudPrint;
    {
        ELEMENT_LOCK;
        if (context_ != nullptr) {
            // A blank description selects lookup by model string; otherwise the description is
            // used, and if that lookup returns false the default product is tried. With no
            // context_, productData_ is left as it was.
            const bool byModel = device.GetDescription().IsBlank();
            if (!context_->Initialize(byModel ? kvcore::ProductContext::kByModel
                                              : kvcore::ProductContext::kByDescription,
                                      byModel ? device.GetModelString() : device.GetDescription(), productData_)) {
                context_->Initialize(kvcore::ProductContext::kDefaultProduct, CKString(), productData_);
            }
        }
        // 3. No product data: only what identification told.
        if (!productData_) {
            status_.korvanDevice = device.IsKorvanDevice();
            if (queried) {
                status_.device.SetSupportsColorPrinting(device.SupportsColorPrinting());
                status_.canDuplex = device.CanDuplex();
            }
        }
    }
    // Without product data, the result stands at what identification gave, and no status query
    // follows.
    if (!productData_) {
        post();
        ELEMENT_LOCK;
        status_.stage = kProductDataSetUp;
        return;
    }

    // 4. Product data found: the model's colour class decides colour.
    CKString modelName;
    {
        ELEMENT_LOCK;
        product = &*productData_;
        status_.statusSupported = true;
        status_.product = productData_;
        status_.korvanDevice = device.IsKorvanDevice();
        status_.colorClass = product->GetInfo(14);
        // Colour support comes only from the colour class: "Color" or "color" gives true, while a
        // blank or any other class gives false, whatever identification reported.
        status_.device.SetSupportsColorPrinting(status_.colorClass.CompareNoCase(L"Color") == 0);
        status_.stage = kProductDataSetUp;
        modelName = product->GetModelName();
    }
    post();
    // With a cloud-print device, for example, the model information is shown but no status is
    // read.
    if (!queried || stopping()) {
        return;
    }

    // 5. Duplex, and which way the status is read.
    const bool kbds = !options_.statusDocumentUrl.IsBlank() || !product->GetInfo("KBDS_SUPPORT").IsBlank();
    {
        ELEMENT_LOCK;
        status_.canDuplex = device.CanDuplex();
    }
    DeviceStatusReading reading;
    if (kbds) {
        // 6. The bidirectional service's document.
        DeviceStatusKBDS* query = nullptr;
        {
            ELEMENT_LOCK;
            // Created under the lock as a member, so the destructor can free it after joining; Run
            // below is called outside the lock so GetStatus is not held up by the network.
            statusKbds_ = std::make_unique<DeviceStatusKBDS>(context_, 2, false);
            statusKbds_->SetTimeout(options_.timeout);
            query = statusKbds_.get();
        }
        // The configured document URL takes priority; with none, the device's own address is
        // queried.
        query->Run(2, options_.statusDocumentUrl.IsBlank() ? device.GetAddress() : options_.statusDocumentUrl, product,
                   0);
        ELEMENT_LOCK;
        if (!query->Answered()) {
            // Identified, but the status could not be read: the state stays "identified".
            status_.error = CKString::FromUtf8(query->GetError());
        } else {
            // If the interpreter refuses the document, the error is set and the reading it
            // produced is still stored, with its state and tray count.
            if (!DeviceStatusInterpreter::InterpretKbdsDocument(query->GetResponseBuffer(), product, modelName,
                                                                reading)) {
                status_.error = L"the status document was refused (too large, malformed or nested too deep)";
            }
            status_.state = reading.state;
            status_.reading = reading;
            status_.trayCount = static_cast<int>(reading.trays.size());
        }
    } else {
        // 7. SNMP: installed options, then the status.
        AutoConfig* options = nullptr;
        DeviceStatusSNMP* query = nullptr;
        {
            ELEMENT_LOCK;
            autoConfig_ = std::make_unique<AutoConfig>(device.GetAddress());
            statusSnmp_ = std::make_unique<DeviceStatusSNMP>(context_, device.GetModelString(), device.GetAddress(), 2);
            // Both objects share the ThreadedBidi base, so one loop gives them the same timeout
            // and community.
            for (ThreadedBidi* bidi :
                 {static_cast<ThreadedBidi*>(autoConfig_.get()), static_cast<ThreadedBidi*>(statusSnmp_.get())}) {
                bidi->SetTimeout(options_.timeout);
                bidi->SetCommunity(options_.community);
            }
            options = autoConfig_.get();
            query = statusSnmp_.get();
        }
        options->Run(2, device.GetAddress(), product, 0);
        // Installed options are read first; the status query is skipped if StopWorkers was called
        // meanwhile.
        if (!stopping()) {
            query->Run(2, device.GetAddress(), product, 0);
        }
        std::vector<CKString> features;
        std::vector<CKString> values;
        // The option pairs are collected before the lock is taken.
        options->GetFeatureValuePairs(features, values);

        ELEMENT_LOCK;
        // Starting from the stored reading means a silent device keeps whatever status_ already
        // held, and only its state changes.
        reading = status_.reading;
        if (!query->Answered()) {
            // Identified a moment ago, silent now.
            status_.state = kNotAnswering;
        } else {
            reading.state = DeviceStatusInterpreter::StateFromAlertList(query->GetAlertList());
            reading.black = DeviceStatusInterpreter::LevelFromSnmp(query->GetBlackLevel());
            reading.cyan = DeviceStatusInterpreter::LevelFromSnmp(query->GetCyanLevel());
            reading.magenta = DeviceStatusInterpreter::LevelFromSnmp(query->GetMagentaLevel());
            reading.yellow = DeviceStatusInterpreter::LevelFromSnmp(query->GetYellowLevel());
            reading.trays = query->GetTrays();
            // Installed stapling, punching and fax options are matched by the names this product
            // uses for them.
            DeviceStatusInterpreter::ApplyFeatureValuePairs(
                features, values, AutoConfig::FeatureName(kStaplingFeature, product),
                AutoConfig::FeatureName(kPunchingFeature, product), AutoConfig::FeatureName(kFaxFeature, product),
                modelName, reading);
            status_.state = reading.state;
        }
        status_.reading = reading;
        // In both routes trayCount follows the size of reading.trays; for example, three trays
        // read give 3.
        status_.trayCount = static_cast<int>(reading.trays.size());
    }
    // 8.
    post();
}

void DeviceListElement::nameWorker() {
    try {
        CKString address;
        {
            ELEMENT_LOCK;
            const int connection = status_.device.GetConnectionKind();
            // No lookup when it is turned off or the device has no network address to resolve.
            if (!options_.lookUpName || connection == PrintingDevice::kNotNetworked ||
                connection == PrintingDevice::kCloudPrint) {
                return;
            }
            address = status_.device.GetAddress();
        }
        CKString name;
        // Stopping is checked again after the lookup, which can wait on the network, so a name
        // found after StopWorkers is dropped.
        if (stopping() || !ComsLibrary::ConvertIPAddressToDNS(address, name) || stopping()) {
            return;
        }
        CKString answered;
        if (!ComsLibrary::Ping(name, kNamePingTimeout, 1, answered)) {
            return;
        }
        {
            ELEMENT_LOCK;
            // The status worker copies this name into its own device copy before storing it, so a
            // later identification result does not overwrite it.
            status_.device.SetDNSName(name);
        }
        post();
    } catch (const std::exception&) {
        // Without the communications library there is no name to show; the status worker
        // reports why.
    }
}
