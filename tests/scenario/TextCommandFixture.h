// A play scene with the message windows of the four sample window types (all but "history"),
// the script commands as the engine registers them, the message history and a glossary, for
// the text, speaker, letter and voice command tests. Script lines are run through the line
// parser, so the tests read as the scripts they stand for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "gamedata/TipsManager.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"
#include "objects/TextBoxFixture.h"
#include "scenario/CommandManager.h"
#include "scenario/ElementParser.h"
#include "scenario/EngineCommands.h"
#include "scenario/HistoryManager.h"
#include "scenario/ScenarioTestText.h"
#include "scenes/ScenarioScene.h"
#include "sqlite/Connection.h"
#include "variable/SystemVariableManager.h"

namespace ScenarioTest {

class TextCommandFixture : public TextBoxTest::TextBoxFixture {
protected:
    static constexpr std::uint32_t kTipColor = 0xFF40C0FF;
    static constexpr const char* kTipVariable = "辞書_行灯";

    void SetUp() override {
        TextBoxFixture::SetUp();
        m_settings.m_tipsSetting.textBoxColor = kTipColor;
        m_scene = std::make_unique<Scenes::ScenarioScene>();
        for (const auto& definition : m_settings.m_textBoxSetting.textBox) {
            if (definition.type == "history") continue;
            auto box = Make<Objects::TextBox>(definition.type);
            box->m_conductor = &m_scene->m_conductor;
            m_scene->m_textBoxes.emplace(definition.type, std::move(box));
        }
        Objects::ObjectManager::SetCurrent(&m_scene->m_objectManager);

        EngineCommands::Initialize(m_commands);

        ASSERT_TRUE(m_game.Open(":memory:"));
        // SQL text is UTF-8; the catalogue reads it back as engine strings.
        ASSERT_TRUE(m_game.Execute(
            "CREATE TABLE tips (id INTEGER PRIMARY KEY, kanatype INTEGER, kana TEXT, "
            "word TEXT, explain TEXT, variablename TEXT, explain2 TEXT);"
            "INSERT INTO tips (kanatype, kana, word, explain, variablename) VALUES "
            "(0, 'あんどん', '行灯', '紙張りの明かり。', '辞書_行灯')"));
        ASSERT_TRUE(m_tips.Load(m_game));
        m_systemVariables.intVariables.Add(Sjis(kTipVariable), 0);
    }

    void TearDown() override {
        Objects::ObjectManager::SetCurrent(nullptr);
        m_scene->Finalize();
        m_scene.reset();  // its letters hold boards of the manager that goes next
        TextBoxFixture::TearDown();
    }

    // Runs each element of one script line (UTF-8) through its command, as the executor
    // does; the wait code of the last one.
    int Play(const std::string& utf8Line, int line = 0) {
        std::vector<Scenario::Element> elements;
        Scenario::ElementParser().ParseLine(Sjis(utf8Line), elements);
        return Run(elements, line);
    }
    // The same for a piece of a line: no line feed at its end.
    int PlayInLine(const std::string& utf8Piece) {
        std::vector<Scenario::Element> elements;
        Scenario::ElementParser().ParseLine(Sjis(utf8Piece), elements);
        if (!elements.empty() && elements.back().GetAttribute("value") == "\n") elements.pop_back();
        return Run(elements, 0);
    }
    int Run(std::vector<Scenario::Element>& elements, int line) {
        int code = Scenario::kPlaying;
        for (Scenario::Element& element : elements) {
            element.line = line;
            code = Run(element);
        }
        return code;
    }
    int Run(const Scenario::Element& element) {
        Scenario::ScriptCommand* command = m_commands.GetCommand(element.name);
        EXPECT_NE(command, nullptr) << element.name;
        return command ? command->Execute(m_scene.get(), &element) : -1;
    }

    Objects::TextBox& Box(const std::string& name) { return *m_scene->m_textBoxes.at(name); }
    Objects::TextBox& Dialogue() { return Box("dialogue"); }
    Scenario::ScenarioConductor& Conductor() { return m_scene->m_conductor; }
    // The RGB that a letter of the dialogue window was drawn in.
    std::uint32_t LetterColor(std::size_t index) {
        const auto& letters = Dialogue().m_message.GetLetters();
        return index < letters.size() && letters[index]->m_board
                   ? letters[index]->m_board->m_quad->m_colors[0] & 0xFFFFFF
                   : 0xDEADBEEF;
    }
    // Log lines written since the last call.
    std::string NewLog() {
        const std::string log = Log();
        std::string fresh = log.substr(std::min(m_logSeen, log.size()));
        m_logSeen = log.size();
        return fresh;
    }

    std::unique_ptr<Scenes::ScenarioScene> m_scene;
    Scenario::CommandManager m_commands;
    Scenario::HistoryManager m_history;
    SQLite::Connection m_game;
    Variable::SystemVariableManager m_systemVariables;
    GameData::TipsManager m_tips;

private:
    std::size_t m_logSeen = 0;
};

}  // namespace ScenarioTest
