# Thin wrapper over CMake. `make run` builds the program alone and starts it; `make test`
# builds everything else and runs every test; `make bench` builds the benchmarks alone
# and runs them (BENCH_ARGS passes options, e.g. --benchmark_filter=Read). `make fuzz`
# builds the fuzz targets with clang and runs each FUZZ_SECONDS (default 300), or only
# those FUZZ_TARGETS names.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
FUZZ_TARGETS ?=
JOBS ?= $(shell nproc)
DEB_PACKAGES = g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
# Only the fuzz targets need these: clang and its libFuzzer runtime.
FUZZ_PACKAGES = clang libclang-rt-14-dev
# Only the test of the Qt windows under a real window manager needs these: a private X
# display, openbox, xprop and xwininfo to ask it, and xdotool to click and type on it.
# Without them that test is skipped.
WM_TEST_PACKAGES = xvfb openbox x11-utils xdotool

.PHONY: deps fuzz-deps wm-test-deps build run test test-asan bench fuzz clean

# Installs the Debian packages of $(1) that are missing (as root), or names them and
# fails; with a note $(3) it names them, adds the note and goes on.
install_missing = @missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	  else echo "missing Debian packages:$$missing (run 'make $(2)' as root)$(if $(3),: $(3))"; $(if $(3),true,exit 1); fi; \
	fi

deps:
	$(call install_missing,$(DEB_PACKAGES),deps)

fuzz-deps: deps
	$(call install_missing,$(FUZZ_PACKAGES),fuzz-deps)

wm-test-deps:
	$(call install_missing,$(WM_TEST_PACKAGES),wm-test-deps,the window-manager test is skipped)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target program
	./$(BUILD)/velta $(ARGS)

# ctest shows nothing of a skipped test: the window-manager test writes why it was
# skipped to this file of the build directory, shown after the run whatever its outcome.
WM_SKIP_REPORT = wm-test-skipped.txt
run_ctest = cd $(1) && rm -f $(WM_SKIP_REPORT) && { \
	VELTA_WM_SKIP_REPORT="$$PWD/$(WM_SKIP_REPORT)" ctest --output-on-failure -j $(JOBS); status=$$?; \
	if [ -f $(WM_SKIP_REPORT) ]; then cat $(WM_SKIP_REPORT); fi; exit $$status; }

test: build wm-test-deps
	$(call run_ctest,$(BUILD))

test-asan: deps wm-test-deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTA_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(call run_ctest,$(ASAN_BUILD))

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTA_BENCH=ON -DVELTA_TESTS=OFF
	cmake --build build-bench -j $(JOBS) --target velta_bench
	./build-bench/velta_bench $(BENCH_ARGS)

fuzz: fuzz-deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVELTA_FUZZ=ON -DVELTA_TESTS=OFF -DVELTA_QT=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench $(FUZZ_BUILD)
