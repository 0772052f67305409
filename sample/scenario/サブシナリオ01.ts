// Replay of the sub-scenario room: Mina's promise by the river, the evening after the lantern
// festival.
<set position="背景上" object="river.png">
<set position="立ち絵中" object="mina" type="表情１">
<textboxtype type="dialogue">
灯籠流しの翌日、夕暮れの川べり。
<pb>
＠ミナ
ねえ、来年もまた、いっしょに灯籠を流そうね。
<pb>
<facechange object="mina" type="表情２">
＠ミナ
約束だよ。忘れたら、川に向かって三回あやまってもらうから！
<pb>
