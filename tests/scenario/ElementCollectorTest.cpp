/*
 * Checks that ElementCollector is a first-in first-out queue of elements: Push appends, and Pop
 * returns the front as an optional that is empty once the queue is drained. Swap, Clear, GetCount
 * and IsEmpty act on the whole queue.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenario/ElementCollector.h"

namespace {

// Pops until the optional is empty, joining the names in pop order.
std::string DrainNames(Scenario::ElementCollector& queue) {
    std::string names;
    while (auto element = queue.Pop()) names += element->name;
    return names;
}

TEST(ElementCollector, FirstInFirstOutAcrossPushesPopsAndSwaps) {
    Scenario::ElementCollector run;
    Scenario::ElementCollector fill;
    // Pushes between pops, long enough for the taken places to be dropped on the way.
    std::string expected;
    std::string taken;
    for (int i = 0; i < 200; ++i) {
        const std::string name(1, static_cast<char>('a' + i % 26));
        run.Push(Scenario::Element(name, i));
        expected += name;
        if (i % 3 == 0) taken += run.Pop()->name;
    }
    // Pops happen for i = 0, 3, ..., 198, which is 67 times, so 133 elements stay.
    EXPECT_EQ(run.GetCount(), 200u - taken.size());
    taken += DrainNames(run);
    EXPECT_EQ(taken, expected);
    EXPECT_FALSE(run.Pop().has_value());

    fill.Push(Scenario::Element("x"));
    fill.Push(Scenario::Element("y"));
    run.Push(Scenario::Element("r"));
    run.Pop();
    // The pop above emptied run, so after the swap it holds x and y and fill holds nothing.
    run.Swap(fill);
    EXPECT_EQ(fill.GetCount(), 0u);
    EXPECT_EQ(DrainNames(run), "xy");

    fill.Push(Scenario::Element("z"));
    fill.Clear();
    EXPECT_TRUE(fill.IsEmpty());
}

}  // namespace
