#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "drawing/TextureBoard.h"
#include "effects/BlurFamilyEffects.h"
#include "effects/DimEffect.h"
#include "effects/EffectBoards.h"
#include "effects/EffectsFixture.h"
#include "effects/FlameEffect.h"
#include "effects/PeepingEffect.h"
#include "effects/WaveEffect.h"
#include "io/DataBaseManager.h"
#include "io/ObjectDataStore.h"
#include "objects/BoardObject.h"
#include "platform/image.h"
#include "scenes/SceneManager.h"
#include "sqlite/DataBaseTestSupport.h"

namespace {

using DrawingTest::Blue;
using DrawingTest::Red;
using Effects::BoardOpacity;
using Effects::OverlayState;
using TestSupport::Sjis;

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// The overlays an "off" switches, as a script starts two of one name (UTF-8).
struct Switchable {
    const char* name;
    const char* position;
    const char* firstArgument = "";
    const char* lastArgument = "";
};
const Switchable kSwitchables[] = {
    {"薄暗く", "", "上下", "左右"},
    {"ぼかし", "背景上"},
    {"夢世界改", "背景上"},
    {"下火", "エフェクト下"},
    {"覗き", ""},
    {"画面揺らぎ", "背景上"},
    {"砂煙", ""},
};

class OverlayEffectsTest : public EffectsTest::EffectsFixture {
protected:
    using Painter = std::function<std::uint32_t(int x, int y)>;

    // A picture under the texture folder ("/"-separated UTF-8 path) painted pixel by pixel.
    void WriteImage(const std::string& relative, int width, int height, const Painter& paint) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y) * width + x] = paint(x, y);
        const auto file = m_folder.Path() / "Resource/Texture" / relative;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(Platform::SavePng(file.string(), pixels.data(), width, height, width * 4));
    }
    // A still image of `layer` at 0,0 showing the picture "Background\<file>" at its size.
    Objects::BoardObject& PlaceImage(int layer, const std::string& file, int width, int height) {
        auto& image = Place<Objects::BoardObject>(layer, 0, 0, file);
        image.m_imageName = "Background\\" + file;
        image.m_board = {0, 0, width, height};
        image.Initialize();
        image.m_opacity = 255;
        return image;
    }
    // Black, with one white texel at (16, 16).
    Objects::BoardObject& PlaceDot(int layer) {
        WriteImage("Background/dot.png", 32, 32,
                   [](int x, int y) { return x == 16 && y == 16 ? kWhite : kBlack; });
        return PlaceImage(layer, "dot.png", 32, 32);
    }
    Objects::BoardObject& PlaceWhiteScreen(int layer) {
        WriteImage("Background/white.png", 1024, 576, [](int, int) { return kWhite; });
        return PlaceImage(layer, "white.png", 1024, 576);
    }
    // The overlays' own pictures: a blue dream fog, a peephole 64 x 64 (black around a hole
    // from 16 to 47), fire with one white column at x 0 and embers with one white texel at
    // (0, 0), at the sizes over which they repeat.
    void WriteOverlayPictures() {
        WriteImage("Effect/夢世界改/yumesekai.png", 128, 128, [](int, int) { return 0xFF0000FFu; });
        WriteImage("Effect/覗き/nozoki.png", 64, 64, [](int x, int y) {
            return x >= 16 && x < 48 && y >= 16 && y < 48 ? 0u : kBlack;
        });
        WriteImage("Effect/下火/sitabi.png", 1040, 8,
                   [](int x, int) { return x == 0 ? kWhite : 0u; });
        WriteImage("Effect/下火/hinokosita.png", 1040, 614,
                   [](int x, int y) { return x == 0 && y == 0 ? kWhite : 0u; });
    }
    // An effect table in which every switchable overlay is saved.
    void SaveEverySwitchable(IO::DataBaseManager& databases) {
        ASSERT_TRUE(databases.m_gameData.Open(":memory:"));
        TestSupport::Exec(databases.m_gameData,
                          "CREATE TABLE effect (name TEXT, issave INTEGER, isexchange INTEGER, "
                          "isskip INTEGER); INSERT INTO effect VALUES ('ぼかし', 1, 0, 0), "
                          "('夢世界改', 1, 0, 0), ('薄暗く', 1, 0, 0), ('下火', 1, 0, 0), "
                          "('覗き', 1, 0, 0), ('画面揺らぎ', 1, 0, 0), ('砂煙', 1, 0, 0);");
        m_effects.LoadEffectTable();
    }
    // Frames until the effect is gone (0: in the frame it was started); -1 past the limit.
    int FramesUntilGone(const Effects::Effect* effect, int limit, bool draw = false) {
        m_effects.RemoveFinished();
        for (int frame = 0; frame <= limit; ++frame) {
            if (!Holds(effect)) return frame;
            Frame(draw);
        }
        return -1;
    }
};

