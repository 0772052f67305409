#!/usr/bin/env python3
"""Finds how far each beep of a recording comes before its flash.

    analyse.py CAPTURE [LABEL]

CAPTURE holds the screen (video) and the sound output (audio) recorded together by ffmpeg.
A flash is a frame whose mean brightness passes half-way from the usual picture to the
brightest; a beep is a sample louder than a tenth of full scale after half a second of quiet.
Each flash is paired with the beep nearest to it. Prints one line: the number of pairs, the
mean, median (steadier on a loaded machine), smallest and largest lead of the sound in
milliseconds (positive: the beep is heard before its flash is seen), and the means of the
first and the last ten pairs (their difference is the drift over the recording).
"""
import array
import bisect
import json
import statistics
import subprocess
import sys


def run(arguments):
    return subprocess.run(arguments, check=True, capture_output=True).stdout


def probe(capture, kind, entries):
    out = run(["ffprobe", "-v", "error", "-select_streams", kind, "-show_entries", entries,
               "-of", "json", capture])
    return json.loads(out)


def frame_times(capture):
    frames = probe(capture, "v", "frame=best_effort_timestamp_time")["frames"]
    return [float(frame["best_effort_timestamp_time"]) for frame in frames]


def flashes(capture, times):
    side = 16 * 10
    pixels = run(["ffmpeg", "-v", "error", "-i", capture, "-map", "0:v", "-fps_mode",
                  "passthrough", "-vf", "scale=16:10,format=gray", "-f", "rawvideo", "-"])
    means = [sum(pixels[i:i + side]) / side for i in range(0, len(pixels), side)]
    count = min(len(times), len(means))
    if count == 0:
        return []
    usual = statistics.median(means[:count])
    threshold = usual + (max(means[:count]) - usual) / 2
    found = []
    lit = False
    for time, mean in zip(times[:count], means[:count]):
        bright = mean > threshold
        if bright and not lit:
            found.append(time)
        lit = bright
    return found


def sound_dates(capture):
    """Where each packet of the recording starts in it (seconds of sound before it), what
    each says its first sample's date is less that, and the sound's sample rate.

    The sound grabber dates its packets by the wall clock less the server's latency, through
    a filter that takes a second to settle: the first packet's date may be off by hundreds of
    milliseconds, and over a minute the dates may move a few milliseconds against the count
    of samples (the sink's clock against the wall clock).
    """
    stream = probe(capture, "a", "stream=sample_rate,channels")["streams"][0]
    rate = int(stream["sample_rate"])
    frame_bytes = 2 * int(stream["channels"])  # recorded as 16-bit PCM
    positions = []
    starts = []
    before = 0
    for packet in probe(capture, "a", "packet=pts_time,size")["packets"]:
        positions.append(before / rate)
        starts.append(float(packet["pts_time"]) - before / rate)
        before += int(packet["size"]) // frame_bytes
    return positions, starts, rate


def beeps(capture):
    """The wall-clock date of each beep: its place in the recording, dated by the median of
    what the packets within a few seconds of it say."""
    positions, starts, rate = sound_dates(capture)
    samples = array.array("h", run(["ffmpeg", "-v", "error", "-i", capture, "-map", "0:a",
                                    "-ac", "1", "-f", "s16le", "-"]))
    found = []
    quiet = rate
    for index, value in enumerate(samples):
        loud = abs(value) > 3277
        if loud and quiet > rate // 2:
            at = index / rate
            near = starts[bisect.bisect_left(positions, at - 3):
                          bisect.bisect_right(positions, at + 3)]
            found.append(statistics.median(near) + at)
        quiet = 0 if loud else quiet + 1
    return found


def main():
    capture = sys.argv[1]
    label = sys.argv[2] if len(sys.argv) > 2 else capture
    heard = beeps(capture)
    times = frame_times(capture)
    seen = flashes(capture, times)
    # A capture that falls behind dates its frames late and misses short flashes: its pace
    # while the movie played (from the first flash to the last) says how far to trust it.
    played = [t for t in times if seen and seen[0] <= t <= seen[-1]]
    span = played[-1] - played[0] if len(played) > 1 else 0
    rate = (len(played) - 1) / span if span > 0 else 0
    gap = max((b - a for a, b in zip(played, played[1:])), default=0)
    capture_note = f"capture {rate:.1f} frames/s, longest gap {1000 * gap:.0f} ms"
    leads = []
    for flash in seen:
        if not heard:
            break
        beep = min(heard, key=lambda b: abs(b - flash))
        if abs(beep - flash) < 0.4:
            leads.append(1000 * (flash - beep))
    if len(leads) < 2:
        print(f"{label}: {len(leads)} flashes paired with beeps: nothing to measure; "
              f"{capture_note}")
        return 1
    first = statistics.mean(leads[:10])
    last = statistics.mean(leads[-10:])
    print(f"{label}: {len(leads)} pairs, sound leads by mean {statistics.mean(leads):.1f} ms "
          f"(median {statistics.median(leads):.1f}, min {min(leads):.1f}, "
          f"max {max(leads):.1f}); first ten {first:.1f}, "
          f"last ten {last:.1f}, drift {last - first:+.1f} ms; {capture_note}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
