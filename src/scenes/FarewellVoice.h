// The farewell voice played when the player quits.
#pragma once

#include <functional>

namespace Scenes {

// Plays a random farewell voice (systemvoice type 6) and waits for it on the calling thread,
// at most the voice's length plus a margin, in waits of `sleep`, which waits the milliseconds
// it is given. The margin counts the waits asked for, not the wall clock (tests count them).
void PlayFarewellVoice(const std::function<void(int)>& sleep);

}  // namespace Scenes
