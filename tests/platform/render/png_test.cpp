// Pictures survive a PNG round trip exactly; unreadable files fail with an error naming them.
#include "platform/render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::render::Image;

// Scratch files go under the directory named by the KV_HOME environment variable.
fs::path Scratch(const char* name) { return fs::path(std::getenv("KV_HOME")) / name; }

TEST(Png, RoundTripKeepsEveryPixel) {
    // Three by two pixels in row order, including black, white and pure red, green and blue, so a
    // swapped channel or a lost byte changes some value.
    Image image{3, 2, {0x000000, 0xFFFFFF, 0x123456, 0xFF0000, 0x00FF00, 0x0000FF}};
    fs::path file = Scratch("round.png");
    platform::render::WritePng(image, file);
    Image back = platform::render::ReadPng(file);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
    // A successful write leaves no ".part" file next to its target.
    EXPECT_FALSE(fs::exists(Scratch("round.png.part")));
}

TEST(Png, MissingTruncatedOrForeignFilesAreRefusedByName) {
    fs::path missing = Scratch("missing.png");
    fs::path truncated = Scratch("truncated.png");
    fs::path text = Scratch("text.png");
    auto bytes = platform::render::EncodePng(Image{4, 4, std::vector<std::uint32_t>(16, 0x808080)});
    // Only the first 40 bytes of a valid encoding are written, so the reader meets a file that
    // ends early.
    std::ofstream(truncated, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 40);
    std::ofstream(text) << "not a picture";
    for (const fs::path& file : {missing, truncated, text}) {
        try {
            platform::render::ReadPng(file);
            ADD_FAILURE() << file << " was read";
        } catch (const std::runtime_error& error) {
            // Each refusal's message must contain the path that was asked for.
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        }
    }
}

TEST(Png, WritingWhereNoFileCanBeLeavesNothingBehind) {
    fs::path directory = Scratch("occupied");
    fs::create_directories(directory / "inside");
    // The target is an existing directory, so the write must throw and leave the directory and its
    // contents in place.
    EXPECT_THROW(platform::render::WritePng(Image{1, 1, {0}}, directory), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(directory / "inside"));
    // A two by two image needs four pixels, so a vector of one is refused as an invalid argument.
    EXPECT_THROW(platform::render::EncodePng(Image{2, 2, {0}}), std::invalid_argument);
}

TEST(Png, DifferenceCountsPixelsBeyondTheTolerance) {
    Image a{2, 1, {0x101010, 0x101010}};
    Image b{2, 1, {0x121010, 0x101030}};
    // The tolerance is per channel. The first pair differs by 2 in red and the second by 0x20 in
    // blue, so tolerance 2 counts only the blue one and 0x20 counts neither. Images of different
    // sizes give 2, the pixel count of a, even at tolerance 255.
    EXPECT_EQ(platform::render::CountDifferentPixels(a, b, 2), 1u);
    EXPECT_EQ(platform::render::CountDifferentPixels(a, b, 0x20), 0u);
    EXPECT_EQ(platform::render::CountDifferentPixels(a, Image{1, 1, {0}}, 255), 2u);
}

} // namespace
