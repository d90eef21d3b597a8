#!/bin/bash
# Requests per second and CPU time per request of generated applications
# with many people at once, served as production serves them: generates
# tests/e2e/concurrency/concurrency.tzx with each generator given, serves
# the applications side by side (one folder each, one database each) with a
# private MariaDB and a web server whose PHP caches compiled scripts, and
# lets clients ask for list pages and detail pages and post inserts and
# updates, with and without uploads, in parallel (load.js), the
# applications taking turns, each round in another order. A benchmark to
# run by hand, not a test.
#
#   run.sh [--generator BIN]... [--server php|apache] [--workers N]
#          [--clients N] [--seconds S] [--rounds R]
#
# --generator is a headless generation program (default: the one in
# build/bin), so that the text of other builds can be measured beside it;
# each ratio is to the first one given. Each application holds each place
# in the order once in as many rounds as there are applications, which is
# the default for --rounds.
#
# --server php (the default) is PHP's built-in server with --workers
# workers (default 8) and the CLI's php.ini; --server apache is Apache with
# mod_php and Debian's php.ini for it (/etc/php/*/apache2), prefork with
# --workers children (default: one for each client). Apache runs as an
# instance of this script's own, from a configuration in the working
# folder, on a port of its own; the system's apache2 service and
# /etc/apache2 stay as they are. apache2 and libapache2-mod-php are
# installed with apt-get when missing (as root); Debian's packages set up
# that service as they install, which the bench does not use.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
generators=()
server=php
workers=""
clients=16
seconds=10
rounds=""
while [ $# -gt 0 ]; do
  case "$1" in
    --generator) generators+=("$(realpath "$2")"); shift 2 ;;
    --server) server=$2; shift 2 ;;
    --workers) workers=$2; shift 2 ;;
    --clients) clients=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done
[ ${#generators[@]} -gt 0 ] || generators=("$top/build/bin/tessaron-generate")
rounds=${rounds:-${#generators[@]}}
case "$server" in
  php) workers=${workers:-8} ;;
  apache) workers=${workers:-$clients} ;;
  *) echo "--server is php or apache, not $server" >&2; exit 2 ;;
esac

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

# Apache with mod_php as Debian has them, in an instance of this script's
# own: every file it writes lies in the working folder, and it listens on a
# free port. It runs in the foreground, in a process group of its own with
# its children, which servers_stop ends as it ends PHP's server: php_pid and
# php_port are those of whichever web server serves.
start_apache() {
  local folder=$1 modules=/usr/lib/apache2/modules as=""
  if [ ! -x /usr/sbin/apache2 ] || ! compgen -G "$modules/libphp*.so" >/dev/null; then
    echo "installing apache2 and libapache2-mod-php"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 apache2 libapache2-mod-php \
      >"$servers_work/apt.log" 2>&1 || { cat "$servers_work/apt.log" >&2; return 1; }
  fi
  php_module=$(compgen -G "$modules/libphp*.so" | head -n 1)
  [ "$(id -u)" != 0 ] || as=$'User www-data\nGroup www-data'
  php_port=$(servers_free_port)
  # Prefork, as mod_php needs, with a child ready for each worker from the
  # start and kept to the end; keep-alive as Debian's apache2.conf has it.
  cat >"$servers_work/apache.conf" <<CONF
ServerRoot "$servers_work"
ServerName 127.0.0.1
Listen 127.0.0.1:$php_port
PidFile "$servers_work/run/apache.pid"
DefaultRuntimeDir "$servers_work/run"
Mutex file:$servers_work/run default
ErrorLog "$servers_work/apache-error.log"
LogLevel warn
$as
LoadModule mpm_prefork_module $modules/mod_mpm_prefork.so
LoadModule authz_core_module $modules/mod_authz_core.so
LoadModule dir_module $modules/mod_dir.so
LoadModule mime_module $modules/mod_mime.so
LoadModule php_module $php_module
StartServers $workers
MinSpareServers $workers
MaxSpareServers $workers
ServerLimit $workers
MaxRequestWorkers $workers
MaxConnectionsPerChild 0
Timeout 300
KeepAlive On
MaxKeepAliveRequests 100
KeepAliveTimeout 5
TypesConfig /etc/mime.types
DocumentRoot "$folder"
<Directory />
  Require all denied
</Directory>
<Directory "$folder">
  Require all granted
</Directory>
DirectoryIndex index.html index.php
<FilesMatch ".+\.ph(?:ar|p|tml)$">
  SetHandler application/x-httpd-php
</FilesMatch>
CONF
  setsid /usr/sbin/apache2 -f "$servers_work/apache.conf" -DFOREGROUND >>"$servers_work/apache-error.log" 2>&1 &
  php_pid=$!
  servers_await_web Apache "$servers_work/apache-error.log"
}

servers_start_db bench bench-Pa55
if [ "$server" = apache ]; then
  start_apache "$apps"
  echo "Apache with mod_php ($(basename "$php_module")), $workers children"
else
  PHP_CLI_SERVER_WORKERS=$workers servers_start_php "$apps" "$servers_work/php-server.log"
  echo "PHP's built-in server, $workers workers"
fi
servers_require_opcache "$apps"
base="http://127.0.0.1:$php_port"
targets=()
for i in "${!generators[@]}"; do
  curl -sf -X POST "$base/$i/setup.php" --data-urlencode "dbServer=127.0.0.1:$db_port" \
    -d dbUsername=bench -d dbPassword=bench-Pa55 -d "dbDatabase=bench$i" >/dev/null
  echo "$i: ${generators[$i]}"
  targets+=("$i=$base/$i=$apps/$i=bench$i")
done
# The cache leaves a script alone while it is younger than
# opcache.file_update_protection (2 s): as on a production server, every
# script is older than that before the first turn.
sleep 3
echo "$clients clients, $seconds s per kind and application, $rounds rounds"
node "$here/load.js" "$clients" "$seconds" "$rounds" "$php_pid" "$db_pid" "$db_socket" "${targets[@]}"
