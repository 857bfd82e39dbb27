# Front door of the build: every target installs what is missing first.
PRESET ?= default
ARGS ?=

.PHONY: play test bench deps build asan clean format layers

play: build
	./build/$(PRESET)/app/tenring $(ARGS)

test: build
	ctest --preset $(PRESET)

bench: build
	@for b in build/$(PRESET)/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

deps:
	@bash scripts/install-deps

build: deps
	@cmake --preset $(PRESET) > /dev/null
	cmake --build --preset $(PRESET)

asan:
	$(MAKE) test PRESET=asan

# Every include checked against the targets' links and the layer order
# (docs/architecture.md, "How the build holds the layers").
layers: deps
	@cmake --preset $(PRESET) > /dev/null
	python3 scripts/check_layers.py build/$(PRESET)

clean:
	rm -rf build

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

# Runs the fuzzers of the save-format reader and of the save-file container,
# FUZZ_SECONDS each (clang with libFuzzer), with the address and leak
# sanitizers: a run that leaks fails.
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz: deps
	cmake -S tools/fuzz/nrbf -B build/fuzz-nrbf -G Ninja -DCMAKE_CXX_COMPILER=clang++ > /dev/null
	ninja -C build/fuzz-nrbf fuzz_nrbf
	ASAN_OPTIONS=detect_leaks=1 build/fuzz-nrbf/fuzz_nrbf -detect_leaks=1 -max_total_time=$(FUZZ_SECONDS) -max_len=65536 build/fuzz-nrbf/corpus
	cmake -S tools/fuzz/save -B build/fuzz-save -G Ninja -DCMAKE_CXX_COMPILER=clang++ > /dev/null
	ninja -C build/fuzz-save fuzz_save
	ASAN_OPTIONS=detect_leaks=1 build/fuzz-save/fuzz_save -detect_leaks=1 -max_total_time=$(FUZZ_SECONDS) -max_len=262144 -rss_limit_mb=2048 build/fuzz-save/corpus
