#!/usr/bin/env bash
# Instructions per frame under callgrind, the slow core's proxy: the live
# aquarium's tick and frame at both sizes, and the worst frame of the
# screen-change tour at both sizes.
#   bench/scripts/instructions.sh BUILD_DIR [aquarium|tour|all]
# Only the measured frames are collected (the benchmarks toggle collection
# around them); instructions per frame are the collected total over the
# frames measured. The tour dumps each frame it measures; the worst is the
# largest dump.
set -euo pipefail
build=${1:?usage: instructions.sh BUILD_DIR [aquarium|tour|all]}
what=${2:-all}
bin="$build/bin/numberpond-bench"
[ -x "$bin" ] || { echo "no benchmark binary at $bin" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

collected() { # the Collected total of one callgrind output
    awk '/^(summary|totals):/ { print $2; exit }' "$1"
}

if [ "$what" = aquarium ] || [ "$what" = all ]; then
    for size in 'w:1024/h:768' 'w:1920/h:1080'; do
        valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/aq.%p" \
            "$bin" --benchmark_filter="BM_AquariumLive/paced:0/$size/" --benchmark_min_time=2 \
            --benchmark_format=json >"$out/aq.json" 2>"$out/aq.log" || { cat "$out/aq.log" >&2; exit 1; }
        total=$(collected "$(ls "$out"/aq.* | grep -v 'json\|log' | head -n 1)")
        calls=$(python3 -c "import json,sys; print(int(json.load(open('$out/aq.json'))['benchmarks'][0]['calls']))")
        printf 'live aquarium %-14s %6.2f M instructions a frame (%s frames)\n' "${size//[wh:]/}" \
            "$(python3 -c "print($total / $calls / 1e6)")" "$calls"
        rm -f "$out"/aq.*
    done
fi

if [ "$what" = tour ] || [ "$what" = all ]; then
    for size in '1024/768' '1920/1080'; do
        mkdir -p "$out/tour"
        # Idle time stretched by valgrind's slowdown, so drawing ahead gets
        # through as much between frames as it does at full speed.
        NP_TOUR_SLOWDOWN=40 NP_TOUR_DUMP=1 valgrind --tool=callgrind --collect-atstart=no \
            --callgrind-out-file="$out/tour/t.%p" "$bin" --benchmark_filter="BM_ScreenChangeOnce/$size/0" \
            >"$out/tour.log" 2>&1 || { tail -n 20 "$out/tour.log" >&2; exit 1; }
        best=0 name=
        for f in "$out"/tour/t.*; do
            n=$(collected "$f")
            [ -n "$n" ] && [ "$n" -gt "$best" ] && { best=$n; name=$(awk '/^desc: Trigger:/ { sub(/.*Client Request: /, ""); print; exit }' "$f"); }
        done
        printf 'screen change %-10s %6.2f M instructions in its worst frame (%s)\n' "${size/\//x}" \
            "$(python3 -c "print($best / 1e6)")" "$name"
        rm -rf "$out/tour"
    done
fi
