// The sub-scenario room over a small tree: its list by character type, the labels of locked,
// unlocked and special entries, scrolling by buttons and bar, and a replay that runs its
// script in the replay scene and comes back to the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Scrollbar.h"
#include "platform/input.h"
#include "scenario/ScenarioTestText.h"
#include "scenes/PlayFixture.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/MemoryScene.h"
#include "scenes/game/QuenvaleScenarioScene.h"
#include "scenes/game/SpecialSubScenarioScene.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace ScenesTest {
namespace {

using ScenarioTest::Sjis;
using Scenes::SpecialSubScenarioScene;

class SpecialSubScenarioSceneTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        WriteListControls("memory_scroll", 200);
        std::string room =
            "layout\nboard chara_name 10 10 box.png 0 0 40 41\n"
            "button 50 300 hb.tsobj#sp_memory_ch01\nbutton 130 300 hb.tsobj#sp_memory_ch02\n"
            "button 210 280 hb.tsobj#sp_memory_ch03\n"
            "button 900 40 hb.tsobj#memory_scroll_up\nscrollbar 900 80 sb.tsobj\n"
            "button 900 400 hb.tsobj#memory_scroll_down\n";
        for (int i = 1; i <= SpecialSubScenarioScene::kRowCount; ++i)
            room += "board sp_memory_box" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                    " 400 " + std::to_string(10 + 40 * i) + " box.png 0 0 1 1\n";
        WriteCompiled("Resource/Layout/SP_Memory.tslay", room);
        WriteCompiled("Resource/Layout/SP_Memory_Box.tslay",
                      "layout\nboard sp_memory_cursor 0 0 box.png 0 0 200 30\n"
                      "board sp_memory_title 10 4 box.png 0 0 1 1\n"
                      "board sp_memory_new 300 0 box.png 0 0 16 16\n"
                      "board sp_memory_check 320 0 box.png 0 0 16 16\n");
        // Type 0: 23 entries; type 1: a locked one and the special one; type 2: names that
        // would leave the scenario folder.
        std::string rows =
            "CREATE TABLE special_subscenario_item (number INTEGER, title TEXT, "
            "flag_name TEXT, type INTEGER);"
            "INSERT INTO special_subscenario_item VALUES "
            "(1, '閉ざされた話', 'locked', 1), (2, 'ミナの夢路のつづき', 'dream', 1),"
            "(1, '外', '..\\hold', 2), (2, '外', '/tmp/hold', 2), (3, '外', 'C:\\hold', 2)";
        for (int k = 1; k <= 23; ++k)
            rows += ",(" + std::to_string(k) + ", 't" + std::to_string(k) + "', 's" +
                    std::to_string(k) + "', 0)";
        ExecGame(rows);
        m_settings.m_specialSetting.memoryNameFont = {"IPAGothic", 20, 0xFFFFFFFF, 0, 0, 0, 0};
        m_settings.m_specialSetting.memorySelectColor = 0xFFFFD080;
        auto& definitions = m_settings.m_textBoxSetting.textBox;
        definitions.push_back(definitions.front());
        definitions.back().type = "memory_dialogue";
        Scenes::RegisterSceneClass(SpecialSubScenarioScene::kClassName,
                                   [] { return std::make_unique<SpecialSubScenarioScene>(); });
        Scenes::RegisterSceneClass(Scenes::MemoryScene::kClassName,
                                   [] { return std::make_unique<Scenes::MemoryScene>(); });
    }

    // The engine on a waiting play scene, which the room then replaces.
    void OpenRoom() {
        WriteScript("hold", "あ\n<pb>\n");
        Play("hold");
        Variable::Preference::GetInstance()->screenfade = 0;
        Variable::Preference::GetInstance()->messagespeed = 0;
        for (int k = 1; k <= 23; ++k) SetFlag("s" + std::to_string(k), 1);
        for (const char* name : {"dream", "..\\hold", "/tmp/hold", "C:\\hold"}) SetFlag(name, 1);
        Manager().ReplaceScene(&Scene(),
                               Manager().CreateScene(SpecialSubScenarioScene::kClassName));
        Step(2);
        m_room = dynamic_cast<SpecialSubScenarioScene*>(Manager().GetCurrentScene());
        ASSERT_NE(m_room, nullptr);
    }
    static void SetFlag(const std::string& name, int value) {
        auto& variables = Variable::SystemVariableManager::GetInstance()->intVariables;
        if (!variables.Set(name, value)) variables.Add(name, value);
    }
    static int Flag(const std::string& name) {
        return Variable::SystemVariableManager::GetInstance()->intVariables.Find(name).value_or(-1);
    }
    void ShowType(int type) {
        m_room->OnCharacterButton(dynamic_cast<Controls::Control*>(
            m_room->m_layout.FindPart("sp_memory_ch0" + std::to_string(type + 1))));
        m_room->m_layout.Update();
    }
    // The labels of the shown rows, as UTF-8 is written in the test (CP932 compared).
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (auto& row : m_room->m_rows)
            if (row.m_visible == 1) labels.push_back(row.m_label.m_text);
        return labels;
    }
    static std::vector<std::string> Numbered(int from, int to) {
        std::vector<std::string> labels;
        for (int k = from; k <= to; ++k)
            labels.push_back(
                Sjis((k < 10 ? "0" : "") + std::to_string(k) + "　t" + std::to_string(k)));
        return labels;
    }
    bool Visible(const char* part) { return m_room->m_layout.FindPart(part)->m_visible == 1; }
    // Over the upper half of a row's label.
    Input::Point RowPoint(int row) {
        const Scenes::SubScenarioItem& item = m_room->m_rows[row];
        return {static_cast<int>(item.m_x + item.m_label.m_x) + 3,
                static_cast<int>(item.m_y + item.m_label.m_y) + 2};
    }

    SpecialSubScenarioScene* m_room = nullptr;
};

