#!/usr/bin/env bash
# Takes the README's screenshots from the real game (software backend, 540 x 960,
# a fresh data folder per run, a fixed seed), so they always show the game as it is.
#   tools/readme_screenshots.sh [OUT_DIR]    (default docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
exe=build/release/geoquiz
[ -x "$exe" ] || { echo "readme_screenshots: build the game first (cmake --build --preset release)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
popup='#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content'

# first_start LANGUAGE: the script lines that answer a first start's questions
# (privacy notice, ads, language).
first_start() {
  cat <<LINES
wait-for "#main_canvas/MyLoadScreen" inactive timeout 30
wait-for "$popup/GdprConfirmPopup/Confirm" interactable timeout 10
tap "$popup/GdprConfirmPopup/Confirm"
wait-for "$popup/GdprAdsPopup/No" interactable timeout 5
tap "$popup/GdprAdsPopup/No"
wait-for "$popup/LanguagesPopup/Language_$1" interactable timeout 10
tap "$popup/LanguagesPopup/Language_$1"
LINES
}

# shoot NAME LANGUAGE THEME: one walk through home, Europe's list, settings, learn and the five modes.
shoot() {
  local prefix=$1 language=$2 theme=$3 script="$work/$1.txt"
  cat > "$script" <<SCRIPT
set-pref theme int $theme
$(first_start "$language")
wait-for "#main_canvas/HomeScreen/Region_europe" interactable timeout 10
# The menu took its theme before the script's set-pref ran: load it again.
load-scene 0
wait-for "#main_canvas/HomeScreen/Region_europe" interactable timeout 20
wait 1.5
screenshot $out/${prefix}_home.png
tap "#main_canvas/TabBar/SettingsTab"
wait 0.5
screenshot $out/${prefix}_settings.png
tap "#main_canvas/TabBar/LearnTab"
wait 1
screenshot $out/${prefix}_learn.png
tap "#main_canvas/TabBar/HomeTab"
wait 0.5
wait-for "#main_canvas/HomeScreen/Region_europe" interactable timeout 10
tap "#main_canvas/HomeScreen/Region_europe"
wait-for "#main_canvas/CategoryScreen/List/CategoryButton[3]" timeout 5
wait 0.5
screenshot $out/${prefix}_list.png
SCRIPT
  local i=0
  for mode in Flag Capital Country Letters Map; do
    cat >> "$script" <<SCRIPT
tap "#main_canvas/CategoryScreen/List/CategoryButton[$i]"
wait 2.5
screenshot $out/${prefix}_$mode.png
key escape
wait 0.5
key escape
wait-for "#main_canvas/CategoryScreen/List/CategoryButton[3]" interactable timeout 10
SCRIPT
    i=$((i + 1))
  done
  echo quit >> "$script"
  mkdir -p "$work/$prefix"
  if ! "$exe" --headless --backend software --seed 1 --today 2027-01-03T12:30:00 --data-dir "$work/$prefix" --script "$script" \
      >"$work/$prefix.log" 2>&1; then
    cat "$work/$prefix.log" >&2
    echo "readme_screenshots: the $prefix walk failed" >&2
    exit 1
  fi
}

# daily NAME LANGUAGE THEME: the result of a finished daily challenge (day 3, a
# record of nine days played) over home, on a fixed day.
daily() {
  local prefix=$1 language=$2 theme=$3 script="$work/$1_daily.txt"
  cat > "$script" <<SCRIPT
set-pref theme int $theme
set-pref daily_record string "{\\"lastPlayedDay\\":3,\\"attemptDay\\":3,\\"rights\\":[1,1,0,1,1,1,0,1,1,1],\\"modes\\":[1,2,3,5,1,2,3,5,1,2],\\"lastFinishedDay\\":3,\\"currentStreak\\":2,\\"bestStreak\\":4,\\"daysPlayed\\":9,\\"scoreSum\\":63,\\"distribution\\":[0,0,0,0,1,1,2,2,1,1,1]}"
$(first_start "$language")
wait-for "#main_canvas/HomeScreen/DailyCard/Play" interactable timeout 20
# The menu took its theme before the script's set-pref ran: load it again.
load-scene 0
wait-for "#main_canvas/HomeScreen/DailyCard/Play" interactable timeout 20
wait 1
tap "#main_canvas/HomeScreen/DailyCard/Play"
wait-for "$popup/DailyResultPopup/Copy" interactable timeout 5
wait 1
screenshot $out/${prefix}_daily.png
quit
SCRIPT
  mkdir -p "$work/${prefix}_daily"
  if ! "$exe" --headless --backend software --seed 1 --today 2027-01-03T12:30:00 --data-dir "$work/${prefix}_daily" \
      --script "$script" >"$work/${prefix}_daily.log" 2>&1; then
    cat "$work/${prefix}_daily.log" >&2
    echo "readme_screenshots: the $prefix daily walk failed" >&2
    exit 1
  fi
}

shoot english english 0
shoot russian russian 0
shoot dark english 1
daily english english 0
daily russian russian 0
daily dark english 1
echo "readme_screenshots: wrote $(ls "$out"/*.png | wc -l) pictures to $out"
