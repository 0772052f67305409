// The overlays that stay until they are switched off, and the explosion: each effect once
// with a caption that names it; the next page starts it again with "off" and shows it fade.
<set position="背景下" object="town.png">
<textbox>
ぼかし、夢世界改、爆発、薄暗く、下火、覗き、画面揺らぎ。
<pb>
<effect name="ぼかし" position="背景下">
【ぼかし】町がにじんで見える。
<pb>
<effect name="ぼかし" position="背景下" argument="off">
【ぼかし off】にじみが消えていく。
<pb>
<effect name="夢世界改" position="背景下">
【夢世界改】夢のもやが町をつつむ。
<pb>
<effect name="夢世界改" position="背景下" argument="off">
【夢世界改 off】もやが晴れていく。
<pb>
<effect name="爆発" position="背景下">
【爆発】町が光り、揺れる。
<pb>
<effect name="薄暗く" argument="上下">
【薄暗く】空のほうから暗くなる（上下）。
<pb>
<effect name="薄暗く" argument="off">
【薄暗く off】明るさがもどる。
<pb>
<effect name="下火" position="エフェクト下">
【下火】足もとで炎がゆらめく。
<pb>
<effect name="下火" position="エフェクト下" argument="off">
【下火 off】炎が消えていく。
<pb>
<effect name="覗き">
【覗き】のぞき穴のむこうに町が見える。
<pb>
<effect name="覗き" argument="off">
【覗き off】のぞき穴がひろがって消える。
<pb>
<effect name="画面揺らぎ" position="背景下">
【画面揺らぎ】町がゆらゆらと揺れる。
<pb>
<effect name="画面揺らぎ" argument="off">
【画面揺らぎ off】揺れがおさまる。
<pb>
<jump file="effects">
