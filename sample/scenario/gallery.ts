// Pictures of the extras' gallery in play: an event picture shown here unlocks in the
// gallery and stays marked new there until the player opens it. Reached from the end of
// yoake; goes on to the effects room.
<textbox>
<eventgraphic name="EV02" display="1">
＠灯守
川辺の夕暮れ。灯籠を流す前の、静かな時間だ。
<pb>
<eventgraphic name="EV01" display="2">
＠ミナ
この絵、あとでおまけのギャラリーでも見られるんだって。
<pb>
<eventgraphicend>
<jump file="effects">
