#!/usr/bin/env bash
# The ./pegfall launcher on a stand-in clone: its set-up script, cmake and game are stubs that
# record what they were given, so the test needs no build. Checks that the launcher finds its
# clone through a link to it, sets up and builds there, and runs the game in the caller's folder
# with the arguments exactly as given (spaces, leading dashes, empty ones, line breaks).
set -euo pipefail
launcher="$(cd "$(dirname "$0")/../.." && pwd)/pegfall"
work=$(mktemp -d "${TMPDIR:-/tmp}/pegfall-launcher.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "launcher_test: $*" >&2; exit 1; }

clone="$work/my clone"
mkdir -p "$clone/tools" "$clone/build/release/src/app" "$work/bin" "$work/caller" "$work/stubs"
cp "$launcher" "$clone/pegfall"
printf '#!/usr/bin/env bash\npwd > "%s/setup.dir"\n' "$work" > "$clone/tools/setup.sh"
printf '#!/usr/bin/env bash\necho "$PWD: $*" >> "%s/cmake.log"\n' "$work" > "$work/stubs/cmake"
# The game stub: its folder, then each argument on its own NUL-ended record.
printf '#!/usr/bin/env bash\npwd > "%s/game.dir"\nprintf "%%s\\0" "$@" > "%s/game.args"\n' "$work" "$work" \
  > "$clone/build/release/src/app/pegfall"
chmod +x "$work/stubs/cmake" "$clone/build/release/src/app/pegfall"
ln -s "$clone/pegfall" "$work/bin/pegfall"

args=(--state-file "state file.json" --script -odd.jsonl "" $'two\nlines')
(cd "$work/caller" && PATH="$work/stubs:$PATH" "$work/bin/pegfall" "${args[@]}") || fail "the launcher failed through a link"

[ "$(cat "$work/setup.dir")" = "$clone" ] || fail "set-up ran in $(cat "$work/setup.dir"), not in the clone"
grep -q "^$clone: --build --preset release" "$work/cmake.log" || fail "no build in the clone: $(cat "$work/cmake.log")"
[ "$(cat "$work/game.dir")" = "$work/caller" ] || fail "the game ran in $(cat "$work/game.dir"), not in the caller's folder"
mapfile -d '' given < "$work/game.args"
[ "${#given[@]}" -eq "${#args[@]}" ] || fail "the game got ${#given[@]} arguments, not ${#args[@]}"
for i in "${!args[@]}"; do
  [ "${given[$i]}" = "${args[$i]}" ] || fail "argument $i came as '${given[$i]}', not '${args[$i]}'"
done
echo "launcher_test: ok"
