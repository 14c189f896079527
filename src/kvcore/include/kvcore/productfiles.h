// The files of one product, read into memory once: from a product directory on disk or from
// the copy built into the library. Everything after this point reads files from here, so a
// product on disk and an embedded one go through exactly the same checks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kvcore {

// One file of a product built into the library.
struct EmbeddedProductFile {
    const char* path; // relative to the product directory, '/' separated
    const unsigned char* data;
    std::size_t size;
};

class ProductFiles {
public:
    ProductFiles() = default;

    // Reads every regular file below the directory. Throws ExceptionProductFormat when the directory
    // cannot be read or a file is too large to be product data.
    static ProductFiles FromDirectory(const std::filesystem::path& directory);
    static ProductFiles FromEmbedded(const EmbeddedProductFile* files, std::size_t count);
    // Files given as relative path and content (tools and tests build products this way).
    static ProductFiles FromMemory(std::map<std::string, std::string, std::less<>> files);

    // Adds or replaces one file (tools that vary a product, such as the fuzzer, use this).
    void put(const std::string& relativePath, std::string bytes);

    bool contains(const std::string& relativePath) const;
    // The file's bytes; throws ExceptionProductFormat naming the file when it is missing.
    std::string_view read(const std::string& relativePath) const;
    // Relative paths of the files directly inside the folder (not below it), sorted.
    std::vector<std::string> filesIn(const std::string& folder) const;

    // The directory the files came from; empty for an embedded product.
    const std::filesystem::path& directory() const { return directory_; }

private:
    std::filesystem::path directory_;
    std::map<std::string, std::string, std::less<>> files_;
};

// A relative path inside a product: no absolute paths, no "..", no empty or "." parts.
bool IsSafeProductPath(std::string_view relativePath);

} // namespace kvcore
