/*
 * Checks window-manager behaviour through plain Win32 calls: subclass chains, destruction order,
 * the window tree and coordinates, per-window data, focus, the message queue with timers and other
 * threads, painting, mouse tracking, hot keys and system metrics. Most windows use a tracing class
 * registered once by the fixture, and that class answers WM_APP with a number whose digits record
 * each procedure layer the message passed through. An Automation member pumps messages and stands
 * in for input. Destruction is traced into a global list only while a test points it at one.
 */
#include "kvtest/recordingparent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using platform::Automation;
using platform::AutomationError;
using platform::testing::RecordingParent;

namespace {

// Null except while the destruction test runs, so the other tests record nothing.
std::vector<std::string>* g_trace = nullptr;

LRESULT CALLBACK TracingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (g_trace && (msg == WM_DESTROY || msg == WM_NCDESTROY)) {
        wchar_t text[32];
        // Reads at most 31 characters of the title and narrows each one to a char, which keeps the
        // short ASCII names used here.
        GetWindowTextW(hwnd, text, 32);
        std::string name;
        for (wchar_t* p = text; *p; ++p) {
            name += static_cast<char>(*p);
        }
        g_trace->push_back((msg == WM_DESTROY ? "destroy " : "ncdestroy ") + name);
    }
    if (msg == WM_APP) {
        // For example, wParam 7 gives 71.
        return static_cast<LRESULT>(wParam) * 10 + 1; // the window's own answer ends in 1
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = TracingProc;
            wc.lpszClassName = L"KvTestTracing";
            return RegisterClassW(&wc);
        }();
        ASSERT_NE(atom, 0);
    }

    HWND make(LPCWSTR name, HWND parent = nullptr, int id = 0, DWORD style = WS_VISIBLE) {
        const DWORD kind = parent ? WS_CHILD : WS_OVERLAPPEDWINDOW;
        return CreateWindowExW(0, L"KvTestTracing", name, kind | style, 10, 20, 200, 100, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }

    Automation ui;
};

// Procedures returned by SetWindowLongPtrW: index 0 is the one MiddleLayer replaced, index 1 the
// one OuterLayer replaced.
WNDPROC g_previous[2] = {};

LRESULT CALLBACK OuterLayer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The layer below runs first and this layer appends its digit afterwards, so the digits read
    // from the oldest layer to the newest.
    const LRESULT inner = CallWindowProcW(g_previous[1], hwnd, msg, wParam, lParam);
    return msg == WM_APP ? inner * 10 + 3 : inner;
}

LRESULT CALLBACK MiddleLayer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT inner = CallWindowProcW(g_previous[0], hwnd, msg, wParam, lParam);
    return msg == WM_APP ? inner * 10 + 2 : inner;
}

LRESULT CALLBACK SubclassLayer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    const LRESULT inner = DefSubclassProc(hwnd, msg, wParam, lParam);
    // Appends the subclass ID as a digit; the IDs here are 4 and 5.
    return msg == WM_APP ? inner * 10 + static_cast<LRESULT>(id) : inner;
}

TEST_F(WindowTest, SubclassChainsRunNewestFirstAndReachTheOriginalProcedure) {
    HWND w = make(L"w");
    g_previous[0] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MiddleLayer)));
    g_previous[1] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OuterLayer)));
    // The first replacement hands back the class procedure itself.
    EXPECT_EQ(g_previous[0], TracingProc);
    // 7 -> own procedure 71 -> middle 712 -> outer 7123
    EXPECT_EQ(SendMessageW(w, WM_APP, 7, 0), 7123);

    ASSERT_TRUE(SetWindowSubclass(w, SubclassLayer, 4, 0));
    ASSERT_TRUE(SetWindowSubclass(w, SubclassLayer, 5, 0));
    // The SetWindowSubclass layers sit above OuterLayer, and ID 5, added last, appends its digit
    // last: 7123 becomes 712345.
    EXPECT_EQ(SendMessageW(w, WM_APP, 7, 0), 712345);
    ASSERT_TRUE(RemoveWindowSubclass(w, SubclassLayer, 4));
    // Removing ID 4 drops only its digit: 71235.
    EXPECT_EQ(SendMessageW(w, WM_APP, 7, 0), 71235);
    DestroyWindow(w);
}

