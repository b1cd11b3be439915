#!/usr/bin/env bash
# Starts ZOVA from the build tree: the player's windows when they are built
# and a display is there (X11, or Wayland through XWayland, which sets
# DISPLAY); otherwise the player without windows (`zova-cli play`) on the
# sources given
# (`make run ARGS="song.mp3 folder/"`) or on the last playlist; with nothing
# to play yet, the engine host reading instructions from the terminal.
set -euo pipefail
# Relative names are the user's: they resolve against the folder the command
# was typed in (`make run` passes it as ZOVA_RUN_DIR, since make may have
# changed folder with -C), not against the source tree.
from="${ZOVA_RUN_DIR:-$PWD}"
args=()
value_next=0
for a in "$@"; do
  if [ "$value_next" = 1 ]; then
    args+=("$a")
    value_next=0
    continue
  fi
  case "$a" in
    --device) args+=("$a"); value_next=1 ;;
    -* | /* | *://*) args+=("$a") ;;
    *)
      if [ -e "$from/$a" ] || [[ "$a" != *=* ]]; then
        args+=("$from/$a")
      else
        args+=("$a")  # a player parameter (splashscreen=..., execmd=...)
      fi
      ;;
  esac
done
set -- ${args[@]+"${args[@]}"}
cd "$(dirname "$0")/.."
if [ -x build/bin/zova ]; then
  if [ -n "${DISPLAY:-}" ]; then
    exec build/bin/zova "$@"
  fi
  echo "No display (DISPLAY is not set): playing in the terminal instead." >&2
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
