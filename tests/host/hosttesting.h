// Small pictures and a scratch folder for the host's tests.
#pragma once

#include "imagereader.h"
#include "imagewriter.h"
#include "rgbimage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hosttest {

// A picture with reds, greens, blues, grays and skin-like tones in bands.
inline kvhost::RgbImage testPicture(int width, int height, bool withAlpha = false) {
    kvhost::RgbImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The shade runs from 40 at the left edge to 220 at the right; for width 37, x = 36
            // gives 40 + 36*180/36 = 220. The width > 1 test prevents a division by zero for a
            // single-column picture.
            const auto shade = static_cast<std::uint8_t>(40 + (x * 180) / (width > 1 ? width - 1 : 1));
            // The band runs from 30 at the top row to 90 at the bottom row.
            const auto band = static_cast<std::uint8_t>(30 + (y * 60) / (height > 1 ? height - 1 : 1));
            // Blocks of 4 by 4 pixels cycle diagonally through five kinds: red, green, blue, gray,
            // and a skin-like mix.
            switch ((x / 4 + y / 4) % 5) {
            case 0: image.rgb.insert(image.rgb.end(), {shade, band, band}); break;
            case 1: image.rgb.insert(image.rgb.end(), {band, shade, band}); break;
            case 2: image.rgb.insert(image.rgb.end(), {band, band, shade}); break;
            case 3: image.rgb.insert(image.rgb.end(), {shade, shade, shade}); break;
            default: image.rgb.insert(image.rgb.end(), {shade, static_cast<std::uint8_t>(shade * 3 / 4), band});
            }
            if (withAlpha) {
                // Alpha rises from 0 in the first column to 255 in the last.
                image.alpha.push_back(static_cast<std::uint8_t>((x * 255) / (width > 1 ? width - 1 : 1)));
            }
        }
    }
    return image;
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file; a file that cannot be opened yields an empty vector.
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A folder of the running test's own below the per-user root.
inline std::filesystem::path scratchFolder() {
    // The root is KV_HOME when set and /tmp otherwise; below it each test gets its own suite/test
    // subfolder.
    const char* home = std::getenv("KV_HOME");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder =
        std::filesystem::path(home != nullptr ? home : "/tmp") / test->test_suite_name() / test->name();
    // Creates the folder and any missing parents; an existing folder is left as it is.
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace hosttest
