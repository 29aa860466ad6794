#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-sqlite
  libzint-dev pxlib-dev libshp-dev mdbtools-dev libfreexl-dev
  # The .xlsx fixtures of the tests and benchmarks (the programs write their own).
  libxlsxwriter-dev
  # mdb-export and mdb-schema read back the Access files the tests write.
  mdbtools
  libzip-dev zlib1g-dev libdeflate-dev libminizip-dev libsane-dev sane-utils libemf2svg-dev libwmf-dev libcups2-dev libjpeg-dev
  libsqlite3-dev fonts-nanum fontconfig libfontconfig-dev libfreetype-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libzxing-dev
  poppler-utils xvfb xauth
  # A FUSE mount that refuses modes and owners for the list-save tests.
  bindfs fuse3
  # Run-time files that the libraries only recommend: libwmf's fonts, Qt's
  # Korean texts and window-system plugins, the fonts the tests pin.
  fonts-urw-base35 qt6-translations-l10n qt6-qpa-plugins fonts-dejavu-core
  # A TrueType face without a bold one (DejaVu Math TeX Gyre) for the outline tests.
  fonts-dejavu-extra
  # Fuzz harnesses (libFuzzer with clang).
  clang libclang-rt-14-dev llvm
  # A private CUPS server for the printing tests: the daemon, lpadmin, the
  # PDF filters and the cups-pdf backend with the ghostscript it calls;
  # ppdc makes the PPDs of CUPS's sample drivers (printers with borders).
  cups-daemon cups-client cups-filters printer-driver-cups-pdf ghostscript util-linux cups-ppdc
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
