/*
 * Fetches a status document over HTTP. Run clears earlier readings, fetches the URL from
 * DocumentUrl with the configured timeout and a byte cap, and keeps the body and marks the device
 * answered, or keeps the exception message; completion is notified in both cases.
 */
#include "kvcore/devicestatuskbds.h"

#include "kvutil/httpfetcher.h"

DeviceStatusKBDS::DeviceStatusKBDS(void* context, int mode, bool flag) : DeviceStatus(context, mode), flag_(flag) {}

std::string DeviceStatusKBDS::DocumentUrl(const CKString& deviceAddress, const kvcore::ProductData* product) {
    std::string address = deviceAddress.ToUtf8();
    if (address.rfind("http://", 0) == 0) {
        return address;
    }
    std::string path = kDefaultPath;
    if (product != nullptr) {
        const std::string configured = product->GetInfo("KBDS_SUPPORT").ToUtf8();
        if (!configured.empty() && configured.front() == '/') {
            path = configured;
        }
    }
    return "http://" + address + path;
}

void DeviceStatusKBDS::Run(int, const CKString& deviceAddress, const kvcore::ProductData* product, int) {
    resetReadings();
    response_.clear();
    error_.clear();
    HttpFetcher::Options options;
    options.timeout = GetTimeout();
    options.maxBytes = kMaxDocumentBytes;
    try {
        response_ = HttpFetcher::Get(DocumentUrl(deviceAddress, product), options);
        setAnswered(true);
    } catch (const KorvanException& failure) {
        error_ = failure.GetMessage().ToUtf8();
    }
    notifyFinished(0);
}
