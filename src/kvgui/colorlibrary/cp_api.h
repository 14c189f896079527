/* Marks the colour library's procedural interface: the module that carries the library builds it
   with hidden symbols and exports only these. */
#ifndef KV_COLORLIBRARY_CP_API_H
#define KV_COLORLIBRARY_CP_API_H

#if defined(__GNUC__)
#define CP_API __attribute__((visibility("default")))
#else
#define CP_API
#endif

#endif
