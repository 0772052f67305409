/*
 * Checks that a NameRegistry keeps every record appended before main, hands them all over once and
 * in order, and that FirstOfEachName keeps only the first record of each name.
 */
#include "utility/NameRegistry.h"

#include <gtest/gtest.h>

namespace {

// Left incomplete: it only tags a registry of its own for this test.
struct TestKind;
using Registry = Utility::NameRegistry<TestKind, int>;

// Registered before main, as the engine's scenes, commands and effects are.
const bool registered = [] {
    Registry::AppendRecord("\x94\x77\x8c\x69", 1);  // a two-byte CP932 name
    Registry::AppendRecord("title", 2);
    Registry::AppendRecord("\x94\x77\x8c\x69", 3);
    return true;
}();

TEST(NameRegistry, RecordsAreTakenOnceInOrderAndTheFirstOfANameWins) {
    ASSERT_TRUE(registered);
    const auto records = Registry::TakeRecords();
    ASSERT_EQ(records.size(), 3u) << "duplicates are kept until read";
    EXPECT_EQ(records[2].second, 3);

    // The later record of the first name, with value 3, is dropped.
    const auto first = Utility::FirstOfEachName(records);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], (Registry::Record{"\x94\x77\x8c\x69", 1}));
    EXPECT_EQ(first[1], (Registry::Record{"title", 2}));

    EXPECT_TRUE(Registry::TakeRecords().empty()) << "read exactly once";
}

}  // namespace
