#!/usr/bin/env bash
# Runs the libFuzzer harnesses of tests/fuzz, one at a time (the fuzz preset builds them).
#
#   scripts/fuzz.sh [TARGET|all] [SECONDS]   a campaign: SECONDS (default 300) or FUZZ_RUNS executions
#                                             (default 10 million), whichever comes first, per harness;
#                                             inputs that reach new code are merged into the corpus
#   scripts/fuzz.sh --ci [SECONDS]            every harness SECONDS (default 30) on a copy of its corpus;
#                                             the corpus stays as it is
#   scripts/fuzz.sh --minimise [TARGET|all]   keeps of a corpus its named seeds (reproducers among them)
#                                             and only those found inputs that add coverage to them
#
# A crash, a sanitizer report or a broken invariant fails the run; the reproducer is printed (base64)
# and kept under build/fuzz/artifacts/TARGET/. Rerun one with build/fuzz/fuzz/fuzz_TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bin="$root/build/fuzz/fuzz"
corpora="$root/tests/fuzz/corpus"
dicts="$root/tests/fuzz/dict"

mode=campaign
if [ "${1:-}" = "--ci" ]; then
    mode=ci
    shift
    target=all
    seconds=${1:-30}
elif [ "${1:-}" = "--minimise" ]; then
    mode=minimise
    target=${2:-all}
    seconds=0
else
    target=${1:-all}
    seconds=${2:-300}
fi

dictionary() {
    case "$1" in
        history_records|remote_config|server_reply|handoff_record) echo "$dicts/json.dict" ;;
        s3_reply) echo "$dicts/s3_reply.dict" ;;
        html_text) echo "$dicts/html_text.dict" ;;
        hand_over_url|file_name|id_matching) echo "$dicts/url.dict" ;;
        zip_extract) echo "$dicts/zip.dict" ;;
        ffmpeg_lines) echo "$dicts/ffmpeg_lines.dict" ;;
        server_form) echo "$dicts/server_form.dict" ;;
        route_matching) echo "$dicts/route_matching.dict" ;;
        picture_structure) echo "$dicts/picture_structure.dict" ;;
    esac
}

if [ "$target" = all ]; then
    targets=$(ls "$corpora")
else
    targets=$target
fi
for name in $targets; do
    if [ ! -x "$bin/fuzz_$name" ]; then
        echo "fuzz.sh: no harness $bin/fuzz_$name; build it with: cmake --preset fuzz && cmake --build --preset fuzz" >&2
        exit 2
    fi
done

# Leaks are reported too; the libraries' own process-wide allocations are the ones the tests know.
export ASAN_OPTIONS="detect_leaks=1:new_delete_type_mismatch=0:allocator_may_return_null=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

failed=()
for name in $targets; do
    artifacts="$root/build/fuzz/artifacts/$name"
    mkdir -p "$artifacts" "$scratch/$name"
    dict=$(dictionary "$name")
    options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$artifacts/" ${dict:+-dict="$dict"})
    log="$scratch/$name.log"
    started=$SECONDS
    if [ "$mode" = minimise ]; then
        # Found inputs are named by their hash; a seed written by hand, or a kept reproducer, has a name.
        kept="$scratch/$name/kept"
        mkdir -p "$kept"
        find "$corpora/$name" -maxdepth 1 -type f -regextype posix-extended ! -regex '.*/[0-9a-f]{40}' -exec cp {} "$kept/" \;
        set +e
        "$bin/fuzz_$name" -merge=1 -timeout=20 -rss_limit_mb=2048 ${dict:+-dict="$dict"} "$kept" "$corpora/$name" >"$log" 2>&1
        status=$?
        set -e
        if [ $status -eq 0 ]; then
            before=$(ls "$corpora/$name" | wc -l)
            rm -f "$corpora/$name"/*
            cp "$kept"/* "$corpora/$name/"
            echo "fuzz.sh: $name: $(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1), corpus $before -> $(ls "$corpora/$name" | wc -l) files" >&2
        else
            failed+=("$name")
            echo "fuzz.sh: $name FAILED while minimising (status $status)" >&2
            tail -40 "$log" >&2
        fi
        continue
    fi
    if [ "$mode" = ci ]; then
        cp -r "$corpora/$name" "$scratch/$name/corpus"
        set +e
        "$bin/fuzz_$name" "${options[@]}" "$scratch/$name/corpus" >"$log" 2>&1
        status=$?
        set -e
    else
        # New inputs go to a folder of their own and then only those that add coverage into the corpus.
        mkdir -p "$scratch/$name/new"
        set +e
        "$bin/fuzz_$name" "${options[@]}" -runs="${FUZZ_RUNS:-10000000}" "$scratch/$name/new" "$corpora/$name" >"$log" 2>&1
        status=$?
        set -e
        if [ $status -eq 0 ]; then
            "$bin/fuzz_$name" -merge=1 ${dict:+-dict="$dict"} "$corpora/$name" "$scratch/$name/new" >"$scratch/$name.merge" 2>&1 ||
                { cat "$scratch/$name.merge" >&2; status=1; }
        fi
    fi
    # A run that stops while it loads its corpus prints neither.
    stats=$(grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" | sed 's/stat:://; s/  */ /g' | tr '\n' ' ' || true)
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
    echo "fuzz.sh: $name: ${coverage:-no coverage line}, ${stats}corpus $(ls "$corpora/$name" | wc -l) files, $((SECONDS - started)) s" >&2
    if [ $status -ne 0 ]; then
        failed+=("$name")
        echo "fuzz.sh: $name FAILED (status $status)" >&2
        grep -vE '^#[0-9]+' "$log" | tail -80 >&2
        for crash in "$artifacts"/*; do
            [ -f "$crash" ] || continue
            echo "fuzz.sh: reproducer $crash ($(stat -c %s "$crash") bytes), base64:" >&2
            head -c 65536 "$crash" | base64 >&2
            echo "fuzz.sh: rerun with $bin/fuzz_$name $crash" >&2
        done
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: failed: ${failed[*]}" >&2
    exit 1
fi
