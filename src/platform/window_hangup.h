// The hang-up of the terminal the game was started from (SIGHUP), which by default kills the
// process at once, turned into the end the system asks for, as SDL turns SIGINT and SIGTERM
// into its quit event. Inside the platform only; main thread.
#pragma once

namespace Platform {

// From the first window on: a hang-up is noted, unless the game was started to ignore it
// (nohup). Each Watch is undone by one Unwatch; the last puts the former handling back.
void WatchHangUp();
void UnwatchHangUp();
// Queues a hang-up that came since the last call as the end the system asks for, behind the
// input already at hand, as SDL queues the end of SIGINT and SIGTERM: every wait for events
// (the game's, a message box's) then ends on it alike.
void QueueHangUp();

}  // namespace Platform
