#!/usr/bin/env bash
# Runs a command in a network namespace of its own, with only a loopback that is up. The client
# and its tests listen on fixed local ports (19999, 29999): in their own namespace they neither
# meet a demo client nor another test run on the same machine. As root the namespace is made
# directly; otherwise inside a user namespace, entered a second time so that the command runs
# under the caller's own user and group ids again. Where neither works the command runs on the
# shared loopback, with a note.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }

if [ "$(id -u)" -eq 0 ]; then
    if unshare -n sh -c 'ip link set lo up' 2>/dev/null; then
        exec unshare -n sh -c 'ip link set lo up && exec "$@"' sh "$@"
    fi
else
    uid=$(id -u)
    gid=$(id -g)
    enter='ip link set lo up && uid=$1 gid=$2 && shift 2 && exec unshare --map-user="$uid" --map-group="$gid" "$@"'
    if unshare -rn sh -c "$enter" sh "$uid" "$gid" sh -c '[ "$(id -u)" = "$0" ]' "$uid" 2>/dev/null; then
        exec unshare -rn sh -c "$enter" sh "$uid" "$gid" "$@"
    fi
fi
echo "note: no private network namespace here; running on the shared loopback (ports 19999 and 29999 must be free)" >&2
exec "$@"
