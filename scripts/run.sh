#!/usr/bin/env bash
# Installs, builds and starts Vantrel in run/ (or $VANTREL_HOME). Only the program, the database
# tool and the simulated reader are built (the tests and benchmarks are built by scripts/test.sh).
# A new community database is created first when none exists: the administrator account is named
# by $VANTREL_ADMIN (default "admin") and its password asked for on the terminal.
set -euo pipefail
# The program's windows need a desktop session; without one Qt aborts only after the build and
# the first password. QT_QPA_PLATFORM chooses another way to show them (offscreen, vnc, ...).
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "scripts/run.sh: 需要桌面会话（X11 或 Wayland）：请在桌面的终端窗口中运行（DISPLAY 和 WAYLAND_DISPLAY 都未设置）" >&2
  exit 1
fi
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target vantrel vantrel-newdb vantrel-readersim
home="${VANTREL_HOME:-$top/run}"
mkdir -p "$home"
cd "$home"
if [ ! -f CardDbase.mdb ]; then
  echo "在 $home 中创建新的小区数据库"
  "$top/build/tools/vantrel-newdb" --admin "${VANTREL_ADMIN:-admin}"
fi
exec "$top/build/vantrel" "$@"
