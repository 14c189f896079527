// Memory of the colour library: every record comes from cp_malloc and goes back through
// cp_free_mutation_list. Only malloc, free and printf are used so the library embeds anywhere.
#include "cp_mem.h"

#include <cstdio>
#include <cstdlib>

extern "C" {

// Lists marked registered are linked here through chain, and freeing such a list unlinks it first.
cp_mutation_list* cp_registered_lists = nullptr;

namespace {
cp_allocator current_allocator = std::malloc;
}

cp_allocator cp_set_allocator(cp_allocator allocator) {
    const cp_allocator previous = current_allocator;
    // A null argument restores malloc, so current_allocator is never null when cp_malloc calls it.
    current_allocator = allocator != nullptr ? allocator : std::malloc;
    return previous;
}

void* cp_malloc(size_t size) {
    void* v = current_allocator(size);
    // The failure is only printed; the null is still returned, and callers must handle it.
    if (v == nullptr) {
        std::printf("cp_error ERROR e:\\builds\\5.368.7.0\\mainline\\src\\uicomponent\\colorlibrary\\cp_mem "
                    "line %d  v==NULL\n\n",
                    78);
        std::printf("cp_error cp_malloc failure (%ld byte request)\n", static_cast<long>(size));
    }
    return v;
}

cp_mutation_list* cp_new_mutation_list(void) {
    auto* list = static_cast<cp_mutation_list*>(cp_malloc(sizeof(cp_mutation_list)));
    if (list == nullptr) {
        return nullptr;
    }
    // A new list starts with one reference, unregistered, unlinked and empty.
    list->reference_count = 1;
    list->registered = 0;
    list->chain = nullptr;
    list->first = nullptr;
    return list;
}

namespace {
void unlink_registered(cp_mutation_list* list) {
    // Walks by the address of each link, so the head and inner links unlink the same way; a list
    // not in the chain leaves it unchanged.
    for (cp_mutation_list** link = &cp_registered_lists; *link != nullptr; link = &(*link)->chain) {
        if (*link == list) {
            *link = list->chain;
            return;
        }
    }
}
} // namespace

void cp_free_mutation_list(cp_mutation_list* list) {
    if (list == nullptr) {
        return;
    }
    // Only the last reference frees: a count of 2 or more just drops one, while 1 or 0 frees now.
    if (list->reference_count >= 2) {
        --list->reference_count;
        return;
    }
    if (list->registered != 0) {
        unlink_registered(list);
    }
    cp_mutation* mutation = list->first;
    while (mutation != nullptr) {
        cp_mutation* next = mutation->next;
        // Mutations and the header go back through free, which the rule on cp_set_allocator makes
        // valid.
        std::free(mutation);
        mutation = next;
    }
    std::free(list);
}

} // extern "C"
