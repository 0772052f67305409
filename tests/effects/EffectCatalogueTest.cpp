#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "audio/OggFixture.h"
#include "audio/SoundManager.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/BloodEffect.h"
#include "effects/CenterLineEffect.h"
#include "effects/EffectBoards.h"
#include "effects/EffectsFixture.h"
#include "effects/FireWorksEffect.h"
#include "effects/LightPillarEffect.h"
#include "effects/LoveUpEffect.h"
#include "effects/PuffEffect.h"
#include "effects/ShiningSkyEffect.h"
#include "effects/ThunderEffect.h"
#include "effects/TransformEffect.h"
#include "io/DataBaseManager.h"
#include "io/ObjectDataStore.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "platform/sound.h"
#include "scenario/SetCommand.h"
#include "sqlite/DataBaseTestSupport.h"
#include "utility/Random.h"

namespace {

using TestSupport::Sjis;

struct Entry {
    const char* name;
    const char* position;
    const char* argument;
    int layer;
    bool pictures;  // reads pictures of its own
    bool finishes;  // ends by itself within 300 frames on the test stage
    bool saved;     // marked saved in the sample's effect table
};

// Every effect of the family, as a script would start it on a stage with a background and
// a character on 立ち絵左.
const std::vector<Entry> kCatalogue{
    {"画面振動", "", "", 0, false, true, false},
    {"キャラ振動", "立ち絵左", "", 0, false, true, false},
    {"キャラ一回振動", "立ち絵左", "", 0, false, true, false},
    {"キャラ1回振動縦", "立ち絵左", "", 0, false, true, false},
    {"個別横揺れ", "立ち絵左", "slow", 0, false, true, false},
    {"個別縦揺れ", "立ち絵左", "fast", 0, false, true, false},
    {"横揺れ", "", "fast", 0, false, true, false},
    {"縦揺れ", "", "slow", 0, false, true, false},
    {"前揺れ", "", "fast", 0, false, false, false},  // holds still outside a play scene
    {"浮遊", "立ち絵左", "", 0, false, false, false},
    {"画面色フラッシュ", "", "赤", 24, false, true, false},
    {"画面フラッシュ白", "", "", 2, false, true, false},
    {"毒", "", "", 24, true, true, false},
    {"赤く点滅", "", "", 19, true, false, false},
    {"回想", "", "夢", 19, true, false, true},
    {"キャラ光る", "立ち絵左", "200", 16, true, true, false},
    {"背景フェード", "背景下", "in", 0, false, true, false},
    {"花火", "", "", 2, true, false, false},
    {"血痕", "", "", 16, true, true, false},
    {"集中線", "", "", 0, true, false, false},
    {"光の柱", "", "", 16, true, false, false},
    {"空光る", "", "", 16, true, false, false},
    {"雷", "", "", 16, true, false, false},
    {"変身", "立ち絵中", "", 16, true, true, false},
    {"土煙", "", "", 16, true, false, false},
    {"黒煙", "", "", 16, true, false, false},
    {"湯気", "", "", 16, true, false, true},
};

class EffectCatalogueTest : public EffectsTest::EffectsFixture {
protected:
    void Stage() {
        auto* background = &Place<Objects::Background>(0, 0, 0, "room.png");
        background->m_opacity = 255;
        Objects::Character* mina =
            Scenario::SetCommand::CreateCharacter(&Layers(), "mina", 5, m_scene.get(), 1);
        ASSERT_NE(mina, nullptr);
    }
    // Runs the effect until it is removed, at most `limit` frames, drawing the first few and
    // then every 64th; the frames run.
    int RunOut(const Effects::Effect* effect, int limit) {
        int frames = 0;
        while (frames < limit && Holds(effect)) {
            Frame(frames < 3 || frames % 64 == 0);
            ++frames;
        }
        return frames;
    }
    // Where, in what colours and after what pause each pair of fireworks bursts over 1000
    // frames from one seed: (x, y, first colour, second colour, hold, opacity) at each launch.
    using Burst = std::tuple<int, int, std::uint32_t, std::uint32_t, int, float>;
    std::vector<Burst> RecordFireworks() {
        Utility::SeedRandom(17);
        auto* fireworks = static_cast<Effects::FireWorksEffect*>(Start("花火"));
        std::vector<Burst> bursts;
        if (!fireworks || fireworks->HasGivenUp()) {
            ADD_FAILURE() << "the fireworks did not start: " << Log();
            m_effects.RemoveAll();
            return bursts;
        }
        const auto note = [&] {
            const auto& [first, second] = fireworks->GetBursts();
            bursts.emplace_back(first.x, first.y, first.color, second.color, first.hold,
                                first.opacity);
            EXPECT_EQ(first.x, second.x);
            EXPECT_EQ(first.hold, second.hold);
        };
        note();
        for (int frame = 0; frame < 1000; ++frame) {
            const int before = fireworks->GetBursts()[0].state;
            Frame();
            if (fireworks->GetBursts()[0].state != before &&
                fireworks->GetBursts()[0].state == Effects::FireWorksEffect::BurstBoard::kOpening)
                note();
        }
        EXPECT_TRUE(Holds(fireworks));
        m_effects.RemoveAll();
        return bursts;
    }
};

TEST_F(EffectCatalogueTest, EveryEffectRunsWithItsPictures) {
    WriteEffectPictures();
    Stage();
    const std::size_t boards = m_boards->GetBoardCount();
    for (const Entry& entry : kCatalogue) {
        SCOPED_TRACE(entry.name);
        Effects::Effect* effect = Start(entry.name, entry.position, entry.argument);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->m_layer, entry.layer);
        const int frames = RunOut(effect, 300);
        EXPECT_EQ(frames < 300, entry.finishes) << frames;
        m_effects.RemoveAll();
        EXPECT_EQ(m_boards->GetBoardCount(), boards);
    }
    EXPECT_EQ(EffectLogLines(), 0) << Log();
}

