#!/usr/bin/env bash
# Builds the client and runs it against two built-in demo brokers (a desktop broker on port 18080,
# an application broker on port 18081), with a private shared folder below the build folder that
# holds one profile for each. Set VELMAR_STANDIN_REAL=1 to hand sessions to an installed xfreerdp.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
echo "== Installing what the build needs (tools/install-deps.sh; quick when all is there)" >&2
bash "$here/tools/install-deps.sh"
echo "== Configuring the build in $build" >&2
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== Building the client, the demo brokers and the session stand-ins" >&2
cmake --build "$build" -j"$(nproc)" --target vuzedu brokersim standins

echo "== Preparing the demo's shared folder $build/demo/data with a profile for each broker" >&2
export XDG_DATA_HOME="$build/demo/data"
shared="$XDG_DATA_HOME/velmar/Shared"
mkdir -p "$shared"
chmod 700 "$shared"
if [ ! -f "$shared/Serverset.conf" ]; then
    # The demo's two profiles; password "Demo#2026", stored in Base64 as the client stores it.
    cp "$here/tools/demo-profiles.conf" "$shared/Serverset.conf"
    chmod 600 "$shared/Serverset.conf"
fi

echo "== Starting the demo brokers: desktops on 127.0.0.1:18080, applications on 127.0.0.1:18081" >&2
sim="$build/peers/brokersim/brokersim"
"$sim" --port 18080 --type Desktop >"$build/demo/desktop-broker.log" 2>&1 &
desktop_broker=$!
"$sim" --port 18081 --type Application >"$build/demo/application-broker.log" 2>&1 &
application_broker=$!
trap 'kill $desktop_broker $application_broker 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM

echo "== Starting the client (user demo, password Demo#2026); sessions are recorded in $build/demo/sessions.log" >&2
export VELMAR_STANDIN_RECORD="$build/demo/sessions.log"
cd "$build/stage"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: starting the client on a virtual one (xvfb-run)." >&2
    xvfb-run -a ./vuzedu.app/Contents/MacOS/vuzedu
else
    ./vuzedu.app/Contents/MacOS/vuzedu
fi
