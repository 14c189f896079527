/*
 * Tests the image reading and writing layer by round trips and by damaged input. Pictures encoded
 * by ImageWriter are decoded again by ImageReader and compared, and byte-level edits to PNG and
 * JPEG files check that truncated, corrupted or oversized data raises ImageError with a readable
 * message. Small helpers walk JPEG segments to find the scan data and the frame header, and a
 * seeded generator makes noisy pictures whose scan data is long. The last tests cover the reader's
 * pixel limit, choosing a format from a file extension, errors for folders and endless files, and
 * AtomicFile's commit-or-keep behaviour.
 */
#include "hosttesting.h"

#include "atomicfile.h"
#include "imageerror.h"
#include "inputfile.h"

#include <gtest/gtest.h>

using namespace hosttest;
using kvhost::ImageError;
using kvhost::ImageFormat;
using kvhost::ImageReader;
using kvhost::ImageWriter;
using kvhost::RgbImage;

namespace {

// An orientation tag (rotate 90) in the camera metadata of a JPEG.
kvhost::JpegMarker orientationMarker() {
    return {0xE1, {'E',  'x',  'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                   0x12, 0x01, 3,   0,   1, 0, 0,   0,   6,  0, 0, 0, 0, 0, 0, 0}};
}

TEST(ImageFiles, PngKeepsEveryPixelAndTheAlpha) {
    // Runs once without and once with an alpha channel; PNG is lossless, so every RGB sample and
    // every alpha sample must come back unchanged.
    for (bool alpha : {false, true}) {
        const RgbImage picture = testPicture(23, 17, alpha);
        const RgbImage back = ImageReader().decode(ImageWriter::encode(picture, ImageFormat::Png));
        EXPECT_EQ(back.width, 23);
        EXPECT_EQ(back.height, 17);
        EXPECT_EQ(back.rgb, picture.rgb);
        EXPECT_EQ(back.alpha, picture.alpha);
    }
}

TEST(ImageFiles, JpegKeepsSizeColoursAndMetadata) {
    RgbImage picture = testPicture(40, 24);
    picture.markers.push_back(orientationMarker());
    const RgbImage back = ImageReader().decode(ImageWriter::encode(picture, ImageFormat::Jpeg));
    EXPECT_EQ(back.width, 40);
    EXPECT_EQ(back.height, 24);
    ASSERT_EQ(back.rgb.size(), picture.rgb.size());
    // JPEG is lossy, so the pictures are compared by the mean absolute difference per sample,
    // truncated by integer division: a total of 43000 over the 40 x 24 x 3 = 2880 samples gives 14
    // and passes.
    long difference = 0;
    for (std::size_t i = 0; i < back.rgb.size(); ++i) {
        difference += std::abs(back.rgb[i] - picture.rgb[i]);
    }
    EXPECT_LT(difference / static_cast<long>(back.rgb.size()), 16) << "lossy, but the same picture";
    // The metadata marker must survive the JPEG round trip exactly once, with its code and its
    // bytes untouched.
    ASSERT_EQ(back.markers.size(), 1u);
    EXPECT_EQ(back.markers[0].code, 0xE1);
    EXPECT_EQ(back.markers[0].data, orientationMarker().data);
}

TEST(ImageFiles, PngCarriesTheCameraMetadataOfAJpeg) {
    RgbImage picture = testPicture(16, 8);
    picture.markers.push_back(orientationMarker());
    const std::vector<std::uint8_t> png = ImageWriter::encode(picture, ImageFormat::Png);
    const std::string bytes(png.begin(), png.end());
    // Finds the chunk type in the raw bytes; the chunk data follows the four type bytes, and the
    // length sits in the four bytes before them.
    const std::size_t chunk = bytes.find("eXIf");
    ASSERT_NE(chunk, std::string::npos);
    const std::vector<std::uint8_t> exif = orientationMarker().data;
    // The PNG chunk holds the metadata without the six-byte "Exif\0\0" prefix that the JPEG marker
    // starts with, so the 32 marker bytes become 26 chunk bytes.
    const std::vector<std::uint8_t> tiff(exif.begin() + 6, exif.end());
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin() + chunk + 4, png.begin() + chunk + 4 + tiff.size()), tiff);
    // The length is a big-endian four-byte field, so here its last byte alone equals 26.
    EXPECT_EQ(png[chunk - 1], tiff.size()) << "chunk length";
    // Adding the metadata chunk must not disturb the pixels.
    EXPECT_EQ(ImageReader().decode(png).rgb, picture.rgb);
}

TEST(ImageFiles, BrokenPicturesAreErrors) {
    const std::vector<std::uint8_t> png = ImageWriter::encode(testPicture(64, 64), ImageFormat::Png);
    const std::vector<std::uint8_t> jpeg = ImageWriter::encode(testPicture(64, 64), ImageFormat::Jpeg);
    // Empty input, a foreign signature, a PNG signature with nothing after it, a JPEG cut after
    // three bytes, and PNG and JPEG files cut in half; each must fail with ImageError rather than
    // return a partial picture.
    const std::vector<std::vector<std::uint8_t>> broken = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
        std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2),
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 3),
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2),
    };
    for (std::size_t i = 0; i < broken.size(); ++i) {
        EXPECT_THROW(ImageReader().decode(broken[i]), ImageError) << "case " << i;
    }
}

