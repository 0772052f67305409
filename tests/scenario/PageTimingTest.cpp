// When the commands of a page run, frame by frame: a page that a click starts runs its
// commands in the order and at the frames (counted from its first command) of a page that
// the script's start begins. Each frame runs at most one state step, so the page's first
// command runs in the frame after the one whose step read the click.
// The page mixes commands that run at once, commands delayed by a time and time waits.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandManager.h"
#include "scenario/CommandProbe.h"
#include "scenario/ScenarioConductor.h"
#include "scenario/ScriptTree.h"
#include "scenes/ScenarioScene.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace {

using Conductor = Scenario::ScenarioConductor;
using ScenarioTest::ProbeRuns;

constexpr std::uint32_t kFrameMs = 16;

class PageTimingTest : public testing::Test {
protected:
    void SetUp() override {
        m_tree.StartLog();
        m_commands.Initialize();
        m_scene = std::make_unique<Scenes::ScenarioScene>();
    }
    void TearDown() override { m_scene.reset(); }

    void Step() {
        m_clock.Advance(kFrameMs);
        ++m_frame;
        m_scene->m_conductor.Update();
    }
    // Frames until the page waits for a click (at least one).
    void RunToClick() {
        Step();
        for (int i = 0; i < 100 && m_scene->m_conductor.m_stateId != Conductor::kTextWait; ++i)
            Step();
        ASSERT_EQ(m_scene->m_conductor.m_stateId, Conductor::kTextWait);
    }
    // The frame of each probe run, by its name attribute.
    std::map<std::string, int> Frames() const {
        std::map<std::string, int> frames;
        for (const auto& run : ProbeRuns()) {
            const std::size_t at = run.attributes.find("[name=");
            if (at == std::string::npos) continue;
            frames[run.attributes.substr(at + 6, 2)] =
                static_cast<int>((run.time - kStart) / kFrameMs);
        }
        return frames;
    }
    // The frames of one page's commands ("a1".."e1" for page 1), counted from its first.
    std::vector<int> PageFrames(char page) const {
        const std::map<std::string, int> frames = Frames();
        std::vector<int> result;
        if (!frames.contains(std::string{'a', page})) return result;
        for (const char command : std::string("abcde")) {
            const auto found = frames.find(std::string{command, page});
            result.push_back(
                found == frames.end() ? -1 : found->second - frames.at(std::string{'a', page}));
        }
        return result;
    }

    static constexpr std::uint32_t kStart = 50000;
    ScenarioTest::ScriptTree m_tree;
    Platform::ManualClock m_clock{kStart};
    int m_frame = 0;
    Variable::PlayData m_play;
    Variable::Preference m_preference;
    Scenario::AlreadyReadTextManager m_marks;
    // "wait" and "pb" are the engine's own; the probes record when the others run.
    ScenarioTest::ScopedCommands m_probes{{"se", "bgm", "move"}};
    Scenario::CommandManager m_commands;
    std::unique_ptr<Scenes::ScenarioScene> m_scene;
};

TEST_F(PageTimingTest, APageAClickStartsRunsAFrameAfterTheClickWithTheFramesOfAnyPage) {
    // Two pages of one shape: at once, delayed by a time, a time wait, and a page break.
    std::string script;
    for (const char page : {'1', '2'}) {
        const std::string n(1, page);
        script += "<se name=\"a" + n + "\">\n<bgm name=\"b" + n + "\" time=\"40\">\n" +
                  "<move name=\"c" + n + "\" time=\"100\">\n<wait time=\"50\">\n" + "<se name=\"d" +
                  n + "\">\n<wait time=\"20\">\n<se name=\"e" + n + "\">\n<pb>\n";
    }
    m_tree.Write("pages", script);
    ASSERT_TRUE(m_scene->m_conductor.Start("pages"));

    // a at once; b once 40 ms have passed (frame 3 after a); the wait ends once more than
    // 50 ms have passed (frame 4), d the frame after; the second wait ends at frame 7, where
    // c (100 ms) runs first, and e the frame after.
    const std::vector<int> shape = {0, 3, 7, 5, 8};
    RunToClick();
    EXPECT_EQ(PageFrames('1'), shape);
    EXPECT_EQ(Frames().at("a1"), 1) << "the first page starts with the first frame";

    for (int i = 0; i < 5; ++i) Step();  // the page stands
    m_scene->m_conductor.ForwardLeftButtonUp({10, 10});
    const int clickFrame = m_frame + 1;
    RunToClick();
    EXPECT_EQ(PageFrames('2'), shape);
    EXPECT_EQ(Frames().at("a2"), clickFrame + 1)
        << "the click's frame ends the page wait; the next page starts a step later";
}

}  // namespace
