/*
 * Tests the exception machinery. KV_DEFINE_EXCEPTION declares a named exception type, and KV_THROW
 * throws it with a code, a message and the throwing function, file and line. BasicExecutionContext
 * objects push per-thread records that end up in any exception thrown while they are alive.
 * BuildDisplayMessage turns any std::exception and its catch site into the text shown to the user.
 */
#include "kvutil/korvanexception.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

KV_DEFINE_EXCEPTION(ExceptionTabCreationFailure);

namespace {

void createPage() {
    // This record is alive when KV_THROW fires, so it becomes the exception's only context.
    BasicExecutionContext context(31517, "UIManager::initializeForCPSUI", "uimanager", 189);
    KV_THROW(ExceptionTabCreationFailure, 7, L"no page handle");
}

} // namespace

TEST(KorvanExceptionTest, CarriesOriginDebugTextAndTheLiveContexts) {
    try {
        createPage();
        FAIL() << "expected a throw";
    } catch (const KorvanException& e) {
        EXPECT_EQ(e.GetExceptionName(), "ExceptionTabCreationFailure");
        EXPECT_EQ(e.GetCode(), 7);
        // The function name comes from where KV_THROW expands, not from the context record.
        EXPECT_EQ(e.GetFunction(), "createPage");
        EXPECT_NE(e.GetSource().find("korvanexception_test.cpp"), std::string::npos);
        EXPECT_GT(e.GetLine(), 0);
        // what() puts a *Throwing* marker and the type name before the message.
        EXPECT_STREQ(e.what(), "*Throwing* ExceptionTabCreationFailure: no page handle");
        ASSERT_EQ(e.GetContexts().size(), 1u);
        EXPECT_EQ(e.GetContexts()[0].code, 31517);
        EXPECT_EQ(e.GetContexts()[0].function, "UIManager::initializeForCPSUI");
        EXPECT_EQ(e.GetContexts()[0].line, 189);
    }
    EXPECT_TRUE(BasicExecutionContext::CurrentStack().empty()) << "the record must leave with its scope";
}

TEST(KorvanExceptionTest, ContextStackIsPerThreadAndNested) {
    BasicExecutionContext outer(1, "outer", "a", 10);
    {
        BasicExecutionContext inner(2, "inner", "b", 20);
        const auto stack = BasicExecutionContext::CurrentStack();
        ASSERT_EQ(stack.size(), 2u);
        EXPECT_EQ(stack[0].function, "outer");
        EXPECT_EQ(stack[1].function, "inner");
    }
    std::size_t seenByOtherThread = 99;
    // A new thread sees an empty stack, so the records are kept per thread.
    std::thread([&] { seenByOtherThread = BasicExecutionContext::CurrentStack().size(); }).join();
    EXPECT_EQ(seenByOtherThread, 0u);
    // Leaving the inner scope removed only the inner record.
    EXPECT_EQ(BasicExecutionContext::CurrentStack().size(), 1u);
}

TEST(KorvanExceptionTest, DisplayMessageNamesWhereItWasCaughtAndWhatFailed) {
    try {
        createPage();
    } catch (const std::exception& e) {
        const CKString text =
            KorvanException::BuildDisplayMessage(e, "CPSUIDialogProcedure", 321, "/src/kvgui/guidll/uitabmanager.cpp");
        // The catch site comes first, naming only the file's base name; the exception text and its
        // context lines follow.
        EXPECT_EQ(text.Find(L"Function: CPSUIDialogProcedure\nLine: 321\nFile: uitabmanager.cpp\n"), 0)
            << text.ToUtf8();
        EXPECT_GE(text.Find(L"*Throwing* ExceptionTabCreationFailure: no page handle"), 0);
        EXPECT_GE(text.Find(L"During UIManager::initializeForCPSUI (uimanager, line 189), code 31517"), 0);
    }
    const CKString plain =
        KorvanException::BuildDisplayMessage(std::runtime_error("disk full"), "DialogProcedure", 5, "x.cpp");
    // A plain std::exception adds only its what() text after the header.
    EXPECT_EQ(plain, L"Function: DialogProcedure\nLine: 5\nFile: x.cpp\ndisk full");
}
