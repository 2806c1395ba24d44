# The two commands of the README, plus the developer targets.
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
PREFIX ?= /usr/local

.PHONY: deps build play test clang layers ci bench tsan soak fuzz sounds screenshots install deb clean web serve-web test-web

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DK9_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

play: build
	@bash scripts/play $(BUILD)/k9patrol $(ARGS)

test: deps
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK9_SANITIZE=ON -DK9_BENCH=OFF >/dev/null
	@cmake --build $(TEST_BUILD) -j$(JOBS)
	@# A failed test gets two more runs: LeakSanitizer's tracer at times
	@# crashes at exit beside the software GL driver's threads after the test itself passed.
	@cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure --repeat until-pass:3 -j$(JOBS)

# The same code and tests under clang with the same warnings as errors, plain
# (no sanitizers, no optimisation) so it stays cheap beside the GCC build.
clang: deps
	@CC=clang CXX=clang++ cmake -S . -B build-clang -DK9_BENCH=OFF >/dev/null
	@cmake --build build-clang -j$(JOBS)
	@cd build-clang && ctest --output-on-failure -j$(JOBS)

# Dependencies between the layers point down only.
layers:
	@bash scripts/check-layers

# What CI runs: the layer check first (seconds), then both compilers.
ci: layers test clang

bench: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DK9_TESTS=OFF -DK9_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@$(BUILD)/k9_bench --benchmark_out=$(BUILD)/bench.json --benchmark_out_format=json
	@$(BUILD)/k9_workloads

tsan: deps
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK9_TSAN=ON -DK9_BENCH=OFF >/dev/null
	@cmake --build build-tsan -j$(JOBS)
	@cd build-tsan && ctest --output-on-failure -j$(JOBS) -R 'Thread|Tsan|Async'

# Three chaotic playthroughs of every level under ASan and UBSan: about half an
# hour of game time. Any error, leak or stuck level fails it.
soak: deps
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK9_SANITIZE=ON -DK9_BENCH=OFF >/dev/null
	@cmake --build $(TEST_BUILD) -j$(JOBS) --target k9patrol
	@for seed in 1 2 3; do \
	  dir=$$(mktemp -d); \
	  echo "soak round $$seed"; \
	  ASAN_OPTIONS=detect_leaks=1 $(TEST_BUILD)/k9patrol --headless --autoplay all --chaos --seed $$seed --data-dir $$dir || exit 1; \
	  rm -rf $$dir; \
	done

# Synthesises the sound effects and music into assets/audio/ (the files are kept in the repository).
sounds: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DK9_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target k9_soundgen
	@mkdir -p assets/audio
	@$(BUILD)/k9_soundgen assets/audio

# Each loader's fuzz target for FUZZ_SECONDS (default 60), starting from the
# seed corpus in tests/fuzz/corpus/NAME; what it finds lands in build-fuzz/.
# Needs clang's libFuzzer; not part of make test.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = levels tuning guns ad_sequence sandbox links prefs_rows
fuzz:
	@bash scripts/install-deps fuzz
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK9_FUZZ=ON -DK9_TESTS=OFF -DK9_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j$(JOBS) $(foreach t,$(FUZZ_TARGETS),--target $(t)_fuzz)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$t build-fuzz/found/$$t; \
	  echo "fuzz $$t for $(FUZZ_SECONDS) s"; \
	  (cd build-fuzz/found/$$t && ASAN_OPTIONS=detect_leaks=1 ../../$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    ../../corpus/$$t ../../../tests/fuzz/corpus/$$t 2>../../$$t.log) || { tail -40 build-fuzz/$$t.log; exit 1; }; \
	  grep -E "^Done|stat::number_of_executed_units" build-fuzz/$$t.log | tail -1; \
	done

# Every front-end screen at 1280x720, 2400x1080, 1024x768 and 720x1280, every
# level riding and on foot, and a contact sheet into build/screenshots/;
# `scripts/screenshots -h` tells how to pick screens and sizes.
screenshots: build
	@bash scripts/screenshots -b $(BUILD)/k9patrol -o $(BUILD)/screenshots $(WHAT)

# Installs the Release build under PREFIX (DESTDIR is honoured for staging).
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the Release build, written into $(BUILD)/.
deb: build
	@cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/k9patrol_*.deb

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-tsan build-fuzz build-clang

# The browser build: WebAssembly + WebGL 2 in build-web/ (index.html, .js, .wasm, .data).
WEB_BUILD ?= build-web
web:
	@bash scripts/web/build-deps $(WEB_BUILD)/deps
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DK9_WEB_DEPS=$(abspath $(WEB_BUILD))/deps >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j$(JOBS)
	@echo "web: $(WEB_BUILD)/index.html is ready; make serve-web serves it on http://127.0.0.1:8000/"

serve-web: web
	@cd $(WEB_BUILD) && python3 -m http.server 8000 --bind 127.0.0.1

# Builds the page, serves it on 127.0.0.1 and plays the first steps in headless Chromium.
test-web: web
	@node web/test/run.mjs $(WEB_BUILD) $(WEB_BUILD)/test-out
