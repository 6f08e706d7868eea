#!/usr/bin/env bash
# Sets up, builds and runs the main job: a conversion with the command line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release
# The main job: convert the sample recording to MP3 on this machine and print where it went.
./build/release/cli/vellumin convert resources/samples/sample.wav --to mp3
