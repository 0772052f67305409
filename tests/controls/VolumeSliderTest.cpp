/*
 * Checks that VolumeSlider drives a row of up to seven step buttons. Build puts the buttons into a
 * layout, binds the slider to them by name and attaches an event log. Held then reads each step's
 * held flag, with -1 where that button was never inserted. The tests show three things: SetLevel
 * holds steps 0 through the level and fires no event; clicking a step sets the level and fires a
 * value-changed event each time; absent steps stay null and are skipped. Finalize clears the step
 * pointers but keeps the level.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "controls/Button.h"
#include "controls/ControlsFixture.h"
#include "controls/VolumeSlider.h"
#include "objects/LayoutObject.h"

namespace {

using Controls::Button;
using Controls::VolumeSlider;

// Indexed by step number, so Step(i) and Held look up each button through the same name the slider
// was bound with.
const std::array<std::string, VolumeSlider::kSteps> kNames{"s0", "s1", "s2", "s3",
                                                           "s4", "s5", "s6"};

// A layout holding the seven step buttons (no images: the slider only needs their flags) plus
// a plain object, and a slider bound to it that records its events.
class VolumeSliderTest : public ::testing::Test {
protected:
    // The buttons must be in the layout before Bind, because the slider finds its steps by name at
    // that point; a name left out of `present` leaves that step null.
    void Build(const std::vector<std::string>& present) {
        m_layout.InsertPartAfter("plain", new Objects::Object, "");
        for (const std::string& name : present) m_layout.InsertPartAfter(name, new Button, "");
        m_slider.Bind(m_layout, kNames);
        m_log.Bind(m_slider, {Controls::EventValueChanged});
    }
    // Returns null both when the name was not inserted and when the part is not a Button.
    Button* Step(int i) { return dynamic_cast<Button*>(m_layout.FindPart(kNames[i])); }
    // One entry per step, holding the button's m_held, or -1 for an absent button, so expected
    // vectors can show gaps.
    std::vector<int> Held() {
        std::vector<int> held;
        for (int i = 0; i < VolumeSlider::kSteps; ++i) {
            held.push_back(Step(i) != nullptr ? Step(i)->m_held : -1);
        }
        return held;
    }

    Objects::LayoutObject m_layout;
    VolumeSlider m_slider;
    ControlsTest::EventLog m_log;
};

// The cases run in order on one slider, so each starts from the state the previous one left. Level
// 7 is out of range and keeps level 6 with all steps held. Level -1 releases every step, including
// step 0, which level 0 still holds.
TEST_F(VolumeSliderTest, SetLevelHoldsStepsUpToTheLevelWithoutEvent) {
    Build({kNames.begin(), kNames.end()});
    struct Case {
        int level;
        int expectedLevel;
        std::vector<int> held;
    };
    const std::vector<Case> cases{
        {0, 0, {1, 0, 0, 0, 0, 0, 0}}, {6, 6, {1, 1, 1, 1, 1, 1, 1}},
        {7, 6, {1, 1, 1, 1, 1, 1, 1}},  // out of range: nothing changes
        {3, 3, {1, 1, 1, 1, 0, 0, 0}}, {-1, -1, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        m_slider.SetLevel(c.level);
        EXPECT_EQ(m_slider.m_level, c.expectedLevel) << c.level;
        EXPECT_EQ(Held(), c.held) << c.level;
    }
    // SetLevel is a programmatic change, so the log stays empty across all cases.
    EXPECT_TRUE(m_log.m_events.empty());
}

TEST_F(VolumeSliderTest, ClickingAStepSetsTheLevelAndFiresEveryTime) {
    Build({kNames.begin(), kNames.end()});
    m_slider.SetLevel(5);
    // Step 5 is put in hover so the next click can show that a step leaving the held set is reset
    // to its normal state.
    Step(5)->m_state = Button::StateHover;

    ASSERT_TRUE(Step(3)->Click());
    EXPECT_EQ(m_slider.m_level, 3);
    EXPECT_EQ(Held(), (std::vector<int>{1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(Step(5)->m_state, Button::StateNormal);  // a released step shows its normal image

    // Clicking the step that is already the level still fires, hence two logged events.
    ASSERT_TRUE(Step(3)->Click());
    EXPECT_EQ(m_slider.m_level, 3);
    EXPECT_EQ(m_log.m_events, (std::vector<int>{6, 6}));
}

// s2 is absent, so slot 2 stays null; clicking step 4 holds steps 0, 1, 3 and 4, and Held reports
// -1 for step 2.
TEST_F(VolumeSliderTest, MissingStepsAreSkipped) {
    Build({"s0", "s1", "s3", "s4", "s5", "s6"});
    EXPECT_EQ(m_slider.m_steps[2], nullptr);
    ASSERT_TRUE(Step(4)->Click());
    EXPECT_EQ(m_slider.m_level, 4);
    EXPECT_EQ(Held(), (std::vector<int>{1, 1, -1, 1, 1, 0, 0}));
    EXPECT_EQ(m_log.m_events, (std::vector<int>{6}));

    // Finalize drops every step pointer yet leaves the stored level at 4.
    m_slider.Finalize();
    EXPECT_EQ(m_slider.m_level, 4);
    for (Button* step : m_slider.m_steps) EXPECT_EQ(step, nullptr);
}

// With s0 missing, SetLevel(2) stores the level but holds neither s1 nor s2.
TEST_F(VolumeSliderTest, WithoutTheFirstStepOnlyTheLevelIsStored) {
    Build({"s1", "s2"});
    m_slider.SetLevel(2);
    EXPECT_EQ(m_slider.m_level, 2);
    EXPECT_EQ(Step(1)->m_held, 0);
    EXPECT_EQ(Step(2)->m_held, 0);
}

}  // namespace
