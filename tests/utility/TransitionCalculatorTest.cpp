/*
 * Exercises the transition calculator on GPU textures: each test fills a texture with one alpha,
 * writes a rule PNG into the temporary folder, calls Setup with two numbers and a mode, then calls
 * Step until it returns false while reading alpha back. Setup both weights the image by the rule
 * and starts the sweep, so Step only does work after a successful Setup. Run samples row 0 after
 * every step, which lets tests compare the order in which columns finish. WriteRule, Image and
 * Alpha share the fixture's temporary folder and graphics device.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drawing/GraphicsFixture.h"
#include "io/FileManager.h"
#include "io/IoTestFiles.h"
#include "platform/image.h"
#include "utility/TextConversion.h"
#include "utility/TransitionCalculator.h"

namespace {

class TransitionCalculatorTest : public DrawingTest::GraphicsFixture {
protected:
    TransitionCalculatorTest() : GraphicsFixture(64, 32) {}

    void SetUp() override {
        GraphicsFixture::SetUp();
        // Made after the fixture's SetUp so the temporary folder exists; Setup finds rule names
        // like Effect\\gradient.png under Resource/Texture in that folder, where WriteRule puts
        // them.
        m_files = std::make_unique<IO::FileManager>(m_folder.EnginePath() + "bin\\game");
        // A left-to-right gradient from black to white, one column per rule value.
        WriteRule("gradient.png", 256, 2, [](int x, int) { return x; });
    }

    template <typename Red>
    void WriteRule(const std::string& name, int width, int height, Red red) {
        // Pixels are 32-bit with the row stride equal to width * 4, the pitch passed to SavePng
        // below.
        std::vector<std::uint32_t> pixels(width * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[y * width + x] = 0xFF000000u | (std::uint32_t(red(x, y)) << 16);
        const auto file = m_folder.Path() / "Resource" / "Texture" / "Effect" / name;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(Platform::SavePng(file.string(), pixels.data(), width, height, width * 4));
    }

    std::shared_ptr<Platform::GpuTexture> Image(int width, int height, std::uint8_t alpha) {
        Platform::GpuResult result;
        // Every pixel gets the same colour 0x123456, so only the alpha byte differs between pixels
        // and changes as the transition runs.
        auto texture =
            Device().CreateTexture(width, height, Platform::TextureFormat::A8R8G8B8, result);
        const auto locked = texture->Lock();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                reinterpret_cast<std::uint32_t*>(locked.bits + y * locked.pitch)[x] =
                    (std::uint32_t(alpha) << 24) | 0x123456;
        texture->Unlock();
        return texture;
    }

    static int Alpha(Platform::GpuTexture& texture, int x, int y) {
        const auto locked = texture.Lock();
        // With alpha in the top byte of an A8R8G8B8 word, the little-endian layout puts it at byte
        // offset 3 of each 4-byte pixel.
        const int alpha = locked.bits[y * locked.pitch + x * 4 + 3];
        texture.Unlock();
        return alpha;
    }

    // Steps until the transition is over; for each column of row 0, the first step after
    // which it reached `done(alpha, column)`.
    template <typename Done>
    std::vector<int> Run(Utility::TransitionCalculator& calculator, Platform::GpuTexture& image,
                         Done done) {
        // -1 marks a column that never met `done` before Step returned false.
        std::vector<int> finished(image.GetWidth(), -1);
        // A column is sampled only after a Step that returned true, so the step numbers start at 1
        // and the final false call adds no sample.
        for (int step = 1; calculator.Step(); ++step) {
            // Guards against a calculator whose Step never returns false, which would otherwise
            // hang the test.
            if (step > 10000) {
                ADD_FAILURE() << "the transition never ends";
                break;
            }
            for (int x = 0; x < image.GetWidth(); ++x)
                if (finished[x] < 0 && done(Alpha(image, x, 0), x)) finished[x] = step;
        }
        return finished;
    }

    IoTest::TempFolder m_folder;
    std::unique_ptr<IO::FileManager> m_files;
};

TEST_F(TransitionCalculatorTest, SetupWeightsAlphaByTheRuleOnlyOverTheCommonArea) {
    auto image = Image(300, 3, 200);  // wider and higher than the rule image
    Utility::TransitionCalculator calculator;
    // The rule is 256 by 2 and the image 300 by 3, so only the top-left 256 by 2 area is weighted.
    calculator.Setup(image.get(), "Effect\\gradient.png", 5, 64, 0);
    for (const int x : {0, 1, 128, 254, 255})
        EXPECT_EQ(Alpha(*image, x, 1), static_cast<int>(x / 255.0 * 200)) << x;
    EXPECT_EQ(Alpha(*image, 256, 0), 200) << "right of the rule image";
    EXPECT_EQ(Alpha(*image, 10, 2), 200) << "below the rule image";
    while (calculator.Step()) {
    }
    // Pixels outside the rule area keep their alpha through the whole run, not only after Setup.
    EXPECT_EQ(Alpha(*image, 299, 0), 200);
    EXPECT_EQ(Alpha(*image, 10, 2), 200);
}

TEST_F(TransitionCalculatorTest, ConcealSweepsFromLowRuleValuesAndReachesTheWhitest) {
    auto image = Image(256, 2, 255);
    Utility::TransitionCalculator calculator;
    calculator.Setup(image.get(), "Effect\\gradient.png", 8, 32, 0);
    const std::vector<int> gone =
        Run(calculator, *image, [](int alpha, int) { return alpha == 0; });
    for (int x = 0; x < 256; ++x) {
        EXPECT_GT(gone[x], 0) << "column " << x << " never disappeared";
        if (x > 0) {
            // Equal steps are allowed because several neighbouring rule values can reach 0 in the
            // same step.
            EXPECT_GE(gone[x], gone[x - 1]) << "left to right";
        }
    }
    EXPECT_EQ(Alpha(*image, 255, 1), 0) << "rule value 255 is concealed too";
    // Once the run is over, further Step calls keep returning false.
    EXPECT_FALSE(calculator.Step());
}

TEST_F(TransitionCalculatorTest, RevealSweepsFromHighRuleValuesAndRestoresEveryPixel) {
    auto image = Image(256, 2, 255);
    Utility::TransitionCalculator calculator;
    calculator.Setup(image.get(), "Effect\\gradient.png", 4, 16, 1);
    const std::vector<int> back =
        Run(calculator, *image, [](int alpha, int) { return alpha == 255; });
    for (int x = 1; x < 256; ++x) {
        // Columns that only reached 255 at the end of the run, or never, are left out of the order
        // check.
        if (back[x] > 0 && back[x - 1] > 0) {
            EXPECT_LE(back[x], back[x - 1]) << "right to left";
        }
    }
    for (int x = 0; x < 256; ++x) EXPECT_EQ(Alpha(*image, x, 0), 255) << "column " << x;
}

TEST_F(TransitionCalculatorTest, SpeedBandAndMissingRule) {
    WriteRule("black.png", 1, 1, [](int, int) { return 0; });
    auto image = Image(1, 1, 255);
    Utility::TransitionCalculator calculator;
    calculator.Setup(image.get(), "Effect\\black.png", 100, 8, 1);
    // In mode 1 a rule value of 0 sets the pixel to alpha 0 straight after Setup.
    EXPECT_EQ(Alpha(*image, 0, 0), 0);
    for (const int alpha : {100, 200, 255}) {
        EXPECT_TRUE(calculator.Step());
        // Each step adds 100 and the result is clamped: 0, 100, 200, then 300 cut to 255.
        EXPECT_EQ(Alpha(*image, 0, 0), alpha);
    }
    EXPECT_FALSE(calculator.Step());

    for (const int mode : {0, 1}) {
        auto fresh = Image(16, 1, 255);
        // Setup is called again on the same calculator to show that it restarts the run with the
        // new image and settings.
        calculator.Setup(fresh.get(), "Effect\\gradient.png", 10, 0, mode);
        EXPECT_FALSE(calculator.Step()) << "band width 0, mode " << mode;
    }

    // Cleared so that Log() holds only the message from the failed Setup below, which names the
    // missing file.
    m_debug.GetDialog()->OnClear();
    EXPECT_FALSE(calculator.Setup(image.get(), "Effect\\none.png", 10, 8, 0));
    // A failed Setup also stops the run the calculator held from its earlier Setup.
    EXPECT_FALSE(calculator.Step());
    EXPECT_EQ(Log(), Utility::Utf8ToString("ファイルが見つかりません。(none.png)\r\n"));
    Utility::TransitionCalculator idle;
    // A null image makes Setup fail even with a rule file that exists.
    EXPECT_FALSE(idle.Setup(nullptr, "Effect\\gradient.png", 10, 8, 0));
    EXPECT_FALSE(idle.Step());
}

}  // namespace
