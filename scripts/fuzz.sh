#!/usr/bin/env bash
# Builds the libFuzzer programs of the loaders with clang (the "fuzz" preset) and runs each
# for a while, starting from the shipped files. Crashes, sanitizer reports, hangs and inputs
# a loader takes silently land in build/fuzz/artifacts/<target>/.
# Usage: [JOBS=N] scripts/fuzz.sh [seconds per target, default 60] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  echo "clang++ is not installed; the seeded mutation run in CTest still covers every loader" >&2
  exit 0
fi
seconds="${1:-60}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(texts preferences encrypted_values remote_config game_config map pictures sounds relay_packets)
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}" --target fuzzers

seed_files() {
  case "$1" in
    texts) echo assets/Texts.csv ;;
    remote_config) echo assets/config/remote_config.json ;;
    game_config) echo assets/config/game.json ;;
    map) echo assets/maps/world.json ;;
    pictures) echo assets/pictures/pattern_land.png assets/pictures/icon_check.png ;;
    sounds) echo assets/sounds/selector_tick.wav ;;
    preferences) echo assets/config/remote_config.json ;;
    *) ;;
  esac
}

for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target"
  artifacts="build/fuzz/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  for f in $(seed_files "$target"); do cp -n "$f" "$corpus/" || true; done
  echo "== $target ($seconds s)"
  LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
    "build/fuzz/fuzz_$target" "$corpus" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
    -artifact_prefix="$artifacts/" -print_final_stats=1
done
