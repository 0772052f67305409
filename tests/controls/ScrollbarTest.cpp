/*
 * Checks how a Scrollbar turns a ratio of its limits into a thumb position, and how the thumb is
 * dragged. SetRatio places the thumb at ratio times (max - min), truncated, or at (1 - ratio)
 * times it when the bar is inverted; the thumb moves on x for horizontal bars and on y for
 * vertical ones. GetRatio divides back without subtracting min. The fixture builds a horizontal
 * bar from sheet cells, with a thumb that runs from 0 to 200, and logs event 6, fired for each
 * change of the thumb during a drag.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/ControlsFixture.h"
#include "controls/Scrollbar.h"

namespace {

using Controls::Scrollbar;

TEST(ScrollbarRatio, FollowsTheLimitsAndTheInversion) {
    struct Case {
        int min, max, inverted, orientation;
        double set;
        int thumb;
        double read;
    };
    // For 0 to 200 inverted, 0.25 gives (1 - 0.25) * 200 = 150. For 0 to 3, 0.5 * 3 = 1.5
    // truncates to 1, which reads back as 1/3. An empty range gives 0 both ways.
    const Case cases[] = {
        {0, 200, 0, 0, 0.5, 100, 0.5},
        {0, 200, 1, 0, 0.25, 150, 0.25},
        {0, 200, 0, Scrollbar::kVertical, 0.5, 100, 0.5},
        {10, 110, 0, 0, 0.0, 0, 0.0},   // below min: no clamping
        {0, 3, 0, 0, 0.5, 1, 1.0 / 3},  // truncated
        {50, 50, 0, 0, 0.5, 0, 0.0},    // no range reads as 0
    };
    for (const Case& c : cases) {
        Scrollbar bar;
        bar.m_min = c.min;
        bar.m_max = c.max;
        bar.m_inverted = c.inverted;
        bar.m_orientation = c.orientation;
        bar.SetRatio(c.set);
        EXPECT_EQ(c.orientation == Scrollbar::kVertical ? bar.m_thumbY : bar.m_thumbX, c.thumb);
        EXPECT_EQ(c.orientation == Scrollbar::kVertical ? bar.m_thumbX : bar.m_thumbY, 0);
        EXPECT_DOUBLE_EQ(bar.GetRatio(), c.read) << c.min << ".." << c.max;
    }
    Scrollbar bar;
    bar.m_min = 10;
    bar.m_max = 110;
    bar.m_thumbX = 10;
    // 10 / (110 - 10) = 0.1, where a reading relative to min would give 0.
    EXPECT_DOUBLE_EQ(bar.GetRatio(), 0.1) << "min is not subtracted";
}

class ScrollbarTest : public ControlsTest::ControlsFixture {
protected:
    // Horizontal, at (100, 200), thumb 10x16 between 0 and 200.
    void SetUp() override {
        ControlsFixture::SetUp();
        m_bar.m_image = "sheet.png";
        m_bar.m_trackBoard = Objects::Board(0, 0, 210, 16);
        m_bar.m_thumbBoard = Objects::Board(0, 16, 10, 16);
        m_bar.m_dragThumbBoard = Objects::Board(10, 16, 10, 16);
        m_bar.m_x = 100;
        m_bar.m_y = 200;
        m_bar.m_min = 0;
        m_bar.m_max = 200;
        m_bar.Initialize();
        m_log.Bind(m_bar, {6});
    }
    Scrollbar m_bar;
    ControlsTest::EventLog m_log;
};

TEST_F(ScrollbarTest, LimitsGivenTheWrongWayRoundAreSwappedAndInvert) {
    Scrollbar bar;
    bar.m_image = "sheet.png";
    bar.m_min = 300;
    bar.m_max = 100;
    bar.Initialize();
    EXPECT_EQ(bar.m_min, 100);
    EXPECT_EQ(bar.m_max, 300);
    EXPECT_EQ(bar.m_inverted, 1);
    EXPECT_EQ(m_bar.m_inverted, 0);
    // The width is taken from the 210-pixel track cell.
    EXPECT_EQ(m_bar.GetWidth(), 210);
}

TEST_F(ScrollbarTest, DraggingTheThumbClampsToTheLimitsAndReportsChangesOnly) {
    ASSERT_TRUE(m_bar.m_trackQuad && m_bar.m_thumbQuad);
    // A press on the track, beside the thumb, starts nothing.
    m_bar.OnLeftButtonDown({150, 205});
    EXPECT_EQ(m_bar.m_dragging, 0);
    m_bar.OnMouseMove({160, 205});
    EXPECT_EQ(m_bar.m_thumbX, 0);

    m_bar.OnLeftButtonDown({104, 205});  // 4 px into the thumb
    EXPECT_EQ(m_bar.m_dragging, 1);
    // The grab offset is the press x minus the bar x and the thumb position: 104 - 100 - 0 = 4.
    EXPECT_EQ(m_bar.m_grabOffset, 4);
    m_bar.OnMouseMove({154, 300});  // y does not matter
    // 154 - 100 - 4 = 50.
    EXPECT_EQ(m_bar.m_thumbX, 50);
    // The same position again: no change, so no event.
    m_bar.OnMouseMove({154, 300});
    m_bar.OnMouseMove({500, 205});
    // 500 - 104 = 396, clamped to the max of 200.
    EXPECT_EQ(m_bar.m_thumbX, 200);
    m_bar.OnMouseMove({600, 205});
    m_bar.OnMouseMove({0, 205});
    EXPECT_EQ(m_bar.m_thumbX, 0);
    // One event each for 50, 200 and 0; the repeated moves, and the moves at or past a limit,
    // added nothing.
    EXPECT_EQ(m_log.m_events, (std::vector<int>{6, 6, 6}));

    m_bar.OnLeftButtonUp({900, 900});  // a release anywhere ends the drag
    EXPECT_EQ(m_bar.m_dragging, 0);
    m_bar.OnMouseMove({150, 205});
    EXPECT_EQ(m_bar.m_thumbX, 0);
    EXPECT_EQ(m_log.m_events.size(), 3u);
}

TEST_F(ScrollbarTest, TheHandIsAskedForOverTheThumbAndWhileDragging) {
    m_cursor.Update();
    m_bar.OnMouseMove({150, 205});
    EXPECT_EQ(m_cursor.GetCursorKind(), Input::MouseDecorater::Arrow);
    m_bar.OnMouseMove({105, 205});
    EXPECT_EQ(m_cursor.GetCursorKind(), Input::MouseDecorater::Hand);

    m_bar.OnLeftButtonDown({105, 205});
    m_cursor.Update();
    // In a new cursor frame, Update alone asks for the Hand while dragging, without any move.
    m_bar.Update();
    EXPECT_EQ(m_cursor.GetCursorKind(), Input::MouseDecorater::Hand);
}

}  // namespace
