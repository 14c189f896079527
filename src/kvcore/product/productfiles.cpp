#include "kvcore/productfiles.h"

#include "kvcore/productformatexception.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace kvcore {
namespace {

// Product files are small text tables and pictures; anything bigger is a mistake.
constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;

// Whether `path` (a real path, links resolved) lies inside the folder `root` (also real).
bool isInside(const std::filesystem::path& path, const std::filesystem::path& root) {
    // Compares whole path components. For a root of /p, the path /p/a.txt is inside, while /p
    // itself and /pq/a are not.
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end() && pathAt != path.end();
}

std::string readWholeFile(const std::filesystem::path& path, const std::string& relative) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ExceptionProductFormat(relative, 0, "", "cannot be read");
    }
    // Binary mode leaves the bytes unchanged.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

ProductFiles ProductFiles::FromDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    // The error_code overloads report problems through error instead of throwing filesystem_error.
    if (!std::filesystem::is_directory(directory, error)) {
        throw ExceptionProductFormat(directory.string(), 0, "", "is not a product directory");
    }
    // Paths written in product files cannot leave the product; neither can a link inside it.
    const std::filesystem::path root = std::filesystem::canonical(directory, error);
    if (error) {
        throw ExceptionProductFormat(directory.string(), 0, "", "cannot be resolved: " + error.message());
    }
    ProductFiles product;
    product.directory_ = directory;
    std::filesystem::recursive_directory_iterator it(directory, error);
    if (error) {
        throw ExceptionProductFormat(directory.string(), 0, "", "cannot be listed: " + error.message());
    }
    for (const auto& entry : it) {
        // Directories and special files are skipped. Links to regular files are kept and checked
        // below through their resolved path.
        if (!entry.is_regular_file()) {
            continue;
        }
        // The map key uses forward slashes on every platform, for example img/logo.png.
        const std::string relative = entry.path().lexically_relative(directory).generic_string();
        const std::filesystem::path real = std::filesystem::canonical(entry.path(), error);
        if (error || !isInside(real, root)) {
            throw ExceptionProductFormat(relative, 0, "", "is a link to a file outside the product; refused");
        }
        if (entry.file_size() > kMaxFileSize) {
            throw ExceptionProductFormat(relative, 0, "", "is larger than 16 MiB");
        }
        // The resolved path: what was checked is what is read.
        product.files_.emplace(relative, readWholeFile(real, relative));
    }
    return product;
}

ProductFiles ProductFiles::FromEmbedded(const EmbeddedProductFile* files, std::size_t count) {
    ProductFiles product;
    for (std::size_t i = 0; i < count; ++i) {
        // Copies each embedded block, so the map does not depend on the embedded data afterwards.
        product.files_.emplace(files[i].path, std::string(reinterpret_cast<const char*>(files[i].data), files[i].size));
    }
    return product;
}

ProductFiles ProductFiles::FromMemory(std::map<std::string, std::string, std::less<>> files) {
    ProductFiles product;
    product.files_ = std::move(files);
    return product;
}

// Replaces any file already stored under that path, which ends any view read returned for it.
void ProductFiles::put(const std::string& relativePath, std::string bytes) { files_[relativePath] = std::move(bytes); }

bool ProductFiles::contains(const std::string& relativePath) const { return files_.find(relativePath) != files_.end(); }

// The view stays valid until that entry is replaced or the ProductFiles is destroyed.
std::string_view ProductFiles::read(const std::string& relativePath) const {
    const auto it = files_.find(relativePath);
    if (it == files_.end()) {
        throw ExceptionProductFormat(relativePath, 0, "", "is missing from the product");
    }
    return it->second;
}

std::vector<std::string> ProductFiles::filesIn(const std::string& folder) const {
    // An empty folder lists the top-level files.
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    std::vector<std::string> names;
    // The map is sorted, so every key with the prefix follows lower_bound in one run. The first
    // key without the prefix ends the search.
    for (auto it = files_.lower_bound(prefix); it != files_.end(); ++it) {
        const std::string& path = it->first;
        if (path.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        // Only direct children are kept, and they are returned as full relative paths.
        if (path.find('/', prefix.size()) == std::string::npos) {
            names.push_back(path);
        }
    }
    return names;
}

bool IsSafeProductPath(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.front() == '/' || relativePath.find('\\') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The bound <= makes a trailing slash produce a final empty part. So a/ fails while a/b
    // passes.
    while (start <= relativePath.size()) {
        const std::size_t end = std::min(relativePath.find('/', start), relativePath.size());
        const std::string_view part = relativePath.substr(start, end - start);
        // Empty parts from a//b, and . or .. parts, could point elsewhere than the path reads, so
        // they are refused.
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace kvcore
