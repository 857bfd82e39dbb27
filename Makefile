# Front door of the build: every target installs what is missing first.
PRESET ?= default
ARGS ?=

.PHONY: play test bench deps build asan clean format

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

clean:
	rm -rf build

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')
