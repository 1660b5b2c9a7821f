#!/usr/bin/env bash
# Takes the README's screenshots from the real client, in English and in Chinese: the login tab,
# the list of a desktop broker (folders, desktops, power buttons), the settings dialog and an
# application session starting. Builds if needed, starts the demo brokers and a virtual display
# (Xvfb), drives the client with xdotool and captures with ImageMagick's import.
#
#   bash tools/screenshots.sh            # writes docs/screenshots/*.png
#
# Environment: BUILD_DIR (default build), SCREENSHOT_DIR (default docs/screenshots),
# SCREENSHOT_DISPLAY (default :75). The client listens on ports 19999 and 29999 and the brokers on
# 18080 and 18081: stop a running demo first, or run the script in a private network namespace
# (as root: unshare -n sh -c 'ip link set lo up; bash tools/screenshots.sh').
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
out=${SCREENSHOT_DIR:-$here/docs/screenshots}
display=${SCREENSHOT_DISPLAY:-:75}

step() { echo "== $*" >&2; }

step "Installing what the build needs (tools/install-deps.sh), xdotool, ImageMagick and xsetroot"
bash "$here/tools/install-deps.sh"
if ! command -v xdotool >/dev/null || ! command -v import >/dev/null || ! command -v xsetroot >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        xdotool imagemagick x11-xserver-utils
fi

step "Configuring and building the client, the demo brokers and the session stand-ins in $build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target vuzedu brokersim standins

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"
export DISPLAY=$display

step "Starting the virtual display $display"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null || { echo "The virtual display did not start" >&2; exit 1; }
# A quiet desktop colour behind the windows, in place of the bare root window.
xsetroot -solid '#c9d3dc'

step "Starting the demo brokers: desktops on 127.0.0.1:18080, applications on 127.0.0.1:18081"
sim=$build/peers/brokersim/brokersim
"$sim" --port 18080 --type Desktop --user demo --password 'Demo#2026' >"$work/desktop-broker.log" 2>&1 &
pids+=($!)
"$sim" --port 18081 --type Application --user demo --password 'Demo#2026' >"$work/application-broker.log" 2>&1 &
pids+=($!)
for port in 18080 18081; do
    for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
done

# The demo's two profiles (tools/demo-profiles.conf), in a fresh shared folder.
write_profiles() {
    local shared=$1/velmar/Shared
    mkdir -p "$shared"
    chmod 700 "$shared"
    cp "$here/tools/demo-profiles.conf" "$shared/Serverset.conf"
    chmod 600 "$shared/Serverset.conf"
}

# Window geometry as X Y W H.
geometry() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ { printf "%s ", $2 }'
}

# Captures the screen area that covers the given windows.
shoot() {
    local file=$1
    shift
    local x0=100000 y0=100000 x1=0 y1=0 x y w h
    for window in "$@"; do
        read -r x y w h <<<"$(geometry "$window")"
        ((x < x0)) && x0=$x
        ((y < y0)) && y0=$y
        ((x + w > x1)) && x1=$((x + w))
        ((y + h > y1)) && y1=$((y + h))
    done
    import -window root -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage "$file"
    echo "   $file" >&2
}

# Clicks at a point inside a window (coordinates relative to the window).
click_in() {
    local x y w h
    read -r x y w h <<<"$(geometry "$1")"
    xdotool mousemove "$((x + $2))" "$((y + $3))" click "${4:-1}"
}

# The newest visible window of the client whose title matches.
window_named() {
    xdotool search --sync --onlyvisible --pid "$client" --name "$1" | tail -1
}

# Inside the main window: the tab page starts below the menu bar, the margin and the tab bar.
page_x=13
page_y=61

shoot_language() {
    local code=$1 locale=$2
    step "Screenshots in $code (LANG=$locale)"
    local data=$work/data-$code
    write_profiles "$data"
    (cd "$build/stage" && LANG=$locale LC_ALL='' LC_NUMERIC='' LC_MESSAGES='' LANGUAGE='' XDG_DATA_HOME=$data \
        VELMAR_STANDIN_STEP_MS=4000 VELMAR_STANDIN_RECORD="$work/sessions.log" \
        exec ./vuzedu.app/Contents/MacOS/vuzedu) >"$work/client-$code.log" 2>&1 &
    client=$!
    pids+=("$client")
    local main
    main=$(window_named '^Velmar')
    sleep 1
    shoot "$out/login-$code.png" "$main"

    # Log in to the desktop broker (the first profile): the list shows its folders and desktops.
    click_in "$main" $((page_x + 155)) $((page_y + 525))
    sleep 3
    # A desktop that is running (the fourth row): the power buttons follow its status.
    click_in "$main" $((page_x + 100)) $((page_y + 90 + 90))
    sleep 0.5
    shoot "$out/list-$code.png" "$main"

    # The settings dialog, from the button beside the server box, with a profile chosen.
    click_in "$main" 43 47
    sleep 0.5
    click_in "$main" $((page_x + 277)) $((page_y + 282))
    local settings
    settings=$(window_named '^(设置|Settings)$')
    sleep 0.5
    click_in "$settings" 100 75
    sleep 0.5
    # Its Edit button opens the profile's form.
    click_in "$settings" 121 25
    local form
    form=$(window_named '^(设置服务器|Server)$')
    sleep 0.5
    # Side by side: the form opens over the dialog.
    local sx sy sw sh
    read -r sx sy sw sh <<<"$(geometry "$settings")"
    xdotool windowmove "$settings" 40 40 windowmove "$form" $((40 + sw + 12)) 40
    sleep 0.5
    shoot "$out/settings-$code.png" "$settings" "$form"
    xdotool key Escape
    sleep 0.3
    xdotool key Escape
    sleep 0.5

    # Log in to the application broker (the second profile) and start an application.
    click_in "$main" $((page_x + 120)) $((page_y + 283))
    sleep 0.5
    xdotool key Down Return
    sleep 0.5
    click_in "$main" $((page_x + 155)) $((page_y + 525))
    sleep 3
    click_in "$main" $((page_x + 100)) $((page_y + 90 + 60)) 1
    xdotool click --repeat 2 --delay 80 1
    local progress
    progress=$(window_named '^(Dialog|Launching)$')
    sleep 1
    shoot "$out/session-$code.png" "$main" "$progress"

    kill "$client"
    wait "$client" 2>/dev/null || true
}

shoot_language en en_US.UTF-8
shoot_language zh zh_CN.UTF-8
step "Done: the screenshots are in $out"
