#include "scenario/ScenarioParser.h"

#include <algorithm>
#include <exception>
#include <string>

#include "debug/DebugManager.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandRules.h"
#include "scenario/Cp932.h"
#include "scenario/ScriptFile.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

constexpr std::string_view kSpeakerMark = "\x81\x97";  // "＠"
constexpr int kMaxNamePasses = 16;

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
    // This runs on the read-ahead worker, which nothing may leave: a failure ends the script
    // as the end of the file does.
    bool blockEnds = false;
    try {
        blockEnds = ReadBlock();
    } catch (const std::exception& e) {
        Notice({"scenario read error(", e.what(), ")\n"});
    } catch (...) {
        Notice({"scenario read error(unknown)\n"});
    }
    try {
        if (!blockEnds) m_block.emplace_back("scenarioend", m_lineCounter);
        fillQueue.PushAll(m_block);
    } catch (...) {
        // No memory even for the end: drop the block read so far, which frees it, and queue
        // the end alone. Without even that the script simply stops here.
        std::vector<Element>().swap(m_block);
        Notice({"scenario read error(out of memory)\n"});
        blockEnds = false;
        try {
            fillQueue.Push(Element("scenarioend", m_lineCounter));
        } catch (...) {
        }
    }
    if (!blockEnds) Close();
    return blockEnds;
}

void ScenarioParser::Notice(std::initializer_list<std::string_view> parts) noexcept {
    try {
        std::string& text = m_notices.emplace_back();
        for (const std::string_view part : parts) text += part;
    } catch (...) {
    }
}

bool ScenarioParser::ReadBlock() {
    m_block.clear();
    for (std::string raw; m_file.ReadString(raw);) {
        const int number = m_lineCounter;
        std::string_view line = raw;
        if (line.size() > kMaxLineBytes) {
            std::size_t cut = 0;
            while (cut + CharLengthAt(line, cut) <= kMaxLineBytes) cut += CharLengthAt(line, cut);
            line = line.substr(0, cut);
            // Counted from 1, as editors count lines.
            Notice({"scenario line too long(line ", std::to_string(number + 1), ", cut to ",
                    std::to_string(cut), " bytes)\n"});
        }
        // "/" is never a second byte, so a byte search finds only real comment marks.
        if (const std::size_t comment = line.find("//"); comment != line.npos)
            line = line.substr(0, comment);
        // A speaker line that begins the line keeps "%name%": the name command shows it.
        std::string text(line);
        if (!line.starts_with(kSpeakerMark)) SubstituteNames(text);
        const std::size_t first = m_block.size();
        m_elementParser.ParseLine(text, m_block);
        CheckVoiceLine(raw, first);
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

void ScenarioParser::SubstituteNames(std::string& line) const {
    for (const Placeholder& name : m_names) {
        // Joined parts may form the word again, so passes repeat; a name holding the word
        // would form it for ever and gets one pass, and the bound stops any other that keeps
        // doing so.
        const bool holdsWord = name.value.find(name.word) != std::string::npos;
        const int passes = holdsWord ? 1 : kMaxNamePasses;
        for (int pass = 0; pass < passes; ++pass)
            if (!ReplaceWord(line, name.word, name.value)) break;
    }
}

void ScenarioParser::CheckVoiceLine(std::string_view raw, std::size_t first) {
    const int number = m_lineCounter;
    // The page's resume point: a speaker, its first text, or a window that opens for it.
    const bool opensPage = std::any_of(
        m_block.begin() + static_cast<std::ptrdiff_t>(first), m_block.end(),
        [](const Element& element) { return OpensPage(element.name) || element.name == "letter"; });
    const bool voiceBefore = m_voiceLine >= 0 && m_voiceLine == number - 1;
    if (voiceBefore && !opensPage)
        Notice({"voice not replayed on a load (line ", std::to_string(m_voiceLine + 1),
                "): write it on the line right before the speaker line\n"});
    if (voiceBefore && opensPage && m_voiceLineHasCommands)
        Notice({"commands beside a voice run once (line ", std::to_string(m_voiceLine + 1),
                "): a load plays only the voice of that line\n"});
    // As the resume finds it: the line's own text starts with the tag.
    m_voiceLine = raw.starts_with("<voice") && !opensPage ? number : -1;
    m_voiceLineHasCommands =
        m_voiceLine >= 0 &&
        std::any_of(m_block.begin() + static_cast<std::ptrdiff_t>(first), m_block.end(),
                    [](const Element& element) { return element.name != "voice"; });
}

void ScenarioParser::SkipToLine(int line) {
    std::string dropped;
    while (m_lineCounter < line && m_file.ReadString(dropped)) ++m_lineCounter;
    m_voiceLine = -1;
}

void ScenarioParser::Close() {
    m_file.Close();
    m_lineCounter = 0;
    m_voiceLine = -1;
}

}  // namespace Scenario
