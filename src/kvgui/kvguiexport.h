// What the module shows to its host. The module is built with hidden symbols; a class or function
// the host calls is declared `class KVGUI_EXPORT UIManager` or `KVGUI_EXPORT void f();`, and so is
// an exception class the host may catch (its type information must be shared). Tests of inner
// classes link kvguiQC_static instead and need no export.
#pragma once

#if defined(__GNUC__)
#define KVGUI_EXPORT __attribute__((visibility("default")))
#else
#define KVGUI_EXPORT
#endif
