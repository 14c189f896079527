// Exact raster operations on target pixels, shared by the blits, fills and shapes.
#pragma once

#include "devicecontext.h"

#include <cstdint>
#include <optional>

namespace platform::gdi {

// The ternary raster operation `code` (the truth table over pattern 0xF0, source 0xCC and
// destination 0xAA) applied bitwise to 24-bit pixels.
std::uint32_t ApplyRop3(std::uint8_t code, std::uint32_t pattern, std::uint32_t source, std::uint32_t destination);

constexpr std::uint8_t Rop3Code(DWORD rop) { return static_cast<std::uint8_t>((rop >> 16) & 0xFF); }
constexpr bool RopUsesSource(std::uint8_t code) { return (((code >> 2) ^ code) & 0x33) != 0; }
constexpr bool RopUsesPattern(std::uint8_t code) { return (((code >> 4) ^ code) & 0x0F) != 0; }

// The colour a brush handle paints: a brush object, or a system colour index + 1 as window
// classes and WM_CTLCOLOR* answers pass them. Nothing for the null brush or a stale handle.
std::optional<COLORREF> BrushColor(DeviceContext& dc, HBRUSH brush);

// A colour as a pixel of the DC's target (black or white on a monochrome bitmap).
std::uint32_t TargetPixel(DeviceContext& dc, COLORREF color);

// Applies `code` with a solid pattern to the target pixels of `targetRect` inside the DC's clip.
void FillTarget(DeviceContext& dc, const RECT& targetRect, std::uint32_t pattern, std::uint8_t code);

// The target rectangle of a logical rectangle.
inline void FillLogical(DeviceContext& dc, const RECT& logical, COLORREF color) {
    FillTarget(dc, dc.toTarget(logical), TargetPixel(dc, color), Rop3Code(PATCOPY));
}

RECT IntersectRects(const RECT& a, const RECT& b);

} // namespace platform::gdi
