#!/usr/bin/env bash
# Installs what building, running and testing the client needs on Debian. Quick when all is there.
# With --list it only prints the packages.
set -euo pipefail
# The second line: real sessions in the demo and the end-to-end test (an RDP client and server,
# xwininfo to see windows, a picture, a clock and a font to draw the picture's text with).
packages=(cmake g++ make qtbase5-dev qttools5-dev-tools xvfb xauth procps
    freerdp2-x11 freerdp2-shadow-x11 x11-utils imagemagick x11-apps fonts-dejavu-core)
if [ "${1:-}" = "--list" ]; then
    echo "${packages[@]}"
    exit 0
fi
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
