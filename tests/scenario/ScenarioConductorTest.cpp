// The conductor on a play scene without windows: scripts of a small tree run through probe
// commands, frame by frame under a hand-stepped clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "effects/Effect.h"
#include "effects/EffectManager.h"
#include "effects/ExchangeEffect.h"
#include "objects/TextBox.h"
#include "platform/clock.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandManager.h"
#include "scenario/CommandProbe.h"
#include "scenario/ScenarioConductor.h"
#include "scenario/ScenarioState.h"
#include "scenario/ScriptTree.h"
#include "scenes/ScenarioScene.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace {

using Conductor = Scenario::ScenarioConductor;
using ScenarioTest::ProbeRuns;
using ScenarioTest::Sjis;

// Gives each test a new play scene. The members are built in declaration order, so the tree, the
// clock at 100000, the play data, the preference, the marks and the probes all exist before SetUp
// builds the scene. The keywords given to m_probes are the ones whose runs show up in ProbeRuns.
class ScenarioConductorTest : public testing::Test {
protected:
    // The log starts first, so messages from command setup and scene construction are counted by
    // Count. The scene is built only after the commands are initialized.
    void SetUp() override {
        m_tree.StartLog();
        m_commands.Initialize();
        m_scene = std::make_unique<Scenes::ScenarioScene>();
    }
    // The scene is released here, while the tree, clock and probes it may use are still alive.
    void TearDown() override { m_scene.reset(); }

