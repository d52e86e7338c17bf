#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package's files, checked without building anything:
#   check_package.sh files SOURCE_DIR BUILD_DIR PROGRAM [ATELIER]
#     the menu entries, AppStream metadata and manual pages of the station and
#     of the workshop as the build makes them: valid, and each manual page
#     names every option of its program's --help (the workshop's when ATELIER,
#     its program, is given and not empty);
#   check_package.sh deb SOURCE_DIR VERSION DEB_OR_FOLDER...
#     the newest vellacor_VERSION_*.deb found: its control fields and Depends,
#     every file it must install (the whole demo course and the teacher's
#     guide among them), and the same checks on the files it holds. With
#     VELLACOR_PACKAGE_ATELIER=1 (the workshop is in the build) the package
#     must also hold the workshop, its files and its libraries' packages.
#     Without a package: skipped (77).
set -euo pipefail

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# desktop-file-validate prints hints about choices (several main categories)
# that are no faults; anything else is one.
validate_desktop() {
  local out
  if ! out="$(desktop-file-validate "$1" 2>&1)"; then
    fail "desktop-file-validate $1: $out"
  elif grep -qv ': hint: ' <<<"$out"; then
    fail "desktop-file-validate $1: $out"
  fi
}

validate_metainfo() {
  local out
  out="$(appstreamcli validate --no-net "$1" 2>&1)" || fail "appstreamcli validate $1: $out"
}

# The page renders without a warning (as lintian checks it), and names every
# option the program's own help gives.
validate_manpage() {
  local page=$1 program=${2:-} out text option
  if command -v man >/dev/null; then
    out="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)" \
      || fail "man $page failed: $out"
    [ -z "$out" ] || fail "man $page warns: $out"
  fi
  text="$(zcat "$page")" || { fail "$page is no gzip file"; return; }
  for section in NAME SYNOPSIS OPTIONS 'EXIT STATUS' FILES; do
    grep -q "^\.SH \"\?$section\"\?\$" <<<"$text" || fail "$page has no $section section"
  done
  [ -n "$program" ] || return 0
  local options
  options="$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)"
  [ -n "$options" ] || fail "$program --help lists no option"
  text="${text//\\-/-}" # an option's dashes may be written \- in roff
  for option in $options; do
    grep -qF -- "$option" <<<"$text" || fail "$page does not describe $option"
  done
}

# check_png FILE SIZE: a PNG of SIZE by SIZE pixels.
check_png() {
  python3 - "$1" "$2" <<'EOF' || fail "$1 is not a $2-pixel PNG"
import struct, sys
data = open(sys.argv[1], 'rb').read(24)
size = int(sys.argv[2])
sys.exit(0 if data[:8] == b'\x89PNG\r\n\x1a\n' and struct.unpack('>II', data[16:24]) == (size, size) else 1)
EOF
}

check_files() {
  local source=$1 build=$2 program=$3 atelier=${4:-}
  validate_desktop "$source/packaging/io.github.vellacor.Vellacor.desktop"
  validate_desktop "$build/packaging/io.github.vellacor.Vellacor.Demo.desktop"
  validate_desktop "$source/packaging/io.github.vellacor.Vellacor.Atelier.desktop"
  validate_metainfo "$build/packaging/io.github.vellacor.Vellacor.metainfo.xml"
  validate_metainfo "$build/packaging/io.github.vellacor.Vellacor.Atelier.metainfo.xml"
  if [ -f "$build/packaging/vellacor.1.gz" ]; then
    validate_manpage "$build/packaging/vellacor.1.gz" "$program"
    validate_manpage "$build/packaging/vellacor-atelier.1.gz" "$atelier"
  else
    echo "no manual pages built (scdoc missing): not checked"
  fi
  # the workshop's icon, drawn at the sizes installed
  for size in 48 128 256; do
    check_png "$source/packaging/icons/vellacor-atelier-$size.png" "$size"
  done
}

# field NAME: a control field of the package.
field() { dpkg-deb -f "$deb" "$1"; }

