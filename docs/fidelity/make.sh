#!/usr/bin/env bash
# Writes one rich document as a Quillon document file, prints it to PDF with Quillon and with
# LibreOffice (the same file, read as RTF), and leaves a picture of the first page of each here.
#   docs/fidelity/make.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bin/quillon-fidelity" "$work"
cp "$work/rich.qdf" "$here/rich.qdf"
cp "$work/rich.qdf" "$work/rich.rtf"
soffice "-env:UserInstallation=file://$work/profile" --headless --convert-to pdf \
    --outdir "$work/lo" "$work/rich.rtf" >/dev/null 2>&1
pdftoppm -png -r 70 -f 1 -l 1 "$work/quillon.pdf" "$work/q"
pdftoppm -png -r 70 -f 1 -l 1 "$work/lo/rich.pdf" "$work/l"
cp "$work"/q-*1.png "$here/quillon-page1.png"
cp "$work"/l-*1.png "$here/libreoffice-page1.png"
echo "pages: Quillon $(pdfinfo "$work/quillon.pdf" | awk '/^Pages/{print $2}'), LibreOffice $(pdfinfo "$work/lo/rich.pdf" | awk '/^Pages/{print $2}')"
