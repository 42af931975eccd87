# The two commands of the README. Each one installs what is missing, configures and builds.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps configure build run test bench bench-window clean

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
	@$(BUILD)/bench/korvalo_bench

clean:
	@rm -rf $(BUILD)

# Frame pacing, CPU and memory in a real window under Xvfb (scripts/bench-window).
bench-window: build
	@bash scripts/bench-window $(BUILD)
