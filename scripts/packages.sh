# Installs the Debian packages that a step needs when they are missing.
# Sourced by run.sh and test.sh.

# The build, and the Debian package that cpack makes of it (dpkg-dev, file).
BUILD_PACKAGES=(cmake g++ make qt6-base-dev libjpeg62-turbo-dev libcups2-dev pkgconf libudev-dev libxcb1-dev dpkg-dev file)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils x11-xserver-utils openbox imagemagick clang libclang-rt-dev
    desktop-file-utils appstream valgrind poppler-utils groff-base lintian dbus-daemon at-spi2-core python3-pyatspi
    cups-daemon cups-client orca locales umockdev libumockdev-dev polkitd libxml2-utils libglib2.0-bin udev
    xfwm4 xfce4-panel metacity tint2 wmctrl weston qt6-wayland qt6-gtk-platformtheme stress-ng)
# The further window managers of the desktop tests, and another program's
# window for them to stack the program's windows against.
TEST_PACKAGES+=(icewm mutter xterm)
# The font of the board photograph's silkscreen, which the test of the
# photograph's generator draws with.
TEST_PACKAGES+=(fonts-dejavu-extra)
# The check of the sources' formatting in CI (.ci/format-check.sh).
FORMAT_PACKAGES=(clang-format)
# The languages the tests also run in: the print tests compare with the print
# server's own words in the test's language.
TEST_LOCALES=(de_DE.UTF-8)

ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Generates the locales named that are not there yet (needs the locales package).
ensure_locales() {
    local missing=()
    local name
    for name in "$@"; do
        locale -a 2>/dev/null | grep -qix "$(sed 's/UTF-8/utf8/I' <<<"$name")" || missing+=("$name")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Generating locales: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    for name in "${missing[@]}"; do
        $sudo sed -i "s/^# *\($name .*\)/\1/" /etc/locale.gen
        grep -q "^$name " /etc/locale.gen || echo "$name UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    done
    $sudo locale-gen >/dev/null
}
