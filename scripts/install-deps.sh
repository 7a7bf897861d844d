#!/usr/bin/env bash
# Installs the Debian packages a make target needs, and nothing the user did
# not ask for:
#   install-deps.sh run [PACKAGE...]   what building and running the program need
#   install-deps.sh test [PACKAGE...]  that, and the tools the tests use
# Further packages named after the set are installed too (clang for make sanitize).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

# Building and running the program.
run_pkgs=(
  cmake ninja-build g++ pkg-config make
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6opengl6-dev qt6-qpa-plugins
  libsodium-dev libcups2-dev libxcb1-dev
  fonts-liberation
)

# The tests, benchmarks and fuzz drivers: one package a line. The print and
# sound servers come below, as they need care on a user's desktop.
test_pkgs=(
  libgtest-dev libgmock-dev   # the unit tests
  libbenchmark-dev            # bench/
  python3                     # the desktop cases
  python3-pil                 # scripts/draw-images.py
  xvfb                        # the desktop cases' X server
  openbox                     # a window manager
  icewm                       # a second one, with a taskbar and a tray of its own
  trayer                      # a notification area
  imagemagick                 # import: the desktop cases' screen pictures
  xdotool
  x11-utils
  faketime                    # the alarm tests on a faked wall clock
  poppler-utils               # reads back printed pages
  cups-client
)

set_name=${1:-test}
case "$set_name" in
  run) pkgs=("${run_pkgs[@]}") ;;
  test) pkgs=("${run_pkgs[@]}" "${test_pkgs[@]}") ;;
  *) echo "install-deps.sh: run or test, not '$set_name'" >&2; exit 2 ;;
esac
shift || true
pkgs+=("$@")

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}
as_root() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

# The sound tests record what the program plays from a PulseAudio server of
# their own (its own runtime folder, no service). Where the user already has a
# sound server (PipeWire's PulseAudio service or PulseAudio), the PulseAudio
# package must not come in: it enables a user service and a login autostart
# that would fight that server for the user's sound socket. The tests then run
# a private copy of its server from the checkout (.cache/test-tools).
private_pulse=
if [ "$set_name" = test ]; then
  pkgs+=(pulseaudio-utils)
  if installed pulseaudio; then
    :
  elif installed pipewire-pulse || pactl info >/dev/null 2>&1; then
    private_pulse=$here/.cache/test-tools/pulseaudio
  else
    pkgs+=(pulseaudio)
  fi
fi

# The print tests start a cupsd of their own; the daemon's package must not
# leave a print service running that the user did not have.
new_cups=
if [ "$set_name" = test ] && ! installed cups-daemon; then
  new_cups=1
fi

missing=()
for p in "${pkgs[@]}"; do
  installed "$p" || missing+=("$p")
done
[ -n "$new_cups" ] && missing+=(cups-daemon)
if [ -n "$private_pulse" ] && [ ! -x "$private_pulse/usr/bin/pulseaudio" ]; then
  need_private_pulse=1
else
  need_private_pulse=
fi
[ ${#missing[@]} -eq 0 ] && [ -z "$need_private_pulse" ] && exit 0

export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -qq || true

if [ -n "$need_private_pulse" ]; then
  echo "Unpacking a private PulseAudio server for the sound tests into $private_pulse"
  tmp=$(mktemp -d)
  (cd "$tmp" && apt-get download -qq pulseaudio)
  rm -rf "$private_pulse"
  mkdir -p "$private_pulse"
  dpkg-deb -x "$tmp"/pulseaudio_*.deb "$private_pulse"
  # The libraries its server links; none of them starts anything.
  for dep in $(dpkg-deb -f "$tmp"/pulseaudio_*.deb Depends | tr ',' '\n' |
               sed -e 's/|.*//' -e 's/(.*)//' -e 's/ //g'); do
    case "$dep" in
      lib*-plugins) ;;
      lib*) installed "$dep" || missing+=("$dep") ;;
    esac
  done
  rm -rf "$tmp"
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
policy=${RZ_POLICY_RC_D:-/usr/sbin/policy-rc.d}  # another path only for its test
own_policy=
if [ -n "$new_cups" ] && [ ! -e "$policy" ]; then
  # Keeps the package from starting the print service while it installs.
  printf '#!/bin/sh\ncase "$1" in cups*) exit 101 ;; esac\nexit 0\n' | as_root tee "$policy" >/dev/null
  as_root chmod 755 "$policy"
  own_policy=1
fi
status=0
as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
[ -n "$own_policy" ] && as_root rm -f "$policy"
if [ -n "$new_cups" ] && command -v systemctl >/dev/null; then
  # A service the install enabled or started anyway (an existing policy let it).
  as_root systemctl disable --now cups.service cups.socket cups.path >/dev/null 2>&1 || true
fi
exit $status