TEST_F(SpecialSubScenarioSceneTest, TheListShowsTenEntriesAtATimeAndScrollsByButtonsAndBar) {
    OpenRoom();
    EXPECT_EQ(Labels(), Numbered(1, 10));
    for (const char* part : {"memory_scroll", "memory_scroll_up", "memory_scroll_down"})
        EXPECT_TRUE(Visible(part)) << part;

    m_room->OnScrollUp(nullptr);  // at the top: nothing
    EXPECT_EQ(Labels(), Numbered(1, 10));
    // The down button, clicked: it fires once its enlarge animation is over.
    Click({910, 405});
    Step(35);
    EXPECT_EQ(Labels(), Numbered(2, 11));

    auto* bar = dynamic_cast<Controls::Scrollbar*>(m_room->m_layout.FindPart("memory_scroll"));
    ASSERT_NE(bar, nullptr);
    bar->SetRatio(1.0);
    m_room->OnScrollbarChanged(bar);
    EXPECT_EQ(Labels(), Numbered(14, 23));
    m_room->OnScrollDown(nullptr);  // at the end: nothing
    EXPECT_EQ(Labels(), Numbered(14, 23));
    m_room->OnScrollUp(nullptr);
    EXPECT_EQ(Labels(), Numbered(13, 22));
    EXPECT_NEAR(bar->GetRatio(), 12.0 / 13.0, 1.0 / 200);  // the thumb moves by pixels
}

TEST_F(SpecialSubScenarioSceneTest, LockedAndSpecialEntriesAreLabelledAndALockedOneCannotStart) {
    OpenRoom();
    ShowType(1);
    EXPECT_EQ(Labels(), (std::vector<std::string>{Sjis("01　？？？？？？？？？？"),
                                                  Sjis("SPECIAL　ミナの夢路のつづき")}));
    for (const char* part : {"memory_scroll", "memory_scroll_up", "memory_scroll_down"})
        EXPECT_FALSE(Visible(part)) << part;
    EXPECT_EQ(m_room->m_rows[0].m_layout.FindPart("sp_memory_new")->m_visible, 0);
    EXPECT_EQ(m_room->m_rows[1].m_layout.FindPart("sp_memory_new")->m_visible, 1);
    SetFlag("dream", 0);
    m_room->ShowPage(0);
    EXPECT_EQ(Labels()[1], Sjis("SPECIAL　？？？？？？？？？？"));

    // Hovering a locked row shows no frame; clicking it opens nothing.
    Platform::InjectPointer(*m_window, RowPoint(0).x, RowPoint(0).y);
    Step();
    EXPECT_EQ(m_room->m_rows[0].m_layout.FindPart("sp_memory_cursor")->m_visible, 0);
    Click(RowPoint(0));
    Step(5);
    EXPECT_EQ(Manager().GetCurrentScene(), m_room);
    EXPECT_EQ(Flag("locked"), 0);
}

