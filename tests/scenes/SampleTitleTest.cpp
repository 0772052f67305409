// The sample game from its title: a new game asks the heroine's names and the first page
// speaks them as they were typed; the names come back at the next start; the title's picture
// and voices; the way back from the name entry; and the opening movie after two idle minutes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "controls/Accessory.h"
#include "controls/TextEdit.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "platform/ime.h"
#include "platform/input.h"
#include "scenes/SampleGameFixture.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace ScenesTest {
namespace {

class SampleTitleTest : public SampleGameTest {
protected:
    void SetUp() override {
        StartGame(Scenes::TitleScene::kClassName);
        Variable::Preference::GetInstance()->messagespeed = 0;  // whole pages at once
        Settle();
    }
    // Until the change of screen has faded and input is free again.
    void Settle() { Tick(20); }
    template <typename SceneClass>
    SceneClass* Current() {
        return dynamic_cast<SceneClass*>(Manager().GetCurrentScene());
    }
    template <typename SceneClass>
    SceneClass* AwaitScene(int frames = 200) {
        for (int i = 0; i < frames && !Current<SceneClass>(); ++i) Tick();
        return Current<SceneClass>();
    }
    // A click on the middle of a button of the current screen's layout.
    void PressButton(const char* name) {
        Objects::Object* button = Manager().GetCurrentScene()->m_layout.FindPart(name);
        ASSERT_NE(button, nullptr) << name;
        Click({static_cast<int>(button->m_x) + button->GetWidth() / 2,
               static_cast<int>(button->m_y) + button->GetHeight() / 2});
    }
    // What the platform makes of typed text, handed to the field as the main frame would.
    static void Type(Controls::TextEdit& field, const char* utf8) {
        field.m_active = 1;
        for (int i = 0; i < 5; ++i)
            field.OnMessage(nullptr, Controls::TextEdit::kMessageChar, 8, 0);
        for (const Platform::WindowEvent& event : Platform::Ime::OnTextInput(utf8))
            field.OnMessage(nullptr, event.message, event.wParam, event.lParam);
    }
    // OK on the name entry, the zoom, the second's wait, then the first page.
    void ConfirmNames() {
        Scenes::NameEntryScene* entry = Current<Scenes::NameEntryScene>();
        ASSERT_NE(entry, nullptr);
        PressButton(Scenes::NameEntryScene::kOkButton);
        for (int i = 0; i < 60 && entry->m_state == Scenes::NameEntryScene::kEditing; ++i) Tick();
        ASSERT_EQ(entry->m_state, Scenes::NameEntryScene::kZooming);
        ASSERT_NE(entry->m_zoomBoard, nullptr);
        Tick(Scenes::NameEntryScene::kZoomSteps + 1);
        ASSERT_EQ(entry->m_state, Scenes::NameEntryScene::kWaiting);
        EXPECT_FLOAT_EQ(entry->m_zoomBoard->m_scale, 1.0f);
        EXPECT_EQ(entry->m_zoomBoard->m_quad->m_opacity, 255);
        Frame();
        EXPECT_EQ(Current<Scenes::NameEntryScene>(), entry) << "the card stays for a second";
        m_clock.Advance(Scenes::NameEntryScene::kStartDelayMs);
        Frame();
        ASSERT_NE(Play(), nullptr) << "the play scene took over";
        for (int i = 0; i < 300 && ShownText().empty(); ++i) Tick();
    }
    Scenes::NameEntryScene* StartNewGame() {
        PressButton(Scenes::TitleScene::kStartButton);
        auto* entry = AwaitScene<Scenes::NameEntryScene>();
        Settle();
        return entry;
    }
};

TEST_F(SampleTitleTest, ANewGameTakesTheDefaultNamesToTheFirstPage) {
    auto* title = Current<Scenes::TitleScene>();
    ASSERT_NE(title, nullptr);
    // The moon over the town, a lit start button and the greyed extras of a first game.
    const std::uint32_t moon = Rgb(865, 105);
    EXPECT_GT(R(moon), 220) << std::hex << moon;
    const std::uint32_t start = Rgb(430, 300);
    EXPECT_GT(B(start), R(start) + 30) << std::hex << start;
    const std::uint32_t extras = Rgb(430, 404);
    EXPECT_LT(std::abs(B(extras) - R(extras)), 12) << std::hex << extras;

    PressButton(Scenes::TitleScene::kStartButton);
    for (int i = 0; i < 60 && title->m_state == Scenes::TitleScene::kIdle; ++i) Tick();
    ASSERT_NE(title->m_pressedAccessory, nullptr);
    EXPECT_EQ(title->m_pressedAccessory->m_name, "title_check_1");
    EXPECT_EQ(title->m_pressedAccessory->m_visible, 1);
    auto* entry = AwaitScene<Scenes::NameEntryScene>();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(Audio::SoundManager::GetInstance()->IsLoaded("sys_mina_002")) << "type 2 voice";
    Settle();

    EXPECT_EQ(entry->m_firstName.m_text.m_text, Sjis("灯"));
    EXPECT_EQ(entry->m_familyName.m_text.m_text, Sjis("水守"));
    EXPECT_EQ(entry->m_familyName.m_active, 1);
    const std::uint32_t card = Rgb(230, 110);
    EXPECT_GT(R(card), 220) << std::hex << card;
    EXPECT_GT(G(card), 210) << std::hex << card;

    ConfirmNames();
    EXPECT_NE(ShownText().find(Sjis("水守灯は")), std::string::npos);
    const Variable::PlayData& play = *Variable::PlayData::GetInstance();
    EXPECT_EQ(play.firstName, Sjis("灯"));
    EXPECT_EQ(play.familyName, Sjis("水守"));
}

// "＠", "/", "<" and ">" typed in a name become "・", so a name put into the page's line makes
// no tag, comment or speaker. Each start offers the default names; the title takes the first
// name entered last into the play data.
TEST_F(SampleTitleTest, TypedNamesLoseTheForbiddenCharactersAndEachStartOffersTheDefaults) {
    const struct {
        const char* family;
        const char* first;
        const char* shown;
    } cases[] = {{"<b>", "a/b", "・b・a・b"}, {"＠x", "%name", "・x%name"}};
    for (const auto& c : cases) {
        Scenes::NameEntryScene* entry = StartNewGame();
        ASSERT_NE(entry, nullptr) << c.family;
        EXPECT_EQ(entry->m_familyName.m_text.m_text, Sjis("水守"));
        EXPECT_EQ(entry->m_firstName.m_text.m_text, Sjis("灯"));
        Type(entry->m_familyName, c.family);
        Type(entry->m_firstName, c.first);
        const std::string first = entry->m_firstName.m_text.m_text;
        ConfirmNames();
        EXPECT_NE(ShownText().find(Sjis(c.shown) + Sjis("は")), std::string::npos) << c.shown;
        Manager().ReturnOrGoToTitle(Play());
        ASSERT_NE(AwaitScene<Scenes::TitleScene>(), nullptr);
        EXPECT_EQ(Variable::PlayData::GetInstance()->firstName, first) << "kept by the title";
        Settle();
    }
}

// The player may leave the name entry without starting a game: a right click anywhere, or the
// back button, brings a new title.
TEST_F(SampleTitleTest, ARightClickOrTheBackButtonLeavesTheNameEntryForANewTitle) {
    for (const bool rightClick : {true, false}) {
        SCOPED_TRACE(rightClick ? "right click" : "back button");
        Scenes::NameEntryScene* entry = StartNewGame();
        ASSERT_NE(entry, nullptr);
        if (rightClick)
            Click({500, 300}, 1);
        else
            PressButton("!_back");
        auto* title = AwaitScene<Scenes::TitleScene>();
        ASSERT_NE(title, nullptr);
        Settle();
        EXPECT_EQ(Manager().GetScenes().size(), 1u) << "the name entry is gone";
        EXPECT_EQ(Current<Scenes::TitleScene>(), title);
    }
}

TEST_F(SampleTitleTest, TwoIdleMinutesBringTheOpeningMovieAndAClickTheTitle) {
    m_clock.Advance(Scenes::TitleScene::kIdleMs / 2);
    Platform::InjectPointer(*m_window, 700, 100);  // moving the mouse is no press
    Tick();
    m_clock.Advance(Scenes::TitleScene::kIdleMs / 2);
    Frame();
    auto* movie = Current<Scenes::MovieScene>();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->m_movieName, "QV_OP");
    EXPECT_EQ(movie->m_nextScene, Scenes::TitleScene::kClassName);
    Settle();
    Click({500, 300});
    auto* title = AwaitScene<Scenes::TitleScene>(20);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->m_currentVoice == "sys_mina_001" || title->m_currentVoice == "sys_yui_001")
        << "greeted: " << title->m_currentVoice;
}

TEST_F(SampleTitleTest, TheLoadButtonOpensTheSaveScreenForLoading) {
    PressButton(Scenes::TitleScene::kLoadButton);
    auto* screen = AwaitScene<Scenes::SaveLoadScene>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_mode, Scenes::SaveLoadScene::kLoadMode);
}

}  // namespace
}  // namespace ScenesTest
