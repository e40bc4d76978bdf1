#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Idempotent:
# only packages dpkg lacks are installed, and apt-get update runs once, only then.
set -euo pipefail

PACKAGES=(
  build-essential
  clang
  clang-format
  lld
  cmake
  ccache
  ninja-build
  pkg-config
  git
  libgtest-dev
  libgmock-dev
  googletest
  libbenchmark-dev
  nlohmann-json3-dev
  libsodium-dev
  libssl-dev
  libcurl4-openssl-dev
  libcpp-httplib-dev
  zlib1g-dev
  libfribidi-dev
  libboost-dev
  nodejs
  python3
  libsdl2-dev
  libsdl2-image-dev
  libsdl2-ttf-dev
  libharfbuzz-dev
  libfontconfig-dev
  fonts-dejavu-core
  libfreetype-dev
  libgl-dev
  libgl1-mesa-dri
  libglx-mesa0
  libegl-dev
  xvfb
  xauth
  libopenal-dev
  libsndfile1-dev
  libbullet-dev
  libzstd-dev
  libcairo2-dev
  libstb-dev
  libnotify-dev
)
# The socket.io test peer needs npm; a Node.js that brings its own npm (not Debian's build) conflicts with
# the Debian package, so it is only asked for when no npm is on the path.
if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
