# The demo's first scene: what the window shows at each moment, the save
# folder after the run, and the same screenshots byte for byte from a second
# run on a fresh copy of the game.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
[ "$RC_AGAIN" -eq 0 ] || { echo "second run: harness exit $RC_AGAIN"; exit 1; }
here=$(dirname "$0")
source "$here/../lib/scene.sh"
source "$here/../lib/savewords.sh"

# No message box but the quit confirmation of the close; the script's caption.
printf '確認\t終了してもよろしいですか？\tok\n' | diff - boxes.txt
[ "$(cat title.txt)" = Velmori ]
for f in *.bmp; do "$CHECK" bmp "$f" 800 600; done

# The opening line in the window over black, without a name, at its page prompt.
"$CHECK" count open.bmp 0 0 800 440 000000 352000
text_row open.bmp 0 9
"$CHECK" count open.bmp 21 440 156 40 "$TEXT" 0 0
no_stray_text open.bmp 1
icon_frame open.bmp 0 9 >/dev/null

# Mid cross-fade from black: every channel is the scene's times alpha / 256,
# alpha = (tick - start) * 256 / 500. The release was at 1050 and the fade
# started a pass or two later, so at 1200 the last tick lies 115 to 148 ms
# into it: the white marker at the top-left is 57 to 75 in each channel.
"$CHECK" pixel fade.bmp 0 0 424242 9
"$CHECK" pixel fade.bmp 3 3 424242 9
"$CHECK" count fade.bmp 0 0 800 600 "$TEXT" 0 0

# The scene in place, the window fading in: the morning exactly as drawn where
# nothing covers it (the marker, the sky, inside the character's transparent
# border), the character's face, and the window area between the bare scene
# (F3F4F8 on her white uniform) and the finished window (616881).
for s in window-fade page1 page2; do
  "$CHECK" pixel $s.bmp 0 0 FFFFFF
  "$CHECK" pixel $s.bmp 3 3 FFFFFF
  "$CHECK" pixel $s.bmp 4 4 6FABEB
  "$CHECK" pixel $s.bmp 100 100 8CB7E3
  "$CHECK" pixel $s.bmp 255 45 7BB0E7
  "$CHECK" pixel $s.bmp 700 300 C7D1D2
  "$CHECK" pixel $s.bmp 400 215 FADEC8 2
done
"$CHECK" pixel window-fade.bmp 400 500 AAAEBC 64
"$CHECK" count window-fade.bmp 0 0 800 600 "$TEXT" 0 0

# The first page: the name in the name box, two rows, the icon after the last
# character; nothing else is text.
name_box page1.bmp 2
text_row page1.bmp 0 5
text_row page1.bmp 1 7
no_stray_text page1.bmp 2
"$CHECK" pixel page1.bmp 400 500 616881 1
# The icon cycles through its strip frames from the last to the first, one
# every 66 ms; the rest of the picture stays as it was.
f0=$(icon_frame page1.bmp 1 7)
f1=$(icon_frame page1-66.bmp 1 7)
f2=$(icon_frame page1-132.bmp 1 7)
f3=$(icon_frame page1-198.bmp 1 7)
[ "$f1" -eq $(((f0 + 3) % 4)) ] && [ "$f2" -eq $(((f1 + 3) % 4)) ] && [ "$f3" -eq $(((f2 + 3) % 4)) ] ||
  { echo "icon frames $f0 $f1 $f2 $f3 do not count down"; exit 1; }
for s in page1-66 page1-132 page1-198; do text_row $s.bmp 1 7; done

# The second page replaces the first.
name_box page2.bmp 2
text_row page2.bmp 0 8
text_row page2.bmp 1 14
no_stray_text page2.bmp 2
icon_frame page2.bmp 1 14 >/dev/null

# Mid rule wipe: the windows are closed; the top-left, where the rule picture
# is lowest, has left the morning, while the bottom-right still shows it.
"$CHECK" count wipe.bmp 0 0 800 600 "$TEXT" 0 0
"$CHECK" pixel wipe.bmp 799 599 357230 1
"$CHECK" pixel wipe.bmp 0 0 FFFFFF 0 2>/dev/null && { echo "the wipe has not begun at the top-left"; exit 1; }
"$CHECK" pixel wipe.bmp 400 215 FADEC8 2

# The evening, the character on it, the last page.
"$CHECK" pixel page3.bmp 0 0 463278
"$CHECK" pixel page3.bmp 100 100 6E4871
"$CHECK" pixel page3.bmp 700 300 BE7564
"$CHECK" pixel page3.bmp 400 215 FADEC8 2
name_box page3.bmp 2
text_row page3.bmp 0 7
text_row page3.bmp 1 11
no_stray_text page3.bmp 2
icon_frame page3.bmp 1 11 >/dev/null

# The save folder: the default settings for the 1024 x 768 desktop; the read
# marks up to the last page the player clicked away (lines below 26, the bgon
# of the evening, are read); the global Mode01 of the start-up.
{
  le32 1 1024 768 1 1 1 0 55 0 50 3 1 0
  strfield_hex 826c827220835383568362834e  # the default face
  le32 20 1 1 0 3 0 50 1 0 0 70 1
  repeat32 128 0
  repeat32 128 1
  repeat32 $((323 - 285)) 0
} >want-system.dat
cmp want-system.dat "$GAME/save/system.dat"
{ strfield START,START,; le32 37 26; le32 0; } >want-readal.dat
cmp want-readal.dat "$GAME/save/readal.dat"
{ varname Mode01; le32 37 1; printf 'RF\0\0'; } >want-global.dat
cmp want-global.dat "$GAME/save/global.dat"

# The same scenario on a fresh copy of the game: the same pictures, byte for byte.
for f in *.bmp; do "$CHECK" same "$f" "again/$f"; done
cmp boxes.txt again/boxes.txt
