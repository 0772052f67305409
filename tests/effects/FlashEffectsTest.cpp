#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/ColorFlashEffect.h"
#include "effects/EffectsFixture.h"
#include "io/FileManager.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "platform/image.h"
#include "scenario/SetCommand.h"
#include "scenes/SceneManager.h"
#include "sqlite/DataBaseTestSupport.h"

namespace {

using DrawingTest::Blue;
using DrawingTest::Green;
using DrawingTest::Red;
using Effects::ColorFlashEffect;
using TestSupport::Sjis;

class FlashEffectsTest : public EffectsTest::EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        WriteEffectPictures();
        m_background = At(DrawScene(), kX, kY);
    }

    // Runs frames and, after the frames named in `checks`, compares the pixel (kX, kY) with
    // `colour` laid over the empty screen at that opacity.
    void ExpectOpacities(Effects::Effect* effect, std::uint32_t colour,
                         const std::map<int, int>& checks, int removedAfter) {
        ASSERT_NE(effect, nullptr);
        for (int frame = 1; frame <= removedAfter; ++frame) {
            ASSERT_TRUE(Holds(effect)) << "frame " << frame;
            Frame();
            if (const auto check = checks.find(frame); check != checks.end()) {
                const std::uint32_t pixel = At(DrawScene(), kX, kY);
                for (auto channel : {Red, Green, Blue}) {
                    const int expected =
                        Over(channel(colour), channel(m_background), check->second);
                    EXPECT_NEAR(static_cast<int>(channel(pixel)), expected, 2) << "frame " << frame;
                }
            }
        }
        EXPECT_FALSE(Holds(effect));
    }
    // "mina" on the left position, not drawn itself: opaque in its first 64 columns only.
    Objects::Character* HiddenMina() {
        std::vector<std::uint32_t> sheet(512 * 512, 0xFF204060);
        for (int y = 0; y < 512; ++y)
            for (int x = 64; x < 512; ++x) sheet[static_cast<std::size_t>(y) * 512 + x] = 0;
        if (!Platform::SavePng((m_folder.Path() / "Resource/Texture/Character/hero.png").string(),
                               sheet.data(), 512, 512, 512 * 4))
            return nullptr;
        Objects::Character* mina =
            Scenario::SetCommand::CreateCharacter(&Layers(), "mina", 5, m_scene.get(), 1);
        if (!mina) return nullptr;
        mina->m_visible = 0;
        mina->m_x = 300;
        mina->m_y = 40;
        return mina;
    }
    static int Over(std::uint32_t top, std::uint32_t bottom, int alpha) {
        return static_cast<int>((top * alpha + bottom * (255 - alpha)) / 255);
    }

    static constexpr int kX = 3;
    static constexpr int kY = 2;
    std::uint32_t m_background = 0;
};

TEST_F(FlashEffectsTest, ColourArgumentsGiveOpaqueColours) {
    const std::map<std::string, std::uint32_t> cases{
        {"", 0xFFFFFFFF},           {Sjis("青"), 0xFF0000FF},     {Sjis("水"), 0xFF00FFFF},
        {Sjis("黒"), 0xFF000000},   {"ff8000", 0xFFFF8000},       {"00ff00", 0xFF00FF00},
        {Sjis("空色"), 0xFFFFFFFF}, {Sjis("あおい"), 0xFF000000},  // six bytes, not hex
        {"-ff000", 0xFFF01000},  // negative: only the colour bytes are kept
        {"青", 0xFFFFFFFF},      // UTF-8 bytes name no colour
    };
    for (const auto& [argument, colour] : cases)
        EXPECT_EQ(ColorFlashEffect::ColorFromArgument(argument), colour) << argument;
}

TEST_F(FlashEffectsTest, FlashesRiseAndFallByThePixel) {
    ExpectOpacities(Start("画面色フラッシュ", "", "青"), 0xFF0000FF,
                    {{1, 80}, {2, 160}, {3, 240}, {4, 255}, {5, 175}, {7, 15}}, 8);
    ExpectOpacities(Start("画面フラッシュ白"), 0xFFFFFFFF, {{1, 80}, {4, 255}, {6, 95}}, 8);
    // The poison picture (its texel (3, 2) is 0xFF800203) at once, then 245 down to 5.
    const std::uint32_t poison = DrawingTest::GraphicsFixture::Texel(kX, kY);
    ExpectOpacities(Start("毒"), poison, {{1, 255}, {2, 245}, {14, 125}, {26, 5}}, 27);
}

