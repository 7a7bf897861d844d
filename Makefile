# make run: install what building and running need, build the program alone,
#   start it in the notes folder (RUN_DIR, notes/ by default; make clean never
#   touches it).
# make test: install that and the test tools, build everything, run every test.
# make sanitize: the same suite built with clang, AddressSanitizer and
#   UndefinedBehaviorSanitizer, in its own build folder (not part of make test).
# make bench: build, then time start-up (against xpad), a received Jotling and
#   the idle program (not part of make test); BEFORE=path/to/razozodi adds an
#   older build beside it.
# make fuzz: the fuzz targets built with clang's libFuzzer, each run for
#   FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600 FUZZ_TARGETS="datafile codec").
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
RUN_DIR ?= notes

.PHONY: deps deps-run program build run test sanitize bench fuzz clean

deps-run:
	@bash scripts/install-deps.sh run

deps:
	@bash scripts/install-deps.sh test

# The program and the pictures, help and licence beside it.
program: deps-run
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS) --target razozodi

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DRZ_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# The program keeps its Data folder under the folder it starts in. Notes an
# older make run left in $(BUILD)/Data move to the notes folder first.
run: program
	@mkdir -p $(RUN_DIR)
	@if [ -d $(BUILD)/Data ] && [ ! -e $(RUN_DIR)/Data ]; then \
	  echo "Moving the notes of $(BUILD)/Data to $(RUN_DIR)/Data"; mv $(BUILD)/Data $(RUN_DIR)/Data; \
	elif [ -d $(BUILD)/Data ]; then \
	  echo "Older notes stay in $(BUILD)/Data: move them out before make clean"; fi
	cd $(RUN_DIR) && $(abspath $(BUILD))/razozodi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

SAN_BUILD ?= build-sanitize
# Every finding stops the test; nonnull-attribute stays recoverable only so that
# scripts/ubsan-suppressions.txt can silence Qt's own.
SAN_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined \
  -fsanitize-recover=nonnull-attribute -fno-omit-frame-pointer
sanitize:
	@bash scripts/install-deps.sh test clang libclang-rt-14-dev
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRZ_TESTS=ON \
	  -DCMAKE_CXX_FLAGS="$(SAN_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SAN_FLAGS)"
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$(CURDIR)/scripts/ubsan-suppressions.txt \
	  ctest --output-on-failure -j $(JOBS) --timeout 900

RUNS ?= 5
BENCH_PROGRAMS = --program now=$(BUILD)/razozodi $(if $(BEFORE),--program before=$(BEFORE))

bench: build
	@bash scripts/install-deps.sh test python3-xlib xpad
	$(BUILD)/bench/bench_datafile
	$(BUILD)/bench/bench_saveall --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	$(BUILD)/bench/bench_saveall --big --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	$(BUILD)/bench/bench_bookeditor
	/usr/bin/python3 bench/startup.py $(BENCH_PROGRAMS) --runs $(RUNS) --big --wm openbox
	/usr/bin/python3 bench/receive.py $(BENCH_PROGRAMS) --runs $(RUNS)
	/usr/bin/python3 bench/idle.py $(BENCH_PROGRAMS) --runs $(RUNS)

fuzz:
	@bash scripts/install-deps.sh run clang libclang-rt-14-dev
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DRZ_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SAN_BUILD)
