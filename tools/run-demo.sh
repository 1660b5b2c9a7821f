#!/usr/bin/env bash
# Builds the client and runs it against two demo brokers (a desktop broker on port 18080, an
# application broker on port 18081) that accept user "demo" with password "Demo#2026". Where
# xfreerdp and freerdp-shadow-cli are installed, a "remote" desktop runs beside them: a virtual
# display with a picture and a clock, served on loopback by FreeRDP's shadow server, and the demo
# tickets point at it, so that starting a desktop or an application opens a real session
# (VELMAR_DEMO_DISPLAY=N picks the remote display's number instead of the first free one).
# Elsewhere the sessions are simulated. Ending the demo ends everything it started.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
demo="$build/demo"

say() { echo "run-demo: $*"; }

say "checking the packages the demo needs (tools/install-deps.sh)"
bash "$here/tools/install-deps.sh"
say "configuring the build in $build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo | tail -n 3
say "building the client, the broker simulator and the remote-desktop stand-ins"
cmake --build "$build" -j"$(nproc)" --target vuzedu brokersim standins | grep -E 'Built target|error' || true

started=()
pid_dir="$demo/pids"
stop_all() {
    # The sessions first (each stand-in noted its own id and its real client's), then what the
    # demo started itself, newest first, each by its own process id.
    local file pid i
    say "ending everything the demo started"
    for file in "$pid_dir"/standin-*; do
        [ -f "$file" ] || continue
        while read -r pid; do kill "$pid" 2>/dev/null || true; done < "$file"
        rm -f "$file"
    done
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
}
trap stop_all EXIT
trap 'exit 130' INT TERM

export XDG_DATA_HOME="$demo/data"
shared="$XDG_DATA_HOME/velmar/Shared"
mkdir -p "$shared"
chmod 700 "$shared"
if [ ! -f "$shared/Serverset.conf" ]; then
    say "writing two demo profiles to $shared/Serverset.conf"
    # Password "Demo#2026", stored in Base64 as the client stores it.
    cp "$here/tools/demo-profiles.conf" "$shared/Serverset.conf"
    chmod 600 "$shared/Serverset.conf"
fi

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# A free X display number, found by X's own lock files.
free_display() {
    local n
    for n in $(seq 40 99); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return 0; }
    done
    return 1
}

start_remote_desktop() {
    local display port n
    display=${VELMAR_DEMO_DISPLAY:-}
    [ -n "$display" ] || display=$(free_display) || { say "no free X display number"; return 1; }
    say "starting the remote desktop: virtual display :$display (Xvfb)"
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$demo/remote-xvfb.log" 2>&1 &
    started+=($!)
    for n in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$display" ] && break
        sleep 0.1
    done
    if command -v convert >/dev/null && command -v display >/dev/null; then
        if [ ! -f "$demo/remote.png" ]; then
            convert -size 1024x768 gradient:'#1f4e79-#2e8b57' -font DejaVu-Sans -fill white -pointsize 44 -gravity north \
                -annotate +0+60 'Velmar demo desktop' -pointsize 22 \
                -annotate +0+130 'a remote session served by freerdp-shadow-cli on loopback' \
                "$demo/remote.png" 2>/dev/null \
                || convert -size 1024x768 gradient:'#1f4e79-#2e8b57' "$demo/remote.png"
        fi
        say "  showing a picture on :$display (display from imagemagick)"
        DISPLAY=":$display" display -window root "$demo/remote.png" 2>/dev/null || true
    fi
    if command -v xclock >/dev/null; then
        say "  starting a clock on :$display (xclock)"
        DISPLAY=":$display" xclock -geometry 200x200+780+520 -update 1 >/dev/null 2>&1 &
        started+=($!)
    fi
    port=3390
    while port_in_use "$port"; do port=$((port + 1)); done
    # The server keeps its certificate in its own folder below the build, so that the next demo
    # shows the same certificate and FreeRDP, trusting it on first use, never sees it change.
    mkdir -p "$demo/shadow-home"
    say "  serving :$display on 127.0.0.1:$port (freerdp-shadow-cli, no authentication, no system account)"
    HOME="$demo/shadow-home" DISPLAY=":$display" freerdp-shadow-cli /bind-address:127.0.0.1 "/port:$port" -auth \
        >"$demo/shadow.log" 2>&1 &
    started+=($!)
    for n in $(seq 100); do
        port_in_use "$port" && break
        sleep 0.1
    done
    port_in_use "$port" || { say "the shadow server did not start, see $demo/shadow.log"; return 1; }
    remote_port=$port
}

