# A private MariaDB and PHP's built-in server on free loopback ports, for a
# generated application. Sourced (bash) by tests/e2e/run.sh and
# scripts/serve-app.sh:
#
#   servers_check_tools            fails unless every server program is there
#   servers_init [COMMAND]         makes the working folder $servers_work and
#                                  arranges that any exit of the script
#                                  (Ctrl+C, TERM, a closed terminal too)
#                                  runs COMMAND (to end what uses the
#                                  servers and keep what it wants of
#                                  $servers_work), stops both servers,
#                                  removes the folder and keeps the status
#   servers_start_db USER PASSWORD starts MariaDB with that user (all rights,
#                                  from 127.0.0.1 and localhost); sets db_port
#                                  and db_socket
#   servers_start_php FOLDER LOG [PHP ARGUMENTS...]
#                                  serves FOLDER, PHP's output going to the
#                                  file LOG (- for this terminal); sets
#                                  php_port
#   servers_await_web NAME LOG     waits until the web server php_pid answers
#                                  on php_port (Apache too); fails, showing
#                                  LOG, when it ends first
#   servers_require_opcache FOLDER fails unless the PHP server started last
#                                  caches compiled scripts (asked through a
#                                  script put into FOLDER for the moment)
#   servers_stop                   stops whatever of both runs, quietly (also
#                                  after the terminal is gone); removes
#                                  nothing
#
# Everything lives in $servers_work, under /tmp: the mysql user, which the
# database server runs as when started by root, cannot enter /root.
#
# A cluster of three MariaDB nodes (Galera, which Debian's mariadb-server
# brings) behind a balancer, instead of the one server:
#
#   servers_start_cluster USER PASSWORD
#                                  starts node 1, which begins the cluster,
#                                  then nodes 2 and 3, which join it (state
#                                  copied by rsync), each with its own data
#                                  folder, port, socket and ports of the
#                                  cluster's own (group, state transfers);
#                                  waits until all three are in and synced;
#                                  the user as servers_start_db makes it;
#                                  then HAProxy of its own (mode tcp,
#                                  round-robin over the nodes) in front.
#                                  Sets db_port to the balancer's port,
#                                  db_socket to node 1's socket, and
#                                  cluster_ports and cluster_sockets (node
#                                  N at index N-1)
#   servers_node_kill N            kills node N at once (-9), as a crash does
#   servers_node_start N           starts node N again: the balancer sends it
#                                  nothing until it has joined by an
#                                  incremental or a whole state transfer and
#                                  is synced
#
# Both node functions also run from another process (a test):
#   bash servers.sh node-kill|node-start WORK N
# where WORK is $servers_work. servers_stop stops the nodes, those started
# again that way too, and the balancer. The system's HAProxy service is
# never used: the balancer is a private process with a configuration file
# in $servers_work.

servers_work=""
servers_on_exit=""
db_pid=""
db_port=""
db_socket=""
php_pid=""
php_port=""
cluster_ports=()
cluster_sockets=()
balancer_pid=""

servers_check_tools() {
  local tool
  for tool in php mariadbd mariadb-install-db mariadb-admin mariadb; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; return 1; }
  done
  php -r 'exit(function_exists("mysqli_connect") ? 0 : 1);' ||
    { echo "PHP has no mysqli (scripts/install-deps.sh installs php-mysql)" >&2; return 1; }
}

servers_init() {
  servers_on_exit=${1:-}
  trap servers_exit EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  servers_work=$(mktemp -d /tmp/tessaron-servers.XXXXXX)
  chmod 755 "$servers_work"
  mkdir -p "$servers_work/db" "$servers_work/run" "$servers_work/tmp"
}

servers_exit() {
  local rc=$?
  trap - EXIT
  [ -z "$servers_on_exit" ] || eval "$servers_on_exit" || true
  servers_stop
  [ -z "$servers_work" ] || rm -rf "$servers_work"
  exit $rc
}

