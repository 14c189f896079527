/*
 * Exposes the kvcoms classes through plain C entry points. Each entry checks its pointers, builds
 * the C++ object from the UTF-8 text, and copies results into caller buffers through copyText. A
 * std::exception becomes 0, so no exception crosses the C boundary. The entries share no state.
 */
#include "kvcoms/kvcomsapi.h"

#include "kvcoms/cipaddress.h"
#include "kvcoms/printingdevice.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

// Truncates to size-1 bytes and always terminates the buffer. With a size of 512, at most 511
// bytes are copied. A null buffer or a size of 0 writes nothing.
void copyText(const std::string& text, char* out, size_t size) {
    if (out == nullptr || size == 0) {
        return;
    }
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

} // namespace

extern "C" int kvcoms_PrintingDevice_Identify(const char* address, const char* community, int connectionKind,
                                              int timeoutMs, KvComsIdentity* identity) {
    if (address == nullptr || identity == nullptr) {
        return 0;
    }
    *identity = KvComsIdentity{};
    try {
        kvcoms::PrintingDevice device(CKString::FromUtf8(address), connectionKind);
        if (community != nullptr) {
            device.SetCommunity(community);
        }
        // A zero or negative timeout falls back to 3000 ms. Ping, unlike this entry, passes its
        // timeout through unchanged.
        device.SetTimeout(std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 3000));
        if (!device.GetIdentification()) {
            return 0;
        }
        copyText(device.GetModelString().ToUtf8(), identity->model, sizeof(identity->model));
        copyText(device.GetDescription().ToUtf8(), identity->description, sizeof(identity->description));
        copyText(device.GetSystemName().ToUtf8(), identity->systemName, sizeof(identity->systemName));
        identity->isKorvan = device.IsKorvanDevice() ? 1 : 0;
        identity->isColor = device.SupportsColorPrinting() ? 1 : 0;
        identity->canDuplex = device.CanDuplex() ? 1 : 0;
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

extern "C" int kvcoms_CIPAddress_ConvertIPAddressToDNS(const char* address, char* name, size_t nameSize) {
    if (address == nullptr) {
        return 0;
    }
    try {
        CKString found;
        if (!kvcoms::CIPAddress::ConvertIPAddressToDNS(CKString::FromUtf8(address), found)) {
            return 0;
        }
        // A null or zero-size name buffer still returns 1 when the lookup succeeded. Only the copy
        // is skipped.
        copyText(found.ToUtf8(), name, nameSize);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

extern "C" int kvcoms_CIPAddress_Ping(const char* address, int timeoutMs, int attempts, char* answered,
                                      size_t answeredSize) {
    if (address == nullptr) {
        return 0;
    }
    try {
        CKString found;
        const kvcoms::CIPAddress target(CKString::FromUtf8(address));
        if (!target.Ping(std::chrono::milliseconds(timeoutMs), attempts, found)) {
            return 0;
        }
        copyText(found.ToUtf8(), answered, answeredSize);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

extern "C" int kvcoms_CIPAddress_ValidateIPFormat(const char* text, int version, int allowPort) {
    if (text == nullptr) {
        return 0;
    }
    try {
        return kvcoms::CIPAddress::ValidateIPFormat(CKString::FromUtf8(text), version, allowPort != 0) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
