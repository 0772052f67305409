#!/usr/bin/env bash
# The benchmark's test movies: a grey picture that is white for the first three frames of every
# whole second, and a 50 ms beep at every whole second over silence, in the two formats
# measured (the same pictures and sound in each):
#   sync.avi  MPEG-4 video and MP2 sound in AVI, as sample/movies/build_movies.sh makes them
#   sync.mp4  H.264 video and AAC sound in MP4
#   make_movies.sh OUT_DIR [SECONDS]   (default 60)
set -euo pipefail
out="${1:?usage: make_movies.sh OUT_DIR [SECONDS]}"
seconds="${2:-60}"
mkdir -p "$out"
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y -bitexact "$@"; }
inputs=(
    -f lavfi -i "color=c=0x404040:s=640x360:rate=30:d=$seconds"
    -f lavfi -i "aevalsrc='0.5*sin(2*PI*1000*t)*lt(mod(t,1),0.05)':s=44100:c=stereo:d=$seconds"
    -vf "drawbox=c=white:t=fill:enable='lt(mod(t,1),0.1)'" -t "$seconds"
)
ff "${inputs[@]}" -c:v mpeg4 -q:v 4 -pix_fmt yuv420p -r 30 -c:a mp2 -b:a 128k -ac 2 \
    -f avi "$out/sync.avi"
ff "${inputs[@]}" -c:v libx264 -pix_fmt yuv420p -r 30 -c:a aac -b:a 128k -ac 2 \
    -f mp4 "$out/sync.mp4"
