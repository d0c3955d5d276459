"""Cuts the fonts of other scripts down to the glyphs their languages' catalogues use (plus
printable ASCII and the no-break space, for numbers and names), so the game ships a few hundred
kilobytes instead of tens of megabytes. Usage: subset_fonts.py LANGUAGES_JSON PO_DIR FONTS_JSON OUT_DIR"""

import json
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

sys.path.insert(0, str(Path(__file__).parent))
import po_file  # noqa: E402


def main():
    languages = json.loads(Path(sys.argv[1]).read_text(encoding="utf-8"))["languages"]
    po_dir, fonts, out_dir = Path(sys.argv[2]), json.loads(Path(sys.argv[3]).read_text(encoding="utf-8"))["fonts"], Path(sys.argv[4])
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, source in fonts.items():
        text = set(chr(c) for c in range(0x20, 0x7F)) | {"\u00a0"}
        users = [l for l in languages if name in (l.get("fontBold"), l.get("fontMedium"))]
        for language in users:
            text |= set(language["name"])
            catalogue = po_dir / (language["code"] + ".po")
            if catalogue.exists():
                for message in po_file.read(catalogue):
                    if message.msgid:
                        for translation in message.strings.values():
                            text |= set(translation)
        options = subset.Options()
        options.layout_features = ["*"]  # Arabic joins its letters through these
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.hinting = False
        options.font_number = source.get("number", 0)
        font = TTFont(source["source"], fontNumber=options.font_number, lazy=False)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text="".join(sorted(text)))
        subsetter.subset(font)
        font.save(out_dir / name)
        print(f"{name}: {len(text)} characters for {', '.join(l['code'] for l in users) or 'no language'}")


if __name__ == "__main__":
    main()
