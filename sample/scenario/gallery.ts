// Pictures of the extras' gallery in play: an event picture shown here unlocks in the
// gallery and stays marked new there until the player opens it. The evening by the river
// unlocks Mina's replay; then the year until the next festival passes picture by picture,
// and the last lantern is the second scene recollection. Reached from the end of yoake; goes
// on to the effects room.
<textbox>
<eventgraphic name="EV02" display="1">
<value name="サブシナリオ01" value="1">
＠灯守
川辺の夕暮れ。灯籠を流す前の、静かな時間だ。
<pb>
<eventgraphic name="EV01" display="2">
＠ミナ
この絵、あとでおまけのギャラリーでも見られるんだって。
<pb>
<eventgraphic name="EV05" display="1">
それから、町の一年が過ぎていった。
春の朝市には、色とりどりの野菜が並んだ。
<pb>
<eventgraphic name="EV06" display="1">
梅雨の橋の上で、ユイは傘をさして川を見ていた。
<pb>
<eventgraphic name="EV07" display="1">
神社の石段を、ミナは一段とばしで駆けあがった。
<pb>
<eventgraphic name="EV08" display="1">
夏の夜、小川には蛍が灯籠のように浮かんでいた。
<pb>
<eventgraphic name="EV09" display="1">
夏休みの教室は、窓の外の蝉の声でいっぱいだった。
<pb>
<eventgraphic name="EV10" display="1">
初雪の朝、町じゅうの屋根が白くなった。
<pb>
<eventgraphic name="EV11" display="1">
<value name="シーン回想02" value="1">
そしてまた、灯籠流しの夜。
最後の灯籠が、川の向こうへ消えていく。
<pb>
<eventgraphicend>
<jump file="effects">
