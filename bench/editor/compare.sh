#!/usr/bin/env bash
# Runs the editor benchmark, then has LibreOffice open the same 100-page document and export it
# to PDF, for comparison when it is installed (it is not a dependency).
#   bench/editor/compare.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/bench_editor" "$work"

soffice=$(command -v soffice || command -v libreoffice || true)
if [ -z "$soffice" ]; then
    echo "LibreOffice: not installed, comparison skipped"
    exit 0
fi
elapsed() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    echo "($end - $start) * 1000" | bc
}
profile="-env:UserInstallation=file://$work/profile"
lo() { "$soffice" "$profile" --headless --convert-to "$1" --outdir "$work/lo" "${@:2}"; }
lo odt "$work/hundred.rtf" # first start: makes the profile
echo "LibreOffice, same document: start, open and close (to odt): $(elapsed lo odt "$work/hundred.rtf") ms"
echo "LibreOffice, same document: start, open and export to PDF: $(elapsed lo pdf "$work/hundred.rtf") ms"
echo "LibreOffice, start alone (an empty document to odt): $(printf '{\\rtf1 }' >"$work/empty.rtf"; elapsed lo odt "$work/empty.rtf") ms"
