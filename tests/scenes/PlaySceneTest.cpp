// The play scene end to end: scripts of a small tree played in the whole engine, with clicks
// and keys pushed through the platform, frames on a hand-stepped clock and the sound mixed
// offline.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/Effect.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "objects/ColorBoard.h"
#include "objects/QuenvaleTextBox.h"
#include "platform/input.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/HistoryManager.h"
#include "scenario/ScenarioTestText.h"
#include "scenes/PlayFixture.h"
#include "scenes/SaveLoadScene.h"
#include "scenes/SceneRegistry.h"
#include "sqlite/PreparedStatement.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace ScenesTest {
namespace {

using Conductor = Scenario::ScenarioConductor;
using ScenarioTest::Sjis;

// The key code injected for the page-wait key, both held down by hand and as a full press through
// PressKey.
constexpr int kKeyEnter = 28;

// Adds to PlayFixture only a shortcut to the preference singleton and a bounded click-through
// helper. The engine, window, clock, scripts and the Box, Conductor and Scene accessors all come
// from the fixture.
class PlaySceneTest : public PlayFixture {
protected:
    // Tests change its fields after Play, for example messagespeed = 0 so that AwaitPage finds the
    // whole page out. The value then holds for the rest of that play.
    Variable::Preference& Options() { return *Variable::Preference::GetInstance(); }
    // Clicks until the page of `line` shows (at most ten clicks).
    void ClickTo(int line) {
        // Each round is one click and one frame, and the loop stops as soon as the window's line
        // matches. Asking for the line already shown therefore clicks nothing. Ten rounds without
        // a match end in the ASSERT failing.
        for (int i = 0; i < 10 && Box().m_line != line; ++i) {
            Click({500, 300});
            Step();
        }
        ASSERT_EQ(Box().m_line, line);
    }
};

// Measures the reveal rate per frame against the interval each messagespeed gives, rather than
// timing single letters.
TEST_F(PlaySceneTest, LettersAppearAtTheChosenSpeed) {
    struct Case {
        int speed;
        std::uint32_t intervalMs;  // 0: the whole page at once
    };
    // Speed 0 shows the whole page at once, so its expected count is the cap from the first frame.
    for (const Case c : {Case{0, 0}, Case{1, 20}, Case{2, 100}, Case{3, 200}}) {
        SCOPED_TRACE(c.speed);
        WriteScript("pages", kThreePages);
        Play("pages");
        Options().messagespeed = c.speed;
        AwaitWindow();
        Step();
        // Later counts are taken relative to this first one, so the frame on which the reveal
        // began need not be known. At least one letter must already be out.
        const int first = Box().m_message.m_revealed;
        EXPECT_GE(first, 1);
        std::vector<int> revealed{first};
        // Records one count per frame over roughly 400 ms of clock.
        for (int ms = 0; ms < 400; ms += static_cast<int>(kFrameMs)) {
            Step();
            revealed.push_back(Box().m_message.m_revealed);
        }
        for (std::size_t i = 0; i < revealed.size(); ++i) {
            // Integer division floors the elapsed time into whole letters. For example, at 200 ms
            // a letter with 390 ms gone, first + 1 is expected. The count stops at 5, the count
            // the test expects once the whole page is out.
            const int expected =
                c.intervalMs == 0
                    ? 5
                    : std::min<int>(5, first + static_cast<int>(i * kFrameMs / c.intervalMs));
            EXPECT_EQ(revealed[i], expected) << "after " << i * kFrameMs << " ms";
        }
        // Each speed gets a fresh play, so letters revealed in one case do not carry into the
        // next.
        StopEngine();
    }
}

TEST_F(PlaySceneTest, AClickCompletesThePageTheNextTurnsItAndAButtonDoesNeither) {
    WriteScript("pages", kThreePages);
    Play("pages");
    AwaitWindow();
    EXPECT_EQ(Conductor().m_stateId, Conductor::kTextWait);
    EXPECT_FALSE(Box().m_message.IsAllShown());

    // No Step follows the click, so completing the page happens while the click is handled.
    Click({500, 300});
    EXPECT_TRUE(Box().m_message.IsAllShown()) << "the first click shows the whole page";
    EXPECT_EQ(Box().m_line, 0);
    Click(ButtonAt(3));  // "tbD_HISTORY": no screen of that class here
    // Forty frames give the press animation time to hand the click over. The pending button must
    // end up empty with the page wait intact.
    Step(40);
    EXPECT_EQ(Conductor().m_stateId, Conductor::kTextWait) << "a button's click is its own";
    EXPECT_EQ(Box().m_line, 0);
    EXPECT_TRUE(Scene().m_pendingButton.empty());

    Click({500, 300});
    Step();
    EXPECT_EQ(Box().m_line, 4) << "the second click turns the page";
    EXPECT_EQ(PageText(), Sjis("かきく<br>"));
    // The page turned on the main thread: its read mark and history line are there.
    const auto* marks = Scenario::AlreadyReadTextManager::GetInstance();
    // The page just left is marked read by its opening line; the page now shown is not yet marked.
    EXPECT_TRUE(marks->IsRead("pages", 0));
    EXPECT_FALSE(marks->IsRead("pages", 4));
    EXPECT_EQ(Scenario::HistoryManager::GetInstance()->GetCount(), 2) << "at each page break";
}

// A key held across many frames counts once; releasing it does nothing; only a fresh press
// advances.
TEST_F(PlaySceneTest, KeysAdvanceOncePerPress) {
    WriteScript("pages", kThreePages);
    Play("pages");
    Options().messagespeed = 0;
    AwaitPage();
    Platform::InjectKey(*m_window, kKeyEnter, true);
    Step(30);  // held: one press
    EXPECT_EQ(Box().m_line, 4);
    Platform::InjectKey(*m_window, kKeyEnter, false);
    Step();
    EXPECT_EQ(Box().m_line, 4);
    PressKey(kKeyEnter);
    Step();
    EXPECT_EQ(Box().m_line, 7);
    PressKey(0x39);  // space: no key of the page wait
    Step(5);
    EXPECT_EQ(Box().m_line, 7);
}

// The voice of the second page must end before auto counts its delay. The delay starts from the
// end time the conductor records.
TEST_F(PlaySceneTest, AutoModeWaitsForTheVoiceEndHeardOnTheMainThreadThenTheDelay) {
    WriteScript("pages", kThreePages);
    WriteVoice("a001", 2000);
    Play("pages");
    Options().messagespeed = 0;
    Options().automodespeed = 1;  // voiced pages 100 ms a letter
    AwaitPage();
    Click({500, 300});
    Step();
    AwaitPage();
    ASSERT_EQ(Box().m_line, 4);
    ASSERT_EQ(Box().m_voiceName, "a001");
    // Auto is set directly on the conductor, skipping the button and its held state.
    Conductor().m_mode = Conductor::kAuto;
    // The voice lasts 2000 ms, far beyond these fifty frames, so the page must not turn yet.
    Step(50);
    EXPECT_EQ(Box().m_line, 4) << "the voice still plays";

    // The timer thread finds the voice ended; the window hears of it on the main thread only.
    PlaySound(2100);
    EXPECT_FALSE(Audio::SoundManager::GetInstance()->IsLoaded("a001"));
    EXPECT_EQ(Box().m_voiceEnded, 0) << "not told on the timer thread";
    Step(6);  // the scene manager feeds the listeners every 50 ms
    ASSERT_EQ(Box().m_voiceEnded, 1);
    const std::uint32_t ended = Conductor().m_voiceEndTime;
    // Three letters at 100 ms after the voice's end.
    while (Box().m_line == 4 && m_clock.Now() - ended < 1000) Step();
    EXPECT_EQ(Box().m_line, 7);
    // Three letters at 100 ms give 300 ms. The upper bound allows two frames of lag, since the
    // turn is only seen on a frame.
    EXPECT_GE(m_clock.Now() - ended, 300u);
    EXPECT_LE(m_clock.Now() - ended, 300u + 2 * kFrameMs);
}

// Covers two ways the window's voice can end without telling it. Auto must still turn the page
// after the time played plus the letter delay.
TEST_F(PlaySceneTest, AutoModeGoesOnAfterAVoiceThatSendsNoEndNotice) {
    struct Case {
        const char* what;
        bool keepLoaded;        // reloaded without release at its end; else unloaded
        std::uint32_t playsMs;  // how long it is still heard
        std::uint32_t delayMs;
    };
    for (const Case c : {Case{"kept loaded: it plays out, then the delay", true, 600, 300},
                         Case{"unloaded: the delay", false, 0, 300}}) {
        SCOPED_TRACE(c.what);
        WriteScript("pages", kThreePages);
        WriteVoice("a001", 600);
        Play("pages");
        Options().messagespeed = 0;
        Options().automodespeed = 1;
        AwaitPage();
        Click({500, 300});
        Step();
        AwaitPage();
        ASSERT_EQ(Box().m_voiceName, "a001");
        Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
        // Unloading drops the voice the window started. The reload in the first case plays the
        // same sound but without the window listening to it.
        sounds.Unload("a001");
        if (c.keepLoaded) {
            ASSERT_TRUE(sounds.Load("a001", 2, false, false));
            sounds.Play("a001", false);
        }
        const std::uint32_t from = m_clock.Now();
        Conductor().m_mode = Conductor::kAuto;
        // One frame of sound is mixed before each frame, so audio time keeps pace with the clock.
        // The 5000 ms bound stops a page that never turns.
        while (Box().m_line == 4 && m_clock.Now() - from < 5000) {
            PlaySound(static_cast<int>(kFrameMs));
            Step();
        }
        EXPECT_EQ(Box().m_line, 7);
        const std::uint32_t turned = m_clock.Now() - from;
        // With the sound kept, 600 ms of play plus 300 ms of delay gives at least 900 ms.
        // Unloaded, only the 300 ms delay counts.
        EXPECT_GE(turned, c.playsMs + c.delayMs);
        EXPECT_LE(turned, c.playsMs + c.delayMs + 2 * kFrameMs);
        StopEngine();
    }
}

TEST_F(PlaySceneTest, SkippingReadTextStopsAtAnUnreadPageWhichThenPlaysItsVoice) {
    WriteScript("pages", kThreePages);
    WriteVoice("a001", 300);
    Play("pages");
    Options().messagespeed = 0;
    AwaitPage();
    // Turning the first page marks it read; the voiced second page stays unread.
    Click({500, 300});
    Step();
    ASSERT_EQ(Box().m_line, 4);

    // Again from the start: the first page is read, the voiced second is not.
    Options().messagespeed = 2;
    ASSERT_TRUE(Conductor().Start("pages"));
    Conductor().m_mode = Conductor::kSkipRead;
    Step(5);
    EXPECT_EQ(Conductor().m_mode, Conductor::kNormal);
    EXPECT_EQ(Conductor().m_stateId, Conductor::kTextWait);
    EXPECT_EQ(Box().m_line, 4);
    EXPECT_FALSE(Box().m_message.IsAllShown()) << "its letters appear at the normal speed";
    EXPECT_TRUE(Audio::SoundManager::GetInstance()->IsLoaded("a001")) << "its voice plays";
    EXPECT_EQ(Box().m_voiceEnded, 0);
}

TEST_F(PlaySceneTest, ASavedGameResumesAtItsLineWithItsPendingCommands) {
    WriteScript("pages",
                "＠灯守\n"                            // 0
                "あいうえお\n"                        // 1
                "<pb>\n"                              // 2
                "<se name=\"bell\" time=\"5000\">\n"  // 3
                "<voice name=\"a001\">\n"             // 4
                "＠灯守\n"                            // 5
                "かきく\n"                            // 6
                "<pb>\n");                            // 7
    WriteVoice("a001", 300);
    Play("pages");
    Options().messagespeed = 0;
    AwaitPage();
    Click({500, 300});
    Step();
    ASSERT_EQ(Box().m_line, 5);
    // The one waiting command is the bell, held back by its 5000 ms delay.
    ASSERT_EQ(Conductor().m_executor.GetWaitCommands().size(), 1u);
    // Saved some way into the bell's delay: it comes back with the delay as written.
    Step(40);
    IO::SaveManager& saves = *IO::SaveManager::GetInstance();
    // Slot 3 is saved while the bell is still waiting.
    ASSERT_TRUE(saves.Save(3, Scene()));

    // Somewhere else in the script, the bell long gone.
    AwaitPage();
    Click({500, 300});
    Step();
    // The bell has fired by now; its probe run is cleared so the run after the load can be told
    // apart.
    ASSERT_EQ(ScenarioTest::ProbeKeywords(), (std::vector<std::string>{"se"}));
    ScenarioTest::ProbeRuns().clear();

    ASSERT_TRUE(saves.LoadSlot(3, Scene()));
    // Loading leaves the conductor playing, and the page is rebuilt on the next frame.
    EXPECT_EQ(Conductor().m_stateId, Conductor::kPlaying);
    const std::uint32_t loaded = m_clock.Now();
    Step();
    EXPECT_EQ(Box().m_voiceName, "a001") << "the line before the saved one is its voice";
    EXPECT_EQ(Box().m_line, 5);
    EXPECT_EQ(PageText(), Sjis("かきく<br>"));
    while (ScenarioTest::ProbeRuns().empty() && m_clock.Now() - loaded < 6000) Step();
    ASSERT_EQ(ScenarioTest::ProbeKeywords(), (std::vector<std::string>{"se"}));
    // The delay counts again in full from the load, not from the time left when saving. Its run
    // must fall within one frame after 5000 ms.
    EXPECT_GE(ScenarioTest::ProbeRuns()[0].time - loaded, 5000u) << "the delay as written";
    EXPECT_LE(ScenarioTest::ProbeRuns()[0].time - loaded, 5000u + kFrameMs);
}

// A jump to a block that is not there stops the script where it is: saving and loading stay
// open, as the player's ways on.
TEST_F(PlaySceneTest, AfterAJumpToNowhereTheSaveButtonStillOpensTheSaveScreen) {
    // The save button can only open its screen once this class is registered with the scene
    // registry.
    Scenes::RegisterSceneClass(Scenes::SaveLoadScene::kClassName,
                               [] { return std::make_unique<Scenes::SaveLoadScene>(); });
    WriteScript("stuck", "＠灯守\nあいう\n<pb>\n<jump block=\"nowhere\">\nかきく\n<pb>\n");
    Play("stuck");
    Options().messagespeed = 0;
    AwaitPage();
    Click({500, 300});
    Step(5);
    // The jump to a missing block leaves the conductor with no state, and the text after it is
    // never shown.
    ASSERT_EQ(Conductor().m_stateId, Conductor::kNoState);
    EXPECT_EQ(PageText().find(Sjis("かきく")), std::string::npos) << "stopped at the jump";
    const Scenes::Scene* play = &Scene();
    Click(ButtonAt(5));
    // Frames are stepped until the current scene is no longer the play scene, at most 100 frames.
    for (int i = 0; i < 100 && Manager().GetCurrentScene() == play; ++i) Step();
    auto* screen = dynamic_cast<Scenes::SaveLoadScene*>(Manager().GetCurrentScene());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_mode, Scenes::SaveLoadScene::kSaveMode);
}

