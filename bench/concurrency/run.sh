#!/bin/bash
# Requests per second of generated applications with many people at once:
# generates tests/e2e/concurrency/concurrency.tzx with each generator given,
# serves the applications side by side (one folder each, one database each)
# with a private MariaDB and PHP's built-in server running several workers,
# and lets clients post inserts and updates in parallel, with and without
# uploads (load.js), the applications taking turns, each round in another
# order. A benchmark to run by hand, not a test.
#
#   run.sh [--generator BIN]... [--workers N] [--clients N] [--seconds S]
#          [--rounds R]
#
# --generator is a headless generation program (default: the one in
# build/bin), so that the text of other builds can be measured beside it;
# each ratio is to the first one given. Each application holds each place
# in the order once in as many rounds as there are applications, which is
# the default for --rounds.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
generators=()
workers=8
clients=16
seconds=10
rounds=""
while [ $# -gt 0 ]; do
  case "$1" in
    --generator) generators+=("$(realpath "$2")"); shift 2 ;;
    --workers) workers=$2; shift 2 ;;
    --clients) clients=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done
[ ${#generators[@]} -gt 0 ] || generators=("$top/build/bin/tessaron-generate")
rounds=${rounds:-${#generators[@]}}

. "$top/scripts/servers.sh"
servers_check_tools
servers_init
apps="$servers_work/apps"
for i in "${!generators[@]}"; do
  mkdir -p "$apps/$i"
  "${generators[$i]}" "$top/tests/e2e/concurrency/concurrency.tzx" "$apps/$i" >"$servers_work/generate-$i.log" 2>&1 ||
    { cat "$servers_work/generate-$i.log" >&2; exit 1; }
done
chmod -R a+rwX "$apps"

servers_start_db bench bench-Pa55
PHP_CLI_SERVER_WORKERS=$workers servers_start_php "$apps" "$servers_work/php-server.log"
base="http://127.0.0.1:$php_port"
targets=()
for i in "${!generators[@]}"; do
  curl -sf -X POST "$base/$i/setup.php" --data-urlencode "dbServer=127.0.0.1:$db_port" \
    -d dbUsername=bench -d dbPassword=bench-Pa55 -d "dbDatabase=bench$i" >/dev/null
  echo "$i: ${generators[$i]}"
  targets+=("$i=$base/$i")
done
echo "$workers PHP workers, $clients clients, $seconds s per kind and application, $rounds rounds"
node "$here/load.js" "$clients" "$seconds" "$rounds" "${targets[@]}"
