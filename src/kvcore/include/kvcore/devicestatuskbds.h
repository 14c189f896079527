// DeviceStatusKBDS: status over the maker's bidirectional service: an XML document fetched over
// HTTP and handed back as it came; the module reads it.
//
// The document's URL: the device address itself when it is an http URL, otherwise
// "http://<address><path>" where the path is the product's KBDS_SUPPORT value when that starts
// with '/', else kDefaultPath.
#pragma once

#include "kvcore/devicestatus.h"

#include <cstddef>
#include <string>

class DeviceStatusKBDS : public DeviceStatus {
public:
    static constexpr const char* kDefaultPath = "/kbds/status.xml";
    // Larger documents are refused (the response buffer stays empty).
    static constexpr std::size_t kMaxDocumentBytes = 1 << 20;

    DeviceStatusKBDS(void* context, int mode, bool flag);

    // Never throws: a device that cannot be reached or answers badly leaves the buffer empty
    // (Answered() false; GetError() says why).
    void Run(int mode, const CKString& deviceAddress, const kvcore::ProductData* product, int flags) override;

    // The URL the document is fetched from.
    static std::string DocumentUrl(const CKString& deviceAddress, const kvcore::ProductData* product);

    const std::string& GetResponseBuffer() const { return response_; }
    const std::string& GetError() const { return error_; }
    bool GetFlag() const { return flag_; }

private:
    bool flag_;
    std::string response_;
    std::string error_;
};
