#!/usr/bin/env bash
# Prepares a Debian 12 machine to build tarnwick: `setup.sh play` for the two
# programs alone, `setup.sh` (or `setup.sh test`) for the tests as well.
#  1. installs the Debian packages that this needs;
#  2. builds GLFW (3.4 or newer) and raylib (6 or newer) from Debian's own source
#     packages into one prefix outside the clone, unless a raylib 6 is already there.
# raylib is built without its own F12 screenshot, which would start at
# screenshot000.png in every run and overwrite earlier ones: the game takes F12
# itself. A second run finds everything in place and takes seconds.
# Prints the prefix to use as CMAKE_PREFIX_PATH on its last line.
set -euo pipefail

mode="${1:-test}"
prefix="${TARNWICK_DEPS:-$HOME/.cache/tarnwick-deps}"
log() { printf 'setup: %s\n' "$*" >&2; }
fail() { printf 'setup: error: %s\n' "$*" >&2; exit 1; }

# What building and running the two programs needs.
packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxi-dev libxext-dev
  libgl-dev libgl1-mesa-dev libgl1-mesa-dri libegl-dev libgif-dev
)
# What the tests, the sanitizer and fuzz builds and the benchmarks add.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils
  clang libclang-rt-14-dev clang-16 libclang-rt-16-dev libc++-16-dev libc++abi-16-dev
)
case "$mode" in
  play) ;;
  test) packages+=("${test_packages[@]}") ;;
  *) fail "unknown mode '$mode': use play or test" ;;
esac

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && { log "all Debian packages present"; return; }
  log "installing Debian packages: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq \
    || fail "apt-get update failed"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || fail "apt-get install failed for: ${missing[*]}"
}

# The raylib version recorded in a prefix's raylib.h, or nothing.
raylib_version_in() {
  local h="$1/include/raylib.h"
  [ -f "$h" ] && sed -n 's/^#define RAYLIB_VERSION *"\([0-9.]*\).*/\1/p' "$h" | head -n 1
}

# Whether the raylib in a prefix saves F12 screenshots itself (its name pattern
# is compiled in only then).
raylib_takes_screenshots() {
  grep -qa 'screenshot%03i.png' "$1/lib/libraylib.a" 2>/dev/null
}

version_at_least() { # version_at_least HAVE WANT
  [ "$(printf '%s\n%s\n' "$2" "$1" | sort -V | head -n 1)" = "$2" ]
}

# The Debian archive address this machine already uses, so no host is written here.
debian_archive_uri() {
  local uri=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1=="deb" && $0 !~ /security/ {for (i=2;i<=NF;i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' /etc/apt/sources.list)
  fi
  [ -n "$uri" ] || fail "no Debian archive address found in /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list"
  printf '%s\n' "$uri"
}

# Fetches source package $1 from suite $2 into the current folder, without touching
# the machine's own apt configuration.
fetch_source() {
  local pkg="$1" suite="$2" uri state list
  uri=$(debian_archive_uri)
  state="$work/apt-$suite"
  list="$work/sources-$suite.list"
  mkdir -p "$state/lists/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main" >"$list"
  local opts=(-o "Dir::Etc::sourcelist=$list" -o "Dir::Etc::sourceparts=-" -o "Dir::State::Lists=$state/lists"
              -o "Dir::Cache=$state/cache" -o "APT::Sandbox::User=root")
  mkdir -p "$state/cache/archives/partial"
  log "fetching source package $pkg from $suite"
  apt-get "${opts[@]}" update -qq >"$work/apt-$suite.log" 2>&1 \
    || { cat "$work/apt-$suite.log" >&2; fail "could not read the $suite source index from $uri"; }
  (cd "$work" && apt-get "${opts[@]}" source --download-only "$pkg" >>"$work/apt-$suite.log" 2>&1) \
    || { cat "$work/apt-$suite.log" >&2; fail "could not download source package $pkg from $suite"; }
}

# Unpacks the newest .dsc of package $1 and checks its upstream version against $2.
unpack_source() {
  local pkg="$1" want="$2" dsc version dir
  dsc=$(ls "$work/${pkg}"_*.dsc 2>/dev/null | sort -V | tail -n 1)
  [ -n "$dsc" ] || fail "no $pkg source package was downloaded"
  version=$(sed -n 's/^Version: *\([0-9][0-9.]*\).*/\1/p' "$dsc" | head -n 1)
  version_at_least "$version" "$want" || fail "$pkg source has version $version, need $want or newer"
  log "$pkg $version verified"
  dir="$work/$pkg-src"
  rm -rf "$dir"
  dpkg-source --no-check -x "$dsc" "$dir" >/dev/null || fail "could not unpack $dsc"
  printf '%s\n' "$dir"
}

build_deps() {
  local what=raylib
  [ -f "$prefix/lib/cmake/glfw3/glfw3ConfigVersion.cmake" ] || what="GLFW and raylib"
  log "building $what into $prefix (once; about a minute)"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  local jobs
  jobs=$(nproc)

  if [ ! -f "$prefix/lib/cmake/glfw3/glfw3ConfigVersion.cmake" ]; then
    fetch_source glfw3 trixie
    local glfw_src
    glfw_src=$(unpack_source glfw3 3.4)
    cmake -S "$glfw_src" -B "$work/glfw-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
      -DGLFW_BUILD_X11=ON -DGLFW_BUILD_WAYLAND=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_EXAMPLES=OFF \
      -DGLFW_BUILD_DOCS=OFF >"$work/glfw.log" 2>&1 \
      && cmake --build "$work/glfw-build" -j "$jobs" >>"$work/glfw.log" 2>&1 \
      && cmake --install "$work/glfw-build" >>"$work/glfw.log" 2>&1 \
      || { tail -n 40 "$work/glfw.log" >&2; fail "building GLFW failed"; }
    log "GLFW installed into $prefix"
  fi

  fetch_source raylib forky
  local raylib_src
  raylib_src=$(unpack_source raylib 6.0)
  cmake -S "$raylib_src" -B "$work/raylib-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DUSE_EXTERNAL_GLFW=ON -DBUILD_EXAMPLES=OFF \
    -DPLATFORM=Desktop -DCMAKE_C_FLAGS=-DSUPPORT_SCREEN_CAPTURE=0 >"$work/raylib.log" 2>&1 \
    && cmake --build "$work/raylib-build" -j "$jobs" >>"$work/raylib.log" 2>&1 \
    && cmake --install "$work/raylib-build" >>"$work/raylib.log" 2>&1 \
    || { tail -n 40 "$work/raylib.log" >&2; fail "building raylib failed"; }
  log "raylib $(raylib_version_in "$prefix") installed into $prefix"
}

install_packages

have=$(raylib_version_in "$prefix" || true)
if [ -n "$have" ] && version_at_least "$have" 6.0 && [ -f "$prefix/lib/cmake/raylib/raylib-config.cmake" ] \
   && ! raylib_takes_screenshots "$prefix"; then
  log "raylib $have already in $prefix"
else
  if [ -n "$have" ] && raylib_takes_screenshots "$prefix"; then
    log "raylib $have in $prefix saves F12 screenshots over earlier ones itself: building it again without that"
  fi
  build_deps
  have=$(raylib_version_in "$prefix")
  [ -n "$have" ] && version_at_least "$have" 6.0 || fail "raylib 6 is still missing from $prefix after the build"
  ! raylib_takes_screenshots "$prefix" || fail "the raylib built in $prefix still saves F12 screenshots itself"
fi
printf '%s\n' "$prefix"
