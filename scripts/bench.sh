#!/usr/bin/env bash
# Builds the history generator and the benchmark, makes the benchmark's database once (kept
# in the build folder while the generator's parameters stay the same), then times every view
# offscreen beside the sqlite3 shell and prints one table. Arguments go to the generator
# (--movements N, --reagents N, --suppliers N, --manufacturers N, --years N, --end-date D,
# --seed N); BENCH_RUNS sets the timed fills per view (default 7), BENCH_PROCESSES the
# benchmark processes the views run in, one after another (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build-bench}"
data_dir="$build_dir/bench-data"
runs="${BENCH_RUNS:-7}"
processes="${BENCH_PROCESSES:-3}"

bash scripts/install-deps.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target marlowen-generate marlowen-bench \
  marlowen-startup-probe marlowen-empty-window >/dev/null

generate="$build_dir/bench/marlowen-generate"
# The data depends on the options, the generator and the program's schema and start-up.
sources=$(cat bench/generator/* src/core/app/schema.cpp src/core/app/startup.cpp | md5sum | cut -c1-12)
stamp="$("$generate" --describe "$@") sources=$sources"
if [[ ! -f "$data_dir/generated.txt" || "$(cat "$data_dir/generated.txt")" != "$stamp" ]]; then
  rm -rf "$data_dir"
  echo "making the benchmark database: $stamp" >&2
  "$generate" --data-dir "$data_dir" "$@" | tee "$build_dir/bench-generate.txt"
  echo "$stamp" > "$data_dir/generated.txt"
else
  echo "using $data_dir ($stamp)" >&2
fi

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$build_dir/xdg-runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$build_dir/bench/marlowen-bench" --data-dir "$data_dir" --runs "$runs" \
  --processes "$processes" --json "$build_dir/bench-results.json" --generator "$stamp"
echo "results also in $build_dir/bench-results.json" >&2
