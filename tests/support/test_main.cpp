// Every test process runs with a fresh, empty per-user root so that no test reads or
// writes the real user's settings and no two test processes see each other's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvtest-XXXXXX").string();
    const char* root = mkdtemp(pattern.data());
    if (root == nullptr) {
        perror("mkdtemp");
        return 2;
    }
    setenv("KV_HOME", root, 1);

    testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return rc;
}
