// The sample's jumps and branches as a player meets them, on each built game tree. A jump
// pressed on the first page of a script runs unseen to the next stop (a choice's set-up block,
// a save point, a pushed screen) and must show there, and on the pages after it, the stage
// that normal play shows on the same pages. A skip of read text must stop at the first page of
// a branch the player has not read.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/ObjectManager.h"
#include "objects/SelectObject.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/ScenarioReadAhead.h"
#include "scenes/SampleGameFixture.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace ScenesTest {
namespace {

using Conductor = Scenario::ScenarioConductor;

constexpr int kUiLayer = 20;     // the message windows' captions: they come and go by time
constexpr int kFrontLayer = 24;  // the jump's cover
constexpr int kKeyEnter = 28;
constexpr int kKeyDown = 208;
constexpr const char* kMusic[] = {"bgm01_title", "bgm02_daily", "bgm03_night"};

// The elements of a script in file order, read as the play scene reads them.
std::vector<Scenario::Element> ReadScript(const std::string& script) {
    std::vector<Scenario::Element> elements;
    Scenario::ScenarioReadAhead reader;
    EXPECT_TRUE(reader.Start(script)) << script;
    for (bool ended = false; !ended; reader.StartParseThread()) {
        while (std::optional<Scenario::Element> element = reader.GetRunQueue().Pop()) {
            ended = ended || element->name == "scenarioend";
            elements.push_back(std::move(*element));
        }
    }
    return elements;
}

class SampleJumpTest : public OnEachTree<SampleGameTest> {
protected:
    // A page or choice of the story: its script and the line the page resumes at.
    using Place = std::pair<std::string, int>;

    void SetUp() override {
        StartGame(Scenes::TestScene::kClassName);
        Variable::Preference& options = *Variable::Preference::GetInstance();
        options.messagespeed = 0;  // whole pages at once
        options.jumpmode = 1;
        options.skipmode = 0;  // skip read text only
        ASSERT_NE(Play(), nullptr);
    }
    Conductor& Playing() { return Play()->m_conductor; }
    Objects::TextBox* Box() { return Play()->GetCurrentTextBox(); }
    Place Here() {
        const Variable::PlayData* play = Variable::PlayData::GetInstance();
        return {Playing().m_scenarioName, play ? play->scriptLine : -1};
    }
    std::string Where() {
        return Utility::ToUtf8(Here().first) + " line " + std::to_string(Here().second + 1);
    }
    bool OnPlay() { return Manager().GetCurrentScene() == Play(); }
    bool PageWaits() {
        const Objects::TextBox* box = Box();
        return Playing().m_stateId == Conductor::kTextWait && box &&
               box->m_state == Objects::TextBox::kShown && box->m_message.IsAllShown() &&
               !box->m_message.m_text.empty();
    }
    bool Choosing() {
        const Objects::SelectObject* list = Playing().GetSelectObject();
        return Playing().m_stateId == Conductor::kSelect && list &&
               list->m_state == Objects::SelectObject::Waiting;
    }
    // Nothing on the stage fades in or out any more.
    bool StageSettled() {
        bool settled = true;
        ForEachOnStage([&](int, Objects::Object& object) {
            if (const auto* background = dynamic_cast<Objects::Background*>(&object))
                settled = settled && background->m_fadeState == Objects::Background::kFadeNone;
            if (const auto* character = dynamic_cast<Objects::Character*>(&object))
                settled = settled && (character->m_state == Objects::Character::StateShown ||
                                      character->m_state == Objects::Character::StateFadingOut);
            if (const auto* image = dynamic_cast<Objects::EventImage*>(&object))
                settled = settled && image->m_fadeState == Objects::EventImage::kFadeNone;
        });
        return settled;
    }
    template <typename Action>
    void ForEachOnStage(Action action) {
        for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer) {
            if (layer == kUiLayer || layer == kFrontLayer) continue;
            std::list<Objects::Object*> objects;
            Play()->m_objectManager.GetLayerObjects(layer, objects);
            for (Objects::Object* object : objects) action(layer, *object);
        }
    }
    // Frames until the story waits for the player on a page or at a choice, with the stage
    // settled; a pushed screen (a movie, the message board, the credits) is clicked away.
    void AwaitStop() {
        for (int i = 0; i < 3000; ++i) {
            if (OnPlay() && Playing().m_mode == Conductor::kNormal && (PageWaits() || Choosing()) &&
                StageSettled())
                return;
            if (!OnPlay() && i % 30 == 29)
                Click({600, 300});
            else
                Tick();
        }
        FAIL() << "no stop after " << Where() << " scene " << CurrentClass() << " state "
               << Playing().m_stateId << " mode " << Playing().m_mode << " page " << PageWaits()
               << " settled " << StageSettled() << "\n"
               << Stage();
    }
    // A click on a page; at a choice, the case `down` places below the first.
    void GoOn(int down = 0) {
        if (!Choosing()) return Click({512, 120});
        for (int i = 0; i < down; ++i) PressKey(kKeyDown);
        PressKey(kKeyEnter);
    }
    // What the player sees of the play, in words: each object on the stage with its layer,
    // place, tint and expression; the music; the window and whether it shows.
    std::string Stage() {
        std::ostringstream stage;
        ForEachOnStage([&](int layer, Objects::Object& object) {
            if (const auto* character = dynamic_cast<Objects::Character*>(&object))
                if (character->m_state == Objects::Character::StateFadingOut) return;
            stage << layer << ' ' << Utility::ToUtf8(object.m_name);
            if (object.m_offsetX != 0 || object.m_offsetY != 0)
                stage << " at " << object.m_offsetX << ',' << object.m_offsetY;
            if ((object.m_colors[0] & 0xFFFFFF) != 0xFFFFFF)
                stage << " tint " << std::hex << (object.m_colors[0] & 0xFFFFFF) << std::dec;
            if (const auto* character = dynamic_cast<Objects::Character*>(&object))
                stage << " face " << character->m_faceIndex;
            stage << '\n';
        });
        Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
        for (const char* music : kMusic)
            if (sounds.IsLoaded(music)) stage << "music " << music << '\n';
        const Objects::TextBox* box = Box();
        stage << "window " << Play()->GetCurrentTextBoxName() << ' '
              << (box && box->m_state == Objects::TextBox::kShown ? "shown" : "hidden") << '\n';
        return stage.str();
    }

