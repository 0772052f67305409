// Quenvale sample: the first evening in the lantern town.
// Narration, speakers, pages, colour, font, ruby, glossary words, voices with lip-sync, the
// monologue window and the phone window; then a choice that gives affection points, a
// branch into a second script and back, conditions on play variables, a line picked at
// random and a timed wait. A voice comes on the line before its speaker line, so that a
// game resumed at the speaker plays it again.
<textbox>
山あいの町<tips name="辞書_クエンバレ">クエンバレ</tips>に、夜が降りてくる。
軒先の<tips name="辞書_行灯"><ruby value="あんどん">行灯</ruby></tips>が、ひとつ、またひとつと灯っていく。
<pb>
<voice name="0001">
＠灯守
ようこそ、灯影の町へ。
夜が明けるまで、ランタンを<color value="ffd060">消さないで</color>ください。
<pb>
<voice name="mina_0001" object="立ち絵中">
＠ミナ
はじめまして、ミナです！
今夜は<tips name="辞書_灯籠流し"><ruby value="とうろう">灯籠</ruby>流し</tips>の夜なんですよ。
<pb>
<voice name="yui_0001" object="立ち絵中">
＠ユイ
ミナ、走ると転ぶよ。
……ほら、川のほうから<font name="IPAMincho" size="28">鐘の音</font>が聞こえる。
<pb>
<textbox visible="off">
<monologue>
川面に映る灯りは、空の星よりも近くに見えた。
この町の夜は、<color value="a0d0ff">思っていたよりずっとやさしい</color>。
<pb>
</monologue>
<textboxtype type="mobilephone">
＠ミナ
<tips name="辞書_月見台">月見台</tips>で待ってます。
灯籠、いっしょに
流そうね。
<pb>
<textbox visible="off">
<textboxtype type="dialogue">
＠灯守
さあ、灯りを持って。
<ruby value="つきみだい">月見台</ruby>までは、この道をまっすぐだ。
<pb>
<value name="日数" value="+1">
// The question stays on screen under the choice: the scenery block before it is empty, as
// the scene is already set.
<selectitem>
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
川辺に、ひとりで腰をおろした。
<pb>
<block name="川へ">
<if condition="好感度_ミナ >= 3 | 好感度_ユイ >= 2 & 日数 == 2">
となりで、誰かの灯籠がゆれている。
<pb>
<else>
手のなかの灯りだけが、あたたかい。
<pb>
</if>
<random value="灯籠くじ" upper="3">
<if condition="灯籠くじ == 0">
灯籠は、まっすぐ川の真ん中へ。
<pb>
</if>
<if condition="灯籠くじ == 1">
灯籠は、岸に寄りながらゆっくりと。
<pb>
</if>
<if condition="灯籠くじ == 2">
灯籠は、くるりと一度まわってから。
<pb>
</if>
＠灯守
灯りが、遠くなっていく。
<wait time="1500">
……もう、星とまざって見えない。
<pb>
