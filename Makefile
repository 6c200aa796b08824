# Palvinor desktop. On a fresh machine: `make run` or `make test`.
BUILD_DIR ?= build
RELEASE_DIR ?= build-release
PROFILE   ?= dev
JOBS      ?= 2

.PHONY: all setup ui configure build run test test-cpp test-ui test-e2e package test-package lint format bench fuzz clean

all: build

setup:
	@scripts/setup

ui: setup
	cd ui && PALVINOR_PROFILE=$(PROFILE) npm run --silent build

configure: ui
	cmake -S . -B $(BUILD_DIR) -DPALVINOR_PROFILE=$(PROFILE) >/dev/null

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	@scripts/run-dev $(BUILD_DIR)

# Lint first: a boundary or format slip fails in seconds, not after the twenty-minute run.
test: build
	@$(MAKE) --no-print-directory lint
	@scripts/test-all $(BUILD_DIR)

test-cpp: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

test-ui: setup
	cd ui && npm test --silent

test-e2e: build
	PALVINOR_APP=$(CURDIR)/$(BUILD_DIR)/src/palvinor PALVINOR_SANDBOX=$(CURDIR)/$(BUILD_DIR)/sandbox/palvinor-sandbox \
	  scripts/desktop-session node e2e/run.mjs browser app

# The Debian package of the release profile, built for the package manager (docs/packaging.md);
# its screenshots come from the dev build, which this builds first.
package: build
	@scripts/make-package $(RELEASE_DIR) $(BUILD_DIR)

test-package: package
	@scripts/check-package $(RELEASE_DIR)

lint: setup
	@scripts/check-includes
	cd ui && npm run --silent lint
	ui/node_modules/.bin/prettier --config ui/.prettierrc.json --check e2e
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format --dry-run --Werror

format: setup
	cd ui && npm run --silent format
	ui/node_modules/.bin/prettier --config ui/.prettierrc.json --write e2e
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

# libFuzzer targets in their own clang build (build-fuzz), 60 s each.
fuzz: setup
	@scripts/fuzz $(FUZZ_SECONDS)

bench: build
	@scripts/bench $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(RELEASE_DIR) build-fuzz build-asan build-tsan ui/dist
