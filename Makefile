# The two commands a newcomer needs: `make play` and `make test`.
# Both install missing Debian packages first (scripts/deps), then build.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: all deps configure build play test bench asan tsan fuzz format-check clean

all: build

deps:
	@./scripts/deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	./$(BUILD_DIR)/aislemob $(ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@set -e; for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# libFuzzer harnesses built with clang, each run for FUZZ_SECONDS (FUZZ_JOBS at once).
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz:
	@./scripts/deps --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@FUZZ_JOBS=$(FUZZ_JOBS) ./fuzz/run $(FUZZ_SECONDS)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# ThreadSanitizer over the tests that run code on several threads (see tests/CMakeLists.txt).
tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

# The sources match .clang-format (scripts/check-format --fix formats them).
format-check:
	@./scripts/deps --format
	@./scripts/check-format

clean:
	rm -rf build
