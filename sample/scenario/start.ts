// Quenvale sample: the first evening in the lantern town.
// Narration, speakers, pages, colour, font, ruby, glossary words, voices with lip-sync, the
// monologue window and the phone window; then a choice that gives affection points, a
// branch into a second script and back, conditions on play variables, a line picked at
// random and a timed wait. A voice comes on the line before its speaker line, so that a
// game resumed at the speaker plays it again. The first page of each branch opens with a
// speaker or a "textboxtype" line, so that it has a read mark of its own and a skip stops
// there until it is read.
// The stage: the town, the moon over it and the river east of the screen (where the camera
// pans) as backgrounds, a lantern, Mina and Yui with their expressions, blush, hearts and
// lips, a move between layers, an event picture, the heroine's face, a tint, a zoom, clears
// with fades, and at the end a starry sky that is a looping movie.
<set position="背景下" object="town.png">
<set position="背景上" object="moon.png">
<accessory object="lantern" position="立ち絵１" x="120" y="300">
<bgm name="bgm03_night">
<textboxtype type="dialogue">
山あいの町<tips name="辞書_クエンヴェイル">クエンヴェイル</tips>に、夜が降りてくる。
軒先の<tips name="辞書_行灯"><ruby value="あんどん">行灯</ruby></tips>が、ひとつ、またひとつと灯っていく。
%family%%name%は、その灯りを見上げた。
<pb>
<voice name="0001">
＠灯守
ようこそ、灯影の町へ。
夜が明けるまで、ランタンを<color value="ffd060">消さないで</color>ください。
<pb>
<set position="立ち絵左" object="mina" type="表情１">
<voice name="mina_0001" object="立ち絵左">
＠ミナ
はじめまして、ミナです！
今夜は<tips name="辞書_灯籠流し"><ruby value="とうろう">灯籠</ruby>流し</tips>の夜なんですよ。
<pb>
<set position="立ち絵右" object="yui" type="表情１">
<facechange object="mina" type="表情２">
<cheekchange object="mina" type="blush" visible="on">
<animation object="mina" type="heart" loop="on">
<voice name="yui_0001" object="立ち絵右">
＠ユイ
ミナ、走ると転ぶよ。
……ほら、川のほうから<font name="IPAMincho" size="28">鐘の音</font>が聞こえる。
<pb>
<set position="背景上" object="river.png" section="right,middle">
<move source="立ち絵左" destination="立ち絵中左" speed="800" fcurve="dec">
<move source="立ち絵右" destination="立ち絵中右" speed="800" fcurve="dec">
<camera action="move" x="1536" y="288" speed="90">
<textbox visible="off">
<monologue>
川面に映る灯りは、空の星よりも近くに見えた。
この町の夜は、<color value="a0d0ff">思っていたよりずっとやさしい</color>。
<pb>
</monologue>
<camera action="reset" speed="60">
<set position="イベント上" object="pro03.png">
<textboxtype type="mobilephone">
＠ミナ
<tips name="辞書_月見台">月見台</tips>で待ってます。
灯籠、いっしょに
流そうね。
<pb>
<eventgraphicend>
<textbox visible="off">
<textboxtype type="dialogue">
<objectcolor object="town.png" color="ffb890">
<camera action="zoom" scale="1.2" speed="60">
<facechange object="yui" type="表情２">
＠灯守
さあ、灯りを持って。
<ruby value="つきみだい">月見台</ruby>までは、この道をまっすぐだ。
<pb>
<camera action="reset" speed="30">
<animation object="mina" type="heart" state="off">
<clear target="object" argument="立ち絵中左" fadetime="600">
<clear target="object" argument="立ち絵中右" fadetime="1200">
<clear target="accessory" argument="立ち絵１" fadetime="900">
<set position="上フェイス下" object="hero" type="表情２">
ふたりの背中が、灯りの列に溶けていった。
<pb>
<value name="日数" value="+1">
// The question stays on screen under the choice. A jump runs only the scenery block before
// it, so the block builds the stage normal play has here, from nothing, music included.
<selectitem>
<set position="背景下" object="town.png">
<objectcolor object="town.png" color="ffb890">
<set position="背景上" object="moon.png">
<set position="背景上" object="river.png" section="right,middle">
<set position="上フェイス下" object="hero" type="表情２">
<bgm name="bgm03_night">
</selectitem>
＠灯守
灯籠は、誰と流すかね？
<pb>
<select>
<case value="ミナと流す" block="ミナと" name="好感度_ミナ" point="3">
<case value="ユイと流す" block="ユイと" name="好感度_ユイ" point="2">
<case value="ひとりで流す" block="ひとりで">
</select>
<block name="ミナと">
＠ミナ
やった！　いちばん大きな灯籠にしようね。
<pb>
<jump block="川へ">
<block name="ユイと">
<jump file="kawabe" block="川辺">
<block name="ひとりで">
<textboxtype type="dialogue">
川辺に、ひとりで腰をおろした。
<pb>
<block name="川へ">
<if condition="好感度_ミナ >= 3 | 好感度_ユイ >= 2 & 日数 == 2">
<textboxtype type="dialogue">
となりで、誰かの灯籠がゆれている。
<pb>
<else>
<textboxtype type="dialogue">
手のなかの灯りだけが、あたたかい。
<pb>
</if>
<random value="灯籠くじ" upper="3">
<if condition="灯籠くじ == 0">
<textboxtype type="dialogue">
灯籠は、まっすぐ川の真ん中へ。
<pb>
</if>
<if condition="灯籠くじ == 1">
<textboxtype type="dialogue">
灯籠は、岸に寄りながらゆっくりと。
<pb>
</if>
<if condition="灯籠くじ == 2">
<textboxtype type="dialogue">
灯籠は、くるりと一度まわってから。
<pb>
</if>
<set position="背景上" object="mv_starlight">
＠灯守
灯りが、遠くなっていく。
<wait time="1500">
……もう、星とまざって見えない。
<pb>
<jump file="screens">