// Each of the two narration pages is saved and later restored twice, once from a backlog snapshot
// and once from a save slot. Window, page line, read mark, text and the whole rendered frame must
// all match what was there at save time.
TEST_F(PlaySceneTest, ASaveOrABacklogEntryOnAPageWithoutASpeakerResumesOnThatPage) {
    WriteScript("pages",
                "＠灯守\n"                     // 0
                "あいうえお\n"                 // 1
                "<pb>\n"                       // 2
                "かきく\n"                     // 3: narration in the dialogue window
                "<pb>\n"                       // 4
                "<textbox visible=\"off\">\n"  // 5
                "<monologue>\n"                // 6
                "さしす\n"                     // 7
                "<pb>\n"                       // 8
                "たちつ\n"                     // 9: the monologue's second page
                "<pb>\n"                       // 10
                "</monologue>\n"               // 11
                "<textbox>\n"                  // 12
                "＠灯守\n"                     // 13
                "なにぬ\n"                     // 14
                "<pb>\n");                     // 15
    Play("pages");
    Options().messagespeed = 0;
    IO::SaveManager& saves = *IO::SaveManager::GetInstance();
    // Once the click-wait mark has faded in.
    const auto frame = [this] {
        Step(30);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
        EXPECT_TRUE(m_graphics->GetDevice()->ReadPixels(m_graphics->GetScreen()->GetRenderTarget(),
                                                        pixels.data(), kWidth * 4));
        return pixels;
    };
    // Clicks on, through the windows' changes, until the page of `line` begins.
    const auto reach = [this](int line) {
        // Three frames follow each click so that window openings and closings can finish between
        // clicks.
        for (int i = 0; i < 100 && PageLine() != line; ++i) {
            Click({500, 300});
            Step(3);
        }
        ASSERT_EQ(PageLine(), line);
        AwaitWindow();
        AwaitPage();
    };
    struct Page {
        int line;
        int readLine;  // the line that opened the page: its read mark
        const char* window;
        const char* text;
        std::vector<std::uint32_t> pixels;
    };
    Page pages[] = {{3, 0, "dialogue", "かきく<br>", {}}, {9, 6, "monologue", "たちつ<br>", {}}};
    AwaitPage();
    for (Page& page : pages) {
        reach(page.line);
        page.pixels = frame();
        // The slot number is the page's line, so slots 3 and 9 are used.
        ASSERT_TRUE(saves.Save(page.line, Scene()));
    }
    reach(13);

    struct Load {
        const char* what;
        std::function<bool(const Page&)> load;
    };
    IO::DataBaseManager& databases = *IO::DataBaseManager::GetInstance();
    // The backlog first: a slot's load empties the history.
    const Load loads[] = {
        // The snapshot taken when the page ended: entries 1 and 3 of the history.
        {"backlog",
         [&](const Page& page) {
             return saves.Load(page.line == 3 ? 501 : 503, databases.m_history, Scene());
         }},
        {"slot", [&](const Page& page) { return saves.LoadSlot(page.line, Scene()); }},
    };
    for (const Load& load : loads) {
        for (const Page& page : pages) {
            SCOPED_TRACE(std::string(load.what) + " " + page.window);
            ASSERT_TRUE(load.load(page));
            Step();
            AwaitWindow();
            AwaitPage();
            EXPECT_EQ(Scene().m_currentTextBoxName, page.window);
            EXPECT_EQ(PageLine(), page.line);
            EXPECT_EQ(Box().m_line, page.readLine);
            EXPECT_TRUE(
                Scenario::AlreadyReadTextManager::GetInstance()->IsRead("pages", page.readLine));
            EXPECT_EQ(PageText(), Sjis(page.text));
            // Neither page has a speaker line of its own, so the restored window shows no name.
            EXPECT_EQ(Box().GetSpeakerName(), "");
            const std::vector<std::uint32_t> pixels = frame();
            std::size_t differing = 0;
            for (std::size_t i = 0; i < pixels.size(); ++i)
                differing += pixels[i] != page.pixels[i] ? 1 : 0;
            // Every pixel must equal the frame captured before the save.
            EXPECT_EQ(differing, 0u);
            // Back past both pages, so that the next load comes from elsewhere.
            reach(13);
        }
    }
}

