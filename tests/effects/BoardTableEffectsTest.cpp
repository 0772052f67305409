/*
 * Tests the table-driven board effects: each effect holds a list of cuts, and each cut has a board
 * whose quad opacity shows whether it is visible. An effect is built by name and position layer
 * through the sequence fixture, then advanced with Run step by step. The tests check each cut's
 * placement, its show and hide steps, its state changes and the step at which the whole effect
 * reports finished; Finalize is called before each effect is dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "effects/BoardTableEffect.h"
#include "effects/SequenceEffectsFixture.h"

namespace {

using Effects::BoardTableEffect;
using Effects::EffectCut;

class BoardTableEffectsTest : public EffectsTest::SequenceEffectsFixture {
protected:
    // The effect pictures are written before every test so each table effect finds its images.
    void SetUp() override {
        SequenceEffectsFixture::SetUp();
        WriteEffectPictures();
    }
    // The base pointer is released only when the cast succeeds, so one owner remains; otherwise
    // `made` destroys the effect and a null table is returned, which the caller's ASSERT catches.
    std::unique_ptr<BoardTableEffect> MakeTable(const char* name, const char* position = "") {
        std::unique_ptr<Effects::Effect> made = Make(name, position, "");
        auto* table = dynamic_cast<BoardTableEffect*>(made.get());
        EXPECT_NE(table, nullptr) << name;
        if (table) (void)made.release();
        return std::unique_ptr<BoardTableEffect>(table);
    }
    // Opacity is read from the board's quad, and 0 means the cut is hidden.
    static int Opacity(const EffectCut& cut) { return cut.m_board->m_quad->m_opacity; }
};

// A row with delay d and duration n shows from step d + 1 and is hidden again in step
// d + n + 2; nothing shows before the first step.
TEST_F(BoardTableEffectsTest, SwordRowsShowAndEndOnTheirSteps) {
    struct Case {
        const char* name;
        std::size_t cuts;
        std::size_t row;  // 0-based
        int x;
        int y;
        float scale;
        int delay;
        int duration;
        int opacity;
        // The step at which IsFinished first turns true.
        int finishedAt;
    };
    // Row one: delay 87 and duration 2, so the cut is hidden after 87 steps, shows at 100 in steps
    // 88 to 90, and is hidden in step 91, the same step the effect finishes.
    const Case cases[] = {
        {"突き", 16, 15, 125, -75, 1.0f, 87, 2, 100, 91},
        {"突き", 16, 2, 257, 33, 0.8f, 6, 3, 100, 91},
        {"剣戟", 12, 0, 0, 0, 1.0f, 0, 2, 128, 75},
        {"剣戟", 12, 7, 512, 0, 1.6f, 40, 3, 128, 75},
        {"斬戟", 3, 2, 0, 0, 1.2f, 12, 8, 128, 22},
    };
    for (const Case& c : cases) {
        auto effect = MakeTable(c.name, "立ち絵中");
        ASSERT_TRUE(effect) << c.name;
        const auto& cuts = effect->GetCuts();
        ASSERT_EQ(cuts.size(), c.cuts) << c.name;
        EXPECT_EQ(effect->GetLayer(), 16);
        for (const auto& cut : cuts) EXPECT_EQ(Opacity(*cut), 0) << c.name;
        const EffectCut& cut = *cuts[c.row];
        EXPECT_EQ(cut.m_board->m_x, c.x) << c.name;
        EXPECT_EQ(cut.m_board->m_y, c.y) << c.name;
        EXPECT_FLOAT_EQ(cut.m_board->m_scale, c.scale) << c.name;
        EXPECT_EQ(cut.m_board->m_blendMode, 1) << c.name;

        Run(*effect, c.delay);
        EXPECT_EQ(Opacity(cut), 0) << c.name;
        Run(*effect, 1);
        EXPECT_EQ(Opacity(cut), c.opacity) << c.name;
        Run(*effect, c.duration);
        EXPECT_EQ(Opacity(cut), c.opacity) << c.name;
        Run(*effect, 1);
        EXPECT_EQ(Opacity(cut), 0) << c.name;
        EXPECT_EQ(cut.m_state, EffectCut::kEnded) << c.name;

        // done counts the steps run so far. If it is below finishedAt, the effect runs to one step
        // before and must not be finished yet. For example, delay 0 and duration 2 give done 4,
        // then 70 more steps reach step 74, and step 75 finishes it.
        if (const int done = c.delay + c.duration + 2; done < c.finishedAt) {
            Run(*effect, c.finishedAt - 1 - done);
            EXPECT_FALSE(effect->IsFinished()) << c.name;
            Run(*effect, 1);
        }
        EXPECT_TRUE(effect->IsFinished()) << c.name;
        effect->Finalize();
    }

    // The cut's shared place: the position layer's x less 512, or -512 for no layer.
    for (const char* position : {"", "no layer", "立ち絵左"}) {
        auto cut = MakeTable("斬戟", position);
        // The left position layer sits at x 256, giving 256 - 512 = -256; an empty or unknown
        // layer gives -512.
        const int x = std::string(position) == "立ち絵左" ? 256 - 512 : -512;
        for (const auto& each : cut->GetCuts()) EXPECT_EQ(each->m_board->m_x, x) << position;
        cut->Finalize();
    }
}

TEST_F(BoardTableEffectsTest, SmokePuffsFlashAndDriftOnTheirSteps) {
    auto smoke = MakeTable("煙");
    const auto& cuts = smoke->GetCuts();
    ASSERT_EQ(cuts.size(), 11u);
    // Cuts 7, 8 and 9 are the last puff, the full-screen white flash and the drift; the flash and
    // the drift begin in their waiting states.
    const EffectCut& puff = *cuts[7];
    const EffectCut& flash = *cuts[8];
    const EffectCut& drift = *cuts[9];
    EXPECT_FLOAT_EQ(puff.m_board->m_rotationZ, 210.0f);
    EXPECT_EQ(puff.m_board->m_y, 276);
    EXPECT_EQ(flash.m_state, EffectCut::kFlashWaiting);
    EXPECT_EQ(flash.m_board->m_quad->m_width, 1024);
    EXPECT_EQ(flash.m_board->m_quad->m_colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(drift.m_state, EffectCut::kDriftWaiting);
    EXPECT_EQ(cuts[10]->m_board->m_x, -768);
    for (const auto& cut : cuts) EXPECT_EQ(cut->m_board->m_blendMode, 0);

    Run(*smoke, 15);
    EXPECT_EQ(Opacity(puff), 200);                   // the last puff shows from step 15
    EXPECT_EQ(flash.m_state, EffectCut::kFlashing);  // from step 12
    EXPECT_EQ(Opacity(flash), 90);                   // steps 13 to 15
    Run(*smoke, 6);                                  // step 21: the ninth flash step
    EXPECT_EQ(Opacity(flash), 255);
    EXPECT_EQ(puff.m_state, EffectCut::kEnded);  // hidden in step 14 + 5 + 2
    Run(*smoke, 2);                              // step 23: still 50 frames left
    EXPECT_EQ(Opacity(flash), 255);
    Run(*smoke, 1);  // step 24: 49 left, fading by 5
    EXPECT_EQ(Opacity(flash), 250);

    Run(*smoke, 5);  // step 29: the drift still waits
    EXPECT_EQ(Opacity(drift), 0);
    Run(*smoke, 1);
    EXPECT_EQ(drift.m_state, EffectCut::kDrifting);
    EXPECT_EQ(Opacity(drift), 200);
    EXPECT_EQ(drift.m_board->m_x, 256);
    // The drift starts at x 256 in step 30 and moves one pixel a step, so it reaches 256 + 400 =
    // 656 by step 430.
    Run(*smoke, 400);  // step 430: one pixel a step, full strength
    EXPECT_EQ(drift.m_board->m_x, 656);
    EXPECT_EQ(Opacity(drift), 200);
    Run(*smoke, 61);  // step 491: still 50 frames left
    EXPECT_EQ(Opacity(drift), 200);
    Run(*smoke, 1);  // step 492: fading by 4
    EXPECT_EQ(Opacity(drift), 196);
    // From 196 at step 492, 48 more steps at 4 each leave 4, and step 541 reaches 0, which also
    // ends the effect.
    Run(*smoke, 48);
    EXPECT_FALSE(smoke->IsFinished());
    Run(*smoke, 1);  // step 541
    EXPECT_TRUE(smoke->IsFinished());
    EXPECT_EQ(Opacity(drift), 0);
    smoke->Finalize();
}

// The flash at its peak covers the screen in white.
TEST_F(BoardTableEffectsTest, SmokeFlashWhitensTheScreen) {
    auto smoke = MakeTable("煙");
    // After 21 steps the flash is at 255, so every sampled pixel must be white; alpha is masked
    // off before comparing.
    Run(*smoke, 21);
    BeginFrame();
    smoke->Draw();
    EndFrame();
    const auto frame = ReadFrame();
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{1000, 300}, std::pair{512, 570}})
        EXPECT_EQ(At(frame, x, y) & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
    smoke->Finalize();
}

}  // namespace
