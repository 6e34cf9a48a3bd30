#!/usr/bin/env bash
# Builds the attached-file benchmark and runs it on a generated file of the given size.
# usage: bench/attach/run.sh [megabytes]   (default 500; needs about three times that on /tmp)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_BUILD_BENCH=ON >/dev/null
nice cmake --build build --target bench-attach >/dev/null
exec "$(find build -name bench-attach -type f -perm -u+x | head -1)" "${1:-500}"
