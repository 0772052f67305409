// Quenvale sample: the sprite-sequence, crow, affection and timed board-table effects, each
// once, with a caption naming it. Reached from the sample's effects menu. The room sets its
// own stage (the town, Mina in the middle, where the anchored effects strike), and each effect
// starts alone: the one before it is cleared first.
<clear target="all">
<set position="背景下" object="town.png">
<set position="立ち絵中" object="mina" type="表情１">
<textboxtype type="dialogue">
一閃（右から）。
<effect name="一閃" position="立ち絵中">
<pb>
<clear target="effect">
斬撃（左から）。
<effect name="斬撃" position="立ち絵中" argument="左">
<pb>
<clear target="effect">
刀（左：逆さま）。
<effect name="刀" position="立ち絵中" argument="左">
<pb>
<clear target="effect">
血しぶき（横右）。
<effect name="血しぶき" position="立ち絵中" argument="横右">
<pb>
<clear target="effect">
電撃。
<effect name="電撃" position="立ち絵中">
<pb>
<clear target="effect">
二連斬撃。
<effect name="二連斬撃" position="立ち絵中">
<pb>
<clear target="effect">
カラス出現（左から）。
<effect name="カラス出現" argument="左">
<pb>
<clear target="effect">
好感度上昇（ミナ）。
<effect name="好感度上昇" position="立ち絵中" argument="ミナ">
<pb>
<clear target="effect">
好感度ちょっと上昇（ユイ）。
<effect name="好感度ちょっと上昇" position="立ち絵中" argument="ユイ">
<pb>
<clear target="effect">
突き。
<effect name="突き">
<pb>
<clear target="effect">
斬戟。
<effect name="斬戟" position="立ち絵中">
<pb>
<clear target="effect">
剣戟。
<effect name="剣戟">
<pb>
<clear target="effect">
煙。
<effect name="煙">
<pb>
<clear target="effect">
鉄格子（消えるまで残る）。
<effect name="鉄格子">
<pb>
<clear target="effect" argument="鉄格子">
鉄格子を外しました。
<pb>
<clear target="all">
<jump file="effects">
