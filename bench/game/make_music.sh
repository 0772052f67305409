#!/usr/bin/env bash
# The benchmark's music: a 16-second loop, 44.1 kHz stereo Ogg Vorbis, looping from its
# first sample.   make_music.sh OUT.ogg   (needs sox and vorbis-tools)
set -euo pipefail
out="${1:?usage: make_music.sh OUT.ogg}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
args=()
for note in A3 C4 E4 A4 F3 A3 C4 F4 G3 B3 D4 G4 C4 E4 G4 E4 A3 C4 E4 A4 F3 A3 C4 F4 G3 B3 D4 G4 C4 E4 G4 C5; do
  [ ${#args[@]} -gt 0 ] && args+=(:)
  args+=(synth 0.5 pluck "$note")
done
sox -n -r 44100 -c 2 -b 16 "$work/loop.wav" "${args[@]}"
oggenc -Q -q 3 -c LOOPSTART=0 -c "LOOPLENGTH=$(soxi -s "$work/loop.wav")" -o "$out" "$work/loop.wav"
