/* Colour by words: phrases such as "make light greens a little more vivid" turned into colour
   corrections and applied to 24-bit pixels. Callable from C. */
#ifndef KV_COLORLIBRARY_CP_NATLANG_H
#define KV_COLORLIBRARY_CP_NATLANG_H

#include "cp_mem.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Word lists for token_nl_word. */
enum { CP_LIST_ADJECTIVE = 1, CP_LIST_COLOR = 2, CP_LIST_MAGNITUDE = 3, CP_LIST_ADJUSTMENT = 4, CP_LIST_MAKE = 5 };

/* Results of nl_parse_phrase besides 0 and -1. */
enum { CP_PARSE_NO_COLOR = 3, CP_PARSE_NO_MAGNITUDE = 4, CP_PARSE_NO_ADJUSTMENT = 5 };

/* The canonical word of the first member of the list found at text (after blanks), or NULL.
   On a match *next (when next is given) moves behind the member and one separator. */
CP_API const char* token_nl_word(int list, const char* text, const char** next);

/* Parses "[make] [adjective] color magnitude adjustment" and appends one mutation. */
CP_API int nl_parse_phrase(cp_mutation_list* list, const char* phrase);

/* Appends one mutation built from four canonical words; 0, or -1 on a missing or unknown word
   or when memory ran out (nothing is appended then). */
CP_API int add_nl_sentence(cp_mutation_list* list, const char* adjective, const char* color, const char* magnitude,
                           const char* adjustment);

/* Applies every mutation to one pixel, then fits it into the gamut; returns the mutations visited. */
CP_API int cp_apply_mutations(float* r, float* g, float* b, float softness, cp_mutation_list* list);

/* The image pipeline. planes_in and planes_out are three byte pointers each (red, green, blue)
   advancing 3 bytes per pixel; after every row_width pixels row_padding bytes are skipped on all
   six. curve_table (19 floats), sliders (6 floats) and phrases (NULL-terminated) are optional. */
CP_API void cp_adjust_image(unsigned char* const planes_in[3], unsigned char* const planes_out[3], int pixel_stride,
                            long pixel_count, long row_width, long row_padding, const float* curve_table,
                            const float* sliders, const char* const* phrases);

/* The same pipeline one pixel at a time through the mutations' own operations: the reference
   the fast path is checked against. */
CP_API void cp_adjust_image_reference(unsigned char* const planes_in[3], unsigned char* const planes_out[3],
                                      int pixel_stride, long pixel_count, long row_width, long row_padding,
                                      const float* curve_table, const float* sliders, const char* const* phrases);

#ifdef __cplusplus
}
#endif

#endif
