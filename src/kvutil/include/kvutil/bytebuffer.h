// ByteBuffer: growable bytes held by value.
//
// Text kept in a buffer is UTF-16LE (append(CKString) / getAsStringValue), so persisted bytes
// do not depend on the width of wchar_t. Narrow text (appendAscii /
// getAsStringValueFromAnsiBuffer) is single bytes.
//
// Byte-stream layout (persistToByteStream / initializeFromByteStream), little-endian:
//   offset 0: length, 32-bit signed, the number of bytes that follow (0 .. 2^31-1)
//   offset 4: the bytes
// Several streams may follow one another; initializeFromByteStream reports how many bytes it
// used so the next one can be read.
#pragma once

#include "kvutil/ckstring.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(const unsigned char* data, std::size_t size);
    explicit ByteBuffer(std::span<const unsigned char> bytes);

    void append(const void* data, std::size_t size);
    void append(const ByteBuffer& other);
    void append(unsigned char byte);
    // The text as UTF-16LE, without a terminator.
    void append(const CKString& text);
    // The text as single bytes, without a terminator; characters beyond 7-bit ASCII become '?'.
    void appendAscii(const CKString& text);
    void appendLpbyte(const unsigned char* data, std::uint32_t size);
    void appendUInt32(std::uint32_t value); // little-endian

    // The bytes (null when empty) and their number.
    unsigned char* getLpbyte() { return bytes_.empty() ? nullptr : bytes_.data(); }
    const unsigned char* getLpbyte() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    std::uint32_t getDword() const { return static_cast<std::uint32_t>(bytes_.size()); }
    std::span<const unsigned char> bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    void clear() { bytes_.clear(); }

    // The bytes read as UTF-16LE text, up to the first zero character; an odd last byte is
    // ignored and unpaired surrogates become U+FFFD.
    CKString getAsStringValue() const;
    // The bytes read as narrow UTF-8 text, up to the first zero byte.
    CKString getAsStringValueFromAnsiBuffer() const;

    // Appends this buffer to the stream in the layout above.
    void persistToByteStream(ByteBuffer& stream) const;
    // Replaces the content with the stream at the start of the given bytes and returns the
    // number of bytes used. A truncated stream, a negative length or one running past the end
    // throws ExceptionByteStream and leaves this buffer unchanged; nothing beyond the given
    // bytes is read.
    std::size_t initializeFromByteStream(std::span<const unsigned char> stream);
    std::size_t initializeFromByteStream(const unsigned char* stream, std::size_t available);

    // Reads a little-endian 32-bit value at offset and moves offset past it; false (offset
    // unchanged) when fewer than four bytes remain.
    static bool readUInt32(std::span<const unsigned char> bytes, std::size_t& offset, std::uint32_t& value);

    friend bool operator==(const ByteBuffer&, const ByteBuffer&) = default;

private:
    std::vector<unsigned char> bytes_;
};
