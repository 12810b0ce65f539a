#!/usr/bin/env python3
"""Write SAMPLE.LOG: one evening on the fictional SAMPLE-NET, as the terminal
recorded it.

The text below is UTF-8; the log is Shift-JIS with CR LF line ends, the way
the terminal stores it. ESC and BS stand for the escape and backspace bytes.
Run from anywhere: python3 examples/make_sample.py [OUTPUT]
(the default OUTPUT is SAMPLE.LOG beside this script).
"""

import os
import sys

ESC = "\x1b"
BS = "\b"


def erase(text):
    """The host's echo of one backspace per character of text, last first:
    BS blank BS for a one-byte character, two of each for a double-byte one."""
    out = ""
    for ch in reversed(text):
        wide = len(ch.encode("shift_jis")) == 2
        out += BS * 2 + "  " + BS * 2 if wide else BS + " " + BS
    return out


def typo(wrong, right):
    """What the log holds when the user typed wrong, erased it and typed right."""
    return wrong + erase(wrong) + right


# A talk line of exactly 255 bytes that ends in a talk command. The cutter
# reads at most 255 bytes at a time, so it gets this line as one piece whose
# last bytes really are "/W" (no line end after them), and then the bare line
# end as a piece of its own.
LONG_TALK_LINE = (
    "[KING] 土曜の大会の組み合わせです。1回戦は 1. JIRO-KENJI  2. TARO01-HANAKO"
    "  3. KING-SYSOP  4. MIKA-TARO02 です。持ち時間は各 30 分、開始は夜八時、"
    "場所はこのトークルーム 12 です。遅れる人は前日までにメールで連絡してください。"
    "   では、確認をお願いします。/W"
)
assert len(LONG_TALK_LINE.encode("shift_jis")) == 255


# Base note 5 as the host shows it each time it is read: the same lines, so
# that the second scan finds it unchanged.
NOTE_5 = [
    "Note 5    SYSOP     94/05/10 21:03",
    "[ BASENOTE ]",
    "Title: SAMPLE.NEWS へようこそ",
    "この掲示板はシステムからのお知らせ用です。",
    "質問はレスポンスとして書き込んでください。",
    "よろしくお願いします。",
]

