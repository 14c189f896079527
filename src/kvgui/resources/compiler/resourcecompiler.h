// Compiles one resource source into the bytes embedded in the module, chosen by the file's
// extension: .dialog (dialog template), .strings (string table), .pixmap (bitmap drawn in text),
// .bmp, .gif and .manifest (checked and taken as they are). The formats are in ../README.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvrc {

class ResourceCompiler {
public:
    // Throws ResourceError naming `source` (the file name, whose extension picks the format).
    static std::vector<unsigned char> Compile(std::string_view content, const std::string& source);

    // The checks of the formats taken as they are, and of string tables.
    static void CheckStringTable(std::string_view content, const std::string& source);
    static void CheckBitmap(std::string_view content, const std::string& source);
    static void CheckGif(std::string_view content, const std::string& source);
    static void CheckManifest(std::string_view content, const std::string& source);
};

} // namespace kvrc
