#!/usr/bin/env bash
# Makes the sample game's sounds from the descriptions beside this script:
#   build_sounds.sh GAME_DIR
# writes GAME_DIR/Resource/Sound/BGM/*.ogg (music.txt, with loop points),
# GAME_DIR/Resource/Sound/SE/*.ogg (effects.txt) and GAME_DIR/Resource/Voice??/*.ogg
# (voices.txt). Needs sox, oggenc and vorbiscomment (Debian: sox, vorbis-tools).
#
# Incremental: every file carries a SOURCE comment, the hash of its description line; a file
# whose comment matches is left alone, so a rebuild after no change takes well under a
# second.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="${1:?usage: build_sounds.sh GAME_DIR}"
version=2  # raise when the way a line becomes sound changes
rate_music=44100
rate_effect=44100
rate_voice=22050

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

trim() { local s="$1"; s="${s#"${s%%[![:space:]]*}"}"; printf '%s' "${s%"${s##*[![:space:]]}"}"; }

# The lines of a description file without comments and blank lines.
lines() { grep -v '^[[:space:]]*\(#\|$\)' "$1"; }

source_hash() { printf '%s\n%s\n' "$version" "$1" | md5sum | cut -c1-16; }

# True when the file exists and was made from this description.
up_to_date() {
    [ -f "$1" ] && vorbiscomment -l "$1" 2>/dev/null | grep -qx "SOURCE=$2"
}

frames() { soxi -s "$1"; }

# Notes -> one WAV: a plucked string over a sine an octave below, each `seconds` long.
notes_wav() {
    local file="$1" seconds="$2"; shift 2
    local args=() note
    for note in "$@"; do
        [ ${#args[@]} -gt 0 ] && args+=(:)
        args+=(synth "$seconds" pluck "$note" synth "$seconds" sine mix "%$(( $(note_semitones "$note") - 12 ))")
    done
    sox -n -r "$rate_music" -c 2 -b 16 "$file" "${args[@]}"
}

# Semitones from A4 of a note name such as C#4 or Bb3, for sox's "%n" frequencies.
note_semitones() {
    local name="$1" letter accidental octave base
    letter="${name:0:1}"
    octave="${name: -1}"
    accidental="${name:1:${#name}-2}"
    case "$letter" in
        C) base=-9 ;; D) base=-7 ;; E) base=-5 ;; F) base=-4 ;; G) base=-2 ;; A) base=0 ;; B) base=2 ;;
        *) echo "bad note $name" >&2; exit 1 ;;
    esac
    case "$accidental" in
        "#") base=$((base + 1)) ;; b) base=$((base - 1)) ;; "") ;;
        *) echo "bad note $name" >&2; exit 1 ;;
    esac
    echo $((base + 12 * (octave - 4)))
}

encode() {  # wav ogg hash [comment...]
    local wav="$1" ogg="$2" hash="$3"; shift 3
    local comments=(-c "SOURCE=$hash") c
    for c in "$@"; do comments+=(-c "$c"); done
    mkdir -p "$(dirname "$ogg")"
    oggenc -Q -q 4 "${comments[@]}" -o "$ogg.part" "$wav"
    mv "$ogg.part" "$ogg"
}

made=0

# ---- Music --------------------------------------------------------------------------------
while IFS='|' read -r name seconds intro loop repeats ending; do
    name="$(trim "$name")"; seconds="$(trim "$seconds")"; repeats="$(trim "$repeats")"
    intro="$(trim "$intro")"; loop="$(trim "$loop")"; ending="$(trim "$ending")"
    ogg="$out/Resource/Sound/BGM/$name.ogg"
    hash="$(source_hash "$name|$seconds|$intro|$loop|$repeats|$ending")"
    up_to_date "$ogg" "$hash" && continue

    parts=()
    intro_frames=0
    if [ "$intro" != "-" ]; then
        # shellcheck disable=SC2086
        notes_wav "$work/intro.wav" "$seconds" $intro
        intro_frames="$(frames "$work/intro.wav")"
        parts+=("$work/intro.wav")
    fi
    # shellcheck disable=SC2086
    notes_wav "$work/loop.wav" "$seconds" $loop
    loop_frames="$(frames "$work/loop.wav")"
    for ((i = 0; i < (repeats > 0 ? repeats : 1); ++i)); do parts+=("$work/loop.wav"); done
    if [ "$ending" != "-" ]; then
        # shellcheck disable=SC2086
        notes_wav "$work/ending.wav" "$seconds" $ending
        parts+=("$work/ending.wav")
    fi
    # One gain for the whole piece, so the loop joins at equal loudness.
    sox "${parts[@]}" "$work/music.wav" gain -n -4
    if [ "$repeats" -gt 0 ]; then
        encode "$work/music.wav" "$ogg" "$hash" "LOOPSTART=$intro_frames" \
            "LOOPLENGTH=$((loop_frames * repeats))"
    else
        encode "$work/music.wav" "$ogg" "$hash"
    fi
    made=$((made + 1))
done < <(lines "$here/music.txt")

# ---- Sound effects ------------------------------------------------------------------------
while IFS='|' read -r name description; do
    name="$(trim "$name")"; description="$(trim "$description")"
    ogg="$out/Resource/Sound/SE/$name.ogg"
    hash="$(source_hash "$name|$description")"
    up_to_date "$ogg" "$hash" && continue
    # shellcheck disable=SC2086
    sox -n -r "$rate_effect" -c 1 -b 16 "$work/effect.wav" $description
    encode "$work/effect.wav" "$ogg" "$hash"
    made=$((made + 1))
done < <(lines "$here/effects.txt")

# ---- Voices -------------------------------------------------------------------------------
while IFS='|' read -r name seconds pitch syllables; do
    name="$(trim "$name")"; seconds="$(trim "$seconds")"
    pitch="$(trim "$pitch")"; syllables="$(trim "$syllables")"
    first="$(printf '%s' "${name:0:1}" | tr '[:lower:]' '[:upper:]')"
    case "$first" in
        [A-Z]) folder="$(printf 'Voice%02d' $(( $(printf '%d' "'$first") - 64 )))" ;;
        *) folder=VoiceEx ;;
    esac
    ogg="$out/Resource/$folder/$name.ogg"
    hash="$(source_hash "$name|$seconds|$pitch|$syllables")"
    up_to_date "$ogg" "$hash" && continue
    read -r from to <<< "$pitch"
    sox -n -r "$rate_voice" -c 1 -b 16 "$work/voice.wav" \
        synth "$seconds" sawtooth "$from-$to" synth "$seconds" sine amod "$syllables" \
        gain -12 bandpass 900 1200h lowpass 3000 fade 0.05 "$seconds" 0.15 gain -n -3
    encode "$work/voice.wav" "$ogg" "$hash"
    made=$((made + 1))
done < <(lines "$here/voices.txt")

[ "$made" -eq 0 ] || echo "build_sounds: made $made file(s) in $out/Resource"
