#!/usr/bin/env bash
# Installs what is missing, builds the game and its data (not the tests and
# benchmarks: scripts/test.sh builds those) and starts it. Extra arguments go
# to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target game
exec ./build/zorvane "$@"
