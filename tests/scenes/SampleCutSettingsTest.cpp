// The sample on a settings file cut short: the game goes on after the box, the quit question
// can be seen and answered whatever record the cut left unread, and the save data is the
// player's own once the System record, which names its folder, was read whole.
#include <gtest/gtest.h>

#include <boost/archive/archive_exception.hpp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "io/DataBaseManager.h"
#include "objects/Dialog.h"
#include "scenes/SampleGameFixture.h"

namespace ScenesTest {
namespace {

struct Cut {
    const char* what;
    // The file ends right before the first `marker` after the first `after` (0: at byte
    // `bytes`, as the player's file was cut).
    const char* after;
    const char* marker;
    std::size_t bytes;
    bool systemRead;
    // Characters of the marker's element kept past the marker: a cut inside its value.
    std::size_t into = 0;
};

class SampleCutSettingsTest : public SampleGameTest, public testing::WithParamInterface<Cut> {
protected:
    // The engine starts on the cut file alone, with the settings' defaults where it stops.
    void SetUp() override {}
    static std::string BuiltSettings() {
        std::ifstream file(TESSEL_BUILD_DIR "/game/bin/Preference.xml", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static std::size_t CutPoint(const std::string& whole, const Cut& cut) {
        if (!cut.marker) return cut.bytes;
        const std::size_t from = cut.after ? whole.find(cut.after) : 0;
        const std::size_t at = from == std::string::npos ? from : whole.find(cut.marker, from);
        if (at == std::string::npos || cut.into == 0) return at;
        return at + std::strlen(cut.marker) + cut.into;
    }
};

TEST_P(SampleCutSettingsTest, TheQuitQuestionIsAskedAndTheSaveDataKept) {
    const Cut& cut = GetParam();
    const std::string whole = BuiltSettings();
    const std::size_t at = CutPoint(whole, cut);
    ASSERT_LT(at, whole.size());
    UseBuiltTree();
    std::istringstream document(whole.substr(0, at));
    EXPECT_THROW(m_settings.Read(document), boost::archive::archive_exception);
    ASSERT_FALSE(m_settings.m_systemSetting.startSceneName.empty());
    m_settings.m_systemSetting.startSceneName = Scenes::TitleScene::kClassName;
    StartScenes();

    EXPECT_EQ(IO::DataBaseManager::GetInstance()->m_saveData.IsOpen(), cut.systemRead)
        << "the save data is opened once its folder is known";
    Tick(30);
    ASSERT_NE(Manager().GetCurrentScene(), nullptr);

    Manager().RequestQuit();  // a close of the window, or おわる
    Tick(30);
    Objects::Dialog* dialog = Manager().GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->m_message.m_text.find(Sjis("ゲームを終了しますか？")), std::string::npos)
        << dialog->m_message.m_text;
    EXPECT_GT(dialog->m_message.GetWidth(), 0) << "the question draws";
    // A value the cut left incomplete is not taken: the question stands in the frame in
    // letters that can be read.
    const Objects::Object* frame = dialog->m_layout.FindPart("dialog_box");
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(dialog->m_message.m_x, frame->m_x) << "the question starts inside the frame";
    EXPECT_GE(dialog->m_message.GetHeight(), 12) << "the question's letters are readable";
    Objects::Object* yes = dialog->m_layout.FindPart("adv_yes");
    ASSERT_NE(yes, nullptr) << "the question can be answered";
    Click({static_cast<int>(yes->m_x) + yes->GetWidth() / 2,
           static_cast<int>(yes->m_y) + yes->GetHeight() / 2});
    ASSERT_EQ(Manager().GetDialog(), dialog);
    EXPECT_EQ(dialog->m_pressed, Objects::Dialog::kYes) << "はい takes the click";
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, SampleCutSettingsTest,
    testing::Values(Cut{"InsideTheSystemRecord", nullptr, "<Pack>", 0, false},
                    Cut{"RightAfterTheSystemRecord", nullptr, "<Position ", 0, true},
                    Cut{"After3000Bytes", nullptr, nullptr, 3000, true},
                    Cut{"InsideTheDialogsFont", "<Dialog ", "<Size>", 0, true},
                    Cut{"InsideTheDialogsFontSize", "<Dialog ", "<Size>", 0, true, 1},
                    Cut{"InsideTheDialogsX", "<Dialog ", "<X>", 0, true, 1},
                    Cut{"InsideTheDialogsQuestions", "<Messages ", "<Title>", 0, true},
                    Cut{"RightAfterTheDialogRecord", nullptr, "<Voice ", 0, true}),
    [](const testing::TestParamInfo<Cut>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace ScenesTest
