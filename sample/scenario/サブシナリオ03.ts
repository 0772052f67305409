// Replay of the sub-scenario room: Mina's dream, told in the monologue window.
<set position="背景上" object="room.png">
<textbox visible="off">
<monologue>
夢の中で、ミナは灯籠といっしょに川を下っていた。
<pb>
水面の灯りが、星のように足もとで揺れている。
<pb>
</monologue>
<set position="立ち絵中" object="mina" type="表情２">
<textbox>
＠ミナ
……あれ、朝？　すっごく長い夢、見てた気がする。
<pb>
