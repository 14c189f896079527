// Authenticated encryption of small secrets (passcodes, tokens) under the user's own key.
//
// The key is 32 random bytes in the file "encryption.key" of the per-user root, mode 0600,
// created when something is first sealed. A key file that other users could read or replace (any
// group or other permission bit, another owner), or that is not a regular file, is refused; so is
// opening sealed data when the key is missing: that is an error saying the stored secrets cannot
// be read, never a new key. Sealed data is the 24-byte nonce followed by the authenticated
// ciphertext; anything altered, truncated or sealed under another key is refused with
// ExceptionEncryption, never returned as garbage. Neither keys nor secrets are ever logged.
#pragma once

#include "kvutil/bytebuffer.h"
#include "kvutil/ckstring.h"
#include "kvutil/korvanexception.h"

#include <span>

KV_DEFINE_EXCEPTION(ExceptionEncryption);

class DataEncrypter {
public:
    static ByteBuffer EncryptBytes(std::span<const unsigned char> plain);
    static ByteBuffer DecryptBytes(std::span<const unsigned char> sealed);

    // Text is sealed as UTF-8.
    static ByteBuffer EncryptString(const CKString& text);
    static CKString DecryptString(const ByteBuffer& sealed);

    // The same, in base64 text for callers that store strings.
    static CKString EncryptStringToText(const CKString& text);
    static CKString DecryptStringFromText(const CKString& base64);
};
