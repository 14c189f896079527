// Basic types of the Windows API as the libraries above the platform use them.
// Characters are wchar_t (32-bit here); handles are opaque pointers.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY
// WINAPI, CALLBACK and APIENTRY expand to nothing, so declarations use the compiler's default
// calling convention. CONST is plain const.
#define CONST const

using BOOL = int;
using BOOLEAN = unsigned char;
using BYTE = unsigned char;
using WORD = unsigned short;
using DWORD = unsigned int; // 32 bits, as on Windows
using UINT = unsigned int;
using INT = int;
using LONG = int; // 32 bits, as on Windows
using ULONG = unsigned int;
using SHORT = short;
using USHORT = unsigned short;
using LONGLONG = long long;
using ULONGLONG = unsigned long long;
using DWORD64 = unsigned long long;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using HRESULT = LONG;
using ATOM = WORD;
using COLORREF = DWORD;
using FLOAT = float;

using CHAR = char;
using WCHAR = wchar_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using PWSTR = wchar_t*;
using PCWSTR = const wchar_t*;
using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPBYTE = BYTE*;
using PBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPBOOL = BOOL*;
using LPINT = int*;
using LPLONG = LONG*;

#ifndef TRUE
// The guard keeps a definition that is already in scope.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Each handle gets its own struct, which makes HWND, HDC and the rest distinct pointer types, so
// passing one where another is expected fails to compile. The int member only keeps the struct
// from being empty.
#define DECLARE_KV_HANDLE(name)                                                                                        \
    struct name##__ {                                                                                                  \
        int unused;                                                                                                    \
    };                                                                                                                 \
    using name = name##__*

DECLARE_KV_HANDLE(HWND);
DECLARE_KV_HANDLE(HINSTANCE);
DECLARE_KV_HANDLE(HDC);
DECLARE_KV_HANDLE(HBITMAP);
DECLARE_KV_HANDLE(HBRUSH);
DECLARE_KV_HANDLE(HPEN);
DECLARE_KV_HANDLE(HFONT);
DECLARE_KV_HANDLE(HRGN);
DECLARE_KV_HANDLE(HICON);
DECLARE_KV_HANDLE(HMENU);
DECLARE_KV_HANDLE(HRSRC);
DECLARE_KV_HANDLE(HHOOK);
DECLARE_KV_HANDLE(HKEY);
DECLARE_KV_HANDLE(HPALETTE);
DECLARE_KV_HANDLE(HIMAGELIST);
DECLARE_KV_HANDLE(HTREEITEM);
DECLARE_KV_HANDLE(HPROPSHEETPAGE);
DECLARE_KV_HANDLE(HACTCTX_KV);
#undef DECLARE_KV_HANDLE

using HANDLE = void*;
using HMODULE = HINSTANCE;
using HGDIOBJ = void*;
using HCURSOR = HICON;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using LPHANDLE = HANDLE*;

// All bits are set, so this value differs from a null handle. Calls that return a HANDLE signal
// failure with one or the other.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;
using PPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

// Width is right - left and height is bottom - top, so {10, 20, 110, 70} is 100 by 50.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// Red is the low byte: RGB(0x12, 0x34, 0x56) is 0x00563412, the reverse of the 0x00RRGGBB order
// used for bitmap pixels.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Only bits 0 to 31 are read; higher bits of a 64-bit value are dropped.
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// MAKELONG(1, 2) is 0x00020001. A hi word of 0x8000 or more gives a negative LONG.
constexpr LONG MAKELONG(WORD lo, WORD hi) {
    return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
// Going through DWORD zero-extends the packed value, so MAKELPARAM(0, 0x8000) is 0x80000000, not a
// negative number.
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
// The short cast sign-extends, so a low word of 0xFFFF gives x = -1; points left of or above a
// window keep their sign.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lp))); }

// Resource identifiers given as numbers travel in a string pointer, as on Windows.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
// MAKEINTRESOURCEW first narrows to WORD, so 70000 becomes 4464. IS_INTRESOURCE treats any value
// below 0x10000 as an ordinal, such as IDC_ARROW's 32512 (0x7F00).
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)
