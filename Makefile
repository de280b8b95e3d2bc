# The two entry points: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS  ?= $(shell nproc)
# Warnings are errors in `make test` (and stay so in that build directory); elsewhere the build
# directory keeps its setting, which is off in a fresh one.
WARNINGS_AS_ERRORS ?=
test: WARNINGS_AS_ERRORS = ON

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  $(if $(WARNINGS_AS_ERRORS),-DPILLOWICK_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS)) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

run: build
	@bash scripts/run-local.sh $(BUILD) $(ARGS)

bench: build
	@bash scripts/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD)
