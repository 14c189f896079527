// Outside text (file names, phrases, values read from files) quoted inside a one-line message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvutil {

// Longest quote a message carries, in bytes of the escaped text.
inline constexpr std::size_t kMessageQuoteLimit = 200;

// The text made safe to show on a terminal or in a log line: control characters (C0, DEL, C1),
// bidirectional overrides, line separators and bytes that are not UTF-8 are written as \n, \t,
// \r, \xNN or \u{NNNN}, so the text can neither move the cursor, retitle the terminal nor break
// the line. Text longer than `limit` keeps its start and its end with "..." between them.
std::string PrintableText(std::string_view utf8, std::size_t limit = kMessageQuoteLimit);

} // namespace kvutil
