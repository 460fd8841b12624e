#!/usr/bin/env bash
# Builds Steinberg's VST3 validator once into .cache/ from Debian 13's vst3sdk source tarballs and
# prints its path. The archive no longer serves that package's .dsc, so the SDK is assembled the way
# its submodules lay it out. Safe to run again: a built validator is reused.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${TESSARIN_CACHE_DIR:-$ROOT/.cache}"
VERSION="3.7.10.14+~4.13.3"
OUT="$CACHE/vst3-validator"
VALIDATOR="$OUT/validator"

say() { printf 'validator: %s\n' "$*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

if [ -x "$VALIDATOR" ]; then
  echo "$VALIDATOR"
  exit 0
fi

# Two runs sharing the cache folder build it once: the second waits, then finds it built.
mkdir -p "$CACHE"
exec 8>"$CACHE/.validator.lock"
flock 8
if [ -x "$VALIDATOR" ]; then
  echo "$VALIDATOR"
  exit 0
fi

. "$ROOT/scripts/trixie-sources.sh"
trixie_download "vst3sdk=$VERSION-4"

(cd "$DL_DIR" && sha256sum -c --quiet - <<SUMS) || fail "the vst3sdk tarballs are missing or do not match their checksums"
0c9fa7b578f8549d6ce6efeb427e9c7df8ca0e018bea13a523b78bb167663b81  vst3sdk_$VERSION.orig.tar.gz
b9eb5c1e57ca2ef6b2560dd0e13822dd5a51e437b8f5a6c421b099d621d2bffb  vst3sdk_$VERSION.orig-base.tar.gz
f4699e910a67e585d7d177b2a48f6aa43706b3f073c8e454615f094484374349  vst3sdk_$VERSION.orig-cmake.tar.gz
fd426c6b26ef93fdfdc8aef7e9b836c1bf43f25b8a1ef4c0642a41fb9250ab8a  vst3sdk_$VERSION.orig-pluginterfaces.tar.gz
ca1f70406b36f0763c799085c67deed5befc69514cc2b9cacb804512e95db335  vst3sdk_$VERSION.orig-public-sdk.tar.gz
SUMS

SRC="$CACHE/vst3sdk-src"
BUILD="$CACHE/vst3sdk-build"
rm -rf "$SRC" "$BUILD"
mkdir -p "$SRC"
tar xzf "$DL_DIR/vst3sdk_$VERSION.orig.tar.gz" -C "$SRC" --strip-components=1 || fail "unpacking the SDK"
for part in base cmake pluginterfaces public-sdk; do
  dir="$part"
  [ "$part" = public-sdk ] && dir=public.sdk
  rm -rf "${SRC:?}/$dir"
  mkdir -p "$SRC/$dir"
  tar xzf "$DL_DIR/vst3sdk_$VERSION.orig-$part.tar.gz" -C "$SRC/$dir" --strip-components=1 || fail "unpacking $part"
done
# The editor host sample needs gtkmm; the validator does not.
sed -i '1i return()' "$SRC/public.sdk/samples/vst-hosting/editorhost/CMakeLists.txt"

say "building the validator"
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$ROOT"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" -DSMTG_ENABLE_VSTGUI_SUPPORT=OFF \
  -DSMTG_ENABLE_VST3_PLUGIN_EXAMPLES=OFF -DSMTG_ENABLE_VST3_HOSTING_EXAMPLES=ON -DSMTG_RUN_VST_VALIDATOR=OFF \
  >"$CACHE/vst3sdk-configure.log" 2>&1 || fail "configuring the SDK (see $CACHE/vst3sdk-configure.log)"
cmake --build "$BUILD" --target validator --parallel "${TESSARIN_BUILD_JOBS:-$(nproc)}" >"$CACHE/vst3sdk-build.log" 2>&1 \
  || fail "building the validator (see $CACHE/vst3sdk-build.log)"
mkdir -p "$OUT"
cp "$BUILD/bin/Release/validator" "$VALIDATOR"
rm -rf "$SRC" "$BUILD"
say "ready: $VALIDATOR"
echo "$VALIDATOR"
