#!/usr/bin/env bash
# Installs, builds and starts Vantrel in run/ (or $VANTREL_HOME). Only the program, the database
# tool and the simulated reader are built (the tests and benchmarks are built by scripts/test.sh).
# A new community database is created first when none exists: the administrator account is named
# by $VANTREL_ADMIN (default "admin") and its password asked for on the terminal.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target vantrel vantrel-newdb vantrel-readersim
home="${VANTREL_HOME:-$top/run}"
mkdir -p "$home"
cd "$home"
if [ ! -f CardDbase.mdb ]; then
  echo "Creating a new community database in $home"
  "$top/build/tools/vantrel-newdb" --admin "${VANTREL_ADMIN:-admin}"
fi
exec "$top/build/vantrel" "$@"
