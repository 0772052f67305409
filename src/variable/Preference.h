// The options the player chooses on the options screen (text speed, auto and skip
// behaviour, screen mode, cursor, volumes, one voice switch per character) and the values
// that go with them: the last save slot, the next quick-save id, whether the preferred
// glyph font is installed and the switch that lets every voice play.
//
// Stored in the save database: the options in row 0 of systemdata (read by column position,
// so the column order is part of the format) and the voice switches in charactervoicedata.
// Options are stored only after they were loaded, so defaults never overwrite the player's
// choices when the load failed. Main thread; the sound timer reads the voice switches while
// voices play, so `allVoicesEnabled` and each entry's `play` are atomic. The list itself and
// its names are built only at start-up, before any voice is loaded, and then stay.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "utility/Singleton.h"

namespace SQLite {
class Connection;
}

namespace Variable {

class Preference : public Utility::Singleton<Preference> {
public:
    struct CharacterVoice {
        std::string name;           // one name, or several joined by "&"; "Other" claims the rest
        std::atomic<int> play = 1;  // non-zero: the voice plays
    };

    Preference();
    ~Preference() override = default;

    // Reads row 0 of systemdata; false, with a log line and the fields unchanged, when it
    // cannot be read. The volumes and the auto-mode speed are read as the nearest step the
    // options screen offers.
    bool Load(SQLite::Connection& save);
    bool LoadCharacterVoices(SQLite::Connection& save);
    // Writes row 0 of systemdata; false when the options were never loaded or nothing could
    // be written.
    bool Save(SQLite::Connection& save);
    // Writes every entry's switch back by name, all or none.
    bool SaveCharacterVoices(SQLite::Connection& save);

    // The fourteen option defaults; the voice switches and the save ids stay.
    void Reset();
    // Gives the three sound channels the levels of the volume steps and makes the next draw
    // reset the device, so that applying the options also applies the screen mode.
    void ApplyVolumes() const;
    std::string GetCharacterVoiceName(int index) const;
    void ClearCharacterVoices() { characterVoices.clear(); }

    // The linear level of a volume step (0 to 6); steps outside are taken as the nearest end.
    static double GetVolumeLevel(int step);

    // Set by Reset.
    int messagespeed;
    int automodespeed;
    int skipmode;
    int jumpmode;
    int selectstop;
    int fullscreen;
    int heroinefacevisible;
    int cursorautomode;
    int designcursor;
    int screenfade;
    int bgmvolume;
    int sevolume;
    int voicevolume;
    std::vector<std::unique_ptr<CharacterVoice>> characterVoices;
    int hasMeiryoFont = 0;
    int voicebgmcontrol;
    int lastsaveid = 0;
    int lastquicksaveid = 0;
    std::atomic<int> allVoicesEnabled = 1;

private:
    bool m_loaded = false;  // the fields hold what row 0 holds
};

}  // namespace Variable
