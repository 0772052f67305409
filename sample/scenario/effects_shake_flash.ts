// The shakes, flashes and tints, fireworks, image cycles and puffs, each once with a caption
// that names it. The room sets its own stage: one picture alone on the lower background layer,
// where the background effects act (the bright room for the shakes, tints and dark smoke, the
// dusk town for whatever is white or lights the sky), Mina on the left and Yui on the right,
// whom the character effects target. Each effect starts alone: the one before it is cleared.
<clear target="all">
<set position="背景下" object="room.png">
<set position="立ち絵左" object="mina" type="表情１">
<set position="立ち絵右" object="yui" type="表情１">
<textboxtype type="dialogue">
<effect name="キャラ振動" position="立ち絵左">
キャラ振動：ミナが横に震える。
<pb>
<clear target="effect">
<effect name="キャラ一回振動" position="立ち絵右">
キャラ一回振動：ユイが一度だけ震える。
<pb>
<clear target="effect">
<effect name="キャラ1回振動縦" position="立ち絵左">
キャラ1回振動縦：ミナが一度だけ縦に震える。
<pb>
<clear target="effect">
<effect name="個別横揺れ" position="背景下" argument="slow">
個別横揺れ：背景がゆっくり横に揺れる。
<pb>
<clear target="effect">
<effect name="個別縦揺れ" position="立ち絵右" argument="fast">
個別縦揺れ：ユイが速く縦に揺れる。
<pb>
<clear target="effect">
<effect name="画面振動">
画面振動：画面全体が震える。
<pb>
<clear target="effect">
<effect name="横揺れ" argument="fast">
横揺れ：画面全体が横に揺れる。
<pb>
<clear target="effect">
<effect name="縦揺れ" argument="slow">
縦揺れ：画面全体が縦に揺れる。
<pb>
<clear target="effect">
<effect name="前揺れ" argument="slow">
前揺れ：画面が前に寄って戻る。
<pb>
<clear target="effect">
<effect name="浮遊" position="立ち絵右">
浮遊：ユイがふわふわと浮かぶ。
<pb>
<clear target="effect">
<effect name="画面色フラッシュ" argument="青">
画面色フラッシュ：青い光。
<pb>
<clear target="effect">
<effect name="画面色フラッシュ" argument="ff8000">
画面色フラッシュ：橙色（ff8000）の光。
<pb>
<clear target="effect">
<set position="背景下" object="town.png">
<effect name="画面フラッシュ白">
画面フラッシュ白：背景だけが白く光る。
<pb>
<clear target="effect">
<effect name="毒">
毒：毒の色が広がって消える。
<pb>
<clear target="effect">
<effect name="赤く点滅">
赤く点滅：画面が赤く脈打つ。
<pb>
<clear target="effect">
<effect name="回想">
回想：思い出の枠。
<pb>
<clear target="effect">
<effect name="回想" argument="夢">
回想（夢）：枠だけが見える。
<pb>
<clear target="effect">
<effect name="キャラ光る" position="立ち絵左" argument="200">
キャラ光る：ミナが白く光る。
<pb>
<clear target="effect">
<effect name="背景フェード" position="背景下" argument="out">
背景フェード（out）：背景が消えていく。
<pb>
<clear target="effect">
<effect name="背景フェード" position="背景下" argument="in_fast">
背景フェード（in_fast）：背景が戻る。
<pb>
<clear target="effect">
<effect name="花火">
花火：夜空に花火が上がる。
<pb>
<clear target="effect">
<effect name="血痕">
血痕：血の跡が浮かんで消える。
<pb>
<clear target="effect">
<effect name="集中線">
集中線：速度の線。
<pb>
<clear target="effect">
<effect name="光の柱">
光の柱：光の柱が降りてくる。
<pb>
<clear target="effect">
<effect name="空光る">
空光る：空が光る。
<pb>
<clear target="effect">
<effect name="雷">
雷：稲妻が順に走る。
<pb>
<clear target="effect">
<effect name="変身" position="立ち絵左">
変身：ミナの前で光がはじける。
<pb>
<clear target="effect">
<set position="背景下" object="room.png">
<effect name="土煙">
土煙：土ぼこりが立ちのぼる。
<pb>
<clear target="effect">
<effect name="黒煙">
黒煙：黒い煙が立ちのぼる。
<pb>
<clear target="effect">
<set position="背景下" object="town.png">
<effect name="湯気">
湯気：湯気が立ちのぼる。
<pb>
<clear target="effect">
おしまい。
<pb>
<clear target="all">
<jump file="effects">