TEST_F(WindowTest, DestroyTellsParentsFirstAndFreesChildrenFirst) {
    std::vector<std::string> trace;
    g_trace = &trace;
    HWND top = make(L"top");
    HWND child = make(L"child", top, 1);
    make(L"grandchild", child, 2);
    // WM_DESTROY runs from the parent down the tree, and WM_NCDESTROY runs from the deepest child
    // back up, as the expected trace lists.
    ASSERT_TRUE(DestroyWindow(top));
    g_trace = nullptr;
    EXPECT_EQ(trace, (std::vector<std::string>{"destroy top", "destroy child", "destroy grandchild",
                                               "ncdestroy grandchild", "ncdestroy child", "ncdestroy top"}));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(DestroyWindow(top));
    // The handle no longer names a window, so SendMessageW returns 0.
    EXPECT_EQ(SendMessageW(child, WM_APP, 1, 0), 0); // a dead handle answers nothing
}

TEST_F(WindowTest, TreeRelationsZOrderAndCoordinates) {
    HWND top = make(L"top");
    HWND a = make(L"a", top, 10);
    HWND b = make(L"b", top, 11);
    HWND c = make(L"c", top, 12);
    EXPECT_EQ(GetDlgItem(top, 11), b);
    EXPECT_EQ(GetDlgCtrlID(c), 12);
    EXPECT_EQ(GetParent(a), top);
    EXPECT_TRUE(IsChild(top, c));
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);

    // Passing a as the insert-after window places c directly behind a in the sibling order.
    SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); // c right after a
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);

    MoveWindow(b, 30, 40, 50, 60, TRUE);
    RECT client;
    GetClientRect(b, &client);
    EXPECT_EQ(client.right, 50);
    EXPECT_EQ(client.bottom, 60);
    POINT p{0, 0};
    // A child moved to (30, 40) has its client origin at (30, 40) in the parent's client
    // coordinates.
    MapWindowPoints(b, top, &p, 1);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    RECT screen;
    GetWindowRect(b, &screen);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    // GetWindowRect is in screen coordinates, so the left edge is the parent's client origin on
    // screen plus 30.
    EXPECT_EQ(screen.left, origin.x + 30);
    DestroyWindow(top);
}

TEST_F(WindowTest, PropertiesUserDataAndStylesAreKeptPerWindow) {
    HWND w = make(L"w");
    int marker = 0;
    EXPECT_TRUE(SetPropW(w, L"Mark", &marker));
    EXPECT_EQ(GetPropW(w, L"Mark"), &marker);
    EXPECT_EQ(RemovePropW(w, L"Mark"), &marker);
    EXPECT_EQ(GetPropW(w, L"Mark"), nullptr);
    SetWindowLongPtrW(w, GWLP_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 1234);
    SetWindowLongPtrW(w, GWL_EXSTYLE, WS_EX_LAYOUTRTL);
    EXPECT_EQ(GetWindowLongPtrW(w, GWL_EXSTYLE), WS_EX_LAYOUTRTL);
    wchar_t cls[32];
    GetClassNameW(w, cls, 32);
    EXPECT_STREQ(cls, L"KvTestTracing");
    DestroyWindow(w);
}

