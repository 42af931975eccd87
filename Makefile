# The two commands of the README. Each one installs what is missing, configures and builds.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps configure build run test bench bench-window bench-startup bench-first-frames clean fuzz-build fuzz soak web serve-web web-test bench-web

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_EXTRA) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Status 1 is the game's own "no display found", already said in one line.
run: build
	@$(BUILD)/korvalo $(ARGS); status=$$?; [ $$status -le 1 ] || exit $$status

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/korvalo_bench $(if $(FILTER),--benchmark_filter='$(FILTER)')

# libFuzzer targets for the document readers and the script parser, built with clang.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALO_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=3600 for a long run).
fuzz: fuzz-build
	@bash fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The monkey under ASan and UBSan for SOAK_EVENTS random events (a fresh seed each time,
# printed; KORVALO_MONKEY_SEED=N repeats one).
SOAK_EVENTS ?= 1000000
SOAK_BUILD ?= build-sanitize
soak:
	@$(MAKE) --no-print-directory build BUILD=$(SOAK_BUILD) CMAKE_EXTRA=-DKORVALO_SANITIZE=ON
	@cd $(SOAK_BUILD) && KORVALO_MONKEY_EVENTS=$(SOAK_EVENTS) SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ./tests/korvalo_tests --gtest_filter=Monkey.RandomInputAcrossEverySceneLeavesWholeDocuments

# The browser build: the static site goes into build-web/site.
web:
	@BUILD=$(BUILD) bash scripts/build-web $(JOBS)

WEB_PORT ?= 8080
serve-web: web
	@node tools/webpack/serve.mjs --site build-web/site --port $(WEB_PORT)

# The web build played by script in headless Chromium.
web-test: build web
	@node tests/web/browserTest.mjs --site build-web/site --desktop $(BUILD)/korvalo --out build-web/browser-test

# Size, first-frame times, idle CPU, document copies, frame pacing and Lighthouse's audit of the
# web build in headless Chromium.
bench-web: build web
	@bash scripts/install-lighthouse
	@node bench/web/webFigures.mjs --site build-web/site --desktop $(BUILD)/korvalo

clean:
	@rm -rf $(BUILD)

# Frame pacing, CPU and memory in a real window under Xvfb (scripts/bench-window).
bench-window: build
	@bash scripts/bench-window $(BUILD)

# The first frame after the tap that opens a match or a replay, and a replay track's slices,
# interleaved with an anchor build's when ANCHOR=DIR is given (scripts/bench-first-frames).
bench-first-frames: build
	@bash scripts/bench-first-frames $(BUILD) $(ANCHOR)

# Start-up as a process against a bare SDL start with one frame (scripts/bench-startup).
bench-startup: build
	@bash scripts/bench-startup $(BUILD)
