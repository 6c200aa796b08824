#!/usr/bin/env bash
# The real program under Xvfb with a private session bus: a close request hides
# the window and the process stays; a second launch ends with 0 and leaves one
# instance; the tray's quit ends the process with 0.
#   lifecycle_test.sh PATH/TO/palvinor   (run inside scripts/desktop-session)
set -uo pipefail
app=$1
passed=0
failed=0
check() {  # check NAME COMMAND…
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1)); echo "ok: $name"
  else
    failed=$((failed + 1)); echo "FAILED: $name"
  fi
}
wait_for() {  # wait_for SECONDS COMMAND…
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.2
  done
}
window_visible() { xdotool search --onlyvisible --name '^Palvinor$' >/dev/null 2>&1; }
window_hidden() { ! window_visible; }
action() {
  gdbus call --session --dest com.palvinor.desktop --object-path /com/palvinor/desktop \
    --method org.gtk.Actions.Activate "$1" '[]' '{}' >/dev/null
}
alive() { kill -0 "$pid" 2>/dev/null; }

"$app" >"${TMPDIR:-/tmp}/palvinor-lifecycle.log" 2>&1 &
pid=$!

check "the window appears" wait_for 30 window_visible
check "the window is 1200x800" bash -c "xdotool search --onlyvisible --name '^Palvinor$' getwindowgeometry | grep -q 'Geometry: 1200x800'"

action close-window
check "a close request hides the window" wait_for 10 window_hidden
sleep 0.5
check "the process stays after a close request" alive

timeout 20 "$app"
second=$?
check "a second launch ends with code 0" test "$second" -eq 0
check "the second launch shows the hidden window" wait_for 10 window_visible
check "one instance remains" test "$(pgrep -c -x palvinor)" -eq 1

action tray-quit
code=timeout
for _ in $(seq 1 100); do
  if ! alive; then wait "$pid"; code=$?; break; fi
  sleep 0.1
done
check "quit ends the process with code 0" test "$code" = 0

if [ "$failed" -gt 0 ]; then
  echo "--- app log"; cat "${TMPDIR:-/tmp}/palvinor-lifecycle.log"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
