/*
 * Seals and opens byte strings with libsodium's secretbox, using a single key kept in a file under
 * the user root. Sealing loads the key, or creates it on first use; opening only loads it. Every
 * load goes through the same checks of file type, owner, permissions and size. Sealed data is laid
 * out as the random nonce followed by the box that crypto_secretbox_easy writes. The string
 * variants convert through UTF-8, and the text variants also wrap the sealed bytes in standard
 * base64.
 */
#include "kvutil/dataencrypter.h"

#include "kvutil/userroot.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kKeyFileName = "encryption.key";
// The bytes a sealed message carries beyond its plaintext: the nonce stored in front plus the
// authentication tag.
constexpr std::size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

void requireSodium() {
    // sodium_init runs once, and its result is kept, so every later call sees the same success or
    // failure.
    static const int initialised = sodium_init();
    if (initialised < 0) {
        KV_THROW(ExceptionEncryption, 0, "the encryption library cannot start");
    }
}

// Key bytes that are wiped when no longer needed.
class SecretKey {
public:
    SecretKey() = default;
    // Copying is deleted so the key bytes live in exactly one object, whose destructor wipes them.
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey() { sodium_memzero(bytes_.data(), bytes_.size()); }
    unsigned char* data() { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

private:
    std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes_{};
};

[[noreturn]] void keyFileError(const std::filesystem::path& path, const std::string& problem, int code) {
    KV_THROW(ExceptionEncryption, code, "encryption key '" + path.string() + "': " + problem);
}

// The key is refused, not used, when anyone but its owner could have read or replaced it.
void checkKeyFile(const std::filesystem::path& path, const struct stat& status, std::size_t size) {
    if (!S_ISREG(status.st_mode)) {
        keyFileError(path, "not a regular file; refused", EINVAL);
    }
    if (status.st_uid != ::geteuid()) {
        keyFileError(path, "belongs to another user (uid " + std::to_string(status.st_uid) + "); refused", EPERM);
    }
    // Any group or other permission bit refuses the key; a file of mode 0644, for example, is
    // reported as "mode 0644".
    if ((status.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        keyFileError(path, std::string("other users can reach it (mode ") + mode + "); refused until it is mode 0600",
                     EPERM);
    }
    // The size must equal the key length exactly, so a truncated or padded file is refused before
    // anything is read.
    if (static_cast<std::size_t>(status.st_size) != size) {
        keyFileError(path, "not a key of " + std::to_string(size) + " bytes; refused", 0);
    }
}

// Reads the key; false when there is no key file. Never blocks: a FIFO or a device in the key's
// place is refused, not waited on.
bool readKey(const std::filesystem::path& path, SecretKey& key) {
    // O_NOFOLLOW makes open fail when the last path component is a symbolic link, so a link in the
    // key's place is refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Only a missing file counts as no key; any other open failure is thrown with its errno.
        if (errno == ENOENT) {
            return false;
        }
        keyFileError(path, std::strerror(errno), errno);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        keyFileError(path, std::strerror(error), error);
    }
    // The descriptor is closed before a refusal propagates.
    try {
        checkKeyFile(path, status, key.size());
    } catch (...) {
        ::close(fd);
        throw;
    }
    // After the size check a single read should fill the key; a short read is refused rather than
    // accepting a partly filled key.
    const bool complete = ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    if (!complete) {
        keyFileError(path, "cannot be read whole; refused", EIO);
    }
    return true;
}

std::filesystem::path keyPath() { return kvutil::UserRoot() / kKeyFileName; }

// Sealing makes the key when there is none yet.
void loadOrCreateKey(SecretKey& key) {
    requireSodium();
    const std::filesystem::path path = keyPath();
    if (readKey(path, key)) {
        return;
    }
    SecretKey fresh;
    crypto_secretbox_keygen(fresh.data());
    const std::string_view bytes(reinterpret_cast<const char*>(fresh.data()), fresh.size());
    // Another process may create the key at the same moment: whichever wins, both use its key.
    kvutil::CreateFileExclusively(path, bytes, 0600);
    // The key in use is always the one read back through the same checks, never the generated
    // bytes directly; fresh is wiped when it leaves scope.
    if (!readKey(path, key)) {
        keyFileError(path, "vanished after it was created", ENOENT);
    }
}

// Opening never makes a key: a new key could not open anything sealed before, and would make
// the loss of the old one silent.
void loadExistingKey(SecretKey& key) {
    requireSodium();
    const std::filesystem::path path = keyPath();
    if (!readKey(path, key)) {
        keyFileError(path, "missing, so the stored secrets cannot be read", ENOENT);
    }
}

std::span<const unsigned char> asBytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

} // namespace

