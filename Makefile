# Tobrel — the two commands: `make run` and `make test`. Both install what is missing first.
# nproc may report more cores than the machine's share; four jobs keep builds and tests quick.
JOBS ?= $(shell n=$$(nproc); [ $$n -gt 4 ] && n=4; echo $$n)
HOST ?= 127.0.0.1
PORT ?= 8080

# Seconds each fuzz target runs for: in `make test` (a regression fails there) and in `make fuzz`.
FUZZ_TEST_SECONDS ?= 5
FUZZ_SECONDS ?= 180
TRIAL_ROUNDS ?= 300
ASAN_CONFIG = -DCMAKE_BUILD_TYPE=Debug -DTOBREL_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++

.PHONY: run test build sim bench bench-web lighthouse lighthouse-accessibility dist web setup clean format fuzz trial

run: web
	tools/run-web $(HOST) $(PORT)

# Native build (g++), unit tests, the same tests built by clang++ under AddressSanitizer and
# UndefinedBehaviorSanitizer (so both compilers see the code with warnings as errors) with a
# few seconds of each fuzz target, then the web build and the browser tests.
test:
	tools/setup e2e
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOBREL_E2E=ON
	cmake --build build -j $(JOBS)
	cmake -S . -B build-asan $(ASAN_CONFIG) -DTOBREL_FUZZ_SECONDS=$(FUZZ_TEST_SECONDS)
	cmake --build build-asan -j $(JOBS)
	tools/build-web
	cd build-asan && ctest --output-on-failure -j $(JOBS) -E '^e2e\.'
	cd build && ctest --output-on-failure -j $(JOBS)

build:
	tools/setup
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

# A short scripted session in the terminal, through the scenario runner.
sim: build
	tools/demo-session

bench:
	tools/setup
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTOBREL_BENCH=ON -DTOBREL_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	build-bench/bench/tobrel-bench-frame
	build-bench/bench/tobrel-bench-pacing
	build-bench/bench/tobrel-bench-soak
	build-bench/bench/tobrel-bench-journal
	build-bench/bench/tobrel-bench-resonance

# Every fuzz target for FUZZ_SECONDS (in parallel, JOBS at a time), then the interrupted-save trial.
fuzz:
	tools/setup
	cmake -S . -B build-asan $(ASAN_CONFIG) -DTOBREL_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build build-asan -j $(JOBS)
	tools/fuzz $(JOBS)
	$(MAKE) trial

# The runner killed at random moments while it saves, alone and two at once on one folder;
# two runners changing different settings at once on one folder (two tabs); damaged files.
trial: build
	tools/save-trial $(TRIAL_ROUNDS)

web:
	tools/setup web
	tools/build-web

dist: web
	@echo "build/web/ is the static site: copy it to any web server."

bench-web:
	tools/setup e2e
	tools/build-web
	node tests/e2e/bench/bench-web.mjs

# Lighthouse's mobile performance audit of the site as `make run` serves it (not a test).
lighthouse:
	tools/setup e2e
	tools/build-web
	tools/lighthouse/run

# Lighthouse's accessibility audit of the main states (not a test).
lighthouse-accessibility:
	tools/setup e2e
	tools/build-web
	tools/lighthouse/run accessibility

format:
	find src tools tests bench -name '*.[ch]pp' | xargs clang-format -i

clean:
	rm -rf build build-asan build-bench
