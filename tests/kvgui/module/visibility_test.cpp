// The module's symbol table: the host reaches only what the module exports on purpose.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

namespace {

// As a unique_ptr deleter this runs only for a non-null handle, so a failed dlopen is never passed
// to dlclose.
struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};

std::unique_ptr<void, LibraryCloser> openModule() {
    // RTLD_NOW resolves every symbol at load time, so a library with unresolved references fails
    // here rather than at first use.
    return std::unique_ptr<void, LibraryCloser>(dlopen(KVGUI_LIBRARY, RTLD_NOW));
}

TEST(ModuleVisibility, ExportsTheColourLibraryInterfaceAndHidesItsInternals) {
    auto module = openModule();
    ASSERT_NE(module, nullptr) << dlerror();
    for (const char* exported : {"nl_parse_phrase", "token_nl_word", "add_nl_sentence", "cp_apply_mutations",
                                 "cp_adjust_image", "cp_new_mutation_list", "cp_free_mutation_list"}) {
        EXPECT_NE(dlsym(module.get(), exported), nullptr) << exported << " is not exported";
    }
    for (const char* internal : {"cp_malloc", "cp_registered_lists"}) {
        EXPECT_EQ(dlsym(module.get(), internal), nullptr) << internal << " leaks out of the module";
    }
}

} // namespace
