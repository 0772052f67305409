// The start-up chain and the movie scenes on a small game tree, the movies on the test's time:
// the logo hands over to the fiction notice, which fades and hands over to the opening movie,
// which goes on to the next scene; a movie that cannot be played waits for the player; a movie
// opened over the play scene returns to it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "audio/SoundManager.h"
#include "drawing/MovieFiles.h"
#include "drawing/TextureBoard.h"
#include "platform/image.h"
#include "platform/movie_driver.h"
#include "scenes/LogoScene.h"
#include "scenes/MovieScene.h"
#include "scenes/PlayFixture.h"
#include "scenes/SceneFixture.h"
#include "scenes/game/FictionScene.h"
#include "variable/SystemVariableManager.h"

namespace ScenesTest {
namespace {

void RegisterMovieScenes() {
    Scenes::RegisterSceneClass("LogoScene", [] { return std::make_unique<Scenes::LogoScene>(); });
    Scenes::RegisterSceneClass("MovieScene", [] { return std::make_unique<Scenes::MovieScene>(); });
    Scenes::RegisterSceneClass("FictionScene",
                               [] { return std::make_unique<Scenes::FictionScene>(); });
}

class MovieScenesTest : public SceneFixture {
protected:
    static constexpr int kKeyEnter = 0x1C;
    static constexpr int kKeyPadEnter = 0x9C;

    void SetUp() override {
        SceneFixture::SetUp();
        // Long enough to outlast every click of a test, a fraction of a second to play out.
        ASSERT_TRUE(DrawingTest::MakeColorMovie(Movie("Vaskor_logo"), 64, 36, 0x3050A0, 2.0));
        ASSERT_TRUE(DrawingTest::MakeColorMovie(Movie("opening"), 64, 36, 0xA05030, 0.3));
        const std::vector<std::uint32_t> notice(64 * 36, 0xFFE0E0E0);
        std::filesystem::create_directories(m_tree.Path() / "Resource/Texture/UI");
        ASSERT_TRUE(Platform::SavePng((m_tree.Path() / "Resource/Texture/UI/fiction.png").string(),
                                      notice.data(), 64, 36, 64 * 4));
        m_settings.m_systemSetting.openingMovieName = "opening";
        ExecGame("INSERT INTO systemvariable VALUES ('opening', 0), ('seen', 2);");
    }
    std::filesystem::path Movie(const std::string& name) {
        return m_tree.Path() / "Resource/Movie" / (name + ".dat");
    }
    void Start(const std::string& first) {
        RegisterMovieScenes();
        StartEngine(first, {"TitleScene", "Opener"});
        Frame();
    }
    const std::string& CurrentClass() { return Manager().GetCurrentScene()->m_className; }
    // A movie scene made as an opener makes it, current from the next frame.
    Scenes::MovieScene* OpenMovie(const std::string& name, const std::string& next) {
        auto* movie = dynamic_cast<Scenes::MovieScene*>(Manager().CreateScene("MovieScene"));
        movie->m_movieName = name;
        movie->m_nextScene = next;
        Manager().ReplaceScene(Manager().GetCurrentScene(), movie);
        Frame();
        return movie;
    }
    int SystemVariable(const std::string& name) {
        return Variable::SystemVariableManager::GetInstance()->intVariables.Find(name).value_or(-1);
    }
    // Plays the running movies for `seconds`, a frame every 5 ms.
    void PlayFor(double seconds) {
        for (double played = 0; played < seconds; played += Platform::MovieDriver::kStepSeconds) {
            m_movies.Play(Platform::MovieDriver::kStepSeconds);
            Frame();
        }
    }

    Platform::MovieDriver m_movies;
};

TEST_F(MovieScenesTest, TheLogoGoesToTheNoticeAtItsEndOnAClickAndOnEnter) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"click",
         [this] {
             Click({500, 300});
         }},
        {"Enter", [this] { PressKey(kKeyEnter); }},
        {"keypad Enter", [this] { PressKey(kKeyPadEnter); }},
        {"the end", [this] { PlayFor(0.15); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start("LogoScene");
        auto* logo = dynamic_cast<Scenes::LogoScene*>(Manager().GetCurrentScene());
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->m_movie.GetWidth(), 64);
        PlayFor(1.9);
        EXPECT_EQ(CurrentClass(), "LogoScene") << "the logo plays";
        c.act();
        Frame();
        EXPECT_EQ(CurrentClass(), "FictionScene");
        StopEngine();
    }
}

// Missing, or not a movie at all: the logo shows nothing and waits for the player.
TEST_F(MovieScenesTest, TheLogoWaitsForTheClickWhenItsMovieCannotBePlayed) {
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "not a movie");
        if (missing)
            std::filesystem::remove(Movie("Vaskor_logo"));
        else
            std::ofstream(Movie("Vaskor_logo")) << "not a movie, only words\n";
        Start("LogoScene");
        auto* logo = dynamic_cast<Scenes::LogoScene*>(Manager().GetCurrentScene());
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->m_movie.GetWidth(), 0) << "nothing shown";
        PlayFor(3);
        EXPECT_EQ(CurrentClass(), "LogoScene") << "waiting";
        Click({500, 300});
        EXPECT_EQ(CurrentClass(), "FictionScene");
        StopEngine();
    }
}

