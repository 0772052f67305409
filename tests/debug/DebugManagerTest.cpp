/*
 * Checks DebugManager's dialog. In OpenDialog, the debugWindow setting decides whether a dialog
 * exists, and the static Log sends lines to that dialog or drops them when there is none. The
 * dialog appends each line with a CRLF ending, can be cleared, and shows the scenario line number.
 * The manager forgets it on the idle call after its window closes. Watched rows take names and
 * values from a VariableSource of two callbacks, step through the names in order and end with no
 * choice.
 */
#include "debug/DebugManager.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/window.h"
#include "setting/SettingManager.h"

namespace {

class DebugManagerTest : public testing::Test {
protected:
    // A defaulted VariableSource offers no variables, so rows start with empty name lists.
    void Open(int debugWindow, DebugDlg::VariableSource system = {}) {
        m_settings.m_systemSetting.debugWindow = debugWindow;
        m_manager.OpenDialog(nullptr, std::move(system));
    }

    Setting::SettingManager m_settings;
    Debug::DebugManager m_manager;
};

TEST_F(DebugManagerTest, SettingOffOpensNoWindowAndDropsLines) {
    Open(0);
    EXPECT_EQ(m_manager.GetDialog(), nullptr);
    Debug::DebugManager::Log("dropped\n");  // nothing to write to, nothing breaks
}

TEST_F(DebugManagerTest, LinesAppendInOrderUntilClearedOrClosed) {
    Open(1);
    DebugDlg* dialog = m_manager.GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetWindow()->IsShown());

    Debug::DebugManager::Log("first");
    Debug::DebugManager::Log("second");
    // Each logged line gets a CRLF appended, so two calls give two terminated lines.
    EXPECT_EQ(dialog->GetLogText(), "first\r\nsecond\r\n");
    dialog->OnClear();
    Debug::DebugManager::Log("third");
    EXPECT_EQ(dialog->GetLogText(), "third\r\n");

    dialog->SetScenarioPosition("start.ts", 12);
    EXPECT_EQ(dialog->GetLineText(), "12");
    m_manager.OnIdle();  // draws

    // Closed by the user: the manager forgets it and later lines are dropped.
    dialog->GetWindow()->PostClose();
    // Closing only posts a message. The pump delivers it, and the following OnIdle is where the
    // manager releases the dialog.
    Platform::PumpEvents(0);
    m_manager.OnIdle();
    EXPECT_EQ(m_manager.GetDialog(), nullptr);
    Debug::DebugManager::Log("after");
}

TEST_F(DebugManagerTest, WatchedRowsCycleThroughSortedNamesAndShowValues) {
    std::map<std::string, int> variables{{"flag_b", 7}, {"flag_a", 3}};
    // std::map iterates in key order, so the names callback returns flag_a before flag_b even
    // though flag_b was inserted first.
    Open(1, {[&] {
                 std::vector<std::string> names;
                 for (const auto& [name, value] : variables) names.push_back(name);
                 return names;
             },
             [&](const std::string& name) -> std::optional<int> {
                 const auto it = variables.find(name);
                 if (it == variables.end()) return std::nullopt;
                 return it->second;
             }});
    DebugDlg* dialog = m_manager.GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetRow(0).value, "0") << "nothing chosen";
    EXPECT_TRUE(dialog->GetRow(3).names.empty()) << "no play variables were offered";

    dialog->CycleRow(0);
    EXPECT_EQ(dialog->GetRow(0).names[dialog->GetRow(0).chosen], "flag_a");
    EXPECT_EQ(dialog->GetRow(0).value, "3");
    dialog->CycleRow(0);
    EXPECT_EQ(dialog->GetRow(0).value, "7");

    variables.erase("flag_b");  // removed since: shows 0 at the next refresh
    dialog->RefreshVariables();
    EXPECT_EQ(dialog->GetRow(0).value, "0");
    dialog->CycleRow(0);
    EXPECT_EQ(dialog->GetRow(0).chosen, -1) << "past the last name: none";
}

}  // namespace
