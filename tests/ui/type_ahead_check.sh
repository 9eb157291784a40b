#!/usr/bin/env bash
# Both programs driven by the keyboard as fast as xdotool types, on an Xvfb of
# their own, while every other core runs a busy loop: each run must paint
# exactly the vehicle and colours that the keys pick, arrows in the open lists
# and names typed into the closed ones. The Windows program runs under Wine.
#
#   tests/ui/type_ahead_check.sh [-n RUNS] [qt] [wine]
#
# The programs are the debug build's and the Windows build's (CARPAINT_QT and
# CARPAINT_EXE name others). Each run has a program folder and a game folder of
# its own; the colour file names every vehicle of both lists, and what the run
# picked is read from the line the program wrote. Wine gets a prefix of the
# check's own, made once and kept (CARPAINT_CHECK_PREFIX), since making one
# takes a while. Needs Xvfb and xdotool (scripts/setup gui).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
runs=3
toolkits=()
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs=$2; shift 2 ;;
    qt | wine) toolkits+=("$1"); shift ;;
    *) echo "usage: $0 [-n RUNS] [qt] [wine]" >&2; exit 2 ;;
  esac
done
[ ${#toolkits[@]} -gt 0 ] || toolkits=(qt wine)
qt_program=${CARPAINT_QT:-$root/build/debug/bin/carpaint}
exe_program=${CARPAINT_EXE:-$root/build/windows/bin/carpaint.exe}
prefix=${CARPAINT_CHECK_PREFIX:-${TMPDIR:-/tmp}/carpaint-type-ahead-prefix}
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$0: no $tool; scripts/setup gui installs it" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/carpaint-type-ahead.XXXXXX")
busy=()
program=
cleanup() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -z "$program" ] || kill "$program" 2>/dev/null || true
  sh "$here/win32/xvfb.sh" stop "$work/xvfb" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
sh "$here/win32/xvfb.sh" start "$work/xvfb" >/dev/null
DISPLAY=":$(tr -d '[:space:]' <"$work/xvfb/display")"
export DISPLAY

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The Russian code page, as the Windows tests run the program; for Wine alone,
# whose locale the build makes.
wine_locale=()
if [ -d "$root/build/windows/wine-locales" ]; then
  wine_locale=(env "LOCPATH=$root/build/windows/wine-locales" LC_ALL=ru_RU.UTF-8)
fi
if [[ " ${toolkits[*]} " == *" wine "* ]] && [ ! -d "$prefix" ]; then
  echo "making the Wine prefix $prefix"
  wineboot -i >/dev/null 2>&1
  # Windows that Wine frames itself, as on Windows: no wait for a window manager.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
fi

# Waits for a window of that title, up to a bound on a program that failed.
window() {
  local tries=0 id
  while [ $tries -lt 200 ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
  echo "no window \"$1\"" >&2
  if [ -n "${CARPAINT_CHECK_SHOTS:-}" ] && command -v import >/dev/null; then
    # What the screen showed instead, for a look at it.
    mkdir -p "$CARPAINT_CHECK_SHOTS"
    import -window root "$CARPAINT_CHECK_SHOTS/no-window-$(date +%s%N).png" || true
  fi
  return 1
}

keys() {
  # One call, no pause between the keys: as fast as xdotool sends them.
  xdotool key --delay 0 "$@"
}

times() {
  local n=$1
  shift
  for _ in $(seq "$n"); do printf '%s ' "$@"; done
}

# The scenarios: the game the welcome window starts with, its keys, the keys in
# the paint shop up to Apply, and the line that must come out, for the Qt
# program and then the Windows one. Qt's open list starts on its first item
# with nothing picked, so its first Down goes to the second; the Windows one
# takes the first. A Windows list steps through the names that begin with a
# letter each time it is pressed; Qt's finds the name typed.
scenario() {
  case "$1" in
    arrows)
      start_game="False True" # GTA 3 chosen: the keys pick Vice City
      welcome_keys="$(times 4 Tab) space $(times 4 shift+Tab) Return"
      # The vehicle 40 down the open list; colour 1 a group and its shade, colour 2
      # a colour; that variant added, Apply.
      shop_keys="Tab Tab alt+Down $(times 40 Down) Return Tab Tab alt+Down $(times 12 Down) Return
        Tab alt+Down $(times 3 Down) Return Tab alt+Down $(times 5 Down) Return
        $(times 3 shift+Tab) space $(times 2 shift+Tab) space"
      qt_line="idaho,36,3,36,3,"
      wine_line="hunter,25,2,25,2,"
      ;;
    typed)
      start_game="True False"
      welcome_keys="Return"
      # The vehicle by its name in the closed list; the colours by the arrows in
      # the closed lists: colour 1 a colour, colour 2 a group and its shade.
      qt_shop_name="l i n e r u n"
      wine_shop_name="$(times 15 s)"
      shop_tail="Tab Tab $(times 3 Down) Tab $(times 14 Down) Tab $(times 4 Down)
        $(times 5 shift+Tab) space"
      qt_line="linerun,2,44,"
      wine_line="stinger,2,44,"
      ;;
  esac
}

