"""Checks the catalogues against the template: every message of the template is in every
catalogue, translated, not fuzzy, with as many plural forms as its language has and with the
placeholders of the English text. Names each fault; exits 1 when there is one."""

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import po_file  # noqa: E402


def placeholders(text):
    return sorted(set(re.findall(r"\{\d+\}", text)))


def check(template_path, catalogue_paths):
    template = [m for m in po_file.read(template_path) if m.msgid != ""]
    faults = []
    for path in catalogue_paths:
        name = Path(path).name
        try:
            messages = po_file.read(path)
        except ValueError as error:
            faults.append(str(error))
            continue
        forms = po_file.plural_count(messages)
        if forms is None:
            faults.append(f"{name}: its header has no Plural-Forms")
            continue
        by_key = {m.key(): m for m in messages}
        for wanted in template:
            label = f'{name}: "{wanted.msgid}"'
            found = by_key.get(wanted.key())
            if found is None:
                faults.append(f"{label} is missing")
                continue
            if "fuzzy" in found.flags:
                faults.append(f"{label} is fuzzy: review its translation and remove the flag")
            if wanted.plural is not None:
                if sorted(found.strings) != list(range(forms)):
                    faults.append(f"{label} needs {forms} plural forms, has {len(found.strings)}")
                english = set(placeholders(wanted.msgid)) | set(placeholders(wanted.plural))
                used = set()
                for index, text in found.strings.items():
                    if not text:
                        faults.append(f"{label} has no translation in plural form {index}")
                    extra = set(placeholders(text)) - english
                    if extra:
                        faults.append(f"{label} form {index} has placeholders the English lacks: {sorted(extra)}")
                    used |= set(placeholders(text))
                # A form may leave the number out ("one cat"); the forms together keep them all.
                if english - used:
                    faults.append(f"{label} drops the placeholders {sorted(english - used)}")
            else:
                text = found.strings.get(0, "")
                if not text:
                    faults.append(f"{label} is not translated")
                elif placeholders(text) != placeholders(wanted.msgid):
                    faults.append(f"{label} has placeholders {placeholders(text)}, the English {placeholders(wanted.msgid)}")
    return faults


def main():
    template = sys.argv[1]
    faults = check(template, sys.argv[2:])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} faults in the catalogues")
        return 1
    print(f"{len(sys.argv) - 2} catalogues hold every message of the template")
    return 0


if __name__ == "__main__":
    sys.exit(main())
