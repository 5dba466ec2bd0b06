#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 the Imarok authors
# Installs a build into a temporary root (what the Debian package holds, under usr/) and checks
# the result: the program runs from there (its version and one render), the desktop entry, the
# metainfo, the MIME type and the manual page pass their tools, the bash completion completes.
# Usage: installed_tree_test.sh BUILD_DIR VERSION TEST_DATA_DIR
set -euo pipefail
build=$1
version=$2
data=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$tmp/usr" >/dev/null
usr=$tmp/usr
imarok=$usr/bin/imarok
app_id=org.imarok.Imarok

for file in \
  "share/applications/$app_id.desktop" \
  "share/metainfo/$app_id.metainfo.xml" \
  "share/mime/packages/$app_id.xml" \
  "share/icons/hicolor/scalable/apps/$app_id.svg" \
  "share/icons/hicolor/16x16/apps/$app_id.png" \
  "share/icons/hicolor/256x256/apps/$app_id.png" \
  "share/man/man1/imarok.1.gz" \
  "share/bash-completion/completions/imarok" \
  "share/zsh/vendor-completions/_imarok" \
  "share/doc/imarok/copyright" \
  "lib/systemd/user/imarok-watch@.service"; do
  [[ -s $usr/$file ]] || fail "not installed: $file"
done

got=$("$imarok" --version)
[[ $got == "imarok $version" ]] || fail "--version printed '$got'"

# One render from the installed program: a text layer onto a JPEG.
cat >"$tmp/layers.json" <<'JSON'
{"PicCfg":{"TotalLayer":"1","Layer1":{"PicType":"Txt","PicX":"2","PicY":"2","PicSize":"12",
"PicColor":"255","PicT_Type":"0","PicT_Mode":"0","PicT_TF":"WenQuanYi Micro Hei",
"PicT_Text":"installed","PicT_Tp":"255","PicP_Zoom":"Null","PicP_Rotate":"Null"}}}
JSON
"$imarok" render --layers "$tmp/layers.json" "$data/exif_orientation_6.jpg" -o "$tmp/out.png" \
  --quiet || fail "render from the installed tree"
[[ $(head -c 8 "$tmp/out.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
  fail "render wrote no PNG"

desktop-file-validate "$usr/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --no-color "$usr/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  fail "metainfo"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
  "$usr/share/metainfo/$app_id.metainfo.xml" || fail "metainfo without the project's licence"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$usr/share/doc/imarok/copyright" || fail "copyright not in Debian's copyright format"
update-mime-database "$usr/share/mime" >/dev/null 2>&1 || fail "MIME type"
[[ -s $usr/share/mime/application/x-imarok-scheme.xml ]] || fail "MIME type not registered"

warnings=$(zcat "$usr/share/man/man1/imarok.1.gz" | groff -man -ww -z -Tutf8 2>&1)
[[ -z $warnings ]] || fail "manual page: $warnings"
grep -q -- '\\-\\-shard' <<<"$(zcat "$usr/share/man/man1/imarok.1.gz")" ||
  fail "manual page without render's options"

# The bash completion offers render's options from its help, and the commands.
completion_of() {
  PATH="$usr/bin:$PATH" bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _imarok imarok "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$usr/share/bash-completion/completions/imarok" "$@"
}
[[ $(completion_of imarok rend) == render ]] || fail "completion of a command"
# (whole outputs taken first: grep -q ending early would break the pipe under pipefail)
grep -qx -- --shard <<<"$(completion_of imarok render --sh)" || fail "completion of render's options"
grep -qx jpg <<<"$(completion_of imarok render --format '')" || fail "completion of --format"
# Preset names complete from the folder where they are kept.
mkdir -p "$tmp/data/imarok/presets"
cp "$tmp/layers.json" "$tmp/data/imarok/presets/client proofs.json"
grep -qx 'client proofs' <<<"$(XDG_DATA_HOME=$tmp/data completion_of imarok render --preset cl)" ||
  fail "completion of --preset"
grep -q "^ExecStart=imarok watch --preset %I" "$usr/lib/systemd/user/imarok-watch@.service" ||
  fail "the watch service does not run the watch"
echo "installed tree: ok"
