#!/usr/bin/env bash
# Fails on an #include that goes against the layer order of the code (README, "Layers"):
# - an engine folder includes only its own folder and the engine folders below it, in this order
#   (bottom first); a new engine folder must be given its place here;
# - the engine includes no game code, nothing includes app/, battle/framework includes no roster/.
set -euo pipefail
cd "$(dirname "$0")/.."
ENGINE_LAYERS=(core platform assets scene net input audio anim physics render ui testing)

declare -A RANK
for i in "${!ENGINE_LAYERS[@]}"; do RANK[${ENGINE_LAYERS[$i]}]=$i; done

failures=0
fail() {
  echo "check-layers: $1" >&2
  failures=$((failures + 1))
}

# One line per project include: file:line:included path.
includes() {
  grep -rnoE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+"[^"]+"' "$@" 2>/dev/null |
    sed -E 's/:\s*#\s*include\s+"/:/; s/"$//'
}

for dir in engine/*/; do
  folder=$(basename "$dir")
  [ -n "${RANK[$folder]+x}" ] || fail "engine/$folder has no place in the layer order (scripts/check-layers.sh)"
done

while IFS=: read -r file line target; do
  folder=${file#engine/}
  folder=${folder%%/*}
  case "$target" in
    engine/*/*)
      to=${target#engine/}
      to=${to%%/*}
      [ -n "${RANK[$folder]+x}" ] && [ -n "${RANK[$to]+x}" ] || continue
      if [ "${RANK[$to]}" -gt "${RANK[$folder]}" ]; then
        fail "$file:$line includes $target: engine/$folder is below engine/$to"
      fi
      ;;
    */*)
      top=${target%%/*}
      [ -d "$top" ] && [ "$top" != engine ] &&
        fail "$file:$line includes $target: the engine includes no game code"
      ;;
  esac
done < <(includes engine)

while IFS=: read -r file line target; do
  case "$target" in
    app/*) fail "$file:$line includes $target: nothing includes app/" ;;
  esac
done < <(includes engine data client battle roster collection lobby mansion devserver tests bench fuzz)

while IFS=: read -r file line target; do
  case "$target" in
    roster/*) fail "$file:$line includes $target: battle/framework includes no roster/" ;;
  esac
done < <(includes battle/framework)

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) against the layer order" >&2
  exit 1
fi
echo "check-layers: includes follow the layer order"
