#!/usr/bin/env bash
# The translators' catalogues (po/): the template tundrel.pot is extracted from the sources, the
# configuration and the desktop entry with GNU gettext's tools; one LANG.po per language.
#
#   bash scripts/i18n.sh update   extracts the template again and merges it into every LANG.po
#                                 (new messages come in untranslated, changed ones fuzzy)
#   bash scripts/i18n.sh check    fails naming each message a catalogue lacks, has not translated,
#                                 or translated with other placeholders, and when the template in
#                                 po/ is not the one the sources give
#   bash scripts/i18n.sh extract FILE   writes the template to FILE
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
po="$here/po"
python=/usr/bin/python3
[ -x "$python" ] || python=python3

extract() {
  local out=$1 work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  (cd "$here" && find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$work/files")
  (cd "$here" && xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr --keyword=TrN:1,2 \
      --keyword=TrNoop --add-comments=TRANSLATORS: --sort-by-file --no-wrap --package-name=Tundrel \
      --msgid-bugs-address="the Tundrel team" -o "$work/code.pot" -f "$work/files")
  (cd "$here" && xgettext --language=Desktop --keyword= --keyword=Name --keyword=GenericName --keyword=Comment \
      --no-wrap -o "$work/desktop.pot" dist/tundrel.desktop)
  (cd "$here" && "$python" tools/i18n/config_messages.py assets/config "$work/config.pot")
  msgcat --use-first --no-wrap --sort-by-file -o "$work/all.pot" "$work/code.pot" "$work/config.pot" "$work/desktop.pot"
  # The creation date would change the template at every run.
  sed -e '/^"POT-Creation-Date:/d' -e 's/charset=CHARSET/charset=UTF-8/' "$work/all.pot" > "$out"
}

case "${1:-}" in
  extract) extract "$2" ;;
  update)
    extract "$po/tundrel.pot"
    for file in "$po"/*.po; do
      msgmerge --quiet --update --backup=none --no-wrap "$file" "$po/tundrel.pot"
    done
    (cd "$po" && ls *.po | sed 's/\.po$//' | tr '\n' ' ' | sed 's/ $/\n/' > LINGUAS)
    echo "Template and $(ls "$po"/*.po | wc -l) catalogues updated; translate what 'check' names."
    ;;
  check)
    fresh=$(mktemp)
    trap 'rm -f "$fresh"' EXIT
    extract "$fresh"
    status=0
    if ! diff -q <(msgcat --no-location --sort-output "$fresh") <(msgcat --no-location --sort-output "$po/tundrel.pot") >/dev/null; then
      echo "po/tundrel.pot is not the template the sources give: run bash scripts/i18n.sh update"
      diff <(msgcat --no-location --sort-output "$po/tundrel.pot") <(msgcat --no-location --sort-output "$fresh") | grep '^[<>] msgid' | sed 's/^</removed:/; s/^>/added:/' || true
      status=1
    fi
    for file in "$po"/*.po; do
      msgfmt --check --output-file=/dev/null "$file" || status=1
    done
    "$python" "$here/tools/i18n/catalogue_check.py" "$po/tundrel.pot" "$po"/*.po || status=1
    exit $status
    ;;
  *) sed -n '2,12p' "$0"; exit 2 ;;
esac