// Without their pictures the effects that read some end at once with one line each, except
// the character glow, which draws nothing and stays until a clear, and the fireworks, which go
// on unseen with their bangs and name both their pictures; the others run as before.
TEST_F(EffectCatalogueTest, WithoutPicturesAnEffectEndsAtOnceWithOneLine) {
    Stage();
    const std::size_t boards = m_boards->GetBoardCount();
    int lines = 0;
    for (const Entry& entry : kCatalogue) {
        SCOPED_TRACE(entry.name);
        Effects::Effect* effect = Start(entry.name, entry.position, entry.argument);
        ASSERT_NE(effect, nullptr);
        m_effects.RemoveFinished();
        const std::string name = entry.name;
        const bool stays = name == "キャラ光る" || name == "花火";
        // The fade finds no play scene here and ends at once too.
        const bool endsAtOnce = (entry.pictures && !stays) || name == "背景フェード";
        EXPECT_EQ(Holds(effect), !endsAtOnce);
        lines += name == "花火" ? 2 : entry.pictures;
        EXPECT_EQ(EffectLogLines(), lines);
        EXPECT_EQ(RunOut(effect, 300) == 300, stays || (!endsAtOnce && !entry.finishes));
        m_effects.RemoveAll();
        EXPECT_EQ(m_boards->GetBoardCount(), boards);
    }
}

