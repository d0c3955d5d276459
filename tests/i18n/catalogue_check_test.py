"""The catalogue check names every kind of fault: a missing, untranslated or fuzzy message, other
placeholders, too few plural forms; and passes a whole catalogue."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, sys.argv.pop(1))
import catalogue_check  # noqa: E402

HEADER = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);\\n"\n\n'
TEMPLATE = HEADER + """msgid "Music"
msgstr ""

msgid "STAGE {0}"
msgstr ""

msgid "{0} Cat"
msgid_plural "{0} Cats"
msgstr[0] ""
msgstr[1] ""

msgid "Join {0} at {1}"
msgstr ""
"""


class CatalogueCheck(unittest.TestCase):
    def check(self, catalogue):
        with tempfile.TemporaryDirectory() as folder:
            template = Path(folder) / "t.pot"
            template.write_text(TEMPLATE, encoding="utf-8")
            po = Path(folder) / "xx.po"
            po.write_text(HEADER + catalogue, encoding="utf-8")
            return catalogue_check.check(str(template), [str(po)])

    def test_a_whole_catalogue_passes(self):
        self.assertEqual(self.check("""msgid "Music"
msgstr "Muzika"

msgid "STAGE {0}"
msgstr "ETAP {0}"

msgid "{0} Cat"
msgid_plural "{0} Cats"
msgstr[0] "jedna mačka"
msgstr[1] "dve mačke"
msgstr[2] "{0} mačaka"

msgid "Join {0} at {1}"
msgstr "Na {1} igraj {0}"
"""), [])

    def test_each_fault_is_named(self):
        faults = self.check("""#, fuzzy
msgid "Music"
msgstr "Muzika"

msgid "STAGE {0}"
msgstr "ETAP"

msgid "{0} Cat"
msgid_plural "{0} Cats"
msgstr[0] "{0} mačka"
msgstr[1] "{1} mačke"
""")
        expected = ['"Music" is fuzzy', '"STAGE {0}" has placeholders []', '"{0} Cat" needs 3 plural forms',
                    '"{0} Cat" form 1 has placeholders the English lacks', '"Join {0} at {1}" is missing']
        for fragment in expected:
            self.assertTrue(any(fragment in fault for fault in faults), f"{fragment} not in {faults}")
        self.assertEqual(len(faults), len(expected), faults)

    def test_untranslated_and_unreadable(self):
        faults = self.check('msgid "Music"\nmsgstr ""\n\nmsgid "STAGE {0}"\nmsgstr garbage\n')
        self.assertTrue(any("cannot read" in fault or "expected a quoted" in fault for fault in faults), faults)


if __name__ == "__main__":
    unittest.main()
