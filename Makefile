# The project's commands. Each one installs what is missing first (scripts/setup.sh),
# so `make run` and `make test` work on a fresh Debian 12 machine.

JOBS      ?= $(shell nproc)
BUILD     := build/default
CTEST_ARGS ?=
FUZZ_SECONDS ?= 30

.PHONY: all setup configure build run test asan tsan bench fuzz fuzz-long format format-check clean

all: build

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake --preset default >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/kvgui product

test: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure $(CTEST_ARGS)

asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build/asan -j $(JOBS) --output-on-failure $(CTEST_ARGS)

tsan: setup
	@cmake --preset tsan >/dev/null
	@cmake --build build/tsan -j $(JOBS)
	@TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/scripts/tsan.supp" ctest --test-dir build/tsan -j $(JOBS) --output-on-failure $(CTEST_ARGS)

bench: build
	@bash scripts/run-benchmarks.sh $(BUILD)/bin

fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	@bash scripts/run-fuzzers.sh build/fuzz/bin $(FUZZ_SECONDS)

# For release checks: every fuzz target for ten minutes.
fuzz-long:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=600

format:
	@git ls-files '*.c' '*.h' '*.cpp' '*.hpp' | xargs -r clang-format -i

# Fails, listing the files, when any source differs from what `make format` would write.
format-check: setup
	@git ls-files '*.c' '*.h' '*.cpp' '*.hpp' | xargs -r clang-format --dry-run --Werror 2>&1 | \
	  grep -o '^[^:]*:' | sort -u | sed 's/:$$/: not formatted (make format)/' | { ! grep . ; }

clean:
	@rm -rf build
