/*
 * Wraps four communications-library entries. Each wrapper resolves its entry by name through
 * DelayLoadHelper into a function-local static the first time it runs, and later calls reuse that
 * pointer. Text crosses as UTF-8, and every entry reports success as nonzero.
 */
#include "utilitiesstaticlib/comslibrary.h"

#include "utilitiesstaticlib/delayloadhelper.h"

bool ComsLibrary::Identify(const CKString& address, const std::string& community, int connectionKind,
                           std::chrono::milliseconds timeout, KvComsIdentity& identity) {
    // A local static is initialized once even under concurrent first calls; if Resolve throws, the
    // static stays uninitialized and the next call tries again.
    static const auto entry = DelayLoadHelper::Resolve<KvComsIdentifyFn>("kvcoms_PrintingDevice_Identify");
    return entry(address.ToUtf8().c_str(), community.c_str(), connectionKind, static_cast<int>(timeout.count()),
                 &identity) != 0;
}

bool ComsLibrary::ConvertIPAddressToDNS(const CKString& address, CKString& name) {
    static const auto entry =
        DelayLoadHelper::Resolve<KvComsConvertIPAddressToDNSFn>("kvcoms_CIPAddress_ConvertIPAddressToDNS");
    // The entry writes at most sizeof(found) bytes into this zero-filled buffer; on failure name
    // is left unchanged.
    char found[1025] = {};
    if (entry(address.ToUtf8().c_str(), found, sizeof(found)) == 0) {
        return false;
    }
    name = CKString::FromUtf8(found);
    return true;
}

bool ComsLibrary::Ping(const CKString& address, std::chrono::milliseconds timeout, int attempts, CKString& answered) {
    static const auto entry = DelayLoadHelper::Resolve<KvComsPingFn>("kvcoms_CIPAddress_Ping");
    char found[64] = {};
    // The timeout crosses as whole milliseconds in an int; answered is set only on success.
    if (entry(address.ToUtf8().c_str(), static_cast<int>(timeout.count()), attempts, found, sizeof(found)) == 0) {
        return false;
    }
    answered = CKString::FromUtf8(found);
    return true;
}

bool ComsLibrary::ValidateIPFormat(const CKString& text, int version, bool allowPort) {
    static const auto entry = DelayLoadHelper::Resolve<KvComsValidateIPFormatFn>("kvcoms_CIPAddress_ValidateIPFormat");
    return entry(text.ToUtf8().c_str(), version, allowPort ? 1 : 0) != 0;
}
