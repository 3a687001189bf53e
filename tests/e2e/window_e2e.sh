#!/usr/bin/env bash
# End to end in a real window: the game runs on a virtual X server (Xvfb), a click on the board
# drops a ball, a click on the "Ball Upgrade" button buys the cheapest upgrade, and at exit the
# state file and the screenshot show both.
#
#   tests/e2e/window_e2e.sh path/to/pegfall
#
# Needs Xvfb, xdotool, sqlite3 and python3 (tools/setup.sh installs them). Everything it starts
# (the X server, the game) is stopped on every way out, and its files are removed.
set -euo pipefail

pegfall=${1:?usage: window_e2e.sh path/to/pegfall}
here=$(cd "$(dirname "$0")" && pwd)
scene="$here/../../assets/scenes/Main.json"
readonly seeded_money=10  # covers the Ball upgrade (6) and nothing dearer
readonly ball_price=6
readonly run_seconds=20

for tool in Xvfb xdotool sqlite3 python3; do
  command -v "$tool" >/dev/null || { echo "window_e2e: $tool is missing (run tools/setup.sh)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pegfall-e2e.XXXXXX")
xvfb_pid=""
game_pid=""
# Asks a process of ours to end, and makes it end if it has not within five seconds (the game
# takes SIGTERM as a request to close its window, which a hung game never gets to).
stop() {
  local pid=$1 tries=50
  kill "$pid" 2>/dev/null || return 0
  while kill -0 "$pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
cleanup() {
  local status=$?
  set +e
  [ -n "$game_pid" ] && stop "$game_pid"
  [ -n "$xvfb_pid" ] && stop "$xvfb_pid"
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "window_e2e: $*" >&2
  for log in out err; do
    [ -s "$work/game.$log" ] && { echo "--- game std$log:" >&2; tail -n 40 "$work/game.$log" >&2; }
  done
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Under AddressSanitizer the leak check at exit sees what the system libraries keep for the life
# of the process: D-Bus (which SDL's video start opens) is suppressed by name. Mesa's GL driver
# is unloaded before the check, so what it keeps shows up with no library name that a
# suppression could match; this build therefore draws with SDL's software renderer (no GL at
# all), while the normal build's run covers the GL path. Our own code is never suppressed.
# The library list is read whole before it is searched: with pipefail, `grep -q` quitting at the
# first match could kill ldd with SIGPIPE and make the test now and then skip these settings.
linked_libraries=$(ldd "$pegfall")
if grep -q libasan <<<"$linked_libraries"; then
  export LSAN_OPTIONS="suppressions=$here/lsan_third_party.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
fi

# --- the X server, on a display number it picks itself -------------------------------------
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp -fbdir "$work" 3>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
wait_for 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
export DISPLAY=":$(head -n 1 "$work/display")"
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy  # the sound effects play into SDL's null device: no sound card needed
unset WAYLAND_DISPLAY

# --- a data folder whose wallet covers the Ball upgrade --------------------------------------
data="$work/data"
"$pegfall" --headless --frames 1 --data-dir "$data" >"$work/first.out" 2>&1 || fail "the first run failed: $(cat "$work/first.out")"
sqlite3 "$data/prefs.sqlite3" "INSERT INTO preferences (key, kind, value) VALUES ('money_new', 'float', $seeded_money)
  ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value;"

# --- the game in its window ------------------------------------------------------------------
state="$work/state.json"
picture="$work/last.png"
"$pegfall" --data-dir "$data" --seconds "$run_seconds" --state-file "$state" --screenshot "$picture" \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
main_scene_ready() {
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its main scene was ready"
  grep -q '^pegfall: main scene ready$' "$work/game.out"
}
wait_for 60 main_scene_ready || fail "the game never said its main scene was ready"
grep -q 'no display' "$work/game.out" && fail "the game found no display on $DISPLAY"
window=$(timeout 20 xdotool search --sync --name '^Pegfall$' | head -n 1) || fail "no window named Pegfall"

# --- where to click: logical points from the main scene's layout, mapped into the window -----
eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT (and X, Y, SCREEN, WINDOW)
points=$(python3 - "$scene" "$WIDTH" "$HEIGHT" <<'PY'
import json, math, sys

scene_file, window_w, window_h = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
SCREEN_W, SCREEN_H = 540.0, 960.0  # Screen's default size, the window's logical size

def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        found = find(o.get("children", []), name)
        if found:
            return found
    return None

def component(o, kind):
    return next((c for c in o.get("components", []) if c["type"] == kind), None)

canvas = find(json.load(open(scene_file))["objects"], "Canvas")
settings = component(canvas, "Canvas")
ref_w, ref_h = settings["referenceResolution"]
match = settings.get("matchWidthOrHeight", 0)
scale = math.exp((1 - match) * math.log(SCREEN_W / ref_w) + match * math.log(SCREEN_H / ref_h))
canvas_w, canvas_h = SCREEN_W / scale, SCREEN_H / scale

def rect(o):
    """The object's rectangle on the screen in pixels (x, y from the bottom, w, h), for a
    direct child of the canvas."""
    r = component(o, "RectTransform")
    amin, amax = r.get("anchorMin", [0.5, 0.5]), r.get("anchorMax", [0.5, 0.5])
    pivot, pos, size = r.get("pivot", [0.5, 0.5]), r.get("anchoredPosition", [0, 0]), r.get("sizeDelta", [100, 100])
    out = []
    for axis, extent in ((0, canvas_w), (1, canvas_h)):
        lo, hi = amin[axis] * extent, amax[axis] * extent
        length = hi - lo + size[axis]
        start = lo + (hi - lo) * pivot[axis] + pos[axis] - pivot[axis] * length
        out += [start * scale, length * scale]
    return out[0], out[2], out[1], out[3]

def to_window(x, y_up):
    """A logical point (y up) as a window pixel: SDL letterboxes the logical picture."""
    s = min(window_w / SCREEN_W, window_h / SCREEN_H)
    left, top = (window_w - SCREEN_W * s) / 2, (window_h - SCREEN_H * s) / 2
    return round(left + x * s), round(top + (SCREEN_H - y_up) * s)

# The board: the middle of the free band between the lowest interface element hanging from the
# top and the highest one standing on the bottom (only elements that catch touches count).
def catches_touches(o):
    graphics = [component(o, kind) for kind in ("Image", "UITextMesh", "Text")]
    return o.get("active", True) is not False and any(g and g.get("raycastTarget", True) for g in graphics)

top_edge, bottom_edge = SCREEN_H, 0.0
for child in canvas.get("children", []):
    if not catches_touches(child):
        continue
    x, y, w, h = rect(child)
    if y + h / 2 > SCREEN_H / 2:
        top_edge = min(top_edge, y)
    else:
        bottom_edge = max(bottom_edge, y + h)
board = to_window(SCREEN_W / 2, (top_edge + bottom_edge) / 2)
x, y, w, h = rect(find(canvas["children"], "Ball Upgrade"))
button = to_window(x + w / 2, y + h / 2)
print(f"board_x={board[0]} board_y={board[1]} button_x={button[0]} button_y={button[1]}")
PY
)
eval "$points"
echo "window_e2e: window ${WIDTH}x${HEIGHT} on $DISPLAY; board at ($board_x, $board_y), Ball Upgrade at ($button_x, $button_y)"

xdotool mousemove --window "$window" "$board_x" "$board_y" click 1
sleep 1
xdotool mousemove --window "$window" "$button_x" "$button_y" click 1

# --- hiding the window pauses the game (time scale 0), showing it again resumes it (1) ---------
readonly hidden_seconds=3
sleep 0.5
xdotool windowunmap "$window"
wait_for 10 grep -q 'Social network: the game is hidden' "$work/game.err" || fail "hiding the window was not heard"
sleep "$hidden_seconds"
xdotool windowmap "$window"
wait_for 10 grep -q 'Social network: the game is shown' "$work/game.err" || fail "showing the window again was not heard"

# --- the run ends by itself; then its state and its last picture -------------------------------
# (bash reaps its children as they end, so kill -0 fails once the game is gone)
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
wait_for 90 game_ended || fail "the game did not end after $run_seconds game seconds"
game_status=0
wait "$game_pid" || game_status=$?
game_pid=""
[ "$game_status" -eq 0 ] || fail "the game exited with $game_status"
[ -s "$state" ] || fail "no state file"
[ -s "$picture" ] || fail "no screenshot"

python3 - "$state" "$picture" "$seeded_money" "$ball_price" "$work/game.out" "$hidden_seconds" <<'PY' || fail "the state or the picture is wrong"
import json, struct, sys

state_file, picture_file = sys.argv[1], sys.argv[2]
seeded, price = float(sys.argv[3]), float(sys.argv[4])
summary = json.loads(open(sys.argv[5]).read().strip().splitlines()[-1])
hidden = float(sys.argv[6])
state = json.load(open(state_file))
problems = []
def check(ok, what):
    if not ok:
        problems.append(what)

check(state["scene"] == "Main", f"scene {state['scene']!r}")
check(state["ballsDropped"] >= 1, f"the board click dropped no ball ({state['ballsDropped']})")
check(state["levels"]["Ball"] == 2, f"Ball level {state['levels']['Ball']}, not 2")
check(state["purchases"]["Ball"] == 1, f"{state['purchases']['Ball']} Ball purchases, not 1")
check(state["purchases"]["total"] == 1, f"{state['purchases']['total']} purchases in all, not 1")
check(abs(state["moneySpent"] - price) < 1e-3, f"spent {state['moneySpent']}, not the price {price}")
expected = seeded - price + state["moneyEarned"]
check(abs(state["money"] - expected) < 1e-2, f"money {state['money']}, not {seeded} - {price} + {state['moneyEarned']} earned")
check(state["gameSeconds"] >= 20 - 0.2, f"only {state['gameSeconds']} game seconds")
# While hidden the game clock stood still: the run took that much more real time than game time.
played = summary["gameSeconds"] - summary["boot"]["mainSceneLoadedAt"]
check(summary["wallSeconds"] - played >= hidden - 1,
      f"{summary['wallSeconds']:.2f} s of real time for {played:.2f} s of play: the clock ran while hidden")
check(summary["boot"]["mainSceneRequestedAt"] >= 4, f"the main scene was asked for at {summary['boot']['mainSceneRequestedAt']} s")

with open(picture_file, "rb") as png:
    head = png.read(24)
check(head[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is no PNG")
width, height = struct.unpack(">II", head[16:24])
check((width, height) == (540, 960), f"the screenshot is {width}x{height}, not 540x960")

for p in problems:
    print("window_e2e:", p, file=sys.stderr)
if problems:
    print(json.dumps(state, indent=2), file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "window_e2e: passed ($(python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); print(s["ballsDropped"], "balls dropped, money", s["money"])' "$state"))"

# --- the Challenges mode, opened from the main game's button ------------------------------------
# A fresh run: a click on the top bar's Challenges button, then a script (times from the main
# scene's load) taps to start, drops level 1's six balls (every catcher pays, so six balls reach
# its goal) and presses Next. The pictures are taken from Xvfb's screen file at set moments;
# PEGFALL_E2E_SHOTS=DIR keeps them.
shots="${PEGFALL_E2E_SHOTS:-$work/shots}"
mkdir -p "$shots"
cat >"$work/challenge.jsonl" <<'JSONL'
{"time": 3.0, "tap": [270, 480]}
{"time": 6.6, "tap": [270, 480]}
{"time": 7.2, "tap": [270, 480]}
{"time": 7.8, "tap": [270, 480]}
{"time": 8.4, "tap": [270, 480]}
{"time": 9.0, "tap": [270, 480]}
{"time": 9.6, "tap": [270, 480]}
{"time": 16.0, "tap": [270, 495]}
JSONL
# Copies the game window's part of Xvfb's screen file (XWD) into a PNG.
shot() {
  python3 - "$work/Xvfb_screen0" "$shots/$1.png" "$X" "$Y" "$WIDTH" "$HEIGHT" <<'PY'
import struct, sys, zlib
src, dst = sys.argv[1], sys.argv[2]
x0, y0, w, h = (int(v) for v in sys.argv[3:7])
data = open(src, "rb").read()
order = ">" if struct.unpack(">I", data[4:8])[0] == 7 else "<"
f = struct.unpack(order + "25I", data[:100])
header, byte_order, bpp, line, ncolors = f[0], f[7], f[11], f[12], f[19]
masks = f[14:17]
pixels = header + ncolors * 12
pix = "<I" if byte_order == 0 else ">I"
def channel(value, mask):
    shift = (mask & -mask).bit_length() - 1
    return ((value & mask) >> shift) * 255 // (mask >> shift)
rows = []
for y in range(y0, y0 + h):
    row = bytearray(b"\0")
    for x in range(x0, x0 + w):
        v = struct.unpack_from(pix, data, pixels + y * line + x * bpp // 8)[0]
        row += bytes(channel(v, m) for m in masks)
    rows.append(bytes(row))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b"")
open(dst, "wb").write(png)
PY
}
"$pegfall" --data-dir "$work/challenge-data" --seconds 20 --state-file "$work/challenge.json" \
  --script "$work/challenge.jsonl" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
wait_for 60 main_scene_ready || fail "the game never said its main scene was ready (Challenges run)"
window=$(timeout 20 xdotool search --sync --name '^Pegfall$' | head -n 1) || fail "no window named Pegfall"
eval "$(xdotool getwindowgeometry --shell "$window")"
# The button's middle (logical 270, 37 from the top) in the letterboxed window.
read -r button_x button_y < <(python3 -c "
w, h = $WIDTH, $HEIGHT
s = min(w / 540, h / 960)
print(round((w - 540 * s) / 2 + 270 * s), round((h - 960 * s) / 2 + 37 * s))")
ready_at=${EPOCHREALTIME/./}
# Waits until $1 seconds have passed since the main scene was ready (microsecond clock).
at() { while [ $((${EPOCHREALTIME/./} - ready_at)) -lt $(($1 * 1000000)) ]; do sleep 0.05; done; }
at 1 && xdotool mousemove --window "$window" "$button_x" "$button_y" click 1
at 2 && shot challenges_start
at 8 && shot challenges_play
at 12 && shot challenges_win
at 18 && shot challenges_level2
wait_for 60 game_ended || fail "the Challenges run did not end"
game_status=0
wait "$game_pid" || game_status=$?
game_pid=""
[ "$game_status" -eq 0 ] || fail "the Challenges run exited with $game_status"
level=$(sqlite3 "$work/challenge-data/prefs.sqlite3" "SELECT value FROM preferences WHERE key = 'game_level'")
money=$(sqlite3 "$work/challenge-data/prefs.sqlite3" "SELECT value FROM preferences WHERE key = 'main_money'")
main_money=$(sqlite3 "$work/challenge-data/prefs.sqlite3" "SELECT count(*) FROM preferences WHERE key = 'money_new'")
[ "$level" = 1 ] || fail "after Next the stored level is '$level', not 1"
[ "${money:-0}" -ge 6 ] || fail "the win paid '$money', less than level 1's goal of 6"
[ "$main_money" = 0 ] || fail "the Challenges run wrote the main game's wallet"
python3 -c "import json, sys; s = json.load(open(sys.argv[1])); sys.exit(s['scene'] != 'Challenges')" "$work/challenge.json" \
  || fail "the run did not end in the Challenges scene"
for name in start play win level2; do [ -s "$shots/challenges_$name.png" ] || fail "no picture of $name"; done
echo "window_e2e: Challenges passed (level 1 won for \$$money, level 2 loaded; pictures in $shots)"
