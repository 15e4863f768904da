# Thin wrapper over CMake. Everything builds into build/ (the sanitizer build into build-sanitize/).
# Each target first installs the system packages it needs and the machine lacks
# (tools/install_packages.sh, with the set named in PACKAGES; a target's prerequisites inherit it).
# INSTALL_PACKAGES=: skips that, on a machine set up some other way: make test INSTALL_PACKAGES=:
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SANITIZE_DIR ?= build-sanitize
# The soak's length: full in `make soak`, shorter under the sanitizers, which run it about five
# times slower.
SOAK_PASSES ?= 200000
SANITIZE_SOAK_PASSES ?= 20000
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
INSTALL_PACKAGES = tools/install_packages.sh
PACKAGES = run

# Sanitizer reports go to files as well as failing the program, so that one from a program that
# runs inside a tmux pane, where no test sees its standard error, still fails the run.
SANITIZER_LOGS = $(abspath $(SANITIZE_DIR))/sanitizer-logs
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:exitcode=1:log_path=$(SANITIZER_LOGS)/asan \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:log_path=$(SANITIZER_LOGS)/ubsan \
	TERMFLAG_SOAK_PASSES=$(SANITIZE_SOAK_PASSES)
SOAK_SCRIPT = $(SANITIZE_DIR)/soak-$(SANITIZE_SOAK_PASSES).script

.PHONY: all configure build run test test-clang bench clean windows test-windows test-sanitize \
	soak fuzz install package test-package demo-recording web web-serve test-web bench-web

all: build

configure:
	@$(INSTALL_PACKAGES) $(PACKAGES)
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only termflag itself: the compiler, make and CMake are all it needs.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target termflag
	./$(BUILD_DIR)/termflag

# A test that finds no tool it needs fails rather than skips: the packages come first.
test: PACKAGES = test
test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS)

