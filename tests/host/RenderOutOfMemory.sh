#!/bin/sh
# tracewell-host render under an address-space limit: the smallest limit (in
# steps of 8 MiB) under which a short render in 32-sample blocks runs is
# found first; a render in blocks of a million samples, whose buffers need
# far more, must then end with "out of memory" and status 1, not a crash.
# Usage: RenderOutOfMemory.sh HOST SCRATCH-FOLDER
host="$1"
work="$2"
rm -rf "$work" && mkdir -p "$work" || exit 1
limit=65536
while :; do
  if (ulimit -v $limit && "$host" render --signal sine --seconds 0.1 "$work/small.wav") >/dev/null 2>&1; then break; fi
  limit=$((limit + 8192))
  if [ $limit -gt 4194304 ]; then echo "no limit up to 4 GiB lets a short render run"; exit 1; fi
done
said=$( (ulimit -v $limit && "$host" render --signal sine --seconds 0.1 --block max --max-quantum 1048576 \
  "$work/large.wav") 2>&1)
status=$?
echo "under ${limit} KiB: $said"
echo "status $status"
