// Replay of the sub-scenario room: Yui on the moon-viewing terrace above the town.
<set position="背景上" object="town.png">
<set position="立ち絵中" object="yui" type="表情１">
<textboxtype type="dialogue">
丘の上の月見台から、町の灯りがひとつずつ見えている。
<pb>
＠ユイ
……ここ、わたしの秘密の場所なんだ。
<pb>
＠ユイ
誰かを連れてきたのは、はじめて。
<pb>
