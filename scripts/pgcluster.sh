#!/usr/bin/env bash
# A private PostgreSQL 15 server for the tests: a cluster in a temporary folder that listens on a Unix
# socket in that folder only (no TCP port), trusted for the local user, with one database, ombrisa.
#   scripts/pgcluster.sh start   prints the lines to eval: OMBRISA_TEST_SERVER (a libpq URI) and
#                                OMBRISA_TEST_CLUSTER (the folder to give to restart and stop)
#   scripts/pgcluster.sh restart DIR  restarts the server (a fast shutdown: open connections are ended),
#                                or starts it again when it is not running
#   scripts/pgcluster.sh stop DIR  stops the server and removes the folder
# The server refuses to run as root: as root the cluster belongs to the system user postgres (the
# server package creates it), and the folder is opened to it.
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
# The server's options, the same at every start.
options() {
    echo "-c listen_addresses='' -c unix_socket_directories='$1' -c fsync=on -c max_connections=200"
}
case "${1:-}" in
start)
    [ -x "$bin/pg_ctl" ] || { echo "pgcluster: $bin/pg_ctl missing (scripts/deps.sh test installs postgresql-15)" >&2; exit 1; }
    dir=$(mktemp -d /tmp/ombrisa-pg.XXXXXX)
    if [ "$(id -u)" -eq 0 ]; then
        id postgres >/dev/null 2>&1 || { echo "pgcluster: the user postgres is missing" >&2; exit 1; }
        chown postgres: "$dir"
    fi
    chmod 700 "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -U ombrisa --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    # The socket's folder must be reachable by the tests' user; nothing else is.
    chmod 711 "$dir"
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$(options "$dir")" start >/dev/null ||
        { cat "$dir/server.log" >&2; exit 1; }
    "$bin/createdb" -h "$dir" -U ombrisa ombrisa
    echo "export OMBRISA_TEST_CLUSTER='$dir'"
    echo "export OMBRISA_TEST_SERVER='postgresql:///ombrisa?host=$dir&user=ombrisa'"
    ;;
restart)
    dir=${2:?usage: pgcluster.sh restart DIR}
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -m fast -o "$(options "$dir")" restart >/dev/null ||
        { tail -n 20 "$dir/server.log" >&2; exit 1; }
    ;;
stop)
    dir=${2:?usage: pgcluster.sh stop DIR}
    [ -d "$dir/data" ] && as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
*)
    echo "usage: pgcluster.sh start | restart DIR | stop DIR" >&2
    exit 2
    ;;
esac
