# QEL: `make test` and `make run` do all set-up on a fresh Debian machine.
BUILD_DIR   ?= build
RELEASE_DIR ?= build-release
FUZZ_DIR    ?= build-fuzz
# Three quarters of the processors: on a virtual machine whose processors
# share the host's cores, each step runs slower while its neighbours run. A
# clean `make test` on all 8 took 40.9 CPU-minutes, on 6 took 31.6, both in
# about 6 minutes.
JOBS        ?= $(shell n=$$(nproc); echo $$(( n > 3 ? n * 3 / 4 : n )))
MAKEFLAGS   += --no-print-directory
# New build folders use Ninja: a clean test build spends about two
# CPU-minutes less outside the compiler than with CMake's makefiles, which
# rescan every target's dependencies on each build. An existing folder keeps
# the generator it was made with.
export CMAKE_GENERATOR ?= Ninja
# In the test and fuzzing builds, the compilers, the linker and the other
# programs the build and the tests run (Ghostscript, ncgen) take their heap
# in transparent huge pages where the system hands them out on request: a
# compiler touches about a gigabyte in 4 kB pages otherwise, and a clean test
# build spent a sixth of its CPU time faulting them in. The sanitized
# programs keep their own allocator; the programs `make run` starts and the
# benchmarks run as users run them.
test fuzz: export GLIBC_TUNABLES := $(if $(GLIBC_TUNABLES),$(GLIBC_TUNABLES):)glibc.malloc.hugetlb=1

# Debian packages the build, the tests and the programs need.
PACKAGES := cmake ninja-build g++ clang clang-tools libclang-rt-14-dev make pkg-config lld \
	qt6-base-dev libgl-dev \
	libnetcdf-dev netcdf-bin libdap-dev \
	libgtest-dev libgmock-dev libbenchmark-dev \
	ghostscript zip unzip gzip tar locales xvfb xauth xdg-utils \
	fonts-dejavu-core fonts-liberation fonts-urw-base35 \
	python3 ferret-datasets gmt-common gmt-gshhg-low

.PHONY: deps test run bench fuzz clean

deps:
	@tools/install-deps.sh $(PACKAGES)

# Each long step says what it does before it starts. The build itself makes
# what the installation tree needs beyond data/ (the bathymetry grid from
# ferret-datasets, the sample collection) and says so as it makes it.

# Everything built with AddressSanitizer + UndefinedBehaviorSanitizer, then every test.
# The build also compiles each header of ours alone and each source outside
# its unity batch (cmake/CompileAloneCheck.cmake), so that an include a file
# forgot fails even where a batch or a precompiled header would hand it over.
# From clean the check costs about 4 CPU-minutes; once built, it compiles
# again only the units whose files changed. The benchmarks are built too, and
# each runs once on a small case, so that one that crashes fails a test.
# Clang builds this in about two thirds of the CPU time GCC needs at the same
# optimisation and with the same checks.
test: deps
	@echo "Configuring the sanitized test build in $(BUILD_DIR)/"
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DQEL_SANITIZE=ON -DQEL_BUILD_TESTS=ON -DQEL_BUILD_BENCH=ON -DQEL_CHECK_COMPILES_ALONE=ON
	@echo "Building everything, each header alone and each source outside its batch, in $(BUILD_DIR)/ with $(JOBS) jobs"
	@cmake --build $(BUILD_DIR) -j$(JOBS)
	@echo "Running every test suite with $(JOBS) jobs"
	@cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

# Optimised build without sanitizers of every program the menus start (the
# main program and the palette editor); starts the main program from the
# build's installation tree on the sample collection imported there.
run: deps
	@echo "Configuring the optimised build in $(RELEASE_DIR)/"
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DQEL_BUILD_TESTS=OFF
	@echo "Building the programs and their installation tree in $(RELEASE_DIR)/ with $(JOBS) jobs"
	@cmake --build $(RELEASE_DIR) -j$(JOBS) --target qel_programs qel_sample_collection
	@echo "Starting $(RELEASE_DIR)/qel/bin_lx/qelmp"
	$(RELEASE_DIR)/qel/bin_lx/qelmp $(RELEASE_DIR)/qel/samples/P16C.var

# The python modules of the peer scripts that `make bench` pairs our
# benchmarks with (bench/paired_rounds.py).
BENCH_PACKAGES := python3-numpy python3-pandas python3-netcdf4 python3-xarray python3-scipy

bench: deps
	@tools/install-deps.sh $(BENCH_PACKAGES)
	@echo "Configuring the optimised build with the benchmarks in $(RELEASE_DIR)/"
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DQEL_BUILD_TESTS=OFF -DQEL_BUILD_BENCH=ON
	@echo "Building everything in $(RELEASE_DIR)/ with $(JOBS) jobs"
	@cmake --build $(RELEASE_DIR) -j$(JOBS)
	@echo "Running the benchmarks"
	@cmake --build $(RELEASE_DIR) --target run_benchmarks

# Every fuzz target (fuzz/) for QEL_FUZZ_SECONDS each (default 60), built
# with clang and libFuzzer in its own build directory; crash inputs are kept
# under tests/data/fuzz-regressions/ for `make test` to replay.
fuzz: deps
	@echo "Configuring the fuzzing build in $(FUZZ_DIR)/"
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DQEL_FUZZ=ON -DQEL_BUILD_TESTS=OFF
	@echo "Building the fuzz programs in $(FUZZ_DIR)/ with $(JOBS) jobs"
	@cmake --build $(FUZZ_DIR) -j$(JOBS) --target qel_fuzzers
	fuzz/run_fuzzers.sh $(FUZZ_DIR) $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(RELEASE_DIR) $(FUZZ_DIR)
