#!/bin/sh
# Starts the client from its installed tree: it finds its pictures and session programs below its
# working directory, so that directory must be the tree.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../lib/velmar" || exit 1
exec ./vuzedu.app/Contents/MacOS/vuzedu "$@"