// Where the entropy-coded data of a baseline JPEG starts (after the start-of-scan header) and
// where it ends (at the end-of-image marker).
std::pair<std::size_t, std::size_t> jpegScan(const std::vector<std::uint8_t>& jpeg) {
    // Starts after the two-byte start-of-image marker; each segment is 0xFF, a code byte, then a
    // big-endian length that counts itself but not the two marker bytes, hence the step of 2 +
    // length.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::size_t length = (std::size_t{jpeg[at + 2]} << 8) | jpeg[at + 3];
        if (jpeg[at + 1] == 0xDA) {
            // Takes the scan to end two bytes before the end of the file, where the end-of-image
            // marker is expected.
            return {at + 2 + length, jpeg.size() - 2};
        }
        at += 2 + length;
    }
    // Reached when a byte other than 0xFF turns up before the start of scan, or the bytes run out;
    // the empty range at the end of the file makes the caller's scan < end check fail.
    ADD_FAILURE() << "no scan in the JPEG";
    return {jpeg.size(), jpeg.size()};
}

// The JPEG with its frame header claiming another size.
std::vector<std::uint8_t> withJpegSize(std::vector<std::uint8_t> jpeg, int width, int height) {
    // Nine bytes are needed to reach the width field; if no baseline frame header is found, the
    // bytes come back unchanged.
    for (std::size_t at = 2; at + 9 <= jpeg.size() && jpeg[at] == 0xFF;) {
        if (jpeg[at + 1] == 0xC0) {
            // After the marker and the length, the frame header holds one precision byte, then
            // height and width as big-endian 16-bit numbers at offsets 5 to 8.
            jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<std::uint8_t>(height);
            jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<std::uint8_t>(width);
            break;
        }
        at += 2 + ((std::size_t{jpeg[at + 2]} << 8) | jpeg[at + 3]);
    }
    return jpeg;
}

// Returns the ImageError message, or "decoded" when decoding succeeds, so tests can compare text;
// exceptions of other types pass through.
std::string decodeError(const std::vector<std::uint8_t>& bytes) {
    try {
        ImageReader().decode(bytes);
    } catch (const ImageError& e) {
        return e.what();
    }
    return "decoded";
}

