#!/usr/bin/env bash
# Installs, builds and starts Vantrel in run/ (or $VANTREL_HOME). Only the program, the database
# tool, the simulated reader and the display check are built (the tests and benchmarks are built
# by scripts/test.sh). The display is checked first: without one, or with a local one that has no
# server, it stops at once; after the build vantrel-displaycheck asks the display whether it
# answers (within a few seconds), before any password is asked for. A new community database is
# created first when none exists: the administrator account is named by $VANTREL_ADMIN (default
# "admin") and its password asked for on the terminal.
set -euo pipefail
# The program's windows need an X11 display (it has no Wayland plugin; a Wayland desktop provides
# one through XWayland). Without one Qt aborts only after the build and the first password.
# QT_QPA_PLATFORM chooses another way to show them (offscreen, vnc, ...).
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ]; then
  echo "scripts/run.sh: 需要 X11 显示：请在桌面的终端窗口中运行（DISPLAY 未设置；Wayland 桌面由 XWayland 提供 X11 显示）" >&2
  exit 1
fi
# A name as the one line shows it: a line break or an escape character in it is written escaped,
# so that the line stays one line and the terminal shows what was set.
shown() {
  local text
  printf -v text '%q' "$1"
  printf '%s' "$text"
}
no_answer() {
  echo "scripts/run.sh: X11 显示“$(shown "$DISPLAY")”没有应答：请在桌面的终端窗口中运行（Wayland 桌面由 XWayland 提供 X11 显示），程序未启动" >&2
  exit 1
}
# Whether a TCP socket of this machine listens on port $1 (state 0A of /proc/net/tcp or tcp6).
tcp_listening() {
  local port file
  printf -v port ':%04X' "$1"
  for file in /proc/net/tcp /proc/net/tcp6; do
    [ -r "$file" ] && awk -v port="$port" '
      $4 == "0A" && substr($2, length($2) - 4) == port { found = 1 }
      END { exit !found }' "$file" && return 0
  done
  return 1
}
# A display of this machine (":N", ":N.M", "unix:N" or "unix:N.M") is reached as the X library
# reaches it: N is a decimal number whatever its leading zeros (":0190" is display 190), its server
# listens on /tmp/.X11-unix/XN or on the abstract socket of that name, and ":N" alone is also
# tried on TCP port 6000+N of localhost (a socket listening on that port counts, whatever its
# address). With none of them there it has no server: a wrong number is told before minutes of
# building. A number of ten digits or more is left to the check after the build.
if [ -z "${QT_QPA_PLATFORM:-}" ] && [[ "$DISPLAY" =~ ^(unix)?:([0-9]+)(\.[0-9]+)?$ ]]; then
  unix_only="${BASH_REMATCH[1]}"
  number="${BASH_REMATCH[2]}"
  number="${number#"${number%%[!0]*}"}"
  if [ "${#number}" -le 9 ]; then
    number=$((10#${number:-0}))
    socket="/tmp/.X11-unix/X$number"
    if [ ! -S "$socket" ] && ! grep -qs " @${socket}\$" /proc/net/unix &&
      { [ -n "$unix_only" ] || ! tcp_listening $(((6000 + number) & 0xffff)); }; then
      no_answer
    fi
  fi
fi
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target vantrel vantrel-newdb vantrel-readersim vantrel-displaycheck
# A display that is named but does not answer (a closed session, a wrong number) is found here,
# before a password is asked for and before the program starts.
if ! "$top/build/tools/vantrel-displaycheck" >/dev/null 2>&1; then
  if [ -n "${QT_QPA_PLATFORM:-}" ]; then
    echo "scripts/run.sh: 无法打开显示平台“$(shown "$QT_QPA_PLATFORM")”（QT_QPA_PLATFORM），程序未启动" >&2
    exit 1
  fi
  no_answer
fi
home="${VANTREL_HOME:-$top/run}"
mkdir -p "$home"
cd "$home"
if [ ! -f CardDbase.mdb ]; then
  echo "在 $home 中创建新的小区数据库"
  "$top/build/tools/vantrel-newdb" --admin "${VANTREL_ADMIN:-admin}"
fi
exec "$top/build/vantrel" "$@"
