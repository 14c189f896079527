/*
 * Formats a printf-style wide format string against a list of typed arguments. The makeFormatArg
 * overloads turn each value into a FormatArg. formatChecked checks the argument kinds against the
 * format before writing anything, then walks the directives and takes any '*' width and precision
 * from the arguments ahead of each value. Text is padded here by hand, while numbers go through
 * swprintf one directive at a time.
 */
#include "kvutil/formatliteral.h"

#include "kvutil/ckstring.h"
#include "kvutil/korvanexception.h"

#include <algorithm>
#include <cwchar>

namespace kvutil {

FormatArg makeFormatArg(const CKString& value) { return makeFormatArg(std::wstring_view(value.str())); }

FormatArg makeFormatArg(std::wstring_view value) {
    FormatArg arg{FormatArgKind::Text};
    arg.text.assign(value);
    return arg;
}

FormatArg makeFormatArg(std::string_view utf8) {
    FormatArg arg{FormatArgKind::Text};
    arg.text = CKString::FromUtf8(utf8).str();
    return arg;
}

FormatArg makeFormatArg(const std::wstring& value) { return makeFormatArg(std::wstring_view(value)); }

FormatArg makeFormatArg(const std::string& utf8) { return makeFormatArg(std::string_view(utf8)); }

// A null pointer is formatted as the text (null) rather than failing.
FormatArg makeFormatArg(const wchar_t* value) { return makeFormatArg(std::wstring_view(value ? value : L"(null)")); }

FormatArg makeFormatArg(const char* utf8) { return makeFormatArg(std::string_view(utf8 ? utf8 : "(null)")); }

namespace {

// Pads or cuts text the way %s does, without going through the C library's locale handling.
void appendText(std::wstring& out, std::wstring_view text, const FormatSpec& directive, int width, int precision) {
    // Precision cuts and width pads as %s does: "abc" at width 5 gives "  abc", or "abc  " with
    // the '-' flag, and precision 2 gives "ab".
    if (precision >= 0 && static_cast<std::size_t>(precision) < text.size()) {
        text = text.substr(0, static_cast<std::size_t>(precision));
    }
    const std::size_t pad = width > 0 && static_cast<std::size_t>(width) > text.size() ? width - text.size() : 0;
    const bool leftAlign = directive.flags.find(L'-') != std::wstring_view::npos;
    if (!leftAlign) {
        out.append(pad, L' ');
    }
    out.append(text);
    if (leftAlign) {
        out.append(pad, L' ');
    }
}

// Formats one number with the C library; the buffer is sized from the width and precision,
// which the parser has bounded.
template <class T>
void appendNumber(std::wstring& out, const FormatSpec& directive, int width, int precision, std::wstring_view length,
                  T value) {
    // Rebuilds a single directive from its flags, width and precision, the given length modifier
    // and the conversion.
    std::wstring one = L"%";
    one.append(directive.flags);
    if (width >= 0) {
        one += std::to_wstring(width);
    }
    if (precision >= 0) {
        one += L'.';
        one += std::to_wstring(precision);
    }
    one.append(length);
    one += directive.conversion;
    // Leaves room for the width and precision plus 400 characters; a negative swprintf result,
    // which also covers a buffer that is too small, throws.
    std::wstring buffer(static_cast<std::size_t>(std::max(width, 0) + std::max(precision, 0)) + 400, L'\0');
    const int written = std::swprintf(buffer.data(), buffer.size(), one.c_str(), value);
    if (written < 0) {
        KV_THROW(ExceptionFormat, 0, L"number could not be formatted");
    }
    out.append(buffer.data(), static_cast<std::size_t>(written));
}

int clampedStarValue(const FormatArg& arg) {
    // Keeps a '*' value within plus or minus kMaxFormatWidth before it can size any buffer.
    return static_cast<int>(std::clamp<long long>(arg.integer, -kMaxFormatWidth, kMaxFormatWidth));
}

} // namespace

void formatLiteralDoesNotMatchItsArguments() {}

std::wstring formatChecked(std::wstring_view fmt, std::span<const FormatArg> args) {
    std::vector<FormatArgKind> kinds;
    kinds.reserve(args.size());
    for (const FormatArg& arg : args) {
        kinds.push_back(arg.kind);
    }
    // Checked before any output, so a mismatch throws without producing partial text; the indexing
    // into args below relies on this check.
    if (!formatMatches(fmt, kinds)) {
        KV_THROW(ExceptionFormat, 0, CKString(L"format does not fit its arguments: ") + CKString(fmt));
    }
    std::wstring out;
    std::size_t next = 0;
    walkFormat(fmt, kinds, [&](const FormatSpec& directive) {
        // A zero conversion marks a run of literal text.
        if (directive.conversion == 0) {
            out.append(directive.literal);
            return;
        }
        // -2 marks a '*', which consumes the next argument; the width's argument comes before the
        // precision's, and both come before the value.
        int width = directive.width == -2 ? clampedStarValue(args[next++]) : directive.width;
        const int precision = directive.precision == -2 ? clampedStarValue(args[next++]) : directive.precision;
        FormatSpec effective = directive;
        std::wstring flags(directive.flags);
        if (width < -1) { // a negative '*' width means left-aligned
            flags += L'-';
            width = -width;
        }
        effective.flags = flags;
        const FormatArg& arg = args[next++];
        switch (directive.conversion) {
        case L's':
        case L'S': appendText(out, arg.text, effective, width, precision); break;
        // The integer is narrowed to one wide character and padded like text; precision does not
        // apply.
        case L'c': appendText(out, std::wstring(1, static_cast<wchar_t>(arg.integer)), effective, width, -1); break;
        case L'p': appendNumber(out, effective, width, -1, L"", arg.pointer); break;
        case L'd':
        // Integers are printed with the ll modifier from the stored long long; the unsigned
        // conversions reinterpret the same value as unsigned long long.
        case L'i': appendNumber(out, effective, width, precision, L"ll", arg.integer); break;
        case L'u':
        case L'x':
        case L'X':
        case L'o':
            appendNumber(out, effective, width, precision, L"ll", static_cast<unsigned long long>(arg.integer));
            break;
        // Every other conversion is taken as floating point.
        default: appendNumber(out, effective, width, precision, L"", arg.floating); break;
        }
    });
    return out;
}

} // namespace kvutil
