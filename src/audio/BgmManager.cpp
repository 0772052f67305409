/*
 * Fills the name-to-file catalogue from the game database and plays music on channel 0 of the
 * sound manager through a stack of files: Play looks a name up and pushes its file, Push keeps one
 * entry for a repeated top, and PlayTop loads and starts the top.
 */
#include "audio/BgmManager.h"

#include "audio/SoundManager.h"
#include "io/DataBaseManager.h"
#include "sqlite/PreparedStatement.h"

namespace Audio {

void BgmManager::LoadTable() {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (!databases) return;
    const auto query = databases->m_gameData.Prepare("select * from bgm");
    if (!query || query->ColumnCount() < 2) return;
    m_catalogue.clear();
    while (query->Step()) {
        std::string name;
        std::string file;
        query->ColumnText(0, name);
        query->ColumnText(1, file);
        m_catalogue.emplace(std::move(name), std::move(file));
    }
}

void BgmManager::Play(const std::string& name) {
    const auto found = m_catalogue.find(name);
    if (found != m_catalogue.end()) Push(found->second);
}

void BgmManager::Push(const std::string& file) {
    // Pushing the file already on top stops channel 0 and replaces that entry, so the music
    // restarts without the stack growing; with stack [a, b], Push(b) leaves [a, b].
    if (!m_stack.empty() && m_stack.back() == file) {
        m_stack.pop_back();
        if (SoundManager* sounds = SoundManager::GetInstance()) sounds->StopChannel(0);
    }
    m_stack.push_back(file);
    PlayTop();
}

void BgmManager::PlayTop() {
    SoundManager* sounds = SoundManager::GetInstance();
    if (m_stack.empty() || !sounds) return;
    sounds->Load(m_stack.back(), 0, false, true);
    sounds->Play(m_stack.back(), false);
}

}  // namespace Audio