TEST_F(WindowTest, FocusMovesWithKillBeforeSetAndSkipsDisabledWindows) {
    RecordingParent parent;
    std::vector<std::string> order;
    HWND first = parent.child(L"Edit", WS_TABSTOP, 1);
    HWND second = parent.child(L"Edit", WS_TABSTOP, 2, 10, 40);
    SetFocus(first);
    // The log is cleared after the first SetFocus, so only the notices from moving focus to second
    // remain, the losing control's first.
    parent.log.clear();
    SetFocus(second);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"command 1 512", "command 2 256"})); // EN_KILLFOCUS, EN_SETFOCUS
    EXPECT_EQ(GetFocus(), second);
    EnableWindow(second, FALSE);
    // Disabling the window that has focus leaves no window with focus.
    EXPECT_EQ(GetFocus(), nullptr);
    // Automation refuses with AutomationError to focus a disabled window.
    EXPECT_THROW(ui.focus(second), AutomationError);
}

TEST_F(WindowTest, PostedMessagesComeBeforeTimersAndQuitEndsTheLoop) {
    HWND w = make(L"w");
    PostMessageW(w, WM_APP + 1, 0, 0);
    PostMessageW(w, WM_APP + 2, 0, 0);
    SetTimer(w, 7, 10, nullptr);
    std::vector<UINT> seen;
    int ticks = 0;
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT, whose wParam carries the exit code 3 passed to
    // PostQuitMessage.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        // WM_PAINT is left out of the record because the visible window may be painted between the
        // other messages.
        if (msg.hwnd == w && msg.message != WM_PAINT) {
            seen.push_back(msg.message);
        }
        // After the second tick the timer is killed and the loop is told to quit, so exactly two
        // WM_TIMER messages are recorded.
        if (msg.message == WM_TIMER && ++ticks == 2) {
            KillTimer(w, 7);
            PostQuitMessage(3);
        }
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_TIMER, WM_TIMER}));
    DestroyWindow(w);
}

TEST_F(WindowTest, TimerProcedureIsCalledInsteadOfTheWindow) {
    static int calls = 0;
    calls = 0;
    // With no window, SetTimer chooses the ID and returns it. The lambda captures nothing, so it
    // converts to a TIMERPROC, and it reaches calls only because calls is static. DispatchMessageW
    // calls it for each WM_TIMER.
    const UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
        if (++calls == 2) {
            PostQuitMessage(0);
        }
    });
    ASSERT_NE(id, 0u);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        DispatchMessageW(&msg);
    }
    KillTimer(nullptr, id);
    EXPECT_EQ(calls, 2);
}

TEST_F(WindowTest, OtherThreadsPostIntoTheOwnersQueue) {
    HWND w = make(L"w");
    // A message posted from the worker lands in the queue of the thread that created w, and the
    // loop skips other messages until it arrives.
    std::thread worker([w] { PostMessageW(w, WM_APP + 5, 42, 0); });
    MSG msg{};
    do {
        ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    } while (msg.message != WM_APP + 5);
    worker.join();
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(msg.wParam, 42u);
    DestroyWindow(w);
}

TEST_F(WindowTest, MessagesSentFromOtherThreadsRunOnTheOwnersThread) {
    // Static so that the captureless lambda can write it.
    static std::thread::id ranOn;
    HWND w = make(L"w");
    SetWindowSubclass(
        w,
        [](HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) -> LRESULT {
            if (msg == WM_APP) {
                ranOn = std::this_thread::get_id();
            }
            return DefSubclassProc(h, msg, wp, lp);
        },
        1, 0);
    LRESULT answer = 0;
    std::thread worker([&] {
        // SendMessageW blocks the worker until the owning thread runs the procedure inside
        // GetMessageW; 5 is answered as 51. The post happens only after that, so the loop ends
        // only after answer has been set.
        answer = SendMessageW(w, WM_APP, 5, 0);
        PostMessageW(w, WM_APP + 9, 0, 0);
    });
    MSG msg{};
    do {
        ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    } while (msg.message != WM_APP + 9);
    worker.join();
    EXPECT_EQ(answer, 51);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    DestroyWindow(w);
}

