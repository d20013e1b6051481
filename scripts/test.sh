#!/usr/bin/env bash
# Installs what Marlowen needs, builds it and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)"
