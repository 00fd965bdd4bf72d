# Ostrel: `make run` and `make test` do everything from a fresh Debian machine.
SHELL := /bin/bash
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
PORT ?= 4317
KILLS ?= 300
HOST_BUILD := build/host
SANITIZE_BUILD := build/host-sanitize
FUZZ_BUILD := build/fuzz
FUZZ_SECONDS ?= 600
FUZZ_SMOKE_SECONDS ?= 10

.PHONY: all setup page host build run test test-host test-sanitize test-page test-e2e test-window-e2e fuzz fuzz-build fuzz-smoke lint bench bench-scale package clean reliability test-reliability

all: build

setup:
	@scripts/setup.sh

page: setup
	npm run build:page

host: page
	cmake -S host -B $(HOST_BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DOSTREL_PAGE_DIR=$(CURDIR)/build/page
	cmake --build $(HOST_BUILD) -j $(JOBS)
	cp $(HOST_BUILD)/ostrel build/ostrel

build: host

# The window when a display exists, else serve mode on loopback.
run: build
	@if [[ -n "$$DISPLAY" || -n "$$WAYLAND_DISPLAY" ]]; then \
	  exec build/ostrel; \
	else \
	  echo "Pas d'affichage : mode serveur (ouvrez dans un navigateur l'adresse complète affichée ci-dessous, avec son jeton)"; \
	  exec build/ostrel --serve --port $(PORT); \
	fi

test: build
	$(MAKE) --no-print-directory test-host test-sanitize fuzz-smoke test-page test-e2e test-window-e2e test-reliability

test-host:
	cd $(HOST_BUILD) && ctest --output-on-failure

# The host's core and serve tests under AddressSanitizer and UBSan. The window
# and its tests stay out: they run the uninstrumented GTK/WebKitGTK stack with
# the whole page under Xvfb, minutes per case, for no project code of the core.
test-sanitize:
	cmake -S host -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DOSTREL_SANITIZE=ON -DOSTREL_WITH_WINDOW=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target ostrel_tests
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/host/sanitize.supp \
	  ctest --output-on-failure

fuzz-build:
	CXX=clang++ cmake -S host/fuzz -B $(FUZZ_BUILD)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS, one after another.
fuzz: fuzz-build
	scripts/fuzz.sh $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	scripts/fuzz.sh $(FUZZ_SMOKE_SECONDS)

test-page:
	npm run lint
	npx eslint e2e-window && npx prettier --check e2e-window
	npm run test:page

test-e2e:
	npx playwright test

# The same flows in the desktop window (WebKitGTK), driven by WebKitWebDriver.
test-window-e2e:
	xvfb-run -a -s "-screen 0 1280x800x24" npx vitest run --config e2e-window/vitest.config.ts

lint:
	npm run lint

bench: build
	scripts/bench.sh

bench-scale: build
	bench/scale.sh

# Crash durability: the window killed KILLS times while it saves; figures also
# in bench/results/reliability.txt.
RELIABILITY := xvfb-run -a -s "-screen 0 1280x800x24" python3 scripts/reliability/crash_harness.py --ostrel build/ostrel

reliability: build
	$(RELIABILITY) --kills $(KILLS) --out bench/results/reliability.txt

# The checks themselves first: a faked loss of each sort must be reported.
test-reliability:
	! $(RELIABILITY) --kills 1 --sabotage >build/reliability-sabotage.txt
	grep -q '^records lost: temperature 1; changed: 1$$' build/reliability-sabotage.txt
	grep -q '^photos acknowledged: [0-9]*, lost: 1,' build/reliability-sabotage.txt
	$(RELIABILITY) --kills 10

package: build
	cd $(HOST_BUILD) && cpack -G DEB

clean:
	rm -rf build
