# Front door: `make run` and `make test` do their own set-up on a fresh machine.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DVELTO_WERROR=ON
endif

.PHONY: all deps build run test bench clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/lumen-yard

test: build
	@tests/session ctest --test-dir $(BUILD_DIR) --output-on-failure -j 2

bench: build
	@tests/session bench/run $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