    Conductor& GetConductor() { return m_scene->m_conductor; }
    // An ASSERT inside this helper leaves only the helper, so a test keeps running after a failed
    // Start unless it checks again.
    void Play(const std::string& name, const std::string& utf8) {
        m_tree.Write(name, utf8);
        ASSERT_TRUE(GetConductor().Start(name));
    }
    // One frame `ms` after the last.
    void Step(std::uint32_t ms = 16) {
        // The clock moves before Update, so the frame sees its own time.
        m_clock.Advance(ms);
        GetConductor().Update();
    }
    // What the probes saw, one "keyword:attributes@ms" a run, times from `since`.
    std::vector<std::string> Runs(std::uint32_t since) const {
        std::vector<std::string> runs;
        for (const auto& run : ProbeRuns())
            runs.push_back(run.keyword + ":" + run.attributes + "@" +
                           std::to_string(run.time - since));
        return runs;
    }
    std::size_t Count(const std::string& text) const {
        const std::string log = m_tree.GetLog();
        std::size_t count = 0;
        // The search goes on from at + 1, so overlapping matches count: "aa" in "aaa" counts 2.
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    ScenarioTest::ScriptTree m_tree;
    Platform::ManualClock m_clock{100000};
    Variable::PlayData m_play;
    Variable::Preference m_preference;
    Scenario::AlreadyReadTextManager m_marks;
    ScenarioTest::ScopedCommands m_probes{{"se", "bgm", "name", "move", "mark", "wait", "jump"}};
    Scenario::CommandManager m_commands;
    std::unique_ptr<Scenes::ScenarioScene> m_scene;
};

// ---- Executor --------------------------------------------------------------------------------

TEST_F(ScenarioConductorTest, DelayedCommandsWaitTheirTimeUnlessSkippingOrJumping) {
    // line 0: a delayed sound, an invalid time, a time that is no number, then a wait code.
    const std::string script =
        "<se name=\"a\" time=\"500\"><name value=\"x\" time=\"10\"><move time=\"abc\">"
        "<bgm name=\"b\" time=\"300\"><mark code=\"3\"><mark n=\"after\">\n"
        "<wait>\n";
    // One case for each mode. Every case plays the same script from a fresh Play.
    struct Case {
        int mode;
        std::vector<std::string> atOnce;   // runs of the first frame
        std::vector<std::string> delayed;  // runs of the frame 500 ms later
    };
    // In normal and auto mode, se and bgm are delayed and come at their own times, bgm first
    // because it is due first. name and move run at once, name because its time is reported as
    // invalid and move because its time is no number. When skipping or jumping, every command runs
    // at once in the order written.
    const Case cases[] = {
        {Conductor::kNormal,
         {"name:[time=10],[value=x],@0", "move:[time=abc],@0", "mark:[code=3],@0"},
         {"bgm:[name=b],[time=300],@300", "se:[name=a],[time=500],@500"}},
        {Conductor::kAuto,
         {"name:[time=10],[value=x],@0", "move:[time=abc],@0", "mark:[code=3],@0"},
         {"bgm:[name=b],[time=300],@300", "se:[name=a],[time=500],@500"}},
        {Conductor::kSkipAll,
         {"se:[name=a],[time=500],@0", "name:[time=10],[value=x],@0", "move:[time=abc],@0",
          "bgm:[name=b],[time=300],@0", "mark:[code=3],@0"},
         {}},
        {Conductor::kJump,
         {"se:[name=a],[time=500],@0", "name:[time=10],[value=x],@0", "move:[time=abc],@0",
          "bgm:[name=b],[time=300],@0", "mark:[code=3],@0"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Play("delays", script);
        GetConductor().m_mode = c.mode;
        ProbeRuns().clear();
        // start is the time of the first frame, one default Step from now, and all run times below
        // count from it.
        const std::uint32_t start = m_clock.Now() + 16;
        Step();
        EXPECT_EQ(Runs(start), c.atOnce);
        // mark code=3 leaves the conductor in kTimeWait, so mark n=after on the same line waits
        // for a later frame.
        EXPECT_EQ(GetConductor().m_stateId, Conductor::kTimeWait) << "the run stops at the wait";
        ProbeRuns().clear();
        // Held on a time wait that never ends in normal mode: the delays run meanwhile.
        GetConductor().m_waitTime = 100000;
        GetConductor().m_waitStart = m_clock.Now();
        // Steps of 1 ms make each delayed run land exactly on its delay: bgm at 300, se at 500.
        for (int ms = 16; ms <= 500; ms += 1) {
            m_clock.Set(start + static_cast<std::uint32_t>(ms));
            GetConductor().Update();
        }
        std::vector<std::string> delayed = Runs(start);
        if (c.mode == Conductor::kNormal || c.mode == Conductor::kAuto) {
            EXPECT_EQ(delayed, c.delayed);
        } else {
            // Skipping ends the wait and runs on.
            EXPECT_EQ(delayed, (std::vector<std::string>{"mark:[n=after],@17", "wait:@17"}));
        }
        // Whatever is still delayed does not carry over into the next case.
        GetConductor().m_executor.ClearWaitCommands();
    }
    // Four is one per case: in every mode name's time is reported as invalid.
    EXPECT_EQ(Count(Sjis("無効なtime指定です。(name)")), 4u) << m_tree.GetLog();
}

TEST_F(ScenarioConductorTest, MusicInsideASelectItemBlockPlaysOnlyWhileJumping) {
    for (const int mode : {Conductor::kNormal, Conductor::kJump}) {
        Play("music", "<bgm name=\"b\" time=\"300\"><mark>\n");
        // Inside a select item block, normal mode drops the bgm entirely instead of delaying it,
        // and only jump mode plays it.
        GetConductor().m_inSelectItem = 1;
        GetConductor().m_mode = mode;
        ProbeRuns().clear();
        Step();
        EXPECT_EQ(ScenarioTest::ProbeKeywords(), mode == Conductor::kJump
                                                     ? (std::vector<std::string>{"bgm", "mark"})
                                                     : (std::vector<std::string>{"mark"}));
        EXPECT_TRUE(GetConductor().m_executor.GetWaitCommands().empty()) << "not delayed either";
    }
}

TEST_F(ScenarioConductorTest, AFlushRunsEveryDelayedCommandInOrderAndDueOnesRunInOrderAdded) {
    Scenario::ScenarioExecutor& executor = GetConductor().m_executor;
    const std::uint32_t start = m_clock.Now();
    // All three are added at the same time. bgm, with its 200 ms delay, is due before the other
    // two.
    for (const auto& [name, delay] :
         std::vector<std::pair<std::string, int>>{{"se", 300}, {"bgm", 200}, {"move", 300}})
        executor.AddWaitCommand(Scenario::Element(name), delay);
    m_clock.Advance(300);
    // At 300 ms all three are due, and they run in the order they were added (se, bgm, move), not
    // by delay.
    executor.UpdateWaitCommands();
    EXPECT_EQ(ScenarioTest::ProbeKeywords(), (std::vector<std::string>{"se", "bgm", "move"}));
    ProbeRuns().clear();
    executor.AddWaitCommand(Scenario::Element("move"), 5000);
    executor.AddWaitCommand(Scenario::Element("se"), 100000);
    // The clock has not moved, so both runs read @300. The flush ignores their 5000 and 100000 ms
    // delays and keeps their order.
    executor.FlushWaitCommands();
    EXPECT_EQ(Runs(start), (std::vector<std::string>{"move:@300", "se:@300"}));
    EXPECT_TRUE(executor.GetWaitCommands().empty());
}

// ---- States and the step ---------------------------------------------------------------------

// Records what the conductor asks of it and answers with a given id.
class ProbeState : public Scenario::IScenarioState {
public:
    // The log is held by reference, so it must outlive the state. The conductor owns the state
    // once it is put in m_states.
    ProbeState(std::vector<std::string>& log, std::string name, int answer)
        : m_log(log), m_name(std::move(name)), m_answer(answer) {}
    void Enter(Scenes::ScenarioScene&) override { m_log.push_back("enter " + m_name); }
    void Exit(Scenes::ScenarioScene&) override { m_log.push_back("exit " + m_name); }
    int Update(Scenes::ScenarioScene&) override { return Answer("update"); }
    int UpdateAuto(Scenes::ScenarioScene&) override { return Answer("auto"); }
    int UpdateSkip(Scenes::ScenarioScene&) override { return Answer("skip"); }
    void Draw(Scenes::ScenarioScene&) override {}
    void OnKeyDown(Scenes::ScenarioScene&, int key) override {
        m_log.push_back("key " + std::to_string(key) + " " + m_name);
    }

    std::function<void()> m_during;

private:
    // m_during runs after the call is logged and before the answer is returned, so a test can
    // change the conductor while a step is under way.
    int Answer(const std::string& variant) {
        m_log.push_back(variant + " " + m_name);
        if (m_during) m_during();
        return m_answer;
    }
    std::vector<std::string>& m_log;
    std::string m_name;
    int m_answer;
};

TEST_F(ScenarioConductorTest, EachStepRunsTheModesVariantAndChangesStateWithExitThenEnter) {
    std::vector<std::string> log;
    Conductor& conductor = GetConductor();
    // Both states answer 2. The raw pointers stay usable because m_states owns the states for as
    // long as the conductor lives.
    auto* one = new ProbeState(log, "1", 2);
    auto* two = new ProbeState(log, "2", 2);
    conductor.m_states[1].reset(one);
    conductor.m_states[2].reset(two);
    struct Case {
        int mode;
        const char* variant;
    };
    // Mode 0 calls Update, mode 1 calls UpdateAuto, and modes 2 to 4 all call UpdateSkip.
    for (const Case c :
         {Case{0, "update"}, Case{1, "auto"}, Case{2, "skip"}, Case{3, "skip"}, Case{4, "skip"}}) {
        conductor.m_mode = c.mode;
        conductor.m_stateId = 1;
        log.clear();
        conductor.Update();
        // State 1 answers 2, which differs from the current id 1, so the conductor exits 1 and
        // enters 2 within the same step.
        EXPECT_EQ(log,
                  (std::vector<std::string>{std::string(c.variant) + " 1", "exit 1", "enter 2"}));
        log.clear();
        conductor.Update();
        // State 2 answers 2, its own id, so it is neither exited nor entered again.
        EXPECT_EQ(log, (std::vector<std::string>{std::string(c.variant) + " 2"})) << "no change";
    }

    // A step that moves the id itself is compared with the id it left behind.
    conductor.m_mode = 0;
    conductor.m_stateId = 1;
    // State 1 moves the id to 4 during its update. The answer 2 is then compared with 4, so state
    // 4 is the one exited.
    one->m_during = [&] { conductor.m_stateId = 4; };
    // State 4 must exist, because the change exits whatever state the id names.
    conductor.m_states[4] = std::make_unique<ProbeState>(log, "4", 4);
    log.clear();
    conductor.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"update 1", "exit 4", "enter 2"}));
    EXPECT_EQ(conductor.m_stateId, 2);

