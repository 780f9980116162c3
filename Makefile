# Front door: `make run` and `make test` do their own set-up on a fresh machine.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DVELTO_WERROR=ON
endif

.PHONY: all deps run-deps build run test bench clean

all: build

deps:
	@scripts/install-deps all

run-deps:
	@scripts/install-deps run

build: deps
	@cmake -S . -B $(BUILD_DIR) -DVELTO_BUILD_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The demo app, whose pages are packaged in the binary: it works offline.
# Only what it needs is installed and built (the tests are left out).
run: run-deps
	@cmake -S . -B $(BUILD_DIR) -DVELTO_BUILD_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target lumen-yard-demo
	$(BUILD_DIR)/lumen-yard-demo

test: build
	@tests/session ctest --test-dir $(BUILD_DIR) --output-on-failure -j 2

bench: build
	@tests/session bench/run $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