# Tickets a plain RDP server accepts: the desktop broker's session travels as FreeRDP's
# load-balance information in the routing-token form ("Cookie: msts=IP.PORT.0000", both numbers
# in network byte order read as little-endian), the application broker's ticket uses RDP
# security and no load-balance information.
write_scenarios() {
    local port=$1 token
    token="Cookie: msts=16777343.$(((port & 0xff) << 8 | port >> 8)).0000"
    mkdir -p "$demo/desktop-scenario" "$demo/application-scenario"
    cat > "$demo/desktop-scenario/ticket.ini" <<INI
[result]
result=0
[Application]
App_id=17
App_type_mode=1
[Server]
Server_address=127.0.0.1:$port
Login_user=demo
Login_password=Demo#2026
Login_domain=VELMAR
ServerIPType=2
[Farm]
SessionID=$token
SessionTTL=3600
INI
    cat > "$demo/application-scenario/ticket.ini" <<INI
[result]
result=0
[Application]
App_id=17
App_type_mode=1
[Server]
Server_address=127.0.0.1:$port
Login_user=demo
Login_password=Demo#2026
Login_domain=
VelShellPath=C:\Program Files\Velmar\velshell.exe
ServerIPType=1
[Farm]
SessionID=S-4711
SessionTTL=3600
INI
}

mkdir -p "$demo"
desktop_args=()
application_args=()
remote_port=""
if ! command -v xfreerdp >/dev/null || ! command -v freerdp-shadow-cli >/dev/null || ! command -v Xvfb >/dev/null; then
    export VELMAR_STANDIN_REAL=0
    say "xfreerdp, freerdp-shadow-cli or Xvfb is missing: sessions are simulated (install freerdp2-x11, freerdp2-shadow-x11 and xvfb for real ones)"
elif ! start_remote_desktop; then
    export VELMAR_STANDIN_REAL=0
    say "the remote desktop did not start: sessions are simulated"
else
    write_scenarios "$remote_port"
    desktop_args=(--scenario "$demo/desktop-scenario")
    application_args=(--scenario "$demo/application-scenario")
    export VELMAR_STANDIN_REAL=1
    # The demo server's certificate is made anew with a new build folder; FreeRDP's trust in it
    # stays with the demo, so that it never looks like a changed certificate of the user's servers.
    export XDG_CONFIG_HOME="$demo/config"
    say "sessions are real: xfreerdp connects to 127.0.0.1:$remote_port and trusts its certificate on first use ($XDG_CONFIG_HOME/freerdp/known_hosts2)"
fi

sim="$build/peers/brokersim/brokersim"
say "starting the desktop broker on 127.0.0.1:18080 and the application broker on 127.0.0.1:18081 (user demo, password Demo#2026)"
"$sim" --port 18080 --type Desktop --user demo --password 'Demo#2026' "${desktop_args[@]}" \
    >"$demo/desktop-broker.log" 2>&1 &
started+=($!)
"$sim" --port 18081 --type Application --user demo --password 'Demo#2026' "${application_args[@]}" \
    >"$demo/application-broker.log" 2>&1 &
started+=($!)

rm -rf "$pid_dir"
mkdir -p "$pid_dir"
export VELMAR_STANDIN_PID_DIR="$pid_dir"
export VELMAR_STANDIN_RECORD="$demo/sessions.log"
say "the stand-ins record each session they start in $VELMAR_STANDIN_RECORD"
cd "$build/stage"
# In the background, so that the demo's own end (Ctrl+C, kill) is handled at once.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    say "no display: starting the client on a virtual one (xvfb-run)"
    xvfb-run -a ./vuzedu.app/Contents/MacOS/vuzedu &
else
    say "starting the client; close its window to end the demo"
    ./vuzedu.app/Contents/MacOS/vuzedu &
fi
started+=($!)
wait "${started[-1]}" || true
