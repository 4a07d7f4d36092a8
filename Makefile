# make run  — install what is missing, build everything, start Quillon
# make test — install what is missing, build everything, run every test
# make package — build everything, then make and check the Debian package
#                ($(BUILD)/quillon_<version>_amd64.deb) from that same build
BUILD ?= build
JOBS ?= $(shell nproc)
# The one build in $(BUILD) is also the package's: Release with Debian's
# hardening flags and the /usr prefix. CMAKE_ARGS adds settings of your own
# (a compiler launcher, say).
CONFIGURE = -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DQUILLON_DEBIAN_FLAGS=ON $(CMAKE_ARGS)

.PHONY: setup build interface run test package clean

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) $(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory interface

interface:
	@if [ -f interface/package.json ]; then cd interface && npm run --silent build; fi

run: build
	@BUILD=$(BUILD) scripts/run.sh

test: build
	@BUILD=$(BUILD) scripts/test.sh

package: build
	@BUILD=$(BUILD) scripts/package.sh

clean:
	rm -rf $(BUILD) interface/dist