ByteBuffer DataEncrypter::EncryptBytes(std::span<const unsigned char> plain) {
    SecretKey key;
    loadOrCreateKey(key);
    // Example: with libsodium's 24-byte nonce and 16-byte tag, a 10-byte plaintext seals to 50
    // bytes.
    std::vector<unsigned char> sealed(kOverhead + plain.size());
    unsigned char* nonce = sealed.data();
    // Each message gets a fresh random nonce, written in front of the box so DecryptBytes can find
    // it.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, plain.data(), plain.size(), nonce, key.data());
    return ByteBuffer(sealed);
}

ByteBuffer DataEncrypter::DecryptBytes(std::span<const unsigned char> sealed) {
    // Checked before the key is loaded, so a short input is refused without touching the key file,
    // and the subtraction of the tag size below cannot wrap.
    if (sealed.size() < kOverhead) {
        KV_THROW(ExceptionEncryption, 0, "encrypted data is too short; refused");
    }
    SecretKey key;
    loadExistingKey(key);
    const unsigned char* nonce = sealed.data();
    const std::span<const unsigned char> box = sealed.subspan(crypto_secretbox_NONCEBYTES);
    std::vector<unsigned char> plain(box.size() - crypto_secretbox_MACBYTES);
    // open_easy verifies the tag before writing output; a nonzero result means the data was
    // altered or the key differs.
    if (crypto_secretbox_open_easy(plain.data(), box.data(), box.size(), nonce, key.data()) != 0) {
        KV_THROW(ExceptionEncryption, 0,
                 "encrypted data is damaged or was sealed under another key (was the encryption key replaced?); "
                 "the stored secret cannot be read");
    }
    ByteBuffer result(plain);
    // The plaintext vector is wiped once the result has been built from it.
    sodium_memzero(plain.data(), plain.size());
    return result;
}

ByteBuffer DataEncrypter::EncryptString(const CKString& text) {
    std::string utf8 = text.ToUtf8();
    ByteBuffer sealed = EncryptBytes(asBytes(utf8));
    // The UTF-8 copy of the text is wiped once it has been sealed.
    sodium_memzero(utf8.data(), utf8.size());
    return sealed;
}

CKString DataEncrypter::DecryptString(const ByteBuffer& sealed) {
    const ByteBuffer plain = DecryptBytes(sealed.bytes());
    return CKString::FromUtf8(std::string_view(reinterpret_cast<const char*>(plain.getLpbyte()), plain.size()));
}

CKString DataEncrypter::EncryptStringToText(const CKString& text) {
    requireSodium();
    const ByteBuffer sealed = EncryptString(text);
    // The encoded length includes a terminating zero, which the resize to strlen then cuts off.
    std::string base64(sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(base64.data(), base64.size(), sealed.getLpbyte(), sealed.size(), sodium_base64_VARIANT_ORIGINAL);
    base64.resize(std::strlen(base64.c_str()));
    return CKString::FromUtf8(base64);
}

CKString DataEncrypter::DecryptStringFromText(const CKString& base64) {
    requireSodium();
    const std::string text = base64.ToUtf8();
    // Upper bound on the decoded size: every four characters give at most three bytes, plus slack,
    // so 8 characters allot 9 bytes for at most 6.
    std::vector<unsigned char> sealed(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    // With no ignored characters and no end pointer, any character outside the base64 alphabet
    // makes decoding fail.
    if (sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
        KV_THROW(ExceptionEncryption, 0, "encrypted text is not valid base64; refused");
    }
    // Trims the buffer to the bytes actually decoded.
    sealed.resize(length);
    return DecryptString(ByteBuffer(sealed));
}
