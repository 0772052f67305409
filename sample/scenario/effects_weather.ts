// Fogs, rain, speed streaks, the gate movie, lamps and smoke: each effect once, with a caption
// that names it. The room sets its own stage (the town alone on the lower background layer;
// the first drops, three faint streaks a second apart, on a moonless night and for as long as
// a page is read; then the dark river, whose lamps the lamp effect lights), and each effect
// starts alone: the one before it is cleared first, except the sand fog, which is switched
// off on the page after it.
<clear target="all">
<set position="背景下" object="town.png">
<textboxtype type="dialogue">
夢世界、黒い霧、砂煙、雨、雨ふりはじめ、
疾走、常世開門、背景行灯、タバコ。
<pb>
<effect name="夢世界">
【夢世界】白い夢の霧がただよう。
<pb>
<clear target="effect">
<effect name="黒い霧">
【黒い霧】黒い霧が町をおおう。
<pb>
<clear target="effect">
<effect name="砂煙">
【砂煙】砂煙が低く流れる。
<pb>
<effect name="砂煙" argument="off">
【砂煙 off】砂煙が薄れて消える。
<pb>
<clear target="effect">
<effect name="雨">
【雨】雨がまっすぐ降る。
<pb>
<clear target="effect">
<effect name="雨" position="背景上" argument="斜め">
【雨 斜め】風が出て、雨が斜めに降る。
<pb>
<clear target="effect">
<set position="背景下" object="rainnight.png">
<effect name="雨ふりはじめ" argument="12000">
【雨ふりはじめ】ぽつり、ぽつりと降りはじめる。
<pb>
<clear target="effect">
<set position="背景下" object="river.png">
<effect name="疾走">
【疾走】風を切って駆けぬける。
<pb>
<clear target="effect">
<effect name="常世開門">
【常世開門】常世の門がひらく。
<pb>
<clear target="effect">
<effect name="背景行灯" argument="river">
【背景行灯】川辺の行灯がゆらめく。
<pb>
<clear target="effect">
<effect name="タバコ">
【タバコ】タバコの煙がゆらゆらとのぼる。
<pb>
<clear target="all">
<jump file="effects">