check_deb() {
  local source=$1 version=$2
  shift 2
  local candidates=()
  for where in "$@"; do
    if [ -d "$where" ]; then
      candidates+=("$where"/vellacor_"$version"_*.deb)
    else
      candidates+=("$where")
    fi
  done
  deb=
  for c in "${candidates[@]}"; do
    [ -f "$c" ] || continue
    if [ -z "$deb" ] || [ "$c" -nt "$deb" ]; then deb=$c; fi
  done
  if [ -z "$deb" ]; then
    echo "no vellacor_${version}_*.deb in $*: skipped (make it with --target package)"
    exit 77
  fi
  echo "checking $deb"

  # control fields
  [ "$(field Package)" = vellacor ] || fail "Package is $(field Package)"
  [ "$(field Version)" = "$version" ] || fail "Version is $(field Version), the project is $version"
  [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
  [ "$(field Section)" = education ] || fail "Section is $(field Section)"
  grep -qE '^[^<]+ <[^@> ]+@[^@> ]+>$' <<<"$(field Maintainer)" || fail "Maintainer is '$(field Maintainer)'"
  [ "$(field Description | wc -l)" -ge 3 ] || fail "no long description"
  local depends
  depends="$(field Depends)"
  # what the program links (found by dpkg-shlibdeps), and what it runs or loads
  for p in libqt6webenginecore6 libqt6webenginewidgets6 libqt6widgets6 libmpg123-0 libsdl2-2.0-0 \
    libsoundtouch1 libqt6webenginecore6-bin fonts-liberation fonts-dejavu-core; do
    grep -qE "(^|, )$p( |,|\$)" <<<"$depends" || fail "Depends lacks $p: $depends"
  done
  local atelier=${VELLACOR_PACKAGE_ATELIER:-0}
  if [ "$atelier" = 1 ]; then
    # the workshop's decoders and encoder, found by dpkg-shlibdeps (any soname)
    for p in 'libavformat[0-9]+' 'libavcodec[0-9]+' 'libswresample[0-9]+' 'libavutil[0-9]+' libmp3lame0; do
      grep -qE "(^|, )$p( |,|\$)" <<<"$depends" || fail "Depends lacks $p: $depends"
    done
  fi

  # the files, owned by root
  local listing paths
  listing="$(dpkg-deb -c "$deb")"
  paths="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|')"
  [ -z "$(awk '$2 != "root/root"' <<<"$listing")" ] || fail "files not owned by root"
  grep -qE '^-rwxr-xr-x .* \./usr/bin/vellacor$' <<<"$listing" || fail "no executable /usr/bin/vellacor"
  local share=/usr/share
  for f in \
    $share/applications/io.github.vellacor.Vellacor.desktop \
    $share/applications/io.github.vellacor.Vellacor.Demo.desktop \
    $share/metainfo/io.github.vellacor.Vellacor.metainfo.xml \
    $share/icons/hicolor/scalable/apps/vellacor.svg \
    $share/icons/hicolor/48x48/apps/vellacor.png \
    $share/icons/hicolor/128x128/apps/vellacor.png \
    $share/icons/hicolor/256x256/apps/vellacor.png \
    $share/man/man1/vellacor.1.gz \
    $share/doc/vellacor/copyright \
    $share/doc/vellacor/changelog.gz \
    $share/doc/vellacor/guide-enseignant.md \
    $share/doc/vellacor/content-folder.md; do
    grep -qxF "$f" <<<"$paths" || fail "the package lacks $f"
  done
  if [ "$atelier" = 1 ]; then
    grep -qE '^-rwxr-xr-x .* \./usr/bin/vellacor-atelier$' <<<"$listing" \
      || fail "no executable /usr/bin/vellacor-atelier"
    for f in \
      $share/applications/io.github.vellacor.Vellacor.Atelier.desktop \
      $share/metainfo/io.github.vellacor.Vellacor.Atelier.metainfo.xml \
      $share/icons/hicolor/scalable/apps/vellacor-atelier.svg \
      $share/icons/hicolor/48x48/apps/vellacor-atelier.png \
      $share/icons/hicolor/128x128/apps/vellacor-atelier.png \
      $share/icons/hicolor/256x256/apps/vellacor-atelier.png \
      $share/man/man1/vellacor-atelier.1.gz; do
      grep -qxF "$f" <<<"$paths" || fail "the package lacks the workshop's $f"
    done
  else
    echo "the workshop is not in this build: its files are not required"
  fi
  while IFS= read -r -d '' f; do
    grep -qxF "$share/vellacor/demo/${f#"$source/demo/"}" <<<"$paths" || fail "the package lacks the demo's ${f#"$source/demo/"}"
  done < <(find "$source/demo" -type f -print0)

  # what the files say
  root="$(mktemp -d)"
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root"
  local apps=$root$share/applications
  validate_desktop "$apps/io.github.vellacor.Vellacor.desktop"
  validate_desktop "$apps/io.github.vellacor.Vellacor.Demo.desktop"
  grep -qx 'Exec=vellacor --choose-folder %f' "$apps/io.github.vellacor.Vellacor.desktop" \
    || fail "the main entry does not run vellacor --choose-folder %f"
  grep -qx 'MimeType=inode/directory;' "$apps/io.github.vellacor.Vellacor.desktop" \
    || fail "the main entry is not offered on folders"
  local demo
  demo="$(sed -n 's/^Exec=vellacor //p' "$apps/io.github.vellacor.Vellacor.Demo.desktop")"
  [ -f "$root$demo/lurn.ini" ] || fail "the demo entry's folder '$demo' is not the installed demo"
  validate_metainfo "$root$share/metainfo/io.github.vellacor.Vellacor.metainfo.xml"
  # the metadata with the files it names (its menu entry)
  local out
  out="$(appstreamcli validate-tree --no-net "$root" 2>&1)" || fail "appstreamcli validate-tree: $out"
  validate_manpage "$root$share/man/man1/vellacor.1.gz"
  for size in 48 128 256; do
    check_png "$root$share/icons/hicolor/${size}x$size/apps/vellacor.png" "$size"
  done
  grep -q '<svg ' "$root$share/icons/hicolor/scalable/apps/vellacor.svg" || fail "the SVG icon is no SVG"
  # the teacher's guide, as written in docs/
  cmp -s "$source/docs/guide-enseignant.md" "$root$share/doc/vellacor/guide-enseignant.md" \
    || fail "the package's guide-enseignant.md is not docs/guide-enseignant.md"
  if [ "$atelier" = 1 ]; then
    local entry=$apps/io.github.vellacor.Vellacor.Atelier.desktop
    validate_desktop "$entry"
    grep -qx 'Name=Vellacor Atelier' "$entry" || fail "the workshop's entry is not named Vellacor Atelier"
    grep -qx 'Exec=vellacor-atelier' "$entry" || fail "the workshop's entry does not run vellacor-atelier"
    grep -q '^Categories=Education;' "$entry" || fail "the workshop's entry is not under Education"
    grep -q '^Comment\[fr\]=' "$entry" || fail "the workshop's entry has no French comment"
    validate_metainfo "$root$share/metainfo/io.github.vellacor.Vellacor.Atelier.metainfo.xml"
    validate_manpage "$root$share/man/man1/vellacor-atelier.1.gz"
    for size in 48 128 256; do
      check_png "$root$share/icons/hicolor/${size}x$size/apps/vellacor-atelier.png" "$size"
    done
    grep -q '<svg ' "$root$share/icons/hicolor/scalable/apps/vellacor-atelier.svg" \
      || fail "the workshop's SVG icon is no SVG"
  fi
  echo "$(du -k "$deb" | cut -f1) KiB packed, $(field Installed-Size) KiB installed"
}

case ${1:-} in
  files) [ $# -eq 4 ] || [ $# -eq 5 ] || exit 2; check_files "$2" "$3" "$4" "${5:-}" ;;
  deb) [ $# -ge 4 ] || exit 2; check_deb "$2" "$3" "${@:4}" ;;
  *) echo "usage: $0 files SOURCE BUILD PROGRAM | deb SOURCE VERSION DEB_OR_FOLDER..." >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || { echo "$failures problem(s)" >&2; exit 1; }
echo "ok"
