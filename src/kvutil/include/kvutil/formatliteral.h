// printf-style formatting whose format text is never runtime data.
//
// A format is either a wide string literal, checked against its arguments while compiling
// (FormatLiteral), or a string resource, checked against its arguments when it is used
// (a translated table with a wrong conversion gives an error, never a bad read).
//
// Conversions: %d %i %u %x %X %o %c (integers), %f %F %e %E %g %G %a %A (floating point),
// %s %S (text: wide or narrow strings, CKString), %p (pointers), %% ; flags "-+ #0", width
// and precision (numbers or '*'), length modifiers h hh l ll j z t L (accepted and ignored:
// arguments carry their own type). %n is refused.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CKString;

namespace kvutil {

enum class FormatArgKind : unsigned char { Integer, Floating, Text, Pointer };

template <class T>
consteval FormatArgKind formatArgKindOf() {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, CKString> || std::is_same_v<U, std::wstring> ||
                  std::is_same_v<U, std::wstring_view> || std::is_same_v<U, std::string> ||
                  std::is_same_v<U, std::string_view> || std::is_same_v<U, const wchar_t*> ||
                  std::is_same_v<U, wchar_t*> || std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        return FormatArgKind::Text;
    } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
        return FormatArgKind::Integer;
    } else if constexpr (std::is_floating_point_v<U>) {
        return FormatArgKind::Floating;
    } else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>) {
        return FormatArgKind::Pointer;
    } else {
        static_assert(!sizeof(U), "type cannot be formatted");
        return FormatArgKind::Pointer;
    }
}

// One conversion of a format, as the parser found it.
struct FormatSpec {
    std::wstring_view flags;
    int width = -1;         // -1: none; -2: taken from an argument
    int precision = -1;     // -1: none; -2: taken from an argument
    wchar_t conversion = 0; // 0 for a literal run
    std::wstring_view literal;
};

inline constexpr int kMaxFormatWidth = 4096;

constexpr bool isFormatDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Parses one conversion starting after '%'; returns the position after it or npos when the
// text is malformed.
constexpr std::size_t parseFormatSpec(std::wstring_view fmt, std::size_t pos, FormatSpec& directive) {
    const std::size_t flagsStart = pos;
    while (pos < fmt.size() && std::wstring_view(L"-+ #0").find(fmt[pos]) != std::wstring_view::npos) {
        ++pos;
    }
    directive.flags = fmt.substr(flagsStart, pos - flagsStart);
    auto readNumber = [&](int& out) -> bool {
        if (pos < fmt.size() && fmt[pos] == L'*') {
            out = -2;
            ++pos;
            return true;
        }
        if (pos >= fmt.size() || !isFormatDigit(fmt[pos])) {
            return true;
        }
        out = 0;
        while (pos < fmt.size() && isFormatDigit(fmt[pos])) {
            out = out * 10 + (fmt[pos] - L'0');
            if (out > kMaxFormatWidth) {
                return false;
            }
            ++pos;
        }
        return true;
    };
    if (!readNumber(directive.width)) {
        return std::wstring_view::npos;
    }
    if (pos < fmt.size() && fmt[pos] == L'.') {
        ++pos;
        directive.precision = 0;
        if (!readNumber(directive.precision)) {
            return std::wstring_view::npos;
        }
    }
    while (pos < fmt.size() && std::wstring_view(L"hljztL").find(fmt[pos]) != std::wstring_view::npos) {
        ++pos;
    }
    if (pos >= fmt.size()) {
        return std::wstring_view::npos;
    }
    directive.conversion = fmt[pos];
    return pos + 1;
}

constexpr bool formatConversionAccepts(wchar_t conversion, FormatArgKind kind) {
    switch (conversion) {
    case L'd':
    case L'i':
    case L'u':
    case L'x':
    case L'X':
    case L'o':
    case L'c': return kind == FormatArgKind::Integer;
    case L'f':
    case L'F':
    case L'e':
    case L'E':
    case L'g':
    case L'G':
    case L'a':
    case L'A': return kind == FormatArgKind::Floating;
    case L's':
    case L'S': return kind == FormatArgKind::Text;
    case L'p': return kind == FormatArgKind::Pointer;
    default: return false;
    }
}

