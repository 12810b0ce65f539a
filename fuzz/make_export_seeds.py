#!/usr/bin/env python3
"""Writes the seed corpus fuzz/corpus-export/: small collections in the
input form of fuzz_export.cpp (a flags byte, then sections split by 00 01).
Run it again after changing a seed; the files are committed."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus-export")
DOS, HANDLE, RAW_TEXTS = 1, 2, 4
KINDS = ["stamp", "telegram", "chat", "topic", "mail", "sendmail", "note", "room"]
FILES = ["telegram.log", "chat.log", "mail.log", "sendmail.log"]
STAMP = b"\x81\xa1\x81\xa1\x81\xa1    TIME: 1994- 5-14 22: 8:12   \x81\xa1\x81\xa1\x81\xa1\n"


def sj(text):
    return text.encode("cp932")


def paths(sections):
    """The files' paths as the target orders them: sorted, the note last."""
    files = [FILES[i] for i in range(4) if sections[i]]
    files.append(b"room" + sections[5][:8] + b".log")
    return sorted(f.encode() if isinstance(f, str) else f for f in files)


def record(sections, kind, path, line, run=1, fields=0):
    """A record at the start of line `line` of `path` (the note: None)."""
    files = paths(sections)
    which = len(files) if path is None else files.index(path.encode() if isinstance(path, str) else path)
    # No byte 00 before a 01, which would split the section: the kind
    # counts modulo 8 and fields has bits to spare.
    return bytes([8 + KINDS.index(kind), which, 0x80 | line, 2, run, 0x80 | fields])


def seed(name, flags, sections, records=(), texts=b"", handle=b""):
    recs = b"".join(record(sections, *r) for r in records)
    data = bytes([flags]) + b"\x00\x01".join(sections + [recs, texts, handle])
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    telegrams = STAMP + sj("[KENJI] 明日会おう\n[HANAKO] 了解\n[TARO] 同じく\n")
    chat = STAMP + sj("[HANAKO] こんばんは\n[KENJI] やあ\n")
    mail = STAMP + sj("\nSender : HANAKO   (花子)\nDate   : 94/05/13 23:10\nSubject: 日曜日\n\n本文\nFrom here\n")
    sent = STAMP + sj("花子さんへ\n") + STAMP + b">From a note\n"
    room = sj("[A] 一回目\n[B] まだ一回目\n[A] 二回目\n")
    board = sj("趣味")
    note = sj("Note 1    KENJI     94/05/14 20:00\n[ BASENOTE ]\nTitle: 将棋\n本文\n")
    sections = [telegrams, chat, mail, sent, room, board, note]
    marks = [("stamp", "telegram.log", 0), ("telegram", "telegram.log", 1), ("telegram", "telegram.log", 2),
             ("chat", "chat.log", 0), ("mail", "mail.log", 0), ("sendmail", "sendmail.log", 0, 1, 2 | 4),
             ("sendmail", "sendmail.log", 2, 2, 1 | 2 | 4), ("room", b"room" + board[:8] + b".log", 0, 1),
             ("room", b"room" + board[:8] + b".log", 2, 2)]
    seed("collection", DOS | HANDLE, sections, marks, sj("HANAKO\t日曜日のオフ会"), b"KENJI")
    hostile = [STAMP + b"[EVIL] \x82\xff\x1b[31mred\x1b[0m\n\x1a after\n",
               STAMP + b"[EVIL] <script>\n" + STAMP,
               STAMP + b"From evil Sat Jan  1 00:00:00 1994\n>From quoted\nSender : E\x07\n",
               STAMP + STAMP + b"From the start\n",
               b"\x00\r\x81", b"..", b"Note 1\n\x80\x80\n"]
    hostile_marks = [("room", "mail.log", 3, 9, 2 | 4 | 8), ("sendmail", "sendmail.log", 1, 255, 1 | 2 | 4 | 8),
                     ("stamp", "telegram.log", 5), ("note", None, 0, 0, 16)]
    seed("hostile", RAW_TEXTS, hostile, hostile_marks,
         b"a\nb\r\x07\tSubject: x\nFrom y\t1994-99-99 99:99:99\t../../up\t1\tchat\tchat.log\t0\td", b"..")


if __name__ == "__main__":
    main()
