#!/usr/bin/env bash
# Plays the desktop program in a real window under Xvfb while the machine is kept busy: random clicks and
# drags for a while, then it is closed, by the back key (pressed until the game leaves) or by the close
# request a window manager's close button sends. Each round must end with status 0 and print no fault.
# With -w the window is also changed between the taps, often a frame apart: resized to random shapes, made
# full screen and back (F11), minimised and mapped again; with -p the window is saved as a PNG before it
# closes, back at its first size.
#   tools/desktop_session.sh [-b BUILD_DIR] [-s SECONDS] [-n ROUNDS] [-l LOADERS] [-c back|close|both] [-w]
#                            [-p PNG]
# Needs Xvfb and xdotool (Debian packages xvfb, xdotool).
set -uo pipefail
cd "$(dirname "$0")/.."
build=build-rel
seconds=60
rounds=2
loaders=$(nproc)
close=both
changes=0
png=
while getopts "b:s:n:l:c:wp:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    s) seconds=$OPTARG ;;
    n) rounds=$OPTARG ;;
    l) loaders=$OPTARG ;;
    c) close=$OPTARG ;;
    w) changes=1 ;;
    p) png=$OPTARG ;;
    *) sed -n '2,10p' "$0" >&2; exit 2 ;;
  esac
done
program=$build/game/animal_puzzle
[[ -x $program ]] || { echo "no program $program (build it first)" >&2; exit 2; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
for ((i = 0; i < loaders; ++i)); do
  bash -c 'while :; do :; done' &
  pids+=($!)
done

# What a window manager's close button sends: WM_PROTOCOLS with WM_DELETE_WINDOW.
close_request() {
  python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
e.xclient.data[1] = 0  # CurrentTime
x.XSendEvent(d, e.xclient.window, 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
EOF
}

# A change of the window's shape or state, as a window manager or the player makes it.
change_window() {
  case $((RANDOM % 10)) in
    0) xdotool key --window "$1" F11 2>/dev/null ;;
    1) xdotool windowminimize "$1" sleep 0.05 windowmap "$1" 2>/dev/null ;;
    *) xdotool windowsize "$1" $((200 + RANDOM % 1700)) $((150 + RANDOM % 1000)) 2>/dev/null ;;
  esac
}

# Random play: mostly taps, some drags (pieces, the menu's pager), on the whole window.
play() {
  local win=$1 end=$((SECONDS + seconds)) x y x2 y2 n
  while ((SECONDS < end)) && kill -0 "$2" 2>/dev/null; do
    if ((changes)); then
      for ((n = RANDOM % 6; n > 0; --n)); do
        change_window "$win"
        sleep 0.0$((RANDOM % 4))
      done
    fi
    x=$((RANDOM % 960)) y=$((RANDOM % 640))
    if ((RANDOM % 4 == 0)); then
      x2=$((RANDOM % 960)) y2=$((RANDOM % 640))
      xdotool mousemove --window "$win" "$x" "$y" mousedown 1 sleep 0.05 \
        mousemove --window "$win" $(((x + x2) / 2)) $(((y + y2) / 2)) sleep 0.05 \
        mousemove --window "$win" "$x2" "$y2" sleep 0.05 mouseup 1 2>/dev/null
    else
      xdotool mousemove --window "$win" "$x" "$y" click 1 2>/dev/null
    fi
    sleep 0.$((RANDOM % 4 + 1))
  done
}

faults=0
for ((r = 1; r <= rounds; ++r)); do
  for how in back close; do
    [[ $close == both || $close == "$how" ]] || continue
    home=$work/home-$r-$how
    mkdir -p "$home"
    HOME=$home XDG_DATA_HOME=$home/.local/share TMPDIR=$home SDL_AUDIODRIVER=dummy \
      "$program" --res "$build/res" --size 960x640 >"$work/out-$r-$how.log" 2>&1 &
    log=$work/out-$r-$how.log
    game=$!
    win=$(xdotool search --sync --onlyvisible --pid "$game" 2>/dev/null | head -1)
    if [[ -z $win ]]; then
      echo "round $r ($how): no window"
      faults=$((faults + 1))
      kill -KILL "$game" 2>/dev/null
      continue
    fi
    play "$win" "$game"
    if ((changes)); then
      xdotool windowsize "$win" 960 640 2>/dev/null
      sleep 1
    fi
    if [[ -n $png ]] && kill -0 "$game" 2>/dev/null; then
      xwd -silent -id "$win" | python3 tools/xwd_png.py "$png"
    fi
    if [[ $how == back ]]; then
      # Back from wherever the child left it, a press at a time (each is locked for 500 ms), until it leaves.
      presses=0
      for _ in $(seq 30); do
        kill -0 "$game" 2>/dev/null || break
        xdotool windowfocus --sync "$win" key --window "$win" Escape 2>/dev/null
        presses=$((presses + 1))
        sleep 0.8
      done
      how="back, $presses presses"
    else
      close_request "$win"
    fi
    for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$game" 2>/dev/null; then
      echo "round $r ($how): still running 20 s after it was closed"
      kill -KILL "$game"
    fi
    wait "$game"
    status=$?
    # The game's own console lines (a mini-game not there yet, say) are shown, not counted as faults.
    if [[ $status -ne 0 ]] || grep -qiE "sanitizer|free\(\)|corruption|segmentation|abort|runtime error" "$log"; then
      echo "round $r ($how): status $status"
      sed 's/^/    /' "$log" | tail -8
      faults=$((faults + 1))
    else
      echo "round $r ($how): status 0, $(wc -l <"$log") console lines"
      sort "$log" | uniq -c | sed 's/^/    /' | head -4
    fi
  done
done
[[ $faults -eq 0 ]]
