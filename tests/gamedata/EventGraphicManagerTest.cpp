/*
 * MarkSeen takes an image file name and sets the system variable with the same stem to 1. This
 * happens only when the name ends in lower-case .png, the stem is registered, and the variable is
 * 0. Clear empties the registry, after which no name marks anything.
 */
#include <gtest/gtest.h>

#include "gamedata/EventGraphicManager.h"
#include "variable/SystemVariableManager.h"

namespace {

TEST(EventGraphicManager, MarksOnlyRegisteredUnseenPicturesShownAsPng) {
    Variable::SystemVariableManager system;
    system.intVariables.Add("EV01", 0);
    system.intVariables.Add("EV02", 2);
    system.intVariables.Add("EV03", 0);
    GameData::EventGraphicManager events;

    events.MarkSeen("EV01.png");  // the registry starts empty
    EXPECT_EQ(Variable::GetIntVariable("EV01", &system), 0);

    for (const char* name : {"EV01", "EV02"})
        events.Register(name, std::make_unique<GameData::EventGraphicManager::Entry>());
    // None of these is a registered stem followed by .png. A bare stem, another extension, an
    // upper-case suffix, an empty stem and an unregistered stem are all ignored.
    for (const char* image : {".png", "EV01", "EV01.jpg", "EV01.PNG", "EV03.png", "EV02.png"})
        events.MarkSeen(image);
    EXPECT_EQ(Variable::GetIntVariable("EV01", &system), 0);
    EXPECT_EQ(Variable::GetIntVariable("EV02", &system), 2);  // seen stays seen
    EXPECT_EQ(Variable::GetIntVariable("EV03", &system), 0);  // not registered

    events.MarkSeen("EV01.png");
    EXPECT_EQ(Variable::GetIntVariable("EV01", &system), 1);
    // After Clear, nothing is registered, so the variable that was reset to 0 stays 0.
    events.Clear();
    system.SetInt("EV01", 0);
    events.MarkSeen("EV01.png");
    EXPECT_EQ(Variable::GetIntVariable("EV01", &system), 0);
}

}  // namespace
