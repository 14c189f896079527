/*
 * Asks a networked printer for its identity through the communications library and chooses the
 * name it is shown under. Until GetIdentification returns true, model, description and system name
 * keep their defaults.
 */
#include "nondatamodel/printingdevice.h"

#include "utilitiesstaticlib/comslibrary.h"

PrintingDevice::PrintingDevice(CKString address, int connectionKind)
    : address_(std::move(address)), connectionKind_(connectionKind) {}

bool PrintingDevice::GetIdentification() {
    if (connectionKind_ == kNotNetworked || connectionKind_ == kCloudPrint) {
        return false;
    }
    KvComsIdentity identity{};
    if (!ComsLibrary::Identify(address_, community_, connectionKind_, timeout_, identity)) {
        return false;
    }
    // Reached only on success; a failed call leaves every field as it was.
    model_ = CKString::FromUtf8(identity.model);
    description_ = CKString::FromUtf8(identity.description);
    systemName_ = CKString::FromUtf8(identity.systemName);
    korvan_ = identity.isKorvan != 0;
    color_ = identity.isColor != 0;
    duplex_ = identity.canDuplex != 0;
    return true;
}

CKString PrintingDevice::GetDisplayName() const {
    if (!dnsName_.IsBlank()) {
        return dnsName_;
    }
    return systemName_.IsBlank() ? address_ : systemName_;
}
