# Sourced by play.sh and test.sh: makes sure the Debian packages named in the
# arguments are installed. As root it installs what is missing; otherwise it
# prints the one command to run and stops.
need_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local cmd="apt-get install -y --no-install-recommends ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get update && sudo $cmd" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    $cmd -qq
}

# What building and running the game needs.
PLAY_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libjpeg62-turbo-dev libcanberra-dev sound-theme-freedesktop)
# What the tests need on top of it. The end-to-end tests run the game
# under four window managers (xfwm4 with its panel, kwin with its own
# window decoration) and on the Wayland sessions of kwin and mutter
# through XWayland, each with a session bus, the accessibility bus read
# through pyatspi, and a PulseAudio server recorded with parec and
# measured with sox; one plays on Wayland itself (Qt's Wayland platform),
# one in the whole Xfce session, whose session manager (xfce4-session)
# saves the session and logs out, and one a whole game by ear, with the
# Orca screen reader.
# The benchmarks are built with the tests; their X helpers need xcb's
# Damage and XTEST extensions. The Debian package is built twice from a git
# clone, the second time under faketime, and checked by lintian and by
# hardening-check (only devscripts has it). clang-format checks the C++'s
# formatting.
# Every name here is one that Debian 12 and Debian 13 both have: where a
# package carries its version in its name (clang's run-time libraries),
# the unversioned name that follows the release's default is used.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev clang clang-format libclang-rt-dev python3-pil python3-numpy
    xvfb xauth openbox xdotool wmctrl imagemagick x11-utils desktop-file-utils appstream
    dpkg-dev file man-db
    xfwm4 xfce4-panel xfce4-session kwin-x11 kwin-style-breeze mutter kwin-wayland xwayland qt6-wayland
    dbus-daemon at-spi2-core python3-pyatspi orca
    pulseaudio pulseaudio-utils libcanberra-pulse sox
    git lintian devscripts faketime)

# Where the releases differ, the release is read from /etc/os-release
# (Debian 12 is VERSION_ID 12; a release still in testing has none). On
# Debian 13 KWin on X11 takes its shortcuts, Alt+Tab among them, from a
# daemon of its own, kglobalacceld, which Debian 12 lacks (its KWin starts
# kglobalaccel5 through the session bus). The end-to-end tests run the
# game in the desktops' shells of Debian 13 too, GNOME Shell 48 and Plasma
# 6.3 (KWin with plasmashell and its task manager); they are skipped on
# Debian 12, whose shells are older.
debian_release=$(. /etc/os-release && echo "${VERSION_ID:-}")
if [ "$debian_release" != 12 ]; then
    TEST_PACKAGES+=(kglobalacceld gnome-shell plasma-workspace plasma-desktop)
fi