TEST_F(FlashEffectsTest, TheWhiteFlashStandsBehindTheCharacters) {
    Start("画面フラッシュ白");
    ASSERT_EQ(Layers().GetLayer(2)->size(), 1u);
}

TEST_F(FlashEffectsTest, RedPulseAndMemoryFrameRunUntilCleared) {
    const std::uint32_t texel = DrawingTest::GraphicsFixture::Texel(kX / 2, kY / 2);  // scale 2
    Effects::Effect* red = Start("赤く点滅");
    std::map<int, int> reds{{32, 0}, {64, 0}, {106, 0}};  // update count -> red
    for (int frame = 1; frame <= 106; ++frame) {
        Frame();
        if (reds.contains(frame)) reds[frame] = static_cast<int>(Red(At(DrawScene(), kX, kY)));
    }
    EXPECT_TRUE(Holds(red));
    EXPECT_NEAR(reds[32], Over(Red(texel), Red(m_background), 128), 2);  // the peak
    EXPECT_NEAR(reds[64], Red(m_background), 1);                         // out, resting
    EXPECT_NEAR(reds[106], reds[32], 1);                                 // the next cycle
    m_effects.RemoveAll();

    // "夢": the base is hidden, the frame pulses 128 up to 255, down to 64, up again.
    Effects::Effect* dream = Start("回想", "", "夢");
    std::map<int, int> frames{{1, 129}, {127, 255}, {127 + 191, 64}, {127 + 191 + 10, 74}};
    for (int frame = 1; frame <= 127 + 191 + 10; ++frame) {
        Frame();
        if (const auto check = frames.find(frame); check != frames.end()) {
            EXPECT_NEAR(static_cast<int>(Red(At(DrawScene(), kX, kY))),
                        Over(Red(texel), Red(m_background), check->second), 2)
                << "update " << frame;
        }
    }
    EXPECT_TRUE(Holds(dream));
}

// Mina's picture is opaque only left of x 64: the glow takes that shape, in a texture of
// its own, so white.png as other boards show it keeps every pixel.
TEST_F(FlashEffectsTest, CharacterGlowTakesTheCharacterShapeOnAPrivateCopy) {
    Objects::Character* mina = HiddenMina();
    ASSERT_NE(mina, nullptr);
    Drawing::TextureBoard* shared = m_boards->CreateImageBoard(
        IO::FileManager::GetInstance()->GetPath(IO::FileManager::Texture) + "Effect\\" +
        Sjis("キャラ光る") + "\\white.png");
    ASSERT_NE(shared, nullptr);

    Effects::Effect* glow = Start("キャラ光る", "立ち絵左", "128");
    ASSERT_NE(glow, nullptr);
    const int x = static_cast<int>(mina->m_x + mina->m_offsetX);
    const int y = static_cast<int>(mina->m_y + mina->m_offsetY);
    std::vector<std::uint32_t> atPeak;
    int frames = 0;
    for (; frames < 100 && Holds(glow); ++frames) {
        Frame();
        if (frames + 1 == 60) atPeak = DrawScene();
    }
    EXPECT_EQ(frames, 70);
    ASSERT_FALSE(atPeak.empty());
    const std::uint32_t white = DrawingTest::GraphicsFixture::Texel(10, 10);
    EXPECT_NEAR(static_cast<int>(Red(At(atPeak, x + 10, y + 10))),
                Over(Red(white), Red(m_background), 128), 2);
    EXPECT_EQ(At(atPeak, x + 100, y + 10), m_background);  // transparent in mina
    EXPECT_EQ(At(atPeak, x + 10, y + 200), m_background);  // beyond white.png's size

    // The shared picture kept its alpha where mina is transparent.
    m_effects.RemoveAll();
    const Platform::GpuTexture::LockedRect texels = shared->GetD3DTexture()->Lock();
    ASSERT_NE(texels.bits, nullptr);
    EXPECT_EQ(texels.bits[10 * texels.pitch + 100 * 4 + 3], 0xFF);
    shared->GetD3DTexture()->Unlock();
    m_boards->DeleteBoard(shared);
}

