// The sample game's object, layout and frame descriptions compile, and its layouts load every
// part through the engine's loaders (pictures are left out: parts then simply have no quads).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "objects/Character.h"
#include "objects/LayoutLoader.h"
#include "objects/ObjectLoader.h"
#include "objects/ObjectsFixture.h"
#include "objects/SelectObject.h"
#include "objects/StopMotionAnimation.h"
#include "variable/Preference.h"

namespace {

namespace fs = std::filesystem;

// TESSEL_SOURCE_DIR comes from the build; the sample descriptions are read from the source tree
// and compiled into the scratch tree.
const fs::path kSample = fs::path(TESSEL_SOURCE_DIR) / "sample";

class SampleObjectsTest : public ObjectsTest::ObjectsFixture {
protected:
    // Compiles every description under `from` into the tree under `to`, the extension
    // replaced by `extension`.
    void CompileFolder(const fs::path& from, const std::string& to, const std::string& extension) {
        // Walks subfolders too and keeps them in the target path: a description at
        // Character/hero.txt under the objects folder becomes
        // Resource/Object/Character/hero.tsobj, the file loaded at the end of the test. Files
        // without the .txt extension are skipped, and generic_string keeps forward slashes on
        // every platform.
        for (const auto& entry : fs::recursive_directory_iterator(from)) {
            if (entry.path().extension() != ".txt") continue;
            std::ifstream in(entry.path());
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            const fs::path relative = fs::relative(entry.path(), from).replace_extension(extension);
            WriteCompiled(to + "/" + relative.generic_string(), text);
        }
    }
};

TEST_F(SampleObjectsTest, LayoutsLoadEveryPart) {
    CompileFolder(kSample / "objects", "Resource/Object", ".tsobj");
    CompileFolder(kSample / "layouts", "Resource/Layout", ".tslay");

    Objects::LayoutObject title;
    Objects::LayoutLoader().Load("title", title);
    // The part counts fix the sample's contents: adding or removing a part of these layouts means
    // updating these numbers.
    EXPECT_EQ(title.GetParts().size(), 11u);
    EXPECT_NE(dynamic_cast<Controls::Button*>(title.FindPart("title_GameEnd")), nullptr);
    EXPECT_NE(dynamic_cast<Controls::Accessory*>(title.FindPart("title_check_5")), nullptr);

    Objects::LayoutObject names;
    Objects::LayoutLoader().Load("Nameentry", names);
    EXPECT_EQ(names.GetParts().size(), 7u);
    EXPECT_NE(dynamic_cast<Controls::Button*>(names.FindPart("nameentry_reset")), nullptr);
    EXPECT_NE(dynamic_cast<Controls::Button*>(names.FindPart("!_back")), nullptr) << "the way back";
    EXPECT_NE(names.FindPart("textbox_firstname"), nullptr);

    Objects::LayoutObject scene;
    Objects::LayoutLoader().Load("test_scene", scene);
    EXPECT_EQ(scene.GetParts().size(), 5u);
    EXPECT_NE(dynamic_cast<Controls::Scrollbar*>(scene.FindPart("history_bar")), nullptr);
    EXPECT_NE(scene.FindPart("scene_start"), nullptr);
    // The log is read after all three loads, so an initialize error in any of them fails here.
    EXPECT_EQ(Log().find("layout object initialize error"), std::string::npos) << Log();

    // The choice list of style 1 gets a box per choice.
    WritePicture("Resource/Texture/UI/select_box.png", 480, 192);
    Variable::Preference preference;
    m_settings.m_selectSetting.font.Name = "IPAGothic";
    m_settings.m_selectSetting.font.size = 14;
    Objects::SelectObject choices;
    // Style 1 with three choices; the third box, index 2, must carry a select button.
    choices.Show({"a", "b", "c"}, 1, {1, 1, 1});
    EXPECT_EQ(choices.m_boxes.size(), 3u);
    EXPECT_NE(choices.m_boxes[2]->GetSelectButton(), nullptr);
    choices.Finalize();

    // LoadObject takes an engine path with backslashes under the scratch tree's EnginePath, unlike
    // the forward slashes used when writing the files.
    auto hero = Objects::ObjectLoader().LoadObject(m_folder.EnginePath() +
                                                   "Resource\\Object\\Character\\hero.tsobj");
    auto* character = dynamic_cast<Objects::Character*>(hero.get());
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->m_face.m_sets.size(), 2u);
    // at throws if the eyes have fewer than two sets, so a short sample fails the test instead of
    // reading past the end.
    EXPECT_EQ(character->m_eyes.m_sets.at(1)->m_frames.size(), 3u);
}

// The frame description is compiled from sparks.frm.txt into sparks.frm beside a 256 x 128
// picture, and Load is given only the base name; the frame count comes from the description, the
// quad from the picture.
TEST_F(SampleObjectsTest, FrameFileLoads) {
    std::ifstream in(kSample / "images" / "Animation" / "sparks.frm.txt");
    WriteCompiled("Resource/Texture/Animation/sparks.frm",
                  {std::istreambuf_iterator<char>(in), {}});
    WritePicture("Resource/Texture/Animation/sparks.png", 256, 128);
    Objects::StopMotionAnimation sparks;
    ASSERT_TRUE(sparks.Load("sparks"));
    EXPECT_EQ(sparks.m_frameCount, 8);
    EXPECT_NE(sparks.m_quad, nullptr);
}

}  // namespace