    // The music lines of a stage.
    static std::string Music(const std::string& stage) {
        std::string music;
        std::istringstream lines(stage);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("music ")) music += line + '\n';
        return music;
    }
};

TEST_P(SampleJumpTest, AJumpFromTheFirstPageOfEachScriptStopsOnTheStageOfNormalPlay) {
    // Normal play, the story from its first page to the effects menu: the stage of each page.
    std::map<Place, std::string> normal;
    for (int page = 0; page < 200; ++page) {
        AwaitStop();
        normal[Here()] = Stage();
        if (Here().first == "effects") break;
        GoOn();
    }
    ASSERT_EQ(Here().first, "effects") << "the story reached the effects menu";
    // "おわる": the choice made, the jump button works again.
    GoOn();
    AwaitStop();
    ASSERT_TRUE(Choosing());
    GoOn(5);
    AwaitStop();

    // From the first page of each script that the story and the effects rooms play (the
    // effects menu's first page stands under its choice, where the jump button is off).
    for (const char* script :
         {"start", "kawabe", "screens", "yoake", "gallery", "effects_shake_flash",
          "effects_sequences", "effects_particles", "effects_weather", "effects_overlays"}) {
        SCOPED_TRACE(script);
        ASSERT_TRUE(Playing().Start(script));
        AwaitStop();
        // The music playing where the jump starts, which the jump stops. A script names it
        // again only after a screen that stops it too: under the message board it plays on, so
        // the page after the board has it in normal play but not after a jump.
        const std::string broughtIn = Music(Stage());
        const Controls::Button* button = Box()->FindButton(Scenes::ScenarioScene::kJumpButton);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->m_enabled, 1) << "the jump button on the first page";
        Play()->OnButton(Scenes::ScenarioScene::kJumpButton);
        ASSERT_EQ(Playing().m_mode, Conductor::kJump);
        // The stop, and the two waits after it that normal play also met.
        for (int wait = 0; wait < 3; ++wait) {
            AwaitStop();
            const auto found = normal.find(Here());
            if (wait > 0 && found == normal.end()) break;
            ASSERT_NE(found, normal.end()) << "normal play never stopped at " << Where();
            const std::string stage = Stage();
            std::string expected = found->second;
            if (Music(stage).empty() && !broughtIn.empty() && Music(expected) == broughtIn)
                expected.erase(expected.find(broughtIn), broughtIn.size());
            EXPECT_EQ(stage, expected) << "at " << Where();
            GoOn();
        }
    }
}

// The night music plays on under the message board: the page after it does not start it again
// from its first note.
TEST_P(SampleJumpTest, TheMusicPlaysOnUnderTheMessageBoard) {
    AwaitStop();  // the evening's first page, with the night music the story plays into the board
    Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
    ASSERT_TRUE(sounds.IsLoaded("bgm03_night"));
    ASSERT_TRUE(Playing().Start("screens"));
    for (int i = 0; i < 3000 && OnPlay(); ++i) PageWaits() ? GoOn() : Tick();
    ASSERT_EQ(CurrentClass(), "MessageBoardScene");
    // A mark on the music playing under the board, which a new start of it would not carry.
    ASSERT_TRUE(sounds.SetVolume("bgm03_night", 0.5));
    AwaitStop();
    ASSERT_NE(ShownText().find(Sjis("最後の灯籠")), std::string::npos) << Where();
    const Audio::Sound* music = sounds.FindSound("bgm03_night");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetScriptLevel(), 0.5) << "the music started again after the board";
}

