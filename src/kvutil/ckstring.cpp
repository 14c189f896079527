/*
 * Wraps a std::wstring in a string type that offers index-based access, searching, slicing,
 * replacing, trimming, case mapping and UTF-8 conversion. Every method works on the single text_
 * member. Positions are passed and returned as int, with -1 meaning not found. Out-of-range counts
 * are clamped rather than rejected, except in SetAt, which throws. Case-insensitive comparison and
 * upper/lower mapping share one lazily built locale, so their results do not depend on the process
 * locale. GetBuffer and ReleaseBuffer form a pair: the first exposes writable storage, and the
 * second trims text_ back to what the caller wrote.
 */
#include "kvutil/ckstring.h"

#include "kvutil/korvanexception.h"
#include "kvutil/textresourceloader.h"
#include "platform/utf8.h"
#include "win32/api.h"

#include <algorithm>
#include <cwchar>
#include <locale>

namespace {

// The parameterless trims and IsBlank treat these as white space; besides the ASCII controls, the
// set includes the no-break space and the ideographic space.
constexpr std::wstring_view kWhiteSpace = L" \t\r\n\v\f\u00A0\u3000";

// Case mapping beyond ASCII needs a Unicode-aware locale; the process locale is left alone.
const std::ctype<wchar_t>& wideCtype() {
    // Built only on first use, and the function-local static makes that initialisation
    // thread-safe; later calls reuse the same locale.
    static const std::locale locale = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            // Where the system has no C.UTF-8 locale, the classic locale is used instead, and its
            // case mapping may cover only ASCII.
            return std::locale::classic();
        }
    }();
    return std::use_facet<std::ctype<wchar_t>>(locale);
}

// Folds to lower case, so CompareNoCase treats two characters as equal when their lower-case forms
// are equal.
wchar_t foldCase(wchar_t c) { return wideCtype().tolower(c); }

// Maps a signed count or position into 0..size: -3 gives 0, and 10 on a 4-character text gives 4,
// so substr never sees a start past the end.
std::size_t clampIndex(int index, std::size_t size) {
    if (index < 0) {
        return 0;
    }
    return std::min(static_cast<std::size_t>(index), size);
}

} // namespace

CKString::CKString(const wchar_t* text) : text_(text ? text : L"") {}

CKString::CKString(const wchar_t* text, int length) {
    // Stops at a terminator inside length, so a short text is never read past its end.
    if (text != nullptr && length > 0) {
        text_.assign(text, wcsnlen(text, static_cast<std::size_t>(length)));
    }
}

CKString::CKString(std::wstring text) : text_(std::move(text)) {}

CKString::CKString(std::wstring_view text) : text_(text) {}

CKString::CKString(const char* utf8) : CKString(FromUtf8(utf8 ? utf8 : "")) {}

CKString::CKString(const std::string& utf8) : CKString(FromUtf8(utf8)) {}

CKString::CKString(wchar_t ch, int repeat) : text_(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, ch) {}

CKString CKString::FromUtf8(std::string_view utf8) { return CKString(platform::FromUtf8(utf8)); }

bool CKString::IsValidUtf8(std::string_view bytes) { return platform::IsValidUtf8(bytes); }

std::string CKString::ToUtf8() const { return platform::ToUtf8(text_); }

// An index out of range returns a zero character rather than throwing, unlike SetAt.
wchar_t CKString::GetAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= text_.size()) {
        return L'\0';
    }
    return text_[static_cast<std::size_t>(index)];
}

void CKString::SetAt(int index, wchar_t ch) {
    if (index < 0 || static_cast<std::size_t>(index) >= text_.size()) {
        KV_THROW(ExceptionInvalidArgument, 0, "CKString::SetAt index out of range");
    }
    text_[static_cast<std::size_t>(index)] = ch;
}

int CKString::Compare(const wchar_t* other) const { return text_.compare(other ? other : L""); }

