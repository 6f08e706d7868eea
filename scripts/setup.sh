#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the program need, only when missing.
set -euo pipefail

packages=(
    # build; scdoc turns the manual pages' sources into man pages
    cmake g++ ninja-build pkg-config scdoc
    # platform and application
    qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-pdf-dev qt6-webengine-dev qt6-multimedia-dev
    qt6-httpserver-dev qt6-websockets-dev qt6-svg-dev qt6-image-formats-plugins libxkbcommon-dev libgl-dev
    libavformat-dev libavcodec-dev libavfilter-dev libswresample-dev libswscale-dev libavutil-dev
    libzip-dev libheif-dev libsqlite3-dev libcurl4-openssl-dev
    # zlib: the result check inflates a PNG page's image data
    zlib1g-dev
    # the conversion server: HTTP(S) on Boost.Beast, its own certificate, PostgreSQL for a job table shared
    # by several; cpp-httplib only for the tests' clients and stand-in servers
    libboost-dev libcpp-httplib-dev libssl-dev libpq-dev
    # office documents to PDF (Writer: DOC, DOCX, ODT, RTF; Calc: XLSX, ODS, CSV; Impress: PPTX, ODP),
    # and fonts for rendered documents
    libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui fonts-dejavu-core
    # photo details (EXIF) read, cleaned of the location and written into JPEG, PNG and WEBP results
    libexif-dev
    # Qt's own texts (dialog buttons) in the user's language, and glyphs for Japanese
    qt6-translations-l10n fonts-noto-cjk
    # tests and comparisons
    libgtest-dev ffmpeg poppler-utils xvfb xauth python3 man-db desktop-file-utils python3-gi
    # the fuzz harnesses: Debian's clang with libFuzzer and the sanitizers' runtimes
    clang libclang-rt-14-dev
    # the window under a screen reader's accessibility bus
    at-spi2-core dbus python3-pyatspi
    # a throwaway PostgreSQL cluster for the tests of several servers on one job table
    postgresql
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

# Node.js may come from elsewhere than Debian; only its commands matter.
if ! command -v npm >/dev/null 2>&1; then
    missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}" >&2
    if [ "$(id -u)" -ne 0 ]; then
        echo "setup: run as root to install packages" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# The S3-compatible server the object-storage tests run on loopback.
tools="$(cd "$(dirname "$0")/.." && pwd)/tools"
if [ ! -x "$tools/node_modules/.bin/s3rver" ]; then
    (cd "$tools" && npm ci --no-audit --no-fund --loglevel=error </dev/null)
fi