// A noisy picture, so that its scan data is long and every part of it matters.
RgbImage noisyPicture(int width, int height) {
    RgbImage picture = testPicture(width, height);
    // The fixed seed makes the noise, and so the encoded file, the same on every run.
    std::uint32_t state = 12345;
    for (std::uint8_t& sample : picture.rgb) {
        state = state * 1103515245u + 12345u;
        // XOR with six bits of the generator changes each sample by up to 63, which makes the
        // encoder spend many bytes on the scan.
        sample = static_cast<std::uint8_t>(sample ^ ((state >> 16) & 0x3F));
    }
    return picture;
}

TEST(ImageFiles, DamagedJpegScanDataIsRefusedNotFilledWithGrey) {
    const std::vector<std::uint8_t> jpeg = ImageWriter::encode(noisyPicture(256, 256), ImageFormat::Jpeg);
    const auto [scan, end] = jpegScan(jpeg);
    ASSERT_LT(scan, end);

    // The start of the scan data, then a proper end-of-image marker.
    std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<long>(scan + (end - scan) / 10));
    cut.insert(cut.end(), {0xFF, 0xD9});

    // Bytes inside the scan turned into markers and into garbage.
    std::vector<std::uint8_t> marker = jpeg;
    // 0xFF 0xD0 is a restart marker code, placed in the middle of the scan where none belongs.
    marker[scan + (end - scan) / 2] = 0xFF;
    marker[scan + (end - scan) / 2 + 1] = 0xD0;
    std::vector<std::uint8_t> flipped = jpeg;
    // Inverts single bytes at 30, 40, 50, 60 and 70 percent of the way through the scan.
    for (int k = 3; k < 8; ++k) {
        flipped[scan + (end - scan) * k / 10] ^= 0xFF;
    }

    // A header for 16000 x 16000 pixels with 4,000 zero bytes of scan data.
    std::vector<std::uint8_t> huge =
        withJpegSize(std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + scan), 16000, 16000);
    huge.insert(huge.end(), 4000, 0);
    huge.insert(huge.end(), {0xFF, 0xD9});

    // Holds references to the four vectors above, which live until the end of the test.
    const struct {
        const char* name;
        const std::vector<std::uint8_t>& bytes;
    } cases[] = {{"cut", cut}, {"marker", marker}, {"flipped", flipped}, {"huge", huge}};
    for (const auto& c : cases) {
        const std::string error = decodeError(c.bytes);
        // Every damaged file must fail with the reader's JPEG error text instead of decoding.
        EXPECT_NE(error.find("unreadable JPEG: Corrupt JPEG data"), std::string::npos) << c.name << ": " << error;
    }
    // The undamaged file decodes, so the failures above come from the damage alone.
    EXPECT_EQ(decodeError(jpeg), "decoded");
}

TEST(ImageFiles, HeadersPromisingHugePicturesWithoutTheDataAreRefused) {
    // 16384 x 16384 RGBA with a few bytes of pixel data: refused before any pixel memory is taken.
    std::vector<std::uint8_t> png = ImageWriter::encode(testPicture(4, 4, true), ImageFormat::Png);
    // Offsets 16 and 20 are the width and height of the header chunk, which follows the 8-byte
    // signature, the 4-byte length and the 4-byte type; 00 00 40 00 read big-endian is 16384.
    for (std::size_t at : {16u, 20u}) {
        png[at] = 0;
        png[at + 1] = 0;
        png[at + 2] = 0x40;
        png[at + 3] = 0;
    }
    // The header's checksum covers the size.
    const std::uint32_t crc = [&] {
        std::uint32_t c = 0xFFFFFFFFu;
        // The standard CRC-32, computed bit by bit over bytes 12 to 28: the four type bytes and
        // the 13 data bytes of the header chunk.
        for (std::size_t i = 12; i < 29; ++i) {
            c ^= png[i];
            for (int bit = 0; bit < 8; ++bit) {
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            }
        }
        return ~c;
    }();
    // Stores the checksum big-endian right after the chunk data, so the header passes its checksum
    // and the reader has to reject the size itself.
    for (int i = 0; i < 4; ++i) {
        png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    // The message must give both the size of the pixel data and the claimed 16384 x 16384.
    EXPECT_NE(decodeError(png).find("the PNG picture is truncated: "), std::string::npos) << decodeError(png);
    EXPECT_NE(decodeError(png).find(" bytes of pixel data cannot fill 16384 x 16384 pixels"), std::string::npos);

    // The same size in a JPEG header with no scan data at all.
    const std::vector<std::uint8_t> jpeg = ImageWriter::encode(testPicture(16, 16), ImageFormat::Jpeg);
    // Headers only, cut at the start of the scan data, with the frame resized and an end-of-image
    // marker appended straight after.
    std::vector<std::uint8_t> header = withJpegSize(
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpegScan(jpeg).first)), 16384, 16384);
    header.insert(header.end(), {0xFF, 0xD9});
    EXPECT_NE(decodeError(header).find("unreadable JPEG: Corrupt JPEG data"), std::string::npos) << decodeError(header);
}