// Every branch of the sample (each case of a choice, each side of a condition) opens its
// first page with a line that the read marks know, within the branch: otherwise the page
// shares the mark of a page before the branch and a skip passes it unread.
TEST_P(SampleJumpTest, TheFirstPageOfEveryBranchHasAReadMarkOfItsOwn) {
    Scenario::AlreadyReadTextManager& marks = *Scenario::AlreadyReadTextManager::GetInstance();
    std::map<std::string, std::vector<Scenario::Element>> scripts;
    const auto elements = [&](const std::string& script) -> const std::vector<Scenario::Element>& {
        auto found = scripts.find(script);
        if (found == scripts.end()) found = scripts.emplace(script, ReadScript(script)).first;
        return found->second;
    };
    // The element index where a label of a script stands, or -1.
    const auto label = [&](const std::string& script, const std::string& block) {
        const std::vector<Scenario::Element>& list = elements(script);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].name == "block" && list[i].GetAttribute("name") == block)
                return static_cast<int>(i);
        return block.empty() ? 0 : -1;
    };
    // From a branch's first element, along its jumps, to its first letter: the page line that
    // marks it must stand after the place where the branch entered the letter's script.
    const auto check = [&](std::string script, int index, const std::string& what) {
        SCOPED_TRACE(what);
        int entered = elements(script)[index].line;
        for (int steps = 0; steps < 10000; ++steps, ++index) {
            const std::vector<Scenario::Element>& list = elements(script);
            ASSERT_LT(index, static_cast<int>(list.size()));
            const Scenario::Element& element = list[index];
            if (element.name == "else" || element.name == "/if" || element.name == "scenarioend")
                return;  // a branch without a page
            if (element.name == "jump") {
                if (!element.GetAttribute("file").empty()) script = element.GetAttribute("file");
                index = label(script, element.GetAttribute("block"));
                ASSERT_GE(index, 0) << Utility::ToUtf8(element.GetAttribute("block"));
                entered = elements(script)[index].line;
                --index;
                continue;
            }
            if (element.name != "letter") continue;
            EXPECT_GE(marks.FindPageLine(script, element.line), entered)
                << "the first page, " << Utility::ToUtf8(script) << " line " << element.line + 1
                << ", has the mark of a page before the branch";
            return;
        }
    };
    int branches = 0;
    for (const char* script :
         {"start", "kawabe", "screens", "yoake", "gallery", "effects", "effects_shake_flash",
          "effects_sequences", "effects_particles", "effects_weather", "effects_overlays",
          "サブシナリオ01", "サブシナリオ02", "サブシナリオ03"}) {
        const std::string name = Sjis(script);
        const std::vector<Scenario::Element> list = elements(name);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Scenario::Element& element = list[i];
            const std::string where =
                std::string(script) + " line " + std::to_string(element.line + 1);
            if (element.name == "if" || element.name == "else") {
                ++branches;
                check(name, static_cast<int>(i) + 1, element.name + " at " + where);
            } else if (element.name == "case") {
                ++branches;
                const int target = label(name, element.GetAttribute("block"));
                ASSERT_GE(target, 0) << where;
                check(name, target,
                      Utility::ToUtf8(element.GetAttribute("value")) + " at " + where);
            }
        }
    }
    EXPECT_GE(branches, 10) << "the choices and conditions were found";
}

// A player who read the evening up to the choice skips from its first page and takes the
// branch not read yet: the skip stops on that branch's first page. With the option that stops
// a skip at each choice (the sample's default) the skip pressed again there does not start.
TEST_P(SampleJumpTest, ASkipStopsOnTheUnreadBranchOfAChoice) {
    for (int page = 0; page < 100 && !Choosing(); ++page) {
        AwaitStop();
        if (!Choosing()) GoOn();
    }
    ASSERT_TRUE(Choosing());
    GoOn();  // Mina's branch: the question's page is read now
    AwaitStop();

    const std::string alone = Sjis("ひとりで腰をおろした");
    for (const int selectstop : {1, 0}) {
        SCOPED_TRACE(selectstop);
        Variable::Preference::GetInstance()->selectstop = selectstop;
        ASSERT_TRUE(Playing().Start("start"));
        AwaitStop();
        Play()->ToggleSkip();
        ASSERT_EQ(Playing().m_mode, Conductor::kSkipRead) << "the first page is read";
        for (int i = 0; i < 3000 && !Choosing(); ++i) Tick();
        ASSERT_TRUE(Choosing()) << "the skip passed the read pages up to the choice";
        EXPECT_EQ(Playing().m_mode, selectstop ? Conductor::kNormal : Conductor::kSkipRead);
        GoOn(2);  // "ひとりで流す"
        AwaitStop();
        if (selectstop) {
            ASSERT_NE(ShownText().find(alone), std::string::npos) << Where();
            Play()->ToggleSkip();
            Tick();
            AwaitStop();
        }
        EXPECT_NE(ShownText().find(alone), std::string::npos)
            << "stopped at " << Where() << ": " << Utility::ToUtf8(ShownText());
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, SampleJumpTest, testing::ValuesIn(kGameTrees), GameTreeName);

}  // namespace
}  // namespace ScenesTest
