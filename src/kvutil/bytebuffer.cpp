/*
 * Holds a growable byte vector and reads and writes it in fixed little-endian layouts. These cover
 * text as UTF-16LE or ASCII, 32-bit values, and a length-prefixed byte stream that
 * persistToByteStream writes and initializeFromByteStream reads back. Text conversions put U+FFFD
 * in place of code points UTF-16 cannot carry on the way in, and in place of unpaired surrogates
 * on the way out.
 */
#include "kvutil/bytebuffer.h"

#include "kvutil/korvanexception.h"

#include <algorithm>
#include <limits>

namespace {

// The byte-stream prefix is a 32-bit little-endian count of the bytes that follow.
constexpr std::size_t kLengthFieldSize = 4;
constexpr wchar_t kReplacementChar = 0xFFFD;

void appendUtf16Unit(std::vector<unsigned char>& out, std::uint32_t unit) {
    out.push_back(static_cast<unsigned char>(unit & 0xFF));
    out.push_back(static_cast<unsigned char>(unit >> 8));
}

} // namespace

ByteBuffer::ByteBuffer(const unsigned char* data, std::size_t size) { append(data, size); }

ByteBuffer::ByteBuffer(std::span<const unsigned char> bytes) : bytes_(bytes.begin(), bytes.end()) {}

void ByteBuffer::append(const void* data, std::size_t size) {
    // A null pointer appends nothing even with a nonzero size.
    if (data == nullptr || size == 0) {
        return;
    }
    const auto* first = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), first, first + size);
}

void ByteBuffer::append(const ByteBuffer& other) {
    // Copy first: other may be this buffer.
    const std::vector<unsigned char> copy = other.bytes_;
    bytes_.insert(bytes_.end(), copy.begin(), copy.end());
}

void ByteBuffer::append(unsigned char byte) { bytes_.push_back(byte); }

void ByteBuffer::append(const CKString& text) {
    for (wchar_t c : text.str()) {
        auto code = static_cast<std::uint32_t>(c);
        // Surrogate values held in a wchar_t, or values beyond Unicode, become U+FFFD, so every
        // unit written forms valid UTF-16.
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            code = kReplacementChar;
        }
        if (code < 0x10000) {
            appendUtf16Unit(bytes_, code);
        } else {
            // Example U+1F600: minus 0x10000 is 0xF600; high 0xD800 + 0x3D = 0xD83D, low 0xDC00 +
            // 0x200 = 0xDE00.
            code -= 0x10000;
            appendUtf16Unit(bytes_, 0xD800 + (code >> 10));
            appendUtf16Unit(bytes_, 0xDC00 + (code & 0x3FF));
        }
    }
}

void ByteBuffer::appendAscii(const CKString& text) {
    for (wchar_t c : text.str()) {
        // Anything outside 0 to 0x7F becomes '?'; the c >= 0 test covers a signed wchar_t.
        bytes_.push_back(c >= 0 && c < 0x80 ? static_cast<unsigned char>(c) : static_cast<unsigned char>('?'));
    }
}

// Only the bytes are appended; no length goes in front.
void ByteBuffer::appendLpbyte(const unsigned char* data, std::uint32_t size) { append(data, size); }

void ByteBuffer::appendUInt32(std::uint32_t value) {
    // Lowest byte first: 0x01020304 gives 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes_.push_back(static_cast<unsigned char>(value >> shift));
    }
}

CKString ByteBuffer::getAsStringValue() const {
    std::wstring text;
    // An odd trailing byte is ignored, and a zero unit ends the text early.
    const std::size_t units = bytes_.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t unit = bytes_[2 * i] | (bytes_[2 * i + 1] << 8);
        if (unit == 0) {
            break;
        }
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (high && i + 1 < units) {
            const std::uint32_t next = bytes_[2 * i + 2] | (bytes_[2 * i + 3] << 8);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        // A lone high or low surrogate becomes U+FFFD.
        text += (high || low) ? kReplacementChar : static_cast<wchar_t>(unit);
    }
    return CKString(std::move(text));
}

CKString ByteBuffer::getAsStringValueFromAnsiBuffer() const {
    // The bytes up to the first zero, or all of them when there is none, are read as UTF-8.
    const auto end = std::find(bytes_.begin(), bytes_.end(), 0);
    return CKString::FromUtf8(std::string(bytes_.begin(), end));
}

void ByteBuffer::persistToByteStream(ByteBuffer& stream) const {
    // The length must fit a non-negative int32, because the reader takes the field as signed.
    if (bytes_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        KV_THROW(ExceptionByteStream, 0, L"buffer too large for a byte stream");
    }
    const ByteBuffer copy = *this; // the stream may be this buffer
    // Length first, then the body: bytes AA BB become 02 00 00 00 AA BB.
    stream.appendUInt32(static_cast<std::uint32_t>(copy.bytes_.size()));
    stream.append(copy);
}

std::size_t ByteBuffer::initializeFromByteStream(std::span<const unsigned char> stream) {
    std::size_t offset = 0;
    std::uint32_t field = 0;
    if (!readUInt32(stream, offset, field)) {
        KV_THROW(ExceptionByteStream, 1, L"byte stream shorter than its length field");
    }
    // Read as signed, a field of 0x80000000 or more shows as negative and is refused, matching the
    // writer's limit.
    const auto length = static_cast<std::int32_t>(field);
    if (length < 0) {
        KV_THROW(ExceptionByteStream, 2, L"byte stream with a negative length");
    }
    // After readUInt32 the offset is at most the size, so this subtraction cannot wrap.
    if (static_cast<std::size_t>(length) > stream.size() - offset) {
        KV_THROW(ExceptionByteStream, 3, L"byte stream length runs past its end");
    }
    const auto body = stream.subspan(offset, static_cast<std::size_t>(length));
    bytes_.assign(body.begin(), body.end());
    // Returns the bytes consumed, 4 plus the length, so a caller can read the next item right
    // after it.
    return offset + body.size();
}

std::size_t ByteBuffer::initializeFromByteStream(const unsigned char* stream, std::size_t available) {
    // A null pointer counts as empty, which then fails as shorter than the length field.
    if (stream == nullptr) {
        available = 0;
    }
    return initializeFromByteStream(std::span<const unsigned char>(stream, available));
}

bool ByteBuffer::readUInt32(std::span<const unsigned char> bytes, std::size_t& offset, std::uint32_t& value) {
    // Checking offset > size first keeps size - offset from wrapping.
    if (offset > bytes.size() || bytes.size() - offset < kLengthFieldSize) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < kLengthFieldSize; ++i) {
        value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    }
    offset += kLengthFieldSize;
    return true;
}
