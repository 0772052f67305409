// The overlays that stay until they are switched off, the explosion and the scene
// transitions: each effect once with a caption that names it; the page after a switchable one
// starts it again with "off" and shows it fade. The room sets its own stage (the lantern street
// alone on the lower background layer: the blur, dream, explosion and wobble copy its picture,
// whose fine lattices and letters show what they do), and each effect starts alone: the one
// before it is cleared first. Each transition covers the screen, changes the background
// underneath and reveals it; its main effect (色つきフェードインエフェクト,
// 色つきフェードアウトエフェクト, ゆっくり暗転エフェクト, フェード左からエフェクト) is the one
// its start effect places.
<clear target="all">
<set position="背景下" object="street.png">
<textboxtype type="dialogue">
ぼかし、夢世界改、爆発、薄暗く、下火、覗き、画面揺らぎ、
そして場面の変わりめ。
<pb>
<effect name="ぼかし" position="背景下">
【ぼかし】町がにじんで見える。
<pb>
<effect name="ぼかし" position="背景下" argument="off">
【ぼかし off】にじみが消えていく。
<pb>
<clear target="effect">
<effect name="夢世界改" position="背景下">
【夢世界改】夢のもやが町をつつむ。
<pb>
<effect name="夢世界改" position="背景下" argument="off">
【夢世界改 off】もやが晴れていく。
<pb>
<clear target="effect">
<effect name="爆発" position="背景下">
【爆発】町が光り、揺れる。
<pb>
<clear target="effect">
<effect name="薄暗く" argument="上下">
【薄暗く】空のほうから暗くなる（上下）。
<pb>
<effect name="薄暗く" argument="off">
【薄暗く off】明るさがもどる。
<pb>
<clear target="effect">
<effect name="下火" position="エフェクト下">
【下火】足もとで炎がゆらめく。
<pb>
<effect name="下火" position="エフェクト下" argument="off">
【下火 off】炎が消えていく。
<pb>
<clear target="effect">
<effect name="覗き">
【覗き】のぞき穴のむこうに町が見える。
<pb>
<effect name="覗き" argument="off">
【覗き off】のぞき穴がひろがって消える。
<pb>
<clear target="effect">
<effect name="画面揺らぎ" position="背景下">
【画面揺らぎ】町がゆらゆらと揺れる。
<pb>
<effect name="画面揺らぎ" argument="off">
【画面揺らぎ off】揺れがおさまる。
<pb>
<clear target="effect">
<effect name="ゆっくり暗転">
<set position="背景下" object="river.png">
<effect name="ゆっくり暗転終了">
【ゆっくり暗転・終了】ゆっくり暗くなって、川辺があらわれる。
<pb>
<clear target="effect">
<effect name="フェードアウト開始" argument="fff0d0">
<set position="背景下" object="town.png">
<effect name="フェードアウト終了">
【フェードアウト開始・終了】白くかすんで、町にもどる。
<pb>
<clear target="effect">
<effect name="フェードイン開始" argument="ffd060">
<set position="背景下" object="river.png">
<effect name="フェードイン終了">
【フェードイン開始・終了】金色に染まって、川辺へ。
<pb>
<clear target="effect">
<effect name="フェード開始左から">
<set position="背景下" object="town.png">
<effect name="フェード終了左から">
【フェード開始左から・終了左から】左から払われて、町へ。
<pb>
<clear target="effect">
<effect name="場面転換">
<set position="背景下" object="river.png">
<wait time="1500">
<clear target="effect">
【場面転換】止まっていた町が、川辺に変わる。
<pb>
<clear target="all">
<jump file="effects">
