#!/usr/bin/env bash
# Instructions per block of bench_render_entry's two sides, counted by
# callgrind (exact and the same from run to run, unlike its times): the
# render entry (CEffectProcessRTAS::RenderCallback, everything it calls
# included) and the DSP object alone (RunDSPBlock), and their difference:
# what the entry does in front of the DSP object.
#
#   bench/render_entry_instructions.sh [BUILD_DIR] [CASE...]
#
# BUILD_DIR defaults to build; each CASE is a benchmark argument text,
# "mono:M/silent:S" for blocks without a control change,
# "AfterChange/mono:M/silent:S" for blocks after one and
# "Unchanged/mono:M/silent:S" for the entry's blocks without one at the
# delay the changes move about (what the blocks after a change are measured
# against; the entry alone) (default: the four cases without a change, the
# four after one, then the four unchanged), run for 20,000 blocks of 32
# samples. Needs valgrind.
set -euo pipefail

build="${1:-build}"
shift || true
cases=("$@")
if [ "${#cases[@]}" -eq 0 ]; then
  for kind in "" AfterChange/ Unchanged/; do
    for layout in mono:0/silent:0 mono:1/silent:0 mono:0/silent:1 mono:1/silent:1; do cases+=("$kind$layout"); done
  done
fi
bench="$build/bench/bench_render_entry"
command -v valgrind >/dev/null || { echo "$0: needs valgrind (apt-get install valgrind)" >&2; exit 2; }
[ -x "$bench" ] || { echo "$0: no $bench (build it first)" >&2; exit 2; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# "AfterChange/mono:0/silent:0" -> "AfterChange/mono:0/silent:0",
# "mono:0/silent:0" -> "/mono:0/silent:0": what follows the side's name.
name_and_args() {
  case "$1" in
    AfterChange/* | Unchanged/*) printf '%s' "$1" ;;
    *) printf '/%s' "$1" ;;
  esac
}

printf '%-28s %12s %12s %12s\n' "instructions per block" entry "DSP alone" "in front"
for case in "${cases[@]}"; do
  out="$scratch/callgrind.out"
  valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='CEffectProcessRTAS::RenderCallback(*' --toggle-collect='*RunDSPBlock(*' \
    "$bench" --benchmark_filter="^BM_(RenderEntry|DSPAlone)$(name_and_args "$case")(/|\$)" --blocks=20000 >"$scratch/log" 2>&1 ||
    { cat "$scratch/log" >&2; exit 1; }
  # In the caller tree, each function's line ("*") follows its callers' ("<"),
  # which carry the call counts: inclusive instructions over calls.
  callgrind_annotate --inclusive=yes --tree=caller --show-percs=no --auto=no "$out" 2>/dev/null | awk -v name="$case" '
    function count(line,   n) {
      if (!match(line, /\([0-9,]+x\)/)) return 0
      n = substr(line, RSTART + 1, RLENGTH - 3); gsub(",", "", n); return n + 0
    }
    /^ *[0-9,]+ +< / { calls += count($0); next }
    /^ *[0-9,]+ +\* / {
      cost = $1; gsub(",", "", cost)
      if (calls == 0) { next }  # a part inlined from another file: already counted
      if ($0 ~ /CEffectProcessRTAS::RenderCallback\(/) { entry = cost / calls }
      else if ($0 ~ /RunDSPBlock\(/) { dsp = cost / calls }
      calls = 0; next
    }
    { calls = 0 }
    END {
      if (entry == 0 || (dsp == 0 && name !~ /^Unchanged\//)) { print "no counts for " name > "/dev/stderr"; exit 1 }
      if (dsp == 0) { printf "%-28s %12.0f %12s %12s\n", name, entry, "-", "-"; exit }
      printf "%-28s %12.0f %12.0f %12.0f\n", name, entry, dsp, entry - dsp
    }'
done
