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
import json
import statistics
import subprocess
import sys


def run(arguments):
    return subprocess.run(arguments, check=True, capture_output=True).stdout


def stream_start(capture, kind):
    out = run(["ffprobe", "-v", "error", "-select_streams", kind, "-show_entries",
               "stream=start_time", "-of", "json", capture])
    return float(json.loads(out)["streams"][0]["start_time"])


def flashes(capture):
    times = run(["ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                 "frame=best_effort_timestamp_time", "-of", "csv=p=0", capture]).split()
    times = [float(t.decode().strip(",")) for t in times]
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


def beeps(capture):
    rate = 48000
    start = stream_start(capture, "a")
    samples = array.array("h", run(["ffmpeg", "-v", "error", "-i", capture, "-map", "0:a",
                                    "-ac", "1", "-ar", str(rate), "-f", "s16le", "-"]))
    found = []
    quiet = rate
    for index, value in enumerate(samples):
        loud = abs(value) > 3277
        if loud and quiet > rate // 2:
            found.append(start + index / rate)
        quiet = 0 if loud else quiet + 1
    return found


def main():
    capture = sys.argv[1]
    label = sys.argv[2] if len(sys.argv) > 2 else capture
    heard = beeps(capture)
    leads = []
    for flash in flashes(capture):
        if not heard:
            break
        beep = min(heard, key=lambda b: abs(b - flash))
        if abs(beep - flash) < 0.4:
            leads.append(1000 * (flash - beep))
    if len(leads) < 2:
        print(f"{label}: {len(leads)} flashes paired with beeps: nothing to measure")
        return 1
    first = statistics.mean(leads[:10])
    last = statistics.mean(leads[-10:])
    print(f"{label}: {len(leads)} pairs, sound leads by mean {statistics.mean(leads):.1f} ms "
          f"(median {statistics.median(leads):.1f}, min {min(leads):.1f}, "
          f"max {max(leads):.1f}); first ten {first:.1f}, "
          f"last ten {last:.1f}, drift {last - first:+.1f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
