#!/usr/bin/env bash
# Installs the Debian packages Vantrel needs to build, run and test (sqlite3: the backup command
# the README gives).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev libqt6sql6-sqlite libgl-dev
  libcrypt-dev libsqlite3-dev googletest libgtest-dev libbenchmark-dev
  fonts-wqy-microhei sqlite3
  unixodbc-dev libsqliteodbc libqt6sql6-odbc
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
