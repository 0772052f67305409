#include "scenario/ScenarioParser.h"

#include <exception>

#include "debug/DebugManager.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/ScriptFile.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

constexpr std::string_view kSpeakerMark = "\x81\x97";  // "＠"

}  // namespace

bool ScenarioParser::Open(const std::string& scriptName) {
    Close();
    if (!OpenScript(m_file, scriptName)) {
        Debug::DebugManager::Log("scenario open error(" + GetScriptPath(scriptName) + ")\n");
        return false;
    }
    if (AlreadyReadTextManager* marks = AlreadyReadTextManager::GetInstance())
        marks->ScanScript(scriptName);
    m_names.clear();
    if (const Variable::PlayData* play = Variable::PlayData::GetInstance()) {
        m_names.push_back({"%name%", play->firstName});
        m_names.push_back({"%family%", play->familyName});
    }
    return true;
}

bool ScenarioParser::ParseBlock(ElementCollector& fillQueue) {
    if (!m_file.IsOpen()) return false;
    bool blockEnds = false;
    try {
        blockEnds = ReadBlock();
    } catch (const std::exception& e) {
        m_error = e.what();
    }
    if (!blockEnds) m_block.emplace_back("scenarioend", m_lineCounter);
    fillQueue.PushAll(m_block);
    if (!blockEnds) Close();
    return blockEnds;
}

bool ScenarioParser::ReadBlock() {
    m_block.clear();
    for (std::string raw; m_file.ReadString(raw);) {
        const int number = m_lineCounter;
        std::string_view line = raw;
        // "/" is never a second byte, so a byte search finds only real comment marks.
        if (const std::size_t comment = line.find("//"); comment != line.npos)
            line = line.substr(0, comment);
        // A speaker line that begins the line keeps "%name%": the name command shows it.
        const bool keepsPlaceholders = line.starts_with(kSpeakerMark);
        const std::size_t first = m_block.size();
        m_elementParser.ParseLine(line, m_block,
                                  keepsPlaceholders ? std::span<const Placeholder>() : m_names);
        bool blockEnds = false;
        for (std::size_t i = first; i < m_block.size(); ++i) {
            m_block[i].line = number;
            blockEnds = blockEnds || m_block[i].name == "pb" || m_block[i].name == "wait";
        }
        m_lineCounter = number + 1;
        if (blockEnds) return true;
    }
    return false;
}

void ScenarioParser::SkipToLine(int line) {
    std::string dropped;
    while (m_lineCounter < line && m_file.ReadString(dropped)) ++m_lineCounter;
}

void ScenarioParser::Close() {
    m_file.Close();
    m_lineCounter = 0;
}

}  // namespace Scenario
