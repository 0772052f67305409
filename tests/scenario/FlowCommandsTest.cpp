// The flow and variable commands in the whole engine: conditions and their branches, jumps
// within and between scripts, waits, variables and random values. Scripts mark where they
// run with a probe command, "<mark id=...>".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/DebugManager.h"
#include "scenario/CommandManager.h"
#include "scenario/ElementParser.h"
#include "scenario/IfCommands.h"
#include "scenario/ScenarioTestText.h"
#include "scenes/PlayFixture.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace {

using Conductor = Scenario::ScenarioConductor;
using ScenarioTest::Sjis;

// Runs the flow and variable commands through a whole engine from PlayFixture. SetUp loads play
// variables a = 2, a1 = 5 and ポイント = 3, and system variable 周回 = 4, from the game database.
class FlowCommandsTest : public ScenesTest::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        m_settings.m_systemSetting.debugWindow = 1;  // keeps the debug log's lines
        // "ポ" is 0x83 0x7C: its second byte is "|".
        ExecGame(
            "INSERT INTO playvariable VALUES ('a', 2), ('a1', 5), ('ポイント', 3), "
            "('好感度_ミナ', 10), ('対象好感度', 0);"
            "INSERT INTO systemvariable VALUES ('周回', 4);");
    }

    // Plays the script until the conductor idles.
    void RunScript(const std::string& utf8) {
        WriteScript("s", utf8);
        Play("s");
        // Steps at most 300 frames, so a script that never idles fails the assert below instead of
        // hanging the test.
        for (int i = 0; i < 300 && Conductor().m_stateId != Conductor::kNoState; ++i) Step();
        ASSERT_EQ(Conductor().m_stateId, Conductor::kNoState);
    }

    // The ids of the marks run so far, separated by spaces.
    static std::string Marks() {
        std::string marks;
        // Every probe run is recorded, but only runs with keyword "mark" count; their id
        // attributes are joined in run order, giving for example "t after".
        for (const ScenarioTest::ProbeRun& run : ScenarioTest::ProbeRuns()) {
            Scenario::Element element;
            element.ParseAttributes(run.attributes);
            if (run.keyword == "mark")
                marks += (marks.empty() ? "" : " ") + element.GetAttribute("id");
        }
        return marks;
    }

    // Runs one script line's element through its command on the play scene.
    int Execute(const std::string& utf8Tag) {
        std::vector<Scenario::Element> elements;
        // Only the first element of the line is run; a line with no element makes elements.at(0)
        // throw.
        Scenario::ElementParser().ParseLine(Sjis(utf8Tag), elements);
        Scenario::ScriptCommand* command =
            Scenario::CommandManager::GetInstance()->GetCommand(elements.at(0).name);
        // Returns the command's code, which the wait and value tests compare with
        // Scenario::kTimeWait, kPlaying and the rest.
        return command->Execute(&Scene(), &elements[0]);
    }

    static int Var(const char* utf8Name) {
        return Variable::GetIntVariable(Sjis(utf8Name), Variable::VariableManager::GetInstance());
    }
    static std::string Log() {
        const Debug::DebugManager* debug = Debug::DebugManager::GetInstance();
        // Returns an empty text when there is no debug manager or dialog, so Count then finds
        // nothing.
        return debug && debug->GetDialog() ? debug->GetDialog()->GetLogText() : std::string();
    }
    static int Count(const std::string& text, const std::string& utf8Part) {
        int count = 0;
        const std::string part = Sjis(utf8Part);
        // The search restarts one byte after each hit, so overlapping copies count: "aa" is found
        // twice in "aaa".
        for (std::size_t pos = text.find(part); pos != std::string::npos;
             pos = text.find(part, pos + 1))
            ++count;
        return count;
    }
};