// Without any of their pictures the affection rise and the fireworks are still heard: the
// affection's sound as it ends, the fireworks' bang at their start and at every relaunch.
TEST_F(EffectCatalogueTest, WithoutTheirPicturesTheAffectionAndTheFireworksAreHeard) {
    Audio::SoundManager sounds;
    sounds.Initialize(Platform::SoundDevice::OpenOffline(44100), false);
    const std::string bang = "se_04_033b";
    for (const std::string& name : {std::string(Effects::AffectionRiseEffect::kSoundName), bang}) {
        std::string relative =
            Audio::SoundManager::MakeSoundPath(1, name).substr(m_folder.EnginePath().size());
        std::replace(relative.begin(), relative.end(), '\\', '/');
        m_folder.Write(relative,
                       AudioTest::EncodeOgg(AudioTest::Tone(4410, 1, 44100, 440, 0.5), 1, 44100));
    }

    Effects::Effect* affection = Start("好感度上昇", "立ち絵中");
    ASSERT_NE(affection, nullptr);
    EXPECT_TRUE(affection->HasGivenUp());
    EXPECT_TRUE(sounds.IsLoaded(Effects::AffectionRiseEffect::kSoundName));

    auto* fireworks = static_cast<Effects::FireWorksEffect*>(Start("花火"));
    ASSERT_NE(fireworks, nullptr);
    ASSERT_FALSE(fireworks->HasGivenUp()) << "the next removal would end it";
    int launches = 1;
    int bangs = 0;
    for (int frame = 0; frame < 600; ++frame) {
        if (sounds.IsLoaded(bang)) {
            ++bangs;
            sounds.Unload(bang);
        }
        const int before = fireworks->GetBursts()[0].state;
        Frame();
        const int after = fireworks->GetBursts()[0].state;
        launches += after != before && after == Effects::FireWorksEffect::BurstBoard::kOpening;
    }
    EXPECT_TRUE(Holds(fireworks));
    EXPECT_GE(launches, 3);
    EXPECT_EQ(bangs + sounds.IsLoaded(bang), launches);
    m_effects.RemoveAll();
}