// The "off" instance looks for the last running effect of its name in its search layer,
// switches it, and is removed in the frame it was started; the dim's stays, unseen, until a
// clear.
TEST_F(OverlayEffectsTest, OffSwitchesTheLastRunningInstanceOfItsSearchLayer) {
    WriteOverlayPictures();
    PlaceDot(1);
    struct Case {
        const char* name;
        const char* position;
        const char* offPosition;
        bool switches;
        bool offStays = false;
    };
    for (const Case& c : {
             Case{"ぼかし", "背景上", "背景上", true}, Case{"ぼかし", "背景上", "背景下", false},
             Case{"夢世界改", "背景上", "背景上", true}, Case{"薄暗く", "", "", true, true},
             Case{"覗き", "", "", true},
             Case{"画面揺らぎ", "背景上", "", true},  // always searches layer 1
         }) {
        SCOPED_TRACE(std::string(c.name) + " off at " + c.offPosition);
        Effects::Effect* first = Start(c.name, c.position);
        Effects::Effect* last = Start(c.name, c.position);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        Frame();
        Effects::Effect* off = Start(c.name, c.offPosition, "off");
        EXPECT_NE(off, nullptr);
        m_effects.RemoveFinished();
        EXPECT_EQ(Holds(off), c.offStays);
        EXPECT_TRUE(Holds(first) && Holds(last));
        EXPECT_FALSE(first->IsSwitchedOff());
        EXPECT_EQ(last->IsSwitchedOff(), c.switches);
        m_effects.RemoveAll();
    }
    // With nothing running, "off" changes nothing; the dim's stays all the same.
    EXPECT_EQ(FramesUntilGone(Start("薄暗く", "", "off"), 1), -1);
    EXPECT_EQ(FramesUntilGone(Start("ぼかし", "背景上", "off"), 1), 0);
    EXPECT_EQ(EffectLogLines(), 0) << Log();
}

// Two overlays of one name need two "off"s, each of which switches off one still running:
// neither the earlier "off" (the dim's stays until a clear) nor the overlay it switched, whether
// the second "off" comes in the same frame, while that overlay fades or a page later.
TEST_F(OverlayEffectsTest, EachOffSwitchesOffAnotherRunningOverlay) {
    WriteOverlayPictures();
    WriteImage("Effect/砂煙/sand_s.png", 256, 256, [](int, int) { return kWhite; });
    PlaceDot(1);
    Scenes::SceneManager scenes;  // the flame looks for itself in the current scene
    scenes.SwitchScene(m_scene.get(), nullptr);
    for (const Switchable& c : kSwitchables)
        for (int between : {0, 10, 60}) {
            SCOPED_TRACE(std::string(c.name) +
                         ", frames between the offs: " + std::to_string(between));
            Effects::Effect* first = Start(c.name, c.position, c.firstArgument);
            Effects::Effect* last = Start(c.name, c.position, c.lastArgument);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(last, nullptr);
            // By serial: an "off" made after an overlay has gone may take its address.
            const std::uint64_t firstSerial = first->GetSerial();
            const std::uint64_t lastSerial = last->GetSerial();
            for (int frame = 0; frame < 60; ++frame) Frame();
            Start(c.name, c.position, "off");
            for (int frame = 0; frame < between; ++frame) Frame();
            ASSERT_TRUE(HoldsSerial(firstSerial));
            Start(c.name, c.position, "off");
            EXPECT_TRUE(first->IsSwitchedOff());
            for (int frame = 0; frame < 200 && HoldsSerial(firstSerial); ++frame) Frame();
            EXPECT_FALSE(HoldsSerial(firstSerial) || HoldsSerial(lastSerial));
            m_effects.RemoveAll();
        }
    EXPECT_EQ(EffectLogLines(), 0) << Log();
}

