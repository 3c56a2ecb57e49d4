# Thin wrapper over CMake. `make test` builds everything and runs every test,
# once in a normal build and once under AddressSanitizer + UBSan: in each,
# ctest (every test a process of its own), then every test program once
# whole and once shuffled (tests/run_programs.sh; QK_SHUFFLE_SEED=N repeats
# a shuffled order).
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)

.PHONY: all build run install test test-plain test-asan clean

all: build

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Starts KINREC on ./sample-data (made on the first run) as a sample
# operator; a second terminal running it works on the same files at once.
run: build
	sh apps/entry/data/run-sample.sh $(BUILD) sample-data

# Installs the programs, their data files and the start command qk-station
# under PREFIX (INSTALL.md): PREFIX/bin and the program directory
# PREFIX/lib/medacct.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	sh tests/run_programs.sh $(BUILD) $(JOBS)

test-asan:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQK_SANITIZE=ON -DQK_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)
	sh tests/run_programs.sh $(ASAN_BUILD) $(JOBS)

test: test-plain test-asan

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
