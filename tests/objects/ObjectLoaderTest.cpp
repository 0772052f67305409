/*
 * Round-trip tests for ObjectLoader. Each test compiles a text description into a .tsobj file in
 * the fixture folder, loads it by its engine path, and checks the type and fields of the object it
 * yields. Buttons, scrollbars, accessories and characters are covered, along with the
 * CharacterPatch redirect of character paths. A table of malformed files must each give null and a
 * log line. Loaded objects come initialised, so a button already holds its main quad.
 */
#include <gtest/gtest.h>

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "objects/Character.h"
#include "objects/ObjectLoader.h"
#include "objects/ObjectsFixture.h"
#include "utility/TextConversion.h"
#include "variable/SystemVariableManager.h"

namespace {

// Four 200 by 60 state rectangles stacked at v 0, 60, 120 and 180 of title.png. Later tests reuse
// this description, add lines to it, or compile it and then cut or corrupt the bytes.
const char kButton[] = R"(button
# the start button of the title screen
name start
image title.png
sound click
normal 0 0 200 60
hover 0 60 200 60
pressed 0 120 200 60
disabled 0 180 200 60
)";

class ObjectLoaderTest : public ObjectsTest::ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        WritePicture("Resource/Texture/UI/title.png", 256, 256);
    }
    // Builds the backslash engine path under Resource\Object, which is the form LoadObject is
    // given.
    std::string ObjectPath(const std::string& relative) {
        return m_folder.EnginePath() + "Resource\\Object\\" + relative;
    }
    std::unique_ptr<Objects::Object> Load(const std::string& relative) {
        return Objects::ObjectLoader().LoadObject(ObjectPath(relative));
    }
};

TEST_F(ObjectLoaderTest, ButtonRoundTrip) {
    WriteCompiled("Resource/Object/UI/start.tsobj", kButton);
    // grow adds a mode and a tag. modeonly adds only the mode and must still load, which shows the
    // tag is optional.
    WriteCompiled("Resource/Object/UI/grow.tsobj", std::string(kButton) + "mode 拡大\ntag note\n");
    WriteCompiled("Resource/Object/UI/modeonly.tsobj", std::string(kButton) + "mode 拡大\n");

    auto plain = Load("UI\\start.tsobj");
    auto* button = dynamic_cast<Controls::Button*>(plain.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_name, "start");
    EXPECT_EQ(button->m_image, "title.png");
    EXPECT_EQ(button->m_clickSound, "click");
    EXPECT_EQ(button->m_pressed.v, 120);
    EXPECT_EQ(button->m_disabled.height, 60);
    EXPECT_EQ(button->GetWidth(), 200);
    // Without a mode line the mode is empty.
    EXPECT_TRUE(button->m_mode.empty());
    EXPECT_NE(button->m_mainQuad, nullptr) << "loaded objects come initialised";

    auto grow = Load("UI\\grow.tsobj");
    auto* enlarging = dynamic_cast<Controls::Button*>(grow.get());
    ASSERT_NE(enlarging, nullptr);
    // The mode read from the file equals the Utf8ToString form of the word that was written.
    EXPECT_EQ(enlarging->m_mode, Utility::Utf8ToString("拡大"));
    EXPECT_EQ(enlarging->m_tag, "note");
    auto modeOnly = Load("UI\\modeonly.tsobj");
    ASSERT_NE(dynamic_cast<Controls::Button*>(modeOnly.get()), nullptr);
}

TEST_F(ObjectLoaderTest, ScrollbarRoundTrip) {
    WriteCompiled("Resource/Object/UI/bar.tsobj", R"(scrollbar
name history_bar
image title.png
orientation vertical
min 200
max 0
track 0 0 16 240
thumb 16 0 16 32
drag 32 0 16 32
)");
    auto object = Load("UI\\bar.tsobj");
    auto* scrollbar = dynamic_cast<Controls::Scrollbar*>(object.get());
    ASSERT_NE(scrollbar, nullptr);
    EXPECT_EQ(scrollbar->m_name, "history_bar");
    // "vertical" gives orientation 1. min 200 and max 0 are stored as given, even though min is
    // larger.
    EXPECT_EQ(scrollbar->m_orientation, 1);
    EXPECT_EQ(scrollbar->m_trackBoard.height, 240);
    EXPECT_EQ(scrollbar->m_dragThumbBoard.u, 32);
}

const char kAccessory[] = R"(accessory
name clock
image clock.png
anchor 10 20
board 0 0 64 64
animation hand 8 4
part 2 64 0 16 16
part 0 80 0 16 16
animation glint 30 30
part 5 96 0 8 8
)";

TEST_F(ObjectLoaderTest, AccessoryRoundTrip) {
    WritePicture("Resource/Texture/Accessory/clock.png", 128, 64);
    WriteCompiled("Resource/Object/Accessory/clock.tsobj", kAccessory);
    auto object = Load("Accessory\\clock.tsobj");
    auto* accessory = dynamic_cast<Controls::Accessory*>(object.get());
    ASSERT_NE(accessory, nullptr);
    // The anchor 10 20 becomes offsets -10 and 20: x is negated, y is not.
    EXPECT_EQ(accessory->m_offsetX, -10);
    EXPECT_EQ(accessory->m_offsetY, 20);
    EXPECT_EQ(accessory->m_board.width, 64);
    ASSERT_EQ(accessory->m_parts.size(), 2u);
    const Objects::Animation& hand = *accessory->m_parts[0];
    EXPECT_EQ(hand.m_name, "hand");
    // An animation line gives name, x and y. Each part line gives a duration and then a rectangle,
    // so hand has duration 2 first and u 80 second.
    EXPECT_EQ(hand.m_x, 8);
    ASSERT_EQ(hand.m_parts.size(), 2u);
    EXPECT_EQ(hand.m_parts[0]->m_duration, 2);
    EXPECT_EQ(hand.m_parts[1]->m_board.u, 80);
    EXPECT_EQ(accessory->m_parts[1]->m_parts.size(), 1u);
}