// Stands on a layer of another scene: the play scene's end must leave it there.
class StayingEffect : public Effects::Effect {
public:
    void Initialize() override {}
    void Finalize() override {}
    void Update() override {}
    void Draw() override {}
    bool IsFinished() override { return false; }
};

// Counts the history snapshot rows, ids 500 and up in the history database. It returns -1 when the
// query cannot be prepared or gives no row.
int CountHistoryRows() {
    const auto query = IO::DataBaseManager::GetInstance()->m_history.Prepare(
        "SELECT count(*) FROM playdata WHERE id >= 500");
    return query && query->Step() ? query->ColumnInt(0) : -1;
}

TEST_F(PlaySceneTest, LeavingThePlayKeepsHistoryAndSnapshotsInStepAndOtherScenesWhole) {
    WriteScript("pages", kThreePages);
    WriteVoice("a001", 300);
    Play("pages");
    Options().messagespeed = 0;
    Options().screenfade = 0;
    AwaitPage();
    ClickTo(4);
    ClickTo(7);
    // Three pages were passed, so there are three history entries, three rows, and the next id is
    // 500 + 3.
    EXPECT_EQ(Scenario::HistoryManager::GetInstance()->GetCount(), 3);
    EXPECT_EQ(CountHistoryRows(), 3);
    EXPECT_EQ(IO::SaveManager::GetInstance()->GetNextHistoryId(), 503);

    // The window listens to a voice whose end is already waiting for the main thread.
    Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
    // The voice is 300 ms long. Playing 400 ms of sound ends it, leaving its end notice waiting
    // until listeners are notified.
    ASSERT_TRUE(sounds.Load("a001", 2, false, true));
    sounds.AddGainListener("a001", &Box());
    sounds.Play("a001", false);
    PlaySound(400);

    Scenes::Scene* next = Manager().CreateScene("A");
    auto effect = std::make_unique<StayingEffect>();
    // Ownership is released only after AddObject succeeded, so a failed add still frees the
    // effect.
    ASSERT_TRUE(next->m_objectManager.AddObject(effect.get(), 3));
    Effects::Effect* staying = effect.release();
    Manager().ReplaceScene(&Scene(), next);
    // Two frames let the replacement finish, leaving only the new scene.
    Step(2);
    ASSERT_EQ(Manager().GetScenes().size(), 1u) << "the play scene is gone";
    sounds.NotifyGainListeners();  // would reach a deleted window
    EXPECT_TRUE(next->m_objectManager.Contains(staying));
    // History, its rows and the next snapshot id all go back to their empty starting values.
    EXPECT_EQ(Scenario::HistoryManager::GetInstance()->GetCount(), 0);
    EXPECT_EQ(CountHistoryRows(), 0);
    EXPECT_EQ(IO::SaveManager::GetInstance()->GetNextHistoryId(), 500);
}

