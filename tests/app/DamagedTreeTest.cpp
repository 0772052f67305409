// The built sample game started from a copy of a game tree with a file removed or damaged, as
// a player's install may be: whatever its dialog layout lost, every question and notice can be
// answered, and the window's close (alt+F4) then "yes" ends the game.
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWindowFixture.h"
#include "io/PackedFile.h"
#include "platform/HangUpByDefault.h"
#include "utility/TextConversion.h"

namespace AppTest {
namespace {

namespace fs = std::filesystem;

// Which bytes of a file are inverted.
enum class Inverted {
    kMiddle,   // 64 in its middle
    kButtons,  // the upper two of the x of "adv_yes" and "adv_no": both far off the screen
};

struct Damage {
    const char* what;
    const char* tree;     // below the build folder
    const char* removed;  // a file of the tree, or null
    // A file of the tree, or "<archive of the tree>:<entry>", with bytes inverted; or null.
    const char* inverted;
    Inverted which;
    const char* told;  // what the box at start names; null: nothing is told
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

const Damage kDamages[] = {
    {"LooseWithoutTheDialogLayout", "game", "Resource/Layout/Dialog.tslay", nullptr,
     Inverted::kMiddle, nullptr},
    {"PackedWithoutObjects", "game-packed", "Resource/Object.pkd", nullptr, Inverted::kMiddle,
     "Object.pkd"},
    {"PackedWithoutLayouts", "game-packed", "Resource/Layout.pkd", nullptr, Inverted::kMiddle,
     "Layout.pkd"},
    {"PackedWithADamagedYesButton", "game-packed", nullptr,
     "Resource/Object.pkd:object/ui/adv_yes.tsobj", Inverted::kMiddle, nullptr},
    {"LooseWithTheButtonsOffTheScreen", "game", nullptr, "Resource/Layout/Dialog.tslay",
     Inverted::kButtons, nullptr},
    {"PackedWithTheButtonsOffTheScreen", "game-packed", nullptr,
     "Resource/Layout.pkd:layout/dialog.tslay", Inverted::kButtons, nullptr},
};

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of a built tree in a folder of its own: folders made, files linked (the game only
// reads them), then the damage done.
class DamagedTree {
public:
    explicit DamagedTree(const Damage& damage) {
        const fs::path built = fs::path(TESSEL_BUILD_DIR) / damage.tree;
        for (const auto& entry : fs::recursive_directory_iterator(built)) {
            const fs::path copy = m_root.Path() / fs::relative(entry.path(), built);
            if (entry.is_directory())
                fs::create_directories(copy);
            else
                fs::create_symlink(entry.path(), copy);
        }
        if (damage.removed) fs::remove(m_root.Path() / damage.removed);
        if (damage.inverted) Invert(damage.inverted, damage.which);
    }
    std::string Executable() const { return (m_root.Path() / "bin" / "quenvale").string(); }

private:
    // Inverts bytes of a loose file or of an archive entry (stored inverted, so a byte inverted
    // there is inverted when read), in a copy of the file.
    void Invert(const std::string& target, Inverted which) {
        const std::size_t colon = target.find(':');
        const fs::path file = m_root.Path() / target.substr(0, colon);
        std::string bytes = Bytes(file);
        std::string content = bytes;  // as the game reads it
        std::uint64_t base = 0;
        if (colon != std::string::npos) {
            IO::PackedFile packed;
            ASSERT_TRUE(packed.Open(file.string()));
            const std::string entry = target.substr(colon + 1);
            const auto found = packed.GetIndex().find(entry);
            ASSERT_NE(found, packed.GetIndex().end()) << entry;
            base = found->second.GetPosition();
            std::unique_ptr<unsigned char[]> decoded;
            std::size_t length = 0;
            ASSERT_TRUE(packed.Read(entry, decoded, length));
            content.assign(reinterpret_cast<const char*>(decoded.get()), length);
        }
        std::vector<std::uint64_t> offsets;
        if (which == Inverted::kMiddle) {
            ASSERT_GE(content.size(), 64u);
            for (std::uint64_t at = (content.size() - 64) / 2; offsets.size() < 64; ++at)
                offsets.push_back(at);
        } else {
            // A layout's button entry: x, y, the type word "button", then its object file.
            const std::string word("\x06\0\0\0button", 10);
            for (const char* button : {"adv_yes", "adv_no"}) {
                const std::size_t name = content.find(std::string(button) + ".tsobj");
                ASSERT_NE(name, std::string::npos) << button;
                ASSERT_GE(name, 22u);
                ASSERT_EQ(content.substr(name - 14, word.size()), word) << button;
                offsets.push_back(name - 20);
                offsets.push_back(name - 19);
            }
        }
        for (const std::uint64_t at : offsets) {
            ASSERT_LT(base + at, bytes.size());
            bytes[base + at] = static_cast<char>(~bytes[base + at]);
        }
        fs::remove(file);
        std::ofstream(file, std::ios::binary).write(bytes.data(), bytes.size());
    }

    IoTest::TempFolder m_root;
};

class DamagedTreeTest : public GameWindowFixture, public testing::WithParamInterface<Damage> {
protected:
    void SetUp() override {
        Platform::SetQuestionHandler([this](const std::string&, const std::string& text) {
            m_questions.push_back(text);
            return m_answer;
        });
        GameWindowFixture::SetUp();
    }
    void TearDown() override {
        GameWindowFixture::TearDown();
        Platform::SetQuestionHandler({});
    }

    DamagedTree m_tree{GetParam()};
    // Replaces the built tree the fixture names.
    Platform::ManualExecutablePath m_damagedExecutable{m_tree.Executable()};
    std::vector<std::string> m_questions;
    bool m_answer = false;
};

// The question is asked where the dialog's layout cannot show it with its buttons, in the
// system's box, and answered there; "no" keeps the game, "yes" ends it.
TEST_P(DamagedTreeTest, EveryQuestionAndNoticeIsAnsweredAndTheGameCanBeQuit) {
    const Damage& damage = GetParam();
    if (damage.told) {
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_NE(m_boxes.front().find(damage.told), std::string::npos) << m_boxes.front();
    } else {
        EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
    }
    m_boxes.clear();

    // A notice, as a quick save that failed tells it.
    Manager().ShowNotice("SaveBusy", "SaveBusy-text");
    Passes(3);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"SaveBusy-text"});
    EXPECT_EQ(DialogId(), "") << "closed once read";
    m_boxes.clear();

