#!/usr/bin/env bash
# The tally console on native Wayland (Qt's Wayland platform under weston, which runs as a window
# of a private Xvfb so that xdotool can type into it and screenshots see what it shows):
# - F11 shows the presentation drawn at once, over the whole screen;
# - Esc brings the window back drawn, at the size and place it had;
# - the settings window and the correction dialog, both of a fixed size, ask the compositor for
#   exactly that size (so for no maximising), and the correction dialog is wide enough for its
#   title in the title bar Qt draws there;
# - that title bar's minimise button does not lose the modal correction dialog: it is shown
#   again with the keyboard, and the tally window takes no key while it is open.
# With "gnome" (and the Qt version) as the second and third arguments, the same under mutter,
# GNOME's compositor, in a GNOME session's environment with the desktop's settings answered on its
# bus: there Qt 6.8 frames windows with its adwaita title-bar plugin (Qt 6.4, bradient still), and
# the title must show whole in that one's room, as a screenshot shows it.
# E2E_SHOTS=folder keeps the screenshots.
source "$(dirname "$0")/lib.sh"
build=$1 variant=${2:-weston} qt=${3:-}
fail() { echo "FAIL: $*"; exit 1; }
why=$(e2e_have_wayland) || fail "$why"
if [ "$variant" = gnome ]; then
  why=$(e2e_have_mutter) || { echo "SKIP: $why"; exit 77; }
  e2e_start_x 1024x768
  e2e_start_mutter || fail "mutter did not start"
  # The title-bar plugin Qt picks there, by the Qt version the build was made with.
  if [ "$(printf '%s\n' "$qt" 6.8.0 | sort -V | head -n 1)" = 6.8.0 ]; then plugin=adwaita; else
    plugin=bradient; fi
else
  e2e_start_x 1024x768
  e2e_start_weston || fail "weston did not start"
  plugin=bradient
fi
# The title bar's height with the frame's top edge: bradient's 30, adwaita's 38 and its border.
if [ "$plugin" = adwaita ]; then bar=39; else bar=30; fi

# Weston's pointer waits in the corner, and mutter draws its own there: the pictures have that
# corner painted over in weston's background colour.
shot() {
  import -window root "$1"
  mogrify -fill "rgb(48,48,48)" -draw "rectangle 0,0 40,40" "$1"
}
if [ "$variant" = gnome ]; then
  # Mutter's background is a gradient, drawn again with differences of a level or so (and so is
  # what a window's transparent shadow lies on): what differs by more from the screen as it was
  # before the program.
  near=1%
  e2e_wait_still "$E2E_TMP/empty.png" shot e2e_differ || fail "mutter's screen kept changing"
  changes() { convert "$E2E_TMP/empty.png" "$1" -alpha off -compose difference -composite -threshold $near "$2"; }
  drawn_area() { changes "$1" "$E2E_TMP/changes.png" && convert "$E2E_TMP/changes.png" -format '%@' info:; }
  background_pixels() {
    changes "$1" "$E2E_TMP/changes.png" && convert "$E2E_TMP/changes.png" -crop 1024x720+0+48 +repage \
      -colorspace gray -negate -format '%[fx:round(mean*w*h)]' info:
  }
else
  near=0
  # WIDTHxHEIGHT+X+Y of what is not weston's background.
  drawn_area() { convert "$1" -fuzz 2% -format '%@' info:; }
  # Below the painted-over corner; the chart's dark greys count too, a few thousand at most.
  background_pixels() { e2e_count_colour "$1" 1024x720+0+48 "rgb(48,48,48)"; }
fi
# Pixels that are black, or nearly: an undrawn window is black all over.
black_pixels() { convert "$1" -alpha off -colorspace gray -threshold 4% -negate -format '%[fx:round(mean*w*h)]' info:; }
# Mutter composites the window again with differences of a level here and there (its
# background too): differences of more count there.
differ_more() {
  [ "$(convert "$1" "$2" -alpha off -compose difference -composite -threshold "$near" \
    -format '%[fx:maxima]' info:)" != 0 ]
}
if [ "$variant" = gnome ]; then differ=differ_more; else differ=e2e_differ; fi
# The screen still for three tenths of a second; the last screenshot in FILE.
still() { e2e_wait_still "$1" shot "$differ"; }  # FILE
keep() { [ -z "${E2E_SHOTS:-}" ] || cp "$1" "$E2E_SHOTS/wayland-$2.png"; }

