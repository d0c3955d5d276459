"""Cuts the fonts of other scripts down to the glyphs their languages' catalogues use (plus
printable ASCII and the no-break space, for numbers and names), so the game ships a few hundred
kilobytes instead of tens of megabytes. A font without Latin letters gets those of the font its
entry names under "latin" (prices, the store's names), its own glyphs winning where both have one. Usage: subset_fonts.py LANGUAGES_JSON PO_DIR FONTS_JSON OUT_DIR"""

import json
import sys
from pathlib import Path

import tempfile

from fontTools import merge, subset
from fontTools.ttLib import TTFont

sys.path.insert(0, str(Path(__file__).parent))
import po_file  # noqa: E402


def cut(path, number, text):
    options = subset.Options()
    options.layout_features = ["*"]  # Arabic joins its letters through these
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.font_number = number
    font = TTFont(path, fontNumber=number, lazy=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(text)))
    subsetter.subset(font)
    return font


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
        font = cut(source["source"], source.get("number", 0), text)
        if "latin" in source:
            with tempfile.TemporaryDirectory() as work:
                own, latin = Path(work) / "own.ttf", Path(work) / "latin.ttf"
                font.save(own)
                cut(source["latin"], 0, set(chr(c) for c in range(0x20, 0x7F)) | {"\u00a0"}).save(latin)
                font = merge.Merger().merge([str(own), str(latin)])
        font.save(out_dir / name)
        print(f"{name}: {len(text)} characters for {', '.join(l['code'] for l in users) or 'no language'}")


if __name__ == "__main__":
    main()
