// Dialog template sources (.dialog) to extended dialog templates, laid out as the platform's
// dialog manager reads them. The format is described in ../README.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvrc {

class DialogCompiler {
public:
    // Throws ResourceError naming `source` and the line of the first mistake.
    static std::vector<unsigned char> Compile(std::string_view content, const std::string& source);
};

} // namespace kvrc
