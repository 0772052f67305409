// The riverside, reached from the choice in start when the player goes with Yui; it goes
// back to start where the branches meet.
<block name="川辺">
＠ユイ
……わたしで、いいの？
川の音、好きなんだ。
<pb>
<jump file="start" block="川へ">
