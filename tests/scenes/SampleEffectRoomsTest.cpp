// The sample's effects rooms on the built game tree, each started over what the story leaves
// (a picture on the upper background layer, a character): the effects menu stands on a stage
// without characters, and each room sets its own stage, so that every effect it starts is
// seen running (an effect that finds no picture on the layer it acts on ends at once) with no
// full-screen background or event picture in front of the layer it acts on, and with no
// character standing twice. The dawn room after the night and the first drops of the rain
// start are looked at as a player meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/EffectManager.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/ObjectManager.h"
#include "platform/input.h"
#include "scenario/PictureCommands.h"
#include "scenario/ScenarioReadAhead.h"
#include "scenario/SetCommand.h"
#include "scenes/SampleGameFixture.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"

namespace ScenesTest {
namespace {

constexpr int kEventUpperLayer = 15;  // the last layer that holds full-screen pictures

struct ScriptElement {
    std::string name;
    std::string file;      // "jump"
    std::string effect;    // "effect": the script name
    std::string argument;  // "effect"
};

// The elements of a script in file order, read as the play scene reads them.
std::vector<ScriptElement> ReadScript(const std::string& script) {
    std::vector<ScriptElement> elements;
    Scenario::ScenarioReadAhead reader;
    EXPECT_TRUE(reader.Start(script)) << script;
    for (bool ended = false; !ended; reader.StartParseThread()) {
        while (std::optional<Scenario::Element> element = reader.GetRunQueue().Pop()) {
            ended = ended || element->name == "scenarioend";
            elements.push_back({element->name, element->GetAttribute("file"),
                                element->GetAttribute("name"), element->GetAttribute("argument")});
        }
    }
    return elements;
}

class SampleEffectRoomsTest : public SampleGameTest {
protected:
    void SetUp() override {
        StartGame(Scenes::TestScene::kClassName);
        Variable::Preference::GetInstance()->messagespeed = 0;  // whole pages at once
        ASSERT_NE(Play(), nullptr);
        for (int i = 0; i < 300 && ShownText().empty(); ++i) Tick();
    }
    Objects::ObjectManager& Layers() { return Play()->m_objectManager; }
    Scenario::ScenarioConductor& Conductor() { return Play()->m_conductor; }
    bool PageWaits() {
        const Objects::TextBox* box = Play()->GetCurrentTextBox();
        return Conductor().m_stateId == Scenario::ScenarioConductor::kTextWait && box &&
               box->m_state == Objects::TextBox::kShown && box->m_message.IsAllShown();
    }
    template <typename Action>
    void ForEachObject(Action action) {
        for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer) {
            std::list<Objects::Object*> objects;
            Layers().GetLayerObjects(layer, objects);
            for (Objects::Object* object : objects) action(layer, *object);
        }
    }
    // What the story leaves when it reaches the effects: the town over the lower background
    // and Mina on the left.
    void LeaveTheStoryStage() {
        ASSERT_NE(Scenario::SetCommand::CreateBackground(
                      "town.png", Objects::ObjectManager::LayerIndexFromName(Sjis("背景上")), 0, 0,
                      &Layers(), 255),
                  nullptr);
        ASSERT_NE(
            Scenario::SetCommand::CreateCharacter(
                &Layers(), "mina", Objects::ObjectManager::LayerIndexFromName(Sjis("立ち絵左")),
                Play(), Scenario::SetCommand::kPlaceAtOnce),
            nullptr);
    }
    // The names of the characters on stage, each once per standing copy.
    std::multiset<std::string> StandingCharacters() {
        std::multiset<std::string> names;
        ForEachObject([&](int, Objects::Object& object) {
            const auto* character = dynamic_cast<Objects::Character*>(&object);
            if (character && character->m_state != Objects::Character::StateLeaving)
                names.insert(character->m_name);
        });
        return names;
    }
    // An effect seen for the first time: no full-screen picture stands in front of the layer
    // its position names (the one it acts on), or else of its own, and no character stands
    // twice.
    void LookAt(const Effects::Effect& effect) {
        const int named = Objects::ObjectManager::LayerIndexFromName(effect.GetPosition());
        const int lowest = named < Objects::ObjectManager::kLayerCount ? named : effect.m_layer;
        ForEachObject([&](int layer, Objects::Object& object) {
            if (layer <= lowest || layer > kEventUpperLayer) return;
            const bool picture = dynamic_cast<Objects::Background*>(&object) ||
                                 dynamic_cast<Objects::EventImage*>(&object);
            EXPECT_FALSE(picture && object.GetWidth() >= kWidth && object.GetHeight() >= kHeight)
                << object.m_name << " on layer " << layer << " covers layer " << lowest;
        });
        const std::multiset<std::string> standing = StandingCharacters();
        for (const std::string& name : standing)
            EXPECT_EQ(standing.count(name), 1u) << name << " stands twice";
    }
    // One frame of a reader: the button goes down on a page that waits and up on the next frame.
    void ReadFrame(bool& pressed) {
        if (pressed || PageWaits()) {
            Platform::InjectPointer(*m_window, 512, 120);
            Platform::InjectButton(*m_window, 0, !pressed);
            pressed = !pressed;
        }
        Tick();
    }
    // The running effect of that script name, null when there is none.
    Effects::Effect* FindEffect(const std::string& name) {
        Effects::Effect* found = nullptr;
        ForEachObject([&](int, Objects::Object& object) {
            auto* effect = dynamic_cast<Effects::Effect*>(&object);
            if (effect && effect->m_name == name) found = effect;
        });
        return found;
    }
    // Plays a room from its first line to its way back to the menu, pressing and letting go
    // of the button on each page that waits; the names of the effects seen running, looked
    // at after every frame.
    std::set<std::string> PlayRoom(const std::string& room) {
        std::set<std::string> seen;
        std::set<std::uint64_t> looked;
        EXPECT_TRUE(Conductor().Start(room));
        bool pressed = false;
        for (int i = 0; i < 20000 && Conductor().m_scenarioName == room; ++i) {
            ReadFrame(pressed);
            ForEachObject([&](int, Objects::Object& object) {
                const auto* effect = dynamic_cast<Effects::Effect*>(&object);
                if (!effect || !looked.insert(effect->GetSerial()).second) return;
                SCOPED_TRACE(Utility::ToUtf8(effect->m_name));
                LookAt(*effect);
                seen.insert(effect->m_name);
            });
        }
        EXPECT_NE(Conductor().m_scenarioName, room) << "the room went back to the menu";
        return seen;
    }
};

TEST_F(SampleEffectRoomsTest, EveryRoomShowsEachOfItsEffectsUncovered) {
    const Effects::EffectManager& effects = *Effects::EffectManager::GetInstance();
    // The menu, over what the story left.
    LeaveTheStoryStage();
    ASSERT_TRUE(Conductor().Start("effects"));
    for (int i = 0; i < 600 && Conductor().m_stateId != Scenario::ScenarioConductor::kSelect; ++i)
        PageWaits() ? Click({512, 120}) : Tick();
    ASSERT_EQ(Conductor().m_stateId, Scenario::ScenarioConductor::kSelect);
    EXPECT_TRUE(StandingCharacters().empty()) << "no one stands behind the menu";

    std::vector<std::string> rooms;
    for (const ScriptElement& element : ReadScript("effects"))
        if (element.name == "jump") rooms.push_back(element.file);
    ASSERT_FALSE(rooms.empty());
    for (const std::string& room : rooms) {
        SCOPED_TRACE(room);
        // Each room over the story's stage and whatever the room before it left.
        LeaveTheStoryStage();
        std::set<std::string> started;
        for (const ScriptElement& element : ReadScript(room))
            if (element.name == "effect" && element.argument != "off" &&
                !effects.IsExchange(element.effect))
                started.insert(element.effect);
        const std::set<std::string> seen = PlayRoom(room);
        for (const std::string& name : started)
            EXPECT_EQ(seen.count(name), 1u) << Utility::ToUtf8(name) << " never ran";
    }
}

// A picture on the effects' lower layer, where only a full clear reaches: the dawn room sets
// its own stage, so its first page shows the room alone.
TEST_F(SampleEffectRoomsTest, TheDawnRoomShowsOnlyItsOwnStage) {
    LeaveTheStoryStage();
    Scenario::Element light("picture", 1);
    light.SetAttribute("name", "morning.png");
    light.SetAttribute("x", "0");
    light.SetAttribute("y", "0");
    light.SetAttribute("position", Sjis("エフェクト下"));
    Scenario::PictureCommand().Execute(Play(), &light);
    ASSERT_NE(Layers().FindByName("morning.png"), nullptr);
    ASSERT_TRUE(Conductor().Start("yoake"));
    for (int i = 0; i < 600 && !PageWaits(); ++i) Tick();
    ASSERT_TRUE(PageWaits());
    std::vector<std::string> stage;
    ForEachObject([&](int layer, Objects::Object& object) {
        if (layer <= kEventUpperLayer) stage.push_back(object.m_name);
    });
    EXPECT_EQ(stage, std::vector<std::string>{"room.png"});
}

// The rain start drops three faint streaks, each falling again a second after it left the
// screen: its room gives it a page's time and a night dark enough for them to show.
using SampleRainStartTest = SampleEffectRoomsTest;

TEST_F(SampleRainStartTest, FallsForAPageOnADarkNight) {
    const std::string name = Sjis("雨ふりはじめ");
    ASSERT_TRUE(Conductor().Start("effects_weather"));
    bool pressed = false;
    for (int i = 0; i < 20000 && !FindEffect(name); ++i) ReadFrame(pressed);
    const Effects::Effect* rain = FindEffect(name);
    ASSERT_NE(rain, nullptr);
    const std::uint64_t serial = rain->GetSerial();
    Tick(3500 / kFrameMs);  // three and a half seconds
    rain = FindEffect(name);
    EXPECT_TRUE(rain && rain->GetSerial() == serial) << "still falling";
    // The sky the drops cross, at five places: the median is the night, whatever drop passes.
    std::vector<int> sky;
    for (const int x : {100, 300, 500, 700, 900}) {
        const std::uint32_t rgb = Rgb(x, 200);
        sky.push_back(std::max({R(rgb), G(rgb), B(rgb)}));
    }
    std::sort(sky.begin(), sky.end());
    EXPECT_LT(sky[2], 24) << "the drops' white at a seventh of full strength shows on it";
}

}  // namespace
}  // namespace ScenesTest
