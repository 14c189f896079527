// The user's values of one application (e.g. "PrinterDriver"), kept in the per-user store under
// the application's key: `path` names a sub-key below it and `name` the value.
//
// Getters give `defaultValue` when the value is absent. With `throwOnError` (the default) a
// failing store or a value of another type raises ExceptionRegistry; without it the getter gives
// the default and a setter leaves the previous value. Cheap to create: every User of a thread
// shares one connection to the store.
#pragma once

#include "kvutil/ckstring.h"
#include "kvutil/registrykey.h"

#include <cstdint>

class User {
public:
    explicit User(const CKString& applicationName);

    bool GetUserDataBooleanFromRegistry(const CKString& path, const CKString& name, bool defaultValue,
                                        bool throwOnError = true) const;
    std::int32_t GetUserDataLongFromRegistry(const CKString& path, const CKString& name, std::int32_t defaultValue,
                                             bool throwOnError = true) const;
    CKString GetUserDataStringFromRegistry(const CKString& path, const CKString& name, const CKString& defaultValue,
                                           bool throwOnError = true) const;
    ByteBuffer GetUserDataBytesFromRegistry(const CKString& path, const CKString& name, bool throwOnError = true) const;

    // `allUsers` asks for the machine-wide value, which this per-user store does not hold: such a
    // write is refused with ExceptionRegistry (even without throwOnError, so it is never lost silently).
    void StoreUserDataBooleanInRegistry(const CKString& path, const CKString& name, bool allUsers, bool value,
                                        bool throwOnError = true) const;
    void StoreUserDataLongInRegistry(const CKString& path, const CKString& name, bool allUsers, std::int32_t value,
                                     bool throwOnError = true) const;
    void StoreUserDataStringInRegistry(const CKString& path, const CKString& name, bool allUsers, const CKString& value,
                                       bool throwOnError = true) const;
    void StoreUserDataBytesInRegistry(const CKString& path, const CKString& name, bool allUsers,
                                      const ByteBuffer& value, bool throwOnError = true) const;
    // Answers whether the value was there.
    bool DeleteUserDataFromRegistry(const CKString& path, const CKString& name) const;

    const CKString& GetApplicationName() const { return applicationName_; }

    // The per-user root folder (created when missing), where the user's files live.
    static CKString GetUserApplicationDirectory();
    static bool IsThreadRunningAsAdmin();

private:
    RegistryKey keyFor(const CKString& path) const;

    CKString applicationName_;
};
