#!/usr/bin/env bash
# `cmake --install` of a build puts the game where a desktop's menu finds it: the program on the PATH, a menu
# entry that starts it by name with its icon, and the icon as PNGs in the hicolor theme.
set -u
build="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cmake --install "$build" --prefix "$dir/usr" >"$dir/log" 2>&1 || { cat "$dir/log"; fail "cmake --install failed"; }
[ -x "$dir/usr/bin/quorvain" ] || fail "no bin/quorvain"
entry="$dir/usr/share/applications/quorvain.desktop"
[ -f "$entry" ] || fail "no menu entry"
grep -qx "Type=Application" "$entry" || fail "the entry is not an application"
grep -qx "Exec=quorvain" "$entry" || fail "the entry does not start quorvain"
grep -qx "Icon=quorvain" "$entry" || fail "the entry names no quorvain icon"
grep -q "^Categories=.*Game;" "$entry" || fail "the entry is not in the games menu"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry" || fail "desktop-file-validate"; fi
for size in 48 128 256; do
  png="$dir/usr/share/icons/hicolor/${size}x${size}/apps/quorvain.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the ${size}px icon is not a PNG"
  # Width and height from the IHDR chunk.
  w=$(od -An -tu4 --endian=big -j16 -N4 "$png" | tr -d ' '); h=$(od -An -tu4 --endian=big -j20 -N4 "$png" | tr -d ' ')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x${h}"
done
echo "ok: $(cd "$dir" && find usr -type f | sort | tr '\n' ' ')"
