# Two commands matter: `make run` and `make test`. Both install what is missing first.
BUILD    ?= build
SAMPLE   := $(BUILD)/sample
PREFIX   ?= /usr/local
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Debian 12 packages the build, the tests and the sample need.
PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libsdl2-dev libfontconfig-dev libmpv-dev libxcb1-dev libxcb-shm0-dev libxcb-screensaver0-dev libxcb-xfixes0-dev \
            libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation2 fonts-dejavu-core xvfb xauth \
            clang libclang-rt-14-dev ffmpeg mpv xdotool imagemagick x11-utils pulseaudio pulseaudio-utils sox unrtf \
            librsvg2-bin dpkg-dev lintian desktop-file-utils appstream groff-base weston xwayland qt6-wayland \
            quakespasm fteqcc iproute2 python3 openbox tesseract-ocr genisoimage xorriso bchunk libarchive-tools \
            shared-mime-info libglib2.0-bin libvorbis-dev vorbis-tools dbus-daemon

.PHONY: all deps configure build sample run run-demos run-video test bench install package clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    if [ "$$(id -u)" = 0 ]; then \
	        echo "Installing:" $$missing; \
	        apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	    else \
	        echo "Missing packages. Run:"; echo "  sudo apt-get install -y" $$missing; exit 1; \
	    fi; \
	fi

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

sample: build
	$(BUILD)/bin/makecd $(SAMPLE)

# The sample Quake is a Linux one; its stand-in engine logs how it was started to
# $(SAMPLE)/engine/engine-runs.log. CD=PATH (a folder or a disc image) is the CD instead of
# the sample's folder.
CD ?=
run: sample
	cd $(SAMPLE)/cd && GRIMVALE_QUAKE_ROOTS=$(abspath $(SAMPLE)) GRIMVALE_ENGINE=$(abspath $(SAMPLE))/engine/quakespasm \
	    XDG_CONFIG_HOME=$(abspath $(SAMPLE))/home/.config XDG_DATA_HOME=$(abspath $(SAMPLE))/home/.local/share \
	    $(abspath $(BUILD))/bin/grimvale $(if $(CD),--cd '$(abspath $(CD))')

# vantrel reads the demo folders beside itself: start it through a link placed among them.
run-demos: sample
	ln -sfn $(abspath $(BUILD))/bin/vantrel $(SAMPLE)/demos/vantrel
	cd $(SAMPLE)/demos && ./vantrel

run-video: sample
	$(BUILD)/bin/reelix /2 $(SAMPLE)/video/intro.avi

# -noreset: the display does not restart each time its last client leaves, which a test
# starting in that moment would meet as "could not connect to display".
test: sample
	xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, in $(BUILD)/package.
package: build
	cd $(BUILD) && cpack --config CPackConfig.cmake

bench: sample
	bash bench/run-all.sh $(BUILD)

clean:
	rm -rf $(BUILD)
