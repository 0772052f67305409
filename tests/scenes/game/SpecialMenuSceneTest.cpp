// The extras menu on a small layout: rows of special_menu that open probe rooms, a class that
// is not registered, a triangular region, two overlapping items, a row for a button the layout
// lacks, a second row naming a button (a triangle inside the first row's square, opening
// another room) and a seventh row, without a caption; pushed over a probe scene as the
// title pushes it.
#include <gtest/gtest.h>

#include <string>

#include "debug/DebugManager.h"
#include "platform/input.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/CellSheetFixture.h"
#include "scenes/game/SpecialMenuScene.h"
#include "variable/Preference.h"

namespace {

using Scenes::SpecialMenuScene;

constexpr Input::Point kItemA{100, 100}, kItemB{100, 200}, kTriangle{100, 300}, kOver{120, 100},
    kLate{300, 100}, kBack{700, 500}, kCaption{600, 20};

class SpecialMenuSceneTest : public ScenesTest::CellSheetFixture {
protected:
    void SetUp() override {
        CellSheetFixture::SetUp();
        std::string layout = "layout\nboard textbox " + std::to_string(kCaption.x) + " " +
                             std::to_string(kCaption.y) + " cells.png 0 0 10 40\n";
        for (const auto& [at, name] : {std::pair{kItemA, "sp_a"},
                                       {kItemB, "sp_b"},
                                       {kTriangle, "sp_tri"},
                                       {kOver, "sp_over"},
                                       {kLate, "sp_late"},
                                       {kBack, "!_back"}})
            layout += "button " + std::to_string(at.x) + " " + std::to_string(at.y) +
                      " cells.tsobj#" + name + "\n";
        WriteCompiled("Resource/Layout/SP_Menu.tslay", layout);
        ExecGame(R"(
CREATE TABLE special_menu (id INTEGER PRIMARY KEY, button TEXT, target TEXT,
    x1 INTEGER, y1 INTEGER, x2 INTEGER, y2 INTEGER, x3 INTEGER, y3 INTEGER, x4 INTEGER, y4 INTEGER,
    u1, v1, u2, v2, u3, v3, u4, v4, u5, v5, u6, v6);
INSERT INTO special_menu (button, target, x1, y1, x2, y2, x3, y3, x4, y4) VALUES
    ('sp_a', 'RoomA', 100, 100, 140, 100, 140, 140, 100, 140),
    ('sp_b', 'NoSuchScene', 100, 200, 140, 200, 140, 240, 100, 240),
    ('sp_tri', 'RoomA', 100, 300, 140, 300, 100, 340, -1, 0),
    ('sp_over', 'RoomA', 120, 100, 160, 100, 160, 140, 120, 140),
    ('sp_absent', 'RoomA', 0, 0, 10, 0, 10, 10, 0, 10),
    ('sp_b', 'RoomA', 100, 200, 140, 200, 100, 240, -1, 0),
    ('sp_late', 'RoomA', 300, 100, 340, 100, 340, 140, 300, 140);
)");
        m_settings.m_systemSetting.debugWindow = 1;  // keeps the debug log's lines
        Scenes::RegisterSceneClass(SpecialMenuScene::kClassName,
                                   [] { return std::make_unique<SpecialMenuScene>(); });
        StartEngine("A", {"RoomA"});
        Variable::Preference::GetInstance()->screenfade = 0;  // no fade holding the input
        Frame();
        m_menu = dynamic_cast<SpecialMenuScene*>(Manager().CreateScene("SpecialMenuScene"));
        ASSERT_NE(m_menu, nullptr);
        Manager().PushScene(m_menu, Manager().GetCurrentScene());
        Frames(2);
    }

    // Enlarge-mode buttons report the click once their animation has run.
    void Press(Input::Point at) {
        Click({at.x + 4, at.y + 4});
        Frames(20);
    }
    static std::string Log() {
        const Debug::DebugManager* debug = Debug::DebugManager::GetInstance();
        return debug && debug->GetDialog() ? debug->GetDialog()->GetLogText() : std::string();
    }

    SpecialMenuScene* m_menu = nullptr;
};

TEST_F(SpecialMenuSceneTest, ItemsOpenTheirRoomsOverTheMenuAndBackLeavesIt) {
    Press(kItemA);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->m_name, "RoomA");
    EXPECT_EQ(Current()->m_returnScene, m_menu);
    Manager().ReturnFromScene(Current());
    Frames(2);
    ASSERT_EQ(Manager().GetCurrentScene(), m_menu) << "the menu stays alive underneath";

    // Rows 2 and 6 name one button: the first row's target, and the button it made is kept.
    Press(kItemB);
    EXPECT_EQ(Manager().GetCurrentScene(), m_menu);
    EXPECT_NE(Log().find("no screen of the class NoSuchScene"), std::string::npos) << Log();
    EXPECT_NE(Log().find("special_menu: row 6 names the button sp_b of an earlier row"),
              std::string::npos)
        << Log();

    // Only six rows have captions; the seventh is an item all the same and opens its room.
    EXPECT_EQ(m_menu->m_items.size(), 7u);
    EXPECT_NE(Log().find("special_menu: 7 rows, only the first 6 have captions"), std::string::npos)
        << Log();
    Press(kLate);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->m_name, "RoomA");
    EXPECT_EQ(Current()->m_returnScene, m_menu);
    Manager().ReturnFromScene(Current());
    Frames(2);
    ASSERT_EQ(Manager().GetCurrentScene(), m_menu);

    Press(kBack);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->m_name, "A");
}

TEST_F(SpecialMenuSceneTest, TheCaptionIsThatOfTheFirstHoveredItemInRowOrder) {
    struct Case {
        Input::Point pointer;
        Cell caption;
    };
    const Case cases[] = {
        {{105, 120}, {0, 40}},   // item 1
        {{130, 120}, {0, 40}},   // items 1 and 4 overlap: the first row wins
        {{150, 120}, {0, 160}},  // item 4 alone
        {{135, 235}, {0, 120}},  // item 2's square, beyond the triangle of row 6 naming it too
        {{105, 320}, {0, 80}},   // inside the triangle of item 3
        {{135, 335}, {0, 0}},    // in its box but beyond the triangle's slope
        {{305, 120}, {0, 0}},    // the seventh item: it has no caption
        {{900, 20}, {0, 0}},     // nothing hovered
    };
    for (const Case& c : cases) {
        Platform::InjectPointer(*m_window, c.pointer.x, c.pointer.y);
        Frames(2);
        EXPECT_EQ(CellAt(kCaption.x + 5, kCaption.y + 20), c.caption)
            << c.pointer.x << "," << c.pointer.y;
    }
}

}  // namespace
