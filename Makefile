# Two commands set up everything: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# The sanitizer suite (`make test-asan`, `make soak`) and the fuzz build have folders of their own.
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
RELEASE_BUILD ?= build-release
FUZZ_SECONDS ?= 300
SANITIZERS = address,undefined,float-cast-overflow
# $(call configure,FOLDER,CMAKE OPTIONS)
configure = cmake -S . -B $(1) -G Ninja $(2) > $(1).configure.log 2>&1 || (cat $(1).configure.log; exit 1)

.PHONY: all deps configure build run test goldens test-asan fuzz-build fuzz soak bench tour format clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash tools/run-showcase.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# Makes the golden pictures (tests/goldens/<scene>.png) again from a tour of every scene; look at
# the changed pictures before committing them.
goldens: build
	@cd $(BUILD) && SHOWCASE_UPDATE_GOLDENS=1 ctest -R 'Golden' -j $(JOBS) --timeout 300 --output-on-failure

# The whole suite in a Debug build under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@$(call configure,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DSHOWCASE_SANITIZE=$(SANITIZERS))
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The libFuzzer programs (clang, sanitizers); `make fuzz` runs each for FUZZ_SECONDS (fuzz/README.md).
fuzz-build: deps
	@CC=clang CXX=clang++ $(call configure,$(FUZZ_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOWCASE_FUZZ=ON -DSHOWCASE_SANITIZE=$(SANITIZERS))
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

# Long headless runs under the sanitizers, and a Release run's memory over time (tools/soak.sh).
soak: deps
	@$(call configure,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DSHOWCASE_SANITIZE=$(SANITIZERS))
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target showcase
	@$(call configure,$(RELEASE_BUILD),-DCMAKE_BUILD_TYPE=Release)
	@cmake --build $(RELEASE_BUILD) -j $(JOBS) --target showcase
	@bash tools/soak.sh $(ASAN_BUILD) $(RELEASE_BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD) $(BUILD).configure.log \
		$(ASAN_BUILD).configure.log $(FUZZ_BUILD).configure.log $(RELEASE_BUILD).configure.log
