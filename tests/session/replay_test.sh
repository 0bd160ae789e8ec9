#!/usr/bin/env bash
# Usage: replay_test.sh PROGRAM ARGUMENTS... The match must end soundly, and end the same when it is played again.
set -euo pipefail

play() { "$@" 2> >(grep '^error' >&2) | tee /dev/stderr | grep -o '"state_hash": "[0-9a-f]*"'; }

first=$(play "$@")
second=$(play "$@")
[[ $first == "$second" ]]
