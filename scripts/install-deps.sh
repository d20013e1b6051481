#!/usr/bin/env bash
# Installs every Debian package Marlowen needs to build, run and test.
# Idempotent: packages already present are left as they are.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  libqt6sql6-psql libpq-dev postgresql postgresql-client
  libfontconfig-dev libicu-dev nettle-dev libsodium-dev zlib1g-dev libsqlite3-dev sqlite3
  fonts-wqy-microhei
  python3-openpyxl  # the workbook tests read exported files back with it
  desktop-file-utils dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q
  $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
