# make test  - install missing packages, configure, build and run every test
# make run   - build and start the program (offscreen when there is no display)
# make test SANITIZE=1 - the same under AddressSanitizer and UBSan, built with clang, in build-asan/,
#                        less the program and its whole-program test programs
# make test SANITIZE=thread - the core suite's cases that start threads or processes (label
#                        "threads", tests/threaded.txt) under ThreadSanitizer, built with clang,
#                        in build-tsan/
#                        (no Qt side: the Qt libraries are not instrumented)
# make bench - build the benchmarks under bench/
# make bench-test - build the benchmarks with the plain build and run each once (label "bench")

SANITIZE ?=
# ccache keeps what three build kinds need well inside this, where its own default of 5 GB can
# fill a small disk across many runs.
export CCACHE_MAXSIZE ?= 2G
# Paths inside the checkout hash relative to it, so that a second checkout reuses the cache.
export CCACHE_BASEDIR ?= $(CURDIR)
JOBS ?= $(shell nproc)
ifeq ($(SANITIZE),1)
# The checked build is clang's, the shipped one g++'s: a fault that one compiler happens to
# resolve the other finds.
BUILD_DIR ?= build-asan
# The program and the test programs that run it whole are left out here: the plain suite runs
# them, and with them the suite would not fit CI's time on two cores.
CMAKE_FLAGS += -DQRB_SANITIZE=ON -DQRB_BUILD_PROGRAM=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
else ifeq ($(SANITIZE),thread)
BUILD_DIR ?= build-tsan
CMAKE_FLAGS += -DQRB_TSAN=ON -DQRB_BUILD_GUI=OFF -DQRB_FUZZ_REPLAY=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
else
BUILD_DIR ?= build
# The fuzz targets' corpora replay in the AddressSanitizer suite, where a reader's fault shows.
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQRB_FUZZ_REPLAY=OFF
endif

.PHONY: all deps configure build test bench bench-test run clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS); fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# ThreadSanitizer needs a fixed address-space layout, which a randomised one can break.
ifeq ($(SANITIZE),thread)
TEST_PREFIX := $(shell setarch $$(uname -m) -R true 2>/dev/null && echo setarch $$(uname -m) -R)
endif

test: build
	cd $(BUILD_DIR) && $(TEST_PREFIX) ctest --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks

bench-test: configure
	cmake -S . -B $(BUILD_DIR) -DQRB_BENCH_IN_TESTS=ON >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -L bench

# Without a display the program runs on Qt's offscreen platform.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target mixplan
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then export QT_QPA_PLATFORM=offscreen; fi; \
	  $(BUILD_DIR)/src/Mixplan/mixplan $(ARGS)

clean:
	rm -rf build build-asan build-tsan
