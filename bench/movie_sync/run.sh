#!/usr/bin/env bash
# How far a movie's sound is from its pictures as a viewer meets them, for the engine and for
# FFmpeg's own player on the same set-up and in the same run: a PulseAudio server with a null
# sink as the default output, a virtual screen, and one ffmpeg recording of the screen and
# the sink's monitor. The movies (make_movies.sh) flash white and beep at every whole second;
# analyse.py pairs each flash with its beep. The recording may have an offset of its own, and
# each player draws some milliseconds after a picture is due: compare the engine with the
# stock player, not with zero.
#
#   bench/movie_sync/run.sh PLAYER [SECONDS [RUNS]]
#
# PLAYER is bench_movie_play from an optimised build with -DTESSEL_BENCH=ON. Needs the Debian
# packages xvfb, pulseaudio, pulseaudio-utils (pactl), ffmpeg (ffmpeg, ffprobe, ffplay) and
# python3. Uses the display :99 unless DISPLAY_NUMBER says otherwise;
# everything it starts runs with a temporary HOME and XDG_RUNTIME_DIR and is stopped at the
# end. KEEP_CAPTURES=DIR keeps each recording there, to look at a doubtful figure.
set -euo pipefail
player="$(realpath "${1:?usage: run.sh PLAYER [SECONDS [RUNS]]}")"
seconds="${2:-60}"
runs="${3:-1}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
display=":${DISPLAY_NUMBER:-99}"
# The movies are 640x360 (make_movies.sh); both players show them in the middle of the screen.
movie_size=640x360
movie_at=320,220

started=()
cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" DISPLAY="$display"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

"$here/make_movies.sh" "$work/movies" "$seconds"

Xvfb "$display" -screen 0 1280x800x24 -br >"$work/xvfb.log" 2>&1 &
started+=($!)
pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=bench rate=44100" >"$work/pulse.log" 2>&1 &
started+=($!)
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.2; done
pactl set-default-sink bench

# Records while one player plays the movie, then measures the recording.
measure() {
    local label="$1" movie="$2"; shift 2
    local capture="$work/capture.mkv"
    # 120 frames a second: a player that draws at 60 Hz is seen within 4 ms of its drawing.
    # Only the movie's stretch of the screen: grabbing the whole screen that often
    # costs enough that on a busy machine the capture falls behind and dates its frames late.
    # Both grabbers date by the wall clock; -copyts keeps those dates (ffmpeg otherwise
    # moves each input to start at zero on its own, an offset that changes every run). The
    # queues are long enough that the screen grabber never waits for the sound's packets
    # (with the default of 8 it stalled for a second at a time), and the sound comes in 20 ms
    # packets.
    ffmpeg -nostdin -hide_banner -loglevel error -y -copyts \
        -thread_queue_size 1024 -f x11grab -draw_mouse 0 -framerate 120 \
        -video_size "$movie_size" -i "$display+$movie_at" \
        -thread_queue_size 1024 -f pulse -fragment_size 3840 -i bench.monitor \
        -vf scale=160:90 -c:v libx264 -preset ultrafast -qp 0 -c:a pcm_s16le "$capture" &
    local recorder=$!
    sleep 1
    SDL_AUDIODRIVER=pulseaudio "$@" "$movie" >"$work/player.log" 2>&1 || true
    sleep 1
    kill -TERM "$recorder"  # SIGINT is ignored by background jobs of a script
    wait "$recorder" || true
    python3 "$here/analyse.py" "$capture" "$label" || true
    if [[ -n "${KEEP_CAPTURES:-}" ]]; then cp "$capture" "$KEEP_CAPTURES/${label// /-}.mkv"; fi
}

for run in $(seq "$runs"); do
    for format in avi mp4; do
        movie="$work/movies/sync.$format"
        measure "run $run $format engine" "$movie" "$player"
        measure "run $run $format ffplay" "$movie" ffplay -loglevel error -autoexit -left 320 -top 220
    done
done