    // Input reaches the current state only.
    log.clear();
    conductor.ForwardKeyDown(28);
    EXPECT_EQ(log, (std::vector<std::string>{"key 28 2"}));
    conductor.m_stateId = Conductor::kNoState;
    // With kNoState no state gets the key, so the log keeps its one entry.
    conductor.ForwardKeyDown(28);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ScenarioConductorTest, WithoutAStateNothingRunsNotEvenDelayedCommands) {
    Play("idle", "<mark code=\"0\">\n<mark>\n");
    // A delay of 0 is due at once. In the frame below it runs before the script's mark.
    GetConductor().m_executor.AddWaitCommand(Scenario::Element("se"), 0);
    Step();
    EXPECT_EQ(ScenarioTest::ProbeKeywords(), (std::vector<std::string>{"se", "mark"}));
    // mark code=0 leaves the conductor with no state, and the second line's mark never runs.
    EXPECT_EQ(GetConductor().m_stateId, Conductor::kNoState);
    GetConductor().m_executor.AddWaitCommand(Scenario::Element("se"), 0);
    for (int i = 0; i < 5; ++i) Step();
    // Only the first se and the mark have run: in five idle frames the new se neither runs nor
    // leaves the list.
    EXPECT_EQ(ProbeRuns().size(), 2u);
    EXPECT_EQ(GetConductor().m_executor.GetWaitCommands().size(), 1u);
}

