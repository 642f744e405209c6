#!/usr/bin/env bash
# Builds the libFuzzer targets in a clang build of their own (build-fuzz/) and runs each
# for a short while (FUZZ_SEKUNDEN, 20 by default). Without clang it says so and ends
# without failure. A crash, a sanitizer report or a hang fails the run. "bauen" only
# builds them, "laufen" only runs what was built; no word does both.
set -euo pipefail
cd "$(dirname "$0")/.."
teil=${1:-}

sekunden=${FUZZ_SEKUNDEN:-20}
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, the fuzz targets are skipped"
  exit 0
fi

ziele="Monatsdatei Zeilencodierung Sicherung Sperrdatei Ordnerarbeit Programmsperre Wechselstand Zeigerdatei"
if [ "$teil" != laufen ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVELKORA_FUZZ=ON -DVELKORA_TESTS=OFF -DVELKORA_BENCH=OFF ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER}
  cmake --build build-fuzz --target $(for ziel in $ziele; do echo velkora_fuzz_$ziel; done) ${FUZZ_JOBS:+-j $FUZZ_JOBS}
fi
[ "$teil" = bauen ] && exit 0

# Side by side, each on a core of its own (each target is one process on one core): the
# run takes one target's time, not the sum. Each one's output is shown once all ended.
protokolle=$(mktemp -d)
pids=()
for ziel in $ziele; do
  korpus=build-fuzz/korpus/$ziel
  mkdir -p "$korpus"
  QT_QPA_PLATFORM=offscreen ./build-fuzz/bin/velkora_fuzz_$ziel "$korpus" tests/fuzz/korpus/$ziel \
    -max_total_time="$sekunden" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/"$ziel"- >"$protokolle/$ziel" 2>&1 &
  pids+=($!)
done
fehler=0
i=0
for ziel in $ziele; do
  status=0
  wait "${pids[$i]}" || status=$?
  i=$((i + 1))
  echo "fuzz: $ziel for ${sekunden}s"
  tail -n 15 "$protokolle/$ziel"
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $ziel failed (exit $status)" >&2
    fehler=1
  fi
done
rm -rf "$protokolle"
exit "$fehler"
