#!/usr/bin/env bash
# Starts ZOVA from the build tree. Until the player window exists this is the
# headless engine host reading instructions from the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -x build/bin/zova ]; then
  exec build/bin/zova "$@"
fi
cat >&2 <<'TEXT'
ZOVA engine host: type one instruction per line, for example
  *:__SYS__:NOP
  [1]*:__SYS__:NOP
  *500:__SYS__:NOP
and end with Ctrl-D. `build/bin/zova-cli engine --help` tells more.
TEXT
exec build/bin/zova-cli engine "$@"
