// Quenvale sample: the effects room, reached after the last page of the story. Each choice
// plays one family of screen effects with a caption naming each effect, then comes back here.
// The menu stands on a plain stage of its own: nothing the story or a room left stays behind
// its boxes. A jump arrives here with only the set-up block acting, so the block sets it too,
// with the music the story ends on.
<clear target="all">
<set position="背景下" object="town.png">
<textbox>
<selectitem>
<set position="背景下" object="town.png">
<bgm name="bgm01_title">
<textbox>
</selectitem>
＠灯守
灯りの見せる夢を、もうひとつ見ていくかい？
<pb>
<select>
<case value="揺れ・光・花火" block="揺れと光">
<case value="斬撃・カラス・好感度" block="連続絵">
<case value="粒子・波動・影" block="粒子">
<case value="霧・雨・行灯・煙" block="天気">
<case value="ぼかし・炎・揺らぎ・暗転" block="重ね">
<case value="おわる" block="おわり">
</select>
<block name="揺れと光">
<jump file="effects_shake_flash">
<block name="連続絵">
<jump file="effects_sequences">
<block name="粒子">
<jump file="effects_particles">
<block name="天気">
<jump file="effects_weather">
<block name="重ね">
<jump file="effects_overlays">
<block name="おわり">
＠灯守
おやすみ。
<pb>