TEST_F(SpecialSubScenarioSceneTest, AReplayRunsItsScriptAndComesBackToTheList) {
    WriteScript("s2", "＠ミナ\nまた来年も。\n<pb>\n");
    OpenRoom();
    // Stands for the extras menu the room was opened from.
    Scenes::Scene* menu = Manager().CreateScene(SpecialSubScenarioScene::kClassName);
    m_room->m_returnScene = menu;
    Platform::InjectPointer(*m_window, RowPoint(1).x, RowPoint(1).y);
    Step();
    EXPECT_EQ(m_room->m_rows[1].m_layout.FindPart("sp_memory_cursor")->m_visible, 1);
    Platform::InjectPointer(*m_window, RowPoint(1).x, RowPoint(1).y + 14);  // lower half
    Step();
    EXPECT_EQ(m_room->m_rows[1].m_layout.FindPart("sp_memory_cursor")->m_visible, 0);

    Click(RowPoint(1));
    ASSERT_EQ(Manager().GetCurrentScene()->m_className, Scenes::MemoryScene::kClassName);
    EXPECT_EQ(Flag("s2"), 2);
    AwaitPage();
    EXPECT_EQ(PageText(), Sjis("また来年も。<br>"));
    for (int i = 0; i < 20 && Manager().GetCurrentScene() != m_room; ++i) {
        Click({500, 300});
        Step(10);
    }
    ASSERT_EQ(Manager().GetCurrentScene(), m_room);
    EXPECT_EQ(m_room->m_returnScene, menu) << "the way back to the menu survives the replay";
    EXPECT_EQ(Labels(), Numbered(1, 10));
    EXPECT_EQ(m_room->m_rows[1].m_layout.FindPart("sp_memory_check")->m_visible, 1);
    EXPECT_EQ(m_room->m_rows[1].m_layout.FindPart("sp_memory_new")->m_visible, 0);
}

// A replay whose script is missing hands the room back at once; the entry was not seen.
TEST_F(SpecialSubScenarioSceneTest, AReplayThatCannotStartLeavesItsEntryNew) {
    OpenRoom();
    Click(RowPoint(2));
    Step(5);
    ASSERT_EQ(Manager().GetCurrentScene(), m_room);
    EXPECT_EQ(Flag("s3"), 1);
    EXPECT_EQ(m_room->m_rows[2].m_layout.FindPart("sp_memory_new")->m_visible, 1);
    EXPECT_EQ(m_room->m_rows[2].m_layout.FindPart("sp_memory_check")->m_visible, 0);
}

// The extras run over the title, which only resumes after them: nothing a replay changes may
// reach the next game, and the title's voice override (every voice heard) comes back.
TEST_F(SpecialSubScenarioSceneTest, WhatAReplayChangesStaysInTheReplay) {
    ExecGame("INSERT INTO playvariable VALUES ('route', 0)");
    WriteScript("s2", "＠ミナ\nまた来年も。\n<pb>\n");
    OpenRoom();
    Variable::Preference& options = *Variable::Preference::GetInstance();
    options.allVoicesEnabled = 1;  // as the title leaves it
    Click(RowPoint(1));
    ASSERT_EQ(Manager().GetCurrentScene()->m_className, Scenes::MemoryScene::kClassName);
    EXPECT_EQ(options.allVoicesEnabled, 0) << "the replay hears the voice switches";
    Variable::VariableManager& variables = *Variable::VariableManager::GetInstance();
    // What the replayed script set.
    if (!variables.intVariables.Set("route", 4)) variables.intVariables.Add("route", 4);
    AwaitPage();
    for (int i = 0; i < 20 && Manager().GetCurrentScene() != m_room; ++i) {
        Click({500, 300});
        Step(10);
    }
    ASSERT_EQ(Manager().GetCurrentScene(), m_room);
    EXPECT_EQ(options.allVoicesEnabled, 1);

    ASSERT_NE(Scenes::QuenvaleScenarioScene::StartNewPlay(m_room), nullptr);
    EXPECT_EQ(variables.intVariables.Find("route").value_or(-1), 0);
}

// The flag names are opened as files of the scenario folder.
TEST_F(SpecialSubScenarioSceneTest, ScriptNamesOutsideTheScenarioFolderAreRefused) {
    m_tree.Write("Resource/hold.ts", "x\n<pb>\n");  // what "..\\hold" would reach
    OpenRoom();
    ShowType(2);
    for (int row = 0; row < 3; ++row) {
        Click(RowPoint(row));
        Step(2);
        EXPECT_EQ(Manager().GetCurrentScene(), m_room) << row;
    }
    for (const char* name : {"..\\hold", "/tmp/hold", "C:\\hold"}) EXPECT_EQ(Flag(name), 1);
}

}  // namespace
}  // namespace ScenesTest
