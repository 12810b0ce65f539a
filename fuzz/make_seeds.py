#!/usr/bin/env python3
"""Writes the seed corpus fuzz/corpus/: one small log per kind of piece,
in the input form of fuzz_cut.cpp (three bytes, then sections split by
00 01). Run it again after changing a seed; the files are committed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus")

D, E, R, H, T, FMT, HANDLE, TWO = 1, 2, 4, 8, 16, 32, 64, 128
LHA_OK, LHA_FAILS, LHA_MISSING, LHA_KILLED, LHA_LIES = 0, 1, 2, 3, 4
OLD_CAPTURES, OLD_NOTES, WIDE_PATTERN, OLD_LEDGER, AGAIN = 8, 16, 32, 64, 128
FAULTS = {"write": 1, "close": 2, "mkdir": 3, "chdir": 4, "rename": 5, "remove": 6,
          "ledger": 7, "lock": 8, "look": 9}


def sj(text):
    return text.encode("shift_jis")


def log(*lines):
    """DOS lines, as a terminal recorded them."""
    return b"".join((l if isinstance(l, bytes) else sj(l)).replace(b"\n", b"\r\n") for l in lines)


def fault(name, n):
    return (FAULTS[name] << 4) | (n - 1)


SEEDS = {}


def seed(name, options, surroundings, failing, first, fmt=b"", second=b"", handle=b""):
    SEEDS[name] = bytes([options, surroundings, failing]) + b"\x00\x01".join([first, fmt, second, handle])


ESC = "\x1b"
NOTE5 = "Note 5  Taro  94/05/14\n"
BOARD = log("<ABC.DEF>\n", "Type [?] for help.\n", ESC + "[m\n")

seed("telegram_sent", R, 0, 0, log("電文 Taro hello\n", "電文\n", "電文 ab\bc\tx\n"))
seed("telegram_sent_long", D | R | T, 0, 0,
     log("電文 " + "a" * 250 + "\bxy\n", "電文 " + "b" * 600 + "\n", "電文\b\b\b\b-- entering room" + "p" * 231,
         "[rest]\n", "[a] hi\n", "電文\b\b\b\b[" + "m" * 246 + "tail\n", "-- exit --\n",
         "[Room 8] x\n", "skip\n", ESC + "[33mhi\n", "電文 " + "t" * 250 + "[r]\n", "** 退室します **\n",
         "電文" + "e" * 300))
seed("telegram_arrived", D, OLD_CAPTURES, 0,
     log("-- 電報が届きました --\n", "*Taro\n", "hello there\n", "second\n", "pair\n", "-- 以上です --\n",
         "-- 電報が届きました --\n", "-- 以上です --\n", "odd\n", "-- 以上です --\n",
         "-- 電報が届きました --\n", "*a\n", "b\n", "*c\n", "-- 以上です --\n", "after\n"))
seed("chat", D | R, 0, 0,
     log("-- entering room 3 --\n", "[Taro] hi\n", ESC + "[m[Hanako] yo\n", ESC + "[33m[no] x\n",
         "電文 Hanako psst\n", "-- 電報が届きました --\n", "a\n", "b\n", "-- 以上です --\n",
         "noise\n", "[Taro] " + "long " * 60 + "電文 x\n", "n" * 255 + "[rest]\n", "-- exit --\n"))
seed("topic", R | H, OLD_CAPTURES, 0,
     log("Number : 12\n", "Subject: weather\n", "rain\n", ESC + "[33mcoloured\n", "NEWS>\n",
         "Number : 13\n", "Subject: more\n", ESC + "[mend of topic\n"))
seed("mail", R, 0, 0,
     log("Number : 3\n", "Sender : Taro\n", "hello\n", ESC + "[m\n", ESC + "[33m\n", "body\n",
         "<s>ave <d>elete <r>eply <q>uit <i>ndex <CR>next <?>help\n",
         "Number : 4\n", "Sender : Hanako\n", "x\n", "READMAIL\n", "Number : 5\n", "Sender : X\n", "MAIN>\n"))
seed("sendmail", D | R, OLD_CAPTURES, 0,
     log("[メール送信]\n", "Hello\b\bxx\n", "/e\n", "/x kept\n", ESC + "[m\n", ".\n",
         "[メール送信]\n", "to nobody\n", "-- 宛先人不明です --\n"))
seed("board_new", D | R, 0, 0,
     BOARD + log(NOTE5, "[ BASENOTE ]\n", "Title: hello\n", "body\n", "OPEN>\n",
                 "Note 6  Hanako\n", "[ BASENO\n", "response\n", ESC + "[m\n", "-- SCAN COMPLETED --\n"))
seed("board_unchanged", D, OLD_NOTES, 0,
     BOARD + log(NOTE5, "[ BASENOTE ]\n", "Title: hello\n", "first body line\n", "skipped\n",
                 "Note 6  next\n", "T new\n", "-- SCAN COMPLETED --\n"))
KEPT5 = log(NOTE5, "[ BASENOTE ]\n", "Title: hello\n", "first body line\n", "more\n", "OPEN>\n",
            ESC + "[mred\n")
MAIL_AFTER = log("Number : 3\n", "Sender : Taro\n", "hi\n", "MAIN>\n")
seed("board_unchanged_then_menu", D | R, OLD_NOTES, 0, BOARD + KEPT5 + log("MAIN>> \n") + MAIL_AFTER)
seed("board_unchanged_then_header", D, OLD_NOTES, 0,
     BOARD + KEPT5 + log("<GHI.JKL>\n", "Note 6  x\n", "[ BASENOTE ]\n", "six\n", "-- SCAN COMPLETED --\n"))
seed("board_unchanged_then_mail", D | R, OLD_NOTES, 0,
     BOARD + KEPT5 + log("[メール送信]\n", "hi\n", "MAIN>> \n") + MAIL_AFTER)
seed("board_unchanged_then_base", D, OLD_NOTES, 0,
     BOARD + KEPT5 + log("Note 6  x\n", "[ BASENOTE ]\n", "Title: six\n", "six\n",
                         "     " + ESC + "[36m----  Response  ----\n") + MAIL_AFTER)
seed("board_unchanged_cut_short", D, OLD_NOTES, 0,
     BOARD + log(NOTE5, "[ BASENOTE ]\n", "MAIN>> \n") + MAIL_AFTER)
seed("board_changed_cut_short", D, OLD_NOTES, 0,
     BOARD + log(NOTE5, "[ BASENOTE ]\n", "Title: new\n", "<GHI.JKL>\n", "Note 6  x\n", "[ BASENOTE ]\n",
                 "x\n", "-- SCAN COMPLETED --\n"))
seed("board_new_cut_short", D | R, 0, 0,
     BOARD + log(NOTE5, "[ BASENOTE ]\n", "Title: t\n", "Note 6  x\n", "[ BASENOTE ]\n"))
seed("board_long_second_line", D, OLD_NOTES, 0,
     BOARD + log("Note 4  y\n", "[ BASENOTE ]\n", "Title: four\n", NOTE5, "[ BASENOTE ]\n", "Title: hello\n",
                 "x" * 300 + "\n", "Note 5-1\n", "reply\n"))
seed("board_headers_in_body_and_wait", D, 0, 0,
     BOARD + log(NOTE5, "[ BASENOTE ]\n", "a\n", "<GHI.JKL>\n", "Type [?] for help.\n", "<MNO.PQR>\n",
                 "Note 7  x\n", "[ BASENOTE ]\n", "seven\n", "(l/TAB) go next  (BS) return  (^D) quit : \n",
                 "<STU.VWX>\n", "Note 8\n", "[ BASENOTE ]\n", "eight\n", "-- SCAN COMPLETED --\n"))
seed("board_wait_ends_at_menu", D, 0, 0, BOARD + log("MAIN>> \n", "Note 5\n", "x\n") + MAIL_AFTER)
seed("board_lookahead_ends_note", D | R, 0, 0,
     BOARD + log(NOTE5, "[ BASENOTE ]\n", "Title: t\n", "Note 5-1\n", "<GHI.JKL>\n", "Note 6\n",
                 "MAIN>> \n", "Note 7\n", "[メール送信]\n", "m\n", "<a>\n", "x\n", "-- SCAN COMPLETED --\n"))
seed("colour_reset_text", D | R, 0, 0,
     log("Number : 3\n", "Sender : Taro\n", ESC + "[mkept\n", ESC + "[m\n", "MAIN>\n",
         "[メール送信]\n", ESC + "[mab\bc\n", ESC + "[m", "\n", ".\n") +
     BOARD + log(NOTE5, "[ BASENOTE ]\n", "Title: t\n", ESC + "[mtext\n", ESC + "Xm\n", "Note 5-1\n"))
for name, mode in [("ok", LHA_OK), ("fails", LHA_FAILS), ("missing", LHA_MISSING),
                   ("killed", LHA_KILLED), ("lies", LHA_LIES)]:
    seed("board_changed_lha_" + name, D, OLD_NOTES | mode, 0,
         BOARD + log(NOTE5, "[ BASENOTE ]\n", "Title: hello\n", "edited body line\n", "more\n",
                     "MAIN>>\n"))
seed("board_nested", D | H, OLD_NOTES, 0,
     log("<ABC.DEF.GHI>\n", "Note 7  x\n", "T\n", "second\n", "changed\n", "x\n",
         "<XYZ.UVW.RST>\n", "Note 42\n", "[ BASENOTE ]\n", "a\n", "-- SCAN COMPLETED --\n"))
seed("board_mail_and_lookahead", D | R, 0, 0,
     BOARD + log(NOTE5, "[ BASENOTE ]\n", "line\n", "[メール送信]\n", "mail text\n", ".\n", "after mail\n",
                 "Note 123 again\n", "[ BASENOTE ]\n", "T title\n", "body\n",
                 "     " + ESC + "[36m----  Response  ----\n", "after\n"))
seed("board_prompt_and_headers", 0, 0, 0,
     log("<ABCDEFGHI.XYZ>\n", "Note 9\n", "x\n", "(l/TAB) go next  (BS) return  (^D) quit : \n",
         "Note 10\n", "y\n", "<端末環境の設定>\n", "<s>ave <d>elete <r>eply\n", "<QRS.TUV>\n", "<N>\n",
         "Note 1\n", "z\n", "-- SCAN COMPLETED --\n"))
seed("board_selection", D, 0, 0,
     BOARD + log(NOTE5, "[ BASENOTE ]\n", "a\n", "<OTHER.ONE>\n", "Note 1\n", "b\n", "-- SCAN COMPLETED --\n"),
     fmt=log("<ABC.DEF>\n", "<NOT.HERE>\n"))
seed("board_selection_last_line_open", D, 0, 0,
     BOARD + log(NOTE5, "[ BASENOTE ]\n", "a\n", "<OTHER.ONE>\n", "Note 1\n", "b\n", "-- SCAN COMPLETED --\n"),
     fmt=log("<NOT.HERE>\n") + b"<ABC.DEF>")
seed("board_hostile_names", D, OLD_NOTES, 0,
     log("<../../x.y>\n", "Note 1\n", "a\n", "<a/b.c/d>\n", "Note 2\n", "b\n", "</etc.passwd>\n", "Note 3\n",
         "c\n", "<..>\n", "Note 4\n", "d\n", "<x...y>\n", "Note 5\n", "e\n", "<.>\n", "Note 999\n", "f\n",
         "<" + "L" * 200 + ".M>\n", "Note 6\n", "g\n", "<a\tb.c\x01d>\n", "Note 7\n", "h\n",
         "-- SCAN COMPLETED --\n"))
seed("board_sjis_names", D, OLD_NOTES, 0,
     log("<ア.X>\n", NOTE5, "a\n", "<ヂ.X>\n", NOTE5, "b\n", b"<\x83\t.Y>\n", "Note 1\n", "c\n",
         b"<\x83\x1b.Z>\n", "Note 2\n", "d\n", "-- SCAN COMPLETED --\n"))
seed("talk_rooms", T | R, OLD_CAPTURES, 0,
     log("[Room 12] hello\n", "skipped\n", ESC + "[33mwelcome\n", "[Taro] hi\n", "[Taro] bye/W\n",
         ESC + "[0m" + ESC + "[33mtwo escapes\n", "[Hanako] x\b\by\n", "last\n", "-- 一時退室します --\n",
         "-- Room 7 came in\n", "x\n", ESC + "[m\n", "[a] b\n", "c\n", "** 退室します **\n",
         "-- Room12345\n", "x\n", ESC + "m\n", "d\n", "e\n", "** 退室します **\n",
         "[Room ABCD*]\n", "[Room /../]\n", "x\n", ESC + "[m\n", "y\n", "** 退室します **\n",
         "[Room 5] left at once\n", "x\n", "-- 一時退室します --\n", "-- Room 6\n", "** 退室します **\n",
         "[Room 8] telegrams\n", "電文 Jiro x\n", ESC + "[33mhi\n", "-- 電報が届きました --\n", "*Jiro\n",
         "[not talk]\n", "-- 以上です --\n", "電文\b\b\b\b[y]\n", "[Jiro] " + "long\b " * 50 + "\n",
         ESC + "[33m" + "x" * 250 + "電文 y\n", "[z] " + "w" * 251 + "/W\n", "last\n", "** 退室します **\n"))
seed("talk_no_escape", T | E | HANDLE, 0, 0,
     log("-- RoomA1B\n", "(Tar x\n", "y\n", "z\n", ESC + "[m hi\n", "[T] w\n", "q\n", "** 退室します **\n",
         "-- Room 9\n", "(Tar x\n", "** 退室します **\n"),
     handle=b"Taro")
seed("own_files_named", D | FMT, OLD_CAPTURES | OLD_NOTES | WIDE_PATTERN, 0,
     BOARD + log(NOTE5, "[ BASENOTE ]\n", "a\n", "-- SCAN COMPLETED --\n"), fmt=log("<ABC.DEF>\n"))
seed("two_logs", D | TWO | R, OLD_CAPTURES | WIDE_PATTERN, 0,
     log("Number : 1\n", "Subject: s\n", "t\n", "NEWS>\n"),
     second=log("-- entering room\n", "[x] y\n", "-- exit --\n"))
seed("cutbs_overflow", D, 0, 0, log("電文 " + "\t" * 128 + "\n"))
seed("nul_padding", D | R, 0, 0,
     log("-- entering room\n", "[a] h\0i\n", "\0\0[b] x\n", "-- exit --\n", ESC + "[m\0\n", "Number : 1\n",
         "Subject: s\0\n", "t\n", "NEWS>\n"))
seed("ctrlz_then_text", D, 0, 0, log("-- entering room\n", "[a] hi\n") + b"\x1a[b] never cut\r\n")
seed("ctrlz_padding", D | TWO, 0, 0, log("-- entering room\n", "[a] hi\n") + b"\x1a\x1a\r\n\x1a",
     second=log("[b]\n") + b"\x1a" * 70000 + b"x")
seed("binary", D, 0, 0, bytes(range(256)) + b"\r\n" + b"\x81" * 300 + b"\x1a after eof")
for name, n, mode in [("write", 2, 0), ("write", 5, OLD_NOTES), ("close", 3, 0), ("mkdir", 1, 0),
                      ("chdir", 4, 0), ("rename", 1, LHA_FAILS | OLD_NOTES), ("remove", 1, OLD_NOTES)]:
    seed("fault_%s_%d" % (name, n), D, mode, fault(name, n),
         BOARD + log(NOTE5, "[ BASENOTE ]\n", "Title: hello\n", "edited body line\n",
                     "[メール送信]\n", "m\n", ".\n", "-- SCAN COMPLETED --\n",
                     "-- entering room\n", "[a] b\n", "-- exit --\n"))

# Held-back bytes that are lost when another error ends the run.
for n in (1, 2, 3):
    seed("fault_write_%d_then_cutbs" % n, D | T, 0, fault("write", n),
         log("[Room 12] x\n", "skip\n", ESC + "[33mone\n", "last\n", "** 退室します **\n",
             "-- entering room\n", "[a] b\n", "-- exit --\n", "電文 " + "\t" * 128 + "\n"))

# The ledger, the run lock and the look before a pass: a log the ledger
# knows, the same with --again, a UTF-8 log, and each of their faults.
CHAT = log("-- entering room\n", "[a] b\n", "-- exit --\n")
UTF8 = ("-- entering room\r\n[a] 日本語です。漢字かな\xf0\x9f\x98\x80\r\n-- exit --\r\n").encode("utf-8")
seed("ledger_knows_a", D | TWO, OLD_LEDGER, 0, CHAT, second=CHAT + CHAT)
seed("ledger_knows_a_again", D, OLD_LEDGER | AGAIN, 0, CHAT)
seed("utf8_log", D | TWO, 0, 0, UTF8, second=UTF8[:40] + sj("[b] 日本語\n"))
for name in ("ledger", "lock", "look"):
    for n in (1, 2, 3):
        seed("fault_%s_%d" % (name, n), D | TWO, OLD_LEDGER if name == "ledger" else 0, fault(name, n), CHAT,
             second=UTF8)
# With --again a log the ledger knows is cut again, so a ledger that cannot
# be read changes nothing but the runs the piece index counts.
seed("fault_ledger_1_again", D, OLD_LEDGER | AGAIN, fault("ledger", 1), CHAT)

# A run ended before a change to the disk (byte 2: 0xA0 + n - 1 before change
# n, 0xB0 + k before change 17 + 4k), then run again: every kind of piece,
# a changed note, two logs, -d.
EVERY = (BOARD + log(NOTE5, "[ BASENOTE ]\n", "Title: hello\n", "edited body line\n", "Note 5-1\n", "r\n",
                     "-- SCAN COMPLETED --\n", "電文 Taro hi\n", "-- entering room\n", "[a] b\n", "-- exit --\n",
                     "Number : 1\n", "Subject: s\n", "t\n", "NEWS>\n", "[メール送信]\n", "m\n", ".\n",
                     "[Room 12] x\n", "skip\n", "[a] talk\n", "** 退室します **\n"))
for n, mode in [(1, OLD_NOTES), (3, OLD_NOTES | OLD_CAPTURES), (6, OLD_NOTES | LHA_FAILS), (9, OLD_NOTES)]:
    seed("die_%d" % n, D | T | TWO, mode, 0xA0 + n - 1, EVERY, second=EVERY + log("電文 Jiro bye\n"))
for k in (0, 2, 5):
    seed("die_%d" % (17 + 4 * k), D | T | TWO, OLD_NOTES, 0xB0 + k, EVERY, second=EVERY + log("電文 Jiro bye\n"))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print("%d seeds in %s" % (len(SEEDS), OUT), file=sys.stderr)


if __name__ == "__main__":
    main()
