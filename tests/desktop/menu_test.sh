#!/usr/bin/env bash
# The menu bar of the real executable in a real X server: every item of the
# layout with the check marks of the settings at start; the commands change
# their setting and their mark (read through the accessibility bus and seen in
# screenshots) and the settings file written at exit records them; full screen
# covers the screen with the picture scaled, the bar appears with the cursor on
# the top row and goes with it, and the item brings the window back; closing
# asks first, Cancel keeps the game and OK ends it with status 0.
#
# Not covered: Alt in full screen. The bar it attaches is taken away by the next
# frame's hover check (the cursor is not on the top row), because on this
# desktop no keyboard menu mode follows Alt and the game loop goes on while a
# menu is open. For the same reason the way back from full screen keeps the
# cursor on the top row and chooses the item with the keyboard: moving into the
# open popup would take the bar, and the popup, away.
#
# Usage: menu_test.sh ZEL. Screenshots go to $ZEL_SHOT_DIR when it is set.
set -uo pipefail
zel=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
name=menu_test
# shellcheck source=tests/desktop/xsession.sh
source "$here/xsession.sh"

skip() { echo "$name: skipped: $*"; exit 77; }
# The session's fail, keeping the screenshots when asked.
fail() {
  echo "$name: $*" >&2
  [ -n "${ZEL_SHOT_DIR:-}" ] && mkdir -p "$ZEL_SHOT_DIR" && cp "$work"/*.png "$ZEL_SHOT_DIR"/ 2>/dev/null
  exit 1
}
until_ok() { wait_for 5 "$@"; }

# The accessibility bus reads menu entries, their marks and places.
python=
for p in /usr/bin/python3 python3; do
  "$p" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null && {
    python=$p
    break
  }
done
[ -n "$python" ] || skip "no Python with the Atspi bindings"
for tool in openbox xdotool wmctrl xwininfo xdpyinfo import convert compare dbus-daemon gdbus iconv od; do
  command -v $tool >/dev/null || skip "no $tool"
done
at() { "$python" "$here/menu_atspi.py" "$@"; }

start_session
chmod 700 "$XDG_RUNTIME_DIR"
# A session bus of the test's own; the accessibility bus is started from it
# and ends with it.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus.addr" 4>"$work/bus.pid" ||
  fail "no session bus"
track_pid "$(cat "$work/bus.pid")"
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus.addr")
export DBUS_SESSION_BUS_ADDRESS
unset NO_AT_BRIDGE
# Started before the program, so that the program finds it at once.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress \
  >/dev/null 2>&1 || skip "no accessibility bus"

# A small game folder of its own: a picture with shapes whose places show the
# scale, shown by the first script, which then waits (no box at start-up). Its
# message window stays hidden; the keys that reach the game while a menu is
# open (the way back from full screen) then do nothing.
mkdir -p "$work/game/txt" "$work/game/grp"
printf '[Reg]\r\nSubKey=Velmori\r\n' >"$work/game/setup.ini"
convert -size 800x600 xc:'#204080' -fill '#e0c020' -draw 'rectangle 100,100 299,249' \
  -fill '#c02020' -draw 'circle 600,400 600,480' -type TrueColor BMP3:"$work/game/grp/bg.bmp" ||
  fail "cannot draw the picture"
printf '%s\r\n' ::START 'mode(1)' 'wnd(1)' 'wnd(0,POS,0,440)' 'wnd(0,SIZE,800,160)' 'spr(3)' 'bgon("bg",0,0)' \
  'ud(0)' :LOOP 'wait(600000)' '^jp(LOOP)' >"$work/game/txt/START.TXT"
# The program's registry file in the test's folder too.
export XDG_CONFIG_HOME="$work/config"
(cd "$work/game" && exec "$zel") >"$work/zel.log" 2>&1 &
app_pid=$!
track_pid $app_pid
dat=$work/game/save/system.dat

word() { od -An -t d4 -j $(($1 * 4)) -N 4 "$dat" | tr -d ' '; }
# The font face field (from word 13) in UTF-8.
face_of_file() { dd if="$dat" bs=1 skip=52 count=32 2>/dev/null | tr '\0' '\n' | head -n 1 | iconv -f CP932 -t UTF-8; }
# A click in the middle of the rectangle "x y w h".
click_at() {
  local x y w h
  read -r x y w h <<<"$1"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
# Visible popups of the program (override-redirect windows).
popups() {
  local n=0 w
  for w in $(xdotool search --onlyvisible --classname '^zel$' 2>/dev/null); do
    info=$(xwininfo -id "$w" 2>/dev/null)
    grep -q 'Override Redirect State: yes' <<<"$info" && n=$((n + 1))
  done
  echo $n
}
shot() { import -window root "$work/$1.png" || fail "screenshot $1 failed"; }
# A region's statistic: region "w h x y", fx expression.
stat_of() { convert "$1" -crop "$2x$3+$4+$5" +repage -format "%[fx:$6]" info:; }
gt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

click_entry() {
  local g
  g=$(at where "$1") || fail "the menu entry $1 is not shown; tree: $(at tree)"
  click_at "$g"
}
# Opens the popups along a path such as システム/設定/テキスト.
open_menu() { at open "$1" || fail "could not open $1; tree:"$'\n'"$(at tree)"; }
popups_are() { [ "$(popups)" -eq "$1" ]; }
menus_closed() { ! at showing システム && popups_are 0; }
no_menu_bar() { [ -z "$(at tree)" ]; }
close_menus() {
  at close || fail "Escape did not close the menu"
  until_ok popups_are 0 || fail "a popup window stayed after the menu closed"
}

# With the popup open: a screenshot in which every check item's mark strip (left
# of its text) shows a mark exactly when the item is checked. The popup may
# still be painting: a few shots are taken before this counts as a fault.
marks_ok() {
  local img=$1 kind checked x y w h name sd crops=() i=0
  local -a names=() marks=()
  while read -r kind checked x y w h name; do
    [ "$kind" = item ] || continue
    crops+=('(' mpr:shot -crop "24x$((h - 4))+$((x + 2))+$((y + 2))" +repage ')')
    names+=("$name")
    marks+=("$checked")
  done <<<"$items"
  [ ${#names[@]} -gt 0 ] || return 0
  while read -r sd; do
    if [ "${marks[i]}" = 1 ]; then
      gt "$sd" 0.1 || { bad="${names[i]} has no mark ($sd)"; return 1; }
    else
      gt "$sd" 0.01 && { bad="${names[i]} shows a mark ($sd)"; return 1; }
    fi
    i=$((i + 1))
  done < <(convert "$img" -write mpr:shot +delete "${crops[@]}" -format '%[fx:standard_deviation]\n' info:)
  [ $i -eq ${#names[@]} ] || { bad="measured $i of ${#names[@]} items"; return 1; }
}
check_marks() {
  local popup=$1 name=$2 i
  items=$(at items "$popup") || fail "no entries in $popup"
  for i in $(seq 20); do
    shot "$name"
    marks_ok "$work/$name.png" && return 0
    sleep 0.1
  done
  fail "the marks of $popup in $name.png: $bad"
}
has() { grep -qxF -- "$1" <<<"$tree" || fail "want \"$1\" in the menu; tree:"$'\n'"$tree"; }

# ---- The window and its menu bar -------------------------------------------------
win=
for _ in $(seq 100); do
  win=$(xdotool search --name '^Velmori$' 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "no window titled Velmori; log: $(cat "$work/zel.log")"
until_ok at where システム >/dev/null || fail "no menu bar through the accessibility bus"
until_ok test -s "$dat" || fail "no save/system.dat at start"

# Every item of the layout, with the marks of the default settings: windowed,
# text instant, anti-aliasing on, skip unread too, cursor movement on; the page
# speed greyed. The resolutions and font faces come from the system. The bar
# may still be filling or greyed for the start-up: it has a few seconds.
layout_ok() {
  tree=$(at tree)
  fixed=$(awk '/^システム\/解像度\// { next }
    /^システム\/設定\/フォント\// { if (!($0 ~ /\/アンチエイリアスあり/ || (!sep && /\/---$/))) next; if (/---$/) sep = 1 }
    { print }' <<<"$tree")
  [ "$fixed" = "$want" ]
}
want='システム
システム/フルスクリーン
システム/解像度
システム/---
システム/選択肢までスキップ
システム/エフェクトなし
システム/テキスト自動送り
システム/バックログ
システム/カーソル移動 [x]
システム/---
システム/設定
システム/設定/サウンド ...
システム/設定/テキスト
システム/設定/テキスト/遅い
システム/設定/テキスト/普通
システム/設定/テキスト/速い
システム/設定/テキスト/瞬間 [x]
システム/設定/テキスト/ページ単位 (grey)
システム/設定/テキスト/---
システム/設定/テキスト/自動送り速度...
システム/設定/フォント
システム/設定/フォント/アンチエイリアスあり [x]
システム/設定/フォント/---
システム/設定/スキップ
システム/設定/スキップ/既読
システム/設定/スキップ/未読 [x]
システム/ヘルプ
システム/ヘルプ/バージョン情報 ...
システム/---
システム/タイトルに戻る
システム/ゲームの終了'
until_ok layout_ok || fail "the menu at start differs from the layout:"$'\n'"$(diff <(echo "$want") <(echo "$fixed"))"
# The settings file created at start holds those defaults.
for pair in 0:1 6:0 10:3 11:1 12:0; do
  [ "$(word ${pair%:*})" = "${pair#*:}" ] || fail "word ${pair%:*} of system.dat at start is $(word ${pair%:*})"
done
# Resolutions "W x H", the desktop's size checked; greyed only in full screen.
res=$(grep '^システム/解像度/' <<<"$tree")
[ -n "$res" ] || fail "no resolution items"
grep -qvE '^システム/解像度/[0-9]+ x [0-9]+( \[x\])?$' <<<"$res" && fail "resolution items: $res"
[ "$(grep -c '\[x\]' <<<"$res")" -eq 1 ] && has "システム/解像度/1024 x 768 [x]" || fail "resolution marks: $res"
# Font faces after the separator: the face of the settings file checked, no other.
faces=$(awk '/^システム\/設定\/フォント\/---$/ { on = 1; next } on && /^システム\/設定\/フォント\// { print }' <<<"$tree")
face=$(face_of_file)
checked_face=$(grep ' \[x\]$' <<<"$faces" | sed 's/ \[x\]$//; s|.*/||')
if grep -qxF "システム/設定/フォント/$face [x]" <<<"$faces"; then
  [ "$checked_face" = "$face" ] || fail "font marks: $faces"
else
  [ -z "$checked_face" ] || fail "$checked_face checked, the settings name $face"
fi

# A click on システム opens its popup: a new window, and the screen changes there.
eval "$(xdotool getwindowgeometry --shell "$win")"
menu_h=$((HEIGHT - 600))
shot closed
[ "$(popups)" -eq 0 ] || fail "a popup is open before any click"
open_menu システム
until_ok popups_are 1 || fail "no popup window for システム"
check_marks システム menu-system
read -r ix iy iw ih <<<"$(at where システム/フルスクリーン)"
changed=$(convert "$work/closed.png" "$work/menu-system.png" -crop "${iw}x$ih+$ix+$iy" +repage \
  -compose difference -composite -format '%[fx:maxima]' info:)
gt "$changed" 0.3 || fail "the screen under the popup did not change (closed.png, menu-system.png)"
gt "$(stat_of "$work/menu-system.png" "$iw" "$ih" "$ix" "$iy" standard_deviation)" 0.05 ||
  fail "no item text in menu-system.png"
# Each submenu opens as a further popup.
for sub in 解像度 設定 ヘルプ; do
  open_menu システム/$sub
  until_ok popups_are 2 || fail "no popup window for $sub"
  check_marks システム/$sub "menu-$sub"
done
for sub in テキスト フォント スキップ; do
  open_menu システム/設定/$sub
  until_ok popups_are 3 || fail "no popup window for 設定/$sub"
  check_marks システム/設定/$sub "menu-$sub"
done
close_menus
# F10 opens the menu from the keyboard, Escape closes it.
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key F10
until_ok at showing システム || fail "F10 did not open the menu"
close_menus
kill -0 $app_pid 2>/dev/null || fail "the program ended while the menu was used"

# ---- Commands: each changes its setting and its mark ------------------------------
# step ITEM LINE...: the item chosen from its popup; afterwards the menu has
# every LINE, and the popup opened again shows the marks (the marks before are
# those of the tour above or of the step before).
n=0
step() {
  local item=$1 popup=${1%/*}
  shift
  n=$((n + 1))
  open_menu "$popup"
  click_entry "$item"
  until_ok menus_closed || fail "the menu stayed open after $item"
  tree=$(at tree)
  for line in "$@"; do has "$line"; done
  open_menu "$popup"
  check_marks "$popup" "step$n"
}
T=システム/設定/テキスト
step $T/遅い "$T/遅い [x]" "$T/普通" "$T/速い" "$T/瞬間"
step $T/速い "$T/遅い" "$T/普通" "$T/速い [x]" "$T/瞬間"
step システム/エフェクトなし "システム/エフェクトなし [x]"
step システム/テキスト自動送り "システム/テキスト自動送り [x]"
step システム/設定/フォント/アンチエイリアスあり "システム/設定/フォント/アンチエイリアスあり"
step システム/設定/スキップ/既読 "システム/設定/スキップ/既読 [x]" "システム/設定/スキップ/未読"
step システム/カーソル移動 "システム/カーソル移動"
# Another font face: its mark, and the old one's goes.
new_face=$(grep -v ' \[x\]$' <<<"$faces" | head -n 1 | sed 's|.*/||')
if [ -n "$new_face" ]; then
  if [ -n "$checked_face" ]; then
    step "システム/設定/フォント/$new_face" "システム/設定/フォント/$new_face [x]" "システム/設定/フォント/$checked_face"
  else
    step "システム/設定/フォント/$new_face" "システム/設定/フォント/$new_face [x]"
  fi
fi

close_menus

# ---- Full screen ------------------------------------------------------------------
# The pointer moved as a hand moves it: the last step within the same window
# (the pointer entering the picture from the bar counts once it moves there).
move_to() { xdotool mousemove $(($1 + 3)) $(($2 + 1)) mousemove "$1" "$2"; }
# The windowed picture: the client area under the menu bar.
import -window "$win" "$work/windowed.png" || fail "screenshot of the window failed"
convert "$work/windowed.png" -crop "800x600+0+$menu_h" +repage "$work/picture.png"
gt "$(stat_of "$work/picture.png" 800 600 0 0 standard_deviation)" 0.1 || fail "the game's picture is not shown (windowed.png)"
convert "$work/picture.png" -resize '1024x768!' "$work/scaled.png"
open_menu システム
click_entry システム/フルスクリーン
move_to 512 400
covers() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq 1024 ] && [ "$HEIGHT" -eq 768 ]
}
until_ok covers || fail "full screen: the window is ${WIDTH}x$HEIGHT at $X,$Y, not the whole 1024 x 768 screen"
until_ok no_menu_bar || fail "full screen: the menu bar is still attached"
[ "$(word 0)" = 0 ] || fail "full screen: word 0 of system.dat is $(word 0), want 0"
# The screen is the windowed picture scaled by 1.28, the top rows too (no bar).
rmse() { compare -metric RMSE "$@" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/'; }
scaled_on_screen() {
  shot "$1"
  convert "$work/$1.png" -crop "1024x$menu_h+0+0" +repage "$work/$1-top.png"
  convert "$work/scaled.png" -crop "1024x$menu_h+0+0" +repage "$work/scaled-top.png"
  top=$(rmse "$work/$1-top.png" "$work/scaled-top.png")
  whole=$(rmse "$work/$1.png" "$work/scaled.png")
  ! gt "$top" 0.05 && ! gt "$whole" 0.05
}
until_ok scaled_on_screen full || fail "full screen: not the scaled picture (RMSE $whole, top rows $top; full.png, scaled.png)"
# The cursor on the top row shows the bar at the top of the screen, over the picture.
xdotool mousemove 30 0
has_menu_bar() { ! no_menu_bar; }
until_ok has_menu_bar || fail "full screen: the cursor on the top row did not show the menu bar"
bar_drawn() { shot full-bar && gt "$(stat_of "$work/full-bar.png" 1024 "$menu_h" 0 0 mean)" 0.2; }
until_ok bar_drawn || fail "full screen: no menu bar in full-bar.png"
[ "$(convert "$work/full-bar.png" -crop "200x$menu_h+0+0" -format '%k' info:)" -gt 2 ] ||
  fail "full screen: the menu bar shows no text"
read -r bx by _ <<<"$(at where システム)"
[ "$bx" -eq 0 ] && [ "$by" -eq 0 ] || fail "full screen: the menu bar is at $bx,$by, not at the top"
whole=$(rmse "$work/full-bar.png" "$work/scaled.png")
gt "$whole" 0.3 && fail "full screen: the picture under the bar moved (RMSE $whole; full-bar.png)"
tree=$(at tree)
has "システム/フルスクリーン [x]"
res=$(grep '^システム/解像度/' <<<"$tree")
grep -qv ' (grey)$' <<<"$res" && fail "full screen: resolution items not greyed: $res"
# Off the top row, the bar goes again.
move_to 512 400
until_ok no_menu_bar || fail "full screen: the menu bar stayed with the cursor off the top row"
until_ok scaled_on_screen full-again || fail "full screen: the bar left something (RMSE $whole, top rows $top)"
# Back on the top row: the popup from a click on システム, the item chosen
# with the keyboard (it is the first).
xdotool mousemove 30 0
until_ok has_menu_bar || fail "full screen: the cursor on the top row did not show the menu bar again"
xdotool click 1
until_ok at showing システム || fail "full screen: a click on システム did not open it"
check_marks システム full-menu
xdotool key Down Return
windowed() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  [ "$WIDTH" -eq 800 ] && [ "$HEIGHT" -eq $((600 + menu_h)) ]
}
until_ok windowed || fail "the window did not come back: ${WIDTH}x$HEIGHT"
until_ok menus_closed || fail "the menu stayed open after フルスクリーン"
tree=$(at tree)
has "システム/フルスクリーン"
has "システム/解像度/1024 x 768 [x]"
res=$(grep '^システム/解像度/' <<<"$tree")
grep -q ' (grey)$' <<<"$res" && fail "windowed: resolution items still greyed: $res"
[ "$(word 0)" = 1 ] || fail "windowed again: word 0 of system.dat is $(word 0), want 1"
windowed_picture() {
  import -window "$win" "$work/windowed-again.png" || return 1
  convert "$work/windowed-again.png" -crop "800x600+0+$menu_h" +repage "$work/picture-again.png"
  whole=$(rmse "$work/picture-again.png" "$work/picture.png")
  ! gt "$whole" 0.02
}
until_ok windowed_picture || fail "windowed again: not the picture of before (RMSE $whole; windowed-again.png)"

# ---- Closing ----------------------------------------------------------------------
box_open() { box=$(xdotool search --onlyvisible --name '^確認$' 2>/dev/null | head -1) && [ -n "$box" ]; }
ask_quit() {
  until_ok box_open || fail "no quit confirmation after $1"
  until_ok at button 確認 OK >/dev/null || fail "the confirmation has no OK button"
  labels=$(at dialog 確認) || fail "the confirmation cannot be read"
  grep -qxF '終了してもよろしいですか？' <<<"$labels" || fail "the confirmation asks: $labels"
}
box_gone() { ! box_open; }
still_running() {
  until_ok box_gone || fail "the confirmation stayed after $1"
  sleep 0.5
  kill -0 $app_pid 2>/dev/null || fail "$1 ended the game"
  [ -n "$(xdotool search --onlyvisible --name '^Velmori$' 2>/dev/null)" ] || fail "the window is gone after $1"
}
# The window manager's close, then Escape (Cancel).
wmctrl -c Velmori || fail "wmctrl could not close the window"
ask_quit "wmctrl -c"
shot confirm
xdotool windowactivate --sync "$box" key Escape 2>/dev/null || xdotool key Escape
still_running "Escape"
# ゲームの終了 asks the same; the キャンセル button keeps the game.
open_menu システム
click_entry システム/ゲームの終了
ask_quit ゲームの終了
click_at "$(at button 確認 キャンセル)"
still_running "キャンセル"
at where システム >/dev/null || fail "no menu bar after the cancelled close"
# A second close with OK (the default button) ends the game with status 0.
wmctrl -c Velmori || fail "wmctrl could not close the window"
ask_quit "the second wmctrl -c"
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
for _ in $(seq 100); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $app_pid 2>/dev/null && fail "OK did not end the program"
wait $app_pid
rc=$?
app_pid=
[ $rc -eq 0 ] || fail "the program ended with status $rc"
[ -n "${ZEL_SHOT_DIR:-}" ] && mkdir -p "$ZEL_SHOT_DIR" && cp "$work"/*.png "$ZEL_SHOT_DIR"/

# ---- The settings file written at exit records every change --------------------------
[ "$(stat -c %s "$dat")" -eq 1292 ] || fail "system.dat is $(stat -c %s "$dat") bytes, want 1292"
expect() { [ "$(word "$1")" = "$2" ] || fail "word $1 ($3) of system.dat is $(word "$1"), want $2"; }
expect 0 1 WindowMode
expect 6 1 NoEffects
expect 10 2 TextSpeed
expect 11 0 AntiAlias
expect 12 1 SkipReadOnly
# FontSize is at word k = 13 + (L + 4) / 4 for a face of L bytes.
len=$(dd if="$dat" bs=1 skip=52 count=32 2>/dev/null | tr '\0' '\n' | head -n 1 | wc -c)
k=$((13 + (len - 1 + 4) / 4))
expect $((k + 5)) 1 AutoAdvance
expect $((k + 11)) 0 CursorMove
if [ -n "$new_face" ]; then
  [ "$(face_of_file)" = "$new_face" ] || fail "FontFace is $(face_of_file), want $new_face"
fi
echo "menu_test: ok"