TEST_F(PlaySceneTest, ARightClickHidesTheWindowAndTheNextClickShowsIt) {
    WriteScript("pages", kThreePages);
    Play("pages");
    Options().messagespeed = 0;
    AwaitPage();
    // The second argument selects the right button.
    Click({500, 300}, 1);
    Step(20);
    EXPECT_EQ(Box().m_state, Objects::TextBox::kHidden);
    Click({500, 300});
    EXPECT_EQ(Box().m_state, Objects::TextBox::kOpening);
    AwaitWindow();
    EXPECT_EQ(Box().m_line, 0) << "the click only showed the window";

    // During auto the click stops auto and does nothing else.
    Conductor().m_mode = Conductor::kAuto;
    Click({500, 300});
    EXPECT_EQ(Conductor().m_mode, Conductor::kNormal);
    EXPECT_EQ(Box().m_line, 0);
}

TEST_F(PlaySceneTest, AGlossaryWordOpensTheTipBoxWhichHoldsButtonsUntilItCloses) {
    // One glossary row whose variablename matches the name in the script's tips tag.
    ExecGame(
        "CREATE TABLE tips (id INTEGER PRIMARY KEY, kanatype INTEGER, kana TEXT, word TEXT, "
        "explain TEXT, variablename TEXT, explain2 TEXT);"
        "INSERT INTO tips (kanatype, kana, word, explain, variablename) VALUES "
        "(0, 'あんどん', '行灯', '紙張りの明かり。', '辞書_行灯')");
    WriteScript("tips", "＠灯守\n<tips name=\"辞書_行灯\">行灯</tips>を見る\n<pb>\n");
    Play("tips");
    Options().messagespeed = 0;
    AwaitPage();
    ASSERT_FALSE(Box().GetTipLinks().empty());
    const Objects::TextBox::TipLink& link = Box().GetTipLinks().begin()->second;
    // The click lands two pixels inside the word's link rectangle, so it hits the word and not the
    // window.
    const Input::Point word{link.left + 2, link.top + 2};
    Click(word);
    Step();
    EXPECT_EQ(Scene().m_tipsBox.m_state, Objects::TipsBox::Shown);
    EXPECT_EQ(Conductor().m_stateId, Conductor::kTextWait) << "the click was the word's";

    // A button name is set by hand to stand pending while the tip box is open.
    Scene().m_pendingButton = "tbU_x";
    Step(3);
    EXPECT_EQ(Scene().m_pendingButton, "tbU_x") << "held while the tip box is open";
    EXPECT_EQ(Box().m_state, Objects::TextBox::kShown);
    Click({500, 300});
    EXPECT_EQ(Scene().m_tipsBox.m_state, Objects::TipsBox::Hidden);
    // The closing click both hides the tip box and lets the pending button act; the page wait
    // itself is unchanged.
    EXPECT_EQ(Box().m_state, Objects::TextBox::kClosing) << "the held button acts";
    EXPECT_EQ(Conductor().m_stateId, Conductor::kTextWait) << "the closing click does no more";
}

