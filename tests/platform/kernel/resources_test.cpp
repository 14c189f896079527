// Resources embedded in a module are found by type and name, bitmaps among them decode, and the
// build-time generator writes the registration the lookup relies on.
#include "platform/detail/resources.h"
#include "platform/render.h"
#include "win32/api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// A 2 x 2 24-bit bitmap file, rows bottom-up and padded to 4 bytes:
// bottom row blue, green; top row red, the transparent green RGB(0, 128, 0).
const unsigned char kBitmapFile[] = {
    'B', 'M', 70,  0, 0,   0, 0, 0, 0, 0, 54, 0, 0, 0,                    // file header
    40,  0,   0,   0, 2,   0, 0, 0, 2, 0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0, // info header...
    16,  0,   0,   0, 0,   0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, // ...
    255, 0,   0,   0, 255, 0, 0, 0,                                       // bottom row (B, G, R order)
    0,   0,   255, 0, 128, 0, 0, 0,                                       // top row
};
// Registered as #362 and cut off inside the info header, so LoadBitmapW must return null for it.
const unsigned char kTruncatedBitmap[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0};
const unsigned char kGif[] = {'G', 'I', 'F', '8', '9', 'a'};

// Type "#2" is the string spelling of RT_BITMAP. The lookups below find these entries by either
// form.
const platform::detail::EmbeddedResource kResources[] = {
    {L"#2", L"#361", kBitmapFile, sizeof kBitmapFile},
    {L"#2", L"#362", kTruncatedBitmap, sizeof kTruncatedBitmap},
    {L"GIFS", L"BLACKEMPTY.GIF", kGif, sizeof kGif},
};
// The lookups in this file rely on this object having made kResources visible as the program
// module's resources.
const platform::detail::ResourceRegistration kRegistration(kResources, std::size(kResources));

// Integer and "#"-string spellings of ids are interchangeable, and names and types match
// regardless of case. A null module means the program. LockResource hands back the registered
// bytes themselves, not a copy.
TEST(Resources, FoundByNumberOrNameWhicheverWayTheyAreWritten) {
    HMODULE self = GetModuleHandleW(nullptr);
    struct Lookup {
        LPCWSTR name;
        LPCWSTR type;
    } lookups[] = {{MAKEINTRESOURCEW(361), RT_BITMAP},
                   {L"#361", RT_BITMAP},
                   {L"#361", L"#2"},
                   {L"blackempty.gif", L"gifs"},
                   {L"BLACKEMPTY.GIF", L"GIFS"}};
    for (const Lookup& lookup : lookups) {
        EXPECT_NE(FindResourceW(self, lookup.name, lookup.type), nullptr);
    }
    HRSRC gif = FindResourceW(nullptr, L"BlackEmpty.gif", L"GIFS");
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, gif), sizeof kGif);
    EXPECT_EQ(LockResource(LoadResource(nullptr, gif)), static_cast<const void*>(kGif));
}

// An unknown id sets ERROR_RESOURCE_NAME_NOT_FOUND, and a known name under the wrong type also
// fails. The module holding FindResourceW is a different module, and the program's entries are not
// found through it. A module handle passed as an HRSRC locks to null.
TEST(Resources, MissingResourcesAndForeignModulesFindNothing) {
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(999), RT_BITMAP), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(FindResourceW(nullptr, L"BLACKEMPTY.GIF", L"JPEGS"), nullptr);
    HMODULE platform = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&FindResourceW),
                                   &platform));
    EXPECT_NE(platform, GetModuleHandleW(nullptr));
    EXPECT_EQ(FindResourceW(platform, MAKEINTRESOURCEW(361), RT_BITMAP), nullptr);
    EXPECT_EQ(LockResource(LoadResource(nullptr, reinterpret_cast<HRSRC>(platform))), nullptr);
}

// at(x, y) counts y from the top, so the file's last stored row is row 0. Colours come out as
// 0xRRGGBB. The truncated entry loads nothing.
TEST(Resources, BitmapsDecodeToTheirPixelsAndMalformedOnesLoadNothing) {
    HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(361));
    ASSERT_NE(bitmap, nullptr);
    platform::render::Image image = platform::render::ImageOfBitmap(bitmap);
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.at(0, 0), 0xFF0000u);
    EXPECT_EQ(image.at(1, 0), 0x008000u);
    EXPECT_EQ(image.at(0, 1), 0x0000FFu);
    EXPECT_EQ(image.at(1, 1), 0x00FF00u);
    DeleteObject(bitmap);

    EXPECT_EQ(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(362)), nullptr);
}

// The platform module's bare file name finds it again through GetModuleHandleW. A 4-character
// buffer receives a truncated name ending in L'\0' at index 3. The call returns 4 and sets
// ERROR_INSUFFICIENT_BUFFER.
TEST(Resources, ModuleNamesMatchAcrossPlatformSpellings) {
    HMODULE platform = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&FindResourceW), &platform);
    wchar_t path[4096];
    ASSERT_GT(GetModuleFileNameW(platform, path, 4096), 0u);
    std::wstring stem = std::filesystem::path(path).filename().wstring();
    EXPECT_EQ(GetModuleHandleW(stem.c_str()), platform);
    EXPECT_EQ(GetModuleHandleW(L"no-such-module.dll"), nullptr);

    wchar_t tiny[4];
    EXPECT_EQ(GetModuleFileNameW(platform, tiny, 4), 4u);
    EXPECT_EQ(tiny[3], L'\0');
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// Builds a tree under KV_HOME whose folders are types and whose files are names, then runs the
// CMake script on it. BITMAP becomes "#2" and 361.bmp becomes "#361". GIF names keep their
// extension and sizes are byte counts, including 0 for the empty file. EMPTY.GIF is numbered
// before READY.GIF, the reverse of the order the files were written. READY.GIF's bytes must appear
// as a hex list, and the registration must count three entries.
TEST(ResourceGenerator, WritesOneEntryPerFileKeyedByTypeAndName) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(std::getenv("KV_HOME")) / "embed";
    fs::create_directories(root / "BITMAP");
    fs::create_directories(root / "GIFS");
    std::ofstream(root / "BITMAP" / "361.bmp", std::ios::binary) << "BM";
    std::ofstream(root / "GIFS" / "READY.GIF", std::ios::binary) << "GIF89a";
    std::ofstream(root / "GIFS" / "EMPTY.GIF", std::ios::binary);
    fs::path script = fs::path(__FILE__).parent_path() / "../../../src/platform/cmake/EmbedResourcesScript.cmake";
    fs::path output = root / "generated.cpp";
    std::string command = "cmake -DDIR='" + root.string() + "' -DOUT='" + output.string() + "' -P '" +
                          script.lexically_normal().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream in(output);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(R"({L"#2", L"#361", kData0, 2})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({L"GIFS", L"EMPTY.GIF", kData1, 0})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({L"GIFS", L"READY.GIF", kData2, 6})"), std::string::npos) << text;
    EXPECT_NE(text.find("0x47,0x49,0x46,0x38,0x39,0x61,"), std::string::npos);
    EXPECT_NE(text.find("ResourceRegistration kRegistration(kResources, 3)"), std::string::npos);
}

} // namespace
