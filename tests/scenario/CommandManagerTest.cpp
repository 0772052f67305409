/*
 * Checks how script commands are registered and made, and the rule table that decides where each
 * keyword acts. Registrations are appended as records; CommandManager::Initialize takes all
 * pending records and makes one command per new keyword, and the first record of a keyword wins.
 * The fixture therefore takes the engine's records in SetUp and appends them back in TearDown,
 * leaving them for other tests. The rule tests read GetCommandRules, FindCommandRule, ActsInMode,
 * CommandActs and AcceptsTime against fixed tables of keywords and modes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scenario/CommandManager.h"
#include "scenario/CommandRules.h"

namespace {

// Counts FixedCommand constructions; the test resets it so that it counts only the commands
// Initialize makes.
int g_made = 0;

template <int Code>
class FixedCommand : public Scenario::ScriptCommand {
public:
    FixedCommand() { ++g_made; }
    // Returning the template code lets a test tell which registration's command it got.
    int Execute(Scenes::Scene*, const Scenario::Element*) override { return Code; }
};

template <int Code>
std::unique_ptr<Scenario::ScriptCommand> Make() {
    return std::make_unique<FixedCommand<Code>>();
}

// Registrations made before main by the engine itself are put back for the other tests.
class CommandManagerTest : public testing::Test {
protected:
    // Taking the records leaves the registry empty, so only this test's registrations count.
    void SetUp() override { m_engineRecords = Scenario::CommandRegistry::TakeRecords(); }
    void TearDown() override {
        for (auto& [keyword, factory] : m_engineRecords)
            Scenario::CommandRegistry::AppendRecord(keyword, factory);
    }

    std::vector<Scenario::CommandRegistry::Record> m_engineRecords;
};

TEST_F(CommandManagerTest, TheFirstRegistrationOfAKeywordWinsAndIsMadeOnce) {
    g_made = 0;
    Scenario::CommandManager::RegisterCommand("pb", Make<5>);
    // A registration object registers its keyword when it is constructed, as RegisterCommand does.
    const Scenario::CommandRegistration<FixedCommand<1>> letter("letter");
    Scenario::CommandManager::RegisterCommand("pb", Make<7>);
    Scenario::CommandManager::RegisterCommand("If", Make<3>);

    Scenario::CommandManager manager;
    // Constructing a manager makes it the instance that GetInstance returns.
    EXPECT_EQ(Scenario::CommandManager::GetInstance(), &manager);
    manager.Initialize();
    // Three commands are made: pb from Make<5>, letter and If; Make<7> loses to the earlier pb.
    EXPECT_EQ(g_made, 3) << "the later factory of pb is never called";
    ASSERT_EQ(manager.GetCount(), 3u);
    EXPECT_EQ(manager.GetCommand("pb")->Execute(nullptr, nullptr), 5);
    EXPECT_EQ(manager.GetCommand("letter")->Execute(nullptr, nullptr), 1);
    // Keywords are case-sensitive; names without a command are skipped by the executor.
    EXPECT_EQ(manager.GetCommand("if"), nullptr);
    EXPECT_EQ(manager.GetCommand("block"), nullptr);

    // The records were taken: a second Initialize keeps the commands as they are, and a
    // later registration adds only a new keyword.
    Scenario::ScriptCommand* const pb = manager.GetCommand("pb");
    Scenario::CommandManager::RegisterCommand("pb", Make<8>);
    Scenario::CommandManager::RegisterCommand("wait", Make<2>);
    manager.Initialize();
    // The pointer is unchanged: the new pb record is dropped because the keyword already has a
    // command, and only wait is made.
    EXPECT_EQ(manager.GetCommand("pb"), pb);
    EXPECT_EQ(manager.GetCommand("wait")->Execute(nullptr, nullptr), 2);

    // Clear drops every command, so lookups return null afterwards.
    manager.Clear();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(manager.GetCommand("pb"), nullptr);
}

TEST(CommandRules, EveryKeywordOnceInByteOrder) {
    const auto rules = Scenario::GetCommandRules();
    EXPECT_EQ(rules.size(), 54u);
    // Strictly increasing keywords prove both byte order and that no keyword repeats.
    for (std::size_t i = 1; i < rules.size(); ++i)
        EXPECT_LT(rules[i - 1].keyword, rules[i].keyword);
    for (const Scenario::CommandRule& rule : rules)
        EXPECT_EQ(Scenario::FindCommandRule(rule.keyword), &rule) << rule.keyword;
    EXPECT_EQ(Scenario::FindCommandRule("block"), nullptr);
    EXPECT_EQ(Scenario::FindCommandRule("If"), nullptr);
    // Unknown, wrongly cased and empty keywords find no rule.
    EXPECT_EQ(Scenario::FindCommandRule(""), nullptr);
}

TEST(CommandRules, WhereEachRuleActs) {
    using Scenario::ModeRule;
    // Acting in modes 0-4, outside and then inside a select-item block.
    const struct {
        ModeRule rule;
        const char* outside;
        const char* inside;
    } cases[] = {
        {ModeRule::SetUp, "11110", "00001"},        {ModeRule::Plain, "11110", "00000"},
        {ModeRule::NotJump, "11110", "11110"},      {ModeRule::Always, "11111", "11111"},
        {ModeRule::NormalOrAuto, "11000", "00000"},
    };
    // Each string holds one character per mode, indexed by the mode number, so kNormal to kJump
    // must run 0 to 4; a '1' means the rule acts.
    for (const auto& c : cases) {
        for (int mode = Scenario::kNormal; mode <= Scenario::kJump; ++mode) {
            EXPECT_EQ(Scenario::ActsInMode(c.rule, mode, false), c.outside[mode] == '1')
                << static_cast<int>(c.rule) << " mode " << mode;
            EXPECT_EQ(Scenario::ActsInMode(c.rule, mode, true), c.inside[mode] == '1')
                << static_cast<int>(c.rule) << " mode " << mode << " in select item";
        }
    }
}

TEST(CommandRules, KeywordsFollowTheirRules) {
    using Scenario::kJump;
    using Scenario::kNormal;
    const struct {
        const char* keyword;
        int mode;
        bool inSelectItem;
        bool acts;
    } cases[] = {
        // Scenery is rebuilt by a jump only inside select-item blocks.
        {"set", kJump, true, true},
        {"set", kJump, false, false},
        {"set", kNormal, true, false},
        {"bgm", kNormal, false, true},
        {"voice", kJump, false, false},
        {"clear", kJump, true, true},
        {"textbox", kJump, true, true},
        {"eventgraphic", kNormal, true, false},
        // A page break or a monologue does not stop a jump; "/font" and "/tips" still run.
        {"pb", kJump, false, false},
        {"monologue", kJump, true, false},
        {"letter", kJump, false, false},
        {"/font", kJump, false, true},
        {"/tips", kJump, false, true},
        {"font", kJump, false, false},
        {"wait", kJump, false, false},
        {"wait", kNormal, true, false},
        {"camera", 2, false, true},
        {"place", 2, false, false},
        {"place", 1, false, true},
        {"place", 1, true, false},
        {"select", kJump, false, true},
        {"scenarioend", kJump, true, true},
        // Anything without a rule is no command and never blocked by one.
        {"block", kJump, true, true},
    };
    // CommandActs combines a keyword's rule with the mode and the select-item flag; a keyword with
    // no rule always acts.
    for (const auto& c : cases)
        EXPECT_EQ(Scenario::CommandActs(c.keyword, c.mode, c.inSelectItem), c.acts)
            << c.keyword << " mode " << c.mode << " in select item " << c.inSelectItem;
}

TEST(CommandRules, ExactlyTheSceneryCommandsTakeADelay) {
    std::set<std::string> delayable;
    for (const Scenario::CommandRule& rule : Scenario::GetCommandRules())
        if (rule.delayable) delayable.insert(std::string(rule.keyword));
    // Exactly these twelve keywords are delayable.
    EXPECT_EQ(delayable, (std::set<std::string>{"accessory", "animation", "bgm", "camera",
                                                "cheekchange", "clear", "effect", "facechange",
                                                "move", "objectcolor", "se", "set"}));
    // AcceptsTime matches the delayable flag for these keywords: se is delayable, wait and name
    // are not, and block has no rule.
    EXPECT_TRUE(Scenario::AcceptsTime("se"));
    EXPECT_FALSE(Scenario::AcceptsTime("wait")) << "wait reads its own time";
    EXPECT_FALSE(Scenario::AcceptsTime("name"));
    EXPECT_FALSE(Scenario::AcceptsTime("block"));
}

}  // namespace
