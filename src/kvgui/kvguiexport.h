// What the module shows to its host. The module is built with hidden symbols; a class or function
// the host calls is declared `class KVGUI_EXPORT UIManager` or `KVGUI_EXPORT void f();`.
#pragma once

#if defined(__GNUC__)
#define KVGUI_EXPORT __attribute__((visibility("default")))
#else
#define KVGUI_EXPORT
#endif
