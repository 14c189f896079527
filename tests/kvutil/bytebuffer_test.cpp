/*
 * Tests ByteBuffer, a byte array that appends raw bytes, little-endian 32-bit values, and text as
 * UTF-16 or as one byte per character, then reads text back up to a zero terminator.
 * persistToByteStream writes a 4-byte little-endian length followed by the bytes.
 * initializeFromByteStream reads one such record and returns the bytes it used, so records can be
 * read one after another. Malformed streams throw ExceptionByteStream and leave the old contents
 * in place.
 */
#include "kvutil/bytebuffer.h"

#include "kvutil/korvanexception.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<unsigned char> bytesOf(const ByteBuffer& buffer) { return {buffer.bytes().begin(), buffer.bytes().end()}; }

} // namespace

TEST(ByteBufferTest, AppendsAndReportsItsBytes) {
    ByteBuffer buffer;
    EXPECT_EQ(buffer.getLpbyte(), nullptr);
    EXPECT_EQ(buffer.getDword(), 0u);
    const unsigned char raw[] = {1, 2, 3};
    buffer.appendLpbyte(raw, 3);
    buffer.append(static_cast<unsigned char>(4));
    buffer.appendUInt32(0x11223344);
    buffer.append(buffer); // appending itself doubles it
    // 3 + 1 + 4 = 8 bytes, which the self-append doubles to 16.
    EXPECT_EQ(buffer.getDword(), 16u);
    EXPECT_EQ(bytesOf(buffer),
              (std::vector<unsigned char>{1, 2, 3, 4, 0x44, 0x33, 0x22, 0x11, 1, 2, 3, 4, 0x44, 0x33, 0x22, 0x11}));
}

TEST(ByteBufferTest, TextIsUtf16LittleEndianAndRoundTrips) {
    ByteBuffer buffer;
    buffer.append(CKString(L"Aé\U0001F5A8"));
    // U+1F5A8 is stored as the surrogate pair D83D DDA8, each unit low byte first.
    EXPECT_EQ(bytesOf(buffer), (std::vector<unsigned char>{0x41, 0, 0xE9, 0, 0x3D, 0xD8, 0xA8, 0xDD}));
    EXPECT_EQ(buffer.getAsStringValue(), L"Aé\U0001F5A8");

    // A terminator ends the text; an odd byte and a lone surrogate do not break the read.
    const unsigned char odd[] = {0x41, 0, 0x00, 0xD8, 0x42, 0, 0, 0, 0x43, 0, 0x44};
    // The units read 0041, D800, 0042, 0000: the lone D800 becomes U+FFFD, and the zero unit ends
    // the text before 43 00 44.
    EXPECT_EQ(ByteBuffer(odd, sizeof odd).getAsStringValue(), L"A\uFFFDB");
    const unsigned char trailing[] = {0x41, 0, 0x42};
    // The odd last byte cannot form a unit and is dropped.
    EXPECT_EQ(ByteBuffer(trailing, sizeof trailing).getAsStringValue(), L"A");
}

TEST(ByteBufferTest, AsciiTextStopsAtZeroAndReplacesWideCharacters) {
    ByteBuffer buffer;
    buffer.appendAscii(CKString(L"job-42 é"));
    EXPECT_EQ(bytesOf(buffer), (std::vector<unsigned char>{'j', 'o', 'b', '-', '4', '2', ' ', '?'}));
    EXPECT_EQ(buffer.getAsStringValueFromAnsiBuffer(), L"job-42 ?");
    buffer.append(static_cast<unsigned char>(0));
    buffer.appendAscii(CKString(L"hidden"));
    // The zero byte ends the read, so "hidden" is stored but never returned.
    EXPECT_EQ(buffer.getAsStringValueFromAnsiBuffer(), L"job-42 ?");
}

TEST(ByteBufferTest, StreamsFollowEachOtherAndRoundTrip) {
    ByteBuffer first;
    first.append(CKString(L"Büro 3"));
    const ByteBuffer empty;
    ByteBuffer stream;
    first.persistToByteStream(stream);
    empty.persistToByteStream(stream);
    const std::vector<unsigned char> persisted = bytesOf(stream);
    // Six units make 12 bytes, plus a 4-byte length gives 16, and the empty buffer adds its 4-byte
    // zero length: 20.
    ASSERT_EQ(persisted.size(), 20u);
    EXPECT_EQ((std::vector<unsigned char>(persisted.begin(), persisted.begin() + 4)),
              (std::vector<unsigned char>{12, 0, 0, 0}));

    ByteBuffer a;
    ByteBuffer b;
    const std::size_t used = a.initializeFromByteStream(stream.bytes());
    EXPECT_EQ(used, 16u);
    // Reading from the returned offset picks up the second record.
    EXPECT_EQ(b.initializeFromByteStream(stream.bytes().subspan(used)), 4u);
    EXPECT_EQ(a.getAsStringValue(), L"Büro 3");
    EXPECT_TRUE(b.empty());
}

TEST(ByteBufferTest, BadStreamsAreRefusedWithoutChangingTheBuffer) {
    struct Case {
        const char* what;
        std::vector<unsigned char> stream;
    };
    const Case cases[] = {
        {"empty", {}},
        {"length field cut short", {5, 0, 0}},
        {"body cut short", {5, 0, 0, 0, 'a', 'b'}},
        {"length beyond any buffer", {0xFF, 0xFF, 0xFF, 0x7F, 'a'}},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
        {"most negative length", {0, 0, 0, 0x80}},
    };
    for (const Case& c : cases) {
        ByteBuffer buffer;
        buffer.appendAscii(CKString(L"keep"));
        // An exact-size heap copy lets the address sanitizer catch any read past the end.
        const std::vector<unsigned char> exact = c.stream;
        // Each case must throw before the buffer changes, so "keep" still reads back afterwards.
        EXPECT_THROW(buffer.initializeFromByteStream(exact.data(), exact.size()), ExceptionByteStream) << c.what;
        EXPECT_EQ(buffer.getAsStringValueFromAnsiBuffer(), L"keep") << c.what;
    }
}

TEST(ByteBufferTest, ReadUInt32RefusesShortInput) {
    const unsigned char bytes[] = {1, 0, 0, 0, 2, 0};
    std::size_t offset = 0;
    std::uint32_t value = 0;
    EXPECT_TRUE(ByteBuffer::readUInt32(bytes, offset, value));
    EXPECT_EQ(value, 1u);
    EXPECT_FALSE(ByteBuffer::readUInt32(bytes, offset, value));
    // The failed read leaves offset at 4, where the first read moved it; a start past the end also
    // fails.
    EXPECT_EQ(offset, 4u);
    offset = 99;
    EXPECT_FALSE(ByteBuffer::readUInt32(bytes, offset, value));
}