// The flame's "off" searches the scene manager's current scene in the layer its position names.
TEST_F(OverlayEffectsTest, FlameBurnsAndIsSwitchedOffInItsOwnLayerOnly) {
    WriteOverlayPictures();
    Scenes::SceneManager scenes;
    auto* play = static_cast<Scenes::ScenarioScene*>(
        scenes.RegisterScene(std::make_unique<Scenes::ScenarioScene>()));
    scenes.SwitchScene(play, nullptr);
    Objects::ObjectManager& layers = play->m_objectManager;
    const auto start = [&](const char* position, const char* argument) {
        return Effects::Effect::AddToScene(
            m_effects.Create(Sjis("下火"), Sjis(position), argument, play));
    };
    const auto frame = [&] {
        layers.Update();
        m_effects.RemoveFinished();
    };
    auto* flame = static_cast<Effects::FlameEffect*>(start("エフェクト下", ""));
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->m_layer, 2);
    int frames = 0;
    while (flame->m_state == OverlayState::FadingIn && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 51);
    EXPECT_EQ(BoardOpacity(flame->m_fireA.get()), 255);
    EXPECT_EQ(BoardOpacity(flame->m_fireB.get()), 0);

    // 100 updates on: the fire has scrolled 100 texels left (wrapping), the embers 50 right
    // and 120 up (wrapping at 614), the second fire flickers at 100 sin(5) + 100.
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(BoardOpacity(flame->m_fireB.get()), 4);
    BeginFrame();
    layers.Draw();
    EndFrame();
    const std::vector<std::uint32_t> lit = ReadFrame();
    EXPECT_EQ(Red(At(lit, 940, 0)), 255u);
    EXPECT_EQ(Red(At(lit, 941, 0)), 0u);
    EXPECT_EQ(Red(At(lit, 50, 494)), 255u);
    EXPECT_EQ(Red(At(lit, 50, 495)), 0u);
    // The flicker's phase is the counter divided by 20 in whole numbers: at 110 it is still 5
    // (sin 5.5 would give 29).
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(BoardOpacity(flame->m_fireB.get()), 4);

    // "off" in another layer finds nothing; in the flame's layer it fades it out in 50 updates.
    Effects::Effect* elsewhere = start("背景上", "off");
    EXPECT_NE(elsewhere, nullptr);
    m_effects.RemoveFinished();
    EXPECT_FALSE(layers.Contains(elsewhere));
    EXPECT_EQ(flame->m_state, OverlayState::On);
    start("エフェクト下", "off");
    m_effects.RemoveFinished();
    EXPECT_TRUE(flame->IsSwitchedOff());
    std::vector<int> fade;
    while (layers.Contains(flame) && fade.size() < 100) {
        frame();
        if (layers.Contains(flame)) fade.push_back(BoardOpacity(flame->m_fireB.get()));
    }
    ASSERT_EQ(fade.size(), 51u) << "50 steps down, then off, then finished";
    EXPECT_EQ(fade[0], 250);
    EXPECT_EQ(fade[49], 5);
    Objects::ObjectManager::SetCurrent(&Layers());
}

