// Music tracks with loop points. Kept as read; playback takes its loop points from the sound
// files and its catalogue from the game database.
#pragma once

#include <string>
#include <vector>

namespace Setting {

struct BgmSetting {
    struct Bgm {
        std::string name;
        unsigned loopStart = 0;
        unsigned loopEnd = 0;
    };

    std::vector<Bgm> bgm;
};

}  // namespace Setting
