#!/usr/bin/env bash
# Starts ZOVA from the build tree: the player window when it is built;
# otherwise the player without windows (`zova-cli play`) on the sources given
# (`make run ARGS="song.mp3 folder/"`) or on the last playlist; with nothing
# to play yet, the engine host reading instructions from the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -x build/bin/zova ]; then
  exec build/bin/zova "$@"
fi
data="${ZOVA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/zova}"
if [ $# -gt 0 ] || [ -s "$data/LastPlaylist.pls" ]; then
  exec build/bin/zova-cli play "$@"
fi
cat >&2 <<'TEXT'
Nothing to play yet: `make run ARGS="song.mp3 album/ list.m3u"` plays files,
folders, playlists or addresses (keys: space pause, n next, p previous,
s stop, + and - volume, q quit), and the playlist is kept for the next run.

Meanwhile, the ZOVA engine answers instructions typed here, one per line:
  *:__SYS__:NOP
  *:AG1:CREATECHANNEL:A
  [1]*500:__SYS__:NOP
End with Ctrl-D. `build/bin/zova-cli engine --help` tells more.
TEXT
exec build/bin/zova-cli engine "$@"