// A 64 x 64 square of one colour at (x, 100) on a layer of the play scene.
void AddSquare(Scenes::ScenarioScene& scene, int layer, int x, std::uint32_t color) {
    // The board is owned by the square before the ASSERT, so an early return from a failed ASSERT
    // still frees it.
    auto square = std::make_unique<Objects::ColorBoard>();
    square->m_quad.reset(Drawing::TextureBoardManager::GetInstance()->CreateBoard(64, 64, 0));
    ASSERT_TRUE(square->m_quad);
    square->m_quad->SetCornerColors(color, color, color, color, 1);
    square->m_x = static_cast<float>(x);
    square->m_y = 100;
    square->m_visible = 1;
    // Released only once the object manager has accepted the square.
    ASSERT_TRUE(scene.m_objectManager.AddObject(square.get(), layer));
    square.release();
}

TEST_F(PlaySceneTest, TheScriptsCameraMovesThePicturesButNotTheFrontLayer) {
    WriteScript("pages", kThreePages);
    Play("pages");
    constexpr std::uint32_t kRed = 0xFFFF0000;
    constexpr std::uint32_t kGreen = 0xFF00FF00;
    // Red is drawn on layer 0 and green on layer 24, the same front layer the jump cover uses.
    AddSquare(Scene(), 0, 100, kRed);
    AddSquare(Scene(), 24, 300, kGreen);
    const auto pixel = [this](int x, int y) {
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
        EXPECT_TRUE(m_graphics->GetDevice()->ReadPixels(m_graphics->GetScreen()->GetRenderTarget(),
                                                        frame.data(), kWidth * 4));
        // Alpha is masked off, so only the colour is compared.
        return frame[static_cast<std::size_t>(y) * kWidth + x] & 0xFFFFFF;
    };
    Step();
    EXPECT_EQ(pixel(110, 110), kRed & 0xFFFFFF);
    EXPECT_EQ(pixel(310, 110), kGreen & 0xFFFFFF);
    // The red square spans x 100 to 163, so x 70 lies outside it before the camera moves.
    EXPECT_NE(pixel(70, 110), kRed & 0xFFFFFF);
    // After three frames the picture layer is shifted 40 pixels left, putting red at 60 to 123.
    // That covers x 70 and no longer x 150. The green square on layer 24 must not move.
    Scene().m_movableCamera.MoveTo(40, 0, 2);
    Step(3);
    EXPECT_EQ(pixel(70, 110), kRed & 0xFFFFFF) << "the picture layer moved";
    EXPECT_NE(pixel(150, 110), kRed & 0xFFFFFF);
    EXPECT_EQ(pixel(310, 110), kGreen & 0xFFFFFF) << "the front layer stays";
}

TEST_F(PlaySceneTest, TheGamesPlaySceneMakesGameWindowsButNoneForTheBacklog) {
    WriteScript("pages", kThreePages);
    // The scene class name picks the game's play scene instead of the default one.
    Play("pages", "QuenvaleScenarioScene");
    std::vector<std::string> names;
    for (const auto& [name, box] : Scene().m_textBoxes) {
        names.push_back(name);
        EXPECT_NE(dynamic_cast<Objects::QuenvaleTextBox*>(box.get()), nullptr) << name;
        EXPECT_EQ(box->m_conductor, &Conductor());
    }
    // Exactly these two windows exist, and no other, such as one for the backlog.
    EXPECT_EQ(names, (std::vector<std::string>{"dialogue", "monologue"}));
    AwaitWindow();
    EXPECT_EQ(Box().m_line, 0);
}

}  // namespace
}  // namespace ScenesTest
