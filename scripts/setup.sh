#!/usr/bin/env bash
# Installs the Debian packages the build needs and fetches JUCE 8.0.6 into .cache/.
# Safe to run again: packages already present and a JUCE tree already unpacked are reused.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${TESSARIN_CACHE_DIR:-$ROOT/.cache}"
JUCE_VERSION="8.0.6+ds-2"
JUCE_DIR="$CACHE/juce-8.0.6"

PACKAGES=(build-essential cmake ninja-build pkg-config dpkg-dev ccache
  libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
  libgl-dev libglu1-mesa-dev libcurl4-openssl-dev zlib1g-dev libpng-dev libjpeg-dev
  libgtest-dev libgmock-dev xvfb xauth x11-utils xdotool imagemagick fonts-lato fonts-jetbrains-mono jackd2
  debian-archive-keyring xz-utils)

say() { printf 'setup: %s\n' "$*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || fail "not root and sudo is missing; install sudo or run as root"
  SUDO=(sudo)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  say "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -q >/dev/null || fail "apt-get update (check the machine's Debian sources)"
  "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null \
    || fail "apt-get install of: ${missing[*]}"
fi

if [ -f "$JUCE_DIR/CMakeLists.txt" ] && [ -d "$JUCE_DIR/modules/juce_core" ]; then
  say "JUCE tree present in $JUCE_DIR"
  exit 0
fi

# JUCE 8 is only packaged as source in Debian 13; take its source package from the
# mirror this machine already uses.
. "$ROOT/scripts/trixie-sources.sh"
trixie_download "juce=$JUCE_VERSION"

(cd "$DL_DIR" && sha256sum -c --quiet - <<SUMS) || fail "the JUCE source package is missing or does not match its checksums"
875f60aa9810331de2b41dcc3b2d3af86dbcb8bbb4571b30d26e34cc3f96db58  juce_8.0.6+ds-2.dsc
4126ec8066866a1ccbc9cdd2beac712fd51e55ac7f24d8fdc45077b187a358ef  juce_8.0.6+ds.orig.tar.xz
98f781365d85d35639b5c47416b769c3d68ad9858c8559fc6c80bb95710976a1  juce_8.0.6+ds-2.debian.tar.xz
SUMS

rm -rf "$JUCE_DIR.tmp"
dpkg-source --no-check -x "$DL_DIR/juce_8.0.6+ds-2.dsc" "$JUCE_DIR.tmp" >/dev/null || fail "unpacking the JUCE source package"
mv "$JUCE_DIR.tmp" "$JUCE_DIR"
rm -f "$CACHE"/juce_*.orig.tar.xz
say "JUCE ready in $JUCE_DIR"