TEST(ImageFiles, PicturesOverThePixelLimitAreRefused) {
    const std::vector<std::uint8_t> png = ImageWriter::encode(testPicture(50, 40), ImageFormat::Png);
    // 50 x 40 = 2000 pixels: a limit of exactly 2000 passes and 1999 fails, so the limit is
    // inclusive.
    EXPECT_NO_THROW(ImageReader(2000).decode(png));
    EXPECT_THROW(ImageReader(1999).decode(png), ImageError);
}

TEST(ImageFiles, OutputFormatComesFromTheExtension) {
    // The extension is matched regardless of case.
    EXPECT_EQ(ImageWriter::formatForPath("a/b.PNG"), ImageFormat::Png);
    EXPECT_EQ(ImageWriter::formatForPath("b.jpg"), ImageFormat::Jpeg);
    EXPECT_EQ(ImageWriter::formatForPath("b.Jpeg"), ImageFormat::Jpeg);
    // An unknown extension, or ".png" on a folder name rather than on the last part of the path,
    // gives no format.
    EXPECT_FALSE(ImageWriter::formatForPath("b.gif"));
    EXPECT_FALSE(ImageWriter::formatForPath("dir.png/picture"));
}

TEST(ImageFiles, AFolderOrAnEndlessFileIsNamedInTheError) {
    const std::filesystem::path folder = scratchFolder();
    try {
        // FAIL is reached only if readFile returns instead of throwing.
        ImageReader().readFile(folder.string());
        FAIL();
    } catch (const ImageError& e) {
        EXPECT_EQ(std::string(e.what()), "picture '" + folder.string() + "' is a folder, not a file");
    }
    try {
        // /dev/zero never ends, so reading stops at the 1000-byte limit and the error uses the
        // given label.
        kvhost::InputFile::read("/dev/zero", 1000, "picture");
        FAIL();
    } catch (const ImageError& e) {
        EXPECT_EQ(std::string(e.what()), "picture '/dev/zero' is larger than 1000 bytes");
    }
}

TEST(AtomicFile, AbandonedWriteLeavesTheOldFileAndNoTemporary) {
    const std::filesystem::path folder = scratchFolder();
    const std::filesystem::path target = folder / "out.png";
    writeBytes(target, {1, 2, 3});
    {
        // Destroyed without commit, so the write is abandoned.
        kvhost::AtomicFile file(target.string());
        file.write(std::vector<std::uint8_t>{9, 9});
    }
    // The old contents survive the abandoned write.
    EXPECT_EQ(readBytes(target), (std::vector<std::uint8_t>{1, 2, 3}));
    {
        kvhost::AtomicFile file(target.string());
        file.write(std::vector<std::uint8_t>{7, 8});
        file.commit();
    }
    EXPECT_EQ(readBytes(target), (std::vector<std::uint8_t>{7, 8}));
    // Only the target is left in the folder, so neither write left a temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

} // namespace
