// Quenvale sample: the first scene.
＠灯守（ともりもり）
ようこそ、灯影の町へ。
<pb>
夜が明けるまで、ランタンを消さないでください。
<pb>
