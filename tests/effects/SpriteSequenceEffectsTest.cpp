/*
 * Drives sprite-sequence effects directly, outside the scene. Each effect is made by script name,
 * position and argument and stepped with Run or Update, and then its sequences' parts are checked
 * for state, placement, scale, angle, opacity and flips. A sequence holds parts that wait out a
 * delay, run a fixed number of updates toward their end values, and then end. The sequence also
 * adds its own drift and fade to every part from its first update. SetUp writes the pictures, so
 * every effect finds them unless a test says otherwise. Random placements are checked by reseeding
 * and redrawing the values in the effect's own order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "effects/DoubleAttackSlashEffect.h"
#include "effects/LoveUpEffect.h"
#include "effects/SequenceEffectsFixture.h"
#include "effects/SpriteSequence.h"
#include "effects/SpriteSequenceEffect.h"
#include "platform/clock.h"
#include "utility/Random.h"
#include "utility/TextConversion.h"

namespace {

using Effects::SpriteSequence;
using Effects::SpriteSequenceEffect;
using Effects::SpriteSequencePart;

// Radians per degree, as a float.
constexpr float kDegree = 0.017453292f;

class SpriteSequenceEffectsTest : public EffectsTest::SequenceEffectsFixture {
protected:
    // Every test here needs the effects' pictures on disk before an effect loads them.
    void SetUp() override {
        SequenceEffectsFixture::SetUp();
        WriteEffectPictures();
    }
    // The effect made by name, as a sequence effect.
    std::unique_ptr<SpriteSequenceEffect> MakeSequences(const char* name, const char* position,
                                                        const char* argument) {
        // Ownership moves to the returned pointer only when the cast succeeds. Otherwise made
        // keeps the effect and deletes it on return, and the caller gets null.
        std::unique_ptr<Effects::Effect> made = Make(name, position, argument);
        auto* sequences = dynamic_cast<SpriteSequenceEffect*>(made.get());
        EXPECT_NE(sequences, nullptr) << name;
        if (sequences) (void)made.release();
        return std::unique_ptr<SpriteSequenceEffect>(sequences);
    }
    // Builds the full texture path in the form the effects store in m_imagePath, converting the
    // UTF-8 relative name first.
    std::string Picture(const std::string& relative) const {
        return m_files.GetPath(IO::FileManager::Texture) + Utility::Utf8ToString(relative);
    }
    static int Opacity(const SpriteSequencePart& part) { return part.m_board->m_quad->m_opacity; }
};

// One part through its wait, its run and its end, with the sequence's drift and fade acting
// from the first update, waiting or not.
TEST_F(SpriteSequenceEffectsTest, PartWaitsRunsAndEndsOnTheUpdatesItsTimingGives) {
    SpriteSequence sequence;
    sequence.m_velocityX = 2.0f;
    sequence.m_velocityY = -3.0f;
    sequence.m_alphaDrift = -10.0f;
    // The steps below show the result. After a wait of 2 updates, scale runs from 1.0 to 2.0 in
    // steps of (2.0 - 1.0) / 5 = 0.2 per running update. The angle grows by 0.5 per running
    // update, and the part's own alpha climbs by 250 / 5 = 50 per update.
    sequence.Add(std::make_unique<SpriteSequencePart>(Picture("Effect/刀/EffectSword03.png"), 100,
                                                      50, 1.0f, 2.0f, 0.0f, 0.5f, 0, 250, 2, 5));
    const SpriteSequencePart& part = *sequence.GetParts()[0];
    ASSERT_TRUE(part.m_board);
    // Before any update the part shows nothing.
    EXPECT_EQ(Opacity(part), 0);

    struct Step {
        int update;
        int state;
        float scale;
        float angle;
        int opacity;
    };
    // Waiting: only the fade moves the alpha (clamped at 0). Running from update 3, the part
    // reaches its end values at update 2 + 5 and ends at the next.
    const Step steps[] = {
        {1, SpriteSequencePart::kWaiting, 1.0f, 0.0f, 0},
        {2, SpriteSequencePart::kWaiting, 1.0f, 0.0f, 0},
        {3, SpriteSequencePart::kRunning, 1.2f, 0.5f, 20},   // -30 + 50
        {7, SpriteSequencePart::kRunning, 2.0f, 2.5f, 180},  // -70 + 250
        {8, SpriteSequencePart::kDone, 2.2f, 3.0f, 0},
    };
    // done counts the updates run so far, so each step runs only the updates up to its own number.
    int done = 0;
    for (const Step& step : steps) {
        for (; done < step.update; ++done) sequence.Update();
        EXPECT_EQ(part.m_state, step.state) << step.update;
        EXPECT_NEAR(part.m_board->m_scale, step.scale, 1e-4) << step.update;
        EXPECT_NEAR(part.m_board->m_rotationZ, step.angle, 1e-4) << step.update;
        EXPECT_EQ(Opacity(part), step.opacity) << step.update;
        // The drift counts completed updates: the first update places the part at its x, y.
        EXPECT_EQ(part.m_board->m_x, 100 + 2 * (step.update - 1)) << step.update;
        EXPECT_EQ(part.m_board->m_y, 50 - 3 * (step.update - 1)) << step.update;
    }
    // The part's end finishes the sequence. A sequence with no parts counts as finished from the
    // start.
    EXPECT_TRUE(sequence.IsFinished());
    EXPECT_TRUE(SpriteSequence().IsFinished());
}

// Where each member puts its parts, how it turns and flips them, from position and argument.
TEST_F(SpriteSequenceEffectsTest, PositionAndArgumentPlaceTurnAndFlipEveryPart) {
    struct Case {
        const char* name;
        const char* position;
        const char* argument;
        int x;
        int y;
        float angle;
        bool flipV;
        bool flipH;
        int blend;
    };
    // A non-numeric argument gives angle 0. An empty or unknown position puts the flash at x -512.
    // A number beyond the int range clamps to -2147483647 degrees, not to the int minimum. The
    // flash, slash and sword use blend 1; the blood, lightning and crow use 0.
    const Case cases[] = {
        {"一閃", "立ち絵中", "", 0, 70, 3.1415927f, false, false, 1},
        {"一閃", "", "45", -512, 70, 45 * kDegree, false, false, 1},
        {"一閃", "no layer", "abc", -512, 70, 0.0f, false, false, 1},
        {"一閃", "立ち絵左", "左", -256, 70, 0.0f, false, false, 1},
        {"斬撃", "立ち絵左", "", 0, 60, 2.268928f, false, false, 1},
        {"斬撃", "立ち絵左", "左", 0, 60, 0.87266463f, false, false, 1},
        {"斬撃", "立ち絵左", "50", 0, 60, 50 * kDegree, false, false, 1},
        {"斬撃", "", "-99999999999999", -256, 60, -2147483647 * kDegree, false, false, 1},
        {"刀", "立ち絵中", "左", 256, 70, 0.0f, true, false, 1},
        {"刀", "立ち絵中", "右", 256, 70, 0.0f, false, false, 1},
        {"刀", "立ち絵中", "斜め", 256, 70, 0.0f, false, false, 1},
        {"血しぶき", "立ち絵中", "", 256, 0, 0.5235988f, false, false, 0},
        {"血しぶき", "立ち絵中", "縦左", 206, 0, -0.61086524f, false, true, 0},
        {"血しぶき", "立ち絵中", "横右", 206, 30, 1.6231562f, true, false, 0},
        {"血しぶき", "立ち絵中", "横左", 356, 40, 1.5707964f, false, false, 0},
        {"血しぶき", "立ち絵中", "-20", 256, 0, -20 * kDegree, false, false, 0},
        {"電撃", "", "", -256, 0, 0.0f, false, false, 0},
        {"電撃", "フェイス下", "", 534, 396, 0.0f, false, false, 0},
        {"カラス出現", "", "左", -256, -256, 0.0f, false, true, 0},
        {"カラス出現", "立ち絵中", "", 768, -256, 0.0f, false, false, 0},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.name) + " " + c.position + " " + c.argument;
        auto effect = MakeSequences(c.name, c.position, c.argument);
        ASSERT_TRUE(effect) << label;
        EXPECT_EQ(effect->GetLayer(), 16);
        EXPECT_FALSE(effect->HasGivenUp()) << label;
        const SpriteSequence& sequence = *effect->GetSequences().front();
        // Every part of the first sequence shares the same placement, turn, blend and flip.
        for (const auto& part : sequence.GetParts()) {
            const Drawing::TextureBoard& board = *part->m_board;
            EXPECT_EQ(board.m_x, c.x) << label;
            EXPECT_EQ(board.m_y, c.y) << label;
            EXPECT_NEAR(board.m_rotationZ, c.angle, 1e-3) << label;
            EXPECT_EQ(board.m_blendMode, c.blend) << label;
            const auto& topLeft = board.m_quad->m_vertices[Drawing::Vertex::kTopLeft];
            // A flip swaps the texture coordinates, so a top-left v above 0.5 marks a vertical
            // flip and a top-left u above 0.5 marks a horizontal one.
            EXPECT_EQ(topLeft.v > 0.5f, c.flipV) << label;
            EXPECT_EQ(topLeft.u > 0.5f, c.flipH) << label;
        }
        effect->Finalize();
    }
}

// The update in which each member is first finished, its parts' counts, and sample opacities.
TEST_F(SpriteSequenceEffectsTest, EachMemberFinishesOnItsLastPartsEnd) {
    struct Case {
        const char* name;
        std::size_t parts;
        int finishedAt;
    };
    const Case cases[] = {
        {"一閃", 6, 27},     {"斬撃", 6, 27},  {"刀", 3, 14},
        {"血しぶき", 7, 32}, {"電撃", 21, 64}, {"カラス出現", 24, 181},
    };
    for (const Case& c : cases) {
        auto effect = MakeSequences(c.name, "", "");
        ASSERT_TRUE(effect) << c.name;
        EXPECT_EQ(effect->GetSequences().front()->GetParts().size(), c.parts) << c.name;
        // finishedAt is the first update after which IsFinished is true, so one update earlier the
        // effect must still be unfinished.
        Run(*effect, c.finishedAt - 1);
        EXPECT_FALSE(effect->IsFinished()) << c.name;
        Run(*effect, 1);
        EXPECT_TRUE(effect->IsFinished()) << c.name;
        effect->Finalize();
    }

    // The flash's last part fades from 250 to 20 over its six updates (21 to 26).
    auto flash = MakeSequences("一閃", "", "");
    // 26 updates reach the last running update of the final part, just before update 27 finishes
    // the flash.
    Run(*flash, 26);
    EXPECT_EQ(Opacity(*flash->GetSequences()[0]->GetParts()[5]), 20);

    // The grille zooms in while fading in, jolts for one update each, then stays.
    auto grille = MakeSequences("鉄格子", "立ち絵中", "xyz");
    const auto& parts = grille->GetSequences()[0]->GetParts();
    ASSERT_EQ(parts.size(), 6u);
    Run(*grille, 1);
    EXPECT_NEAR(parts[0]->m_board->m_scale, 1.08f, 1e-4);
    EXPECT_EQ(Opacity(*parts[0]), 51);
    Run(*grille, 8);  // update 9: the jolt to the right
    EXPECT_EQ(parts[2]->m_state, SpriteSequencePart::kRunning);
    EXPECT_EQ(parts[2]->m_board->m_x, 5);
    EXPECT_EQ(parts[3]->m_state, SpriteSequencePart::kWaiting);
    Run(*grille, 1);  // update 10: to the left, the right one hidden
    EXPECT_EQ(parts[3]->m_state, SpriteSequencePart::kRunning);
    EXPECT_EQ(parts[3]->m_board->m_x, -5);
    EXPECT_EQ(parts[2]->m_state, SpriteSequencePart::kDone);
    // After 510 updates the grille has still not ended, and its last part stays running at x 0. In
    // the scene it has to be removed by hand.
    Run(*grille, 500);
    EXPECT_FALSE(grille->IsFinished());
    EXPECT_EQ(parts[5]->m_state, SpriteSequencePart::kRunning);
    EXPECT_EQ(parts[5]->m_board->m_x, 0);
    grille->Finalize();
}

TEST_F(SpriteSequenceEffectsTest, SecondSlashBeginsOnceMoreThan250MillisecondsHavePassed) {
    // 0xFFFFFF00 is 256 ms short of the point where the 32-bit counter wraps.
    Platform::ManualClock clock(0xFFFFFF00u);  // wraps while the slashes run
    auto made = Make("二連斬撃", "立ち絵左", "ignored");
    auto* slashes = dynamic_cast<Effects::DoubleAttackSlashEffect*>(made.get());
    ASSERT_NE(slashes, nullptr);
    const auto& first = *slashes->GetFirst().GetSequences()[0]->GetParts()[0];
    const auto& second = *slashes->GetSecond().GetSequences()[0]->GetParts()[0];
    // The second slash mirrors the first: 50° and 180° − 50° = 130°, both at x 0 for 立ち絵左, as the
    // plain 斬撃 is placed.
    EXPECT_NEAR(first.m_board->m_rotationZ, 50 * kDegree, 1e-4);
    EXPECT_NEAR(second.m_board->m_rotationZ, 130 * kDegree, 1e-4);
    EXPECT_EQ(first.m_board->m_x, 0);
    EXPECT_EQ(second.m_board->m_x, 0);

    // At about 60 updates a second, the first slash is 16 updates in when the second begins.
    for (int update = 1; update <= 15; ++update) {
        clock.Advance(16);
        slashes->Update();
    }
    clock.Advance(10);  // 250 ms: not yet more than 250
    slashes->Update();
    // The second slash has not been stepped yet, so its counter is still 0.
    EXPECT_EQ(second.m_state, SpriteSequencePart::kWaiting);
    EXPECT_EQ(second.m_counter, 0);
    // 251 ms is more than 250, so the second slash starts in this 17th update. By then the first
    // slash's first part has ended.
    clock.Advance(1);
    slashes->Update();
    EXPECT_EQ(second.m_state, SpriteSequencePart::kRunning);
    EXPECT_EQ(first.m_state, SpriteSequencePart::kDone);

    Run(*slashes, 10);  // the first slash ends at its update 27; the second is at 11
    EXPECT_TRUE(slashes->GetFirst().GetSequences()[0]->IsFinished());
    EXPECT_FALSE(slashes->IsFinished());
    // The second slash is now at its update 26, one short of its end.
    Run(*slashes, 15);
    EXPECT_FALSE(slashes->IsFinished());
    Run(*slashes, 1);  // the second slash's update 27
    EXPECT_TRUE(slashes->IsFinished());
    slashes->Finalize();
}

// The crow flies and fades as its sequence drifts; the feathers fall.
TEST_F(SpriteSequenceEffectsTest, CrowFliesInFadingWhileTheFeathersFall) {
    // The crow starts at x 768 by default and at -256 with 左, and the feathers move with it.
    for (const bool fromLeft : {false, true}) {
        auto crow = MakeSequences("カラス出現", "", fromLeft ? "左" : "");
        const auto& sequences = crow->GetSequences();
        ASSERT_EQ(sequences.size(), 3u);
        const auto& wing = sequences[0]->GetParts();
        const auto& firstFeather = *sequences[1]->GetParts()[0];
        const auto& secondFeather = *sequences[2]->GetParts()[0];
        EXPECT_EQ(firstFeather.m_board->m_x, fromLeft ? 100 : 750);
        EXPECT_EQ(secondFeather.m_board->m_x, fromLeft ? 250 : 900);
        EXPECT_NEAR(secondFeather.m_board->m_rotationZ, 4.712389f, 1e-5);

        Run(*crow, 10);
        // dx is the wing sequence's horizontal drift per update. After 10 updates the position
        // drift counts 9 completed updates, while the fade has taken 4 in each of all 10, giving
        // 250 - 40 = 210. The feather falls 3 per update, reaching y 27.
        const int dx = fromLeft ? 6 : -6;
        EXPECT_EQ(wing[3]->m_state, SpriteSequencePart::kRunning);  // crow_04 from update 10
        EXPECT_EQ(wing[3]->m_board->m_x, (fromLeft ? -256 : 768) + dx * 9);
        EXPECT_EQ(wing[3]->m_board->m_y, -256 + 5 * 9);
        EXPECT_EQ(Opacity(*wing[3]), 250 - 4 * 10);
        EXPECT_EQ(firstFeather.m_board->m_y, 3 * 9);

        // At update 63 the opacity is 250 - 4 × 63 = -2, clamped to 0.
        Run(*crow, 53);  // update 63: the crow has faded out
        EXPECT_EQ(wing[22]->m_state, SpriteSequencePart::kRunning);
        EXPECT_EQ(Opacity(*wing[22]), 0);
        Run(*crow, 1);  // the last wing picture starts at opacity 0
        EXPECT_EQ(wing[23]->m_state, SpriteSequencePart::kRunning);
        EXPECT_EQ(Opacity(*wing[23]), 0);
        // The wing sequence finishes at update 67, when its last part ends.
        Run(*crow, 2);
        EXPECT_FALSE(sequences[0]->IsFinished());
        Run(*crow, 1);  // update 67
        EXPECT_TRUE(sequences[0]->IsFinished());
        // The second feather ends at update 118. With no argument the whole effect ends at 181,
        // per the finishing test.
        Run(*crow, 117 - 67);
        EXPECT_FALSE(sequences[2]->IsFinished());
        Run(*crow, 1);
        EXPECT_TRUE(sequences[2]->IsFinished());
        crow->Finalize();
    }
}

// The placements come from the game's generator in a fixed order: a seed gives them all.
TEST_F(SpriteSequenceEffectsTest, AffectionPlacementsFollowTheSeedInTheirOrder) {
    struct Case {
        const char* name;
        int emblems;
        int fluffs;
    };
    for (const Case& c : {Case{"好感度上昇", 8, 15}, Case{"好感度ちょっと上昇", 4, 8}}) {
        // The seed is set just before the effect is made, so the effect's draws start right after
        // seeding.
        Utility::SeedRandom(1234);
        auto effect = MakeSequences(c.name, "立ち絵中", "");
        const auto& sequences = effect->GetSequences();
        ASSERT_EQ(sequences.size(), static_cast<std::size_t>(c.emblems + c.fluffs)) << c.name;

        // The first emblem drawn again by hand, value by value.
        Utility::SeedRandom(1234);
        // The draws must follow the effect's order: angle, spin, scale, rise, delay, x, y. Each
        // RandomBelow advances the generator, so reordering changes every later value. Spin falls
        // in -1.0° to 0.9°, scale in 0.20 to 0.29, rise in -1.0 to -1.9, and delay in 0 to 89.
        const float angle = Utility::RandomBelow(360) * kDegree;
        const float spin = static_cast<float>((Utility::RandomBelow(20) / 10.0 - 1.0) * kDegree);
        const float scale = (Utility::RandomBelow(10) + 20) / 100.0f;
        const double rise = (-10 - Utility::RandomBelow(10)) / 10.0;
        const int delay = Utility::RandomBelow(90);
        const int x = 512 + Utility::RandomBelow(130) - 200;
        // y adds |delay × rise|, so a delay of 50 with a rise of -1.5 adds 75 on top of the random
        // 156 to 455.
        const int y = static_cast<int>(Utility::RandomBelow(300) + 156 + std::fabs(delay * rise));
        const SpriteSequencePart& emblem = *sequences[0]->GetParts()[0];
        EXPECT_EQ(emblem.m_imagePath, Picture("Effect/好感度上昇/koukan_up_ch13.png"));
        EXPECT_FLOAT_EQ(emblem.m_angle, angle);
        EXPECT_FLOAT_EQ(emblem.m_spin, spin);
        EXPECT_FLOAT_EQ(emblem.m_scale, scale);
        EXPECT_FLOAT_EQ(sequences[0]->m_velocityY, static_cast<float>(rise));
        EXPECT_EQ(emblem.m_delay, delay);
        EXPECT_EQ(emblem.m_x, x);
        EXPECT_EQ(emblem.m_y, y);

        // Each half of the emblems and of the fluffs falls in its own x range around 512. index <
        // count / 2 puts 4 of the 8 emblems on the left, and 7 of the 15 fluffs (15 / 2 = 7) on
        // the left with 8 on the right.
        for (int i = 0; i < c.emblems + c.fluffs; ++i) {
            const SpriteSequence& sequence = *sequences[static_cast<std::size_t>(i)];
            const bool isEmblem = i < c.emblems;
            const int index = isEmblem ? i : i - c.emblems;
            const bool left = index < (isEmblem ? c.emblems : c.fluffs) / 2;
            const int edge = sequence.GetParts()[0]->m_x - 512;
            if (isEmblem) {
                EXPECT_TRUE(left ? edge >= -200 && edge <= -71 : edge >= 20 && edge <= 149) << i;
                EXPECT_EQ(sequence.GetParts().size(), 1u);
            } else {
                EXPECT_TRUE(left ? edge >= -200 && edge <= -31 : edge >= -30 && edge <= 139) << i;
                ASSERT_EQ(sequence.GetParts().size(), 3u);
                EXPECT_EQ(sequence.m_blendMode, 1);
                const auto& glow = *sequence.GetParts()[0]->m_board->m_quad;
                EXPECT_EQ(glow.m_colors[0], 0xFFFAFAB4u);
                EXPECT_EQ(glow.m_useCornerAlpha, 0);
            }
        }
        // 89 + 160 + 1 = 250 updates.
        Run(*effect, 89 + 160 + 1);  // the latest an emblem can end
        EXPECT_TRUE(effect->IsFinished()) << c.name;
        effect->Finalize();
    }
}

TEST_F(SpriteSequenceEffectsTest, AffectionWithoutItsCharacterEndsAtOnceWithOneLine) {
    // An argument that names no known character makes the effect give up at creation, with no
    // sequences and a log line. RemoveFinished then clears layer 16.
    Effects::Effect* effect = Place("好感度上昇", "立ち絵中", "誰でもない");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->HasGivenUp());
    EXPECT_TRUE(static_cast<SpriteSequenceEffect*>(effect)->GetSequences().empty());
    EXPECT_NE(Log().find(Utility::Utf8ToString("no character 誰でもない")), std::string::npos);
    m_manager.RemoveFinished();
    EXPECT_TRUE(m_scene.GetLayer(16)->empty());

    // FindEntry matches the whole name exactly, so a trailing space or an empty name finds
    // nothing.
    EXPECT_NE(Effects::AffectionRiseEffect::FindEntry(Utility::Utf8ToString("ミナ")), nullptr);
    EXPECT_EQ(Effects::AffectionRiseEffect::FindEntry(Utility::Utf8ToString("ミナ ")), nullptr);
    EXPECT_EQ(Effects::AffectionRiseEffect::FindEntry(""), nullptr);
}

// The grille drawn into the screen: an alpha-blended board of its picture at (0, 0).
TEST_F(SpriteSequenceEffectsTest, GrilleDrawsItsPictureOnceShown) {
    auto grille = MakeSequences("鉄格子", "", "");
    // The updates add up across calls, so frameAfter(6) after frameAfter(0) means 6 updates in
    // total. Only the grille is drawn in the frame.
    const auto frameAfter = [&](int updates) {
        Run(*grille, updates);
        BeginFrame();
        grille->Draw();
        EndFrame();
        return ReadFrame();
    };
    const std::uint32_t background = At(frameAfter(0), 5, 5);  // waiting parts draw nothing
    auto frame = frameAfter(6);                                // full opacity, scale 1
    EXPECT_NE(At(frame, 5, 5), background);
    EXPECT_EQ(DrawingTest::Green(At(frame, 5, 7)), 7u);  // the pattern's row
    // (40, 40) is left as the background colour.
    EXPECT_EQ(At(frame, 40, 40), background);
    grille->Finalize();
}

}  // namespace