// The image cycles' schedules, read after chosen updates: each picture's opacity (the puff:
// its moving picture's y and opacity); nothing once the effect has ended.
TEST_F(EffectCatalogueTest, ImageCyclesKeepTheirSchedules) {
    WriteEffectPictures();
    using Values = std::vector<int>;
    // The opacity of each picture the effect shows, in its own order.
    const auto opacities = [](const auto& effect) {
        Values values;
        for (std::size_t i = 0; const Drawing::TextureBoard* board = effect.GetBoard(i); ++i)
            values.push_back(Effects::BoardOpacity(board));
        return values;
    };
    struct Row {
        const char* name;
        std::function<Values(Effects::Effect&)> probe;
        std::map<int, Values> expected;  // by updates run
    };
    const std::vector<Row> rows{
        // Each speed-line picture for 4 updates of 12.
        {"集中線",
         [&](Effects::Effect& e) { return opacities(static_cast<Effects::CenterLineEffect&>(e)); },
         {{1, {192, 0, 0}},
          {4, {192, 0, 0}},
          {5, {0, 192, 0}},
          {8, {0, 192, 0}},
          {9, {0, 0, 192}},
          {12, {0, 0, 192}},
          {13, {192, 0, 0}}}},
        // Bolt i's counter turns 0 in update 180 i; up to 255 in 30 updates, then down to 8,
        // kept through the dark half.
        {"雷",
         [&](Effects::Effect& e) { return opacities(static_cast<Effects::ThunderEffect&>(e)); },
         {{1, {13, 0, 0, 0}},
          {30, {255, 0, 0, 0}},
          {179, {8, 0, 0, 0}},
          {180, {8, 8, 0, 0}},
          {181, {8, 22, 0, 0}},
          {210, {8, 255, 0, 0}},
          {300, {35, 8, 0, 0}},
          {359, {218, 8, 0, 0}},
          {360, {216, 8, 8, 0}},
          {539, {8, 218, 8, 0}},
          {540, {8, 216, 8, 8}}}},
        // Up one picture after another by 5, down from the last; the first dips once and,
        // being above 100, turns up again.
        {"空光る",
         [&](Effects::Effect& e) { return opacities(static_cast<Effects::ShiningSkyEffect&>(e)); },
         {{51, {255, 0, 0}},
          {52, {255, 5, 0}},
          {102, {255, 255, 0}},
          {153, {255, 255, 255}},
          {154, {255, 255, 250}},
          {204, {255, 255, 0}},
          {255, {255, 0, 0}},
          {256, {250, 0, 0}},
          {257, {255, 0, 0}},
          {258, {255, 5, 0}}}},
        // The first picture up by 50, the second from update 32 by 10; each then down by 5.
        {"変身",
         [&](Effects::Effect& e) { return opacities(static_cast<Effects::TransformEffect&>(e)); },
         {{1, {50, 0}},
          {5, {250, 0}},
          {6, {255, 0}},
          {7, {250, 0}},
          {31, {130, 0}},
          {32, {125, 10}},
          {56, {5, 250}},
          {57, {0, 255}},
          {58, {0, 250}},
          {107, {0, 5}},
          {108, {}}}},
        // Up a pixel an update from 300 to -300, fading by 0.51, then again: 601 updates.
        {"土煙",
         [](Effects::Effect& e) {
             const Drawing::TextureBoard* moving = static_cast<Effects::PuffEffect&>(e).GetBoard(1);
             return Values{static_cast<int>(moving->m_y), Effects::BoardOpacity(moving)};
         },
         {{1, {300, 255}},
          {2, {299, 255}},
          {101, {200, 204}},
          {601, {-300, 0}},
          {602, {300, 255}},
          {603, {299, 255}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Effects::Effect* effect = Start(row.name, "立ち絵中");
        ASSERT_NE(effect, nullptr);
        for (int update = 1; update <= row.expected.rbegin()->first; ++update) {
            Frame();
            const auto expected = row.expected.find(update);
            if (expected == row.expected.end()) continue;
            EXPECT_EQ(Holds(effect) ? row.probe(*effect) : Values{}, expected->second)
                << "after update " << update;
        }
        m_effects.RemoveAll();
    }

    // The splash after the first frames: 200, 220, 240, then full, and down by 20 to 40.
    for (const auto& [frame, opacity] : std::vector<std::pair<int, int>>{{4, 200},
                                                                         {6, 200},
                                                                         {7, 220},
                                                                         {11, 220},
                                                                         {12, 240},
                                                                         {15, 240},
                                                                         {16, 255},
                                                                         {119, 255},
                                                                         {120, 240},
                                                                         {121, 220},
                                                                         {122, 200},
                                                                         {123, 180},
                                                                         {130, 40},
                                                                         {131, 40}})
        EXPECT_EQ(Effects::BloodEffect::SplashOpacity(frame), opacity) << frame;
}

TEST_F(EffectCatalogueTest, FireworksWithOneSeedBurstAlike) {
    WriteEffectPictures();
    const std::vector<Burst> first = RecordFireworks();
    ASSERT_GE(first.size(), 4u);
    // The first pair: orange, centred, at full opacity; later pairs start at 200.
    EXPECT_EQ(first[0], Burst(256, 32, 0x00CC9900u, 0x00CC9900u, 0, 255.0f));
    for (std::size_t i = 1; i < first.size(); ++i) {
        const auto& [x, y, colour, colour2, hold, opacity] = first[i];
        EXPECT_TRUE(x >= 0 && x < 512 && y >= -112 && y < 176) << x << "," << y;
        EXPECT_TRUE(hold >= 90 && hold < 120) << hold;
        EXPECT_EQ(opacity, 200.0f);
    }
    EXPECT_EQ(RecordFireworks(), first);
}

// A burst without its picture is skipped wherever its board would be used: the other bursts
// alone, at the places and pauses of the whole pair, and the missing picture is named once.
TEST_F(EffectCatalogueTest, FireworksWithOnePictureMissingBurstTheOther) {
    WriteEffectPictures();
    const std::vector<Burst> whole = RecordFireworks();
    ASSERT_GE(whole.size(), 4u);
    ASSERT_TRUE(std::filesystem::remove(
        m_folder.Path() / std::string("Resource/Texture/Effect/花火/fireworks_02.png")));
    const int linesBefore = EffectLogLines();
    EXPECT_EQ(RecordFireworks(), whole);
    EXPECT_EQ(EffectLogLines(), linesBefore + 1) << Log();
    EXPECT_NE(Log().find("fireworks_02.png; the effect goes on without it"), std::string::npos);

    const std::vector<std::uint32_t> empty = DrawScene();
    const Effects::Effect* fireworks = Start("花火");
    Frame();
    EXPECT_TRUE(Holds(fireworks) && !fireworks->HasGivenUp());
    EXPECT_NE(DrawScene(), empty) << "the burst that loaded shows";
}

TEST_F(EffectCatalogueTest, ThePillarOfLightStopsAtItsLastPicture) {
    WriteEffectPictures();
    auto* pillar = static_cast<Effects::LightPillarEffect*>(Start("光の柱"));
    for (int frame = 0; frame < 12; ++frame) Frame();
    EXPECT_EQ(pillar->GetImageIndex(), 13);
    const std::size_t boards = m_boards->GetBoardCount();
    Frame();
    EXPECT_EQ(pillar->GetImageIndex(), 13);
    EXPECT_EQ(m_boards->GetBoardCount(), boards);
}

// A save taken while each effect runs brings back exactly the effects the table keeps.
TEST_F(EffectCatalogueTest, SavedEffectsComeBackFromASave) {
    WriteEffectPictures();
    IO::DataBaseManager databases;
    ASSERT_TRUE(databases.m_gameData.Open(":memory:"));
    std::string rows;
    for (const Entry& entry : kCatalogue)
        rows += std::string(rows.empty() ? "" : ", ") + "('" + entry.name + "', " +
                (entry.saved ? "1" : "0") + ", 0, 0)";
    TestSupport::Exec(databases.m_gameData,
                      "CREATE TABLE effect (name TEXT, issave INTEGER, isexchange INTEGER, "
                      "isskip INTEGER); INSERT INTO effect VALUES " +
                          rows + ";");
    m_effects.LoadEffectTable();
    SQLite::Connection save;
    ASSERT_TRUE(save.Open(":memory:"));
    TestSupport::Exec(save, TestSupport::kSaveSchema);
    Stage();
    for (const Entry& entry : kCatalogue) Start(entry.name, entry.position, entry.argument);
    for (int frame = 0; frame < 3; ++frame) Frame();

    using Row = std::tuple<int, std::string, std::string, std::string>;
    const auto effectsOf = [](Objects::ObjectManager& layers) {
        std::vector<Row> rows;
        for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer)
            for (const auto& object : *layers.GetLayer(layer))
                if (auto* effect = dynamic_cast<Effects::Effect*>(object.get()))
                    rows.emplace_back(layer, effect->m_name, effect->m_position,
                                      effect->m_argument);
        return rows;
    };
    for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer) {
        for (const auto& object : *Layers().GetLayer(layer)) {
            if (auto* effect = dynamic_cast<Effects::Effect*>(object.get())) {
                ASSERT_TRUE(IO::ObjectDataStore::SaveEffects(save, 1, *effect));
            }
        }
    }
    std::vector<Row> kept;
    for (const Row& row : effectsOf(Layers()))
        if (std::get<1>(row) == Sjis("回想") || std::get<1>(row) == Sjis("湯気"))
            kept.push_back(row);
    ASSERT_EQ(kept.size(), 2u);

    Scenes::ScenarioScene loaded;
    IO::ObjectDataStore::LoadEffects(save, 1, loaded);
    EXPECT_EQ(effectsOf(loaded.m_objectManager), kept);
    loaded.m_objectManager.Release();
}

}  // namespace
