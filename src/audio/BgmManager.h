// Background music by name: the game database's table bgm maps names (mostly scene class
// names, so that creating a scene starts its music) to files of the music folder, and a
// stack of the files started lets a screen that played music of its own put the previous
// music back when it closes. Main thread only.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "utility/Singleton.h"

namespace Audio {

class BgmManager : public Utility::Singleton<BgmManager> {
public:
    BgmManager() = default;
    ~BgmManager() override = default;

    // Reads "select * from bgm" of the game database: column 0 the name, column 1 the file;
    // the first row of a name wins. A missing table leaves the catalogue as it was.
    void LoadTable();
    // Starts the music of a name; a name without a row changes nothing.
    void Play(const std::string& name);
    // Starts a file and puts it on the stack; the file already on top is restarted instead.
    void Push(const std::string& file);
    // Starts the file on top of the stack again; nothing when the stack is empty.
    void PlayTop();

    const std::deque<std::string>& GetStack() const { return m_stack; }

private:
    std::map<std::string, std::string> m_catalogue;
    std::deque<std::string> m_stack;  // the back is the top
};

}  // namespace Audio
