/*
 * Reads the glossary from the game database into a map keyed by variable name, and unlocks tips
 * through their system variables. Load builds the new map on the side and moves it in only after
 * the query has run to its end, so a failed read leaves the old catalogue in place.
 */
#include "gamedata/TipsManager.h"

#include "debug/DebugManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "variable/SystemVariableManager.h"

namespace GameData {

bool TipsManager::Load(SQLite::Connection& game) {
    const auto query = game.Prepare("SELECT kanatype, kana, word, explain, variablename FROM tips");
    std::map<std::string, Tip> tips;
    // A failed prepare skips the loop and falls into the error branch below.
    bool read = query != nullptr;
    while (read && query->Step()) {
        Tip tip;
        tip.kanatype = query->ColumnInt(0);
        read = query->ColumnText(1, tip.kana) && query->ColumnText(2, tip.word) &&
               query->ColumnText(3, tip.explain);
        // The word's variable must be found again by name; the other rows still load.
        if (read && !query->ColumnName(4, tip.variablename)) {
            Debug::DebugManager::Log("tip " + tip.word + " skipped: its variable name " +
                                     tip.variablename + " has no CP932 form\n");
            // read is still true at this point, so the loop goes on with the next row.
            continue;
        }
        if (read) tips.emplace(tip.variablename, std::move(tip));
    }
    // A false Step ends the loop either way; IsDone is checked so that only a query that has run
    // to its end counts as read.
    if (!read || !query->IsDone()) {
        Debug::DebugManager::Log("tips load error\n");
        return false;
    }
    m_tips = std::move(tips);
    return true;
}

const TipsManager::Tip* TipsManager::Find(const std::string& variableName) const {
    const auto it = m_tips.find(variableName);
    return it == m_tips.end() ? nullptr : &it->second;
}

void TipsManager::Unlock(const std::string& variableName) {
    Variable::SystemVariableManager* system = Variable::SystemVariableManager::GetInstance();
    if (!system || !Find(variableName)) return;
    // Negative values are raised to 1 as well; a value above 0 is kept.
    if (Variable::GetIntVariable(variableName, system) <= 0) system->SetInt(variableName, 1);
}

}  // namespace GameData