TEST_F(FlowCommandsTest, ConditionsJoinLeftToRightAndReadVariablesByTheReplacementRule) {
    // An empty script starts the engine, so the variables from SetUp are loaded before the
    // conditions read them.
    RunScript("");
    const struct {
        const char* condition;
        int result;
    } cases[] = {
        // No precedence: (t1 or t2) and t3.
        {"a == 2 | a == 9 & a1 == 0", 0},
        {"a == 9 | a == 2 & a1 == 5", 1},
        {"a == 2 && a1 == 5", 1},
        {"a == 2 & a1 == 0 | a1 == 5", 1},
        // A left side that names no variable reads 0, and so does every copy of its text.
        {"5 == 0", 1},
        {"5 == 3", 0},
        {"5 == 5", 1},
        // The left name is replaced inside the right one first: "2 == 21".
        {"a == a1", 0},
        {"a1 > a", 1},
        {"周回 >= 4", 1},
        {"未知 == 0", 1},
        // A name whose second byte is "|" stays whole.
        {"ポイント == 3", 1},
        {"a == 0 | ポイント == 3", 1},
        {"", 0},
    };
    // Read left to right, the first case is (a == 2 true or a == 9 false) and a1 == 0 false,
    // giving 0; binding "&" first would give 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(Scenario::IfCommand::EvaluateCondition(Sjis(c.condition)), c.result);
    }
    // EvaluateTerm throws on a term without a comparison, yet the if command with condition "a"
    // runs its true branch, as the next test expects.
    EXPECT_THROW(Scenario::IfCommand::EvaluateTerm("a"), std::invalid_argument);
}

TEST_F(FlowCommandsTest, IfElseAndEndIfChooseTheLinesThatRun) {
    const struct {
        const char* what;
        const char* script;
        const char* marks;
    } cases[] = {
        {"false, else before /if",
         "<if condition=\"a == 0\">\n<mark id=\"t\">\n<else>\n<mark id=\"e\">\n</if>\n"
         "<mark id=\"after\">\n",
         "e after"},
        {"true, else skipped",
         "<if condition=\"a == 2\">\n<mark id=\"t\">\n<else>\n<mark id=\"e\">\n</if>\n"
         "<mark id=\"after\">\n",
         "t after"},
        {"false, else after /if",
         "<if condition=\"a == 0\">\n<mark id=\"t\">\n</if>\n<mark id=\"between\">\n<else>\n"
         "<mark id=\"e\">\n",
         "between e"},
        {"false, neither", "<if condition=\"a == 0\">\n<mark id=\"next\">\n", "next"},
        {"the rest of the line is dropped",
         "<if condition=\"a == 0\"><mark id=\"dropped\">\n</if>\n<mark id=\"after\">\n", "after"},
        {"a term without comparison runs the true branch",
         "<if condition=\"a\">\n<mark id=\"t\">\n</if>\n", "t"},
    };
    // In the third case the failed condition skips to /if, "between" runs, and the later else does
    // nothing because the result is 0, so e runs too. A mark on the same line as the if never
    // runs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes its own script s and expects only that case's marks; StopEngine ends
        // the play before the next case.
        RunScript(c.script);
        EXPECT_EQ(Marks(), c.marks);
        StopEngine();
    }
}

