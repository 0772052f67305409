#!/usr/bin/env bash
# Makes the sample game's movies with the ffmpeg command line from generated pictures and
# tones (no media is downloaded):
#   build_movies.sh GAME_DIR
# writes GAME_DIR/Resource/Movie/*.dat, MPEG-4 video (with MP2 sound where it has sound) in
# AVI, the extension the engine looks for:
#   Vaskor_logo  the maker's logo at start-up, 1024x576, 2.5 s, silent
#   QV_OP        the opening movie, 1024x576, 5 s, with a tune
#   QV_ED        the ending movie, 1024x576, 5 s, with a tune: lanterns rising into the dawn
#   mv_starlight a looping background, 1024x576, 3 s, silent: the whole sky from the first frame
#   tokoya       the gate of 常世開門 in alpha mode: 480x640, the upper 480x320 the colours,
#                the lower half the mask (white opaque, black transparent), 3 s: the red gate
#                fades in and its doors slide apart on the light behind them, ending where the
#                effect's still pictures (two pillars, two beams, the glow) take over
#
# Incremental: a movie is made again only when this script changed since it was made.
set -euo pipefail

out="${1:?usage: build_movies.sh GAME_DIR}/Resource/Movie"
stamp="$out/.source"
hash="$(md5sum "$0" | cut -c1-16)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$hash" ]; then exit 0; fi
mkdir -p "$out"

font="$(fc-match -f '%{file}' 'IPAGothic:lang=ja')"
# Quiet, reproducible, and the container named (".dat" says nothing to ffmpeg).
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y -bitexact "$@"; }
video=(-c:v mpeg4 -q:v 4 -pix_fmt yuv420p -r 30)

make() {  # name, then ffmpeg arguments; written whole or not at all
    local name="$1"; shift
    ff "$@" -f avi "$out/$name.dat.part"
    mv "$out/$name.dat.part" "$out/$name.dat"
}

make Vaskor_logo \
    -f lavfi -i "gradients=s=1024x576:c0=0x0a1030:c1=0x203870:x0=0:y0=0:x1=1024:y1=576:d=2.5:speed=0.02" \
    -vf "drawtext=fontfile=$font:text='VASKOR':fontsize=120:fontcolor=0xF0E0B0:x=(w-tw)/2:y=(h-th)/2-20,drawtext=fontfile=$font:text='ヴァスコール':fontsize=36:fontcolor=0xC0C8E0:x=(w-tw)/2:y=h/2+70,fade=t=in:d=0.6,fade=t=out:st=1.9:d=0.6" \
    "${video[@]}" -an

make QV_OP \
    -f lavfi -i "mandelbrot=s=1024x576:rate=30:end_scale=0.05:inner=period" \
    -f lavfi -i "aevalsrc='0.25*sin(2*PI*t*(220*pow(2,mod(floor(t*2),4)*4/12)))+0.15*sin(2*PI*t*330)':s=44100:c=stereo:d=5" \
    -vf "hue=h=t*40,drawtext=fontfile=$font:text='クエンヴェイル':fontsize=72:fontcolor=white:borderw=3:x=(w-tw)/2:y=h-160,drawtext=fontfile=$font:text='OPENING':fontsize=28:fontcolor=0xFFE0A0:x=(w-tw)/2:y=h-70,fade=t=in:d=0.5,fade=t=out:st=4.4:d=0.6" \
    -t 5 "${video[@]}" -c:a mp2 -b:a 128k -ac 2

make QV_ED \
    -f lavfi -i "gradients=s=1024x576:c0=0x0a1030:c1=0x804868:x0=512:y0=0:x1=512:y1=576:d=5:speed=0.00001" \
    -f lavfi -i "aevalsrc='0.25*sin(2*PI*t*(440*pow(2,-mod(floor(t*2),4)*3/12)))+0.12*sin(2*PI*t*220)':s=44100:c=stereo:d=5" \
    -vf "drawtext=fontfile=$font:text='灯':fontsize=48:fontcolor=0xFFC060:x=180:y=h-mod(t*90+100\,h),drawtext=fontfile=$font:text='灯':fontsize=40:fontcolor=0xFFD080:x=480:y=h-mod(t*70+300\,h),drawtext=fontfile=$font:text='灯':fontsize=56:fontcolor=0xFFB040:x=800:y=h-mod(t*110\,h),drawtext=fontfile=$font:text='クエンヴェイル':fontsize=72:fontcolor=white:borderw=3:x=(w-tw)/2:y=h/2-80,drawtext=fontfile=$font:text='ENDING':fontsize=28:fontcolor=0xFFE0A0:x=(w-tw)/2:y=h/2+20,drawtext=fontfile=$font:text='また来年、灯りの川で':fontsize=32:fontcolor=0xF0E8D0:x=(w-tw)/2:y=h/2+70,fade=t=in:d=0.6,fade=t=out:st=4.3:d=0.7" \
    -t 5 "${video[@]}" -c:a mp2 -b:a 128k -ac 2

make mv_starlight \
    -f lavfi -i "cellauto=s=1024x576:rule=90:rate=30:scroll=1:full=1" \
    -vf "colorchannelmixer=rr=0.3:gg=0.5:bb=1.0,boxblur=2" \
    -t 3 "${video[@]}" -an

# The gate drawn per pixel: the pillars and beams where last01.png has them, the doors
# parting by 94 pixels each over 2.4 s, planks every 16 pixels, the light brightest in the middle.
gap='94*min(1,T/2.4)'
opening='between(X,146,333)*between(Y,76,319)'
doors="$opening*(lt(X,240-$gap)+gte(X,240+$gap))"
frame='(between(X,110,145)+between(X,334,369))*between(Y,44,319)+between(Y,20,43)*between(X,80,399)+between(Y,60,75)*between(X,100,379)'
plank='eq(mod(X,16),0)'
red="if($frame,176,if($doors,90-30*$plank,if($opening,255,0)))"
green="if($frame,32,if($doors,22-10*$plank,if($opening,240-0.4*abs(X-240),0)))"
blue="if($frame,32,if($doors,20-10*$plank,if($opening,210-1.2*abs(X-240),0)))"
mask="255*min(1,T/0.5)*min(1,$frame+$opening)"
make tokoya \
    -f lavfi -i "color=c=black:s=480x320:rate=30:d=3,format=gbrp" \
    -f lavfi -i "color=c=black:s=480x320:rate=30:d=3,format=gray" \
    -filter_complex "[0]geq=r='$red':g='$green':b='$blue',format=yuv420p[colours];[1]geq=lum='$mask',format=yuv420p[mask];[colours][mask]vstack" \
    "${video[@]}" -an

echo "$hash" > "$stamp"