    const std::string quit = Utility::Utf8ToString("ゲームを終了しますか？");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        m_answer = yes;
        m_questions.clear();
        Frame().PostClose();  // alt+F4
        for (int i = 0; i < 120 && Alive() && m_questions.empty(); ++i) Pass();
        ASSERT_EQ(m_questions.size(), 1u);
        EXPECT_NE(m_questions.front().find(quit), std::string::npos);
        Passes(5);
        EXPECT_EQ(Alive(), !yes);
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, DamagedTreeTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.what);
                         });

class SystemBoxEndTest : public DamagedTreeTest {
protected:
    TestSupport::HangUpByDefault m_hangUpByDefault;
};

// The system ends the game (SIGTERM, or a hang-up) while a notice waits in the system's box: the
// box closes unread, and the notice is told at the end on standard error, as the dialog's own
// notice is when the end comes over it.
TEST_P(SystemBoxEndTest, ANoticeTheSystemsEndClosesIsToldAtTheEnd) {
    for (const bool hangUp : {false, true}) {
        SCOPED_TRACE(hangUp ? "a hang-up" : "SIGTERM");
        if (!Alive()) StartGame();
        int shown = 0;
        // The system's end comes while the notice is open; other boxes are kept for the check
        // at the end of the test.
        Platform::SetMessageBoxHandler(
            [&](const std::string&, const std::string& text, Platform::MessageBoxIcon) {
                if (text != "SaveBusy-text") return m_boxes.push_back(text);
                ++shown;
                if (hangUp)
                    std::raise(SIGHUP);
                else
                    Platform::InjectTerminate();
            });
        testing::internal::CaptureStderr();
        Manager().ShowNotice("SaveBusy", "SaveBusy-text");
        for (int i = 0; i < 10 && Alive(); ++i) Pass();
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(shown, 1);
        ASSERT_FALSE(Alive()) << "the game ended";
        EXPECT_NE(told.find("SaveBusy-text"), std::string::npos) << told;
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, SystemBoxEndTest, testing::Values(kDamages[0]),
                         [](const testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
}  // namespace AppTest