// Without a character in the layer, or without its picture, the glow has no silhouette: it
// draws nothing and stays until a clear, with a line for the author.
TEST_F(FlashEffectsTest, CharacterGlowWithoutCharacterOrPictureStaysUntilCleared) {
    Effects::Effect* alone = Start("キャラ光る", "立ち絵左", "");
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_TRUE(Holds(alone));
    EXPECT_EQ(EffectLogLines(), 1);
    m_effects.RemoveAll();

    std::filesystem::remove(m_folder.Path() / "Resource/Texture/Effect/キャラ光る/white.png");
    Objects::Character* mina = HiddenMina();
    ASSERT_NE(mina, nullptr);
    Effects::Effect* blank = Start("キャラ光る", "立ち絵左", "");
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_TRUE(Holds(blank));
    EXPECT_EQ(EffectLogLines(), 2);
    EXPECT_EQ(At(DrawScene(), static_cast<int>(mina->m_x) + 10, static_cast<int>(mina->m_y) + 10),
              m_background);
}

TEST_F(FlashEffectsTest, PlaySceneEffectsFadeItsBackgroundsAndZoomItsCamera) {
    // Outside a play scene the fade finds nothing and ends at once.
    Objects::Background& room = Place<Objects::Background>(1, 0, 0);
    Effects::Effect* nowhere = Start("背景フェード", "背景上", "out");
    m_effects.RemoveFinished();
    EXPECT_FALSE(Holds(nowhere));
    EXPECT_EQ(room.m_fadeState, Objects::Background::kFadeNone);

    Scenes::SceneManager scenes;
    auto* play = static_cast<Scenes::ScenarioScene*>(
        scenes.RegisterScene(std::make_unique<Scenes::ScenarioScene>()));
    scenes.SwitchScene(play, nullptr);
    Objects::ObjectManager& layers = play->m_objectManager;
    std::vector<Objects::Background*> backgrounds;
    for (int i = 0; i < 2; ++i) {
        auto background = std::make_unique<Objects::Background>();
        background->m_opacity = 255;
        backgrounds.push_back(background.get());
        ASSERT_TRUE(layers.AddObject(background.release(), 1));
    }
    Effects::Effect* fade = Effects::Effect::AddToScene(
        m_effects.Create(Sjis("背景フェード"), Sjis("背景上"), "out", play));
    ASSERT_NE(fade, nullptr);
    int frames = 0;
    for (; frames < 100 && layers.Contains(fade); ++frames) {
        layers.Update();
        m_effects.RemoveFinished();
    }
    EXPECT_EQ(frames, 51);  // 255 down to 0 by 5
    for (const Objects::Background* background : backgrounds) {
        EXPECT_TRUE(layers.Contains(background));
        EXPECT_EQ(background->m_opacity, 0);
    }
    // New backgrounds made where the targets stood fade by themselves: the effect, whose
    // targets are gone, does not wait for them.
    fade = Effects::Effect::AddToScene(
        m_effects.Create(Sjis("背景フェード"), Sjis("背景上"), "in", play));
    for (Objects::Background* background : backgrounds) {
        Objects::Background& other = Remake(layers, *background, 1, 0, 0);
        other.m_fadeState = Objects::Background::kFadeIn;
        other.m_fadeStep = 1;
    }
    layers.Update();
    m_effects.RemoveFinished();
    EXPECT_FALSE(layers.Contains(fade));

    // 前揺れ "fast": in to 1.07 over 4 steps, ended after 11 updates, back out over 4.
    Drawing::MovableCamera& camera = play->m_movableCamera;
    Effects::Effect* zoom =
        Effects::Effect::AddToScene(m_effects.Create(Sjis("前揺れ"), "", "fast", play));
    float widest = 1.0f;
    frames = 0;
    for (; frames < 30 && layers.Contains(zoom); ++frames) {
        layers.Update();
        camera.UpdateZoom();
        widest = std::max(widest, camera.GetZoom());
        m_effects.RemoveFinished();
    }
    EXPECT_EQ(frames, 11);
    EXPECT_FLOAT_EQ(widest, 1.07f);
    for (int step = 0; step < 5; ++step) camera.UpdateZoom();
    EXPECT_FLOAT_EQ(camera.GetZoom(), 1.0f);
    Objects::ObjectManager::SetCurrent(&Layers());
}

}  // namespace
