// The sound of an entry chosen in the extras rooms: the settings' Special.selectSe on the
// effect channel, cutting off whatever that channel played before. Main thread only.
#pragma once

namespace Scenes {

void PlaySelectSound();

}  // namespace Scenes