# A port that nothing listens on now.
servers_free_port() {
  servers_free_ports 1
}

# Ports that nothing listens on now, COUNT of them, no two alike.
servers_free_ports() {
  php -n -r '$s = []; $p = [];
    while(count($p) < $argv[1]){ $s[] = $x = stream_socket_server("tcp://127.0.0.1:0"); $n = stream_socket_get_name($x, false);
      $p[] = substr($n, strrpos($n, ":") + 1); }
    echo implode(" ", $p), "\n";' "$1"
}

servers_listening() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# The system user the database server runs as: mysql when started by root
# (which owns FOLDERS then), else the user who starts it.
servers_os_user() {
  if [ "$(id -u)" = 0 ]; then
    chown mysql:mysql "$@"
    echo mysql
  else
    id -un
  fi
}

# A fresh data folder, whose root gets no password and is reached by the
# socket only. Temporary files stay in the working folder: servers set up
# at the same moment were seen to take each other's in /tmp.
servers_install_db() {
  local os_user=$1 data=$2 tmp=$3 log=$4
  mariadb-install-db --no-defaults --user="$os_user" --datadir="$data" --tmpdir="$tmp" --skip-test-db \
    --auth-root-authentication-method=normal >"$log" 2>&1 || {
    cat "$log" >&2; return 1; }
}

# The user with all rights, from 127.0.0.1 and localhost, on the server of
# SOCKET.
servers_create_user() {
  local socket=$1 user=$2 password=$3
  mariadb --no-defaults --socket="$socket" -uroot <<SQL
DELETE FROM mysql.global_priv WHERE User='';
CREATE USER '$user'@'localhost' IDENTIFIED BY '$password';
CREATE USER '$user'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO '$user'@'localhost';
GRANT ALL PRIVILEGES ON *.* TO '$user'@'127.0.0.1';
FLUSH PRIVILEGES;
SQL
}

# The arguments of a private server whose folder DIR holds its db, tmp and
# run folders, one a line: on loopback, no binary log, small buffers (the
# servers share the machine with others).
servers_db_args() {
  local os_user=$1 d=$2 port=$3
  printf '%s\n' --no-defaults --user="$os_user" --datadir="$d/db" --tmpdir="$d/tmp" --socket="$d/run/mysqld.sock" \
    --pid-file="$d/run/mysqld.pid" --port="$port" --bind-address=127.0.0.1 --log-error="$d/run/mysqld.err" \
    --skip-log-bin --innodb-buffer-pool-size=64M --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=0
}

servers_start_db() {
  local user=$1 password=$2 os_user args
  db_port=$(servers_free_port)
  db_socket="$servers_work/run/mysqld.sock"
  os_user=$(servers_os_user "$servers_work/db" "$servers_work/run" "$servers_work/tmp")
  servers_install_db "$os_user" "$servers_work/db" "$servers_work/tmp" "$servers_work/install-db.log" || return 1
  mapfile -t args < <(servers_db_args "$os_user" "$servers_work" "$db_port")
  # In a session of its own: a closed terminal's hang-up would reach it
  # directly and leave it deaf to the shutdown below.
  setsid mariadbd "${args[@]}" >>"$servers_work/run/mysqld.err" 2>&1 &
  db_pid=$!
  local i
  for i in $(seq 1 200); do
    mariadb-admin --no-defaults --socket="$db_socket" -uroot ping >/dev/null 2>&1 && break
    kill -0 "$db_pid" 2>/dev/null || { cat "$servers_work/run/mysqld.err" >&2; return 1; }
    sleep 0.05
  done
  servers_create_user "$db_socket" "$user" "$password"
}

