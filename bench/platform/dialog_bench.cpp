// Creating, initialising and destroying a dialog of 300 controls from an in-memory template.
#include "kvtest/templatebuilder.h"
#include "win32/api.h"

#include <benchmark/benchmark.h>

namespace {

// Fills the lists the way a page fills its controls in WM_INITDIALOG.
INT_PTR CALLBACK InitProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
    // Only WM_INITDIALOG is handled. Returning FALSE for every other message leaves it to the
    // default dialog handling.
    if (msg != WM_INITDIALOG) {
        return FALSE;
    }
    // Walks the dialog's children in sibling order, starting from its first child.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t cls[16];
        GetClassNameW(c, cls, 16);
        // Only the first letter of the class name is tested, so the buffer of 16 characters is
        // enough.
        if (cls[0] == L'C') {
            SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Letter"));
            SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"A4"));
            // Selects index 1, the second string added.
            SendMessageW(c, CB_SETCURSEL, 1, 0);
        } else if (cls[0] == L'B') {
            SendMessageW(c, BM_SETCHECK, BST_CHECKED, 0);
        } else if (cls[0] == L'E') {
            SendMessageW(c, EM_LIMITTEXT, 32, 0);
        }
    }
    return TRUE;
}

void CreateDialogOf300Controls(benchmark::State& state) {
    // The template is built once, outside the loop, so only dialog creation, initialisation and
    // destruction are timed.
    platform::testing::TemplateBuilder t(WS_POPUP | WS_CAPTION, 600, 500, L"Three hundred controls");
    const WORD classes[] = {0x80, 0x81, 0x82, 0x85};
    const DWORD styles[] = {BS_AUTOCHECKBOX | WS_TABSTOP, WS_BORDER | WS_TABSTOP, SS_LEFT,
                            CBS_DROPDOWNLIST | WS_TABSTOP};
    for (int i = 0; i < 300; ++i) {
        // Ids run from 1000 to 1299. There are eight controls per row, 70 units apart, and rows
        // are 13 units apart, so the 300 controls fill 38 rows. The class and style arrays are
        // indexed together, i % 4, so each class keeps its style.
        t.item(classes[i % 4], L"Control", styles[i % 4], static_cast<DWORD>(1000 + i),
               static_cast<short>((i % 8) * 70), static_cast<short>((i / 8) * 13), 60, 12);
    }
    for (auto _ : state) {
        // InitProc runs during this call, so filling the controls is part of the measured time.
        HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, InitProc, 0);
        benchmark::DoNotOptimize(dialog);
        DestroyWindow(dialog);
    }
}
BENCHMARK(CreateDialogOf300Controls)->Unit(benchmark::kMicrosecond);

} // namespace
