#!/usr/bin/env bash
# Installs the built game into a temporary prefix and runs it from there, away
# from the build and source folders: headless through level 0, and offscreen
# with a screenshot. Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

for f in bin/k9patrol share/k9patrol/levels/levels.json share/applications/k9patrol.desktop \
         share/icons/hicolor/48x48/apps/k9patrol.png share/icons/hicolor/256x256/apps/k9patrol.png \
         share/doc/k9patrol/LICENSE share/doc/k9patrol/CREDITS.md share/k9patrol/fonts/DejaVuSans.ttf; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
grep -q '^Exec=k9patrol$' "$prefix/share/applications/k9patrol.desktop" || fail "desktop entry"

# Run from an unrelated folder, found through PATH, with nothing of the build in sight.
cd "$work"
export PATH="$prefix/bin:$PATH"
version=$(k9patrol --version)
[[ "$version" =~ ^K9\ Patrol\ [0-9]+\.[0-9]+\.[0-9]+\ \(commit\ ([0-9a-f]{7,}(-dirty)?|unknown)\)$ ]] \
  || fail "--version printed '$version'"

out=$(k9patrol --headless --autoplay 0 --seed 1 --data-dir "$work/data" 2>"$work/stderr") \
  || { tail -20 "$work/stderr"; fail "headless autoplay exited $?"; }
[[ "$out" == "level 0: success"* ]] || { tail -20 "$work/stderr"; fail "headless autoplay said '$out'"; }
first=$(head -n 1 "$work/data/k9patrol.log")
[[ "$first" == *"$version"* ]] || fail "the log's first line '$first' lacks '$version'"
grep -q "Assets from $prefix/share/k9patrol$" "$work/data/k9patrol.log" || fail "assets not taken from the prefix"

SDL_VIDEODRIVER=offscreen k9patrol --frames 30 --data-dir "$work/data2" --screenshot "$work/shot.png" 2>"$work/stderr2" \
  || { tail -20 "$work/stderr2"; fail "offscreen run"; }
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "no PNG screenshot"
grep -q 'Window .*Core Profile' "$work/stderr2" || fail "the default context is not 3.3 core"
SDL_VIDEODRIVER=offscreen k9patrol --gles --frames 3 --data-dir "$work/data2" 2>"$work/stderr4" || fail "--gles run"
grep -q 'Window .*OpenGL ES' "$work/stderr4" || { tail -20 "$work/stderr4"; fail "--gles did not give OpenGL ES"; }

# A driver that offers no 3.3 core context: the game takes OpenGL ES 3.0 by itself.
# GL's dispatch library keeps a block from the refused context for good, and may
# be unloaded before the leak check can name it; the runs above check our leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" MESA_GL_VERSION_OVERRIDE=3.0 SDL_VIDEODRIVER=offscreen k9patrol --frames 30 --data-dir "$work/data3" \
  --screenshot "$work/shot_es.png" 2>"$work/stderr3" || { tail -20 "$work/stderr3"; fail "offscreen run without core GL"; }
grep -q 'Window .*OpenGL ES' "$work/stderr3" || { tail -20 "$work/stderr3"; fail "no fallback to OpenGL ES"; }
[ -s "$work/shot_es.png" ] || fail "no screenshot on OpenGL ES"
echo "installed game ran from $prefix"

# The Debian package of the same build: its files sit under /usr and it names its libraries.
if command -v dpkg-deb >/dev/null; then
  (cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { tail -20 "$work/cpack.log"; fail "cpack"; }
  deb=$(ls "$work"/deb/k9patrol_*.deb)
  dpkg-deb -c "$deb" >"$work/contents"
  grep -q '\./usr/bin/k9patrol$' "$work/contents" || fail "the package lacks /usr/bin/k9patrol"
  grep -q '\./usr/share/k9patrol/levels/levels.json$' "$work/contents" || fail "the package lacks the assets"
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libsdl2 libepoxy libsqlite3 libgl1-mesa-dri; do
    [[ "$depends" == *"$lib"* ]] || fail "the package does not depend on $lib: $depends"
  done
  echo "package $(basename "$deb") depends on: $depends"
fi