servers_start_php() {
  local folder=$1 log=$2
  shift 2
  php_port=$(servers_free_port)
  # In a process group of its own, with the workers that it starts when
  # PHP_CLI_SERVER_WORKERS is set: they outlive a server ended alone.
  if [ "$log" = - ]; then
    setsid php -S "127.0.0.1:$php_port" -t "$folder" "$@" &
  else
    setsid php -S "127.0.0.1:$php_port" -t "$folder" "$@" >"$log" 2>&1 &
  fi
  php_pid=$!
  servers_await_web PHP "$log"
}

# Waits until the web server just started ($php_pid) answers on $php_port;
# when it ends first, shows its LOG (- for none) and fails. NAME names it in
# the message of one that never answers.
servers_await_web() {
  local name=$1 log=$2 i
  for i in $(seq 1 200); do
    servers_listening "$php_port" && return 0
    if ! kill -0 "$php_pid" 2>/dev/null; then
      [ "$log" = - ] || cat "$log" >&2
      return 1
    fi
    sleep 0.05
  done
  echo "$name does not answer on 127.0.0.1:$php_port" >&2
  return 1
}

servers_require_opcache() {
  local probe state
  probe="$1/opcache-probe-$$.php"
  echo '<?php $s = function_exists("opcache_get_status") ? opcache_get_status(false) : false; echo $s && $s["opcache_enabled"] ? "on" : "off";' >"$probe"
  state=$(php -n -r 'echo @file_get_contents($argv[1]);' "http://127.0.0.1:$php_port/$(basename "$probe")")
  rm -f "$probe"
  [ "$state" = on ] || { echo "PHP's opcode cache is not on (php-opcache and its php.ini settings): got '$state'" >&2; return 1; }
}

# ---------------------------------------------------------------- a cluster

# The cluster's library as Debian's galera-4 installs it.
servers_galera_library() {
  local f
  for f in /usr/lib/galera/libgalera_smm.so /usr/lib/libgalera_smm.so /usr/lib/galera-4/libgalera_smm.so; do
    [ -e "$f" ] && { echo "$f"; return 0; }
  done
  echo "the Galera library is missing (scripts/install-deps.sh installs galera-4)" >&2
  return 1
}

servers_start_cluster() {
  local user=$1 password=$2 tool library os_user n ports name i
  for tool in haproxy rsync; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; return 1; }
  done
  library=$(servers_galera_library) || return 1
  mkdir -p "$servers_work/cluster"
  # per node: its own port, the group's port, the incremental and the whole
  # state transfer's receiving ports; and the balancer's
  read -r -a ports <<<"$(servers_free_ports 13)"
  name="tessaron-$(basename "$servers_work")"
  for n in 1 2 3; do
    mkdir -p "$servers_work/cluster/$n/db" "$servers_work/cluster/$n/run" "$servers_work/cluster/$n/tmp"
  done
  os_user=$(servers_os_user "$servers_work/cluster" "$servers_work/cluster"/{1,2,3}/{db,run,tmp})
  servers_install_db "$os_user" "$servers_work/cluster/1/db" "$servers_work/cluster/1/tmp" "$servers_work/cluster/install-db.log" || return 1
  local group="gcomm://127.0.0.1:${ports[1]},127.0.0.1:${ports[5]},127.0.0.1:${ports[9]}"
  for n in 1 2 3; do
    local d="$servers_work/cluster/$n" port=${ports[$(((n - 1) * 4))]} gport=${ports[$(((n - 1) * 4 + 1))]}
    local ist=${ports[$(((n - 1) * 4 + 2))]} sst=${ports[$(((n - 1) * 4 + 3))]}
    cluster_ports[n - 1]=$port
    cluster_sockets[n - 1]="$d/run/mysqld.sock"
    # What starts the node, one argument a line: a node started again, by
    # another process too, starts as it did.
    { servers_db_args "$os_user" "$d" "$port"; printf '%s\n' \
      --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2 \
      --wsrep-on=ON --wsrep-provider="$library" --wsrep-cluster-name="$name" --wsrep-cluster-address="$group" \
      --wsrep-node-name="node$n" --wsrep-node-address=127.0.0.1 --wsrep-node-incoming-address="127.0.0.1:$port" \
      --wsrep-provider-options="base_host=127.0.0.1;base_port=$gport;gmcast.listen_addr=tcp://127.0.0.1:$gport;ist.recv_addr=127.0.0.1:$ist;gcache.size=64M;gcache.recover=yes" \
      --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$sst"; } >"$d/args"
  done
  # the nodes that join get their state from the cluster
  cp -a "$servers_work/cluster/1/db/." "$servers_work/cluster/2/db/"
  cp -a "$servers_work/cluster/1/db/." "$servers_work/cluster/3/db/"
  servers_node_run 1 --wsrep-new-cluster || return 1
  servers_node_wait 1 1 || return 1
  # the balancer's health check logs in as a user without a password or
  # rights
  servers_create_user "${cluster_sockets[0]}" "$user" "$password"
  mariadb --no-defaults --socket="${cluster_sockets[0]}" -uroot -e "CREATE USER 'balancer_check'@'127.0.0.1'"
  for n in 2 3; do
    servers_node_run "$n" || return 1
    servers_node_wait "$n" "$n" || return 1
  done
  for n in 1 2 3; do servers_node_wait "$n" 3 || return 1; done
  servers_start_balancer "${ports[12]}" || return 1
  db_port=${ports[12]}
  db_socket=${cluster_sockets[0]}
}

