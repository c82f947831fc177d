#!/usr/bin/env bash
# Checks of the installed game, run by CTest:
#   install_test.sh layout BUILD_DIR    cmake --install into a scratch prefix: the files where Debian
#                                       puts them, a valid menu entry and metadata, the icons, the manual
#   install_test.sh package BUILD_DIR   cpack builds the .deb, lintian checks it, dpkg -x unpacks it into a scratch root,
#                                       and the unpacked launcher starts the game headless to the menus
set -uo pipefail
what=$1
build=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/palmora-install-$what.XXXXXX")
game_pid=
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# expect DESCRIPTION COMMAND...: the command must succeed.
expect() {
  local what=$1
  shift
  if ! "$@"; then fail "$what"; fi
}

app_id=org.palmora.Palmora
sizes="16 22 24 32 48 64 128 256 512"

# Everything an installed prefix must hold, wherever it is.
check_layout() {
  local usr=$1
  expect "the launcher is executable" test -x "$usr/games/palmora"
  expect "the program sits off the PATH" test -x "$usr/lib/games/palmora/palmora"
  expect "the level catalogue is installed" test -s "$usr/share/games/palmora/data/levels/levels.lvl"
  expect "the font is installed" test -s "$usr/share/games/palmora/data/texts/ZOD.otf"
  expect "the window icon is installed" test -s "$usr/share/games/palmora/icon.ico"
  expect "the developers' notes stay out" test ! -e "$usr/share/games/palmora/data/texts/economy.md"
  expect "the man page is installed" test -s "$usr/share/man/man6/palmora.6.gz"
  local desktop="$usr/share/applications/$app_id.desktop"
  expect "the menu entry validates" desktop-file-validate "$desktop"
  grep -q '^Categories=Game;LogicGame;$' "$desktop" || fail "the menu entry's categories"
  for lang in de fr; do
    for key in GenericName Comment; do
      grep -q "^$key\[$lang\]=" "$desktop" || fail "the menu entry has no $key[$lang]"
    done
  done
  expect "the metadata validates" appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml"
  for size in $sizes; do
    local icon="$usr/share/icons/hicolor/${size}x${size}/apps/palmora.png"
    file -b "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
      fail "icon $size: $(file -b "$icon" 2>&1)"
  done
  local warnings
  warnings=$(zcat "$usr/share/man/man6/palmora.6.gz" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "the man page has warnings: $warnings"
}

case "$what" in
  layout)
    DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
      { cat "$scratch/install.log"; fail "cmake --install"; }
    check_layout "$scratch/root/usr"
    grep -qx "Exec=/usr/games/palmora" "$scratch/root/usr/share/applications/$app_id.desktop" ||
      fail "the menu entry starts the launcher by the installed path"
    version=$(cd / && "$scratch/root/usr/games/palmora" --version) || fail "palmora --version"
    [ "$version" = "Palmora 0.0.16" ] || fail "palmora --version said: $version"
    ;;

  package)
    (cd "$build" && cpack -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 ||
      { cat "$scratch/cpack.log"; fail "cpack"; exit 1; }
    debs=("$scratch"/out/palmora_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "one package, found: ${debs[*]}"; exit 1; }
    deb=${debs[0]}
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libsdl2 libpng16 libjpeg libvorbisfile libfreetype libc6 libstdc++6; do
      [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
    done
    [ "$(dpkg-deb -f "$deb" Section)" = "games" ] || fail "section games"
    # Every file under /usr and owned by root; nothing of the build (the simulator, the tests) inside.
    dpkg-deb -c "$deb" >"$scratch/contents"
    notroot=$(awk '$2 != "root/root"' "$scratch/contents" | head -3)
    [ -z "$notroot" ] || fail "files not owned by root: $notroot"
    awk '$6 !~ /^\.\/usr\// && $6 != "./" && $6 != "./usr/" { print }' "$scratch/contents" >"$scratch/outside"
    [ ! -s "$scratch/outside" ] || fail "files outside /usr: $(head -3 "$scratch/outside")"
    ! grep -qE 'palmora-sim|/test_|\.md$' "$scratch/contents" || fail "build leftovers in the package"
    [ "$(dpkg-deb -f "$deb" Package)" = "palmora" ] || fail "package name"
    # Debian's own checks of a package: file places, permissions, copyright, changelog, manual page.
    lintian --fail-on warning,error "$deb" >"$scratch/lintian.log" 2>&1 ||
      fail "lintian: $(grep -v 'root privileges' "$scratch/lintian.log")"

    dpkg-deb -x "$deb" "$scratch/root"
    check_layout "$scratch/root/usr"

    # The unpacked launcher, started from another folder as the menu entry would, with a fresh player
    # folder: the game must find all its data and reach the menus.
    home="$scratch/home"
    mkdir -p "$home/data" "$home/run"
    exec_line=$(sed -n 's/^Exec=//p' "$scratch/root/usr/share/applications/$app_id.desktop")
    [ "$exec_line" = /usr/games/palmora ] || { fail "the menu entry starts: $exec_line"; exit 1; }
    (cd "$home" && exec env HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
       "$scratch/root$exec_line") >"$scratch/game.log" 2>&1 &
    game_pid=$!
    for _ in $(seq 1 180); do
      grep -q '^music/title.ogg$' "$scratch/game.log" && break
      kill -0 "$game_pid" 2>/dev/null || break
      sleep 1
    done
    grep -q '^music/title.ogg$' "$scratch/game.log" || fail "the game did not reach the menus"
    sleep 2  # a few menu frames
    kill -TERM "$game_pid" 2>/dev/null
    wait "$game_pid"
    rc=$?
    game_pid=
    [ "$rc" -eq 0 ] || fail "the game ended with $rc"
    grep -q '^terminated by the system$' "$scratch/game.log" || fail "the game did not end by the signal"
    settings="$home/data/Palmora v-0-0-16/settings.txt"
    [ "$(sed -n 10p "$settings" | tr -d '\r')" = "0" ] ||
      fail "the menu background was never drawn (settings line 10: $(sed -n 10p "$settings" 2>&1))"
    problems=$(grep -iE 'error|fehler|missing|cannot|failed|not found' "$scratch/game.log")
    [ -z "$problems" ] || fail "the installed game reported: $problems"
    if [ "$failures" -gt 0 ]; then cat "$scratch/game.log"; fi
    ;;

  *)
    echo "usage: install_test.sh layout|package BUILD_DIR" >&2
    exit 2
    ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all $what checks passed"
