/*
 * Reads and writes a user's settings through RegistryKey objects rooted at the application name,
 * opening a fresh key at the given path on each call. readOr and writeOrKeep decide whether a
 * KorvanException reaches the caller. Without throwOnError, a failed read returns the caller's
 * default and a failed write is dropped unnoticed. A write with allUsers set throws access denied
 * before any key is opened, whatever throwOnError says.
 */
#include "kvutil/user.h"

#include "kvutil/userroot.h"

#include <unistd.h>

namespace {

// Runs a read; without throwOnError a failure gives the default instead.
template <class T, class Read>
T readOr(bool throwOnError, const T& defaultValue, Read&& read) {
    // Here exceptions from opening the key or reading pass unchanged. Below, only KorvanException
    // becomes the default; other exception types still escape.
    if (throwOnError) {
        return read();
    }
    try {
        return read();
    } catch (const KorvanException&) {
        return defaultValue;
    }
}

template <class Write>
void writeOrKeep(bool allUsers, bool throwOnError, Write&& write) {
    // This throw sits outside the try below, so throwOnError cannot suppress it.
    if (allUsers) {
        KV_THROW(ExceptionRegistry, RegistryKey::kAccessDenied, "machine-wide values cannot be written by a user");
    }
    try {
        write();
    } catch (const KorvanException&) {
        // Without throwOnError, a failed write leaves the stored value as it was and the caller is
        // not told.
        if (throwOnError) {
            throw;
        }
    }
}

} // namespace

User::User(const CKString& applicationName) : applicationName_(applicationName) {}

RegistryKey User::keyFor(const CKString& path) const {
    // The key is opened with read-write access even for reads. Nothing is cached, so each call
    // opens the application key and the subkey again.
    return RegistryKey(applicationName_, RegistryKey::Access::ReadWrite).OpenSubKey(path);
}

bool User::GetUserDataBooleanFromRegistry(const CKString& path, const CKString& name, bool defaultValue,
                                          bool throwOnError) const {
    return readOr(throwOnError, defaultValue, [&] { return keyFor(path).GetBoolean(name, defaultValue); });
}

std::int32_t User::GetUserDataLongFromRegistry(const CKString& path, const CKString& name, std::int32_t defaultValue,
                                               bool throwOnError) const {
    return readOr(throwOnError, defaultValue, [&] { return keyFor(path).GetLong(name, defaultValue); });
}

CKString User::GetUserDataStringFromRegistry(const CKString& path, const CKString& name, const CKString& defaultValue,
                                             bool throwOnError) const {
    return readOr(throwOnError, defaultValue, [&] { return keyFor(path).GetString(name, defaultValue); });
}

ByteBuffer User::GetUserDataBytesFromRegistry(const CKString& path, const CKString& name, bool throwOnError) const {
    // Byte reads take no caller default; on a suppressed failure the result is an empty
    // ByteBuffer.
    return readOr(throwOnError, ByteBuffer(), [&] { return keyFor(path).GetBytes(name); });
}

void User::StoreUserDataBooleanInRegistry(const CKString& path, const CKString& name, bool allUsers, bool value,
                                          bool throwOnError) const {
    writeOrKeep(allUsers, throwOnError, [&] { keyFor(path).SetBoolean(name, value); });
}

void User::StoreUserDataLongInRegistry(const CKString& path, const CKString& name, bool allUsers, std::int32_t value,
                                       bool throwOnError) const {
    writeOrKeep(allUsers, throwOnError, [&] { keyFor(path).SetLong(name, value); });
}

void User::StoreUserDataStringInRegistry(const CKString& path, const CKString& name, bool allUsers,
                                         const CKString& value, bool throwOnError) const {
    writeOrKeep(allUsers, throwOnError, [&] { keyFor(path).SetString(name, value); });
}

void User::StoreUserDataBytesInRegistry(const CKString& path, const CKString& name, bool allUsers,
                                        const ByteBuffer& value, bool throwOnError) const {
    writeOrKeep(allUsers, throwOnError, [&] { keyFor(path).SetBytes(name, value); });
}

bool User::DeleteUserDataFromRegistry(const CKString& path, const CKString& name) const {
    // There is no throwOnError here: a failure to open the key or delete propagates, and the
    // result is whatever DeleteValue answers.
    return keyFor(path).DeleteValue(name);
}

CKString User::GetUserApplicationDirectory() { return CKString::FromUtf8(kvutil::UserRoot().string()); }

// The effective uid is tested, so a process running setuid root counts as admin even when its real
// uid is not 0.
bool User::IsThreadRunningAsAdmin() { return geteuid() == 0; }
