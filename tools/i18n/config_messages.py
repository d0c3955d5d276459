"""Writes the player-visible texts of the game's configuration as a gettext template (.pot):
the captions of a pop, the item shop's page titles and notes, the sale badges and the coin packs' names."""

import json
import sys
from pathlib import Path


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def texts(config_dir):
    found = []  # (text, reference)
    combo = json.loads((config_dir / "combo_text.json").read_text(encoding="utf-8"))
    for rule in combo["comboTextConfigs"]:
        for word in rule["words"]:
            found.append((word, "assets/config/combo_text.json"))
    shop = json.loads((config_dir / "shop.json").read_text(encoding="utf-8"))
    for badge in shop.get("saleSprites", []):
        found.append((badge["text"], "assets/config/shop.json"))
    for page in shop["pages"]:
        found.append((page["title"], "assets/config/shop.json"))
        found.append((page["info"], "assets/config/shop.json"))
    store = json.loads((config_dir / "store.json").read_text(encoding="utf-8"))
    for product in store["products"]:
        if product.get("title"):
            found.append((product["title"], "assets/config/store.json"))
    return found


def main():
    config_dir, out = Path(sys.argv[1]), Path(sys.argv[2])
    seen = {}
    for text, reference in texts(config_dir):
        seen.setdefault(text, set()).add(reference)
    lines = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', ""]
    for text, references in seen.items():
        lines.append("#: " + " ".join(sorted(references)))
        if "%" in text:
            lines.append("#, no-c-format")
        lines += ["msgid " + quote(text), 'msgstr ""', ""]
    out.write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