TEST_F(WindowTest, InvalidatedWindowsArePaintedOnceWhenIdle) {
    static int paints = 0;
    paints = 0;
    HWND w = make(L"w");
    SetWindowSubclass(
        w,
        [](HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) -> LRESULT {
            if (msg == WM_PAINT) {
                ++paints;
            }
            return DefSubclassProc(h, msg, wp, lp);
        },
        1, 0);
    InvalidateRect(w, nullptr, TRUE);
    // The two invalidations merge into one update region, so one pump gives one WM_PAINT. Default
    // handling validates the region, so a second pump paints nothing.
    InvalidateRect(w, nullptr, TRUE);
    ui.pump();
    EXPECT_EQ(paints, 1);
    ui.pump();
    EXPECT_EQ(paints, 1);
    DestroyWindow(w);
}

TEST_F(WindowTest, MouseLeaveReachesTheTrackedWindowWhenThePointerMovesAway) {
    RecordingParent parent;
    HWND a = parent.child(L"Static", 0, 1, 10, 10);
    HWND b = parent.child(L"Static", 0, 2, 10, 50);
    bool left = false;
    SetWindowSubclass(
        a,
        [](HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) -> LRESULT {
            if (msg == WM_MOUSELEAVE) {
                *reinterpret_cast<bool*>(ref) = true;
            }
            return DefSubclassProc(h, msg, wp, lp);
        },
        1, reinterpret_cast<DWORD_PTR>(&left));
    ui.hover(a);
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, a, HOVER_DEFAULT};
    // Tracking is requested while the pointer is over a. Pumping alone does not move the pointer,
    // so no leave arrives until the pointer hovers b.
    ASSERT_TRUE(TrackMouseEvent(&tme));
    ui.pump();
    EXPECT_FALSE(left);
    ui.hover(b);
    EXPECT_TRUE(left);
}

TEST_F(WindowTest, HotKeysAreExclusiveAndArriveAsMessages) {
    RecordingParent parent;
    std::vector<WPARAM> hotKeys;
    parent.onMessage = [&](UINT msg, WPARAM wParam, LPARAM) {
        if (msg == WM_HOTKEY) {
            hotKeys.push_back(wParam);
        }
    };
    ASSERT_TRUE(RegisterHotKey(parent.hwnd, 77, MOD_CONTROL | MOD_ALT, 'F'));
    // The same key combination cannot be registered twice, even on the same window under another
    // ID.
    EXPECT_FALSE(RegisterHotKey(parent.hwnd, 78, MOD_CONTROL | MOD_ALT, 'F'));
    ui.pressHotKey(MOD_CONTROL | MOD_ALT, 'F');
    // WM_HOTKEY carries the registered ID 77 in wParam.
    EXPECT_EQ(hotKeys, std::vector<WPARAM>{77});
    EXPECT_TRUE(UnregisterHotKey(parent.hwnd, 77));
}

TEST_F(WindowTest, SystemMetricsAndWorkArea) {
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_GT(area.right, 0);
    EXPECT_LE(area.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_GT(GetSystemMetrics(SM_CXMENUCHECK), 0);
    // Automation counts beeps, and both MessageBeep and Beep add one.
    const int before = ui.beeps();
    MessageBeep(MB_ICONWARNING);
    Beep(440, 10);
    EXPECT_EQ(ui.beeps(), before + 2);
}

TEST_F(WindowTest, AMessageLoopWithoutInputFailsWithTheWindowTree) {
    // With a 50 ms idle timeout, GetMessageW with nothing to deliver throws AutomationError. Its
    // message lists the window tree, so the title "waiting window" must appear in it.
    ui.setIdleTimeout(std::chrono::milliseconds(50));
    HWND w = make(L"waiting window");
    MSG msg;
    try {
        while (GetMessageW(&msg, nullptr, 0, 0)) {
            DispatchMessageW(&msg);
        }
        FAIL() << "the loop ended without input";
    } catch (const AutomationError& e) {
        EXPECT_NE(std::string(e.what()).find("waiting window"), std::string::npos) << e.what();
    }
    DestroyWindow(w);
}

} // namespace
