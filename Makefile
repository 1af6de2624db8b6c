# The two set-up commands: `make run` and `make test`. Each installs what is missing first.
JOBS ?= $(shell nproc)
RUN_DIR := build/run
TEST_DIR := build/test
BENCH_DIR := build/bench
CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

FUZZ_SECONDS ?= 60

.PHONY: all deps run test bench fuzz build-run build-test clean

all: build-run

deps:
	@bash scripts/install-deps.sh

build-run: deps
	@cmake -S . -B $(RUN_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTARPUNCH_TESTS=OFF -DSTARPUNCH_BENCH=OFF >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS) --target starpunch

# Opens a window where there is a display; the game itself runs headless for a short
# demonstration (300 frames) where none shows anything, and says so.
run: build-run
	@$(RUN_DIR)/src/starpunch $(ARGS)

build-test: deps
	@cmake -S . -B $(TEST_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DSTARPUNCH_SANITIZE=ON -DSTARPUNCH_WERROR=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	@cd $(TEST_DIR) && ctest --no-tests=error --output-on-failure -j $(JOBS) --timeout 300

bench: deps
	@cmake -S . -B $(BENCH_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DSTARPUNCH_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target starpunch_bench
	@echo "machine-speed yardstick (SHA-1 of a request signature; figures scale with it):"
	@$(BENCH_DIR)/bench/starpunch_bench --benchmark_filter='^BM_Sha1Signature$$' 2>/dev/null | grep '^BM_'
	@SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(BENCH_DIR)/bench/starpunch_bench $(ARGS)

# Builds the fuzz targets with clang's libFuzzer and runs each for FUZZ_SECONDS, side by side.
fuzz:
	@bash scripts/install-deps.sh --fuzz || echo "make fuzz: clang could not be installed"
	@bash scripts/fuzz.sh $(FUZZ_SECONDS) $(JOBS)

clean:
	rm -rf build
