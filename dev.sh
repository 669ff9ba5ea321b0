#!/usr/bin/env bash
# Tracewell developer entry point.
#
#   ./dev.sh run            set up, build only what the run uses (the plug-in module,
#                           the host program, the example signal), render the
#                           bundled example through the product and save its state
#   ./dev.sh test           set up, build everything, run every test, then the
#                           fuzz regression run (./dev.sh fuzz)
#   ./dev.sh test asan      the same, with AddressSanitizer and UBSan (build-asan/)
#   ./dev.sh test tsan      the same, with ThreadSanitizer (build-tsan/)
#   ./dev.sh build [asan|tsan]   set up and build only
#   ./dev.sh fuzz TARGET [SECONDS]  fuzz one reader (fuzz/, build-fuzz/) for a while
#                           (default 60 s); new inputs go to build-fuzz/corpus/,
#                           findings to build-fuzz/findings/
#   ./dev.sh fuzz           run every fuzz target once over its seed corpus
set -euo pipefail
cd "$(dirname "$0")"

command="${1:-}"
variant="${2:-}"

# The fuzz build (build-fuzz/, clang) with the targets named, or every target.
fuzz_targets=()
for dir in fuzz/corpus/*/; do fuzz_targets+=("$(basename "$dir")"); done

build_fuzz() {
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DTRACEWELL_FUZZ=ON >/dev/null &&
    cmake --build build-fuzz --parallel "$(nproc 2>/dev/null || echo 2)" --target "${@/#/fuzz_}"
}

# Every fuzz target once over its seed corpus; fails when any input fails.
fuzz_regression() {
  build_fuzz "${fuzz_targets[@]}" || return 1
  local target
  for target in "${fuzz_targets[@]}"; do
    echo "fuzz: $target over fuzz/corpus/$target"
    "build-fuzz/fuzz/fuzz_$target" -runs=0 -timeout=10 -rss_limit_mb=2048 "$PWD/fuzz/corpus/$target" || return 1
  done
}

if [ "$command" = fuzz ]; then
  ./setup.sh
  if [ -z "$variant" ]; then
    fuzz_regression
    exit
  fi
  if [ ! -d "fuzz/corpus/$variant" ]; then
    echo "usage: $0 fuzz [$(IFS='|'; echo "${fuzz_targets[*]}") [SECONDS]]" >&2
    exit 2
  fi
  build_fuzz "$variant"
  seconds="${3:-60}"
  mkdir -p "build-fuzz/corpus/$variant" "build-fuzz/findings/$variant"
  # Absolute paths: a target may change the working folder while it runs.
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$PWD/build-fuzz/findings/$variant/")
  if [ -f "fuzz/dict/$variant.dict" ]; then options+=(-dict="$PWD/fuzz/dict/$variant.dict"); fi
  exec "build-fuzz/fuzz/fuzz_$variant" "${options[@]}" "$PWD/build-fuzz/corpus/$variant" "$PWD/fuzz/corpus/$variant"
fi

case "$variant" in
  "")   build_dir=build;      sanitize="" ;;
  asan) build_dir=build-asan; sanitize=address ;;
  tsan) build_dir=build-tsan; sanitize=thread ;;
  *) echo "usage: $0 run|test|build [asan|tsan] | fuzz [TARGET [SECONDS]]" >&2; exit 2 ;;
esac

jobs="$(nproc 2>/dev/null || echo 2)"

# Builds the targets named, or everything.
build() {
  ./setup.sh
  cmake -S . -B "$build_dir" -G Ninja -DTRACEWELL_SANITIZE="$sanitize" >/dev/null
  cmake --build "$build_dir" --parallel "$jobs" ${1:+--target "$@"}
}

case "$command" in
  build)
    build
    ;;
  run)
    build tracewell-host tracewell_example
    # The bundled example: its signal (written by the build) rendered through
    # the product with the committed automation, then the state saved; then
    # the same signal rendered into an open editor, and its picture.
    host="$build_dir/platform/host/tracewell-host"
    out="$build_dir/examples/run"
    mkdir -p "$out"
    "$host" render --automate examples/automation.txt --save-state "$out/example.twck" \
      "$build_dir/examples/example.wav" "$out/example-rendered.wav"
    "$host" editor --snapshot "$out/editor.png" "$build_dir/examples/example.wav" >/dev/null
    echo
    echo "audio:  $out/example-rendered.wav"
    echo "curves: $out/example-rendered.wav.curves.csv"
    echo "state:  $out/example.twck (tracewell-host chunk load/compare read it)"
    echo "editor: $out/editor.png"
    ;;
  test)
    build
    # Suppressions name only lock orders shown safe; options given by the
    # caller come after the file.
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/support/tsan-suppressions.txt${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
    # Mesa's software rasteriser runs its own threads inside the uninstrumented
    # system library, where ThreadSanitizer sees only their locks and reports
    # races between them; under it, Mesa draws on the calling thread.
    if [ "$variant" = tsan ]; then export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"; fi
    # The leak check stays strict for our code; the file names only system
    # libraries' own allocations. Options given by the caller come after it.
    export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    status=0
    (cd "$build_dir" && ctest --output-on-failure --parallel "$jobs" --no-tests=error) || status=$?
    # The plain test run also replays every fuzz target's seed corpus.
    if [ -z "$variant" ]; then
      fuzz_regression || status=1
    fi
    exit "$status"
    ;;
  *)
    echo "usage: $0 run|test|build [asan|tsan] | fuzz [TARGET [SECONDS]]" >&2
    exit 2
    ;;
esac