bench: PACKAGES = bench
bench: build
	@set -e; for b in $(BUILD_DIR)/bench/*_bench; do echo "== $$b"; $$b; done
	@echo "== bench/pass_summary.py"; python3 bench/pass_summary.py $(BUILD_DIR)

# The whole test suite again, built by clang instead of GCC (in build-clang/): the code is
# standard C++17 that more than one compiler takes, warnings included.
CLANG_DIR ?= build-clang
test-clang:
	@$(INSTALL_PACKAGES) test-clang
	cmake -S . -B $(CLANG_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)
	cmake --build $(CLANG_DIR) -j $(JOBS)
	ctest --test-dir $(CLANG_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# The whole test suite, the end-to-end programs in tmux included, and a replay of the soak's
# script by termflag-replay, all built with AddressSanitizer (leak detection on) and
# UndefinedBehaviorSanitizer; any report fails.
test-sanitize:
	@$(INSTALL_PACKAGES) test
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTERMFLAG_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	rm -rf $(SANITIZER_LOGS) && mkdir -p $(SANITIZER_LOGS)
	@status=0; \
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) || status=1; \
	$(SANITIZE_DIR)/tests/soak/write_soak_script $(SANITIZE_SOAK_PASSES) 1 $(SOAK_SCRIPT) && \
	$(SANITIZER_ENV) $(SANITIZE_DIR)/termflag-replay --script $(SOAK_SCRIPT) \
		--frames $(SANITIZE_SOAK_PASSES) --dump last --out $(SANITIZE_DIR)/soak-last-frame.txt || status=1; \
	if [ -n "$$(ls -A $(SANITIZER_LOGS))" ]; then \
		echo "Sanitizer reports:"; cat $(SANITIZER_LOGS)/*; status=1; \
	fi; \
	if [ $$status -eq 0 ]; then \
		echo "sanitizers: test suite and a $(SANITIZE_SOAK_PASSES)-pass replay clean"; \
	fi; \
	exit $$status

# The soak at full length, on the ordinary build.
soak: build
	TERMFLAG_SOAK_PASSES=$(SOAK_PASSES) ./$(BUILD_DIR)/tests/soak/soak_test

# Each libFuzzer target for FUZZ_SECONDS, built with clang into build-fuzz/.
fuzz:
	@$(INSTALL_PACKAGES) fuzz
	JOBS=$(JOBS) bash tests/fuzz/run_fuzzers.sh $(FUZZ_SECONDS)

# termflag, termflag-replay, their man pages and the README under PREFIX.
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package, termflag_<version>_amd64.deb in build/, its dependencies found by
# dpkg-shlibdeps.
package: PACKAGES = package
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# The package unpacked into a scratch root, its programs and man pages run from there, and lintian.
test-package: PACKAGES = package
test-package: package
	tools/test_package.sh $(BUILD_DIR)

# docs/termflag-demo.svg, the README's animated recording of a scripted session.
demo-recording: PACKAGES = demo
demo-recording: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target termflag-replay
	tools/demo/record.sh $(BUILD_DIR)/termflag-replay docs/termflag-demo.svg

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(CLANG_DIR) build-fuzz

# Windows: cross-built with mingw-w64 into build-windows/, tested under Wine (see README.md).
WINDOWS_BUILD_DIR ?= build-windows

windows: PACKAGES = windows
windows:
	@$(INSTALL_PACKAGES) $(PACKAGES)
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTERMFLAG_LINUX_REPLAY=$(abspath $(BUILD_DIR))/termflag-replay \
	  $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)

# The Linux build's replay tool is what the Windows one is compared with.
test-windows: PACKAGES = windows
test-windows: build windows
	tests/win32/run_under_wine.sh ctest --test-dir $(WINDOWS_BUILD_DIR) --output-on-failure

# The browser: termflag built as WebAssembly by emscripten (-O2, no threads) into build-web/, and
# the page around it, on xterm.js, in build-web/site/: static files that any web server serves as
# they are (see README.md). The tests drive the page in Debian's Chromium and compare its frames
# with the Linux build's replay tool.
WEB_BUILD_DIR ?= build-web
WEB_SITE_DIR = $(WEB_BUILD_DIR)/site
WEB_PORT ?= 8000
# Node.js does not search Debian's module folder, where emscripten's acorn is: found when the
# recipe runs, after the packages are in.
WEB_ENV = NODE_PATH="$$(dpkg -L node-acorn | sed -n 's,/acorn/package.json$$,,p' | head -n 1)$(if $(NODE_PATH),:$(NODE_PATH))"
WEB_NPM_STAMP = web/node_modules/.package-lock.json

$(WEB_NPM_STAMP): web/package.json web/package-lock.json
	cd web && npm ci --no-audit --no-fund
	touch $@

web: PACKAGES = web
web:
	@$(INSTALL_PACKAGES) $(PACKAGES)
	$(MAKE) $(WEB_NPM_STAMP)
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" $(CMAKE_FLAGS)
	$(WEB_ENV) cmake --build $(WEB_BUILD_DIR) --target termflag -j $(JOBS)
	rm -rf $(WEB_SITE_DIR)
	mkdir -p $(WEB_SITE_DIR)/xterm
	cp web/index.html web/page.css web/page.js $(WEB_BUILD_DIR)/termflag.js \
	  $(WEB_BUILD_DIR)/termflag.wasm $(WEB_SITE_DIR)/
	cp web/node_modules/@xterm/xterm/lib/xterm.js web/node_modules/@xterm/xterm/css/xterm.css \
	  web/node_modules/@xterm/xterm/LICENSE $(WEB_SITE_DIR)/xterm/

web-serve: web
	@echo "termflag: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_SITE_DIR) $(WEB_PORT)

# The page's tests, in headless Chromium; the replay comparison runs the Linux build's replay tool.
WEB_TEST_ENV = TERMFLAG_SITE=$(abspath $(WEB_SITE_DIR)) \
	TERMFLAG_REPLAY=$(abspath $(BUILD_DIR))/termflag-replay \
	TERMFLAG_ARTIFACTS=$(abspath $(WEB_BUILD_DIR))/test-artifacts

test-web: PACKAGES = test web
test-web: build web
	cd web && $(WEB_TEST_ENV) node --test tests/

# The page's frame rate, bytes per frame, download sizes and input-to-screen latency.
bench-web: web
	cd web && $(WEB_TEST_ENV) node bench/measure_page.mjs