TEST_F(OverlayEffectsTest, BlurCopiesFadeInHoldAndFadeOut) {
    WriteOverlayPictures();
    // A black image first: its copies come first, and hide nothing of the dot's.
    WriteImage("Background/black.png", 32, 32, [](int, int) { return kBlack; });
    PlaceImage(1, "black.png", 32, 32);
    Objects::BoardObject& dot = PlaceDot(1);
    auto* blur = static_cast<Effects::BlurEffect*>(Start("ぼかし", "背景上"));
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->GetLayer(), 1);
    EXPECT_EQ(blur->m_copies.size(), 16u);
    EXPECT_EQ(blur->m_target, dot.GetSerial());
    std::vector<int> opacity;
    for (int frame = 0; frame < 45; ++frame) {
        Frame();
        opacity.push_back(BoardOpacity(blur->m_copies.back().get()));
    }
    EXPECT_EQ(opacity[0], 1);
    EXPECT_EQ(opacity[38], 39);
    EXPECT_EQ(opacity[39], 40);
    EXPECT_EQ(opacity[44], 40);

    // Each copy shows the picture two texels aside: the dot gets eight faint neighbours two
    // pixels away, the last copy's (shifted by (1, -1)) drawn last at 40 over black.
    const std::vector<std::uint32_t> held = DrawScene();
    for (int dy = -2; dy <= 2; dy += 2)
        for (int dx = -2; dx <= 2; dx += 2)
            if (dx || dy) {
                EXPECT_GT(Red(At(held, 16 + dx, 16 + dy)), 5u) << dx << "," << dy;
            }
    EXPECT_NEAR(static_cast<int>(Red(At(held, 14, 18))), 40, 2);
    EXPECT_EQ(Red(At(held, 20, 16)), 0u);
    EXPECT_EQ(Red(At(held, 16, 20)), 0u);

    Start("ぼかし", "背景上", "off");
    const int frames = FramesUntilGone(blur, 50);
    EXPECT_EQ(frames, 41) << "39 steps down to 1, then off, then finished";

    // The dream fog adds its overlay, which holds at 248 and fades with the copies.
    auto* fog = static_cast<Effects::DreamFogExEffect*>(Start("夢世界改", "背景上"));
    ASSERT_NE(fog, nullptr);
    for (int frame = 0; frame < 41; ++frame) Frame();
    EXPECT_EQ(BoardOpacity(fog->m_overlay.get()), 248);
    EXPECT_NEAR(static_cast<int>(Blue(At(DrawScene(), 100, 100))), 248, 1);
    Start("夢世界改", "背景上", "off");
    Frame();
    EXPECT_EQ(BoardOpacity(fog->m_overlay.get()), 255 - 255 / 40);
    EXPECT_EQ(FramesUntilGone(fog, 50), 40);

    // Without images in the layer there is nothing to blur.
    EXPECT_EQ(FramesUntilGone(Start("ぼかし", "背景下"), 1), 0);
    EXPECT_EQ(FramesUntilGone(Start("夢世界改", "背景下"), 1), 0);
    EXPECT_EQ(EffectLogLines(), 0) << Log();
}

// Held, the blur lays one picture of the screen with its copies while nothing beneath them
// changes, and draws them one by one while it does: the frame is always the one its copies
// drawn one by one give.
TEST_F(OverlayEffectsTest, AHeldBlurIsOnePictureWhileNothingBeneathChanges) {
    const auto noise = [](std::uint32_t seed) {
        return [seed](int x, int y) {
            const auto i = static_cast<std::uint32_t>(y * 1024 + x) + seed;
            return (i * 2654435761u & 0xFFFFFFu) | (i % 7 ? 0xFF000000u : 0x60000000u);
        };
    };
    WriteImage("Background/under.png", 1024, 576, noise(1));
    WriteImage("Background/over.png", 600, 400, noise(2));
    Objects::BoardObject& under = PlaceImage(0, "under.png", 1024, 576);
    Objects::BoardObject& over = PlaceImage(1, "over.png", 600, 400);
    over.m_x = 100;
    over.m_y = 50;
    auto* blur = static_cast<Effects::BlurEffect*>(Start("ぼかし", "背景上"));
    ASSERT_NE(blur, nullptr);
    for (int frame = 0; frame < 41; ++frame) Frame();
    ASSERT_EQ(blur->m_state, OverlayState::On);

    // The colours of a frame: the game picture's alpha reads opaque wherever it is used.
    const auto colours = [&] {
        std::vector<std::uint32_t> frame = DrawScene();
        for (std::uint32_t& pixel : frame) pixel &= 0xFFFFFF;
        return frame;
    };
    std::vector<std::uint32_t> direct[2];
    blur->m_state = OverlayState::FadingIn;  // drawn copy by copy, as while fading
    for (int place = 0; place < 2; ++place) {
        under.m_x = static_cast<float>(place * 3);
        direct[place] = colours();
    }
    blur->m_state = OverlayState::On;
    // The image beneath moves once: the picture taken at the second still frame is laid from
    // the third, and taken again once the image stands still at its new place.
    const int places[] = {0, 0, 0, 1, 1, 1};
    for (std::size_t frame = 0; frame < std::size(places); ++frame) {
        under.m_x = static_cast<float>(places[frame] * 3);
        EXPECT_EQ(colours(), direct[places[frame]]) << "frame " << frame;
    }
    EXPECT_EQ(blur->m_picture.GetTakenCount(), 2);
}

