# Front door: `make run` and `make test` do their own set-up on a fresh machine.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DVELTO_WERROR=ON
endif

# Fuzzing (clang, libFuzzer) and the sanitizer build live in their own build folders.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 180
FUZZ_CI_SECONDS ?= 20
ASAN_BUILD_DIR ?= build-asan

.PHONY: all deps run-deps build run test bench clean fuzz-build fuzz fuzz-ci test-asan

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

# Every test, then a short fuzzing run of every parser target.
test: build
	@tests/session ctest --test-dir $(BUILD_DIR) --output-on-failure -j 2
	@$(MAKE) --no-print-directory fuzz-ci

bench: build
	@tests/session bench/run $(BUILD_DIR)

fuzz-build:
	@scripts/install-deps --fuzz
	@cmake -S fuzz -B $(FUZZ_BUILD_DIR) -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 >/dev/null
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)

# Every target for FUZZ_SECONDS from its seed corpus (fuzz/corpus/<target>/).
fuzz: fuzz-build
	@fuzz/run $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)

# The short run CI does.
fuzz-ci: fuzz-build
	@fuzz/run $(FUZZ_BUILD_DIR) $(FUZZ_CI_SECONDS)

# Unit and engine tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD_DIR) -DVELTO_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	@tests/sanitizers/run tests/session ctest --test-dir $(ASAN_BUILD_DIR) --output-on-failure -j 2 \
	  -R '^(url_|unit_|engine_)'

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_BUILD_DIR) $(ASAN_BUILD_DIR)
