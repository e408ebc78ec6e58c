# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# What the fuzzing scripts share, sourced by scripts/ci.d/20-fuzz.sh (the
# gate: the corpus and a fixed run of each target) and scripts/fuzz-long.sh
# (long runs from random seeds): the build, the options of each target, one
# fuzzing process, and what is said of a failure. The caller sets `root`
# (the tree) and `work` (a scratch folder it removes).
# shellcheck shell=bash disable=SC2034,SC2154

fuzz_build=build/fuzz
fuzz_targets=(load_save catalogue_commands tellico_reader gcstar_reader)

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1

# Every target, with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
build_fuzzers() {
  "$root/scripts/deps.sh" fuzz
  cmake -S "$root" -B "$root/$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTOMEWISE_BUILD_FUZZ=ON -DTOMEWISE_SANITIZE=address,undefined \
    -DTOMEWISE_BUILD_UI=OFF -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_BENCH=OFF
  cmake --build "$root/$fuzz_build" -j "${TOMEWISE_FUZZ_BUILD_JOBS:-$(nproc)}" \
    --target load_save_fuzzer catalogue_commands_fuzzer tellico_reader_fuzzer gcstar_reader_fuzzer
}

# The options a target always gets.
target_options() {
  case "$1" in
    load_save) echo "-dict=$root/fuzz/load_save.dict" ;;
    tellico_reader | gcstar_reader) echo "-dict=$root/fuzz/xml_catalogue.dict" ;;
  esac
}

# The words that name a code path: "fast" is the widest the processor has,
# "portable" every fast path on its portable twin.
portable_setting() {
  case "$1" in
    fast) echo 0 ;;
    portable) echo 1 ;;
  esac
}

# run_target NAME PATH LOG [libFuzzer options and inputs...]: one fuzzing
# process, in the scratch folder, its crashes saved under
# $work/artifacts/NAME-PATH/.
run_target() {
  local name="$1" path="$2" log="$3"
  shift 3
  mkdir -p "$work/artifacts/$name-$path"
  # shellcheck disable=SC2046  # the options are words
  (cd "$work" && TOMEWISE_PORTABLE="$(portable_setting "$path")" \
    "$root/$fuzz_build/fuzz/${name}_fuzzer" $(target_options "$name") -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$work/artifacts/$name-$path/" "$@") >"$log" 2>&1
}

# report_failure NAME PATH LOG: the end of the log, then every input that
# made the target fail, and how to keep it.
report_failure() {
  local name="$1" path="$2" log="$3" artifact replayed
  tail -n 60 "$log"
  echo "The $name fuzzer failed on the $path code paths."
  # A replayed input is named by the line before its failure.
  replayed="$(grep -E '^Running: ' "$log" | tail -n 1 | sed 's/^Running: //')"
  if [ -n "$replayed" ]; then
    echo "The committed input ${replayed#"$root/"} made it fail."
    return
  fi
  echo "Inputs that made it fail (base64):"
  for artifact in "$work/artifacts/$name-$path"/*; do
    [ -e "$artifact" ] || continue
    echo "-- $(basename "$artifact")"
    base64 "$artifact"
  done
  local env=""
  [ "$path" = portable ] && env="TOMEWISE_PORTABLE=1 "
  cat <<EOF
To keep an input as a regression case, save its base64 above as input.b64 and:
  base64 -d input.b64 > fuzz/corpus/$name/WHAT-IT-HOLDS
  ${env}$fuzz_build/fuzz/${name}_fuzzer fuzz/corpus/$name/WHAT-IT-HOLDS
(the second line shows the failure). Fix its cause, add a unit test of the
behaviour, and commit the input with the fix: scripts/ci.d/20-fuzz.sh replays
every corpus input on both code paths on every run.
EOF
}