// The wobble's strips go to the device in one call, with the pixels of the strips drawn one
// by one: mid-way through fading in (strips at many places and opacities) and when all show.
TEST_F(OverlayEffectsTest, TheWobblesStripsInOneCallDrawWhatTheyDrawOneByOne) {
    WritePicture("Resource/Texture/Background/pattern.png", 1024, 576);
    PlaceImage(0, "pattern.png", 1024, 576);
    auto* wave = static_cast<Effects::WaveEffect*>(Start("画面揺らぎ", "背景下"));
    ASSERT_NE(wave, nullptr);
    const auto draw = [&](const std::function<void()>& strips) {
        BeginFrame();
        strips();
        EndFrame();
        return ReadFrame();
    };
    // Fading in, then every strip shown.
    for (const int frames : {90, 80}) {
        for (int frame = 0; frame < frames; ++frame) Frame();
        const std::vector<std::uint32_t> batched = draw([&] { wave->Draw(); });
        const std::vector<std::uint32_t> single = draw([&] {
            for (const Objects::BoardPtr& strip : wave->m_strips) Effects::DrawBoard(strip.get());
        });
        EXPECT_EQ(batched, single) << frames;
        EXPECT_NE(Blue(At(single, 100, 2)), Blue(At(single, 100, 500))) << "strips sway apart";
    }
}

