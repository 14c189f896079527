// GDI: device contexts, bitmaps, brushes, pens, fonts, text and raster operations on real pixels.
//
// Colour bitmaps hold 32-bit 0x00RRGGBB pixels; monochrome bitmaps hold black or white pixels.
// Coordinates are MM_TEXT: one logical unit is one pixel, y grows downwards.
#pragma once

#include "win32/types.h"

// Raster operations (ternary codes: high word is the truth table over pattern, source, destination).
#define SRCCOPY 0x00CC0020u
// Bits 16 to 23 hold the truth table. Take pattern, source and destination as 0xF0, 0xCC and 0xAA.
// Then SRCCOPY's 0xCC is the source itself, and SRCPAINT's 0xEE is 0xCC | 0xAA.
#define SRCPAINT 0x00EE0086u
// 0x88 is 0xCC & 0xAA, so white source pixels leave the destination unchanged.
#define SRCAND 0x008800C6u
// 0x66 is 0xCC ^ 0xAA, so blitting the same source a second time restores the destination.
#define SRCINVERT 0x00660046u
// 0x44 is 0xCC & ~0xAA: the source masked by the inverted destination.
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
// 0x11 is ~(0xCC | 0xAA), the inverse of SRCPAINT's 0xEE.
#define NOTSRCERASE 0x001100A6u
// 0xC0 is 0xF0 & 0xCC: the brush selected into the destination DC, masked by the source.
#define MERGECOPY 0x00C000CAu
// 0xBB is ~0xCC | 0xAA, that is 0x33 | 0xAA.
#define MERGEPAINT 0x00BB0226u
// 0xF0 reads only the pattern. PatBlt has no source DC, so it takes codes like this one,
// PATINVERT, DSTINVERT, BLACKNESS and WHITENESS.
#define PATCOPY 0x00F00021u
// 0xFB is 0xF0 | 0x33 | 0xAA: the pattern, the inverted source and the destination ORed together.
#define PATPAINT 0x00FB0A09u
// 0x5A is 0xF0 ^ 0xAA, so a second pass with the same brush undoes the first.
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Background modes.
#define TRANSPARENT 1
// TRANSPARENT and OPAQUE are plain values, not bits, so compare GetBkMode's result with == rather
// than masking it.
#define OPAQUE 2

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17
// DC_BRUSH and DC_PEN take their colour from SetDCBrushColor and SetDCPenColor on the DC they are
// selected into. One stock object can therefore paint in many colours without creating and
// deleting brushes.
#define DC_BRUSH 18
#define DC_PEN 19

// Object kinds (GetObjectType, GetCurrentObject).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
// GetObjectType reports OBJ_MEMDC rather than OBJ_DC for a DC made by CreateCompatibleDC.
#define OBJ_MEMDC 10

// Pen styles.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5
#define PS_INSIDEFRAME 6

// Device capabilities.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
// LOGPIXELSX and LOGPIXELSY give pixels per logical inch. A 9-point height is MulDiv(9,
// GetDeviceCaps(hdc, LOGPIXELSY), 72), which at 96 gives 864 / 72 = 12 pixels.
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// Layout (right-to-left mirroring).
#define LAYOUT_RTL 0x00000001u
#define LAYOUT_BITMAPORIENTATIONPRESERVED 0x00000008u
// GDI_ERROR has the same bit pattern as CLR_INVALID, WAIT_FAILED and TLS_OUT_OF_INDEXES, so
// compare a result against the constant named for the call that returned it.
#define GDI_ERROR 0xFFFFFFFFu

// Mapping modes (only MM_TEXT is supported).
#define MM_TEXT 1

// Stretch modes.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4

// Bitmap formats.
#define BI_RGB 0
#define DIB_RGB_COLORS 0

// ExtTextOutW options.
#define ETO_OPAQUE 0x0002u
#define ETO_CLIPPED 0x0004u

// DrawTextW format flags.
#define DT_TOP 0x00000000u
// DT_TOP and DT_LEFT are zero, so they are the defaults, and (format & DT_LEFT) is false whatever
// the format holds; test for the non-zero alternatives instead.
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_EXPANDTABS 0x00000040u
#define DT_NOCLIP 0x00000100u
// With DT_CALCRECT nothing is drawn; the rectangle is widened or heightened to fit the text.
// Measure once this way, then draw with the same format minus this flag.
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u
#define DT_PATH_ELLIPSIS 0x00004000u
#define DT_END_ELLIPSIS 0x00008000u
#define DT_RTLREADING 0x00020000u
#define DT_WORD_ELLIPSIS 0x00040000u
#define DT_HIDEPREFIX 0x00100000u

