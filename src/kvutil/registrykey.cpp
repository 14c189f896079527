/*
 * Offers registry-style keys on top of a per-thread UserStore. Each key holds a store key built
 * from its path, and its typed getters and setters read and write named values under it. Getters
 * return the default when a value is absent and throw when it exists with another type. Setters
 * and DeleteValue first check that the key was opened for writing.
 */
#include "kvutil/registrykey.h"

#include "kvutil/userstore.h"

#include <optional>
#include <variant>

namespace {

constexpr unsigned long kKeySetValue = 0x0002;

const char* typeName(const kvutil::StoredValue& value) {
    // Indexed by the variant's alternative index, so this list must follow the order of
    // StoredValue's alternatives.
    static constexpr const char* names[] = {"Boolean", "Long", "String", "Bytes"};
    return names[value.index()];
}

// The stored value of type T, or nothing when absent; another type is an error, never a guess.
template <class T>
std::optional<T> readTyped(const std::string& key, const CKString& name, const char* wanted) {
    std::optional<kvutil::StoredValue> stored = kvutil::UserStore::ForThisThread().Read(key, name.ToUtf8());
    if (!stored) {
        return std::nullopt;
    }
    // e.g. GetLong on a value stored as a String throws rather than returning the default.
    if (T* value = std::get_if<T>(&*stored)) {
        return std::move(*value);
    }
    KV_THROW(ExceptionRegistry, 0,
             "value '" + name.ToUtf8() + "' under '" + key + "' is " + typeName(*stored) + ", not " + wanted);
}

} // namespace

RegistryKey::RegistryKey(const CKString& path, Access access)
    : path_(path), storeKey_(kvutil::UserStore::JoinKey(path.ToUtf8(), {})), access_(access) {}

// Only the kKeySetValue bit decides: a mask of 0x0001 opens for reading, 0x0006 for reading and
// writing.
RegistryKey::RegistryKey(const CKString& path, unsigned long accessMask)
    : RegistryKey(path, (accessMask & kKeySetValue) != 0 ? Access::ReadWrite : Access::Read) {}

RegistryKey RegistryKey::OpenSubKey(const CKString& name) const {
    // The sub-key keeps this key's access mode.
    return RegistryKey(CKString::FromUtf8(kvutil::UserStore::JoinKey(storeKey_, name.ToUtf8())), access_);
}

bool RegistryKey::GetBoolean(const CKString& name, bool defaultValue) const {
    return readTyped<bool>(storeKey_, name, "Boolean").value_or(defaultValue);
}

std::int32_t RegistryKey::GetLong(const CKString& name, std::int32_t defaultValue) const {
    return readTyped<std::int32_t>(storeKey_, name, "Long").value_or(defaultValue);
}

CKString RegistryKey::GetString(const CKString& name, const CKString& defaultValue) const {
    std::optional<std::string> text = readTyped<std::string>(storeKey_, name, "String");
    return text ? CKString::FromUtf8(*text) : defaultValue;
}

ByteBuffer RegistryKey::GetBytes(const CKString& name, const ByteBuffer& defaultValue) const {
    std::optional<std::vector<std::uint8_t>> bytes = readTyped<std::vector<std::uint8_t>>(storeKey_, name, "Bytes");
    return bytes ? ByteBuffer(*bytes) : defaultValue;
}

bool RegistryKey::HasValue(const CKString& name) const {
    // True for a value of any type, so HasValue can be true while a typed getter throws.
    return kvutil::UserStore::ForThisThread().Read(storeKey_, name.ToUtf8()).has_value();
}

void RegistryKey::SetBoolean(const CKString& name, bool value) {
    requireWriteAccess("SetBoolean");
    kvutil::UserStore::ForThisThread().Write(storeKey_, name.ToUtf8(), value);
}

void RegistryKey::SetLong(const CKString& name, std::int32_t value) {
    requireWriteAccess("SetLong");
    kvutil::UserStore::ForThisThread().Write(storeKey_, name.ToUtf8(), value);
}

void RegistryKey::SetString(const CKString& name, const CKString& value) {
    requireWriteAccess("SetString");
    kvutil::UserStore::ForThisThread().Write(storeKey_, name.ToUtf8(), value.ToUtf8());
}

void RegistryKey::SetBytes(const CKString& name, const ByteBuffer& value) {
    requireWriteAccess("SetBytes");
    kvutil::UserStore::ForThisThread().Write(storeKey_, name.ToUtf8(),
                                             std::vector<std::uint8_t>(value.bytes().begin(), value.bytes().end()));
}

bool RegistryKey::DeleteValue(const CKString& name) {
    requireWriteAccess("DeleteValue");
    return kvutil::UserStore::ForThisThread().Remove(storeKey_, name.ToUtf8());
}

void RegistryKey::requireWriteAccess(const char* operation) const {
    // Access::Read is the only mode refused; the error carries kAccessDenied and names the
    // operation.
    if (access_ == Access::Read) {
        KV_THROW(ExceptionRegistry, kAccessDenied,
                 std::string(operation) + " refused: key '" + storeKey_ + "' is open for reading only");
    }
}