// A flat condition: an "else" leaves for its "/if" when the if result is not 0 and does nothing
// when it is 0, so an "if" without a condition (the result stays 0) runs both branches. A game
// resumed inside a branch (a load puts the conductor at a line) goes on with the saved result.
TEST_F(FlowCommandsTest, AFlatElseActsOnTheIfResult) {
    const auto script = [](const char* condition) {
        return std::string("<if condition=\"") + condition +
               "\">\n<mark id=\"t\">\n<else>\n<mark id=\"e\">\n</if>\n<mark id=\"after\">\n";
    };
    const struct {
        const char* what;
        const char* condition;
        int resumeLine;  // -1: played from the start
        int savedResult;
        const char* marks;
    } cases[] = {
        {"true", "a == 2", -1, 0, "t after"},
        {"false", "a == 0", -1, 0, "e after"},
        {"empty condition", "", -1, 0, "t e after"},
        {"resumed in the true branch", "a == 2", 1, 1, "t after"},
        {"resumed in the true branch of an empty condition", "", 1, 0, "t e after"},
        {"resumed in the else branch", "a == 0", 3, 0, "e after"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.resumeLine < 0) {
            RunScript(script(c.condition));
        } else {
            // Starts the engine with an empty script, then rewrites s so that the resume reads the
            // case's script.
            RunScript("");
            WriteScript("s", script(c.condition));
            Variable::PlayData& play = *Variable::PlayData::GetInstance();
            play.scriptName = "s";
            play.scriptLine = c.resumeLine;
            // The saved result decides the else: 1 makes it leave for /if, giving "t after", while
            // 0 lets e run after t.
            play.ifResult = c.savedResult;
            Scene().ResumeFromPlayData();
            // Uses the same bounded stepping as RunScript, without its final assert.
            for (int i = 0; i < 300 && Conductor().m_stateId != Conductor::kNoState; ++i) Step();
        }
        EXPECT_EQ(Marks(), c.marks);
        StopEngine();
    }
}

// Each "else" and "/if" belongs to its own "if", so a nested condition never runs a branch
// that its conditions exclude.
TEST_F(FlowCommandsTest, NestedConditionsRunOnlyTheBranchesTheirConditionsAllow) {
    // Each text closes the attribute and ends the line, so the calls below build whole lines.
    const auto condition = [](bool holds) { return holds ? "\"a == 2\">\n" : "\"a == 0\">\n"; };
    // A condition inside the true branch, another inside the else branch.
    const auto script = [&](bool outer, bool inner, bool innerElse, bool outerElse) {
        std::string text = std::string("<if condition=") + condition(outer) + "<mark id=\"o\">\n" +
                           "<if condition=" + condition(inner) + "<mark id=\"i\">\n";
        if (innerElse) text += "<else>\n<mark id=\"ie\">\n";
        text += "</if>\n<mark id=\"o2\">\n";
        if (outerElse) {
            text += std::string("<else>\n<mark id=\"oe\">\n<if condition=") + condition(inner) +
                    "<mark id=\"ei\">\n<else>\n<mark id=\"ee\">\n</if>\n";
        }
        return text + "</if>\n<mark id=\"end\">\n";
    };
    struct Case {
        bool outer, inner, innerElse, outerElse;
        const char* marks;
    };
    // With outer false, inner true and both elses, the outer if skips to its else and oe runs. The
    // inner if there runs ei, its else leaves for the inner /if, and then end runs: "oe ei end".
    // Without an outer else, a false outer if must pass the inner /if to reach its own, leaving
    // only "end".
    for (const Case& c : {
             Case{true, true, true, true, "o i o2 end"},
             Case{true, false, true, true, "o ie o2 end"},
             Case{true, false, false, true, "o o2 end"},
             Case{true, true, false, false, "o i o2 end"},
             Case{false, true, true, true, "oe ei end"},
             Case{false, false, true, true, "oe ee end"},
             Case{false, true, true, false, "end"},
             Case{false, false, false, false, "end"},
         }) {
        SCOPED_TRACE(script(c.outer, c.inner, c.innerElse, c.outerElse));
        RunScript(script(c.outer, c.inner, c.innerElse, c.outerElse));
        EXPECT_EQ(Marks(), c.marks);
        // A missing /if is reported in the debug log, and no case may log it.
        EXPECT_EQ(Count(Log(), "</if> is not found."), 0);
        StopEngine();
    }
}

TEST_F(FlowCommandsTest, JumpsGoToALabelOfThisOrAnotherScriptAndBack) {
    WriteScript("other",
                "<mark id=\"not run\">\n"
                "<block name=\"there\">\n"
                "<mark id=\"other\">\n"
                "<jump file=\"s\" block=\"back\">\n");
    RunScript(
        "<mark id=\"start\">\n"                           // 0
        "<jump file=\"other\" block=\"there\">\n"         // 1
        "<mark id=\"skipped\">\n"                         // 2
        "<block name=\"back\"><mark id=\"same line\">\n"  // 3
        "<mark id=\"back\">\n");                          // 4
    EXPECT_EQ(Marks(), "start other back");
    EXPECT_EQ(Variable::PlayData::GetInstance()->scriptLine, 4);
    EXPECT_EQ(Conductor().m_scenarioName, "s");
}

