// CKString: a wide string held by value (wchar_t, UTF-32 here), built from wide text or from
// narrow UTF-8 text. Positions and lengths are in characters and start at 0; a position that
// is out of range is clamped, never read past.
#pragma once

#include "kvutil/formatliteral.h"
#include "win32/types.h"

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CKString {
public:
    CKString() = default;
    CKString(const wchar_t* text); // NOLINT: implicit, like any string type
    CKString(const wchar_t* text, int length);
    CKString(std::wstring text);       // NOLINT
    CKString(std::wstring_view text);  // NOLINT
    CKString(const char* utf8);        // NOLINT: narrow text is UTF-8
    CKString(const std::string& utf8); // NOLINT
    CKString(wchar_t ch, int repeat);

    static CKString FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;
    static bool IsValidUtf8(std::string_view bytes);

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    const wchar_t* GetString() const { return text_.c_str(); }
    const std::wstring& str() const { return text_; }
    operator const wchar_t*() const { return text_.c_str(); } // NOLINT: passes to the C API
    wchar_t GetAt(int index) const;
    wchar_t operator[](int index) const { return GetAt(index); }
    void SetAt(int index, wchar_t ch);

    // Negative, zero or positive as this string sorts before, with or after the other.
    int Compare(const wchar_t* other) const;
    int CompareNoCase(const wchar_t* other) const;

    // Index of the first match at or after start, or -1.
    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;

    CKString Left(int count) const;
    CKString Right(int count) const;
    CKString Mid(int first, int count = -1) const;

    // Each returns the number of replacements or removals made.
    int Replace(wchar_t oldChar, wchar_t newChar);
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Remove(wchar_t ch);

    // Splits at every separator; empty fields are kept so that positions stay meaningful.
    // An empty string gives an empty list.
    std::vector<CKString> Tokenize(wchar_t separator) const;

    CKString& TrimLeft();
    CKString& TrimRight();
    CKString& Trim();
    CKString& TrimLeft(const wchar_t* chars);
    CKString& TrimRight(const wchar_t* chars);
    CKString& MakeUpper();
    CKString& MakeLower();

    // True when empty or only white space.
    bool IsBlank() const;
    // True when not empty and every character is a decimal digit.
    bool IsContainNumericCharsOnly() const;

    // printf-style; the format is a literal checked while compiling ...
    template <class... Args>
    CKString& Format(kvutil::FormatLiteral<Args...> format, Args&&... args) {
        text_ = kvutil::formatText(format.get(), args...);
        return *this;
    }
    // ... or the string resource with this id, checked against the arguments when used.
    template <class... Args>
    CKString& Format(unsigned int resourceId, Args&&... args) {
        text_ = kvutil::formatText(ResourceFormat(resourceId), args...);
        return *this;
    }

    // A writable buffer of at least minLength characters plus a terminating zero. Until
    // ReleaseBuffer, use no other member. ReleaseBuffer(-1) takes the text up to the first zero.
    wchar_t* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    // Makes this the window's text; false when the window does not exist.
    BOOL SetWindowTextW(HWND window) const;

    CKString& operator+=(const CKString& other);
    CKString& operator+=(const wchar_t* other);
    CKString& operator+=(wchar_t ch);
    friend CKString operator+(CKString left, const CKString& right) { return left += right; }
    friend CKString operator+(CKString left, const wchar_t* right) { return left += right; }
    friend CKString operator+(const wchar_t* left, const CKString& right) { return CKString(left) += right; }
    friend CKString operator+(CKString left, wchar_t right) { return left += right; }

    friend bool operator==(const CKString& a, const CKString& b) { return a.text_ == b.text_; }
    friend bool operator==(const CKString& a, const wchar_t* b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CKString& a, const CKString& b) { return a.text_ <=> b.text_; }

private:
    static std::wstring ResourceFormat(unsigned int resourceId);

    std::wstring text_;
};

template <>
struct std::hash<CKString> {
    std::size_t operator()(const CKString& s) const noexcept { return std::hash<std::wstring>{}(s.str()); }
};
