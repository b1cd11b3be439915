#!/usr/bin/env bash
# Installs exactly what ZOVA's build, tests, fuzz targets and benchmarks use
# on Debian 12. Idempotent: packages already present are skipped, so a second
# run costs one dpkg query.
set -euo pipefail

packages=(
  # toolchain (clang for the sanitizer, thread-safety and fuzz builds)
  locales
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  # test and benchmark frameworks; python3 checks JSON output in tests; a real
  # terminal (tmux) and ps/pgrep for the terminal player's tests
  libgtest-dev libgmock-dev libbenchmark-dev python3 tmux procps
  # user interface and rendering, and the X server, fonts and tools its tests use
  qt6-base-dev qt6-qpa-plugins qt6-image-formats-plugins libqt6opengl6-dev libgl-dev
  libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth x11-utils fonts-dejavu-core fonts-liberation2 fonts-wqy-microhei imagemagick xdotool
  # the desktop bus the player speaks on (MPRIS), and gdbus that drives it in tests
  dbus-daemon libglib2.0-bin
  # audio decoding and output
  libmpg123-dev libvorbis-dev libsndfile1-dev libopenmpt-dev libpulse-dev libasound2-dev
  # FFmpeg's decoders for FLAC, Opus, MP4 audio and WMA
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
  # network and digests; translation catalogues (msgfmt)
  libcurl4-openssl-dev libssl-dev gettext
  # fixture makers (sox, lame, oggenc, ffmpeg), a sound server for the
  # PulseAudio tests, and the peers of differential tests and benchmarks
  sox lame vorbis-tools ffmpeg pulseaudio mpg123 mpv eyed3 libtag1-dev libxml2-dev libpugixml-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

ensure_french_locale() {
  # One test pass runs under a French locale: numbers must keep ".".
  if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
    $sudo sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
  fi
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; fi
fi

if [ ${#missing[@]} -eq 0 ]; then
  ensure_french_locale
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ] && [ -z "$sudo" ]; then
  echo "install-deps: run as root or install sudo; missing: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_french_locale