# Every request to the compositor is logged: the windows' size limits are read there.
WAYLAND_DEBUG=client e2e_run_wayland "$build/vote/vote"
shown() {
  shot "$E2E_TMP/window.png"
  [ "$(drawn_area "$E2E_TMP/window.png")" != "1024x768+0+0" ] \
    && [ "$(e2e_count_colour "$E2E_TMP/window.png" 1024x768+0+0 "rgb(0,0,255)")" -gt 50 ]
}
e2e_wait_until 10 shown || fail "the tally window was not shown"
still "$E2E_TMP/window.png" || fail "the screen kept changing"
window=$(drawn_area "$E2E_TMP/window.png")
keep "$E2E_TMP/window.png" tally
echo "tally window (with the title bar Qt draws): $window"
# The one title-bar plugin Qt loaded into the program.
loaded=$(grep -o 'wayland-decoration-client/lib[a-z]*\.so' "/proc/$E2E_PROGRAM/maps" | sort -u |
  sed 's/.*lib\([a-z]*\)\.so/\1/' | tr '\n' ' ')
[ "$loaded" = "$plugin " ] || fail "Qt's title-bar plugin in use is \"$loaded\", not $plugin"
echo "title bar drawn by Qt's $plugin plugin"

# A drawn presentation covers the screen with the chart: black only in its texts and lines. An
# undrawn one is black all over.
xdotool key F11
presenting() {
  shot "$E2E_TMP/presentation.png"
  [ "$(background_pixels "$E2E_TMP/presentation.png")" -lt 5000 ] \
    && [ "$(black_pixels "$E2E_TMP/presentation.png")" -lt 10000 ]
}
e2e_wait_until 5 presenting || {
  keep "$E2E_TMP/presentation.png" presentation
  fail "F11: the presentation is not drawn over the screen ($(background_pixels \
    "$E2E_TMP/presentation.png") pixels of the background, $(black_pixels \
    "$E2E_TMP/presentation.png") black)"
}
keep "$E2E_TMP/presentation.png" presentation
echo "F11: the presentation is drawn at once"

xdotool key Escape
back() {
  shot "$E2E_TMP/back.png"
  [ "$(drawn_area "$E2E_TMP/back.png")" = "$window" ] \
    && [ "$(black_pixels "$E2E_TMP/back.png")" -lt 2000 ]
}
e2e_wait_until 5 back || {
  keep "$E2E_TMP/back.png" back
  fail "Esc: the window is not back drawn at $window (drawn area $(drawn_area "$E2E_TMP/back.png")," \
    "$(black_pixels "$E2E_TMP/back.png") black pixels)"
}
keep "$E2E_TMP/back.png" back
echo "Esc: the window is back drawn at its size and place"

# The size limits the window with TITLE asked for last: "MIN-WIDTH MIN-HEIGHT MAX-WIDTH MAX-HEIGHT".
size_limits() {  # TITLE
  local toplevel
  toplevel=$(grep -F "set_title(\"$1\")" "$E2E_TMP/program.log" | tail -n 1 |
    sed -n 's/.*-> \(xdg_toplevel[@#][0-9]*\)\.set_title.*/\1/p')
  [ -n "$toplevel" ] || return 1
  echo "$(grep -F "$toplevel.set_min_size(" "$E2E_TMP/program.log" | tail -n 1 |
    sed 's/.*set_min_size(\([0-9]*\), \([0-9]*\)).*/\1 \2/')" \
    "$(grep -F "$toplevel.set_max_size(" "$E2E_TMP/program.log" | tail -n 1 |
    sed 's/.*set_max_size(\([0-9]*\), \([0-9]*\)).*/\1 \2/')"
}
fixed_size() {  # TITLE: prints the width
  local limits
  limits=$(size_limits "$1") || return 1
  read -r min_w min_h max_w max_h <<<"$limits"
  [ "$min_w" -gt 0 ] && [ "$min_w" = "$max_w" ] && [ "$min_h" = "$max_h" ] || return 1
  echo "$min_w"
}

xdotool key ctrl+comma
e2e_wait_until 5 fixed_size "Настройки" >/dev/null \
  || fail "the settings window asks for no fixed size: $(size_limits "Настройки")"
