// The hang-up of the terminal the game was started from (SIGHUP), which by default kills the
// process at once, turned into the end the system asks for, as SDL turns SIGINT and SIGTERM
// into its quit event. Inside the platform only; main thread.
#pragma once

namespace Platform {

// From the first window on: a hang-up is noted, unless the game was started to ignore it
// (nohup). Each Watch is undone by one Unwatch; the last puts the former handling back.
void WatchHangUp();
void UnwatchHangUp();
// Whether a hang-up came since the last call.
bool TakeHangUp();

}  // namespace Platform
