#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests, in a temporary folder on a private port.
#   postgresql-test-server.sh start DIR   starts one in DIR and prints its URL
#   postgresql-test-server.sh stop DIR    stops it and removes DIR
# As root the server runs as the user postgres (initdb refuses root).
set -euo pipefail
action="$1"
dir="$2"
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)

as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$action" in
start)
  mkdir -p "$dir"
  chmod 755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  as_server_user "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 \
    >"$dir/initdb.log" 2>&1
  # Durability is of no use for data that lives as long as one test run. The statement
  # statistics give the benchmark the server's own time of a view's statements.
  for attempt in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 30000))
    if as_server_user "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 start \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off \
          -c synchronous_commit=off -c full_page_writes=off -c max_connections=300 \
          -c shared_preload_libraries=pg_stat_statements -c pg_stat_statements.track_planning=on" \
      >/dev/null 2>&1; then
      echo "postgresql://postgres@127.0.0.1:$port/postgres"
      exit 0
    fi
  done
  echo "PostgreSQL test server did not start; see $dir/server.log" >&2
  exit 1
  ;;
stop)
  if [ -d "$dir/data" ]; then
    as_server_user "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
