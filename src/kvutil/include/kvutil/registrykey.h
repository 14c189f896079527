// A key of the per-user store, opened for reading or for reading and writing. Keys exist
// implicitly: opening one that holds no values succeeds and every getter gives its default.
#pragma once

#include "kvutil/bytebuffer.h"
#include "kvutil/ckstring.h"
#include "kvutil/korvanexception.h"

#include <cstdint>

// Failures of the per-user store; the code is the store's result code, or kRegistryAccessDenied.
KV_DEFINE_EXCEPTION(ExceptionRegistry);

class RegistryKey {
public:
    enum class Access { Read, ReadWrite };

    // Code of the exception raised when a read-only key is asked to write (the platform's value).
    static constexpr long kAccessDenied = 5;

    // `path` is backslash-separated, e.g. "PrinterDriver\\Preferences".
    RegistryKey(const CKString& path, Access access);
    // With the platform's access mask: a mask holding KEY_SET_VALUE (0x0002) may write.
    RegistryKey(const CKString& path, unsigned long accessMask);

    RegistryKey OpenSubKey(const CKString& name) const;

    const CKString& GetPath() const { return path_; }
    bool IsReadOnly() const { return access_ == Access::Read; }

    // Each getter gives `defaultValue` when the value is absent and raises ExceptionRegistry when
    // the value has another type or the store fails.
    bool GetBoolean(const CKString& name, bool defaultValue) const;
    std::int32_t GetLong(const CKString& name, std::int32_t defaultValue) const;
    CKString GetString(const CKString& name, const CKString& defaultValue) const;
    ByteBuffer GetBytes(const CKString& name, const ByteBuffer& defaultValue = {}) const;
    bool HasValue(const CKString& name) const;

    // Each setter is one durable transaction; a read-only key raises ExceptionRegistry.
    void SetBoolean(const CKString& name, bool value);
    void SetLong(const CKString& name, std::int32_t value);
    void SetString(const CKString& name, const CKString& value);
    void SetBytes(const CKString& name, const ByteBuffer& value);
    // Answers whether the value was there.
    bool DeleteValue(const CKString& name);

private:
    void requireWriteAccess(const char* operation) const;

    CKString path_;
    std::string storeKey_;
    Access access_;
};
