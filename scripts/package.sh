#!/usr/bin/env bash
# Builds the Debian package of Marlowen (build/marlowen_<version>_<arch>.deb) and checks
# what it carries: the program, desktop entry, icons, documentation and dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target marlowen
(cd "$build_dir" && cpack -G DEB >/dev/null)
package=$(ls -t "$build_dir"/marlowen_*.deb | head -n 1)
bash scripts/check-package.sh "$package"
echo "$package"
