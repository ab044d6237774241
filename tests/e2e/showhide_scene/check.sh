# Not run yet: the case is named scenario.pending.txt until the game start-up
# drives the story screen (event mode's tick in the main loop, the scene
# presentation installed into the graphic commands, InstallShowHide); renamed
# to scenario.txt it runs with the others. It passed with those three wired.
#
# Shots: s00 background and a centred character, s01 the character hidden,
# s02..s10 the background under mono 0..8, s11 unfiltered again, s12 no
# background, s13 the fill colour, s14 an event picture on black.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
red=C81E28 green=14C83C black=000000
$CHECK pixel s00.bmp 5 5 $red
$CHECK pixel s00.bmp 405 105 $green          # CENTER: x 400, y 100, 20 x 20
$CHECK pixel s00.bmp 399 105 $black
$CHECK pixel s00.bmp 300 300 $black          # a 16 x 16 background leaves the rest black
$CHECK pixel s01.bmp 405 105 $black
$CHECK pixel s01.bmp 5 5 $red
# Each filter number on the background (blue 40, green 30, red 200).
i=2
for want in 363636 5B352B C81921 961742 37E1D7 DC1528 7D3A19 CE080A 363636; do
  $CHECK pixel "$(printf 's%02d.bmp' $i)" 5 5 $want
  i=$((i + 1))
done
$CHECK pixel s11.bmp 5 5 $red
$CHECK pixel s12.bmp 5 5 $black
$CHECK pixel s13.bmp 5 5 0000FF
$CHECK pixel s13.bmp 400 300 0000FF
$CHECK pixel s14.bmp 5 5 $red
$CHECK pixel s14.bmp 400 300 $black
# bmp writes a new file and leaves the one that was there.
$CHECK same "$GAME/save/bmp/bg.bmp" "$GAME/grp/bg.bmp"
$CHECK same "$GAME/save/bmp/bg2.bmp" "$GAME/keep/bg2-old.bmp"
# cgon marked the picture seen: the global integer bg = 1, then the end word.
od -An -tx1 -v "$GAME/save/global.dat" | tr -d ' \n' | grep -q '1d187f002500000001000000524600'
# A wrong argument shows its message.
grep -qF $'デバッグ\tchonコマンドに不正な引数が渡されました。' boxes.txt
