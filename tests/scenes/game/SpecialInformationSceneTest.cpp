// The information screen on a small layout: one web link, a file address, a shell command,
// an empty target and a last row naming the web link's button again, elsewhere. Only the web
// link reaches the browser starter, as one argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/DebugManager.h"
#include "platform/system.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/CellSheetFixture.h"
#include "scenes/game/SpecialInformationScene.h"
#include "variable/Preference.h"

namespace {

using Scenes::SpecialInformationScene;

// Builds four buttons, five special_information rows and a program starter that records arguments
// instead of launching anything. The fifth row names the web button again, at y 500, where the
// layout has no button.
class SpecialInformationSceneTest : public ScenesTest::CellSheetFixture {
protected:
    void SetUp() override {
        CellSheetFixture::SetUp();
        WriteCompiled("Resource/Layout/SP_Information.tslay",
                      "layout\nbutton 100 100 cells.tsobj#web\nbutton 100 200 cells.tsobj#file\n"
                      "button 100 300 cells.tsobj#shell\nbutton 100 400 cells.tsobj#empty\n");
        ExecGame(R"(
CREATE TABLE special_information (button TEXT, target TEXT,
    x1 INTEGER, y1 INTEGER, x2 INTEGER, y2 INTEGER, x3 INTEGER, y3 INTEGER, x4 INTEGER, y4 INTEGER);
INSERT INTO special_information VALUES
    ('web', 'https://example.invalid/quenvale', 100, 100, 140, 100, 140, 140, 100, 140),
    ('file', 'file:///etc/passwd', 100, 200, 140, 200, 140, 240, 100, 240),
    ('shell', '; rm -rf ~', 100, 300, 140, 300, 140, 340, 100, 340),
    ('empty', '', 100, 400, 140, 400, 140, 440, 100, 440),
    ('web', 'https://example.invalid/other', 100, 500, 140, 500, 140, 540, 100, 540);
)");
        // Each launch stores its argument list and reports success, so the scene's later steps run
        // as if a program had started.
        Platform::SetProgramStarter([this](const std::vector<std::string>& arguments) {
            m_started.push_back(arguments);
            return true;
        });
        m_settings.m_systemSetting.debugWindow = 1;  // keeps the debug log's lines
        Scenes::RegisterSceneClass(SpecialInformationScene::kClassName,
                                   [] { return std::make_unique<SpecialInformationScene>(); });
        StartEngine();
        // With no screen fade, nothing holds the input during clicks.
        Variable::Preference::GetInstance()->screenfade = 0;
        Frame();
        m_screen = Manager().CreateScene(SpecialInformationScene::kClassName);
        ASSERT_NE(m_screen, nullptr);
        Manager().PushScene(m_screen, Manager().GetCurrentScene());
        Frames(2);
    }
    void TearDown() override {
        // Clears the recording starter so that no later test calls into this destroyed fixture.
        Platform::SetProgramStarter({});
        CellSheetFixture::TearDown();
    }

    // Clicks 4 pixels inside the button at x 100. The 20 frames let the button's animation run
    // before it reports the click.
    void Press(int y) {
        Click({104, y + 4});
        Frames(20);
    }
    // Counts occurrences of the text in the debug log, moving one character past each match, so
    // overlapping matches count too. It returns 0 when there is no debug dialog.
    static int LogCount(const std::string& text) {
        const Debug::DebugManager* debug = Debug::DebugManager::GetInstance();
        const std::string log =
            debug && debug->GetDialog() ? debug->GetDialog()->GetLogText() : std::string();
        int count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    Scenes::Scene* m_screen = nullptr;
    std::vector<std::vector<std::string>> m_started;
};

TEST_F(SpecialInformationSceneTest, OnlyTheWebLinkIsOpenedAndTheOthersAreLogged) {
    // Presses the file, shell and empty rows. Only two of them log the non-http message, so the
    // empty target is handled apart from those two.
    for (int y : {200, 300, 400}) Press(y);
    EXPECT_TRUE(m_started.empty());
    EXPECT_EQ(LogCount("other than an http or https address"), 2);
    Press(500);
    EXPECT_TRUE(m_started.empty()) << "the first row naming a button makes it";
    EXPECT_EQ(LogCount("special_information: row 5 names the button web of an earlier row"), 1);
    Press(100);
    // Only http and https targets reach the starter; the address is passed whole as the single
    // argument after the opener.
    EXPECT_EQ(
        m_started,
        (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.invalid/quenvale"}}));
    EXPECT_EQ(Manager().GetCurrentScene(), m_screen) << "the screen stays";
}

}  // namespace