echo "settings window: a fixed size asked for, $(size_limits "Настройки")"
xdotool key Escape
e2e_wait_wayland_focus 'Голосование' || fail "the tally window did not get the keyboard back"
still "$E2E_TMP/before-correction.png" || fail "the screen kept changing"
title='правка значения: "Нет"'
xdotool key ctrl+1
e2e_wait_until 5 fixed_size "$title" >/dev/null \
  || fail "the correction dialog asks for no fixed size: $(size_limits "$title")"
still "$E2E_TMP/correction.png" || fail "the screen kept changing"
keep "$E2E_TMP/correction.png" correction
width=$(fixed_size "$title")
if [ "$plugin" = bradient ]; then
  # Bradient centres the title between the window icon on the left and three buttons on the
  # right: the window with its 3-pixel edges must be at least the title's width and twice the
  # buttons' room (77 pixels). The title is drawn at 14 pixels in the program's face.
  title_width=$(convert -font Liberation-Sans -pointsize 14 -density 72 label:"$title" -format '%w' info:)
  [ $((width + 6)) -ge $((title_width + 2 * 77)) ] \
    || fail "the correction dialog is $width wide, too narrow for its title ($title_width wide)"
  echo "correction dialog: $width wide for a title $title_width wide"
fi

# That title bar offers a minimise button too. No client can take a minimise back there, and
# weston shows no minimised windows: the modal dialog would be lost, its loop still running and
# the tally window taking keys again. It is shown again instead, with the keyboard: a digit typed
# next is no vote. The button is the third from the right: 72 to 54 pixels from the window's
# right edge, 6 to 24 from its top.
# Where the dialog is: what changed on the screen when it opened, less the tally window's title
# bar (drawn as inactive then), lies within it; the pointer moved onto the middle of that enters
# the dialog's surface at a place the compositor tells, so the dialog's top left is the difference.
read -r tally_w tally_h tally_x tally_y <<<"${window//[x+]/ }"
# A busy machine may show the screen still before the dialog is drawn: the change is waited for.
# Without the screenshots' alpha channel, which ImageMagick 7 (Debian 13) would compare too, so
# that the difference's bounds took in the whole tally window.
dialog_drawn() {
  still "$E2E_TMP/correction.png" || return 1
  changed=$(convert "$E2E_TMP/before-correction.png" "$E2E_TMP/correction.png" -alpha off \
    -compose difference -composite -threshold $near -fill black \
    -draw "rectangle $tally_x,$tally_y $((tally_x + tally_w)),$((tally_y + bar))" -format '%@' info:)
  read -r changed_w changed_h changed_x changed_y <<<"${changed//[x+]/ }"
  [ "$changed_w" -ge $((width / 2)) ]
}
e2e_wait_wayland_focus "$title" || fail "the correction dialog has not the keyboard"
e2e_wait_until 10 dialog_drawn || fail "the correction dialog is not drawn (changed: $changed)"
if [ "$plugin" = adwaita ]; then
  # Adwaita draws the title in the desktop's face, centred 11 pixels right of the middle of the
  # window with its shadow (10 pixels each side of what is drawn), and cuts it 8 pixels before
  # its minimise button, 118 pixels from that shadow's right edge. The title's ink in its bar,
  # from past the rounded corner to the last column shown, must touch neither end and be centred
  # where the plugin centres it: a title cut short is not.
  keep "$E2E_TMP/correction.png" correction
  room_w=$((changed_w - 116 - 14 + 1))
  ink=$(convert "$E2E_TMP/correction.png" -alpha off -crop "${room_w}x34+$((changed_x + 14))+$((changed_y + 2))" \
    +repage -colorspace gray -threshold 50% -negate -bordercolor black -border 1 -format '%@' info:)
  read -r ink_w ink_h ink_x ink_y <<<"${ink//[x+]/ }"
  ink_x=$((ink_x - 1))  # the border added
  centre=$((changed_x + 14 + ink_x + ink_w / 2)) wanted=$((changed_x + changed_w / 2 + 11))
  echo "correction dialog: drawn $changed, its title's ink ${ink_w} wide from $ink_x in a room of $room_w," \
    "centred at $centre (the plugin's centre $wanted)"
  [ "$ink_w" -ge 50 ] && [ "$ink_x" -ge 1 ] && [ $((ink_x + ink_w)) -le $((room_w - 2)) ] &&
    [ $((centre - wanted)) -le 3 ] && [ $((wanted - centre)) -le 3 ] \
    || fail "the correction dialog's title does not show whole in adwaita's title bar"
