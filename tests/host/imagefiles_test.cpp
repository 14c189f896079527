#include "hosttesting.h"

#include "atomicfile.h"
#include "imageerror.h"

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
    long difference = 0;
    for (std::size_t i = 0; i < back.rgb.size(); ++i) {
        difference += std::abs(back.rgb[i] - picture.rgb[i]);
    }
    EXPECT_LT(difference / static_cast<long>(back.rgb.size()), 16) << "lossy, but the same picture";
    ASSERT_EQ(back.markers.size(), 1u);
    EXPECT_EQ(back.markers[0].code, 0xE1);
    EXPECT_EQ(back.markers[0].data, orientationMarker().data);
}

TEST(ImageFiles, PngCarriesTheCameraMetadataOfAJpeg) {
    RgbImage picture = testPicture(16, 8);
    picture.markers.push_back(orientationMarker());
    const std::vector<std::uint8_t> png = ImageWriter::encode(picture, ImageFormat::Png);
    const std::string bytes(png.begin(), png.end());
    const std::size_t chunk = bytes.find("eXIf");
    ASSERT_NE(chunk, std::string::npos);
    const std::vector<std::uint8_t> exif = orientationMarker().data;
    const std::vector<std::uint8_t> tiff(exif.begin() + 6, exif.end());
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin() + chunk + 4, png.begin() + chunk + 4 + tiff.size()), tiff);
    EXPECT_EQ(png[chunk - 1], tiff.size()) << "chunk length";
    EXPECT_EQ(ImageReader().decode(png).rgb, picture.rgb);
}

TEST(ImageFiles, BrokenPicturesAreErrors) {
    const std::vector<std::uint8_t> png = ImageWriter::encode(testPicture(64, 64), ImageFormat::Png);
    const std::vector<std::uint8_t> jpeg = ImageWriter::encode(testPicture(64, 64), ImageFormat::Jpeg);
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

TEST(ImageFiles, PicturesOverThePixelLimitAreRefused) {
    const std::vector<std::uint8_t> png = ImageWriter::encode(testPicture(50, 40), ImageFormat::Png);
    EXPECT_NO_THROW(ImageReader(2000).decode(png));
    EXPECT_THROW(ImageReader(1999).decode(png), ImageError);
}

TEST(ImageFiles, OutputFormatComesFromTheExtension) {
    EXPECT_EQ(ImageWriter::formatForPath("a/b.PNG"), ImageFormat::Png);
    EXPECT_EQ(ImageWriter::formatForPath("b.jpg"), ImageFormat::Jpeg);
    EXPECT_EQ(ImageWriter::formatForPath("b.Jpeg"), ImageFormat::Jpeg);
    EXPECT_FALSE(ImageWriter::formatForPath("b.gif"));
    EXPECT_FALSE(ImageWriter::formatForPath("dir.png/picture"));
}

TEST(AtomicFile, AbandonedWriteLeavesTheOldFileAndNoTemporary) {
    const std::filesystem::path folder = scratchFolder();
    const std::filesystem::path target = folder / "out.png";
    writeBytes(target, {1, 2, 3});
    {
        kvhost::AtomicFile file(target.string());
        file.write(std::vector<std::uint8_t>{9, 9});
    }
    EXPECT_EQ(readBytes(target), (std::vector<std::uint8_t>{1, 2, 3}));
    {
        kvhost::AtomicFile file(target.string());
        file.write(std::vector<std::uint8_t>{7, 8});
        file.commit();
    }
    EXPECT_EQ(readBytes(target), (std::vector<std::uint8_t>{7, 8}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

} // namespace