TEST_F(ScenarioConductorTest, WaitStatesEndAsTheirConditionsSay) {
    struct Case {
        const char* what;
        int state;
        int mode;
        std::int32_t waitTime;
        std::uint32_t afterMs;  // the step's time after the wait start
        int expected;
    };
    // Each time wait ends only once strictly more than waitTime has passed: at 1000 of 1000 it
    // still waits, at 1001 it plays on. A key wait with a negative time-out never times out, even
    // after 100000 ms.
    const Case cases[] = {
        {"a time wait ends once more than its time has passed", Conductor::kTimeWait, 0, 1000, 1000,
         Conductor::kTimeWait},
        {"", Conductor::kTimeWait, 0, 1000, 1001, Conductor::kPlaying},
        {"auto mode waits the same", Conductor::kTimeWait, 1, 1000, 1000, Conductor::kTimeWait},
        {"skipping ends it at once", Conductor::kTimeWait, 2, 1000, 0, Conductor::kPlaying},
        {"a negative time is no wait, not 49 days", Conductor::kTimeWait, 0, -5, 1,
         Conductor::kPlaying},
        {"a key wait times out", Conductor::kKeyWait, 0, 3000, 3001, Conductor::kPlaying},
        {"", Conductor::kKeyWait, 0, 3000, 3000, Conductor::kKeyWait},
        {"a negative time-out is none", Conductor::kKeyWait, 0, -5, 100000, Conductor::kKeyWait},
        {"skipping ends a key wait", Conductor::kKeyWait, 3, 0, 0, Conductor::kPlaying},
        {"a window animation ends at once without a window", Conductor::kTextBoxWait, 0, 0, 0,
         Conductor::kPlaying},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Conductor& conductor = GetConductor();
        conductor.m_mode = c.mode;
        conductor.m_stateId = c.state;
        // at() throws for an id that has no state.
        Scenario::IScenarioState& state = *conductor.m_states.at(c.state);
        state.Enter(*m_scene);
        // The case's wait fields are set after Enter, so they replace anything Enter may have put
        // there.
        conductor.m_waitTime = c.waitTime;
        conductor.m_waitStart = m_clock.Now();
        m_clock.Advance(c.afterMs);
        // As in the conductor's step, modes other than normal and auto use UpdateSkip.
        const int result = c.mode == Conductor::kNormal ? state.Update(*m_scene)
                           : c.mode == Conductor::kAuto ? state.UpdateAuto(*m_scene)
                                                        : state.UpdateSkip(*m_scene);
        EXPECT_EQ(result, c.expected);
    }
}

