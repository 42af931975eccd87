# The two commands of the README. Each one installs what is missing, configures and builds.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps configure build run test bench clean web serve-web web-test bench-web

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

# The browser build: the static site goes into build-web/site.
web:
	@BUILD=$(BUILD) bash scripts/build-web $(JOBS)

WEB_PORT ?= 8080
serve-web: web
	@echo "Korvalo on http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops it)"
	@python3 -m http.server --bind 127.0.0.1 --directory build-web/site $(WEB_PORT)

# The web build played by script in headless Chromium.
web-test: build web
	@node tests/web/browserTest.mjs --site build-web/site --desktop $(BUILD)/korvalo --out build-web/browser-test

# Size, first-frame time and frame pacing of the web build in headless Chromium.
bench-web: web
	@node bench/web/webFigures.mjs --site build-web/site

clean:
	@rm -rf $(BUILD)