TEST_F(OverlayEffectsTest, ExplosionGlowsShakesItsImageAndPutsItBackAtTheOrigin) {
    Objects::BoardObject& dot = PlaceDot(0);
    dot.m_x = 30;
    dot.m_y = 40;
    auto* blast = static_cast<Effects::ExplosionEffect*>(Start("爆発", "背景下"));
    ASSERT_NE(blast, nullptr);
    ASSERT_EQ(blast->m_copies.size(), 8u);
    for (int frame = 0; frame < 20; ++frame) Frame();
    EXPECT_EQ(blast->m_state, OverlayState::On);
    // Additive copies 1 to 8 pixels right at 100.
    dot.m_x = 0;
    dot.m_y = 0;
    const std::vector<std::uint32_t> glow = DrawScene();
    for (int x = 17; x <= 24; ++x) EXPECT_NEAR(static_cast<int>(Red(At(glow, x, 16))), 100, 1) << x;
    EXPECT_EQ(Red(At(glow, 25, 16)), 0u);

    bool moved = false;
    for (int frame = 0; frame < 14; ++frame) {
        Frame();
        EXPECT_LE(std::abs(dot.m_x), 5.0f);
        EXPECT_LE(std::abs(dot.m_y), 5.0f);
        moved = moved || dot.m_x != 0 || dot.m_y != 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(FramesUntilGone(blast, 100), 37) << "the shake's last step, 34 fading, off, end";
    EXPECT_EQ(dot.m_x, 0.0f);
    EXPECT_EQ(dot.m_y, 0.0f);
}

// A set or clear may delete the image meanwhile: the explosion stops moving it and the wobble
// stops hiding it, and their copies and strips, which hold its texture, keep drawing.
TEST_F(OverlayEffectsTest, EffectsOutliveTheImageTheyWorkOn) {
    for (const auto& [name, switchable] :
         std::vector<std::tuple<const char*, bool>>{{"爆発", false}, {"画面揺らぎ", true}}) {
        SCOPED_TRACE(name);
        Objects::BoardObject& dot = PlaceDot(0);
        Effects::Effect* effect = Start(name, "背景下");
        ASSERT_NE(effect, nullptr);
        // Into the explosion's shake; the wobble would hide the image from update 56 on.
        for (int frame = 0; frame < 25; ++frame) Frame(frame % 8 == 0);
        Layers().DeleteLater(&dot);
        Layers().FlushDeleted();
        if (switchable) {
            for (int frame = 0; frame < 60; ++frame) Frame(frame % 8 == 0);
            Start(name, "", "off");
        }
        EXPECT_GT(FramesUntilGone(effect, 100, true), 0);
    }
}

// A new image made where the deleted one stood is not the effect's: the explosion does not
// shake it and the wobble neither hides nor shows it.
TEST_F(OverlayEffectsTest, ANewImageAtTheOldOnesAddressIsLeftAlone) {
    for (const char* name : {"爆発", "画面揺らぎ"}) {
        SCOPED_TRACE(name);
        Objects::BoardObject& dot = PlaceDot(0);
        Effects::Effect* effect = Start(name, "背景下");
        ASSERT_NE(effect, nullptr);
        for (int frame = 0; frame < 25; ++frame) Frame();  // into the explosion's shake
        Objects::BoardObject& other = Remake(dot, 0, 7, 9);
        // The wobble covers its image from update 56 on; the explosion has ended by 90.
        for (int frame = 0; frame < 70; ++frame) Frame();
        EXPECT_EQ(other.m_visible, 1);
        other.m_visible = 0;  // as a script may leave it
        m_effects.RemoveAll();
        EXPECT_EQ(other.m_visible, 0);
        EXPECT_EQ(std::make_pair(other.m_x, other.m_y), std::make_pair(7.0f, 9.0f));
        Layers().Clear();
    }
}

TEST_F(OverlayEffectsTest, DimShadesTheScreenByDirectionAndFadesOutWhenSwitchedOff) {
    PlaceWhiteScreen(0);
    // Brightness at the four corners: 255 - 195 under a dark corner, 255 - 195 x 100 / 255
    // under a light one.
    constexpr int kDarkPixel = 60;
    constexpr int kLightPixel = 179;
    struct Case {
        const char* argument;
        int topLeft, bottomLeft, topRight, bottomRight;
    };
    for (const Case& c : {
             Case{"上下", kDarkPixel, kLightPixel, kDarkPixel, kLightPixel},
             Case{"下上", kLightPixel, kDarkPixel, kLightPixel, kDarkPixel},
             Case{"左右", kDarkPixel, kDarkPixel, kLightPixel, kLightPixel},
             Case{"右左", kLightPixel, kLightPixel, kDarkPixel, kDarkPixel},
             Case{"", kDarkPixel, kDarkPixel, kDarkPixel, kDarkPixel},
             Case{"斜め", kDarkPixel, kDarkPixel, kDarkPixel, kDarkPixel},
         }) {
        SCOPED_TRACE(c.argument);
        auto* dim = static_cast<Effects::DimEffect*>(Start("薄暗く", "", c.argument));
        ASSERT_NE(dim, nullptr);
        std::vector<int> opacity;
        for (int frame = 0; frame < 45; ++frame) {
            Frame();
            opacity.push_back(BoardOpacity(dim->m_board.get()));
        }
        EXPECT_EQ(opacity[0], 5);
        EXPECT_EQ(opacity[38], 195);
        EXPECT_EQ(opacity[44], 195);
        const std::vector<std::uint32_t> shaded = DrawScene();
        EXPECT_NEAR(static_cast<int>(Red(At(shaded, 0, 0))), c.topLeft, 2);
        EXPECT_NEAR(static_cast<int>(Red(At(shaded, 0, 575))), c.bottomLeft, 2);
        EXPECT_NEAR(static_cast<int>(Red(At(shaded, 1023, 0))), c.topRight, 2);
        EXPECT_NEAR(static_cast<int>(Red(At(shaded, 1023, 575))), c.bottomRight, 2);
        m_effects.RemoveAll();
    }
    // Switched off: 195 down to 5 in 39 updates; the 41st sets the finished flag.
    auto* dim = static_cast<Effects::DimEffect*>(Start("薄暗く"));
    for (int frame = 0; frame < 40; ++frame) Frame();
    const Effects::Effect* off = Start("薄暗く", "", "off");
    std::vector<int> fade;
    while (Holds(dim) && fade.size() < 50) {
        Frame();
        if (Holds(dim)) fade.push_back(BoardOpacity(dim->m_board.get()));
    }
    ASSERT_EQ(fade.size(), 40u);
    EXPECT_EQ(fade[0], 195);
    EXPECT_EQ(fade[38], 5);
    // The "off" instance holds nothing and stays, unseen, until a clear, as does a dim made
    // without a scene, which says so in the log.
    EXPECT_TRUE(Holds(off));
    const int linesBefore = EffectLogLines();
    auto orphan = m_effects.Create(Sjis("薄暗く"), "", "", nullptr);
    for (int i = 0; i < 100; ++i) orphan->Update();
    EXPECT_FALSE(orphan->IsFinished());
    EXPECT_FALSE(orphan->HasGivenUp());
    EXPECT_EQ(EffectLogLines(), linesBefore + 1);
    orphan->Finalize();
}

TEST_F(OverlayEffectsTest, PeepholeMaskGrowsWhileItFadesOut) {
    WriteOverlayPictures();
    PlaceWhiteScreen(0);
    auto* peep = static_cast<Effects::PeepingEffect*>(Start("覗き"));
    ASSERT_NE(peep, nullptr);
    for (int frame = 0; frame < 5; ++frame) Frame();
    const std::vector<std::uint32_t> masked = DrawScene();
    EXPECT_EQ(Red(At(masked, 2, 2)), 0u);
    EXPECT_EQ(Red(At(masked, 32, 32)), 255u);
    EXPECT_EQ(Red(At(masked, 100, 100)), 255u) << "beyond the mask";

    Start("覗き", "", "off");
    for (int frame = 0; frame < 10; ++frame) Frame();
    EXPECT_EQ(BoardOpacity(peep->m_board.get()), 155);
    EXPECT_NEAR(peep->m_board->m_scale, 1.10f, 1e-4f);
    EXPECT_NEAR(static_cast<int>(Red(At(DrawScene(), 2, 2))), 100, 2);
    EXPECT_EQ(FramesUntilGone(peep, 30), 16) << "26 frames from 255 to 0";
}

TEST_F(OverlayEffectsTest, WobbleSwaysStripsOfTheImageAndShowsItAgainWhenSwitchedOff) {
    WritePicture("Resource/Texture/Background/pattern.png", 1024, 576);
    Objects::BoardObject& image = PlaceImage(0, "pattern.png", 1024, 576);
    auto* wave = static_cast<Effects::WaveEffect*>(Start("画面揺らぎ", "背景下"));
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->m_layer, 1);
    ASSERT_EQ(wave->m_strips.size(), 115u);
    int hiddenAt = 0;
    for (int frame = 1; frame <= 170; ++frame) {
        Frame();
        if (!hiddenAt && !image.m_visible) hiddenAt = frame;
    }
    // The last strip (114) starts at update 114 and has passed 249 fifty updates later.
    EXPECT_EQ(hiddenAt, 164);
    // Strip k, at phase 170 - k, shows its rows 25 sin(phase / 30) pixels aside.
    const std::vector<std::uint32_t> swaying = DrawScene();
    for (int k : {0, 20, 57, 114}) {
        const int shift = static_cast<int>(25.0f * std::sin(static_cast<float>(170 - k) / 30.0f));
        EXPECT_EQ(static_cast<int>(Blue(At(swaying, 100, 5 * k + 2))), 100 - shift) << k;
    }
    Start("画面揺らぎ", "", "off");
    Frame();
    EXPECT_EQ(image.m_visible, 1);
    EXPECT_EQ(BoardOpacity(wave->m_strips[0].get()), 250);
    EXPECT_EQ(FramesUntilGone(wave, 60), 49) << "250 down by 5 to 10, then 0";

    // Cleared while the image is hidden, the wobble shows it again.
    wave = static_cast<Effects::WaveEffect*>(Start("画面揺らぎ", "背景下"));
    for (int frame = 0; frame < 170; ++frame) Frame();
    ASSERT_EQ(image.m_visible, 0);
    m_effects.RemoveAll();
    EXPECT_EQ(image.m_visible, 1);

    EXPECT_EQ(FramesUntilGone(Start("画面揺らぎ", "背景上"), 1), 0) << "no image in that layer";
}

