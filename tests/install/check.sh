#!/usr/bin/env bash
# Installs a build into a temporary prefix, then builds and runs a C program of the suite
# against the installed files only (found through pkg-config) on a fresh installation made by
# the installed command.
# Usage: tests/install/check.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: tests/install/check.sh BUILD_DIR}" && pwd)"

work="$(mktemp -d "${TMPDIR:-/tmp}/coopmod-install-XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null

pc="$(find "$prefix" -name coopmod.pc -path '*/pkgconfig/*')"
[ -n "$pc" ] || { echo "check: no coopmod.pc installed" >&2; exit 1; }
export PKG_CONFIG_PATH="$(dirname "$pc")"
export PKG_CONFIG_LIBDIR="$PKG_CONFIG_PATH"  # nothing but the installation
libdir="$(pkg-config --variable=libdir coopmod)"
includedir="$(pkg-config --variable=includedir coopmod)"
version="$(pkg-config --modversion coopmod)"

# The library carries its soname (the major version) beside the versioned file and the
# development link.
soname="libcoopmod.so.${version%%.*}"
for f in "$libdir/libcoopmod.so" "$libdir/$soname" "$libdir/libcoopmod.so.$version" \
         "$includedir/coopmod/coopmod.h" "$prefix/bin/coopmod"; do
    [ -e "$f" ] || { echo "check: $f is not installed" >&2; exit 1; }
done
readelf -d "$libdir/libcoopmod.so" | grep -q "(SONAME).*\[$soname\]" ||
    { echo "check: libcoopmod.so has no soname $soname" >&2; exit 1; }

# The caller is compiled from a copy outside the source tree, so only the installed header can
# be found.
cp "$here/caller.c" "$work/caller.c"
cc -std=c11 -Wall -Wextra -Werror -pedantic "$work/caller.c" -o "$work/caller" \
   $(pkg-config --cflags --libs coopmod) -Wl,-rpath,"$libdir"

"$prefix/bin/coopmod" init --root "$work/root" >/dev/null
(cd "$work" && ./caller "$work/root")
