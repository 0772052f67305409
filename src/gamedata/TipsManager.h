// The glossary: every tip (a word with its reading and explanation) from the game
// database, keyed by the name of the system variable that records whether the player has
// met it. Main thread only.
#pragma once

#include <map>
#include <string>

#include "utility/Singleton.h"

namespace SQLite {
class Connection;
}

namespace GameData {

class TipsManager : public Utility::Singleton<TipsManager> {
public:
    struct Tip {
        int kanatype = 0;  // the glossary group that lists the word
        std::string variablename;
        std::string kana;  // the reading
        std::string word;
        std::string explain;
    };

    TipsManager() = default;
    ~TipsManager() override = default;

    // Replaces the catalogue by the tips table; a repeated variable name keeps its first
    // row. False, with a log line and the catalogue unchanged, when the table cannot be read.
    bool Load(SQLite::Connection& game);
    // The tip of a variable name, or null.
    const Tip* Find(const std::string& variableName) const;
    // Marks a tip as met: its system variable goes from 0 or less to 1.
    void Unlock(const std::string& variableName);
    void Clear() { m_tips.clear(); }

private:
    std::map<std::string, Tip> m_tips;
};

}  // namespace GameData