TEST_F(OverlayEffectsTest, WithoutTheirPicturesTheOverlaysEndAtOnceWithOneLine) {
    PlaceImage(1, "missing.png", 32, 32);  // an image whose picture is missing
    WriteImage("Background/dot.png", 32, 32, [](int, int) { return kBlack; });
    PlaceImage(2, "dot.png", 32, 32);
    const std::size_t boards = m_boards->GetBoardCount();
    int lines = 0;
    for (const auto& [name, position] : std::vector<std::tuple<const char*, const char*>>{
             {"ぼかし", "背景上"},
             {"夢世界改", "エフェクト下"},  // its overlay is missing
             {"爆発", "背景上"},
             {"下火", "背景上"},
             {"覗き", ""},
             {"画面揺らぎ", "背景上"},
         }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FramesUntilGone(Start(name, position), 1), 0);
        EXPECT_EQ(EffectLogLines(), ++lines) << Log();
        EXPECT_EQ(m_boards->GetBoardCount(), boards);
    }
}

// A save keeps the overlays that are on, to start again from their beginning, and leaves out
// those switching off.
TEST_F(OverlayEffectsTest, ASaveLeavesOutOverlaysThatAreSwitchingOff) {
    WriteOverlayPictures();
    PlaceDot(1);
    IO::DataBaseManager databases;
    SaveEverySwitchable(databases);
    struct Case {
        const char* name;
        const char* position;
        bool switchedOff;
    };
    const std::vector<Case> cases{
        {"ぼかし", "背景上", false}, {"夢世界改", "背景上", true}, {"薄暗く", "", true},
        {"下火", "背景上", false},   {"覗き", "", true},           {"画面揺らぎ", "背景上", false},
    };
    std::vector<Effects::Effect*> started;
    for (const Case& c : cases) started.push_back(Start(c.name, c.position));
    for (int frame = 0; frame < 45; ++frame) Frame();
    for (const Case& c : cases)
        if (c.switchedOff) Start(c.name, c.position, "off");
    Frame();
    SQLite::Connection save;
    ASSERT_TRUE(save.Open(":memory:"));
    TestSupport::Exec(save, TestSupport::kSaveSchema);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(Holds(started[i]));
        EXPECT_EQ(m_effects.IsSave(started[i]), !cases[i].switchedOff);
        ASSERT_TRUE(IO::ObjectDataStore::SaveEffects(save, 1, *started[i]));
    }
    Scenes::ScenarioScene loaded;
    IO::ObjectDataStore::LoadEffects(save, 1, loaded);
    std::vector<std::string> names;
    for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer)
        for (const auto& object : *loaded.m_objectManager.GetLayer(layer))
            names.push_back(object->m_name);
    EXPECT_EQ(names, (std::vector<std::string>{Sjis("ぼかし"), Sjis("下火"), Sjis("画面揺らぎ")}));
    loaded.m_objectManager.Release();
}