// An effect on the transition list that is no scene transition.
class PlainEffect : public Effects::Effect {
public:
    void Initialize() override {}
    void Finalize() override {}
    void Update() override {}
    void Draw() override {}
    // It never finishes, so only its kind can decide what the wait state answers.
    bool IsFinished() override { return false; }
};

TEST_F(ScenarioConductorTest, TransitionsHoldTheScenarioInEveryModeAndPushedScreensStopAuto) {
    Effects::EffectManager effects;
    Effects::ExchangeEffect cover;
    cover.m_handOverState = Effects::ExchangeEffect::kRunning;
    Scenario::IScenarioState& wait = *GetConductor().m_states.at(Conductor::kEffectWait);
    // With no running transition, the effect wait ends at once.
    EXPECT_EQ(wait.Update(*m_scene), Conductor::kPlaying);
    effects.SetRunningTransition(&cover);
    EXPECT_EQ(wait.Update(*m_scene), Conductor::kEffectWait);
    // A scene transition that has not reached its hand-over holds the scenario even when skipping.
    EXPECT_EQ(wait.UpdateSkip(*m_scene), Conductor::kEffectWait);
    cover.m_handOverState = Effects::ExchangeEffect::kReached;
    // Reaching the hand-over ends the wait and clears the running transition.
    EXPECT_EQ(wait.UpdateSkip(*m_scene), Conductor::kPlaying);
    EXPECT_EQ(effects.GetRunningTransition(), nullptr) << "nothing is waited on any more";
    // Only a scene transition can hold the scenario.
    PlainEffect plain;
    effects.SetRunningTransition(&plain);
    EXPECT_EQ(wait.Update(*m_scene), Conductor::kPlaying);

    Scenario::IScenarioState& scene = *GetConductor().m_states.at(Conductor::kSceneWait);
    // With selectstop set, returning from a pushed screen drops auto mode to normal. Without it,
    // auto stays.
    for (const int stop : {0, 1}) {
        m_preference.selectstop = stop;
        GetConductor().m_mode = Conductor::kAuto;
        EXPECT_EQ(scene.UpdateAuto(*m_scene), Conductor::kPlaying);
        EXPECT_EQ(GetConductor().m_mode, stop ? Conductor::kNormal : Conductor::kAuto);
    }
    m_play.jumpOff = 1;
    // Leaving the scene wait clears jumpOff.
    scene.Exit(*m_scene);
    EXPECT_EQ(m_play.jumpOff, 0);
}

// ---- Starting and stopping -------------------------------------------------------------------

TEST_F(ScenarioConductorTest, AScriptStartsWithItsNameOnEveryWindowSetOnThisThread) {
    m_scene->m_textBoxes.emplace("dialogue", std::make_unique<Objects::TextBox>());
    m_scene->m_textBoxes.emplace("monologue", std::make_unique<Objects::TextBox>());
    Play("first", "<mark>\n");
    for (const auto& [name, box] : m_scene->m_textBoxes) EXPECT_EQ(box->m_scriptName, "first");
    EXPECT_EQ(m_play.scriptName, "first");
    EXPECT_EQ(GetConductor().m_scenarioName, "first");
    EXPECT_EQ(GetConductor().m_stateId, Conductor::kPlaying);
    // Start sets the clear request. The test resets it to 0 next, to see whether StartAt sets it
    // as well.
    EXPECT_EQ(GetConductor().m_clearPending, 1);

    GetConductor().m_clearPending = 0;
    GetConductor().m_inSelectItem = 1;
    m_tree.Write("second", "a\nb\n<mark>\n");
    ASSERT_TRUE(GetConductor().StartAt("second", 2));
    for (const auto& [name, box] : m_scene->m_textBoxes) EXPECT_EQ(box->m_scriptName, "second");
    EXPECT_EQ(GetConductor().m_clearPending, 0) << "StartAt keeps the clear request";
    EXPECT_EQ(GetConductor().m_inSelectItem, 0);
    Step();
    ASSERT_EQ(ProbeRuns().size(), 1u);
    EXPECT_EQ(ProbeRuns()[0].line, 2);
}

