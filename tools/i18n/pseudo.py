"""Makes the pseudo-language's catalogue from the template: every text in accented letters,
about 40 % longer and in brackets, its placeholders untouched, so a text that is not translated,
is written into the code or overflows its box shows at once."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import po_file  # noqa: E402

ACCENTS = dict(zip("aeiouycnszgrldtkAEIOUYCNSZGRLDTK", "áéíóúýçñšžğřłďťķÁÉÍÓÚÝÇÑŠŽĞŘŁĎŤĶ"))
VOWELS = set("aeiouAEIOU")


def pseudo(text):
    parts = re.split(r"(\{\d+\})", text)
    out = []
    for part in parts:
        if re.fullmatch(r"\{\d+\}", part):
            out.append(part)
            continue
        for c in part:
            out.append(ACCENTS.get(c, c))
            if c in VOWELS:
                out.append(ACCENTS[c])  # a doubled vowel makes the text longer as a long word would
    body = "".join(out)
    target = int(len(text) * 1.4 + 0.999)
    if len(body) < target:
        body += " " + "·" * max(0, target - len(body) - 1)
    return "[" + body + "]"


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def main():
    template, out = sys.argv[1], sys.argv[2]
    lines = [
        'msgid ""',
        'msgstr ""',
        '"Project-Id-Version: Tundrel\\n"',
        '"PO-Revision-Date: 2027-01-01 00:00+0000\\n"',
        '"Last-Translator: made by tools/i18n/pseudo.py\\n"',
        '"Language-Team: none\\n"',
        '"Language: qps\\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"',
        "",
    ]
    for message in po_file.read(template):
        if message.msgid == "":
            continue
        if message.context is not None:
            lines.append("msgctxt " + quote(message.context))
        lines.append("msgid " + quote(message.msgid))
        if message.plural is not None:
            lines.append("msgid_plural " + quote(message.plural))
            lines.append("msgstr[0] " + quote(pseudo(message.msgid)))
            lines.append("msgstr[1] " + quote(pseudo(message.plural)))
        else:
            lines.append("msgstr " + quote(pseudo(message.msgid)))
        lines.append("")
    with open(out, "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines))


if __name__ == "__main__":
    main()