// A load brings back the stage that was saved. Two overlays, the last switched off by an "off"
// that is saved with them (the dim's stays in its layer until a clear): the "off" made again by
// the load switches nothing, and the first overlay stays on.
TEST_F(OverlayEffectsTest, ALoadKeepsOnTheOverlayAnOffLeftRunning) {
    WriteOverlayPictures();
    WriteImage("Effect/砂煙/sand_s.png", 256, 256, [](int, int) { return kWhite; });
    PlaceDot(1);
    Scenes::SceneManager scenes;  // the flame's "off" looks in the current scene
    scenes.SwitchScene(m_scene.get(), nullptr);
    IO::DataBaseManager databases;
    SaveEverySwitchable(databases);
    for (const Switchable& c : kSwitchables) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(c.name, c.position, c.firstArgument), nullptr);
        ASSERT_NE(Start(c.name, c.position, c.lastArgument), nullptr);
        for (int frame = 0; frame < 60; ++frame) Frame();
        ASSERT_NE(Start(c.name, c.position, "off"), nullptr);
        SQLite::Connection save;
        ASSERT_TRUE(save.Open(":memory:"));
        TestSupport::Exec(save, TestSupport::kSaveSchema);
        for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer)
            for (const auto& object : *Layers().GetLayer(layer)) {
                if (auto* effect = dynamic_cast<Effects::Effect*>(object.get())) {
                    ASSERT_TRUE(IO::ObjectDataStore::SaveEffects(save, 1, *effect));
                }
            }
        m_effects.RemoveAll();

        IO::ObjectDataStore::LoadEffects(save, 1, *m_scene);
        for (int frame = 0; frame < 100; ++frame) Frame();
        std::vector<const Effects::Effect*> on;
        for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer)
            for (const auto& object : *Layers().GetLayer(layer)) {
                const auto* effect = dynamic_cast<const Effects::Effect*>(object.get());
                if (effect && effect->m_name == Sjis(c.name) && effect->m_argument != "off")
                    on.push_back(effect);
            }
        EXPECT_EQ(on.size(), 1u);
        for (const Effects::Effect* effect : on) {
            EXPECT_EQ(effect->m_argument, Sjis(c.firstArgument));
            EXPECT_FALSE(effect->IsSwitchedOff());
        }
        m_effects.RemoveAll();
    }
    EXPECT_EQ(EffectLogLines(), 0) << Log();
}

}  // namespace
