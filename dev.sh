#!/usr/bin/env bash
# Tracewell developer entry point.
#
#   ./dev.sh run            set up, build everything, run the main program
#   ./dev.sh test           set up, build everything, run every test
#   ./dev.sh test asan      the same, with AddressSanitizer and UBSan (build-asan/)
#   ./dev.sh test tsan      the same, with ThreadSanitizer (build-tsan/)
#   ./dev.sh build [asan|tsan]   set up and build only
set -euo pipefail
cd "$(dirname "$0")"

command="${1:-}"
variant="${2:-}"

case "$variant" in
  "")   build_dir=build;      sanitize="" ;;
  asan) build_dir=build-asan; sanitize=address ;;
  tsan) build_dir=build-tsan; sanitize=thread ;;
  *) echo "usage: $0 run|test|build [asan|tsan]" >&2; exit 2 ;;
esac

jobs="$(nproc 2>/dev/null || echo 2)"

build() {
  ./setup.sh
  cmake -S . -B "$build_dir" -G Ninja -DTRACEWELL_SANITIZE="$sanitize" >/dev/null
  cmake --build "$build_dir" --parallel "$jobs"
}

case "$command" in
  build)
    build
    ;;
  run)
    build
    host="$build_dir/platform/host/tracewell-host"
    if [ -x "$host" ]; then
      exec "$host" info
    else
      echo "Tracewell built in $build_dir/. The host program is not part of the build yet, so there is nothing to run."
    fi
    ;;
  test)
    build
    cd "$build_dir"
    export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
    exec ctest --output-on-failure --parallel "$jobs" --no-tests=error
    ;;
  *)
    echo "usage: $0 run|test|build [asan|tsan]" >&2
    exit 2
    ;;
esac
