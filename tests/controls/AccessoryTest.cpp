/*
 * Checks how an Accessory glides across the 1024x576 picture, fades, and takes clicks. Glider
 * fixes the order of setup: board size and position, Initialize, move steps, then
 * ComputeExitPoint, so the entry and exit points follow the steps actually in use. Entry and exit
 * lie one board size past the edge the motion comes from and past the edge it heads for. Updates
 * walk the object to the exit and then wrap it to the entry. The fade test makes a local
 * ObjectManager current and clears it again at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/Accessory.h"
#include "controls/ControlsFixture.h"
#include "objects/ObjectManager.h"

namespace {

using Controls::Accessory;

// The game picture is 1024x576.
class AccessoryTest : public ControlsTest::ControlsFixture {
protected:
    static std::unique_ptr<Accessory> Glider(float x, float y, float dx, float dy) {
        auto accessory = std::make_unique<Accessory>();
        accessory->m_board.width = 101;
        accessory->m_board.height = 32;
        accessory->m_x = x;
        accessory->m_y = y;
        accessory->Initialize();
        accessory->m_moveStepX = dx;
        accessory->m_moveStepY = dy;
        accessory->ComputeExitPoint();
        return accessory;
    }
};

TEST_F(AccessoryTest, GlidesToTheExitAndReentersAtTheEntry) {
    auto accessory = Glider(24, 50, 1, 0);
    EXPECT_EQ(accessory->m_entry.x, -101.0f);
    EXPECT_EQ(accessory->m_entry.y, 50.0f);
    EXPECT_EQ(accessory->m_exit.x, 1024.0f);
    EXPECT_EQ(accessory->m_exit.y, 50.0f);

    // From x 24 at one pixel per update, 1000 updates land exactly on the exit at 1024.
    for (int i = 0; i < 1000; ++i) accessory->Update();
    EXPECT_EQ(accessory->m_x, 1024.0f) << "stays one frame on the exit";
    accessory->Update();
    EXPECT_EQ(accessory->m_x, -101.0f);
    EXPECT_EQ(accessory->m_y, 50.0f);
}

TEST_F(AccessoryTest, EntryAndExitFollowTheDirectionOfMotion) {
    struct Case {
        float x, y, dx, dy;
        Accessory::Point entry, exit;
    };
    // Moving left puts the entry at 1024 and the exit at -101. A start at x -200 stretches the
    // left edge of the box to -200, so the entry is -200 - 101 = -301. Zero steps leave both
    // points at their initial 0,0.
    const Case cases[] = {
        {24, 50, -2, 0, {1024, 50}, {-101, 50}},
        {300, 100, 0, -3, {300, 576}, {300, -32}},  // t from y
        {-200, 50, 1, 0, {-301, 50}, {1024, 50}},   // starts off screen: the box grows
        {-101, -32, 0, 0, {0, 0}, {0, 0}},          // no glide: untouched
    };
    for (const Case& c : cases) {
        auto accessory = Glider(c.x, c.y, c.dx, c.dy);
        EXPECT_FLOAT_EQ(accessory->m_entry.x, c.entry.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(accessory->m_entry.y, c.entry.y) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(accessory->m_exit.x, c.exit.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(accessory->m_exit.y, c.exit.y) << c.x << "," << c.y;
    }
    // A line through a corner, where two edges meet, keeps three points: nothing changes.
    auto corner = std::make_unique<Accessory>();
    // A 0x0 board at the origin, moving diagonally, starts exactly on a corner of the screen.
    corner->m_board.width = 0;
    corner->m_board.height = 0;
    corner->Initialize();
    corner->m_moveStepX = 1;
    corner->m_moveStepY = 1;
    corner->ComputeExitPoint();
    EXPECT_EQ(corner->m_entry.x, 0.0f);
    EXPECT_EQ(corner->m_exit.x, 0.0f);
}

TEST_F(AccessoryTest, FadesInAtOnceOrByStepsAndAFadeOutDeletesIt) {
    Objects::ObjectManager manager;
    Objects::ObjectManager::SetCurrent(&manager);
    auto owned = Glider(0, 0, 0, 0);
    Accessory* accessory = owned.get();
    ASSERT_TRUE(manager.AddObject(owned.release(), 10));

    accessory->m_fadeMode = Accessory::FadeIn;
    manager.Update();
    EXPECT_EQ(accessory->m_opacity, 255) << "step 0 means at once";
    EXPECT_EQ(accessory->m_fadeMode, Accessory::FadeNone);

    accessory->m_fadeMode = Accessory::FadeOutAndDelete;
    // From 255, fifteen steps of 16 leave 255 - 240 = 15; the sixteenth step would pass zero, so
    // it deletes the object instead.
    accessory->m_fadeStep = 16;
    for (int i = 0; i < 15; ++i) manager.Update();
    ASSERT_TRUE(manager.Contains(accessory));
    EXPECT_EQ(accessory->m_opacity, 15);
    manager.Update();
    EXPECT_FALSE(manager.Contains(accessory));

    // Fading out to keep leaves it in its layer.
    auto kept = Glider(0, 0, 0, 0);
    kept->m_opacity = 255;
    kept->m_fadeMode = Accessory::FadeOutAndKeep;
    kept->m_fadeStep = 100;
    // 255 becomes 155, then 55, then stops at 0 rather than going negative, and the fade ends.
    for (int i = 0; i < 3; ++i) kept->Update();
    EXPECT_EQ(kept->m_opacity, 0);
    EXPECT_EQ(kept->m_fadeMode, Accessory::FadeNone);
    // The manager is local, so it is unregistered before it goes out of scope.
    Objects::ObjectManager::SetCurrent(nullptr);
}

TEST_F(AccessoryTest, OnlyAJumpBlockMakesItClickableAndTheOffsetDoesNotCount) {
    auto accessory = Glider(100, 100, 0, 0);
    ControlsTest::EventLog log;
    log.Bind(*accessory, {1});
    // Offset, zero opacity and hidden state are all set to show that none of them stops or moves
    // the click.
    accessory->m_offsetX = 500;
    accessory->m_opacity = 0;
    accessory->m_visible = 0;

    accessory->OnLeftButtonDown({150, 110});
    EXPECT_TRUE(log.m_events.empty()) << "no jump block";

    accessory->m_jumpBlock = "next";
    // Starts a fresh cursor frame, so the Hand checked below can only come from this move.
    m_cursor.Update();
    accessory->OnMouseMove({150, 110});
    EXPECT_EQ(m_cursor.GetCursorKind(), Input::MouseDecorater::Hand);
    accessory->OnLeftButtonDown({150, 110});
    // The 101-wide box at x 100 ends before 201, and 650 is 150 plus the offset, which the hit
    // test ignores; only the first press fires.
    accessory->OnLeftButtonDown({201, 110});  // right edge
    accessory->OnLeftButtonDown({650, 110});  // where it is drawn
    EXPECT_EQ(log.m_events, std::vector<int>{1});
}

}  // namespace