# One run: a fresh program folder and game folder, the keys, the line written.
run() {
  local toolkit=$1 name=$2 dir=$work/run
  rm -rf "$dir"
  mkdir -p "$dir/program" "$dir/game"
  python3 - "$dir/game" "$root/assets" <<'EOF'
import os, sys
game, assets = sys.argv[1], sys.argv[2]
names = []
for list_file in ('Carlist_VC.cfg', 'Carlist_GTA_three.cfg'):
    with open(os.path.join(assets, list_file), 'rb') as f:
        for name in f.read().decode('latin-1').split('\r\n'):
            if name.strip() and name.strip() not in names:
                names.append(name.strip())
lines = ['# carcols.dat', 'col']
lines += ['%d,%d,%d\t# %d' % (i * 37 % 256, i * 91 % 256, i * 53 % 256, i) for i in range(127)]
lines += ['end', 'car'] + ['%s, 1,1' % name for name in names] + ['end']
os.makedirs(os.path.join(game, 'data'))
with open(os.path.join(game, 'data', 'carcols.dat'), 'wb') as f:
    f.write(('\r\n'.join(lines) + '\r\n').encode())
EOF
  scenario "$name"
  local folder=$dir/game
  local program_file=$qt_program
  if [ "$toolkit" = wine ]; then
    folder="Z:${dir//\//\\}\\game"
    program_file=$exe_program
  fi
  local program_name=carpaint
  [ "$toolkit" = wine ] && program_name=carpaint.exe
  cp "$program_file" "$dir/program/$program_name"
  cp "$root/assets/Carlist_VC.cfg" "$root/assets/Carlist_GTA_three.cfg" "$dir/program/"
  read -r vice gta3 <<<"$start_game"
  printf '%s\r\n%s\r\n' "$vice" "$gta3" >"$dir/program/Version_of_GTA.ini"
  printf '%s\r\n' "$folder" >"$dir/program/Path_to_VC.ini"
  printf '%s\r\n' "$folder" >"$dir/program/Path_to_GTA_3.ini"

  # A program that could not even reach the display (it happens on a machine
  # this busy) is started again: that is no key lost.
  local welcome='' start
  for start in 1 2 3; do
    if [ "$toolkit" = wine ]; then
      "${wine_locale[@]}" wine "$dir/program/carpaint.exe" >"$dir/log" 2>&1 &
    else
      QT_QPA_PLATFORM=xcb "$dir/program/carpaint" >"$dir/log" 2>&1 &
    fi
    program=$!
    welcome=$(window 'Добро пожаловать') && break
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    echo "started again ($toolkit $name, start $start): $(tail -1 "$dir/log")"
  done
  xdotool windowfocus --sync "$welcome" 2>/dev/null || true
  # shellcheck disable=SC2086 # each word a key
  keys $welcome_keys
  xdotool windowfocus --sync "$(window 'Цех покраски')" 2>/dev/null || true
  local shop_keys_now=$shop_keys wanted=$qt_line
  if [ "$name" = typed ]; then
    if [ "$toolkit" = wine ]; then
      shop_keys_now="Tab Tab $wine_shop_name $shop_tail"
    else
      shop_keys_now="Tab Tab $qt_shop_name $shop_tail"
    fi
  fi
  [ "$toolkit" = wine ] && wanted=$wine_line
  # shellcheck disable=SC2086
  keys $shop_keys_now
  # The box that tells the repaint is done, and the program ends with it.
  xdotool windowfocus --sync "$(window 'Покраска завершена')" 2>/dev/null || true
  keys Return
  local tries=0
  while kill -0 "$program" 2>/dev/null && [ $tries -lt 100 ]; do
    tries=$((tries + 1))
    sleep 0.1
  done
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=
  local got
  got=$(tr -d '\r' <"$dir/game/data/carcols.dat" | grep -v ', 1,1$' | grep -E '^[a-z][a-z0-9]*,[0-9]' || true)
  if [ "$got" = "$wanted" ]; then
    echo "ok    $toolkit $name: $got"
    return 0
  fi
  echo "WRONG $toolkit $name: wanted $wanted, the file has: ${got:-no line changed}"
  if [ -n "${CARPAINT_CHECK_SHOTS:-}" ]; then
    mkdir -p "$CARPAINT_CHECK_SHOTS"
    cp "$dir/log" "$CARPAINT_CHECK_SHOTS/$toolkit-$name-$(date +%s%N).log"
  fi
  return 1
}

# Every other core busy meanwhile.
for _ in $(seq $(($(nproc) - 1))); do
  (while :; do :; done) &
  busy+=($!)
done

failed=0
for toolkit in "${toolkits[@]}"; do
  for name in arrows typed; do
    for _ in $(seq "$runs"); do
      run "$toolkit" "$name" || failed=$((failed + 1))
    done
  done
done
[ "$failed" -eq 0 ] && echo "every run picked what was typed" || echo "$failed runs went wrong"
exit $((failed > 0))
