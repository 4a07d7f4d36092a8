# make run  — install what is missing, build everything, start Quillon
# make test — install what is missing, build everything, run every test
# make package — build and check the Debian package (build-package/quillon_<version>_amd64.deb)
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build interface run test package clean

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory interface

interface:
	@if [ -f interface/package.json ]; then cd interface && npm run --silent build; fi

run: build
	@scripts/run.sh

test: build
	@scripts/test.sh

package: setup
	@$(MAKE) --no-print-directory interface
	@scripts/package.sh

clean:
	rm -rf $(BUILD) build-package interface/dist