fi
mappings() { grep -cF "set_title(\"$title\")" "$E2E_TMP/program.log"; }
[ "$(mappings)" -eq 1 ] || fail "the correction dialog was mapped $(mappings) times before the click"
if [ "$variant" = gnome ]; then
  # Mutter's windows lie where they are drawn. Adwaita's minimise button, by the desktop's button
  # layout, is the third from the right too: 24 pixels wide, 108 to 84 pixels from the drawn
  # window's right edge, 8 to 32 from its top; bradient's 72 to 54 and 6 to 24.
  if [ "$plugin" = adwaita ]; then
    button_x=$((changed_x + changed_w - 96)) button_y=$((changed_y + 20))
  else
    button_x=$((changed_x + changed_w - 63)) button_y=$((changed_y + 15))
  fi
  # Nested mutter follows the X pointer's relative moves only (a pointer put at a place moves
  # nothing of its own, and a click lands where its pointer was): put there, then nudged, and
  # the click waits for the motion told.
  motions() { grep -ac ' wl_pointer[@#][0-9]*\.motion(' "$E2E_TMP/program.log" || true; }
  before=$(motions)
  moved() { [ "$(motions)" -gt "$before" ]; }
  xdotool mousemove "$button_x" "$button_y" mousemove_relative 1 0 mousemove_relative -- -1 0
  e2e_wait_until 5 moved || fail "mutter told no move onto the minimise button"
  xdotool click 1
else
  pointer_x=$((changed_x + changed_w / 2)) pointer_y=$((changed_y + changed_h / 2))
  entered() { grep -a ' wl_pointer[@#][0-9]*\.enter(' "$E2E_TMP/program.log" | wc -l; }
  before=$(entered)
  # Weston moves its pointer by the X pointer's steps from where it last saw it, so the two can
  # part; from the screen's corner, where weston's stops too, they go together again.
  has_entered() { [ "$(entered)" -gt "$before" ]; }
  moved_onto() {
    xdotool mousemove 0 0 mousemove "$pointer_x" "$pointer_y"
    e2e_wait_until 1 has_entered
  }
  e2e_wait_until 5 moved_onto || fail "the pointer entered no window of the program ($changed)"
  read -r local_x local_y <<<"$(grep -a ' wl_pointer[@#][0-9]*\.enter(' "$E2E_TMP/program.log" | tail -n 1 |
    sed 's/.*, \([0-9]*\)\.[0-9]*, \([0-9]*\)\.[0-9]*)$/\1 \2/')"
  dialog_x=$((pointer_x - local_x)) dialog_y=$((pointer_y - local_y))
  echo "correction dialog at $dialog_x, $dialog_y"
  xdotool mousemove $((dialog_x + width + 6 - 63)) $((dialog_y + 15)) click 1
fi
e2e_wait_until 5 grep -q 'set_minimized()' "$E2E_TMP/program.log" \
  || fail "no minimise asked for at the title bar's button"
mapped_again() { [ "$(mappings)" -ge 2 ]; }
e2e_wait_until 5 mapped_again || fail "the minimised correction dialog was not shown again"
e2e_wait_wayland_focus "$title" || fail "the correction dialog shown again has not the keyboard"
echo "minimise: the correction dialog is shown again, with the keyboard"
xdotool mousemove 2 2 key 2 Escape
e2e_wait_wayland_focus 'Голосование' || fail "Esc did not close the correction dialog"
still "$E2E_TMP/after-correction.png" || fail "the screen kept changing"
keep "$E2E_TMP/after-correction.png" after-correction
# Below its title bar, which may still be drawn as inactive on either.
client_area() { convert "$1" -crop "${tally_w}x$((tally_h - bar))+$tally_x+$((tally_y + bar))" +repage "$2"; }
client_area "$E2E_TMP/before-correction.png" "$E2E_TMP/before-client.png"
client_area "$E2E_TMP/after-correction.png" "$E2E_TMP/after-client.png"
$differ "$E2E_TMP/before-client.png" "$E2E_TMP/after-client.png" \
  && fail "the tally window changed while the correction dialog was open (a vote counted?)"
echo "the tally window is as it was: no vote was counted while the dialog was open"
echo "PASS"
