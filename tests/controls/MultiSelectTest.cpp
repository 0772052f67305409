/*
 * Checks that MultiSelect binds to a layout by part names, keeping only the parts that are
 * Buttons, in the order given, and that the selection moves the held latch between them. Select
 * changes the choice silently and ignores indices outside the options. A click on an option that
 * is not already chosen makes it the choice, resets the old one and fires event 6.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Button.h"
#include "controls/ControlsFixture.h"
#include "controls/MultiSelect.h"
#include "objects/LayoutObject.h"

namespace {

using Controls::Button;
using Controls::MultiSelect;

// A layout of three option buttons and a plain part named like an option; the group is bound
// to names that also include a missing part and the plain one, which must not count.
class MultiSelectTest : public ::testing::Test {
protected:
    MultiSelectTest() {
        for (const char* name : {"o0", "o1", "o2"}) {
            m_layout.InsertPartAfter(name, new Button, "");
        }
        m_layout.InsertPartAfter("plain", new Objects::Object, "");
        m_group.Bind(m_layout, {"o0", "missing", "plain", "o1", "o2"});
        m_log.Bind(m_group, {Controls::EventValueChanged});
    }
    // at() throws on a bad index instead of reading past the options.
    Button* Option(int i) { return m_group.m_options.at(i); }

    Objects::LayoutObject m_layout;
    MultiSelect m_group;
    ControlsTest::EventLog m_log;
};

TEST_F(MultiSelectTest, BindsOnlyButtonsAndSelectsInRange) {
    ASSERT_EQ(m_group.m_options.size(), 3u);
    EXPECT_EQ(Option(1), m_layout.FindPart("o1"));
    EXPECT_EQ(m_group.GetSelected(), -1);

    m_group.Select(2);
    EXPECT_EQ(m_group.GetSelected(), 2);
    for (int outOfRange : {-1, 3}) {
        m_group.Select(outOfRange);
        EXPECT_EQ(m_group.GetSelected(), 2) << outOfRange;
    }
    m_group.Select(0);
    EXPECT_EQ(m_group.GetSelected(), 0);
    // Selecting 0 releases the latch of the option chosen before it.
    EXPECT_EQ(Option(2)->m_held, 0);
    EXPECT_TRUE(m_log.m_events.empty());
}

TEST_F(MultiSelectTest, ClickFiresOnlyOnAChange) {
    m_group.Select(1);
    ASSERT_TRUE(Option(1)->Click());
    EXPECT_TRUE(m_log.m_events.empty());
    EXPECT_EQ(m_group.GetSelected(), 1);

    // The old option is put in the pressed state first, so that its reset to normal can be seen.
    Option(1)->m_state = Button::StatePressed;
    ASSERT_TRUE(Option(2)->Click());
    EXPECT_EQ(m_group.GetSelected(), 2);
    EXPECT_EQ(Option(1)->m_held, 0);
    EXPECT_EQ(Option(1)->m_state, Button::StateNormal);
    EXPECT_EQ(m_log.m_events, (std::vector<int>{6}));

    m_group.Finalize();
    EXPECT_TRUE(m_group.m_options.empty());
}

}  // namespace