# Starts node N with the arguments it was made with and ARGUMENTS more. A
# node that was killed tells where its state stood only when asked
# (--wsrep-recover): given that, it joins by an incremental transfer where
# the others still hold what it missed.
servers_node_run() {
  local n=$1 d="$servers_work/cluster/$1" args position
  shift
  mapfile -t args <"$d/args"
  if grep -q '^seqno: *-1' "$d/db/grastate.dat" 2>/dev/null; then
    rm -f "$d/run/recover.err"
    mariadbd "${args[@]}" --log-error="$d/run/recover.err" --wsrep-recover >/dev/null 2>&1 || true
    position=$(sed -n 's/.*WSREP: Recovered position: *\([^ ]*\).*/\1/p' "$d/run/recover.err" | tail -n 1)
    [ -z "$position" ] || set -- "$@" --wsrep-start-position="$position"
  fi
  # in a session of its own, as servers_start_db's server, and no job of
  # this shell's: a node killed is no news to it (servers_stop finds the
  # nodes by their pid files)
  (setsid mariadbd "${args[@]}" "$@" >>"$d/run/mysqld.err" 2>&1 </dev/null &)
}

# The pid of node N while it runs, else nothing.
servers_node_pid() {
  local d="$servers_work/cluster/$1" pid
  pid=$(cat "$d/run/mysqld.pid" 2>/dev/null) || return 0
  # a number left over from a killed node may be another process's now
  [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "--datadir=$d/db " && echo "$pid"
  return 0
}

servers_node_sql() {
  mariadb --no-defaults --socket="$servers_work/cluster/$1/run/mysqld.sock" -uroot -N -B -e "$2" 2>/dev/null
}

# Waits until node N answers, is synced and sees SIZE nodes in the cluster.
servers_node_wait() {
  local n=$1 size=$2 i state=""
  for i in $(seq 1 1200); do
    state=$(servers_node_sql "$n" "select concat(variable_value, ' ') from information_schema.global_status where variable_name in ('wsrep_local_state_comment', 'wsrep_cluster_size') order by variable_name" | tr -d '\n')
    [ "$state" = "$size Synced " ] && return 0
    sleep 0.1
  done
  echo "node $n is not synced in a cluster of $size (it says: $state):" >&2
  tail -n 30 "$servers_work/cluster/$n/run/mysqld.err" >&2
  return 1
}

servers_node_kill() {
  local pid
  pid=$(servers_node_pid "$1")
  [ -n "$pid" ] || return 0
  kill -9 "$pid"
  local i
  for i in $(seq 1 100); do [ -e "/proc/$pid" ] || break; sleep 0.1; done
}

servers_node_start() {
  local n=$1
  servers_balancer "set server db/node$n state maint" >/dev/null
  servers_node_run "$n" || return 1
  servers_node_wait "$n" 3 || return 1
  servers_balancer "set server db/node$n state ready" >/dev/null
}

# HAProxy of its own on PORT, in front of the nodes: each new connection
# goes to the next node that is up; one that cannot be reached is tried
# again on another. Its health check logs in, so that the nodes count no
# aborted connections.
servers_start_balancer() {
  local port=$1 cfg="$servers_work/cluster/haproxy.cfg" n
  {
    cat <<CFG
global
    maxconn 2000
    stats socket $servers_work/cluster/haproxy.sock mode 600 level admin
defaults
    mode tcp
    timeout connect 2s
    timeout client 1h
    timeout server 1h
    retries 3
    option redispatch 1
listen db
    bind 127.0.0.1:$port
    balance roundrobin
    option mysql-check user balancer_check post-41
    default-server inter 1s fall 2 rise 2
CFG
    for n in 1 2 3; do echo "    server node$n 127.0.0.1:${cluster_ports[n - 1]} check"; done
  } >"$cfg"
  setsid haproxy -db -f "$cfg" >"$servers_work/cluster/haproxy.log" 2>&1 </dev/null &
  balancer_pid=$!
  local i
  for i in $(seq 1 200); do
    servers_listening "$port" && return 0
    kill -0 "$balancer_pid" 2>/dev/null || { cat "$servers_work/cluster/haproxy.log" >&2; return 1; }
    sleep 0.05
  done
  echo "the balancer does not listen on 127.0.0.1:$port" >&2
  return 1
}

# A command to the balancer's runtime interface; gives its answer.
servers_balancer() {
  php -n -r '$s = stream_socket_client("unix://" . $argv[1]); fwrite($s, $argv[2] . "\n"); echo stream_get_contents($s);' \
    "$servers_work/cluster/haproxy.sock" "$1"
}

# Stops the nodes that run (started by this shell or another) and the
# balancer.
servers_stop_cluster() {
  local n pid pids=()
  if [ -n "$balancer_pid" ]; then
    kill "$balancer_pid" 2>/dev/null || true
    wait "$balancer_pid" 2>/dev/null || true
  fi
  balancer_pid=""
  [ -d "$servers_work/cluster" ] || return 0
  for n in 1 2 3; do
    pid=$(servers_node_pid "$n")
    [ -z "$pid" ] || { kill "$pid" 2>/dev/null; pids+=("$pid"); }
  done
  local i
  for i in $(seq 1 200); do
    local left=0
    for pid in "${pids[@]}"; do [ -e "/proc/$pid" ] && left=1; done
    [ $left = 0 ] && break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
}

servers_stop() {
  if [ -n "$php_pid" ] && kill -0 "$php_pid" 2>/dev/null; then
    kill -- "-$php_pid" 2>/dev/null || kill "$php_pid" 2>/dev/null || true
    wait "$php_pid" 2>/dev/null || true
  fi
  php_pid=""
  if [ -n "$db_pid" ] && kill -0 "$db_pid" 2>/dev/null; then
    timeout 20 mariadb-admin --no-defaults --socket="$db_socket" -uroot shutdown >/dev/null 2>&1 ||
      kill "$db_pid" 2>/dev/null || true
    local i
    for i in $(seq 1 100); do kill -0 "$db_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$db_pid" 2>/dev/null || true
    wait "$db_pid" 2>/dev/null || true
  fi
  db_pid=""
  servers_stop_cluster
}

# Run as a program: the node functions for another process.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-}" in
    node-kill|node-start)
      servers_work=$2
      "servers_${1//-/_}" "$3" ;;
    *) echo "usage: $0 node-kill|node-start WORK N" >&2; exit 2 ;;
  esac
fi
