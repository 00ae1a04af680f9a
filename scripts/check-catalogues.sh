#!/usr/bin/env bash
# Checks that every text marked for translation in a folder's sources has a Japanese entry in that
# folder's catalogue, po/ja/<folder>.po (xgettext over the sources against the catalogue).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for folder in engine ui render pickers memo viewers search grid edit exchange design app; do
  [ -d "$folder" ] || continue
  mapfile -t sources < <(find "$folder" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) | sort)
  [ ${#sources[@]} -gt 0 ] || continue
  xgettext --language=C++ --from-code=UTF-8 --keyword=_ --keyword=wxTRANSLATE --keyword=wxPLURAL:1,2 \
    --keyword=wxGETTEXT_IN_CONTEXT:1c,2 -o "$work/$folder.pot" "${sources[@]}" 2>"$work/$folder.xgettext" ||
    { cat "$work/$folder.xgettext"; exit 1; }
  [ -s "$work/$folder.pot" ] || continue
  catalogue="po/ja/$folder.po"
  if [ ! -f "$catalogue" ]; then
    echo "$folder/ marks texts for translation but has no catalogue $catalogue"
    status=1
    continue
  fi
  # msgcmp reports each marked text that the catalogue lacks or leaves untranslated.
  if ! msgcmp "$catalogue" "$work/$folder.pot" 2>"$work/$folder.out"; then
    echo "$catalogue lacks an entry for texts marked in $folder/:"
    sed -n 's/^.*\.pot:\([0-9]*\): this message is used but not defined.*/\1/p' "$work/$folder.out" |
      while read -r line; do echo "  $(sed -n "$((line - 1))p" "$work/$folder.pot")"; done
    grep -v "this message is used but not defined\|warning: this message is not used\|fatal error" "$work/$folder.out" || true
    status=1
  fi
done
[ $status -eq 0 ] && echo "Every marked text has its Japanese entry."
exit $status
