// SendMessageW through a window procedure replaced twice, each layer passing on with CallWindowProcW.
#include "win32/api.h"

#include <benchmark/benchmark.h>

namespace {

// After the first replacement this holds Base, and Middle passes messages on to it.
WNDPROC g_inner = nullptr;
WNDPROC g_middle = nullptr;

LRESULT CALLBACK Base(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only WM_APP gets an answer of its own, wParam + 1. Everything else goes to default handling,
    // including the messages of window creation.
    return msg == WM_APP ? static_cast<LRESULT>(wParam + 1) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK Middle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(g_inner, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK Outer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(g_middle, hwnd, msg, wParam, lParam);
}

void SendThroughTwoSubclasses(benchmark::State& state) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Base;
    wc.lpszClassName = L"KvBenchDispatch";
    RegisterClassW(&wc);
    HWND hwnd =
        CreateWindowExW(0, L"KvBenchDispatch", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Order matters: each SetWindowLongPtrW call returns the procedure it replaces. The first
    // returns Base, and the second, below, returns Middle.
    g_inner = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Middle)));
    g_middle = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Outer)));
    WPARAM value = 0;
    for (auto _ : state) {
        // Feeding each result back as the next wParam makes every send depend on the one before,
        // and the value rises by one per iteration.
        value = static_cast<WPARAM>(SendMessageW(hwnd, WM_APP, value, 0));
        benchmark::DoNotOptimize(value);
    }
    DestroyWindow(hwnd);
}
BENCHMARK(SendThroughTwoSubclasses);

} // namespace
