"""Reads gettext .po and .pot files: the messages with their plural forms, flags and header."""

import re


class Message:
    def __init__(self):
        self.context = None
        self.msgid = None
        self.plural = None
        self.strings = {}  # form index -> text
        self.flags = set()
        self.references = []

    def key(self):
        return (self.context, self.msgid)


def _unquote(text):
    text = text.strip()
    if not (text.startswith('"') and text.endswith('"')):
        raise ValueError("expected a quoted string, found " + text)
    body = text[1:-1]
    out = []
    i = 0
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            out.append(escapes.get(body[i + 1], body[i + 1]))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def read(path):
    """The messages of a catalogue, header first (msgid ""), obsolete entries left out."""
    messages = []
    current = Message()
    field = None
    with open(path, encoding="utf-8") as handle:
        lines = handle.read().split("\n")

    def finish():
        nonlocal current
        if current.msgid is not None:
            messages.append(current)
        current = Message()

    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if stripped.startswith("#~") or not stripped:
            if not stripped and current.msgid is not None:
                finish()
                field = None
            continue
        if stripped.startswith("#,"):
            current.flags.update(f.strip() for f in stripped[2:].split(","))
            continue
        if stripped.startswith("#:"):
            current.references.extend(stripped[2:].split())
            continue
        if stripped.startswith("#"):
            continue
        match = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?)\s+(".*")$', stripped)
        try:
            if match:
                keyword, index, text = match.group(1), match.group(2), _unquote(match.group(3))
                if keyword == "msgid" and current.msgid is not None and field and field[0] == "msgstr":
                    finish()
                if keyword == "msgctxt":
                    if current.msgid is not None:
                        finish()
                    current.context = text
                    field = ("msgctxt",)
                elif keyword == "msgid":
                    current.msgid = text
                    field = ("msgid",)
                elif keyword == "msgid_plural":
                    current.plural = text
                    field = ("msgid_plural",)
                else:
                    form = int(index) if index is not None else 0
                    current.strings[form] = text
                    field = ("msgstr", form)
            elif stripped.startswith('"') and field:
                text = _unquote(stripped)
                if field[0] == "msgctxt":
                    current.context += text
                elif field[0] == "msgid":
                    current.msgid += text
                elif field[0] == "msgid_plural":
                    current.plural += text
                else:
                    current.strings[field[1]] += text
            else:
                raise ValueError("cannot read this line")
        except ValueError as error:
            raise ValueError(f"{path}:{number}: {error}") from None
    finish()
    return messages


def header_field(messages, name):
    for message in messages:
        if message.msgid == "" and message.context is None:
            for line in message.strings.get(0, "").split("\n"):
                if line.startswith(name + ":"):
                    return line[len(name) + 1:].strip()
    return None


def plural_count(messages):
    forms = header_field(messages, "Plural-Forms") or ""
    match = re.search(r"nplurals\s*=\s*(\d+)", forms)
    return int(match.group(1)) if match else None
