// Dawn over the lantern town, reached at the end of screens: a change of music (a track with
// a loop point), sound effects, a volume change, every scene transition (the slow black-out,
// coloured fades out and in, the sweep from the left and the frozen frame), the opening
// movie and a stop where the player may save, then the morning light as a free picture.
// Mina's dream of the night unlocks its replay. The room sets its own stage under the
// black-out: whatever the night left is cleared whole. A jump from its pages shows nothing
// until it stops at the save point, so the last page sets its own stage and window after it.
<bgm name="bgm02_daily">
<se name="se_loveup">
<effect name="ゆっくり暗転">
<clear target="all">
<set position="背景上" object="room.png">
<textboxtype type="dialogue">
<effect name="ゆっくり暗転終了">
夜が明けて、部屋に朝の光が差しこんでいる。
<pb>
<value name="サブシナリオ03" value="1">
ミナは、灯籠といっしょに川を下る夢を見たらしい。
<pb>
<effect name="フェードアウト開始" argument="fff0d0">
<set position="背景上" object="river.png">
<se name="se_river" loop="on" fadeintime="1000">
<effect name="フェードアウト終了">
川は、昨夜の灯籠をすっかり運び去っていた。
<pb>
<volume name="se_river" value="30">
<effect name="フェードイン開始" argument="ffd060">
<set position="背景上" object="town.png">
<effect name="フェードイン終了">
水の音が遠のき、町のざわめきが近づいてくる。
<pb>
<effect name="フェード開始左から">
<clear target="se" argument="se_river">
<set position="背景上" object="river.png">
<effect name="フェード終了左から">
夜の名残りが、左から右へ払われていく。
<pb>
<effect name="場面転換">
<bgm state="pause">
<set position="背景上" object="town.png">
<wait time="1500">
<clear target="effect">
<bgm state="resume">
時が止まったように静まりかえったあと、町がふたたび動きだした。
<pb>
<movie file="QV_OP">
<asksave>
<set position="背景上" object="town.png">
<textbox>
<bgm name="bgm01_title">
<picture name="morning.png" x="0" y="0" position="エフェクト下">
灯影の町の一夜は、これでおしまい。
<pb>
<jump file="gallery">