// Walks the format, calling visit(directive) for each literal run and conversion. Returns false when
// the format is malformed or does not use exactly the argument kinds given, in order.
template <class Visit>
constexpr bool walkFormat(std::wstring_view fmt, std::span<const FormatArgKind> kinds, Visit&& visit) {
    std::size_t next = 0;
    auto take = [&](bool integerOnly, wchar_t conversion) -> bool {
        if (next >= kinds.size()) {
            return false;
        }
        const FormatArgKind kind = kinds[next++];
        return integerOnly ? kind == FormatArgKind::Integer : formatConversionAccepts(conversion, kind);
    };
    std::size_t pos = 0;
    while (pos < fmt.size()) {
        const std::size_t percent = fmt.find(L'%', pos);
        const std::size_t runEnd = percent == std::wstring_view::npos ? fmt.size() : percent;
        if (runEnd > pos) {
            FormatSpec run;
            run.literal = fmt.substr(pos, runEnd - pos);
            visit(run);
        }
        if (percent == std::wstring_view::npos) {
            break;
        }
        if (percent + 1 < fmt.size() && fmt[percent + 1] == L'%') {
            FormatSpec run;
            run.literal = L"%";
            visit(run);
            pos = percent + 2;
            continue;
        }
        FormatSpec directive;
        pos = parseFormatSpec(fmt, percent + 1, directive);
        if (pos == std::wstring_view::npos) {
            return false;
        }
        if ((directive.width == -2 && !take(true, 0)) || (directive.precision == -2 && !take(true, 0)) ||
            !take(false, directive.conversion)) {
            return false;
        }
        visit(directive);
    }
    return next == kinds.size();
}

constexpr bool formatMatches(std::wstring_view fmt, std::span<const FormatArgKind> kinds) {
    return walkFormat(fmt, kinds, [](const FormatSpec&) {});
}

// Called only when a literal format does not fit its arguments: being not constexpr, it turns
// the mistake into a compile error.
void formatLiteralDoesNotMatchItsArguments();

// A wide string literal checked against the argument types while compiling.
template <class... Args>
class BasicFormatLiteral {
public:
    template <std::size_t N>
    consteval BasicFormatLiteral(const wchar_t (&text)[N]) : text_(text, N - 1) { // NOLINT: implicit on purpose
        const FormatArgKind kinds[] = {formatArgKindOf<Args>()..., FormatArgKind::Pointer};
        if (text[N - 1] != L'\0' || !formatMatches(text_, std::span<const FormatArgKind>(kinds, sizeof...(Args)))) {
            formatLiteralDoesNotMatchItsArguments();
        }
    }
    constexpr std::wstring_view get() const { return text_; }

private:
    std::wstring_view text_;
};

template <class... Args>
using FormatLiteral = BasicFormatLiteral<std::type_identity_t<Args>...>;

// One argument, held in the form the formatter writes it.
struct FormatArg {
    explicit FormatArg(FormatArgKind argKind) : kind(argKind) {}
    FormatArgKind kind;
    bool isSigned = true;
    long long integer = 0;
    double floating = 0;
    const void* pointer = nullptr;
    std::wstring text;
};

FormatArg makeFormatArg(const CKString& value);
FormatArg makeFormatArg(std::wstring_view value);
FormatArg makeFormatArg(std::string_view utf8);
FormatArg makeFormatArg(const std::wstring& value);
FormatArg makeFormatArg(const std::string& utf8);
FormatArg makeFormatArg(const wchar_t* value);
FormatArg makeFormatArg(const char* utf8);

template <class T>
inline constexpr bool isTextPointer = std::is_same_v<T, wchar_t*> || std::is_same_v<T, const wchar_t*> ||
                                      std::is_same_v<T, char*> || std::is_same_v<T, const char*>;

template <class T>
FormatArg makeFormatArg(T value) requires((std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> ||
                                           std::is_null_pointer_v<T>)&&!isTextPointer<T>) {
    FormatArg arg{formatArgKindOf<T>()};
    if constexpr (std::is_floating_point_v<T>) {
        arg.floating = static_cast<double>(value);
    } else if constexpr (std::is_enum_v<T>) {
        arg.integer = static_cast<long long>(value);
    } else if constexpr (std::is_integral_v<T>) {
        arg.isSigned = std::is_signed_v<T>;
        arg.integer = static_cast<long long>(value);
    } else {
        arg.pointer = value;
    }
    return arg;
}

// Formats with arguments already checked or to be checked; throws ExceptionFormat when the
// format does not fit them.
std::wstring formatChecked(std::wstring_view fmt, std::span<const FormatArg> args);

template <class... Args>
std::wstring formatText(std::wstring_view fmt, Args&&... args) {
    const std::vector<FormatArg> packed{makeFormatArg(args)...};
    return formatChecked(fmt, packed);
}

} // namespace kvutil
