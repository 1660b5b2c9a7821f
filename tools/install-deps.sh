#!/usr/bin/env bash
# Installs what building, running and testing the client needs on Debian. Quick when all is there.
# With --list it only prints the packages.
set -euo pipefail
packages=(cmake g++ make qtbase5-dev qttools5-dev-tools xvfb xauth procps iproute2 clang-14 libclang-rt-14-dev llvm-14)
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
