#!/usr/bin/env bash
# Installs what Marlowen needs, builds it and runs every test through CTest: all tests on
# SQLite, then the core tests again on a throwaway PostgreSQL server.
#   scripts/test.sh              both engines, then the Debian package built and checked
#   scripts/test.sh sqlite       SQLite only
#   scripts/test.sh postgresql   the core tests on PostgreSQL only
set -euo pipefail
cd "$(dirname "$0")/.."
engines="${1:-both}"
case "$engines" in both | sqlite | postgresql) ;; *)
  echo "usage: $0 [both|sqlite|postgresql]" >&2
  exit 2
  ;;
esac
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
root=$(pwd)
cd "${BUILD_DIR:-build}"

if [ "$engines" != postgresql ]; then
  echo "== Tests on SQLite =="
  ctest --output-on-failure -j"$(nproc)"
fi

if [ "$engines" != sqlite ]; then
  echo "== Core tests on PostgreSQL =="
  server_dir=$(mktemp -d /tmp/marlowen-postgresql.XXXXXX)
  trap 'bash "$root/scripts/postgresql-test-server.sh" stop "$server_dir"' EXIT
  url=$(bash "$root/scripts/postgresql-test-server.sh" start "$server_dir")
  echo "server: $url"
  MARLOWEN_TEST_POSTGRESQL="$url" ctest --output-on-failure -j"$(nproc)" -L core
fi

if [ "$engines" = both ]; then
  echo "== Debian package =="
  cpack -G DEB >/dev/null
  bash "$root/scripts/check-package.sh" "$(ls -t marlowen_*.deb | head -n 1)"
fi
