// Reads one script at a time, block by block, into elements. A block is the run of lines up
// to and including the next line that holds "pb" or "wait"; at the end of the file one
// "scenarioend" element is queued and the file is closed.
//
// A load runs a page again from its resume line, or from the line before it when that line
// starts with a voice, of which it runs only the voice: a voice farther up is not played
// again, and other commands written beside the voice run once; the reader notes both.
//
// Open runs on the main thread; ParseBlock and SkipToLine run on whichever thread owns the
// reader at the moment (the read-ahead worker while it runs). The reader writes nothing but
// its own members and the queue it is given: no read marks, history or text boxes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/StdioFileMediator.h"
#include "scenario/ElementCollector.h"
#include "scenario/ElementParser.h"

namespace Scenario {

class ScenarioParser {
public:
    ScenarioParser() = default;
    virtual ~ScenarioParser() = default;

    // Closes any open script and opens `scriptName` at its first line (line counter 0),
    // registers its page lines for read marks and takes the player's names for "%name%" and
    // "%family%". False, with one log line and nothing open, when it cannot be opened.
    bool Open(const std::string& scriptName);
    // Appends the next block to `fillQueue`. True when a block was queued and more lines may
    // follow; false when nothing is open or the file ended ("scenarioend" queued, file
    // closed). Throws nothing: a failure (a read error, memory running out) ends the script
    // the same way and is kept for TakeNotices.
    bool ParseBlock(ElementCollector& fillQueue);
    // Puts the player's names for "%name%" and then "%family%" into the line, before it is
    // parsed: every occurrence, in passes over the line while a pass still finds one. A name
    // that holds its own placeholder is put in once.
    void SubstituteNames(std::string& line) const;
    // Drops lines until the line counter reaches `line` or the file ends.
    void SkipToLine(int line);
    void Close();

    bool IsOpen() const { return m_file.IsOpen(); }
    // The 0-based number of the next line to read; 0 when nothing is open.
    int GetLineCounter() const { return m_lineCounter; }
    // The log lines of what went wrong since the last call (a failure that ended the script
    // early, lines cut to kMaxLineBytes): the worker cannot log, its owner does.
    std::vector<std::string> TakeNotices() { return std::exchange(m_notices, {}); }

    // A longer line is cut to this, at a character boundary: every character of a line
    // becomes an element, so a damaged script must not turn into millions of them.
    static constexpr std::size_t kMaxLineBytes = 16 * 1024;

private:
    // Reads lines into m_block up to the end of the block; false at the end of the file.
    bool ReadBlock();
    // Keeps a log line, made of the parts, for TakeNotices; drops it when even that finds no
    // memory.
    void Notice(std::initializer_list<std::string_view> parts) noexcept;
    // Notes a voice line that the line after it does not take as its page's voice on a load,
    // and one holding other commands, which a load does not run again.
    void CheckVoiceLine(std::string_view raw, std::size_t first);

    int m_lineCounter = 0;
    IO::StdioFileMediator m_file;
    ElementParser m_elementParser;
    std::vector<Element> m_block;  // the block being read; its storage is reused
    // A word of the script that stands for a name, and the name.
    struct Placeholder {
        std::string word;
        std::string value;
    };
    std::vector<Placeholder> m_names;
    std::vector<std::string> m_notices;
    // The number of a line that starts with a voice, until the next line is read; -1 for none.
    int m_voiceLine = -1;
    // Whether that line holds more than its voice.
    bool m_voiceLineHasCommands = false;
};

}  // namespace Scenario
