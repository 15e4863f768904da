# Thin wrapper over CMake. Everything builds into build/ (the sanitizer build into build-sanitize/).
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all configure build run test bench clean windows test-windows

all: build

configure:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/termflag

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	@set -e; for b in $(BUILD_DIR)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR)

# Windows: cross-built with mingw-w64 into build-windows/, tested under Wine (see README.md).
WINDOWS_BUILD_DIR ?= build-windows

windows:
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTERMFLAG_LINUX_REPLAY=$(abspath $(BUILD_DIR))/termflag-replay \
	  $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)

# The Linux build's replay tool is what the Windows one is compared with.
test-windows: build windows
	tests/win32/run_under_wine.sh ctest --test-dir $(WINDOWS_BUILD_DIR) --output-on-failure
