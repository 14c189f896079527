/* Records of the colour library and the memory they live in. Callable from C. */
#ifndef KV_COLORLIBRARY_CP_MEM_H
#define KV_COLORLIBRARY_CP_MEM_H

#include "cp_api.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct cp_mutation cp_mutation;

/* Sets *w to how strongly the pixel belongs to the phrase's colours (colour and adjective steps). */
typedef void (*cp_membership_op)(float r, float g, float b, float* w, cp_mutation* mutation);
/* Changes one pixel in place by the given amount. */
typedef void (*cp_adjustment_op)(float* r, float* g, float* b, float amount, cp_mutation* mutation);

/* One accepted phrase. */
struct cp_mutation {
    float weight;
    float lightness_low;
    float lightness_high;
    float chroma_low;
    float chroma_high;
    float lightness_ramp1[2]; /* start (3 x lightness), slope */
    float lightness_ramp2[2];
    float chroma_ramp1[2]; /* start, slope */
    float chroma_ramp2[2];
    const char* adjective;
    const char* color;
    const char* magnitude;
    const char* adjustment;
    cp_membership_op adjective_op;
    cp_membership_op color_op;
    cp_adjustment_op adjustment_op;
    cp_mutation* next;
};

typedef struct cp_mutation_list {
    uint16_t reference_count;
    uint16_t registered;
    struct cp_mutation_list* chain;
    cp_mutation* first;
} cp_mutation_list;

/* Head of the library-wide chain that registered lists are linked into. */
extern cp_mutation_list* cp_registered_lists;

/* malloc that reports a failure on standard output and returns NULL. */
void* cp_malloc(size_t size);

/* Replaces the allocator behind cp_malloc (NULL restores malloc); returns the previous one.
   Lets an embedding program account for or limit the library's memory; the memory it returns
   must be releasable with free. */
typedef void* (*cp_allocator)(size_t size);
CP_API cp_allocator cp_set_allocator(cp_allocator allocator);

/* A new, empty list with a reference count of 1, or NULL when memory ran out. */
CP_API cp_mutation_list* cp_new_mutation_list(void);

/* Drops one reference; the last one frees every mutation and the header. NULL is ignored. */
CP_API void cp_free_mutation_list(cp_mutation_list* list);

#ifdef __cplusplus
}
#endif

#endif
