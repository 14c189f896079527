/*
 * Tests CActivityIndicator, a window shown while an activity runs. It holds texts and a row of
 * blocks whose lit block a timer moves along, and it sets the wait cursor. The fixture creates it
 * under a RecordingParent, drives the timer by sending WM_TIMER itself, and finds the lit block by
 * painting into a memory canvas. Stopping, destruction and the parent's destruction must each hide
 * the window, end the timer and give back the cursor from before the first start.
 */
#include "kvutil/cactivityindicator.h"

#include "kvtest/gdifixture.h"
#include "kvtest/recordingparent.h"

#include <gtest/gtest.h>

#include <memory>

using platform::testing::MemoryCanvas;
using platform::testing::RecordingParent;

namespace {

constexpr RECT kPlace{20, 20, 220, 70};

class ActivityIndicatorTest : public ::testing::Test {
protected:
    // The arrow is set first so every test knows which cursor must come back.
    void SetUp() override {
        arrow = LoadCursorW(nullptr, IDC_ARROW);
        wait = LoadCursorW(nullptr, IDC_WAIT);
        SetCursor(arrow);
        parent = std::make_unique<RecordingParent>();
        ASSERT_TRUE(indicator.Create(parent->hwnd, kPlace, L"Searching..."));
    }
    // Resets the cursor so that a test which fails while active does not leave the wait cursor to
    // the next.
    void TearDown() override { SetCursor(arrow); }

    // The cursor shown now, read by putting it back.
    static HCURSOR currentCursor() {
        // SetCursor returns the cursor it replaces, so clearing it and restoring it reads the
        // current one.
        HCURSOR now = SetCursor(nullptr);
        SetCursor(now);
        return now;
    }

    // Sent, not posted, so the timer handler has run by the time this returns.
    void tick() { SendMessageW(indicator.GetHwnd(), WM_TIMER, CActivityIndicator::kTimerId, 0); }

    // The lit block's left edge, found in a picture of the window.
    int litBlockX() {
        MemoryCanvas canvas(kPlace.right - kPlace.left, kPlace.bottom - kPlace.top);
        // The client area is drawn straight into the canvas, whatever is on screen.
        SendMessageW(indicator.GetHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), 0);
        const COLORREF lit = GetSysColor(COLOR_HIGHLIGHT);
        for (int x = 0; x < canvas.width(); ++x) {
            // Scans one row six pixels above the bottom for the highlight colour; -1 means no lit
            // block.
            if (canvas.at(x, canvas.height() - 6) == lit) {
                return x;
            }
        }
        return -1;
    }

    platform::Automation ui;
    HCURSOR arrow = nullptr;
    HCURSOR wait = nullptr;
    std::unique_ptr<RecordingParent> parent;
    CActivityIndicator indicator;
};

} // namespace

TEST_F(ActivityIndicatorTest, ShowsWhileActiveWithTheWaitCursorAndPutsEverythingBack) {
    EXPECT_FALSE(IsWindowVisible(indicator.GetHwnd())) << "made hidden";
    indicator.StartActivity(L"Searching...", L"Please wait while printers are found.");
    EXPECT_TRUE(indicator.IsActive());
    EXPECT_TRUE(IsWindowVisible(indicator.GetHwnd()));
    // Title and detail are joined by a newline.
    EXPECT_EQ(indicator.GetText().ToUtf8(), "Searching...\nPlease wait while printers are found.");
    EXPECT_EQ(currentCursor(), wait);

    indicator.StartActivity(); // a second start changes nothing
    indicator.StopActivity();
    EXPECT_FALSE(indicator.IsActive());
    EXPECT_FALSE(IsWindowVisible(indicator.GetHwnd()));
    EXPECT_EQ(currentCursor(), arrow) << "the cursor from before the first start, not the wait cursor";
    EXPECT_FALSE(KillTimer(indicator.GetHwnd(), CActivityIndicator::kTimerId)) << "no timer left running";
}

TEST_F(ActivityIndicatorTest, TimerMovesTheLitBlockAlongAndRoundAgain) {
    indicator.StartActivity();
    const int first = litBlockX();
    ASSERT_GE(first, 0);
    tick();
    EXPECT_EQ(indicator.GetFrame(), 1);
    EXPECT_GT(litBlockX(), first);
    // kBlocks ticks in all bring the frame and the block back to where they began.
    for (int i = 1; i < CActivityIndicator::kBlocks; ++i) {
        tick();
    }
    EXPECT_EQ(indicator.GetFrame(), 0);
    EXPECT_EQ(litBlockX(), first);

    indicator.StopActivity();
    tick();
    EXPECT_EQ(indicator.GetFrame(), 0) << "a late timer message after the stop moves nothing";
}

TEST_F(ActivityIndicatorTest, StoppingIsSafeWhenNeverStartedAndWithoutAWindow) {
    indicator.StopActivity();
    EXPECT_EQ(currentCursor(), arrow);

    CActivityIndicator cursorOnly;
    // Without a parent Create fails, yet start and stop still switch the cursor.
    EXPECT_FALSE(cursorOnly.Create(nullptr, kPlace));
    cursorOnly.StartActivity(L"text has nowhere to go");
    EXPECT_EQ(currentCursor(), wait);
    cursorOnly.StopActivity();
    cursorOnly.StopActivity();
    EXPECT_EQ(currentCursor(), arrow);
}

TEST_F(ActivityIndicatorTest, EndsCleanlyWhenDestroyedActiveOrWhenItsParentGoesFirst) {
    {
        CActivityIndicator local;
        ASSERT_TRUE(local.Create(parent->hwnd, kPlace));
        local.StartActivity();
    }
    EXPECT_EQ(currentCursor(), arrow) << "the destructor stops the activity";

    indicator.StartActivity();
    HWND window = indicator.GetHwnd();
    // Destroying the parent destroys the window; the indicator then reports inactive, drops its
    // handle and restores the cursor.
    parent.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(indicator.IsActive());
    EXPECT_EQ(indicator.GetHwnd(), nullptr);
    EXPECT_EQ(currentCursor(), arrow);
    indicator.StopActivity();
}