// Compares character by character after folding; when one text is a prefix of the other, the
// shorter sorts first, so "ab" against "ABC" gives -1.
int CKString::CompareNoCase(const wchar_t* other) const {
    const std::wstring_view b = other ? other : L"";
    const std::size_t common = std::min(text_.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const wchar_t x = foldCase(text_[i]);
        const wchar_t y = foldCase(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return text_.size() == b.size() ? 0 : (text_.size() < b.size() ? -1 : 1);
}

// A start past the end is not an error here: std::wstring::find returns npos and the result is -1.
int CKString::Find(wchar_t ch, int start) const {
    if (start < 0) {
        return -1;
    }
    const std::size_t at = text_.find(ch, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CKString::Find(const wchar_t* sub, int start) const {
    // A start beyond the text is refused up front, while a start equal to the size is allowed, so
    // an empty sub is found there.
    if (start < 0 || sub == nullptr || static_cast<std::size_t>(start) > text_.size()) {
        return -1;
    }
    const std::size_t at = text_.find(sub, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CKString::ReverseFind(wchar_t ch) const {
    const std::size_t at = text_.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CKString CKString::Left(int count) const { return CKString(text_.substr(0, clampIndex(count, text_.size()))); }

CKString CKString::Right(int count) const {
    const std::size_t n = clampIndex(count, text_.size());
    // Because n is clamped to the size, the subtraction cannot wrap: Right(10) on "abc" takes
    // substr(0), the whole text.
    return CKString(text_.substr(text_.size() - n));
}

CKString CKString::Mid(int first, int count) const {
    const std::size_t from = clampIndex(first, text_.size());
    // A negative count means up to the end; substr itself cuts a count that runs past the end.
    const std::size_t n = count < 0 ? std::wstring::npos : static_cast<std::size_t>(count);
    return CKString(text_.substr(from, n));
}

int CKString::Replace(wchar_t oldChar, wchar_t newChar) {
    int count = 0;
    for (wchar_t& c : text_) {
        if (c == oldChar) {
            c = newChar;
            ++count;
        }
    }
    return count;
}

int CKString::Replace(const wchar_t* oldText, const wchar_t* newText) {
    const std::wstring_view from = oldText ? oldText : L"";
    const std::wstring_view to = newText ? newText : L"";
    // An empty pattern would match at every position without advancing, so nothing is replaced.
    if (from.empty()) {
        return 0;
    }
    std::wstring out;
    int count = 0;
    std::size_t pos = 0;
    // Scans left to right and resumes after each match, so matches never overlap: replacing "aa"
    // in "aaa" makes one replacement and keeps the final "a".
    for (std::size_t at; (at = text_.find(from, pos)) != std::wstring::npos; pos = at + from.size()) {
        out.append(text_, pos, at - pos).append(to);
        ++count;
    }
    // Copies the tail after the last match, or the whole text when nothing matched.
    out.append(text_, pos);
    text_ = std::move(out);
    return count;
}

int CKString::Remove(wchar_t ch) {
    const auto removed = std::erase(text_, ch);
    return static_cast<int>(removed);
}

std::vector<CKString> CKString::Tokenize(wchar_t separator) const {
    std::vector<CKString> fields;
    // An empty text gives no fields rather than one empty field.
    if (text_.empty()) {
        return fields;
    }
    std::size_t pos = 0;
    // Each separator ends a field, and the piece after the last separator is always added, so
    // "a,,b" yields three fields and "a," yields "a" and an empty field.
    for (std::size_t at; (at = text_.find(separator, pos)) != std::wstring::npos; pos = at + 1) {
        fields.emplace_back(text_.substr(pos, at - pos));
    }
    fields.emplace_back(text_.substr(pos));
    return fields;
}

CKString& CKString::TrimLeft() { return TrimLeft(kWhiteSpace.data()); }

CKString& CKString::TrimRight() { return TrimRight(kWhiteSpace.data()); }

CKString& CKString::Trim() { return TrimRight().TrimLeft(); }

CKString& CKString::TrimLeft(const wchar_t* chars) {
    // With no characters to strip, find_first_not_of returns 0 on a non-empty text, so nothing is
    // erased; npos means every character matched, and the text is emptied.
    const std::size_t first = text_.find_first_not_of(chars ? chars : L"");
    text_.erase(0, first == std::wstring::npos ? text_.size() : first);
    return *this;
}

CKString& CKString::TrimRight(const wchar_t* chars) {
    const std::size_t last = text_.find_last_not_of(chars ? chars : L"");
    // npos means every character matched, so erasing from 0 empties the text; otherwise everything
    // after the last kept character is removed.
    text_.erase(last == std::wstring::npos ? 0 : last + 1);
    return *this;
}

CKString& CKString::MakeUpper() {
    wideCtype().toupper(text_.data(), text_.data() + text_.size());
    return *this;
}

CKString& CKString::MakeLower() {
    wideCtype().tolower(text_.data(), text_.data() + text_.size());
    return *this;
}

// An empty text counts as blank, because no non-white character is found.
bool CKString::IsBlank() const { return text_.find_first_not_of(kWhiteSpace) == std::wstring::npos; }

bool CKString::IsContainNumericCharsOnly() const {
    // Only the ASCII digits 0 to 9 count, so signs, separators and digits of other scripts make
    // this false, as does an empty text.
    return !text_.empty() && std::all_of(text_.begin(), text_.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// A non-positive minLength only guarantees the current length; existing characters are kept and
// any growth is filled with zeros.
wchar_t* CKString::GetBuffer(int minLength) {
    const std::size_t wanted = minLength > 0 ? static_cast<std::size_t>(minLength) : 0;
    // One extra cell so that a caller writing minLength characters and a zero stays inside.
    text_.resize(std::max(wanted, text_.size()) + 1, L'\0');
    return text_.data();
}

void CKString::ReleaseBuffer(int newLength) {
    // A negative length keeps the text up to its first zero character, which fits a caller that
    // wrote a terminated string; a given length is capped at the current size.
    const std::size_t length =
        newLength < 0 ? wcsnlen(text_.c_str(), text_.size()) : std::min<std::size_t>(newLength, text_.size());
    text_.resize(length);
}

CKString& CKString::operator+=(const CKString& other) {
    text_ += other.text_;
    return *this;
}

CKString& CKString::operator+=(const wchar_t* other) {
    if (other != nullptr) {
        text_ += other;
    }
    return *this;
}

CKString& CKString::operator+=(wchar_t ch) {
    text_ += ch;
    return *this;
}

std::wstring CKString::ResourceFormat(unsigned int resourceId) {
    return TextResourceLoader::LoadStringW(resourceId).str();
}

BOOL CKString::SetWindowTextW(HWND window) const { return ::SetWindowTextW(window, text_.c_str()); }
