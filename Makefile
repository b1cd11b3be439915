# Thin driver over CMake. `make run` builds and starts ZOVA; `make test`
# builds and runs every test (see tools/run-tests.sh); `make fuzz` runs every
# fuzz target for a while (tools/run-fuzz.sh). Each installs what it needs
# first (Debian 12, apt-get as root or through sudo).

JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all deps build run test check bench fuzz install package clean

all: build

deps:
	@tools/install-deps.sh

build/build.ninja:
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps build/build.ninja
	cmake --build build -j $(JOBS)

# `make run ARGS="song.mp3 album/"` plays those sources.
# Relative names in ARGS are taken from the folder `make` was typed in.
run: build
	@ZOVA_RUN_DIR="$(PWD)" tools/run-player.sh $(ARGS)

test: deps
	@tools/run-tests.sh

# Main build and its tests only (the quick loop while developing).
check: deps
	@ZOVA_TEST_STAGES=main tools/run-tests.sh

bench: build
	@tools/run-benchmarks.sh

# Every fuzz target for FUZZ_SECONDS seconds each (60 by default), in the
# sanitizer build: `make fuzz FUZZ_SECONDS=600`.
fuzz: deps
	@tools/run-fuzz.sh

# `make install PREFIX=/opt/zova` (default /usr/local): the programs, the
# output libraries in lib/zova, the shipped data, the desktop entry, the
# AppStream metadata and the icons.
PREFIX ?= /usr/local
install: build
	cmake --install build --prefix "$(PREFIX)"

# A Debian package in build/ (zova_VERSION_ARCH.deb).
package: build
	cd build && cpack -G DEB

clean:
	rm -rf build build-asan build-tsan
