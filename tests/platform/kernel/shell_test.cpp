// ShellExecuteW records every request and refuses targets the opener would read as options.
#include "platform/shell.h"
#include "win32/api.h"

#include <gtest/gtest.h>

namespace {

// By ShellExecute convention a result above 32 means success. The file string is kept verbatim,
// brackets and ampersand included.
TEST(Shell, RequestsAreRecordedWithoutLaunchingAnything) {
    platform::shell::ClearRequests();
    HINSTANCE result = ShellExecuteW(nullptr, L"open", L"http://[::1]:8080/help?topic=a&b", nullptr, nullptr, SW_SHOW);
    EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
    auto requests = platform::shell::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].operation, L"open");
    EXPECT_EQ(requests[0].file, L"http://[::1]:8080/help?topic=a&b");
    EXPECT_EQ(requests[0].showCommand, SW_SHOW);
}

// Targets starting with '-', empty, containing a newline or null each give 32 or less, and none is
// recorded.
TEST(Shell, OptionLikeOrEmptyTargetsAreRefused) {
    platform::shell::ClearRequests();
    for (LPCWSTR target : {L"--help", L"", L"file\nname"}) {
        EXPECT_LE(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", target, nullptr, nullptr, SW_SHOW)), 32);
    }
    EXPECT_LE(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", nullptr, nullptr, nullptr, SW_SHOW)), 32);
    EXPECT_TRUE(platform::shell::Requests().empty());
}

} // namespace