LINES = [
    # --- dial-up and log-in -------------------------------------------------
    "ATZ",
    "OK",
    "ATDT 0311112222",
    "CONNECT 9600",
    "",
    ESC + "[1m*** SAMPLE-NET へようこそ ***" + ESC + "[0m",
    "ID: KENJI",
    "Password: ",
    "前回のアクセス: 94/05/13 23:41",
    ESC + "[33m** 未読メールが 1 通あります **" + ESC + "[0m",
    # --- received telegram block, four body lines (two telegrams) -----------
    "-- 電報が届きました --",
    " JIRO      94/05/14 21:58",
    "  今夜チャットに来ますか？",
    " HANAKO    94/05/14 22:01",
    "  メール見たら返事ちょうだいね。",
    "-- 以上です --",
    "",
    "===== SAMPLE-NET メインメニュー =====",
    " M) メール       N) ニュース      B) ボード",
    " C) チャット     T) 電報          R) トークルーム",
    " S) スキャン     G) 終了",
    # --- topic ---------------------------------------------------------------
    "MAIN>> n",
    "-- ニュース --",
    "  40  94/05/10  システムメンテナンスのお知らせ",
    "  41  94/05/12  料金改定について",
    "  42  94/05/13  新しいアクセスポイントのお知らせ",
    "NEWS> r 42",
    "Number : 42        94/05/13 10:00  SYSOP",
    "Subject: 新しいアクセスポイントのお知らせ",
    "----------------------------------------",
    "5月20日より、札幌と福岡にアクセスポイントを開設します。",
    "通信速度は 2400/9600bps に対応しています。",
    "詳しくはボード SAMPLE.NEWS をご覧ください。",
    "----------------------------------------",
    "NEWS> q",
    # --- received mail -------------------------------------------------------
    "MAIN>> m",
    "-- メール --",
    "未読メール: 1 通",
    "MAIL> r",
    "Number : 7",
    "Sender : HANAKO   (花子)",
    "Date   : 94/05/13 23:10",
    "Subject: 日曜日のオフ会",
    "KENJI さん、こんばんは。",
    "日曜日のオフ会、駅前の喫茶店に八時でどうでしょう？",
    "参加できるか返事をください。",
    "                    花子",
    "<s>ave <d>elete <r>eply <q>uit <i>ndex <CR>next <?>help s",
    "保存しました。",
    # --- sent mail (a corrected word, an editor command, the closing dot) -----
    "MAIL> w",
    "宛先 ID: HANAKO",
    "件名: Re: 日曜日のオフ会",
    "本文を入力してください（\".\" だけの行で終了、/E で編集）。",
    "[メール送信]",
    "花子さん、メールありがとう。",
    "日曜日、了解です。" + typo("九時", "八時") + "に駅前の喫茶店ですね。",
    "/E",
    "当日はよろしく。",
    ".",
    "送信しました。",
    "MAIL> q",
    # --- sent telegram with a corrected ID ------------------------------------
    "MAIN>> t",
    "電報を送ります。「電文 ID 本文」の形で入力してください。",
    "電文 JIR" + typo("P", "O") + " 今から行きます、チャットで待っててください",
    "電報を送信しました。",
    # --- chat room with a telegram block inside -------------------------------
    "MAIN>> c",
    "-- チャットルーム --",
    "  1) 初心者の部屋  (2人)",
    "  3) 雑談の部屋    (4人)",
    "CHAT> 3",
    "-- entering room 3 (雑談の部屋) --",
    "-- KENJI さんが入室しました --",
    "[JIRO] お、KENJI さん来た",
    "[TARO01] こんばんは",
    ESC + "[m[KENJI] こんばんは、みなさん",
    "[HANAKO] いらっしゃい",
    "-- 電報が届きました --",
    " SYSOP     94/05/14 22:12",
    "  22:30 から 5 分間、チャットを停止します。",
    "-- 以上です --",
    "[JIRO] 日曜のオフ会、みんな来る？",
    "[TARO01] 行きます！",
    ESC + "[m[KENJI] 八時に駅前ですよね",
    "電文 HANAKO 八時で了解、当日よろしく",
    "[HANAKO] 私も行くよ",
    "/q",
    "-- exit --",
    # --- board scan 1: every note is new --------------------------------------
    "MAIN>> s",
    "ボードのスキャンを開始します。",
    "<SAMPLE.NEWS>",
    "Type [?] for help.",
    *NOTE_5,
    "Note 5-1  TARO01    94/05/11 08:15",
    "Title: Re: SAMPLE.NEWS へようこそ",
    "アクセスポイントの増設予定はありますか？",
    "Note 12   HANAKO    94/05/12 19:40",
    "[ BASENOTE ]",
    "Title: 日曜日のオフ会のお知らせ",
    "今度の日曜日にオフ会をします。",
    "場所は駅前の喫茶店、時間は八時です。",
    "参加する人はメールください。",
    "[メール送信]",
    "参加します！　KENJI",
    ".",
    "<CLUB.GAMES.CHESS>",
    "Type [?] for help.",
    "Note 3    KING      94/05/09 12:00",
    "[ BASENOTE ]",
    "Title: 初心者向けの定跡",
    "e4 e5 Nf3 Nc6 Bb5 がルイ・ロペスです。",
    "まずはこの形から覚えましょう。",
    "質問があればどうぞ。",
    "Note 7    JIRO      94/05/13 22:45",
    "[ BASENOTE ]",
    "Title: 週末の対局相手募集",
    "土曜日の夜に対局できる人を探しています。",
    "持ち時間は 30 分でお願いします。",
    "トークルーム 12 にいます。",
    "-- SCAN COMPLETED --",
    # --- talk room 12, first visit --------------------------------------------
    "MAIN>> r",
    "-- トークルーム --",
    "ROOM> 12",
    "[Room 12] チェス好きの部屋 (3人)",
    ESC + "[36m参加者: JIRO KING KENJI" + ESC + "[0m",
    "ただいまの話題: 週末の対局",
    ESC + "[33m-- KENJI さんが入室しました --" + ESC + "[0m",
    "[JIRO] いらっしゃい",
    "[KING] こんばんは",
    ESC + "[32m(KENJI) 土曜の" + typo("九時", "八時") + "からでどうですか",
    "[JIRO] いいですね、それでいきましょう",
    ESC + "[0m" + ESC + "[33m** JIRO さんが対局を予約しました **",
    "[KENJI] /W",
    LONG_TALK_LINE,
    "[KING] 私も観戦します",
    ESC + "[32m(KENJI) /Q",
    "-- 一時退室します --",
    # --- board scan 2: one note unchanged, one changed, one re-read after a
    # --- board change, one new ------------------------------------------------
    "MAIN>> s",
    "ボードのスキャンを開始します。",
    "<SAMPLE.NEWS>",
    "Type [?] for help.",
    *NOTE_5,
    "Note 5-2  SYSOP     94/05/14 09:30",
    "Title: Re: アクセスポイントの増設",
    "5月20日から札幌と福岡に増設します。",
    "Note 12   HANAKO    94/05/14 20:05",
    "[ BASENOTE ]",
    "Title: 日曜日のオフ会のお知らせ（変更あり）",
    "今度の日曜日のオフ会、時間を変更します。",
    "場所は駅前の喫茶店、時間は七時です。",
    "参加する人はメールください。",
    "<CLUB.GAMES.CHESS>",
    "Note 7    JIRO      94/05/13 22:45",
    "[ BASENOTE ]",
    "Title: 週末の対局相手募集",
    "土曜日の夜に対局できる人を探しています。",
    "持ち時間は 30 分でお願いします。",
    "トークルーム 12 にいます。",
    "Note 7-1  KENJI     94/05/14 22:20",
    "Title: Re: 週末の対局相手募集",
    "土曜日の夜、お相手します。",
    "Note 9    KING      94/05/14 23:00",
    "[ BASENOTE ]",
    "Title: 詰めチェス問題 その1",
    "白番、3 手で詰めてください。",
    "答えは来週書きます。",
    "（盤面は省略）",
    "MAIN>> r",
    # --- talk room 12 again, then talk room 7 ---------------------------------
    "-- トークルーム --",
    "ROOM> 12",
    "[Room 12] チェス好きの部屋 (2人)",
    ESC + "[36m参加者: JIRO KENJI" + ESC + "[0m",
    ESC + "[33m-- KENJI さんが入室しました --",
    "[JIRO] 掲示板見ました、土曜よろしく",
    ESC + "[32m(KENJI) こちらこそ、よろしく",
    "[JIRO] 観戦の KING さんも来るそうです",
    ESC + "[32m(KENJI) /Q",
    "** 退室します **",
    "ROOM> 7",
    "-- Room 7 came in --",
    ESC + "[36m参加者: TARO01 KENJI" + ESC + "[0m",
    ESC + "[33m-- 初心者の部屋です。気軽にどうぞ --",
    "[TARO01] KENJI さん、パソコン通信は長いんですか？",
    ESC + "[32m(KENJI) 2 年くらいです",
    "[TARO01] へえ、ベテランですね",
    ESC + "[32m(KENJI) では、また",
    "-- 一時退室します --",
    # --- log-off; the terminal's final attribute reset has no line end --------
    "ROOM> q",
    "MAIN>> g",
    "ご利用ありがとうございました。",
    "接続時間: 00:52:13",
    "NO CARRIER",
    ESC + "[m",
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "SAMPLE.LOG")
    data = "\r\n".join(LINES).encode("shift_jis")
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
