/*
 * Checks TextBoxSetting::Find: null for an empty list or an unknown name, matching only the whole
 * name with case respected, and the first of duplicate types winning.
 */
#include <gtest/gtest.h>

#include "setting/TextBoxSetting.h"

namespace {

TEST(TextBoxSetting, FindReturnsTheFirstDefinitionOfAName) {
    Setting::TextBoxSetting setting;
    EXPECT_EQ(setting.Find("dialogue"), nullptr);

    setting.textBox.resize(3);
    setting.textBox[0].type = "monologue";
    setting.textBox[1].type = "dialogue";
    setting.textBox[2].type = "dialogue";
    EXPECT_EQ(setting.Find("dialogue"), &setting.textBox[1]);
    EXPECT_EQ(setting.Find("Dialogue"), nullptr);
    EXPECT_EQ(setting.Find("dialog"), nullptr);
}

}  // namespace
