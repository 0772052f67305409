// The screens that scripts open, reached from the end of start: a place caption, the terrace's
// event picture, the wide event picture "EV04" (two images side by side, each heroine a region
// with her voice; the button at the top right opens it), the message board, the character
// select, the name check, and the ending: the credit roll, then the ending movie. The terrace
// unlocks Yui's replay and the two on the bridge the first scene recollection; the ending's
// flag opens the extras on the title. The night's stage goes: its sky and the heroine's face.
// A jump from these pages shows nothing and plays nothing until it stops at a screen (the
// board, the select, the ending), so each page after one sets its stage and its window again.
// The music is named again only where it starts anew anyway: the select and the ending play
// their own. Under the board the night music plays on, and naming it would start it again
// from its first note; a jump that stops at the board stays silent up to the select.
<clear target="object" argument="背景上">
<clear target="object" argument="上フェイス下">
<set position="背景下" object="river.png">
<textbox>
<place name="月見台">
<eventgraphic name="EV03" display="1">
<value name="サブシナリオ02" value="1">
＠灯守
ここが月見台。灯籠が、橋の下をくぐっていく。
<pb>
<eventgraphic name="EV04" display="1">
<value name="シーン回想01" value="1">
＠ミナ
ほら、あっちの岸にユイちゃんがいる！
右上の「絵を見る」で、橋の全体が見られるよ。
<pb>
<eventgraphicend>
<messageboard image="messageboard" se="se_dialog">
<set position="背景下" object="river.png">
<textbox>
<place name="川辺">
＠灯守
さて、最後の灯籠は誰と流すかね。
<pb>
<characterselect>
<set position="背景下" object="river.png">
<bgm name="bgm03_night">
<textbox>
<checktavi>
＠灯守
決まったようだね。
<pb>
<ending>
<movie file="QV_ED">
<set position="背景下" object="river.png">
<bgm name="bgm03_night">
<textbox>
<value name="ED_ノーマル" value="1">
<save>
＠灯守
……灯りは、また来年。
<pb>
<jump file="yoake">
