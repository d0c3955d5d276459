"""Rewrites the page's fonts in place without what the game never draws with them: their
hinting and glyph names (every text is drawn unhinted, TTF_HINTING_NONE) and the Latin
Extended Additional letters (U+1E00-U+1EFF, Vietnamese), which no language set in these fonts, nor
the pseudo-language, uses. The outlines, advances and layout tables of every other character are
kept whole (CFF outlines without subroutines, which compress better), so the drawn texts do not
change; the page's first download gets smaller.
Usage: page_fonts.py FONT..."""

import io
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont


def main():
    for name in sys.argv[1:]:
        path = Path(name)
        font = TTFont(path, lazy=False)
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.notdef_outline = True
        options.hinting = False
        options.glyph_names = False
        # CFF outlines written out whole compress better than shared subroutines do.
        options.desubroutinize = True
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[c for c in font.getBestCmap() if not 0x1E00 <= c <= 0x1EFF])
        subsetter.subset(font)
        out = io.BytesIO()
        font.save(out)
        # Written aside and moved into place, so an interrupted run never leaves half a font.
        part = path.with_name(path.name + ".part")
        part.write_bytes(out.getvalue())
        part.replace(path)


if __name__ == "__main__":
    main()