TEST_F(ScenarioConductorTest, AMissingScriptIsLoggedOnceAndLeavesTheConductorIdle) {
    Conductor& conductor = GetConductor();
    EXPECT_FALSE(conductor.Start("missing"));
    EXPECT_EQ(conductor.m_stateId, Conductor::kNoState);
    for (int i = 0; i < 5; ++i) Step();
    // The read-ahead worker never starts for a script that failed to open, however many frames
    // pass.
    EXPECT_FALSE(conductor.m_readAhead.IsWorkerStarted());
    EXPECT_EQ(Count("scenario open error("), 1u) << m_tree.GetLog();

    // A jump to a missing script stops there; one to a script that exists goes on in it.
    ScenarioTest::ProbeCommand::OnRun() = [](Scenes::Scene* scene, const Scenario::Element& e) {
        // The probe for jump calls StartAt with the file attribute, so the jump itself decides
        // whether the conductor goes on or stops.
        if (e.name == "jump")
            static_cast<Scenes::ScenarioScene*>(scene)->m_conductor.StartAt(e.GetAttribute("file"),
                                                                            0);
    };
    m_tree.Write("there", "<mark n=\"there\">\n");
    Play("jumps", "<jump file=\"there\">\n<mark n=\"skipped\">\n");
    // The first frame runs the jump and starts "there". The second runs that script's mark, so
    // "skipped" never runs.
    Step();
    Step();
    // Runs(0) only formats the times; the first 15 characters are compared so the time is ignored.
    EXPECT_EQ(Runs(0).back().substr(0, 15), "mark:[n=there],");
    Play("lost", "<jump file=\"nowhere\">\n<mark n=\"skipped\">\n");
    Step();
    // The failed jump leaves no state at once, in the same frame as the jump.
    EXPECT_EQ(conductor.m_stateId, Conductor::kNoState);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(ProbeRuns().back().keyword, "jump");
    // Two in all: the open error from the start of this test and the one from this jump.
    EXPECT_EQ(Count("scenario open error("), 2u) << m_tree.GetLog();
    EXPECT_FALSE(conductor.m_readAhead.IsWorkerStarted());
}

TEST_F(ScenarioConductorTest, TheEndOfAScriptLeavesTheConductorIdle) {
    Play("short", "<mark>\n<wait>\n<mark>\n");
    // Three frames are enough to reach the end of the script, after which no state is left and the
    // read-ahead has stopped reading.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(ScenarioTest::ProbeKeywords(), (std::vector<std::string>{"mark", "wait", "mark"}));
    EXPECT_EQ(GetConductor().m_stateId, Conductor::kNoState);
    EXPECT_FALSE(GetConductor().m_readAhead.IsReading());
}

TEST_F(ScenarioConductorTest, TenThousandLinesPlayOneBlockAFrameWhileTheWorkerReadsAhead) {
    constexpr int kLines = 10000;
    std::string script;
    for (int line = 0; line < kLines; ++line) {
        // A wait every eight lines ends a block, as a page break would.
        script += line % 8 == 7 ? "<wait>\n"
                                : "<mark>灯影の町の夜は長い、%name%はランタンを掲げた。// 灯り\n";
    }
    // The given name is set so the %name% placeholder in each line has a value to take.
    m_play.firstName = Sjis("灯");
    Play("long", script);
    // Frame times belong to the benchmarks (bench/play_bench measures the update per frame);
    // here the worker must keep one block ready for every frame.
    int frames = 0;
    // The cap of 2 * kLines frames ends the loop even if the conductor never goes idle.
    while (GetConductor().m_stateId != Conductor::kNoState && frames < 2 * kLines) {
        // The page shows for a moment, while the worker reads the next block.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        Step();
        ++frames;
    }
    const auto marks = std::count_if(ProbeRuns().begin(), ProbeRuns().end(),
                                     [](const auto& run) { return run.keyword == "mark"; });
    // Every line but the 1250 waits holds a mark: 10000 - 1250 = 8750.
    EXPECT_EQ(marks, kLines - kLines / 8);
    EXPECT_EQ(ProbeRuns().back().line, kLines - 1);
    // 1250 blocks take 1250 frames, and the end takes one more: 1251.
    EXPECT_EQ(frames, kLines / 8 + 1) << "one block a frame, then the end";
}

}  // namespace
