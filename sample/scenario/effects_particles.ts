// Particles, rule images, rings, silhouettes and the eye: each effect once, with a caption
// that names it. The room sets its own stage (the town, Mina on the left and Yui on the
// right, from whom the character effects rise; no one for the silhouettes and the eye), and
// each effect starts alone: the one before it is cleared first.
<clear target="all">
<set position="背景下" object="town.png">
<textboxtype type="dialogue">
キラキラ、桜、紙ふぶき、ポルターガイスト、常世、
攻撃ヒット殴る、オーラ、キャラ上昇、キャラ上昇アイコン、
トランジション、波動、シルエット、目を開く。
<pb>
<set position="立ち絵左" object="mina" type="表情１">
<set position="立ち絵右" object="yui" type="表情１">
<effect name="キラキラ" argument="ミナ">
【キラキラ】ミナの光がのぼっていく。
<pb>
<clear target="effect">
<effect name="桜">
【桜】花びらが舞い落ちる。
<pb>
<clear target="effect">
<effect name="紙ふぶき">
【紙ふぶき】色とりどりの紙が降る。
<pb>
<clear target="effect">
<effect name="ポルターガイスト">
【ポルターガイスト】赤い光がまたたき、光の玉が浮かぶ。
<pb>
<clear target="effect">
<effect name="常世">
【常世】あの世の光がのぼる。
<pb>
<clear target="effect">
<effect name="攻撃ヒット殴る" position="立ち絵右">
【攻撃ヒット殴る】ユイに一撃。
<pb>
<clear target="effect">
<effect name="オーラ" position="立ち絵左" argument="暗転">
【オーラ】ミナのうしろに気配が立ちのぼり、まわりが暗くなる。
<pb>
<clear target="effect">
<effect name="キャラ上昇" position="立ち絵右">
【キャラ上昇】ユイからハートがあふれる。
<pb>
<clear target="effect">
<effect name="キャラ上昇アイコン" position="中" argument="ユイ">
【キャラ上昇アイコン】右からユイの紋章。
<pb>
<clear target="effect">
<effect name="トランジション" argument="tr_moon;rule_wipe;6;48;Show">
【トランジション】右から門があらわれる（Show）。
<pb>
<clear target="effect">
<effect name="トランジション" argument="tr_moon;rule_circle;6;48;Hide">
【トランジション】門がまんなかから消える（Hide）。
<pb>
<clear target="effect">
<effect name="波動" argument="400;15;6">
【波動】画面の中心から波が広がる。
<pb>
<clear target="effect">
<clear target="object" argument="立ち絵左">
<clear target="object" argument="立ち絵右">
<effect name="シルエット" argument="狼">
【シルエット】狼の影が三つ、あらわれる。
<pb>
<clear target="effect">
<effect name="目を開く">
【目を開く】まぶたがひらく。
<pb>
<clear target="all">
<jump file="effects">
