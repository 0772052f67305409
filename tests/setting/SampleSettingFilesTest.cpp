// Every resource file the sample's settings name is in the built game tree, found the way the
// engine finds it. A name with no file only shows while the game runs, as a log line and a
// missing cursor, indicator, window or sound.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "io/FileManager.h"
#include "platform/files.h"
#include "setting/SettingManager.h"

namespace {

using Files = IO::FileManager;

// Appends the name directly to the folder string for the given kind; no separator is added here.
std::string InFolder(int kind, const std::string& name) {
    return Files::GetInstance()->GetPath(kind) + name;
}
// Layout names in the settings carry no extension, so ".tslay" is appended: a name "title" becomes
// the layout folder followed by "title.tslay".
std::string Layout(const std::string& name) { return InFolder(Files::Layout, name + ".tslay"); }
// Cursors sit in the texture folder's UI subfolder, written with a backslash; the joined path is
// turned into a native one before the file check below.
std::string Cursor(const std::string& name) { return InFolder(Files::Texture, "UI\\" + name); }
std::string Picture(const std::string& name) { return InFolder(Files::Texture, name); }
// Movie names also lack their extension: "op" becomes the movie folder followed by "op.dat".
std::string Movie(const std::string& name) { return InFolder(Files::Movie, name + ".dat"); }
// Sound effect paths are not built here but taken from SoundManager::MakeSoundPath with first
// argument 1.
std::string Effect(const std::string& name) { return Audio::SoundManager::MakeSoundPath(1, name); }

// One setting to check: field labels it in a failure message, name is the value loaded from the
// settings, and path turns that value into the file that must exist.
struct Named {
    std::string field;
    std::string name;
    std::function<std::string(const std::string&)> path;
};

TEST(SampleSettingFilesTest, EveryNamedFileIsInTheBuiltTree) {
    // The FileManager is rooted at the built game executable, so every folder the path helpers ask
    // for lies inside the built tree; it is made before the settings load and lives for the whole
    // test.
    Files files(*Platform::FromNativePath(TESSEL_BUILD_DIR "/game/bin/quenvale"));
    Setting::SettingManager settings;
    // ASSERT ends the test on a throw, because every check below reads loaded values.
    ASSERT_NO_THROW(settings.Load());
    const Setting::SystemSetting& system = settings.m_systemSetting;
    const Setting::TipsSetting& tips = settings.m_tipsSetting;
    std::vector<Named> named = {
        {"System.AutoMode", system.autoMode, Layout},
        {"System.SkipMode", system.skipMode, Layout},
        {"System.JumpMode", system.jumpMode, Layout},
        {"System.CgClick", system.cgClick, Layout},
        {"System.CursorArrow", system.cursorArrow, Cursor},
        {"System.CursorHand", system.cursorHand, Cursor},
        {"System.CursorIBeam", system.cursorIBeam, Cursor},
        {"System.SaveLoadSe", system.saveLoadSe, Effect},
        {"System.DialogSe", system.dialogSe, Effect},
        {"System.SelectBoxSe", system.selectBoxSe, Effect},
        {"System.LoveUpSe", system.loveUpSe, Effect},
        {"System.OpeningMovieName", system.openingMovieName, Movie},
        {"Tips.Object", tips.object, Layout},
        {"Tips.OpenSEFile", tips.openSEFile, Effect},
        {"Tips.CloseSEFile", tips.closeSEFile, Effect},
        {"Dialog.Object", settings.m_dialogueSetting.object, Layout},
        {"Special.SelectSe", settings.m_specialSetting.selectSe, Effect},
        {"TextEdit.TextureFile", settings.m_textEditSetting.textureFile, Picture},
    };
    // Text boxes form a list of any length, so each entry adds its two names, labelled with its
    // type, for example "TextBox dialogue Object".
    for (const auto& box : settings.m_textBoxSetting.textBox) {
        named.push_back({"TextBox " + box.type + " Object", box.object, Layout});
        named.push_back({"TextBox " + box.type + " IconFile", box.iconFile, Layout});
    }

    for (const Named& entry : named) {
        if (entry.name.empty()) continue;  // the engine loads nothing for an empty name
        const std::string path = entry.path(entry.name);
        // A path with no native form fails the same expectation as a missing file; the message
        // gives the field, the value and the path.
        const auto native = Platform::ToNativePath(path);
        EXPECT_TRUE(native && Platform::FileExists(*native))
            << entry.field << " names \"" << entry.name << "\", but " << path << " is missing";
    }
}

}  // namespace
