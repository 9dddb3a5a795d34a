#!/usr/bin/env bash
# Builds the probes of the game layer's walls in the build tree given: a
# game file with its own headers builds; one including another game's
# header, or the shell's class, fails, and fails on that header.
set -uo pipefail
build="$1"
bad=0
probe() { cmake --build "$build" --target "$1" 2>&1; }

if ! out=$(probe np_probe_own_game); then
    echo "a game file with its own headers did not build:"; echo "$out"; bad=1
fi
for p in "np_probe_other_game:testGame/TestGameMain.hpp" "np_probe_shell_class:classes/Main.hpp"; do
    target=${p%%:*}; header=${p#*:}
    if out=$(probe "$target"); then
        echo "$target built: a game may include $header"; bad=1
    elif ! grep -q "$header" <<<"$out"; then
        echo "$target failed, but not on $header:"; echo "$out"; bad=1
    fi
done
exit $bad
