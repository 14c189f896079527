/*
 * Chooses a compiler by the source's extension: .dialog and .pixmap sources are translated, while
 * .strings, .bmp, .gif and .manifest files are only checked and then returned byte for byte. Every
 * failure surfaces as a ResourceError; the string table's own exception is rewrapped into one.
 */
#include "resourcecompiler.h"

#include "dialogcompiler.h"
#include "kvutil/korvanexception.h"
#include "kvutil/stringtable.h"
#include "pixmapcompiler.h"
#include "resourceerror.h"

#include <cstdint>

namespace kvrc {
namespace {

// The suffix from the last dot, dot included, unless that dot is in a directory name:
// 'res/main.dialog' gives '.dialog', 'res.v/readme' gives an empty string. Compile matches it
// case-sensitively.
std::string Extension(const std::string& source) {
    const std::size_t slash = source.find_last_of('/');
    const std::size_t dot = source.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return source.substr(dot);
}

// Little-endian read of size bytes; the caller must make sure they lie inside bytes.
std::uint32_t ReadLittle(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return value;
}

} // namespace

std::vector<unsigned char> ResourceCompiler::Compile(std::string_view content, const std::string& source) {
    const std::string extension = Extension(source);
    if (extension == ".dialog") {
        return DialogCompiler::Compile(content, source);
    }
    if (extension == ".pixmap") {
        return PixmapCompiler::Compile(content, source);
    }
    if (extension == ".strings") {
        CheckStringTable(content, source);
    } else if (extension == ".bmp") {
        CheckBitmap(content, source);
    } else if (extension == ".gif") {
        CheckGif(content, source);
    } else if (extension == ".manifest") {
        CheckManifest(content, source);
    } else {
        throw ResourceError(source, 0, "not a resource source (.dialog, .strings, .pixmap, .bmp, .gif, .manifest)");
    }
    // Checked sources pass through unchanged.
    return {content.begin(), content.end()};
}

// The utility library's own parser: the module's tables follow exactly the rules it reads them by.
void ResourceCompiler::CheckStringTable(std::string_view content, const std::string& source) {
    try {
        StringTable::Parse(content, source);
    } catch (const KorvanException& e) {
        // The message is kept and rethrown as ResourceError, so callers handle a single error
        // type.
        throw ResourceError(e.GetMessage().ToUtf8());
    }
}

// An uncompressed device-independent bitmap file of 1, 4, 8, 24 or 32 bits per pixel.
void ResourceCompiler::CheckBitmap(std::string_view content, const std::string& source) {
    constexpr std::size_t kFileHeader = 14;
    constexpr std::size_t kInfoHeader = 40;
    // 54 bytes cover the file header and an info header, so the reads below at offsets 14, 28 and
    // 30 stay in range.
    if (content.size() < kFileHeader + kInfoHeader || !content.starts_with("BM")) {
        throw ResourceError(source, 0, "not a bitmap file");
    }
    const std::uint32_t headerSize = ReadLittle(content, kFileHeader, 4);
    const std::uint32_t bits = ReadLittle(content, kFileHeader + 14, 2);
    const std::uint32_t compression = ReadLittle(content, kFileHeader + 16, 4);
    // The header-size field must be at least 40 so the fields read belong to an info header
    // layout; any compression is refused.
    if (headerSize < kInfoHeader || compression != 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        throw ResourceError(source, 0, "only uncompressed bitmaps of 1, 4, 8, 24 or 32 bits per pixel are loaded");
    }
}

void ResourceCompiler::CheckGif(std::string_view content, const std::string& source) {
    // Only the six-byte signature is checked.
    if (!content.starts_with("GIF87a") && !content.starts_with("GIF89a")) {
        throw ResourceError(source, 0, "not a GIF picture");
    }
}

void ResourceCompiler::CheckManifest(std::string_view content, const std::string& source) {
    // A light check: the text must begin with an XML declaration and contain an assembly start tag
    // somewhere.
    if (!content.starts_with("<?xml") || content.find("<assembly") == std::string_view::npos) {
        throw ResourceError(source, 0, "a manifest is an XML document with an <assembly> element");
    }
}

} // namespace kvrc