TEST_F(FlowCommandsTest, AJumpToAMissingOrRefusedTargetStopsWhereItIsWithOneLogLine) {
    const struct {
        const char* tag;
        const char* logged;
    } cases[] = {
        {"<jump block=\"nowhere\">", "<jump>：ジャンプ先が見つかりません。(s nowhere)"},
        {"<jump file=\"missing\">", "<jump>：ジャンプ先が見つかりません。(missing )"},
        // Scripts outside the scenario folder are refused, whether they exist or not.
        {"<jump file=\"..\\outside\">",
         "<jump>：フォルダの外のファイルは指定できません。(..\\outside)"},
        {"<jump file=\"..\\Scenario\\s\">",
         "<jump>：フォルダの外のファイルは指定できません。(..\\Scenario\\s)"},
    };
    // A real file sits outside the scenario folder, so the refused cases show a refusal and not
    // just a missing file.
    m_tree.Write("Resource/outside.ts", Sjis("<mark id=\"outside\">\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // A name line and a text line come first, so a message window is open when the jump fails.
        WriteScript("s", std::string("＠灯守\nあいう\n") + c.tag + "\n<mark id=\"after\">\n");
        Play("s");
        Variable::Preference::GetInstance()->messagespeed = 0;
        for (int i = 0; i < 100 && Conductor().m_stateId != Conductor::kNoState; ++i) Step();
        // Five more frames after idling show the play stays stopped: "after" never runs and the
        // log line appears exactly once.
        Step(5);
        EXPECT_EQ(Conductor().m_stateId, Conductor::kNoState);
        EXPECT_EQ(Marks(), "");
        EXPECT_EQ(Count(Log(), c.logged), 1);
        EXPECT_EQ(&Scene(), Manager().GetCurrentScene()) << "the play goes on being shown";
        // After the failed jump the window still answers requests: asked to close, it starts
        // closing.
        AwaitWindow();
        Scene().CloseTextWindow();
        EXPECT_EQ(Box().m_state, Objects::TextBox::kClosing) << "the window still obeys";
        StopEngine();
    }
}

// A time alone gives a time wait, and key true in auto mode gives a key wait. Key without a time
// gives a time wait of 0, and no attributes let the play go on.
TEST_F(FlowCommandsTest, WaitReturnsItsWaitAndSetsTheTimes) {
    RunScript("");
    const struct {
        const char* tag;
        int mode;
        int inSelectItem;
        int code;
        int time;
    } cases[] = {
        {"<wait time=\"500\">", Conductor::kNormal, 0, Scenario::kTimeWait, 500},
        {"<wait time=\"3000\" key=\"true\">", Conductor::kAuto, 0, Scenario::kKeyWait, 3000},
        {"<wait key=\"yes\">", Conductor::kNormal, 0, Scenario::kTimeWait, 0},
        {"<wait>", Conductor::kNormal, 0, Scenario::kPlaying, 0},
        {"<wait time=\"500\">", Conductor::kJump, 0, Scenario::kPlaying, -1},
        {"<wait time=\"500\">", Conductor::kNormal, 1, Scenario::kPlaying, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // m_waitTime is set to -1 before each case, so a case expecting -1 shows the command left
        // it untouched, as in jump mode or inside a select item.
        Conductor().m_mode = c.mode;
        Conductor().m_inSelectItem = c.inSelectItem;
        Conductor().m_waitTime = -1;
        EXPECT_EQ(Execute(c.tag), c.code);
        EXPECT_EQ(Conductor().m_waitTime, c.time);
    }
}

TEST_F(FlowCommandsTest, ATimedWaitHoldsTheScriptForItsTime) {
    WriteScript("s", "<wait time=\"100\">\n<mark id=\"after\">\n");
    Play("s");
    // Five frames are not enough for time 100 and fifteen are; the mark after the wait runs only
    // then.
    Step(5);
    EXPECT_EQ(Marks(), "");
    Step(10);
    EXPECT_EQ(Marks(), "after");
}

TEST_F(FlowCommandsTest, ValueSetsAddsOrSubtractsOnlyVariablesThatExist) {
    RunScript("");
    // Records the number of play variables, so the end can check that the unknown name b was never
    // added.
    const std::size_t variables =
        Variable::VariableManager::GetInstance()->intVariables.values.size();
    const struct {
        const char* tag;
        int a;
        const char* logged;
    } cases[] = {
        {"<value name=\"a\" value=\"+5\">", 7, ""},
        {"<value name=\"a\" value=\"-5\">", 2, ""},
        {"<value name=\"a\" value=\"5\">", 5, ""},
        {"<value name=\"a\" value=\"+-5\">", 5, "<value>: 符号に誤りがあります。(a)"},
        {"<value name=\"a\" value=\"+x\">", 5, ""},
        {"<value name=\"a\" value=\"99999999999999\">", 2147483647, ""},
        {"<value name=\"a\" value=\"-1\">", 2147483646, ""},
        {"<value name=\"b\" value=\"1\">", 2147483646, "<value>：変数が見つかりません。(b)"},
        {"<value name=\"a\">", 2147483646, "<value>：valueの指定が必要です。"},
    };
    // The rows run in order on one a, each starting from the last: 2 + 5 = 7, 7 − 5 = 2, then a is
    // set to 5. "+-5" is logged and "+x" silently ignored, both leaving 5. 99999999999999 clamps
    // to 2147483647, −1 then gives 2147483646, and the refused rows keep that value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Takes the log length before the command, so only its new text is compared.
        const std::size_t logged = Log().size();
        EXPECT_EQ(Execute(c.tag), Scenario::kPlaying);
        EXPECT_EQ(Var("a"), c.a);
        // The debug window ends each entry with its own line break.
        EXPECT_EQ(Log().substr(logged), *c.logged ? Sjis(c.logged) + "\n\r\n" : "");
    }
    EXPECT_EQ(Variable::VariableManager::GetInstance()->intVariables.values.size(), variables)
        << "no name was added";
    // The same command changes a system variable: 周回 goes from 4 to 5.
    Execute("<value name=\"周回\" value=\"+1\">");
    EXPECT_EQ(
        Variable::GetIntVariable(Sjis("周回"), Variable::SystemVariableManager::GetInstance()), 5);
}

TEST_F(FlowCommandsTest, RandomStaysBelowItsUpperBoundAndAnEmptyRangeGivesZero) {
    RunScript("");
    // Twenty draws check that upper 3 stays within 0 to 2 and that upper 1 always gives 0.
    for (int i = 0; i < 20; ++i) {
        Execute("<random value=\"a1\" upper=\"3\">");
        EXPECT_GE(Var("a1"), 0);
        EXPECT_LT(Var("a1"), 3);
        Execute("<random value=\"a\" upper=\"1\">");
        EXPECT_EQ(Var("a"), 0);
    }
    for (const char* upper : {"0", "-4"}) {
        // Sets a to 7 first, so reading 0 shows the refused range wrote 0 rather than leaving a
        // alone.
        Execute("<value name=\"a\" value=\"7\">");
        const std::size_t logged = Log().size();
        Execute(std::string("<random value=\"a\" upper=\"") + upper + "\">");
        EXPECT_EQ(Var("a"), 0) << upper;
        EXPECT_EQ(
            Log().substr(logged),
            Sjis(std::string("<random>：upperは1以上を指定してください。(") + upper + ")\n\r\n"));
    }
}

}  // namespace
