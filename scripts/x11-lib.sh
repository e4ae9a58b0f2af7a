# Helpers of the checks that drive the real program on a virtual X display
# (sourced, not run): the window manager, the program's window, where a
# window is, a key held until the program ends, the wait for a program's end
# and the end of one left running (given the time its end takes), and the
# level of the sound SDL's disk driver recorded.

# Starts evilwm and waits until it manages the screen (it announces itself on
# the root window), up to a minute; sets wm to its process id. Status 1 when
# it never does.
x_window_manager() {
  evilwm -fn fixed >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 1200); do
    kill -0 "$wm" 2>/dev/null || return 1
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  return 1
}

# Prints the id of the program's window ("dorvenka") once it is mapped, after
# giving it the focus; waits up to a minute (a sanitizer build on a loaded
# machine starts slowly). Status 1 and nothing printed when none shows.
x_program_window() {
  local w
  for _ in $(seq 1200); do
    w=$(xdotool search --name '^dorvenka$' 2>/dev/null | head -n 1 || true)
    if [ -n "$w" ] && xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      xdotool windowfocus --sync "$w" 2>/dev/null || true
      echo "$w"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Prints "X Y WIDTH HEIGHT" of a window on the screen.
x_geometry() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2}
         END {print x, y, w, h}'
}

# Holds a key down until the process ends (or 20 s): a sanitizer build on a
# loaded machine can take longer than a short press to see it.
x_key_until_exit() {
  local key=$1 process=$2
  xdotool keydown "$key"
  for _ in $(seq 200); do
    kill -0 "$process" 2>/dev/null || break
    sleep 0.1
  done
  xdotool keyup "$key" 2>/dev/null || true
}

# Waits until a process ends, up to the given seconds; status 1 when it still
# runs then.
x_wait_exit() {
  local process=$1 deadline=$((SECONDS + $2))
  while kill -0 "$process" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The processor time (clock ticks) that a process and its children have
# used so far: what it spent, what its ended children spent, and what its
# live children spend (a sanitizer's leak check at exit scans the memory in a
# child task of its own). Empty when the process is gone.
x_cpu_ticks() {
  local process=$1
  [ -r "/proc/$process/stat" ] || return 0
  # each line as "PID STATE PARENT ...", the command's name (which may hold
  # spaces) taken out: utime, stime, cutime and cstime are fields 13 to 16
  # (a process may end while they are read)
  { cat /proc/[0-9]*/stat 2>/dev/null || true; } | sed 's/^\([0-9]*\) .*) /\1 /' |
    awk -v p="$process" '$1 == p || $3 == p {t += $13 + $14 + $15 + $16} END {print t + 0}'
}

# Whether a running process is a sanitizer build: its runtime is mapped (a
# shared one) or linked in (a static one).
x_sanitized() {
  grep -q -e libasan -e libtsan -e liblsan -e libubsan "/proc/$1/maps" 2>/dev/null ||
    grep -q -a -m 1 __asan_init "/proc/$1/exe" 2>/dev/null
}

# Ends a program a failed check left running (a child of this shell): asked
# to close first (a box it shows is closed by the request), and given the
# time its end takes: a few seconds, and while it still uses the processor
# up to 30 s, or 300 s for a sanitizer build, whose leak check at exit (after
# its window has gone) takes long on a loaded machine and must not be cut
# short. It hangs when it still runs then, when it has used no processor
# time for 15 s (it waits on something that never comes), or when its window
# still shows 30 s after the request (it has not begun to end): it is
# killed, and the status is 1 with a line on standard error that says so.
# Then it is reaped, so that the next run does not find it holding its
# single-instance lock.
x_end_program() {
  local process=$1 cap=30 idle=0 was now from=$SECONDS why=""
  kill "$process" 2>/dev/null || return 0
  if x_wait_exit "$process" 5; then
    wait "$process" 2>/dev/null || true
    return 0
  fi
  ! x_sanitized "$process" || cap=300
  was=$(x_cpu_ticks "$process")
  while kill -0 "$process" 2>/dev/null; do
    if [ $((SECONDS - from)) -ge "$cap" ]; then
      why="it still ran ${cap}s after SIGTERM"
      break
    fi
    if [ $((SECONDS - from)) -ge 30 ] && xdotool search --pid "$process" >/dev/null 2>&1; then
      why="its window still showed 30 s after SIGTERM"
      break
    fi
    sleep 1
    now=$(x_cpu_ticks "$process")
    if [ "$now" = "$was" ]; then idle=$((idle + 1)); else idle=0; fi
    was=$now
    if [ "$idle" -ge 15 ]; then
      why="it used no processor time for 15 s, $((SECONDS - from))s after SIGTERM"
      break
    fi
  done
  if [ -n "$why" ]; then
    kill -KILL "$process" 2>/dev/null || true
    wait "$process" 2>/dev/null || true
    echo "the program (process $process) did not end: $why; killed" >&2
    return 1
  fi
  wait "$process" 2>/dev/null || true
  echo "the program (process $process) ended $((SECONDS - from))s after SIGTERM" >&2
}

# The RMS amplitude (0..1) of a recording of the disk audio driver (16-bit
# stereo, 44.1 kHz) between two byte offsets.
sound_rms() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n trim "$(($2 / 4))s" "$((($3 - $2) / 4))s" stat 2>&1 |
    awk '/RMS +amplitude/ {print $3}'
}
