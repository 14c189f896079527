// Pictures of windows: a window and its visible descendants painted into pixels the way a person
// would see them, and PNG files to look at.
#pragma once

#include "win32/types.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows top-down

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// Paints `window` (shown or not) and its visible descendants into a picture of the window's
// rectangle. Owner-drawn controls are drawn by their owners through WM_DRAWITEM, windows of
// other classes through WM_PAINT. Throws std::invalid_argument when `window` is not a window.
Image PaintWindow(HWND window);

// The pixels of a bitmap (as GetObjectW sees it); throws std::invalid_argument for a non-bitmap.
Image ImageOfBitmap(HBITMAP bitmap);

std::vector<unsigned char> EncodePng(const Image& image);
// Throws std::runtime_error naming the file when it cannot be written or read, or is no PNG.
void WritePng(const Image& image, const std::filesystem::path& path);
Image ReadPng(const std::filesystem::path& path);

// PaintWindow then WritePng.
void RenderToPng(HWND window, const std::filesystem::path& path);

// How many pixels differ by more than `tolerance` in some channel; every pixel when the sizes differ.
std::size_t CountDifferentPixels(const Image& a, const Image& b, int tolerance);

} // namespace platform::render
