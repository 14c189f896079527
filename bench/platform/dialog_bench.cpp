// Creating, initialising and destroying a dialog of 300 controls from an in-memory template.
#include "win32/api.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class Template {
public:
    Template(short cx, short cy) {
        put<WORD>(1);
        put<WORD>(0xFFFF);
        put<DWORD>(0);
        put<DWORD>(0);
        put<DWORD>(WS_POPUP | WS_CAPTION | DS_SETFONT);
        countAt_ = bytes_.size();
        put<WORD>(0);
        put<short>(0);
        put<short>(0);
        put<short>(cx);
        put<short>(cy);
        text(L"");
        text(L"");
        text(L"Three hundred controls");
        put<WORD>(8);
        put<WORD>(400);
        put<BYTE>(0);
        put<BYTE>(1);
        text(L"MS Shell Dlg");
    }

    void item(WORD classOrdinal, const std::wstring& label, DWORD style, DWORD id, short x, short y) {
        while (bytes_.size() % 4) {
            bytes_.push_back(0);
        }
        put<DWORD>(0);
        put<DWORD>(0);
        put<DWORD>(style | WS_CHILD | WS_VISIBLE);
        put<short>(x);
        put<short>(y);
        put<short>(60);
        put<short>(12);
        put<DWORD>(id);
        put<WCHAR>(static_cast<WCHAR>(0xFFFF));
        put<WCHAR>(static_cast<WCHAR>(classOrdinal));
        text(label);
        put<WORD>(0);
        WORD count;
        std::memcpy(&count, bytes_.data() + countAt_, sizeof count);
        ++count;
        std::memcpy(bytes_.data() + countAt_, &count, sizeof count);
    }

    LPCDLGTEMPLATEW get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()); }

private:
    template <typename T>
    void put(T value) {
        const auto* p = reinterpret_cast<const BYTE*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof value);
    }
    void text(const std::wstring& s) {
        for (wchar_t c : s) {
            put<WCHAR>(c);
        }
        put<WCHAR>(0);
    }
    std::vector<BYTE> bytes_;
    size_t countAt_ = 0;
};

// Fills the lists the way a page fills its controls in WM_INITDIALOG.
INT_PTR CALLBACK InitProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) {
        return FALSE;
    }
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t cls[16];
        GetClassNameW(c, cls, 16);
        if (cls[0] == L'C') {
            SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Letter"));
            SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"A4"));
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
    Template t(600, 500);
    const WORD classes[] = {0x80, 0x81, 0x82, 0x85};
    const DWORD styles[] = {BS_AUTOCHECKBOX | WS_TABSTOP, WS_BORDER | WS_TABSTOP, SS_LEFT, CBS_DROPDOWNLIST | WS_TABSTOP};
    for (int i = 0; i < 300; ++i) {
        t.item(classes[i % 4], L"Control", styles[i % 4], static_cast<DWORD>(1000 + i), static_cast<short>((i % 8) * 70),
               static_cast<short>((i / 8) * 13));
    }
    for (auto _ : state) {
        HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, InitProc, 0);
        benchmark::DoNotOptimize(dialog);
        DestroyWindow(dialog);
    }
}
BENCHMARK(CreateDialogOf300Controls)->Unit(benchmark::kMicrosecond);

} // namespace
