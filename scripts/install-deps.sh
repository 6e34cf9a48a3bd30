#!/usr/bin/env bash
# Installs every Debian package that Quillon's build, the program itself and its tests need.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-qpa-plugins libgl-dev
    # The program's icon is drawn once as an SVG and rendered in the icon theme's sizes.
    qt6-svg-dev
    qt6-pdf-dev libqpdf-dev qpdf
    libjpeg62-turbo-dev libsqlite3-dev sqlite3
    # The web page view's browser; its page process comes in the -bin package, which apt
    # only recommends. Without them the program builds and runs, offering to open the page in
    # the user's web browser instead.
    qt6-webengine-dev libqt6webenginecore6-bin
    # Login passwords are kept as Argon2id hashes.
    libsodium-dev
    fonts-liberation fonts-dejavu-core
    # Icons for toolbar commands where the desktop theme has none.
    adwaita-icon-theme
    # Metric-compatible stand-ins for Times New Roman, Arial, Calibri and Cambria, so documents
    # from Word keep their line breaks.
    fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea
    # Spelling as you type: the checker and the English dictionaries.
    libhunspell-dev hunspell-en-gb hunspell-en-us
    xvfb xauth poppler-utils
    # The install test checks the menu entry and the AppStream description with their
    # validators; the Debian package's dependencies are found by dpkg-shlibdeps (dpkg-dev).
    desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