// Font weights, character sets and qualities.
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0
// lfFaceName holds LF_FACESIZE wchar_t units including the terminating null, so a face name can
// have at most 31 characters.
#define LF_FACESIZE 32

// DrawEdge edges and borders.
#define BDR_RAISEDOUTER 0x0001u
#define BDR_SUNKENOUTER 0x0002u
#define BDR_RAISEDINNER 0x0004u
#define BDR_SUNKENINNER 0x0008u
// Each edge pairs one outer and one inner border bit: EDGE_RAISED is 0x1 | 0x4 = 0x5, EDGE_SUNKEN
// is 0xA, EDGE_ETCHED is 0x2 | 0x4 = 0x6 and EDGE_BUMP is 0x1 | 0x8 = 0x9.
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001u
#define BF_TOP 0x0002u
#define BF_RIGHT 0x0004u
#define BF_BOTTOM 0x0008u
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
// With BF_ADJUST, DrawEdge shrinks the rectangle it is passed by the drawn edge, which is why it
// takes a writable LPRECT.
#define BF_ADJUST 0x2000u

// RGB always leaves the top byte zero, so no colour it builds can equal CLR_INVALID.
#define CLR_INVALID 0xFFFFFFFFu

// The fields follow the parameter order of CreateFontW, so both creation calls take the same
// values. A negative lfHeight asks for that character height in pixels; a positive one asks for
// that cell height.
struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONTW = LOGFONTW*;
using PLOGFONTW = LOGFONTW*;

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using LPTEXTMETRICW = TEXTMETRICW*;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

// The bytes run blue, green, red. A 0x00RRGGBB pixel stored little-endian therefore reads in
// memory as one RGBQUAD, while a COLORREF keeps red in its low byte.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// biSize must be sizeof(BITMAPINFOHEADER), which is 40 bytes. DIB rows are padded to 4 bytes: a
// 3-pixel row at 24 bits takes ((3 * 24 + 31) / 32) * 4 = 12 bytes, while 32-bit rows need no
// padding.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // positive: bottom-up rows; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

#pragma pack(push, 2)
// Packing at 2 keeps the header at 14 bytes (2 + 4 + 2 + 2 + 4), as in a .bmp file. Natural
// alignment would put bfSize at offset 4 and make the header 16 bytes. bfOffBits is the byte
// offset from the file start to the pixels.
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)

// Device contexts.
HDC WINAPI CreateCompatibleDC(HDC hdc);
BOOL WINAPI DeleteDC(HDC hdc);
int WINAPI SaveDC(HDC hdc);
BOOL WINAPI RestoreDC(HDC hdc, int savedDc);
int WINAPI GetDeviceCaps(HDC hdc, int index);
DWORD WINAPI SetLayout(HDC hdc, DWORD layout);
DWORD WINAPI GetLayout(HDC hdc);
int WINAPI SetMapMode(HDC hdc, int mode);
int WINAPI GetMapMode(HDC hdc);
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT points, int count);
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT points, int count);
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT origin);
BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI GetClipBox(HDC hdc, LPRECT rect);

// Objects.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object);
BOOL WINAPI DeleteObject(HGDIOBJ object);
HGDIOBJ WINAPI GetStockObject(int index);
HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type);
DWORD WINAPI GetObjectType(HGDIOBJ object);
int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
// A shared brush of a system colour (COLOR_*); never needs deleting.
HBRUSH WINAPI GetSysColorBrush(int index);
HPEN WINAPI CreatePen(int style, int width, COLORREF color);
COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color);

// Bitmaps.
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color);

// Raster operations.
BOOL WINAPI BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL WINAPI StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                       int srcHeight, DWORD rop);
BOOL WINAPI TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                           int srcHeight, UINT transparent);
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
int WINAPI SetStretchBltMode(HDC hdc, int mode);

// Shapes.
int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL WINAPI InvertRect(HDC hdc, const RECT* rect);
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
// MoveToEx sets the current position. LineTo draws from there up to, but not including, the end
// point, and leaves the position at the end point.
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL WINAPI LineTo(HDC hdc, int x, int y);
BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count);
// The rectangle is drawn by XOR, so a second call with the same rectangle erases it.
BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect);
BOOL WINAPI DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);

// Text.
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC hdc);
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetBkColor(HDC hdc);
int WINAPI SetBkMode(HDC hdc, int mode);
int WINAPI GetBkMode(HDC hdc);
HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font);
HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW metrics);
BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
int WINAPI GetTextFaceW(HDC hdc, int count, LPWSTR face);
int WINAPI DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format);
BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx);
BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);

// Bitmaps from the resources of a module (RT_BITMAP data, with or without a file header).
HBITMAP WINAPI LoadBitmapW(HINSTANCE module, LPCWSTR name);
