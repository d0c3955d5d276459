"""Rewrites TrueType fonts in place without their hinting programs and glyph names. The game
draws every text unhinted (TTF_HINTING_NONE), so the outlines, advances and layout tables it uses
are kept whole and the drawn texts do not change; the page's first download gets smaller.
Usage: unhinted_fonts.py FONT..."""

import io
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont


def main():
    for name in sys.argv[1:]:
        path = Path(name)
        font = TTFont(path, lazy=False)
        if "fpgm" not in font and "prep" not in font:
            continue  # already without hinting: nothing to do
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.notdef_outline = True
        options.hinting = False
        options.glyph_names = False
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=font.getBestCmap().keys())
        subsetter.subset(font)
        out = io.BytesIO()
        font.save(out)
        # Written aside and moved into place, so an interrupted run never leaves half a font.
        part = path.with_name(path.name + ".part")
        part.write_bytes(out.getvalue())
        part.replace(path)


if __name__ == "__main__":
    main()