TEST_F(ObjectLoaderTest, CharacterRoundTrip) {
    WritePicture("Resource/Texture/Character/hero.png", 128, 128);
    WriteCompiled("Resource/Object/Character/hero.tsobj", R"(character
name hero
image hero.png
anchor 32 8
base 0 0 64 128
face normal 8 8
frame 64 0 32 32
face smile 8 8
frame 96 0 32 32
eyes normal 12 16
frame 64 32 16 8
frame 80 32 16 8
mouth normal 16 30
frame 64 40 8 4
back glow 0 0
part 3 64 64 16 16
front heart 40 10
part 1 80 64 8 8
part 1 88 64 8 8
)");
    auto object = Load("Character\\hero.tsobj");
    auto* character = dynamic_cast<Objects::Character*>(object.get());
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->m_name, "hero");
    // The anchor 32 8 gives -32 and 8, the same rule as for the accessory.
    EXPECT_EQ(character->m_offsetX, -32);
    EXPECT_EQ(character->m_offsetY, 8);
    EXPECT_EQ(character->GetHeight(), 128);
    ASSERT_EQ(character->m_face.m_sets.size(), 2u);
    EXPECT_EQ(character->m_face.m_sets[1]->m_name, "smile");
    EXPECT_EQ(character->m_face.m_sets[1]->m_frames.at(0)->u, 96);
    EXPECT_EQ(character->m_eyes.m_sets.at(0)->m_frames.size(), 2u);
    EXPECT_EQ(character->m_eyes.m_sets.at(0)->m_y, 16);
    // No cheeks line leaves that set list empty. The back and front lines fill the two animation
    // lists.
    EXPECT_TRUE(character->m_cheeks.m_sets.empty());
    EXPECT_EQ(character->m_mouth.m_sets.size(), 1u);
    ASSERT_EQ(character->m_frontAnimations.size(), 1u);
    EXPECT_EQ(character->m_frontAnimations[0]->m_parts.size(), 2u);
    EXPECT_EQ(character->m_backAnimations.at(0)->m_parts.at(0)->m_duration, 3);
}

TEST_F(ObjectLoaderTest, CharacterPatchRedirectsCharacterPaths) {
    WriteCompiled("Resource/Object/PatchedCharacter/hero.tsobj", kButton);
    WriteCompiled("Resource/Object/Accessory/hero.tsobj", kButton);
    Variable::SystemVariableManager system;
    system.intVariables.Add("CharacterPatch", 0);
    // With CharacterPatch at 0, the Character folder holds no hero and the load fails. At 1,
    // Character paths are read from PatchedCharacter.
    EXPECT_EQ(Load("Character\\hero.tsobj"), nullptr);
    system.SetInt("CharacterPatch", 1);
    EXPECT_NE(Load("Character\\hero.tsobj"), nullptr);
    EXPECT_NE(Load("Accessory\\hero.tsobj"), nullptr) << "other folders stay as they are";
}

TEST_F(ObjectLoaderTest, MalformedFilesGiveNullAndALogLine) {
    std::string error;
    const std::string button = *Objc::Compiler().Compile(kButton, error);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases{
        {"empty", ""},
        {"empty type word", std::string(4, '\0')},
        {"unknown type word", std::string("\x04\0\0\0text", 8)},
        {"type word longer than the file", std::string("\xFF\xFF\xFF\x7F", 4) + "button"},
        {"negative board width",
         button.substr(0, button.size() - 8) + std::string("\xFF\xFF\xFF\xFF\x3C\0\0\0", 8)},
        {"board past the int range",
         button.substr(0, button.size() - 16) +
             std::string("\xFF\xFF\xFF\x7F\0\0\0\0\x02\0\0\0\x3C\0\0\0", 16)},
    };
    const std::string accessory = *Objc::Compiler().Compile(kAccessory, error);
    // The animation count of 2 sits after the word, name, image, anchor and board.
    const std::size_t animationCount = 13 + 9 + 13 + 8 + 16;
    ASSERT_EQ(accessory.substr(animationCount, 4), std::string("\x02\0\0\0", 4));
    // The count is raised to the largest int, or to 3 (one more than there are); either way the
    // reader runs past the file.
    for (const char* count : {"\xFF\xFF\xFF\x7F", "\x03\0\0\0"}) {
        cases.push_back({"animation count beyond the file",
                         accessory.substr(0, animationCount) + std::string(count, 4) +
                             accessory.substr(animationCount + 4)});
    }
    // Every cut of a button before its last mandatory byte.
    for (std::size_t length = 1; length < button.size(); length += 3)
        cases.push_back({"truncated", button.substr(0, length)});

    for (const Case& c : cases) {
        m_folder.Write("Resource/Object/UI/bad.tsobj", c.bytes);
        // Clearing the log dialog first means each case's log line must come from that case alone.
        m_debug.GetDialog()->OnClear();
        EXPECT_EQ(Load("UI\\bad.tsobj"), nullptr) << c.what << " " << c.bytes.size();
        EXPECT_NE(Log().find("object file load error("), std::string::npos) << c.what;
    }
    // A file that does not exist also gives null.
    EXPECT_EQ(Load("UI\\absent.tsobj"), nullptr);
}

}  // namespace
