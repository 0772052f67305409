/*
 * Tests how QuenvaleTextBox reacts to SetAffection: button parts, and board parts named like
 * buttons, are greyed by the affection percent, the affection part box_u gets its own grey, and a
 * flash board showing box_u fades and grows over Updates when asked to. Windows come from the
 * fixture's Make under the "dialogue" name, and their parts are reached through the fixture's
 * Button and Board helpers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/QuenvaleTextBox.h"
#include "objects/TextBoxFixture.h"

namespace {

using Objects::QuenvaleTextBox;
using namespace TextBoxTest;

using QuenvaleTextBoxTest = TextBoxFixture;

// Opaque grey with the level in each of red, green and blue: Grey(128) is 0xFF808080.
std::uint32_t Grey(std::uint32_t level) { return 0xFF000000u | level << 16 | level << 8 | level; }

TEST_F(QuenvaleTextBoxTest, AffectionTintsTheButtonsAndTheAffectionPart) {
    const struct {
        int percent;
        std::uint32_t button, part;
    } cases[] = {{0, 128, 0}, {30, 166, 76}, {50, 192, 127}, {100, 255, 255}, {120, 255, 255}};
    auto window = Make<QuenvaleTextBox>("dialogue");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        window->SetAffection(c.percent, 0, 0);
        for (const char* name : kButtons)
            for (const std::uint32_t corner : Button(*window, name)->m_mainQuad->m_quad->m_colors)
                EXPECT_EQ(corner, Grey(c.button)) << name;
        for (const std::uint32_t corner : Board(*window, "tbD_WORDS")->m_colors)
            EXPECT_EQ(corner, Grey(c.button)) << "a board part of a button's name";
        for (const std::uint32_t corner : Board(*window, "box_u")->m_colors)
            EXPECT_EQ(corner, Grey(c.part));
        for (const std::uint32_t corner : Board(*window, "box_base")->m_colors)
            EXPECT_EQ(corner, 0xFFFFFFFFu) << "other parts keep their colours";
        EXPECT_EQ(window->m_flashActive, 0);
    }
}

TEST_F(QuenvaleTextBoxTest, TheFlashGrowsAndFadesForThirteenFramesAndRestarts) {
    auto window = Make<QuenvaleTextBox>("dialogue");
    ASSERT_TRUE(window->m_flashBoard);
    Drawing::TextureBoard& flash = *window->m_flashBoard;
    EXPECT_EQ(flash.m_x, 20);
    EXPECT_EQ(flash.m_y, 380);
    EXPECT_EQ(flash.GetWidth(), 64);

    window->SetAffection(30, 1, 1);  // no love-up sound set: none played
    for (const std::uint32_t corner : flash.m_quad->m_colors) EXPECT_EQ(corner, Grey(76));
    std::vector<int> opacities;
    std::vector<float> scales;
    while (window->m_flashActive == 1 && opacities.size() < 30) {
        window->Update();
        opacities.push_back(flash.m_quad->m_opacity);
        scales.push_back(flash.m_scale);
    }
    // The flash lasts 13 updates. Update n, counted from 1, leaves opacity 255 - 20n, so 235 down
    // to 15 after the twelfth; the thirteenth would reach -5, gives 0 instead and ends the flash.
    // The scale stays 1.0 on the first update and grows 0.01 per update after that, to 1.11 on the
    // twelfth.
    ASSERT_EQ(opacities.size(), 13u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(opacities[i], 255 - 20 * static_cast<int>(i + 1));
        EXPECT_NEAR(scales[i], 1.0f + 0.01f * static_cast<float>(i), 1e-5f);
    }
    EXPECT_EQ(opacities.back(), 0);

    // Another choice while a flash runs starts it over.
    window->SetAffection(50, 1, 0);
    for (int i = 0; i < 5; ++i) window->Update();
    // A second SetAffection with the flash flag resets opacity to 255 and scale to 1.0 mid-flash,
    // and the next Update repeats the first step: scale 1.0, opacity 235.
    window->SetAffection(50, 1, 0);
    EXPECT_EQ(flash.m_quad->m_opacity, 255);
    EXPECT_FLOAT_EQ(flash.m_scale, 1.0f);
    window->Update();
    EXPECT_FLOAT_EQ(flash.m_scale, 1.0f);
    EXPECT_EQ(flash.m_quad->m_opacity, 235);
}

TEST_F(QuenvaleTextBoxTest, TheFlashShowsTheAffectionPartsPictureAtItsOwnPlace) {
    auto window = Make<QuenvaleTextBox>("dialogue");
    window->SetAffection(100, 1, 0);
    // The window is hidden (250 pixels down when sliding, here faded out): the flash is not
    // moved or faded with it.
    BeginFrame();
    window->Draw();
    EndFrame();
    const auto frame = ReadFrame();
    // "box_u" is cut from the sheet at (16, 8).
    for (const auto& [dx, dy] : {std::pair{0, 0}, {63, 23}, {10, 5}})
        EXPECT_EQ(At(frame, 20 + dx, 380 + dy) & 0xFFFFFF, Texel(16 + dx, 8 + dy) & 0xFFFFFF)
            << dx << "," << dy;
}

// The layout has tbD_WORDS but no box_u, so no flash board is made and SetAffection with the flash
// flag starts nothing, while the button tint still applies: 192 at 50 %.
TEST_F(QuenvaleTextBoxTest, WithoutTheAffectionPartThereIsNoFlash) {
    WriteCompiled("Resource/Layout/plain.tslay",
                  "layout\nboard tbD_WORDS 600 400 box.png 0 0 32 16\n");
    auto window = std::make_unique<QuenvaleTextBox>();
    window->m_name = "dialogue";
    window->LoadLayout("plain", "");
    EXPECT_FALSE(window->m_flashBoard);
    window->SetAffection(50, 1, 1);
    EXPECT_EQ(window->m_flashActive, 0);
    EXPECT_EQ(Board(*window, "tbD_WORDS")->m_colors[0], Grey(192));

    // A window that has its flash board keeps it through another load.
    auto loaded = Make<QuenvaleTextBox>("dialogue");
    const Drawing::TextureBoard* board = loaded->m_flashBoard.get();
    // Reloading keeps the same flash board object; only Finalize releases it.
    loaded->LoadLayout("box", "wait");
    EXPECT_EQ(loaded->m_flashBoard.get(), board);
    loaded->Finalize();
    EXPECT_FALSE(loaded->m_flashBoard);
}

}  // namespace