TEST_F(MovieScenesTest, TheNoticeFadesInHoldsFadesOutAndStartsTheOpeningMovie) {
    Platform::ManualClock clock(1000);
    Start("FictionScene");
    auto* notice = dynamic_cast<Scenes::FictionScene*>(Manager().GetCurrentScene());
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->m_board, nullptr);
    Frames(24);  // 25 updates so far
    EXPECT_EQ(notice->m_opacity, 250);
    Frame();
    EXPECT_EQ(notice->m_opacity, 255);
    EXPECT_EQ(notice->m_phase, Scenes::FictionScene::kHolding);
    clock.Advance(2000);
    Frame();
    EXPECT_EQ(notice->m_phase, Scenes::FictionScene::kHolding) << "held for more than 2000 ms";
    clock.Advance(1);
    Frame();
    EXPECT_EQ(notice->m_phase, Scenes::FictionScene::kFadingOut);
    Frames(26);
    ASSERT_EQ(CurrentClass(), "MovieScene");
    const auto* movie = dynamic_cast<Scenes::MovieScene*>(Manager().GetCurrentScene());
    EXPECT_EQ(movie->m_movieName, "opening");
    EXPECT_EQ(movie->m_nextScene, "TitleScene");
    ASSERT_NE(movie->m_board, nullptr);
    EXPECT_EQ(movie->m_board->GetWidth(), kWidth) << "stretched over the game picture";

    // The opening plays out (0.3 s) and the title follows.
    PlayFor(0.29);
    EXPECT_EQ(CurrentClass(), "MovieScene");
    PlayFor(0.02);
    EXPECT_EQ(CurrentClass(), "TitleScene");
}

TEST_F(MovieScenesTest, AClickDuringTheFadeInFadesOutFromTheOpacityReached) {
    Start("FictionScene");
    auto* notice = dynamic_cast<Scenes::FictionScene*>(Manager().GetCurrentScene());
    Frames(9);
    Click({500, 300});  // two more updates, the second fading out
    EXPECT_EQ(notice->m_phase, Scenes::FictionScene::kFadingOut);
    EXPECT_EQ(notice->m_opacity, 100);
    Frames(12);
    EXPECT_EQ(CurrentClass(), "MovieScene");
}

TEST_F(MovieScenesTest, TheMovieMarksItsVariableOnce) {
    ASSERT_TRUE(DrawingTest::MakeColorMovie(Movie("opening"), 64, 36, 0xA05030, 2.0));
    ASSERT_TRUE(DrawingTest::MakeColorMovie(Movie("seen"), 64, 36, 0xA05030, 2.0));
    Start("Opener");
    Scenes::MovieScene* movie = OpenMovie("opening", "Opener");
    EXPECT_EQ(SystemVariable("opening"), 1) << "the first time";
    EXPECT_EQ(movie->m_renderer.m_frameWidth, 64);
    PressKey(kKeyEnter);
    EXPECT_EQ(CurrentClass(), "Opener");

    OpenMovie("seen", "Opener");
    EXPECT_EQ(SystemVariable("seen"), 2) << "already seen in the gallery";
    Click({500, 300});
    EXPECT_EQ(CurrentClass(), "Opener");
}

// Missing, not a movie, or none named (an opening with no movie set): the movie scene shows
// its board without a picture and waits for the player.
TEST_F(MovieScenesTest, AMovieThatCannotBePlayedShowsItsBareBoardAndWaits) {
    std::ofstream(Movie("words")) << "not a movie, only words\n";
    Start("Opener");
    for (const char* name : {"absent", "words", ""}) {
        SCOPED_TRACE(name);
        Scenes::MovieScene* movie = OpenMovie(name, "TitleScene");
        ASSERT_EQ(CurrentClass(), "MovieScene");
        EXPECT_FALSE(movie->m_renderer.IsOpen());
        ASSERT_NE(movie->m_board, nullptr);
        EXPECT_EQ(movie->m_board->GetD3DTexture(), nullptr);
        EXPECT_EQ(movie->m_board->GetWidth(), kWidth) << "over the game picture";
        PlayFor(3);
        EXPECT_EQ(CurrentClass(), "MovieScene") << "waiting";
        PressKey(kKeyEnter);
        EXPECT_EQ(CurrentClass(), "TitleScene");
    }
}

class MovieReturnTest : public PlayFixture {
protected:
    Platform::MovieDriver m_movies;  // the movie holds still: only the player ends it
};

TEST_F(MovieReturnTest, AScriptMovieReturnsToThePlaySceneAndItsVoicePlaysOn) {
    ASSERT_TRUE(DrawingTest::MakeColorMovie(m_tree.Path() / "Resource/Movie/event.dat", 64, 36,
                                            0x3050A0, 2.0));
    // The page's voice starts before the movie and is still speaking when it comes.
    WriteScript("movie",
                "<voice name=\"a001\">\n"
                "＠灯守\n"
                "あ\n"
                "<movie file=\"event\">\n"
                "い\n"
                "<pb>\n");
    WriteVoice("a001", 3000);
    RegisterMovieScenes();
    Play("movie");
    Scenes::Scene* play = Manager().GetCurrentScene();
    for (int i = 0; i < 20 && Manager().GetCurrentScene() == play; ++i) Step();
    auto* movie = dynamic_cast<Scenes::MovieScene*>(Manager().GetCurrentScene());
    ASSERT_NE(movie, nullptr);
    Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
    // The movie's time: its sound fade and its first frames.
    for (int i = 0; i < 5; ++i) {
        PlaySound(50);
        Step();
    }
    Audio::Sound* voice = sounds.FindSound("a001");
    ASSERT_NE(voice, nullptr) << "the voice outlasts the movie's start";

    Click({500, 300});
    EXPECT_EQ(Manager().GetCurrentScene(), play);
    ASSERT_EQ(sounds.FindSound("a001"), voice);
    EXPECT_FALSE(voice->IsPaused());
    EXPECT_EQ(voice->GetState(), Audio::Sound::Playing);
    Step(20);
    EXPECT_EQ(Manager().GetScenes().size(), 1u) << "the movie scene is gone";
}

}  // namespace
}  // namespace ScenesTest
