#!/usr/bin/env bash
# The page monkey's long form: the seeded random-input test of the board in Chromium with many
# actions and a fresh seed (MONKEY_SEED replays one). Prints the seed, and how many actions the
# board survived or the action it broke at with the ones before it.
#   bench/monkey.sh [actions, default 6000]
set -euo pipefail
cd "$(dirname "$0")/../tests/page"
MONKEY_ACTIONS="${1:-6000}" npx playwright test specs/monkey.spec.mjs --reporter=list
