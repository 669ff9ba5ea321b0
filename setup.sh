#!/usr/bin/env bash
# Installs, only when missing, everything Tracewell needs to build and test on Debian 12.
# Safe to run again: when every package is present it returns at once.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config
  # clang with its sanitizer and libFuzzer runtimes, for the fuzz targets
  clang-14 libclang-rt-14-dev
  # test and benchmark frameworks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # a comma-decimal locale, so tests can prove numbers ignore the host's locale
  locales-all
  # product dependencies
  libxerces-c-dev libtinyxml-dev libantlr3c-dev antlr3 default-jre-headless
  libpng-dev zlib1g-dev libglu1-mesa-dev
  # platform layer dependencies
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra libpixman-1-dev libosmesa6-dev libsndfile1-dev
  # for benchmarks only: the reference FFT the FFT benchmark compares with,
  # libsndfile's converter, the host render benchmark's floor, and Cairo, the
  # floor of the DIB polyline benchmark
  libfftw3-dev sndfile-programs libcairo2-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
