#!/usr/bin/env bash
# Installs what Marlowen needs, builds it and starts it. Arguments go to the program,
# e.g. --data-dir DIR; without one it uses the user's application-data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting Marlowen offscreen (set DISPLAY to see its windows)." >&2
  export QT_QPA_PLATFORM=offscreen
fi
exec "./${BUILD_DIR:-build}/marlowen" "$@"
