// kvrc INPUT OUTPUT: compiles one resource source of the module (see ../README.md). On a mistake it
// names the file and line and leaves OUTPUT as it was.
#include "resourcecompiler.h"
#include "resourceerror.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: kvrc INPUT OUTPUT\n", stderr);
        return 2;
    }
    const std::filesystem::path input = argv[1];
    const std::filesystem::path output = argv[2];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const std::vector<unsigned char> bytes = kvrc::ResourceCompiler::Compile(content, input.string());
        // Written beside the output and renamed, so a failed run never leaves half a resource.
        const std::filesystem::path partial = output.string() + ".partial";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                std::fprintf(stderr, "%s: cannot be written\n", partial.c_str());
                return 1;
            }
        }
        std::filesystem::rename(partial, output);
    } catch (const kvrc::ResourceError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[2], e.what());
        return 1;
    }
    return 0;
}
