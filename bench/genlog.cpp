// genlog: writes a synthetic terminal script log of any size, for timing the
// cutter on logs far larger than anyone records by hand.
//
// The log is Shift-JIS with CR LF line ends: one user (KENJI) on the made-up
// service SAMPLE-NET, session after session. About half of the bytes are host
// text that no line test takes (menus, prompts, listings, notices, prose);
// the rest are pieces, picked by weight: sent telegrams (some with a typo
// erased by backspaces), received telegram blocks of one or two pairs, chat
// rooms (now and then with a telegram block or a sent telegram inside),
// topics, received mail, sent mail (with corrections and editor commands),
// board scans and talk-room visits.
//
// Board scans visit a few of four boards, up to 30 base notes each (fewer
// in a log of a few MB). The generator
// keeps, per note, the line the cutter will have stored as the note file's
// fourth line, and works out what the cutter will decide at each note start
// (new, unchanged or changed), so the counts it prints are the cutter's.
// Once every note has been shown, nearly every note start is a re-read of an
// unchanged note; about one re-read in 100,000 (or in N, with --edits N; 0
// for none) brings a changed version, which the cutter archives: base notes
// are seldom edited, and each change starts the archiver, which on Debian is
// a Java program. A re-read base note is always followed by a response,
// because the cutter skips an unchanged note up to the next note line and
// appends from there.
//
// With --boards N the scans visit N boards of generated names, up to 200
// notes each, and every base note shown has one to three responses: the log
// of a user who reads many boards. --stored N shows N notes on boards of 200
// and then every one of them again, for the memory of re-reading N stored
// notes in one run; it takes no --size. --one-note-boards N shows one note
// on each of N boards, each board its own directory (<B0000001.NEWS>), once:
// the memory of a log that visits ever more boards.
//
// The same size and seed (1994 unless given) give the same bytes. Sizes up
// to 64 KiB hold host text only: the tail of every log is host text cut to
// the exact size. With --host-only there is nothing but host text; every host
// line is checked against the cutter's line tests as it is written.
//
// usage: genlog --size BYTES[K|M|G] [--seed N] [--edits N] [--host-only] [--boards N] OUTPUT
//        genlog --stored NOTES [--seed N] OUTPUT
//        genlog --one-note-boards BOARDS [--seed N] OUTPUT
//   OUTPUT "-" writes to standard output. A one-line summary goes to stderr.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---- Shift-JIS texts, each with its text in the comment beside it -----------
// clang-format off

constexpr std::string_view kTelegramHeader = "-- \x93" "d\x95\xf1\x82\xaa\x93\xcd\x82\xab\x82\xdc\x82\xb5\x82\xbd --";  // -- 電報が届きました --
constexpr std::string_view kTelegramEnd = "-- \x88\xc8\x8f\xe3\x82\xc5\x82\xb7 --";  // -- 以上です --
constexpr std::string_view kDenbun = "\x93" "d\x95\xb6";  // 電文
constexpr std::string_view kSendMailHeader = "[\x83\x81\x81[\x83\x8b\x91\x97\x90M]";  // [メール送信]
constexpr std::string_view kUnknownRecipient = "-- \x88\xb6\x90\xe6\x90l\x95s\x96\xbe\x82\xc5\x82\xb7 --";  // -- 宛先人不明です --
constexpr std::string_view kLeaveTemporarily = "-- \x88\xea\x8e\x9e\x91\xde\x8e\xba\x82\xb5\x82\xdc\x82\xb7 --";  // -- 一時退室します --
constexpr std::string_view kLeave = "** \x91\xde\x8e\xba\x82\xb5\x82\xdc\x82\xb7 **";  // ** 退室します **
constexpr std::string_view kTerminalSettings = "<\x92[\x96\x96\x8a\xc2\x8b\xab\x82\xcc\x90\xdd\x92\xe8>";  // <端末環境の設定>
constexpr std::string_view kSendTelegramPrompt = "\x93" "d\x95\xf1\x82\xf0\x91\x97\x82\xe8\x82\xdc\x82\xb7\x81" "B\x81u\x93" "d\x95\xb6 ID \x96{\x95\xb6\x81v\x82\xcc\x8c`\x82\xc5\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B";  // 電報を送ります。「電文 ID 本文」の形で入力してください。
constexpr std::string_view kTelegramSent = "\x93" "d\x95\xf1\x82\xf0\x91\x97\x90M\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B";  // 電報を送信しました。
constexpr std::string_view kNewsHeading = "-- \x83j\x83\x85\x81[\x83X --";  // -- ニュース --
constexpr std::string_view kMailHeading = "-- \x83\x81\x81[\x83\x8b --";  // -- メール --
constexpr std::string_view kUnreadMail = "\x96\xa2\x93\xc7\x83\x81\x81[\x83\x8b: ";  // 未読メール: 
constexpr std::string_view kMailCount = " \x92\xca";  //  通
constexpr std::string_view kMailTo = "\x88\xb6\x90\xe6 ID: ";  // 宛先 ID: 
constexpr std::string_view kMailSubject = "\x8c\x8f\x96\xbc: ";  // 件名: 
constexpr std::string_view kMailInstructions = "\x96{\x95\xb6\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81i\".\" \x82\xbe\x82\xaf\x82\xcc\x8ds\x82\xc5\x8fI\x97\xb9\x81" "A/E \x82\xc5\x95\xd2\x8fW\x81j\x81" "B";  // 本文を入力してください（"." だけの行で終了、/E で編集）。
constexpr std::string_view kMailSent = "\x91\x97\x90M\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B";  // 送信しました。
constexpr std::string_view kMailSaved = "\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B";  // 保存しました。
constexpr std::string_view kChatHeading = "-- \x83`\x83\x83\x83" "b\x83g\x83\x8b\x81[\x83\x80 --";  // -- チャットルーム --
constexpr std::string_view kPeople = "\x90l)";  // 人)
constexpr std::string_view kEntered = " \x82\xb3\x82\xf1\x82\xaa\x93\xfc\x8e\xba\x82\xb5\x82\xdc\x82\xb5\x82\xbd --";  //  さんが入室しました --
constexpr std::string_view kScanStart = "\x83{\x81[\x83h\x82\xcc\x83X\x83L\x83\x83\x83\x93\x82\xf0\x8aJ\x8en\x82\xb5\x82\xdc\x82\xb7\x81" "B";  // ボードのスキャンを開始します。
constexpr std::string_view kBoardListHeading = "-- \x83{\x81[\x83h\x88\xea\x97\x97 --";  // -- ボード一覧 --
constexpr std::string_view kUsersHeading = "-- \x8c\xbb\x8d\xdd\x82\xcc\x90\xda\x91\xb1\x8e\xd2 --";  // -- 現在の接続者 --
constexpr std::string_view kTalkHeading = "-- \x83g\x81[\x83N\x83\x8b\x81[\x83\x80 --";  // -- トークルーム --
constexpr std::string_view kParticipants = "\x8eQ\x89\xc1\x8e\xd2: ";  // 参加者: 
constexpr std::string_view kTopic = "\x82\xbd\x82\xbe\x82\xa2\x82\xdc\x82\xcc\x98" "b\x91\xe8: ";  // ただいまの話題: 
constexpr std::string_view kReserved = "** \x91\xce\x8b\xc7\x82\xf0\x97\\\x96\xf1\x82\xb5\x82\xdc\x82\xb5\x82\xbd **";  // ** 対局を予約しました **
constexpr std::string_view kRevised = "\x81i\x89\xfc\x92\xf9 ";  // （改訂 
constexpr std::string_view kRevisedEnd = "\x81j";  // ）
constexpr std::string_view kConnectTime = "\x90\xda\x91\xb1\x8e\x9e\x8a\xd4: ";  // 接続時間: 
constexpr std::string_view kLastAccess = "\x91O\x89\xf1\x82\xcc\x83" "A\x83N\x83Z\x83X: ";  // 前回のアクセス: 
constexpr std::string_view kWelcome = "*** SAMPLE-NET \x82\xd6\x82\xe6\x82\xa4\x82\xb1\x82\xbb ***";  // *** SAMPLE-NET へようこそ ***
constexpr std::string_view kNoNewNotes = "\x90V\x92\x85\x82\xcc\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81" "B";  // 新着の書き込みはありません。
constexpr std::string_view kLogOff = "\x82\xb2\x97\x98\x97p\x82\xa0\x82\xe8\x82\xaa\x82\xc6\x82\xa4\x82\xb2\x82\xb4\x82\xa2\x82\xdc\x82\xb5\x82\xbd\x81" "B";  // ご利用ありがとうございました。

constexpr std::string_view kMenuLines[] = {
    "===== SAMPLE-NET \x83\x81\x83" "C\x83\x93\x83\x81\x83j\x83\x85\x81[ =====",  // ===== SAMPLE-NET メインメニュー =====
    " M) \x83\x81\x81[\x83\x8b       N) \x83j\x83\x85\x81[\x83X      B) \x83{\x81[\x83h",  //  M) メール       N) ニュース      B) ボード
    " C) \x83`\x83\x83\x83" "b\x83g     T) \x93" "d\x95\xf1          R) \x83g\x81[\x83N\x83\x8b\x81[\x83\x80",  //  C) チャット     T) 電報          R) トークルーム
    " S) \x83X\x83L\x83\x83\x83\x93     U) \x90\xda\x91\xb1\x8e\xd2\x88\xea\x97\x97    G) \x8fI\x97\xb9",  //  S) スキャン     U) 接続者一覧    G) 終了
};
constexpr std::string_view kNoticeLines[] = {
    "** \x96\xa2\x93\xc7\x83\x81\x81[\x83\x8b\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7 **",  // ** 未読メールがあります **
    "** \x8d\xa1\x96\xe9 2 \x8e\x9e\x82\xa9\x82\xe7 30 \x95\xaa\x8a\xd4\x81" "A\x92\xe8\x8a\xfa\x95\xdb\x8e\xe7\x82\xf0\x8ds\x82\xa2\x82\xdc\x82\xb7 **",  // ** 今夜 2 時から 30 分間、定期保守を行います **
    "** \x90V\x82\xb5\x82\xa2\x83{\x81[\x83h\x82\xaa\x8aJ\x90\xdd\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd **",  // ** 新しいボードが開設されました **
    "** \x97\xbf\x8b\xe0\x91\xcc\x8cn\x82\xaa\x97\x88\x8c\x8e\x82\xa9\x82\xe7\x95\xcf\x82\xed\x82\xe8\x82\xdc\x82\xb7 **",  // ** 料金体系が来月から変わります **
    "** \x83" "A\x83N\x83Z\x83X\x83|\x83" "C\x83\x93\x83g\x82\xaa\x91\x9d\x82\xa6\x82\xdc\x82\xb5\x82\xbd **",  // ** アクセスポイントが増えました **
    "** \x83p\x83X\x83\x8f\x81[\x83h\x82\xcd\x92\xe8\x8a\xfa\x93I\x82\xc9\x95\xcf\x8dX\x82\xb5\x82\xdc\x82\xb5\x82\xe5\x82\xa4 **",  // ** パスワードは定期的に変更しましょう **
    "** \x94N\x96\x96\x94N\x8en\x82\xcc\x89^\x97p\x8e\x9e\x8a\xd4\x82\xcc\x82\xa8\x92m\x82\xe7\x82\xb9 **",  // ** 年末年始の運用時間のお知らせ **
    "** \x83`\x83\x83\x83" "b\x83g\x82\xcc\x97\x98\x97p\x83}\x83i\x81[\x82\xf0\x8e\xe7\x82\xe8\x82\xdc\x82\xb5\x82\xe5\x82\xa4 **",  // ** チャットの利用マナーを守りましょう **
};
constexpr std::string_view kProseLines[] = {
    "SAMPLE-NET \x82\xf0\x82\xb2\x97\x98\x97p\x82\xa2\x82\xbd\x82\xbe\x82\xab\x81" "A\x82\xa0\x82\xe8\x82\xaa\x82\xc6\x82\xa4\x82\xb2\x82\xb4\x82\xa2\x82\xdc\x82\xb7\x81" "B",  // SAMPLE-NET をご利用いただき、ありがとうございます。
    "\x82\xb1\x82\xcc\x83T\x81[\x83r\x83X\x82\xcd 24 \x8e\x9e\x8a\xd4\x82\xa2\x82\xc2\x82\xc5\x82\xe0\x82\xb2\x97\x98\x97p\x82\xc9\x82\xc8\x82\xea\x82\xdc\x82\xb7\x81" "B",  // このサービスは 24 時間いつでもご利用になれます。
    "\x92\xca\x90M\x83\\\x83t\x83g\x82\xcc\x90\xdd\x92\xe8\x82\xcd 8 \x83r\x83" "b\x83g\x81" "A\x83p\x83\x8a\x83" "e\x83" "B\x82\xc8\x82\xb5\x81" "A\x83X\x83g\x83" "b\x83v 1 \x82\xc5\x82\xb7\x81" "B",  // 通信ソフトの設定は 8 ビット、パリティなし、ストップ 1 です。
    "\x83t\x83@\x83" "C\x83\x8b\x82\xcc\x93]\x91\x97\x82\xc9\x82\xcd XMODEM \x82\xc6 ZMODEM \x82\xaa\x8eg\x82\xa6\x82\xdc\x82\xb7\x81" "B",  // ファイルの転送には XMODEM と ZMODEM が使えます。
    "\x82\xb2\x95s\x96\xbe\x82\xc8\x93_\x82\xcd\x83V\x83X\x83" "e\x83\x80\x8a\xc7\x97\x9d\x8e\xd2\x82\xdc\x82\xc5\x83\x81\x81[\x83\x8b\x82\xc5\x82\xa8\x96\xe2\x82\xa2\x8d\x87\x82\xed\x82\xb9\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // ご不明な点はシステム管理者までメールでお問い合わせください。
    "\x90V\x8bK\x89\xef\x88\xf5\x82\xcc\x95\xfb\x82\xcd\x81" "A\x82\xdc\x82\xb8\x8f\x89\x90S\x8e\xd2\x8c\xfc\x82\xaf\x83{\x81[\x83h\x82\xf0\x82\xb2\x97\x97\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 新規会員の方は、まず初心者向けボードをご覧ください。
    "\x90[\x96\xe9\x82\xcd\x89\xf1\x90\xfc\x82\xaa\x8d\xac\x82\xdd\x8d\x87\x82\xa4\x82\xb1\x82\xc6\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81" "B",  // 深夜は回線が混み合うことがあります。
    "\x91\xbc\x82\xcc\x89\xef\x88\xf5\x82\xcc\x96\xc0\x98" "f\x82\xc9\x82\xc8\x82\xe9\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xcd\x82\xb2\x89\x93\x97\xb6\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 他の会員の迷惑になる書き込みはご遠慮ください。
    "\x89\xef\x88\xf5\x8f\xee\x95\xf1\x82\xcc\x95\xcf\x8dX\x82\xcd\x83\x81\x83" "C\x83\x93\x83\x81\x83j\x83\x85\x81[\x82\xcc U \x82\xa9\x82\xe7\x8ds\x82\xa6\x82\xdc\x82\xb7\x81" "B",  // 会員情報の変更はメインメニューの U から行えます。
    "\x83I\x83\x93\x83\x89\x83" "C\x83\x93\x83T\x83" "C\x83\x93\x83" "A\x83" "b\x83v\x82\xcd\x96\x88\x8fT\x8c\x8e\x97j\x93\xfa\x82\xc9\x92\xf7\x82\xdf\x90\xd8\x82\xe8\x82\xdc\x82\xb7\x81" "B",  // オンラインサインアップは毎週月曜日に締め切ります。
    "\x83{\x81[\x83h\x82\xcc\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xcd 1 \x89\xf1 100 \x8ds\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81" "B",  // ボードの書き込みは 1 回 100 行までです。
    "\x93" "d\x95\xf1\x82\xcd\x91\x8a\x8e\xe8\x82\xaa\x83\x8d\x83O\x83" "C\x83\x93\x82\xb5\x82\xc4\x82\xa2\x82\xc8\x82\xad\x82\xc4\x82\xe0\x93\xcd\x82\xab\x82\xdc\x82\xb7\x81" "B",  // 電報は相手がログインしていなくても届きます。
    "\x83g\x81[\x83N\x83\x8b\x81[\x83\x80\x82\xcd 20 \x95\x94\x89\xae\x82\xdc\x82\xc5\x93\xaf\x8e\x9e\x82\xc9\x8aJ\x82\xaf\x82\xdc\x82\xb7\x81" "B",  // トークルームは 20 部屋まで同時に開けます。
    "\x83_\x83" "E\x83\x93\x83\x8d\x81[\x83h\x82\xb5\x82\xbd\x83\\\x83t\x83g\x82\xcd\x95K\x82\xb8\x83" "E\x83" "C\x83\x8b\x83X\x83`\x83" "F\x83" "b\x83N\x82\xf0\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // ダウンロードしたソフトは必ずウイルスチェックをしてください。
    "\x97\x98\x97p\x97\xbf\x8b\xe0\x82\xcd\x96\x88\x8c\x8e\x96\x96\x82\xc9\x92\xf7\x82\xdf\x82\xc4\x97\x82\x8c\x8e\x82\xc9\x90\xbf\x8b\x81\x82\xb3\x82\xea\x82\xdc\x82\xb7\x81" "B",  // 利用料金は毎月末に締めて翌月に請求されます。
    "\x83\x8d\x83O\x83" "A\x83" "E\x83g\x82\xb7\x82\xe9\x82\xc6\x82\xab\x82\xcd G \x82\xf0\x89\x9f\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // ログアウトするときは G を押してください。
};
constexpr std::string_view kNewsSubjects[] = {
    "\x83V\x83X\x83" "e\x83\x80\x83\x81\x83\x93\x83" "e\x83i\x83\x93\x83X\x82\xcc\x82\xa8\x92m\x82\xe7\x82\xb9",  // システムメンテナンスのお知らせ
    "\x97\xbf\x8b\xe0\x89\xfc\x92\xe8\x82\xc9\x82\xc2\x82\xa2\x82\xc4",  // 料金改定について
    "\x90V\x82\xb5\x82\xa2\x83" "A\x83N\x83Z\x83X\x83|\x83" "C\x83\x93\x83g\x82\xcc\x82\xa8\x92m\x82\xe7\x82\xb9",  // 新しいアクセスポイントのお知らせ
    "\x94N\x96\x96\x94N\x8en\x82\xcc\x89^\x97p\x82\xc9\x82\xc2\x82\xa2\x82\xc4",  // 年末年始の運用について
    "\x90V\x83{\x81[\x83h\x8aJ\x90\xdd\x82\xcc\x82\xa8\x92m\x82\xe7\x82\xb9",  // 新ボード開設のお知らせ
    "\x83I\x83t\x83\x89\x83" "C\x83\x93\x83~\x81[\x83" "e\x83" "B\x83\x93\x83O\x8aJ\x8d\xc3",  // オフラインミーティング開催
    "\x8f\xe1\x8aQ\x94\xad\x90\xb6\x82\xcc\x82\xa8\x98l\x82\xd1",  // 障害発生のお詫び
    "\x83\\\x83t\x83g\x83" "E\x83" "F\x83" "A\x83\x89\x83" "C\x83u\x83\x89\x83\x8a\x8dX\x90V",  // ソフトウェアライブラリ更新
    "\x89\xef\x88\xf5\x90\x94\x88\xea\x96\x9c\x90l\x93\xcb\x94j",  // 会員数一万人突破
    "\x8d\x82\x91\xac\x89\xf1\x90\xfc\x83T\x81[\x83r\x83X\x8aJ\x8en",  // 高速回線サービス開始
    "\x89\xc4\x8bx\x82\xdd\x93\xc1\x95\xca\x8a\xe9\x89\xe6\x82\xcc\x82\xa8\x92m\x82\xe7\x82\xb9",  // 夏休み特別企画のお知らせ
    "\x83p\x83X\x83\x8f\x81[\x83h\x8a\xc7\x97\x9d\x82\xcc\x82\xa8\x8a\xe8\x82\xa2",  // パスワード管理のお願い
};
constexpr std::string_view kNewsText[] = {
    "\x89\xba\x8bL\x82\xcc\x93\xfa\x92\xf6\x82\xc5\x83V\x83X\x83" "e\x83\x80\x82\xcc\x95\xdb\x8e\xe7\x8d\xec\x8b\xc6\x82\xf0\x8ds\x82\xa2\x82\xdc\x82\xb7\x81" "B",  // 下記の日程でシステムの保守作業を行います。
    "\x8d\xec\x8b\xc6\x92\x86\x82\xcd\x82\xb7\x82\xd7\x82\xc4\x82\xcc\x83T\x81[\x83r\x83X\x82\xaa\x82\xb2\x97\x98\x97p\x82\xc9\x82\xc8\x82\xea\x82\xdc\x82\xb9\x82\xf1\x81" "B",  // 作業中はすべてのサービスがご利用になれません。
    "\x82\xb2\x96\xc0\x98" "f\x82\xf0\x82\xa8\x82\xa9\x82\xaf\x82\xb5\x82\xdc\x82\xb7\x82\xaa\x81" "A\x82\xb2\x8b\xa6\x97\xcd\x82\xf0\x82\xa8\x8a\xe8\x82\xa2\x82\xa2\x82\xbd\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // ご迷惑をおかけしますが、ご協力をお願いいたします。
    "\x97\x88\x8c\x8e\x88\xea\x93\xfa\x82\xe6\x82\xe8\x81" "A\x8a\xee\x96{\x97\xbf\x8b\xe0\x82\xf0\x89\xfc\x92\xe8\x82\xa2\x82\xbd\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // 来月一日より、基本料金を改定いたします。
    "\x8f\xda\x82\xb5\x82\xad\x82\xcd\x83{\x81[\x83h SAMPLE.NEWS \x82\xf0\x82\xb2\x97\x97\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 詳しくはボード SAMPLE.NEWS をご覧ください。
    "\x92\xca\x90M\x91\xac\x93x\x82\xcd 2400bps \x82\xc6 9600bps \x82\xc9\x91\xce\x89\x9e\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81" "B",  // 通信速度は 2400bps と 9600bps に対応しています。
    "\x90V\x82\xb5\x82\xa2\x83{\x81[\x83h\x82\xc5\x82\xcd\x8e\xa9\x97R\x82\xc9\x88\xd3\x8c\xa9\x8c\xf0\x8a\xb7\x82\xaa\x82\xc5\x82\xab\x82\xdc\x82\xb7\x81" "B",  // 新しいボードでは自由に意見交換ができます。
    "\x8eQ\x89\xc1\x82\xf0\x8a\xf3\x96]\x82\xb3\x82\xea\x82\xe9\x95\xfb\x82\xcd\x83V\x83X\x83" "e\x83\x80\x8a\xc7\x97\x9d\x8e\xd2\x82\xdc\x82\xc5\x83\x81\x81[\x83\x8b\x82\xf0\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 参加を希望される方はシステム管理者までメールをください。
    "\x8d\xf0\x93\xfa\x82\xcc\x8f\xe1\x8aQ\x82\xcd\x93" "d\x8c\xb9\x91\x95\x92u\x82\xcc\x8c\xcc\x8f\xe1\x82\xc9\x82\xe6\x82\xe9\x82\xe0\x82\xcc\x82\xc5\x82\xb5\x82\xbd\x81" "B",  // 昨日の障害は電源装置の故障によるものでした。
    "\x8c\xbb\x8d\xdd\x82\xcd\x95\x9c\x8b\x8c\x82\xb5\x82\xc4\x82\xa8\x82\xe8\x82\xdc\x82\xb7\x81" "B",  // 現在は復旧しております。
    "\x8d\xa1\x8c\xe3\x82\xc6\x82\xe0 SAMPLE-NET \x82\xf0\x82\xe6\x82\xeb\x82\xb5\x82\xad\x82\xa8\x8a\xe8\x82\xa2\x82\xa2\x82\xbd\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // 今後とも SAMPLE-NET をよろしくお願いいたします。
    "\x93\x96\x93\xfa\x82\xcd\x89\xef\x8f\xea\x82\xc5\x8a\xc8\x92P\x82\xc8\x90H\x8e\x96\x82\xf0\x97p\x88\xd3\x82\xb5\x82\xc4\x82\xa8\x82\xe8\x82\xdc\x82\xb7\x81" "B",  // 当日は会場で簡単な食事を用意しております。
    "\x83\x89\x83" "C\x83u\x83\x89\x83\x8a\x82\xc9\x90V\x82\xb5\x82\xa2\x83\\\x83t\x83g\x82\xf0 20 \x96{\x92\xc7\x89\xc1\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // ライブラリに新しいソフトを 20 本追加しました。
    "\x82\xb2\x88\xd3\x8c\xa9\x81" "A\x82\xb2\x97v\x96]\x82\xf0\x82\xa8\x91\xd2\x82\xbf\x82\xb5\x82\xc4\x82\xa8\x82\xe8\x82\xdc\x82\xb7\x81" "B",  // ご意見、ご要望をお待ちしております。
};
constexpr std::string_view kPersonNames[] = {
    "(\x91\xbe\x98Y)",  // (太郎)
    "(\x89\xd4\x8eq)",  // (花子)
    "(\x8e\x9f\x98Y)",  // (次郎)
    "(\x94\xfc\x8d\x81)",  // (美香)
    "(\x8a\xc7\x97\x9d\x8e\xd2)",  // (管理者)
    "(\x89\xa4\x97l)",  // (王様)
    "(\x97R\x8bI)",  // (由紀)
    "(\x91\xbe\x98Y)",  // (太郎)
};
constexpr std::string_view kSettingsLines[] = {
    " 1) \x89\xe6\x96\xca\x82\xcc\x8ds\x90\x94    : 24",  //  1) 画面の行数    : 24
    " 2) \x8a\xbf\x8e\x9a\x83R\x81[\x83h    : \x83V\x83t\x83gJIS",  //  2) 漢字コード    : シフトJIS
    " 3) \x83G\x83X\x83P\x81[\x83v    : \x8eg\x82\xa4",  //  3) エスケープ    : 使う
    " 4) \x89\xfc\x8ds\x83R\x81[\x83h    : CR LF",  //  4) 改行コード    : CR LF
};
constexpr std::string_view kMailSubjects[] = {
    "\x93\xfa\x97j\x93\xfa\x82\xcc\x83I\x83t\x89\xef",  // 日曜日のオフ会
    "\x82\xa8\x8bv\x82\xb5\x82\xd4\x82\xe8\x82\xc5\x82\xb7",  // お久しぶりです
    "\x83\\\x83t\x83g\x82\xcc\x8c\x8f",  // ソフトの件
    "\x8e\xbf\x96\xe2\x82\xc5\x82\xb7",  // 質問です
    "\x90\xe6\x93\xfa\x82\xcd\x82\xa0\x82\xe8\x82\xaa\x82\xc6\x82\xa4",  // 先日はありがとう
    "\x91\xce\x8b\xc7\x82\xcc\x82\xa8\x97U\x82\xa2",  // 対局のお誘い
    "\x83{\x81[\x83h\x82\xcc\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xc9\x82\xc2\x82\xa2\x82\xc4",  // ボードの書き込みについて
    "\x97\x88\x8fT\x82\xcc\x97\\\x92\xe8",  // 来週の予定
    "\x8e\x91\x97\xbf\x82\xf0\x91\x97\x82\xe8\x82\xdc\x82\xb7",  // 資料を送ります
    "\x83`\x83\x83\x83" "b\x83g\x82\xcc\x82\xb1\x82\xc6",  // チャットのこと
};
constexpr std::string_view kMailText[] = {
    "\x82\xb1\x82\xf1\x82\xce\x82\xf1\x82\xcd\x81" "A\x82\xa8\x8c\xb3\x8b" "C\x82\xc5\x82\xb7\x82\xa9\x81" "B",  // こんばんは、お元気ですか。
    "\x90\xe6\x93\xfa\x82\xcd\x82\xa0\x82\xe8\x82\xaa\x82\xc6\x82\xa4\x82\xb2\x82\xb4\x82\xa2\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // 先日はありがとうございました。
    "\x93\xfa\x97j\x93\xfa\x82\xcc\x83I\x83t\x89\xef\x81" "A\x89w\x91O\x82\xcc\x8bi\x92\x83\x93X\x82\xc9\x94\xaa\x8e\x9e\x82\xc5\x82\xc7\x82\xa4\x82\xc5\x82\xb5\x82\xe5\x82\xa4\x81" "B",  // 日曜日のオフ会、駅前の喫茶店に八時でどうでしょう。
    "\x8eQ\x89\xc1\x82\xc5\x82\xab\x82\xe9\x82\xa9\x95\xd4\x8e\x96\x82\xf0\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 参加できるか返事をください。
    "\x97\xe1\x82\xcc\x83\\\x83t\x83g\x81" "A\x83\x89\x83" "C\x83u\x83\x89\x83\x8a\x82\xc9\x93o\x98^\x82\xb5\x82\xc4\x82\xa8\x82\xab\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // 例のソフト、ライブラリに登録しておきました。
    "\x8eg\x82\xc1\x82\xc4\x82\xdd\x82\xc4\x8a\xb4\x91z\x82\xf0\x95\xb7\x82\xa9\x82\xb9\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 使ってみて感想を聞かせてください。
    "\x83{\x81[\x83h\x82\xcc\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x81" "A\x93\xc7\x82\xdd\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // ボードの書き込み、読みました。
    "\x82\xc6\x82\xc4\x82\xe0\x8eQ\x8dl\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // とても参考になりました。
    "\x97\x88\x8fT\x82\xcd\x82\xbf\x82\xe5\x82\xc1\x82\xc6\x96Z\x82\xb5\x82\xa2\x82\xcc\x82\xc5\x81" "A\x8d\xc4\x97\x88\x8fT\x82\xc9\x82\xb5\x82\xdc\x82\xb9\x82\xf1\x82\xa9\x81" "B",  // 来週はちょっと忙しいので、再来週にしませんか。
    "\x83`\x83\x83\x83" "b\x83g\x82\xc5\x82\xdc\x82\xbd\x98" "b\x82\xb5\x82\xdc\x82\xb5\x82\xe5\x82\xa4\x81" "B",  // チャットでまた話しましょう。
    "\x8e\x91\x97\xbf\x82\xcd\x96\xbe\x93\xfa\x82\xdc\x82\xc5\x82\xc9\x91\x97\x82\xe8\x82\xdc\x82\xb7\x81" "B",  // 資料は明日までに送ります。
    "\x82\xed\x82\xa9\x82\xe7\x82\xc8\x82\xa2\x82\xb1\x82\xc6\x82\xaa\x82\xa0\x82\xc1\x82\xbd\x82\xe7\x81" "A\x82\xa2\x82\xc2\x82\xc5\x82\xe0\x83\x81\x81[\x83\x8b\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // わからないことがあったら、いつでもメールください。
    "\x82\xbb\x82\xea\x82\xc5\x82\xcd\x81" "A\x82\xdc\x82\xbd\x81" "B",  // それでは、また。
    "\x8e\xe6\x82\xe8\x8b}\x82\xac\x81" "A\x82\xa8\x95\xd4\x8e\x96\x82\xdc\x82\xc5\x81" "B",  // 取り急ぎ、お返事まで。
    "\x82\xe6\x82\xeb\x82\xb5\x82\xad\x82\xa8\x8a\xe8\x82\xa2\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // よろしくお願いします。
    "\x8d\xa1\x93x\x82\xcd\x93y\x97j\x93\xfa\x82\xcc\x96\xe9\x82\xc9\x91\xce\x8b\xc7\x82\xb5\x82\xdc\x82\xb5\x82\xe5\x82\xa4\x81" "B",  // 今度は土曜日の夜に対局しましょう。
};
constexpr std::string_view kTelegramTexts[] = {
    "\x8d\xa1\x96\xe9\x83`\x83\x83\x83" "b\x83g\x82\xc9\x97\x88\x82\xdc\x82\xb7\x82\xa9\x81H",  // 今夜チャットに来ますか？
    "\x83\x81\x81[\x83\x8b\x8c\xa9\x82\xbd\x82\xe7\x95\xd4\x8e\x96\x82\xbf\x82\xe5\x82\xa4\x82\xbe\x82\xa2\x82\xcb\x81" "B",  // メール見たら返事ちょうだいね。
    "\x8d\xa1\x82\xa9\x82\xe7\x8ds\x82\xab\x82\xdc\x82\xb7\x81" "A\x83`\x83\x83\x83" "b\x83g\x82\xc5\x91\xd2\x82\xc1\x82\xc4\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2",  // 今から行きます、チャットで待っててください
    "\x82\xbf\x82\xe5\x82\xc1\x82\xc6\x92x\x82\xea\x82\xdc\x82\xb7",  // ちょっと遅れます
    "\x83g\x81[\x83N\x83\x8b\x81[\x83\x80 12 \x82\xc9\x82\xa2\x82\xdc\x82\xb7",  // トークルーム 12 にいます
    "\x96\xbe\x93\xfa\x82\xcc\x8c\x8f\x81" "A\x97\xb9\x89\xf0\x82\xb5\x82\xdc\x82\xb5\x82\xbd",  // 明日の件、了解しました
    "\x93" "d\x98" "b\x82\xad\x82\xbe\x82\xb3\x82\xa2",  // 電話ください
    "\x83{\x81[\x83h\x82\xc9\x95\xd4\x8e\x96\x82\xf0\x8f\x91\x82\xab\x82\xdc\x82\xb5\x82\xbd",  // ボードに返事を書きました
    "\x82\xa8\x90\xe6\x82\xc9\x8e\xb8\x97\xe7\x82\xb5\x82\xdc\x82\xb7",  // お先に失礼します
    "\x82\xa8\x82\xe2\x82\xb7\x82\xdd\x82\xc8\x82\xb3\x82\xa2",  // おやすみなさい
    "22:30 \x82\xa9\x82\xe7 5 \x95\xaa\x8a\xd4\x81" "A\x83`\x83\x83\x83" "b\x83g\x82\xf0\x92\xe2\x8e~\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // 22:30 から 5 分間、チャットを停止します。
    "\x8d\xa1\x82\xc7\x82\xb1\x82\xc9\x82\xa2\x82\xdc\x82\xb7\x82\xa9\x81H",  // 今どこにいますか？
};
constexpr std::string_view kChatTexts[] = {
    "\x82\xb1\x82\xf1\x82\xce\x82\xf1\x82\xcd",  // こんばんは
    "\x82\xa2\x82\xe7\x82\xc1\x82\xb5\x82\xe1\x82\xa2",  // いらっしゃい
    "\x8d\xa1\x93\xfa\x82\xcd\x90\xc3\x82\xa9\x82\xc5\x82\xb7\x82\xcb",  // 今日は静かですね
    "\x93\xfa\x97j\x82\xcc\x83I\x83t\x89\xef\x81" "A\x82\xdd\x82\xf1\x82\xc8\x97\x88\x82\xe9\x81H",  // 日曜のオフ会、みんな来る？
    "\x8ds\x82\xab\x82\xdc\x82\xb7\x81I",  // 行きます！
    "\x8e\x84\x82\xe0\x8ds\x82\xad\x82\xe6",  // 私も行くよ
    "\x94\xaa\x8e\x9e\x82\xc9\x89w\x91O\x82\xc5\x82\xb7\x82\xe6\x82\xcb",  // 八時に駅前ですよね
    "\x8d\xc5\x8b\xdf\x96Z\x82\xb5\x82\xad\x82\xc4",  // 最近忙しくて
    "\x82\xbb\x82\xa4\x82\xbb\x82\xa4\x81" "A\x82\xbb\x82\xea\x82\xbb\x82\xea",  // そうそう、それそれ
    "\x82\xc8\x82\xe9\x82\xd9\x82\xc7",  // なるほど
    "\x82\xbf\x82\xe5\x82\xc1\x82\xc6\x97\x8e\x82\xbf\x82\xdc\x82\xb7",  // ちょっと落ちます
    "\x82\xbd\x82\xbe\x82\xa2\x82\xdc",  // ただいま
    "\x82\xa8\x82\xa9\x82\xa6\x82\xe8\x82\xc8\x82\xb3\x82\xa2",  // おかえりなさい
    "\x90V\x82\xb5\x82\xa2\x83\x82\x83" "f\x83\x80\x94\x83\x82\xa2\x82\xdc\x82\xb5\x82\xbd",  // 新しいモデム買いました
    "9600bps \x82\xcd\x91\xac\x82\xa2\x82\xc5\x82\xb7\x82\xcb",  // 9600bps は速いですね
    "\x82\xbb\x82\xea\x81" "A\x82\xc7\x82\xb1\x82\xc5\x94\x84\x82\xc1\x82\xc4\x82\xdc\x82\xb5\x82\xbd\x81H",  // それ、どこで売ってました？
    "\x8fH\x97t\x8c\xb4\x82\xc5\x82\xb7",  // 秋葉原です
    "\x82\xc5\x82\xcd\x81" "A\x82\xa8\x82\xe2\x82\xb7\x82\xdd\x82\xc8\x82\xb3\x82\xa2",  // では、おやすみなさい
    "\x82\xdc\x82\xbd\x96\xbe\x93\xfa",  // また明日
    "\x8f\xce",  // 笑
};
constexpr std::string_view kChatRoomNames[] = {
    "(\x8eG\x92k\x82\xcc\x95\x94\x89\xae)",  // (雑談の部屋)
    "(\x8f\x89\x90S\x8e\xd2\x82\xcc\x95\x94\x89\xae)",  // (初心者の部屋)
    "(\x83Q\x81[\x83\x80\x82\xcc\x95\x94\x89\xae)",  // (ゲームの部屋)
    "(\x89\xb9\x8ay\x82\xcc\x95\x94\x89\xae)",  // (音楽の部屋)
    "(\x90[\x96\xe9\x82\xcc\x95\x94\x89\xae)",  // (深夜の部屋)
};
constexpr std::string_view kNoteTitles[] = {
    "SAMPLE.NEWS \x82\xd6\x82\xe6\x82\xa4\x82\xb1\x82\xbb",  // SAMPLE.NEWS へようこそ
    "\x83" "A\x83N\x83Z\x83X\x83|\x83" "C\x83\x93\x83g\x91\x9d\x90\xdd\x82\xcc\x82\xa8\x92m\x82\xe7\x82\xb9",  // アクセスポイント増設のお知らせ
    "\x92\xe8\x8a\xfa\x95\xdb\x8e\xe7\x82\xcc\x97\\\x92\xe8",  // 定期保守の予定
    "\x8f\x89\x90S\x8e\xd2\x8c\xfc\x82\xaf\x82\xcc\x92\xe8\x90\xd5",  // 初心者向けの定跡
    "\x8fT\x96\x96\x82\xcc\x91\xce\x8b\xc7\x91\x8a\x8e\xe8\x95\xe5\x8fW",  // 週末の対局相手募集
    "\x8bl\x82\xdf\x83`\x83" "F\x83X\x96\xe2\x91\xe8",  // 詰めチェス問題
    "\x90V\x82\xb5\x82\xa2\x83G\x83" "f\x83" "B\x83^\x82\xcc\x8eg\x82\xa2\x95\xfb",  // 新しいエディタの使い方
    "\x92\xca\x90M\x83\\\x83t\x83g\x82\xcc\x90\xdd\x92\xe8",  // 通信ソフトの設定
    "\x83t\x83\x8a\x81[\x83\\\x83t\x83g\x8f\xd0\x89\xee",  // フリーソフト紹介
    "\x82\xa8\x82\xb7\x82\xb7\x82\xdf\x82\xcc\x83\x8c\x83R\x81[\x83h",  // おすすめのレコード
    "\x83\x89\x83" "C\x83u\x82\xcc\x8a\xb4\x91z",  // ライブの感想
    "\x83W\x83\x83\x83Y\x8bi\x92\x83\x82\xcc\x8ev\x82\xa2\x8fo",  // ジャズ喫茶の思い出
};
constexpr std::string_view kResponseText[] = {
    "\x8eQ\x8dl\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // 参考になりました。
    "\x8e\x84\x82\xe0\x8eQ\x89\xc1\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // 私も参加します。
    "\x82\xbb\x82\xcc\x8c\x8f\x81" "A\x8e^\x90\xac\x82\xc5\x82\xb7\x81" "B",  // その件、賛成です。
    "\x82\xe0\x82\xa4\x8f\xad\x82\xb5\x8f\xda\x82\xb5\x82\xad\x8b\xb3\x82\xa6\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // もう少し詳しく教えてください。
    "\x82\xc8\x82\xe9\x82\xd9\x82\xc7\x81" "A\x82\xbb\x82\xa4\x82\xa2\x82\xa4\x82\xb1\x82\xc6\x82\xc5\x82\xb5\x82\xbd\x82\xa9\x81" "B",  // なるほど、そういうことでしたか。
    "\x93\x9a\x82\xa6\x82\xaa\x82\xed\x82\xa9\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // 答えがわかりました。
    "\x8e\x84\x82\xcc\x8f\xea\x8d\x87\x82\xcd\x82\xa4\x82\xdc\x82\xad\x82\xa2\x82\xab\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // 私の場合はうまくいきました。
    "\x82\xa0\x82\xe8\x82\xaa\x82\xc6\x82\xa4\x82\xb2\x82\xb4\x82\xa2\x82\xdc\x82\xb7\x81" "B",  // ありがとうございます。
    "\x8e\x9f\x89\xf1\x82\xe0\x8ay\x82\xb5\x82\xdd\x82\xc9\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81" "B",  // 次回も楽しみにしています。
    "\x93\xaf\x82\xb6\x96\xe2\x91\xe8\x82\xc5\x8d\xa2\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81" "B",  // 同じ問題で困っています。
};
constexpr std::string_view kTalkTexts[] = {
    "\x82\xa2\x82\xe7\x82\xc1\x82\xb5\x82\xe1\x82\xa2",  // いらっしゃい
    "\x82\xb1\x82\xf1\x82\xce\x82\xf1\x82\xcd",  // こんばんは
    "\x93y\x97j\x82\xcc\x94\xaa\x8e\x9e\x82\xa9\x82\xe7\x82\xc5\x82\xc7\x82\xa4\x82\xc5\x82\xb7\x82\xa9",  // 土曜の八時からでどうですか
    "\x82\xa2\x82\xa2\x82\xc5\x82\xb7\x82\xcb\x81" "A\x82\xbb\x82\xea\x82\xc5\x82\xa2\x82\xab\x82\xdc\x82\xb5\x82\xe5\x82\xa4",  // いいですね、それでいきましょう
    "\x8e\x84\x82\xe0\x8a\xcf\x90\xed\x82\xb5\x82\xdc\x82\xb7",  // 私も観戦します
    "\x8c" "f\x8e\xa6\x94\xc2\x8c\xa9\x82\xdc\x82\xb5\x82\xbd",  // 掲示板見ました
    "\x82\xe6\x82\xeb\x82\xb5\x82\xad\x82\xa8\x8a\xe8\x82\xa2\x82\xb5\x82\xdc\x82\xb7",  // よろしくお願いします
    "\x8d\xa1\x82\xcc\x88\xea\x8e\xe8\x82\xcd\x88\xab\x8e\xe8\x82\xc5\x82\xb5\x82\xbd\x82\xcb",  // 今の一手は悪手でしたね
    "\x8e\x9f\x82\xcd\x82\xaa\x82\xf1\x82\xce\x82\xe8\x82\xdc\x82\xb7",  // 次はがんばります
    "\x83p\x83\\\x83R\x83\x93\x92\xca\x90M\x82\xcd\x92\xb7\x82\xa2\x82\xf1\x82\xc5\x82\xb7\x82\xa9\x81H",  // パソコン通信は長いんですか？
    "2 \x94N\x82\xad\x82\xe7\x82\xa2\x82\xc5\x82\xb7",  // 2 年くらいです
    "\x82\xd6\x82\xa6\x81" "A\x83x\x83" "e\x83\x89\x83\x93\x82\xc5\x82\xb7\x82\xcb",  // へえ、ベテランですね
    "\x82\xc5\x82\xcd\x81" "A\x82\xdc\x82\xbd",  // では、また
    "\x82\xbf\x82\xe5\x82\xc1\x82\xc6\x90\xc8\x82\xf0\x8aO\x82\xb5\x82\xdc\x82\xb7",  // ちょっと席を外します
    "\x96\xdf\x82\xe8\x82\xdc\x82\xb5\x82\xbd",  // 戻りました
};
constexpr std::string_view kTalkRoomNames[] = {
    "\x83`\x83" "F\x83X\x8d" "D\x82\xab\x82\xcc\x95\x94\x89\xae",  // チェス好きの部屋
    "\x8f\x89\x90S\x8e\xd2\x82\xcc\x95\x94\x89\xae",  // 初心者の部屋
    "\x89\xb9\x8ay\x82\xcc\x95\x94\x89\xae",  // 音楽の部屋
    "\x8f\xab\x8a\xfb\x82\xcc\x95\x94\x89\xae",  // 将棋の部屋
    "\x8eG\x92k\x82\xcc\x95\x94\x89\xae",  // 雑談の部屋
};
constexpr std::string_view kBoardDescriptions[] = {
    "\x83V\x83X\x83" "e\x83\x80\x82\xa9\x82\xe7\x82\xcc\x82\xa8\x92m\x82\xe7\x82\xb9",  // システムからのお知らせ
    "\x83`\x83" "F\x83X\x93\xaf\x8d" "D\x89\xef",  // チェス同好会
    "\x83t\x83\x8a\x81[\x83\\\x83t\x83g\x82\xcc\x98" "b\x91\xe8",  // フリーソフトの話題
    "\x83W\x83\x83\x83Y\x88\xa4\x8d" "D\x89\xef",  // ジャズ愛好会
    "\x8f\xab\x8a\xfb\x93\xaf\x8d" "D\x89\xef",  // 将棋同好会
    "\x83\x82\x83" "f\x83\x80\x82\xc6\x92\xca\x90M\x83\\\x83t\x83g",  // モデムと通信ソフト
};
constexpr std::string_view kNoteLines[][6] = {
    {
        "\x82\xb1\x82\xcc\x8c" "f\x8e\xa6\x94\xc2\x82\xcd\x83V\x83X\x83" "e\x83\x80\x82\xa9\x82\xe7\x82\xcc\x82\xa8\x92m\x82\xe7\x82\xb9\x97p\x82\xc5\x82\xb7\x81" "B",  // この掲示板はシステムからのお知らせ用です。
        "\x8e\xbf\x96\xe2\x82\xcd\x83\x8c\x83X\x83|\x83\x93\x83X\x82\xc6\x82\xb5\x82\xc4\x8f\x91\x82\xab\x8d\x9e\x82\xf1\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 質問はレスポンスとして書き込んでください。
        "\x89^\x89" "c\x82\xc9\x82\xc2\x82\xa2\x82\xc4\x82\xcc\x82\xb2\x88\xd3\x8c\xa9\x82\xe0\x82\xb1\x82\xbf\x82\xe7\x82\xd6\x82\xc7\x82\xa4\x82\xbc\x81" "B",  // 運営についてのご意見もこちらへどうぞ。
        "\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xcd 1 \x89\xf1 100 \x8ds\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81" "B",  // 書き込みは 1 回 100 行までです。
        "\x91\xbc\x82\xcc\x89\xef\x88\xf5\x82\xcc\x96\xc0\x98" "f\x82\xc9\x82\xc8\x82\xe9\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xcd\x8d\xed\x8f\x9c\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // 他の会員の迷惑になる書き込みは削除します。
        "\x82\xe6\x82\xeb\x82\xb5\x82\xad\x82\xa8\x8a\xe8\x82\xa2\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // よろしくお願いします。
    },
    {
        "\x97\x88\x8c\x8e\x82\xa9\x82\xe7\x8e" "D\x96y\x82\xc6\x95\x9f\x89\xaa\x82\xc9\x83" "A\x83N\x83Z\x83X\x83|\x83" "C\x83\x93\x83g\x82\xf0\x91\x9d\x90\xdd\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // 来月から札幌と福岡にアクセスポイントを増設します。
        "\x92\xca\x90M\x91\xac\x93x\x82\xcd 2400bps \x82\xc6 9600bps \x82\xc5\x82\xb7\x81" "B",  // 通信速度は 2400bps と 9600bps です。
        "\x93" "d\x98" "b\x94\xd4\x8d\x86\x82\xcd\x8aJ\x90\xdd\x93\xfa\x82\xc9\x82\xb1\x82\xcc\x83{\x81[\x83h\x82\xc5\x82\xa8\x92m\x82\xe7\x82\xb9\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // 電話番号は開設日にこのボードでお知らせします。
        "\x8es\x93\xe0\x97\xbf\x8b\xe0\x82\xc5\x90\xda\x91\xb1\x82\xc5\x82\xab\x82\xe9\x92n\x88\xe6\x82\xaa\x8dL\x82\xaa\x82\xe8\x82\xdc\x82\xb7\x81" "B",  // 市内料金で接続できる地域が広がります。
        "\x82\xb2\x97\x98\x97p\x82\xf0\x82\xa8\x91\xd2\x82\xbf\x82\xb5\x82\xc4\x82\xa8\x82\xe8\x82\xdc\x82\xb7\x81" "B",  // ご利用をお待ちしております。
        "\x95s\x8b\xef\x8d\x87\x82\xaa\x82\xa0\x82\xea\x82\xce\x83V\x83X\x83" "e\x83\x80\x8a\xc7\x97\x9d\x8e\xd2\x82\xdc\x82\xc5\x81" "B",  // 不具合があればシステム管理者まで。
    },
    {
        "\x96\x88\x8c\x8e\x91\xe6\x8eO\x90\x85\x97j\x93\xfa\x82\xcc\x90[\x96\xe9\x82\xc9\x92\xe8\x8a\xfa\x95\xdb\x8e\xe7\x82\xf0\x8ds\x82\xa2\x82\xdc\x82\xb7\x81" "B",  // 毎月第三水曜日の深夜に定期保守を行います。
        "\x8e\x9e\x8a\xd4\x82\xcd\x8c\xdf\x91O 2 \x8e\x9e\x82\xa9\x82\xe7 30 \x95\xaa\x8a\xd4\x82\xc5\x82\xb7\x81" "B",  // 時間は午前 2 時から 30 分間です。
        "\x95\xdb\x8e\xe7\x92\x86\x82\xcd\x82\xb7\x82\xd7\x82\xc4\x82\xcc\x83T\x81[\x83r\x83X\x82\xaa\x8e~\x82\xdc\x82\xe8\x82\xdc\x82\xb7\x81" "B",  // 保守中はすべてのサービスが止まります。
        "\x93" "d\x95\xf1\x82\xc6\x83\x81\x81[\x83\x8b\x82\xcd\x95\xdb\x8e\xe7\x8c\xe3\x82\xc9\x94z\x91\x97\x82\xb3\x82\xea\x82\xdc\x82\xb7\x81" "B",  // 電報とメールは保守後に配送されます。
        "\x82\xb2\x96\xc0\x98" "f\x82\xf0\x82\xa8\x82\xa9\x82\xaf\x82\xb5\x82\xdc\x82\xb7\x82\xaa\x81" "A\x82\xb2\x8b\xa6\x97\xcd\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // ご迷惑をおかけしますが、ご協力ください。
        "\x97\\\x92\xe8\x82\xaa\x95\xcf\x82\xed\x82\xe9\x82\xc6\x82\xab\x82\xcd\x82\xb1\x82\xcc\x83{\x81[\x83h\x82\xc5\x82\xa8\x92m\x82\xe7\x82\xb9\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // 予定が変わるときはこのボードでお知らせします。
    },
    {
        "e4 e5 Nf3 Nc6 Bb5 \x82\xaa\x83\x8b\x83" "C\x81" "E\x83\x8d\x83y\x83X\x82\xc5\x82\xb7\x81" "B",  // e4 e5 Nf3 Nc6 Bb5 がルイ・ロペスです。
        "\x82\xdc\x82\xb8\x82\xcd\x82\xb1\x82\xcc\x8c`\x82\xa9\x82\xe7\x8ao\x82\xa6\x82\xdc\x82\xb5\x82\xe5\x82\xa4\x81" "B",  // まずはこの形から覚えましょう。
        "\x8d\x95\x82\xcd a6 \x82\xc6\x93\xcb\x82\xa2\x82\xc4\x94\x92\x82\xcc\x83r\x83V\x83\x87\x83" "b\x83v\x82\xc9\x96\xe2\x82\xa2\x82\xa9\x82\xaf\x82\xdc\x82\xb7\x81" "B",  // 黒は a6 と突いて白のビショップに問いかけます。
        "\x94\x92\x82\xcd\x83r\x83V\x83\x87\x83" "b\x83v\x82\xf0 a4 \x82\xc9\x88\xf8\x82\xad\x82\xcc\x82\xaa\x95\x81\x92\xca\x82\xc5\x82\xb7\x81" "B",  // 白はビショップを a4 に引くのが普通です。
        "\x8d\xd7\x82\xa9\x82\xa2\x95\xcf\x89\xbb\x82\xcd\x96{\x82\xf0\x8c\xa9\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 細かい変化は本を見てください。
        "\x8e\xbf\x96\xe2\x82\xaa\x82\xa0\x82\xea\x82\xce\x82\xc7\x82\xa4\x82\xbc\x81" "B",  // 質問があればどうぞ。
    },
    {
        "\x93y\x97j\x93\xfa\x82\xcc\x96\xe9\x82\xc9\x91\xce\x8b\xc7\x82\xc5\x82\xab\x82\xe9\x90l\x82\xf0\x92T\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81" "B",  // 土曜日の夜に対局できる人を探しています。
        "\x8e\x9d\x82\xbf\x8e\x9e\x8a\xd4\x82\xcd 30 \x95\xaa\x82\xc5\x82\xa8\x8a\xe8\x82\xa2\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // 持ち時間は 30 分でお願いします。
        "\x83g\x81[\x83N\x83\x8b\x81[\x83\x80 12 \x82\xc9\x82\xa2\x82\xdc\x82\xb7\x81" "B",  // トークルーム 12 にいます。
        "\x8f\x89\x90S\x8e\xd2\x82\xcc\x95\xfb\x82\xe0\x8a\xbd\x8c}\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // 初心者の方も歓迎します。
        "\x8fI\x82\xed\x82\xc1\x82\xbd\x82\xe7\x8a\xb4\x91z\x90\xed\x82\xf0\x82\xb5\x82\xdc\x82\xb5\x82\xe5\x82\xa4\x81" "B",  // 終わったら感想戦をしましょう。
        "\x93s\x8d\x87\x82\xcc\x82\xa2\x82\xa2\x8e\x9e\x8a\xd4\x82\xf0\x83\x8c\x83X\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 都合のいい時間をレスしてください。
    },
    {
        "\x94\x92\x94\xd4\x81" "A3 \x8e\xe8\x82\xc5\x8bl\x82\xdf\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 白番、3 手で詰めてください。
        "\x94\x92 Kg1 Qd1 Rf1\x81" "A\x8d\x95 Kg8 Rf8 \x82\xc5\x82\xb7\x81" "B",  // 白 Kg1 Qd1 Rf1、黒 Kg8 Rf8 です。
        "\x83q\x83\x93\x83g\x82\xcd\x8d\xc5\x8f\x89\x82\xcc\x83`\x83" "F\x83" "b\x83N\x82\xc5\x82\xb7\x81" "B",  // ヒントは最初のチェックです。
        "\x93\x9a\x82\xa6\x82\xcd\x97\x88\x8fT\x8f\x91\x82\xab\x82\xdc\x82\xb7\x81" "B",  // 答えは来週書きます。
        "\x82\xed\x82\xa9\x82\xc1\x82\xbd\x90l\x82\xcd\x83\x81\x81[\x83\x8b\x82\xc5\x82\xc7\x82\xa4\x82\xbc\x81" "B",  // わかった人はメールでどうぞ。
        "\x90\xb3\x89\xf0\x8e\xd2\x82\xcc\x96\xbc\x91O\x82\xcd\x82\xb1\x82\xb1\x82\xc5\x94\xad\x95\\\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // 正解者の名前はここで発表します。
    },
    {
        "\x83\x89\x83" "C\x83u\x83\x89\x83\x8a\x82\xc9\x90V\x82\xb5\x82\xa2\x83G\x83" "f\x83" "B\x83^\x82\xf0\x93o\x98^\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // ライブラリに新しいエディタを登録しました。
        "\x8bN\x93\xae\x82\xb7\x82\xe9\x82\xc6\x82\xdc\x82\xb8\x90\xdd\x92\xe8\x89\xe6\x96\xca\x82\xaa\x8fo\x82\xdc\x82\xb7\x81" "B",  // 起動するとまず設定画面が出ます。
        "\x90\xdd\x92\xe8\x83t\x83@\x83" "C\x83\x8b\x82\xcd\x8e\xa9\x95\xaa\x82\xc5\x8f\x91\x82\xab\x8a\xb7\x82\xa6\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 設定ファイルは自分で書き換えてください。
        "\x8a\xbf\x8e\x9a\x82\xcc\x93\xfc\x97\xcd\x82\xc9\x82\xcd\x83t\x83\x8d\x83\x93\x83g\x83G\x83\x93\x83h\x83v\x83\x8d\x83Z\x83" "b\x83T\x82\xaa\x97v\x82\xe8\x82\xdc\x82\xb7\x81" "B",  // 漢字の入力にはフロントエンドプロセッサが要ります。
        "\x83}\x83N\x83\x8d\x8b@\x94\\\x82\xaa\x82\xc6\x82\xc4\x82\xe0\x95\xd6\x97\x98\x82\xc5\x82\xb7\x81" "B",  // マクロ機能がとても便利です。
        "\x8a\xb4\x91z\x82\xf0\x95\xb7\x82\xa9\x82\xb9\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 感想を聞かせてください。
    },
    {
        "8 \x83r\x83" "b\x83g\x81" "A\x83p\x83\x8a\x83" "e\x83" "B\x82\xc8\x82\xb5\x81" "A\x83X\x83g\x83" "b\x83v 1 \x82\xc9\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 8 ビット、パリティなし、ストップ 1 にしてください。
        "\x83\x82\x83" "f\x83\x80\x82\xcc\x8f\x89\x8a\xfa\x89\xbb\x83R\x83}\x83\x93\x83h\x82\xcd ATZ \x82\xc5\x82\xb7\x81" "B",  // モデムの初期化コマンドは ATZ です。
        "\x82\xa4\x82\xdc\x82\xad\x82\xc2\x82\xc8\x82\xaa\x82\xe7\x82\xc8\x82\xa2\x82\xc6\x82\xab\x82\xcd\x91\xac\x93x\x82\xf0\x97\x8e\x82\xc6\x82\xb5\x82\xc4\x82\xdd\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // うまくつながらないときは速度を落としてみてください。
        "\x83\x8d\x83O\x82\xf0\x8e\xe6\x82\xe9\x90\xdd\x92\xe8\x82\xc9\x82\xb5\x82\xc4\x82\xa8\x82\xad\x82\xc6\x8c\xe3\x82\xc5\x93\xc7\x82\xdd\x95\xd4\x82\xb9\x82\xdc\x82\xb7\x81" "B",  // ログを取る設定にしておくと後で読み返せます。
        "XMODEM \x82\xe6\x82\xe8 ZMODEM \x82\xcc\x82\xd9\x82\xa4\x82\xaa\x91\xac\x82\xa2\x82\xc5\x82\xb7\x81" "B",  // XMODEM より ZMODEM のほうが速いです。
        "\x82\xed\x82\xa9\x82\xe7\x82\xc8\x82\xa2\x82\xb1\x82\xc6\x82\xaa\x82\xa0\x82\xea\x82\xce\x89\xbd\x82\xc5\x82\xe0\x95\xb7\x82\xa2\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // わからないことがあれば何でも聞いてください。
    },
    {
        "\x8d\xa1\x8c\x8e\x82\xcc\x82\xa8\x82\xb7\x82\xb7\x82\xdf\x82\xcd\x83t\x83@\x83" "C\x83\x8b\x8a\xc7\x97\x9d\x83\\\x83t\x83g\x82\xc5\x82\xb7\x81" "B",  // 今月のおすすめはファイル管理ソフトです。
        "\x89\xe6\x96\xca\x82\xaa\x8c\xa9\x82\xe2\x82\xb7\x82\xad\x81" "A\x91\x80\x8d\xec\x82\xe0\x8a\xc8\x92P\x82\xc5\x82\xb7\x81" "B",  // 画面が見やすく、操作も簡単です。
        "\x88\xb3\x8fk\x83t\x83@\x83" "C\x83\x8b\x82\xcc\x92\x86\x90g\x82\xe0\x8c\xa9\x82\xe7\x82\xea\x82\xdc\x82\xb7\x81" "B",  // 圧縮ファイルの中身も見られます。
        "\x83\x89\x83" "C\x83u\x83\x89\x83\x8a\x82\xcc PC.SOFT \x82\xc9\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81" "B",  // ライブラリの PC.SOFT にあります。
        "\x8d\xec\x8e\xd2\x82\xcc\x95\xfb\x82\xc9\x82\xa8\x97\xe7\x82\xcc\x83\x81\x81[\x83\x8b\x82\xf0\x91\x97\x82\xe8\x82\xdc\x82\xb5\x82\xe5\x82\xa4\x81" "B",  // 作者の方にお礼のメールを送りましょう。
        "\x8eg\x82\xc1\x82\xc4\x82\xdd\x82\xbd\x8a\xb4\x91z\x82\xf0\x83\x8c\x83X\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 使ってみた感想をレスしてください。
    },
    {
        "\x8d\xc5\x8b\xdf\x82\xe6\x82\xad\x92\xae\x82\xa2\x82\xc4\x82\xa2\x82\xe9\x82\xcc\x82\xcd\x83s\x83" "A\x83m\x83g\x83\x8a\x83I\x82\xc5\x82\xb7\x81" "B",  // 最近よく聴いているのはピアノトリオです。
        "\x93\xc1\x82\xc9\x83x\x81[\x83X\x82\xcc\x89\xb9\x82\xaa\x82\xa2\x82\xa2\x82\xc5\x82\xb7\x81" "B",  // 特にベースの音がいいです。
        "\x92\x86\x8c\xc3\x83\x8c\x83R\x81[\x83h\x93X\x82\xc5\x8c\xa9\x82\xc2\x82\xaf\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // 中古レコード店で見つけました。
        "\x96\xe9\x92\x86\x82\xc9\x8f\xac\x82\xb3\x82\xc8\x89\xb9\x82\xc5\x92\xae\x82\xad\x82\xcc\x82\xaa\x8d" "D\x82\xab\x82\xc5\x82\xb7\x81" "B",  // 夜中に小さな音で聴くのが好きです。
        "\x82\xdd\x82\xc8\x82\xb3\x82\xf1\x82\xcc\x82\xa8\x82\xb7\x82\xb7\x82\xdf\x82\xe0\x8b\xb3\x82\xa6\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // みなさんのおすすめも教えてください。
        "\x8e\x9f\x89\xf1\x82\xcd\x83T\x83" "b\x83N\x83X\x82\xcc\x96\xbc\x94\xd5\x82\xf0\x8f\xd0\x89\xee\x82\xb5\x82\xdc\x82\xb7\x81" "B",  // 次回はサックスの名盤を紹介します。
    },
    {
        "\x90\xe6\x8fT\x82\xcc\x83\x89\x83" "C\x83u\x82\xcd\x82\xc6\x82\xc4\x82\xe0\x97\xc7\x82\xa9\x82\xc1\x82\xbd\x82\xc5\x82\xb7\x81" "B",  // 先週のライブはとても良かったです。
        "\x93\xc1\x82\xc9\x83s\x83" "A\x83m\x82\xcc\x83\\\x83\x8d\x82\xaa\x88\xf3\x8f\xdb\x82\xc9\x8e" "c\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // 特にピアノのソロが印象に残りました。
        "\x93X\x82\xcd\x8f\xac\x82\xb3\x82\xad\x82\xc4\x96\x9e\x88\xf5\x82\xc5\x82\xb5\x82\xbd\x81" "B",  // 店は小さくて満員でした。
        "\x8e\x9f\x82\xcd\x97\x88\x8c\x8e\x82\xcc\x91\xe6\x93\xf1\x93y\x97j\x93\xfa\x82\xbe\x82\xbb\x82\xa4\x82\xc5\x82\xb7\x81" "B",  // 次は来月の第二土曜日だそうです。
        "\x88\xea\x8f\x8f\x82\xc9\x8ds\x82\xad\x90l\x82\xcd\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x82\xa9\x81" "B",  // 一緒に行く人はいませんか。
        "\x93\x96\x93\xfa\x82\xcd\x89w\x91O\x82\xc5\x91\xd2\x82\xbf\x8d\x87\x82\xed\x82\xb9\x82\xdc\x82\xb5\x82\xe5\x82\xa4\x81" "B",  // 当日は駅前で待ち合わせましょう。
    },
    {
        "\x8aw\x90\xb6\x82\xcc\x82\xb1\x82\xeb\x82\xcd\x82\xe6\x82\xad\x83W\x83\x83\x83Y\x8bi\x92\x83\x82\xc9\x92\xca\x82\xa2\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // 学生のころはよくジャズ喫茶に通いました。
        "\x83R\x81[\x83q\x81[\x88\xea\x94t\x82\xc5\x89\xbd\x8e\x9e\x8a\xd4\x82\xe0\x82\xcb\x82\xce\x82\xc1\x82\xbd\x82\xe0\x82\xcc\x82\xc5\x82\xb7\x81" "B",  // コーヒー一杯で何時間もねばったものです。
        "\x91\xe5\x82\xab\x82\xc8\x83X\x83s\x81[\x83J\x81[\x82\xcc\x89\xb9\x82\xc9\x8b\xc1\x82\xab\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // 大きなスピーカーの音に驚きました。
        "\x89\xef\x98" "b\x82\xcd\x8b\xd6\x8e~\x82\xcc\x93X\x82\xaa\x91\xbd\x82\xa9\x82\xc1\x82\xbd\x82\xc5\x82\xb7\x82\xcb\x81" "B",  // 会話は禁止の店が多かったですね。
        "\x8d\xa1\x82\xe0\x8e" "c\x82\xc1\x82\xc4\x82\xa2\x82\xe9\x93X\x82\xcd\x8f\xad\x82\xc8\x82\xad\x82\xc8\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81" "B",  // 今も残っている店は少なくなりました。
        "\x90\xcc\x82\xcc\x98" "b\x82\xf0\x95\xb7\x82\xa9\x82\xb9\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B",  // 昔の話を聞かせてください。
    },
};

// clang-format on

constexpr std::string_view kIds[] = {"TARO01", "HANAKO", "JIRO", "MIKA", "SYSOP", "KING", "YUKI", "TARO02"};
constexpr std::string_view kMe = "KENJI";

constexpr std::string_view kBoardHeaders[] = {"<SAMPLE.NEWS>", "<CLUB.GAMES.CHESS>", "<PC.SOFT>",
                                              "<CLUB.MUSIC.JAZZ>"};
constexpr int kBoards = 4;
constexpr int kNotesPerBoard = 30;
// With --boards: each base note has one to three responses, and a board of
// that kind holds up to this many notes.
constexpr int kManyNotesPerBoard = 200;
constexpr std::string_view kAreas[] = {"CLUB", "PC", "NEWS", "HOBBY", "LOCAL", "SIG", "TRAVEL", "FOOD"};
constexpr int kMaxBodyLines = 6;

constexpr std::string_view kMailMenu = "<s>ave <d>elete <r>eply <q>uit <i>ndex <CR>next <?>help";

// Whole log sizes are reached by host text alone once less than this is left;
// no piece is ever longer than kMaxPiece, so pieces never overshoot.
constexpr uint64_t kTailReserve = 64 * 1024;
constexpr uint64_t kMaxPiece = 24 * 1024;

template <std::size_t N>
constexpr std::size_t countOf(const std::string_view (&)[N]) {
  return N;
}

// splitmix64: tiny, fast and the same everywhere, unlike the distributions
// of <random>.
struct Rng {
  uint64_t state;
};

uint64_t nextRandom(Rng& rng) {
  uint64_t z = (rng.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t below(Rng& rng, uint32_t n) { return static_cast<uint32_t>(nextRandom(rng) % n); }

bool oneIn(Rng& rng, uint32_t n) { return below(rng, n) == 0; }

template <std::size_t N>
std::string_view pick(Rng& rng, const std::string_view (&table)[N]) {
  return table[below(rng, N)];
}

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// What the cutter has stored for one base note, as far as its next note start
// needs to know.
struct NoteModel {
  int version = 0;  // 0: never shown
  int responses = 0;
  uint32_t datedMinutes = 0;  // when the current version was written
  std::string storedFourthLine;
};

struct BoardModel {
  std::string header;
  std::vector<NoteModel> notes;
};

// One version of a base note as the host shows it.
struct NoteText {
  std::string noteLine;
  std::string title;
  std::string body[kMaxBodyLines];
  int bodyLines = 0;
};

struct Counts {
  uint64_t telegramsSent = 0;
  uint64_t telegramBlocks = 0;
  uint64_t telegramBlocksInChat = 0;
  uint64_t chats = 0;
  uint64_t topics = 0;
  uint64_t mailsReceived = 0;
  uint64_t mailsSent = 0;
  uint64_t mailsSentInNotes = 0;
  uint64_t scans = 0;
  uint64_t boardsScanned = 0;
  uint64_t notesNew = 0;
  uint64_t notesUnchanged = 0;
  uint64_t notesChanged = 0;
  uint64_t talkVisits = 0;
};

struct Generator {
  std::FILE* file = nullptr;
  std::string buffer;
  uint64_t bytes = 0;
  uint64_t lines = 0;
  uint64_t hostBytes = 0;
  uint64_t pieceBytes = 0;
  uint64_t seed = 0;
  Rng rng{};
  uint32_t clockMinutes = 61 * 24 * 60;  // since 1994-05-01 00:00; notes are older
  bool keepFirstLine = false;            // the cutter's flag of the same name
  std::vector<BoardModel> boards;
  int notesPerBoard = kNotesPerBoard;  // fewer in a small log, so re-reads still dominate
  bool manyBoards = false;             // --boards or --stored: generated board names, 1-3 responses
  int storedPasses = 2;                // --stored shows every note twice, --one-note-boards once
  uint32_t editsOneIn = 100000;        // a re-read brings a changed note once in so many; 0 never
  NoteText note;     // scratch, reused for every note shown
  std::string line;  // scratch, reused for every line built
  std::string word;  // scratch for a prompt's command
  Counts counts;
};

void flush(Generator& g) {
  if (!g.buffer.empty() && std::fwrite(g.buffer.data(), 1, g.buffer.size(), g.file) != g.buffer.size()) {
    std::perror("genlog: write");
    std::exit(1);
  }
  g.buffer.clear();
}

void emitRaw(Generator& g, std::string_view text, bool isHost) {
  g.buffer.append(text);
  g.bytes += text.size();
  (isHost ? g.hostBytes : g.pieceBytes) += text.size();
  if (g.buffer.size() >= (1u << 20)) flush(g);
}

void emitLine(Generator& g, std::string_view text, bool isHost) {
  g.buffer.append(text);
  g.buffer.append("\r\n");
  g.bytes += text.size() + 2;
  g.lines += 1;
  (isHost ? g.hostBytes : g.pieceBytes) += text.size() + 2;
  if (g.buffer.size() >= (1u << 20)) flush(g);
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// True when the cutter's main loop would hand this line (without its line
// end) to a capture. Host text must never do that; the two board-shaped lines
// that the board capture declines are fine.
bool opensPiece(std::string_view s) {
  if (startsWith(s, kDenbun) || s == kTelegramHeader || startsWith(s, "-- entering roo") ||
      startsWith(s, "Number :") || s == kSendMailHeader || startsWith(s, "[Room") || startsWith(s, "-- Room"))
    return true;
  if (!s.empty() && s[0] == '<' && (s.size() < 2 || s[1] != '<') && s.back() == '>')
    return !startsWith(s, kTerminalSettings.substr(0, 15)) && !startsWith(s, "<s>ave <d>elete <r>e");
  return false;
}

void host(Generator& g, std::string_view text) {
  if (opensPiece(text)) {
    std::fprintf(stderr, "genlog: host line would open a piece: %.*s\n", static_cast<int>(text.size()),
                 text.data());
    std::abort();
  }
  emitLine(g, text, true);
}

void piece(Generator& g, std::string_view text) { emitLine(g, text, false); }

// ---- small text helpers --------------------------------------------------

void appendf(std::string& s, const char* format, auto... args) {
  char buf[128];
  int n = std::snprintf(buf, sizeof buf, format, args...);
  s.append(buf, static_cast<std::size_t>(std::min(n, static_cast<int>(sizeof buf) - 1)));
}

// The host's echo of one backspace per character of text, last character
// first: BS blank BS for a one-byte character, two of each for a double-byte
// one.
void appendErase(std::string& s, std::string_view text) {
  std::size_t widths[128];
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size() && count < 128;) {
    std::size_t w = isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    widths[count++] = w;
    i += w;
  }
  while (count > 0) s.append(widths[--count] == 2 ? "\b\b  \b\b" : "\b \b");
}

// text, with a wrong character typed and erased at a character boundary.
void appendWithTypo(Generator& g, std::string& s, std::string_view text) {
  constexpr std::string_view kWrong[] = {"a", "k", "\x82\xa0" /* あ */, "\x82\xcc" /* の */};
  std::size_t boundaries[256];
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size() && count < 256;) {
    boundaries[count++] = i;
    i += isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }
  std::size_t at = count > 1 ? boundaries[1 + below(g.rng, static_cast<uint32_t>(count - 1))] : text.size();
  std::string_view wrong = pick(g.rng, kWrong);
  s.append(text.substr(0, at));
  s.append(wrong);
  appendErase(s, wrong);
  s.append(text.substr(at));
}

std::string_view someoneElse(Generator& g) { return pick(g.rng, kIds); }

void advanceClock(Generator& g, uint32_t minutes) { g.clockMinutes += minutes; }

uint32_t minutesAgo(const Generator& g, uint32_t minutes) {
  return g.clockMinutes - std::min(g.clockMinutes, minutes);
}

// "94/05/14 21:58" for the given minute count.
void appendDate(std::string& s, uint32_t minutes) {
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 1994;
  int month = 4;  // May, counted from 0
  uint32_t day = minutes / (24 * 60);
  for (;;) {
    int days = kMonthDays[month] + (month == 1 && year % 4 == 0 ? 1 : 0);
    if (day < static_cast<uint32_t>(days)) break;
    day -= static_cast<uint32_t>(days);
    if (++month == 12) {
      month = 0;
      ++year;
    }
  }
  uint32_t inDay = minutes % (24 * 60);
  appendf(s, "%02d/%02d/%02u %02u:%02u", year % 100, month + 1, day + 1, inDay / 60, inDay % 60);
}

void prompt(Generator& g, std::string_view name, std::string_view command) {
  g.line.assign(name);
  g.line.append("> ");
  g.line.append(command);
  host(g, g.line);
}

// ---- host text -------------------------------------------------------------

void hostMainMenu(Generator& g) {
  uint32_t r = below(g.rng, 3);
  if (r == 0)
    prompt(g, "MAIN>", "?");
  else if (r == 1)
    host(g, "");
  if (r != 2)
    for (std::string_view l : kMenuLines) host(g, l);
  prompt(g, "MAIN>", "");
}

void hostNewsList(Generator& g) {
  prompt(g, "MAIN>", "n");
  host(g, kNewsHeading);
  uint32_t first = 30 + below(g.rng, 200);
  uint32_t n = 3 + below(g.rng, 5);
  for (uint32_t i = 0; i < n; ++i) {
    g.line.clear();
    appendf(g.line, "  %3u  ", first + i);
    appendDate(g.line, minutesAgo(g, (n - i) * 3 * 24 * 60));
    g.line.resize(g.line.size() - 6);  // the date without the time
    g.line.append("  ");
    g.line.append(pick(g.rng, kNewsSubjects));
    host(g, g.line);
  }
  prompt(g, "NEWS", "q");
}

void hostMailIndex(Generator& g) {
  prompt(g, "MAIN>", "m");
  host(g, kMailHeading);
  g.line.assign(kUnreadMail);
  appendf(g.line, "%u", below(g.rng, 4));
  g.line.append(kMailCount);
  host(g, g.line);
  host(g, "Number  Sender    Date      Subject");
  uint32_t n = 2 + below(g.rng, 6);
  for (uint32_t i = 0; i < n; ++i) {
    g.line.clear();
    std::string_view who = someoneElse(g);
    appendf(g.line, " %5u  %-8.*s  ", 1 + below(g.rng, 300), static_cast<int>(who.size()), who.data());
    appendDate(g.line, g.clockMinutes);
    g.line.resize(g.line.size() - 6);
    g.line.append("  ");
    g.line.append(pick(g.rng, kMailSubjects));
    host(g, g.line);
  }
  prompt(g, "MAIL", "q");
}

void hostBoardList(Generator& g) {
  constexpr std::string_view kNames[] = {"SAMPLE.NEWS",     "CLUB.GAMES.CHESS", "PC.SOFT",
                                         "CLUB.MUSIC.JAZZ", "CLUB.GAMES.SHOGI", "PC.MODEM"};
  prompt(g, "MAIN>", "b");
  host(g, kBoardListHeading);
  for (std::size_t i = 0; i < countOf(kNames); ++i) {
    g.line.clear();
    appendf(g.line, " %2zu) %-20.*s", i + 1, static_cast<int>(kNames[i].size()), kNames[i].data());
    g.line.append(kBoardDescriptions[i]);
    host(g, g.line);
  }
  prompt(g, "BOARD", "q");
}

void hostNotice(Generator& g) {
  uint32_t n = 1 + below(g.rng, 2);
  for (uint32_t i = 0; i < n; ++i) {
    g.line.assign("\x1b[33m");
    g.line.append(pick(g.rng, kNoticeLines));
    g.line.append("\x1b[0m");
    host(g, g.line);
  }
}

void hostUsers(Generator& g) {
  prompt(g, "MAIN>", "u");
  host(g, kUsersHeading);
  g.line.assign("  ");
  g.line.append(kMe);
  uint32_t n = 2 + below(g.rng, 6);
  for (uint32_t i = 0; i < n; ++i) {
    g.line.append("  ");
    g.line.append(someoneElse(g));
  }
  host(g, g.line);
}

void hostProse(Generator& g) {
  uint32_t n = 2 + below(g.rng, 5);
  for (uint32_t i = 0; i < n; ++i) host(g, pick(g.rng, kProseLines));
  if (oneIn(g.rng, 2)) host(g, "");
}

void hostTerminalSettings(Generator& g) {
  host(g, kTerminalSettings);
  for (std::string_view l : kSettingsLines) host(g, l);
  prompt(g, "SET", "q");
}

void hostLogOff(Generator& g) {
  prompt(g, "MAIN>", "g");
  host(g, kLogOff);
  g.line.assign(kConnectTime);
  appendf(g.line, "%02u:%02u:%02u", below(g.rng, 3), below(g.rng, 60), below(g.rng, 60));
  host(g, g.line);
  host(g, "NO CARRIER");
  host(g, "");
}

void hostLogin(Generator& g) {
  host(g, "ATZ");
  host(g, "OK");
  host(g, "ATDT 0311112222");
  host(g, "CONNECT 9600");
  host(g, "");
  g.line.assign("\x1b[1m");
  g.line.append(kWelcome);
  g.line.append("\x1b[0m");
  host(g, g.line);
  host(g, "ID: KENJI");
  host(g, "Password: ");
  g.line.assign(kLastAccess);
  appendDate(g.line, g.clockMinutes);
  host(g, g.line);
  advanceClock(g, 600 + below(g.rng, 1200));
}

void hostScreen(Generator& g) {
  uint32_t r = below(g.rng, 100);
  if (r < 30)
    hostMainMenu(g);
  else if (r < 42)
    hostNewsList(g);
  else if (r < 54)
    hostMailIndex(g);
  else if (r < 62)
    hostBoardList(g);
  else if (r < 72)
    hostNotice(g);
  else if (r < 80)
    hostUsers(g);
  else if (r < 97)
    hostProse(g);
  else if (r < 99)
    hostTerminalSettings(g);
  else {
    hostLogOff(g);
    hostLogin(g);
  }
}

// ---- telegrams ---------------------------------------------------------------

void sentTelegramLine(Generator& g) {
  std::string_view to = someoneElse(g);
  g.line.assign(kDenbun);
  g.line.append(" ");
  if (oneIn(g.rng, 3)) {
    g.line.append(to.substr(0, to.size() - 1));
    g.line.append("X\b \b");
    g.line.append(to.substr(to.size() - 1));
  } else {
    g.line.append(to);
  }
  g.line.append(" ");
  g.line.append(pick(g.rng, kTelegramTexts));
  piece(g, g.line);
  ++g.counts.telegramsSent;
}

void sendTelegram(Generator& g) {
  prompt(g, "MAIN>", "t");
  host(g, kSendTelegramPrompt);
  sentTelegramLine(g);
  host(g, kTelegramSent);
}

void telegramBlock(Generator& g) {
  piece(g, kTelegramHeader);
  uint32_t pairs = 1 + below(g.rng, 2);
  for (uint32_t i = 0; i < pairs; ++i) {
    g.line.clear();
    std::string_view from = someoneElse(g);
    appendf(g.line, " %-9.*s ", static_cast<int>(from.size()), from.data());
    appendDate(g.line, minutesAgo(g, below(g.rng, 30)));
    piece(g, g.line);
    g.line.assign("  ");
    g.line.append(pick(g.rng, kTelegramTexts));
    piece(g, g.line);
  }
  piece(g, kTelegramEnd);
  ++g.counts.telegramBlocks;
}

// ---- chat rooms ----------------------------------------------------------------

// "[who] text", after an escape sequence when one is given.
void bracketLine(Generator& g, std::string_view escape, std::string_view who, std::string_view text) {
  g.line.clear();
  g.line.append(escape);
  g.line.push_back('[');
  g.line.append(who);
  g.line.append("] ");
  g.line.append(text);
  piece(g, g.line);
}

void chat(Generator& g) {
  prompt(g, "MAIN>", "c");
  host(g, kChatHeading);
  uint32_t room = 1 + below(g.rng, 5);
  for (uint32_t i = 1; i <= 5; ++i) {
    g.line.clear();
    appendf(g.line, "  %u) %-16.*s(%u", i, static_cast<int>(kChatRoomNames[i - 1].size()),
            kChatRoomNames[i - 1].data(), 1 + below(g.rng, 9));
    g.line.append(kPeople);
    host(g, g.line);
  }
  g.word.clear();
  appendf(g.word, "%u", room);
  prompt(g, "CHAT", g.word);
  g.line.clear();
  appendf(g.line, "-- entering room %u ", room);
  g.line.append(kChatRoomNames[room - 1]);
  g.line.append(" --");
  piece(g, g.line);
  g.line.assign("-- ");
  g.line.append(kMe);
  g.line.append(kEntered);
  piece(g, g.line);
  uint32_t n = 4 + below(g.rng, 20);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t r = below(g.rng, 100);
    if (r < 60) {
      bracketLine(g, "", someoneElse(g), pick(g.rng, kChatTexts));
    } else if (r < 80) {
      // Own lines follow the terminal's attribute reset.
      bracketLine(g, "\x1b[m", kMe, pick(g.rng, kChatTexts));
    } else if (r < 85) {
      bracketLine(g, "\x1b[33m", someoneElse(g), pick(g.rng, kChatTexts));  // dropped by the cutter
    } else if (r < 92) {
      g.line.assign("-- ");
      g.line.append(someoneElse(g));
      g.line.append(kEntered);
      piece(g, g.line);
    } else if (r < 96) {
      telegramBlock(g);
      ++g.counts.telegramBlocksInChat;
    } else {
      sentTelegramLine(g);
    }
    advanceClock(g, below(g.rng, 2));
  }
  piece(g, "/q");
  piece(g, "-- exit --");
  ++g.counts.chats;
}

// ---- topics and mail -------------------------------------------------------

void topic(Generator& g) {
  uint32_t number = 30 + below(g.rng, 200);
  g.word.clear();
  appendf(g.word, "r %u", number);
  prompt(g, "NEWS", g.word);
  g.line.clear();
  appendf(g.line, "Number : %-9u ", number);
  appendDate(g.line, minutesAgo(g, below(g.rng, 5000)));
  g.line.append("  SYSOP");
  piece(g, g.line);
  g.line.assign("Subject: ");
  g.line.append(pick(g.rng, kNewsSubjects));
  piece(g, g.line);
  piece(g, "----------------------------------------");
  uint32_t n = 2 + below(g.rng, 8);
  for (uint32_t i = 0; i < n; ++i) piece(g, pick(g.rng, kNewsText));
  piece(g, "----------------------------------------");
  piece(g, oneIn(g.rng, 2) ? "NEWS> q" : "NEWS> ");
  ++g.counts.topics;
}

void receivedMail(Generator& g) {
  constexpr std::string_view kMenuKeys[] = {" s", " q", " d", " ", ""};
  prompt(g, "MAIL", "r");
  g.line.clear();
  appendf(g.line, "Number : %u", 1 + below(g.rng, 300));
  piece(g, g.line);
  std::size_t who = below(g.rng, static_cast<uint32_t>(countOf(kIds)));
  g.line.clear();
  appendf(g.line, "Sender : %-8.*s ", static_cast<int>(kIds[who].size()), kIds[who].data());
  g.line.append(kPersonNames[who % countOf(kPersonNames)]);
  piece(g, g.line);
  g.line.assign("Date   : ");
  appendDate(g.line, minutesAgo(g, below(g.rng, 3000)));
  piece(g, g.line);
  g.line.assign("Subject: ");
  g.line.append(pick(g.rng, kMailSubjects));
  piece(g, g.line);
  uint32_t n = 2 + below(g.rng, 7);
  for (uint32_t i = 0; i < n; ++i) piece(g, pick(g.rng, kMailText));
  if (oneIn(g.rng, 6)) {
    piece(g, "READMAIL> q");
  } else {
    g.line.assign(kMailMenu);
    g.line.append(pick(g.rng, kMenuKeys));
    piece(g, g.line);
    if (oneIn(g.rng, 3)) host(g, kMailSaved);
  }
  ++g.counts.mailsReceived;
}

void readMail(Generator& g) {
  prompt(g, "MAIN>", "m");
  host(g, kMailHeading);
  g.line.assign(kUnreadMail);
  g.line.append("1");
  g.line.append(kMailCount);
  host(g, g.line);
  receivedMail(g);
}

// The lines after "[メール送信]" up to and including the closing dot.
void sentMailText(Generator& g, uint32_t maxLines) {
  constexpr std::string_view kCommands[] = {"/E", "/e", "/H", "/w"};
  uint32_t n = 1 + below(g.rng, maxLines);
  for (uint32_t i = 0; i < n; ++i) {
    std::string_view text = pick(g.rng, kMailText);
    if (oneIn(g.rng, 4)) {
      g.line.clear();
      appendWithTypo(g, g.line, text);
      piece(g, g.line);
    } else {
      piece(g, text);
    }
    if (oneIn(g.rng, 8)) piece(g, pick(g.rng, kCommands));
  }
  piece(g, ".");
}

void sendMail(Generator& g) {
  prompt(g, "MAIL", "w");
  g.line.assign(kMailTo);
  g.line.append(someoneElse(g));
  host(g, g.line);
  g.line.assign(kMailSubject);
  if (oneIn(g.rng, 2)) g.line.append("Re: ");
  g.line.append(pick(g.rng, kMailSubjects));
  host(g, g.line);
  host(g, kMailInstructions);
  piece(g, kSendMailHeader);
  if (oneIn(g.rng, 20)) {
    piece(g, kUnknownRecipient);
  } else {
    sentMailText(g, 7);
    host(g, kMailSent);
  }
  prompt(g, "MAIL", "q");
  ++g.counts.mailsSent;
}

// ---- board scans -------------------------------------------------------------

int noteNumber(const Generator& g, int board, int index) {
  if (g.manyBoards) return 1 + index;
  return 1 + index * 4 + board;  // 1 to 120: one, two and three digits
}

// The host's text of one version of a base note; a pure function of the
// note and its model, so a re-read repeats it byte for byte.
void buildNote(Generator& g, int board, int index, const NoteModel& m) {
  Rng r{g.seed ^ (static_cast<uint64_t>(board) << 48) ^ (static_cast<uint64_t>(index) << 32) ^
        static_cast<uint64_t>(m.version) * 0x9E3779B97F4A7C15ull};
  NoteText& n = g.note;
  n.noteLine.clear();
  char number[16];
  std::snprintf(number, sizeof number, "%d", noteNumber(g, board, index));
  std::string_view author = pick(r, kIds);
  appendf(n.noteLine, "Note %-5s %-9.*s ", number, static_cast<int>(author.size()), author.data());
  appendDate(n.noteLine, m.datedMinutes);
  // Each board has three themes; a note takes its title and three to six of
  // the theme's lines, in order.
  std::size_t theme = static_cast<std::size_t>(board % kBoards) * 3 + below(r, 3);
  n.title.assign("Title: ");
  n.title.append(kNoteTitles[theme]);
  n.bodyLines = 0;
  int wanted = 3 + static_cast<int>(below(r, kMaxBodyLines - 2));
  for (int i = 0; i < kMaxBodyLines && n.bodyLines < wanted; ++i) {
    if (kMaxBodyLines - i > wanted - n.bodyLines && oneIn(r, 3)) continue;
    n.body[n.bodyLines++].assign(kNoteLines[theme][i]);
  }
  int version = m.version;
  if (version > 1) {
    // An edited note: its first text lines differ from every earlier version.
    for (int i = 0; i < 2; ++i) {
      n.body[i].append(kRevised);
      appendf(n.body[i], "%d", version);
      n.body[i].append(kRevisedEnd);
    }
  }
}

// The cutter's decision for a note start on a note that exists: its stored
// fourth line against the second and third lines it reads. After a header
// it reads "[ BASENOTE ]", the title and the first text line; after a
// "[ BASENOTE ]" look-ahead, the title and the first two text lines.
bool looksUnchanged(const NoteModel& m, const NoteText& n, bool afterHeader) {
  const std::string& second = afterHeader ? n.title : n.body[0];
  const std::string& third = afterHeader ? n.body[0] : n.body[1];
  return third == m.storedFourthLine || m.storedFourthLine == second;
}

void noteMail(Generator& g) {
  piece(g, kSendMailHeader);
  sentMailText(g, 3);
  ++g.counts.mailsSent;
  ++g.counts.mailsSentInNotes;
}

void response(Generator& g, int board, int index) {
  NoteModel& m = g.boards[board].notes[index];
  ++m.responses;
  g.line.clear();
  char number[16];
  std::snprintf(number, sizeof number, "%d-%d", noteNumber(g, board, index), m.responses);
  std::string_view author = someoneElse(g);
  appendf(g.line, "Note %-5s %-9.*s ", number, static_cast<int>(author.size()), author.data());
  appendDate(g.line, minutesAgo(g, below(g.rng, 2000)));
  piece(g, g.line);
  g.line.assign("Title: Re: ");
  g.line.append(std::string_view(g.note.title).substr(7));
  piece(g, g.line);
  uint32_t n = 1 + below(g.rng, 3);
  std::string_view previous;
  for (uint32_t i = 0; i < n; ++i) {
    std::string_view text;
    do {
      text = pick(g.rng, kResponseText);
    } while (text == previous);
    piece(g, text);
    previous = text;
  }
  if (oneIn(g.rng, 40)) noteMail(g);
}

void showNote(Generator& g, int board, int index, bool afterHeader) {
  NoteModel& m = g.boards[board].notes[index];
  bool seen = m.version > 0;
  if (!seen) {
    m.version = 1;
    m.datedMinutes = below(g.rng, 55 * 24 * 60);
  } else if (g.editsOneIn != 0 && oneIn(g.rng, g.editsOneIn)) {
    ++m.version;
    m.datedMinutes = minutesAgo(g, below(g.rng, 600));
  }
  buildNote(g, board, index, m);
  const NoteText& n = g.note;

  bool unchanged = false;
  if (!seen) {
    // New-note block: the note line, "[ BASENOTE ]" only when kept, then the
    // title (it begins with "T") and the text from the line after it.
    m.storedFourthLine = afterHeader && !g.keepFirstLine ? n.body[1] : n.body[0];
    g.keepFirstLine = false;
    ++g.counts.notesNew;
  } else if (looksUnchanged(m, n, afterHeader)) {
    unchanged = true;
    ++g.counts.notesUnchanged;
  } else {
    // Replacement block: note line, "[ BASENOTE ]", title, first text line.
    m.storedFourthLine = n.body[0];
    g.keepFirstLine = true;
    ++g.counts.notesChanged;
  }

  piece(g, n.noteLine);
  piece(g, "[ BASENOTE ]");
  piece(g, n.title);
  for (int i = 0; i < n.bodyLines; ++i) piece(g, n.body[i]);
  if (!unchanged && oneIn(g.rng, 25)) noteMail(g);
  uint32_t responses = g.manyBoards ? 1 + below(g.rng, 3) : unchanged ? 1 + below(g.rng, 2) : below(g.rng, 3);
  for (uint32_t i = 0; i < responses; ++i) response(g, board, index);
}

void boardScan(Generator& g) {
  prompt(g, "MAIN>", "s");
  host(g, kScanStart);
  bool anyBoard = false;
  int boardCount = static_cast<int>(g.boards.size());
  for (int b = 0; b < boardCount; ++b) {
    if (!oneIn(g.rng, static_cast<uint32_t>(boardCount / 2))) continue;
    int shown[4];
    int count = 1 + static_cast<int>(below(g.rng, 4));
    for (int i = 0; i < count; ++i) {
      int candidate;
      bool fresh;
      do {
        candidate = static_cast<int>(below(g.rng, static_cast<uint32_t>(g.notesPerBoard)));
        fresh = std::find(shown, shown + i, candidate) == shown + i;
      } while (!fresh);
      shown[i] = candidate;
    }
    std::sort(shown, shown + count);
    // A note stored without its "[ BASENOTE ]" line would look changed
    // right after a header, so it is left out of that place.
    int from = 0;
    while (from < count) {
      const NoteModel& m = g.boards[b].notes[shown[from]];
      if (m.version == 0) break;
      buildNote(g, b, shown[from], m);
      if (looksUnchanged(m, g.note, true)) break;
      ++from;
    }
    if (from == count) continue;

    piece(g, g.boards[b].header);
    // From the main loop the cutter keeps the first line; after a note
    // body it does not.
    g.keepFirstLine = !anyBoard;
    anyBoard = true;
    ++g.counts.boardsScanned;
    if (oneIn(g.rng, 2)) piece(g, "Type [?] for help.");
    for (int i = from; i < count; ++i) showNote(g, b, shown[i], i == from);
  }
  if (!anyBoard) {
    host(g, kNoNewNotes);
    return;
  }
  if (oneIn(g.rng, 3)) {
    piece(g, "MAIN>> ");
  } else {
    piece(g, "-- SCAN COMPLETED --");
    g.keepFirstLine = false;
  }
  ++g.counts.scans;
}

// Every note of every board shown once, and then once again: the second
// pass re-reads as many stored notes as there are notes.
void storedNotes(Generator& g) {
  for (int pass = 0; pass < g.storedPasses; ++pass) {
    for (int b = 0; b < static_cast<int>(g.boards.size()); ++b) {
      prompt(g, "MAIN>", "s");
      host(g, kScanStart);
      piece(g, g.boards[b].header);
      g.keepFirstLine = true;
      ++g.counts.boardsScanned;
      for (int i = 0; i < static_cast<int>(g.boards[b].notes.size()); ++i) showNote(g, b, i, i == 0);
      piece(g, "-- SCAN COMPLETED --");
      g.keepFirstLine = false;
      ++g.counts.scans;
    }
  }
}

// ---- talk rooms ----------------------------------------------------------------

void ownTalkLine(Generator& g, std::string_view text, bool typo) {
  g.line.assign("\x1b[32m(");
  g.line.append(kMe);
  g.line.append(") ");
  if (typo)
    appendWithTypo(g, g.line, text);
  else
    g.line.append(text);
  piece(g, g.line);
}

void talkVisit(Generator& g) {
  constexpr std::string_view kCommands[] = {"/W", "/w", "/H", "/R12", "/LOCK"};
  prompt(g, "MAIN>", "r");
  host(g, kTalkHeading);
  uint32_t room = 1 + below(g.rng, 20);
  g.word.clear();
  appendf(g.word, "%u", room);
  prompt(g, "ROOM", g.word);
  g.line.clear();
  if (oneIn(g.rng, 3)) {
    appendf(g.line, "-- Room %u came in --", room);
  } else {
    appendf(g.line, "[Room %u] ", room);
    g.line.append(kTalkRoomNames[room % countOf(kTalkRoomNames)]);
    appendf(g.line, " (%u", 2 + below(g.rng, 6));
    g.line.append(kPeople);
  }
  piece(g, g.line);
  // Passed over by the cutter, then the search for the first escape line.
  g.line.assign("\x1b[36m");
  g.line.append(kParticipants);
  g.line.append(kMe);
  g.line.append(" ");
  g.line.append(someoneElse(g));
  g.line.append("\x1b[0m");
  piece(g, g.line);
  if (oneIn(g.rng, 2)) {
    g.line.assign(kTopic);
    g.line.append(pick(g.rng, kNoteTitles));
    piece(g, g.line);
  }
  g.line.assign("\x1b[33m-- ");
  g.line.append(kMe);
  g.line.append(kEntered);
  piece(g, g.line);
  uint32_t n = 3 + below(g.rng, 15);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t r = below(g.rng, 100);
    if (r < 50) {
      bracketLine(g, "", someoneElse(g), pick(g.rng, kTalkTexts));
    } else if (r < 85) {
      ownTalkLine(g, pick(g.rng, kTalkTexts), oneIn(g.rng, 6));
    } else if (r < 90) {
      g.line.assign("\x1b[0m\x1b[33m");
      g.line.append(kReserved);
      piece(g, g.line);
    } else if (r < 95) {
      bracketLine(g, "", someoneElse(g), pick(g.rng, kCommands));
    } else {
      g.line.assign(kTopic);
      g.line.append(pick(g.rng, kNoteTitles));
      piece(g, g.line);
    }
    advanceClock(g, below(g.rng, 2));
  }
  ownTalkLine(g, "/Q", false);
  piece(g, oneIn(g.rng, 2) ? kLeaveTemporarily : kLeave);
  prompt(g, "ROOM", "q");
  ++g.counts.talkVisits;
}

// ---- the whole log -----------------------------------------------------------

void randomPiece(Generator& g) {
  uint32_t r = below(g.rng, 69);
  if (r < 12)
    sendTelegram(g);
  else if (r < 22)
    telegramBlock(g);
  else if (r < 30)
    chat(g);
  else if (r < 38) {
    prompt(g, "MAIN>", "n");
    topic(g);
  } else if (r < 47)
    readMail(g);
  else if (r < 55)
    sendMail(g);
  else if (r < 61)
    boardScan(g);
  else
    talkVisit(g);
  advanceClock(g, 1 + below(g.rng, 4));
}

// Host lines of one line each, then separator lines cut to the exact size.
void fillTail(Generator& g, uint64_t size) {
  while (size - g.bytes >= 400) host(g, pick(g.rng, kProseLines));
  while (g.bytes < size) {
    uint64_t left = size - g.bytes;
    if (left == 1) {
      emitRaw(g, "-", true);  // a last line with no line end
      break;
    }
    uint64_t n = std::min<uint64_t>(left, 80);
    if (left - n == 1) --n;
    g.line.assign(static_cast<std::size_t>(n - 2), '-');
    host(g, g.line);
  }
}

void generate(Generator& g, uint64_t size, bool hostOnly, bool stored) {
  if (size > kTailReserve || stored) hostLogin(g);
  if (stored) {
    storedNotes(g);
    flush(g);
    return;
  }
  while (size - g.bytes > kTailReserve) {
    if (hostOnly) {
      hostScreen(g);
      continue;
    }
    while (g.hostBytes < g.pieceBytes) hostScreen(g);
    if (size - g.bytes <= kTailReserve) break;
    uint64_t before = g.bytes;
    randomPiece(g);
    if (g.bytes - before > kMaxPiece) {
      std::fprintf(stderr, "genlog: a piece of %llu bytes; pieces must stay within %llu\n",
                   static_cast<unsigned long long>(g.bytes - before),
                   static_cast<unsigned long long>(kMaxPiece));
      std::abort();
    }
  }
  fillTail(g, size);
  flush(g);
}

bool parseSize(const char* text, uint64_t& out) {
  char* end = nullptr;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (end == text) return false;
  uint64_t scale = 1;
  if (*end == 'K' || *end == 'k')
    scale = 1024, ++end;
  else if (*end == 'M' || *end == 'm')
    scale = 1024 * 1024, ++end;
  else if (*end == 'G' || *end == 'g')
    scale = 1024ull * 1024 * 1024, ++end;
  if (*end != '\0') return false;
  out = v * scale;
  return true;
}

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: genlog --size BYTES[K|M|G] [--seed N] [--edits N] [--host-only] [--boards N] OUTPUT\n"
               "       genlog --stored NOTES [--seed N] OUTPUT\n"
               "       genlog --one-note-boards BOARDS [--seed N] OUTPUT\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t size = 0;
  bool haveSize = false;
  uint64_t seed = 1994;
  uint64_t edits = 100000;
  bool hostOnly = false;
  uint64_t boards = 0;
  uint64_t stored = 0;
  uint64_t oneNoteBoards = 0;
  const char* output = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--size" && i + 1 < argc) {
      if (!parseSize(argv[++i], size)) usage();
      haveSize = true;
    } else if (a == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      const char* text = argv[++i];
      seed = std::strtoull(text, &end, 10);
      if (end == text || *end != '\0') usage();
    } else if (a == "--edits" && i + 1 < argc) {
      char* end = nullptr;
      const char* text = argv[++i];
      edits = std::strtoull(text, &end, 10);
      if (end == text || *end != '\0' || edits > UINT32_MAX) usage();
    } else if ((a == "--boards" || a == "--stored" || a == "--one-note-boards") && i + 1 < argc) {
      char* end = nullptr;
      const char* text = argv[++i];
      uint64_t n = std::strtoull(text, &end, 10);
      if (end == text || *end != '\0' || n == 0 || n > (a == "--one-note-boards" ? 9999999 : 1000000)) usage();
      (a == "--boards" ? boards : a == "--stored" ? stored : oneNoteBoards) = n;
    } else if (a == "--host-only") {
      hostOnly = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      usage();
    } else if (output == nullptr) {
      output = argv[i];
    } else {
      usage();
    }
  }
  if (oneNoteBoards && (stored || boards || hostOnly || haveSize)) usage();
  if (oneNoteBoards) stored = oneNoteBoards;
  if ((haveSize == (stored != 0)) || output == nullptr || (stored && (boards || hostOnly))) usage();

  static Generator g;
  g.seed = seed;
  g.rng.state = seed;
  g.editsOneIn = static_cast<uint32_t>(edits);
  g.buffer.reserve((1u << 20) + 4096);
  // About 1 MB shows some 400 note starts: four notes a board keeps nine in
  // ten of them re-reads there too.
  uint64_t perBoard = size / 250000;
  g.notesPerBoard = static_cast<int>(perBoard < 4 ? 4 : perBoard > kNotesPerBoard ? kNotesPerBoard : perBoard);
  if (oneNoteBoards) {
    g.manyBoards = true;
    g.editsOneIn = 0;
    g.notesPerBoard = 1;
    g.storedPasses = 1;
  } else if (stored) {
    g.manyBoards = true;
    g.editsOneIn = 0;
    g.notesPerBoard = kManyNotesPerBoard;
    boards = (stored + kManyNotesPerBoard - 1) / kManyNotesPerBoard;
  } else if (boards) {
    g.manyBoards = true;
    // Nine in ten note starts re-reads in a log of 200 MB.
    perBoard = size / boards / 28000;
    g.notesPerBoard = static_cast<int>(perBoard < 4 ? 4 : perBoard > kManyNotesPerBoard ? kManyNotesPerBoard : perBoard);
  }
  if (oneNoteBoards) {
    for (uint64_t b = 1; b <= oneNoteBoards; ++b) {
      std::string header;
      appendf(header, "<B%07llu.NEWS>", static_cast<unsigned long long>(b));
      g.boards.push_back({header, {}});
    }
  } else if (!g.manyBoards) {
    for (int b = 0; b < kBoards; ++b) g.boards.push_back({std::string(kBoardHeaders[b]), {}});
  } else {
    // Boards of an area share its directory: <CLUB.B01> is note file B01.nnn in CLUB/.
    for (uint64_t b = 0; b < boards; ++b) {
      std::string header = "<";
      header.append(kAreas[b % countOf(kAreas)]);
      if (b >= 32 * countOf(kAreas)) appendf(header, "%llu", static_cast<unsigned long long>(b / countOf(kAreas) / 32));
      appendf(header, ".B%02llu>", static_cast<unsigned long long>(b / countOf(kAreas) % 32));
      g.boards.push_back({header, {}});
    }
  }
  uint64_t left = stored;
  for (BoardModel& board : g.boards) {
    int notes = g.notesPerBoard;
    if (stored) notes = static_cast<int>(std::min<uint64_t>(left, uint64_t(g.notesPerBoard))), left -= notes;
    board.notes.resize(static_cast<std::size_t>(notes));
  }
  g.file = std::string_view(output) == "-" ? stdout : std::fopen(output, "wb");
  if (g.file == nullptr) {
    std::perror(output);
    return 1;
  }
  generate(g, size, hostOnly, stored != 0);
  if (g.file != stdout ? std::fclose(g.file) != 0 : std::fflush(g.file) != 0) {
    std::perror(output);
    return 1;
  }

  const Counts& c = g.counts;
  uint64_t starts = c.notesNew + c.notesUnchanged + c.notesChanged;
  std::fprintf(
      stderr,
      "genlog: %llu bytes, %llu lines, host %.1f%%; telegrams sent %llu, blocks %llu (%llu in chat); "
      "chats %llu; topics %llu; mail received %llu, sent %llu (%llu in notes); scans %llu (%llu boards); "
      "note starts %llu: new %llu, unchanged %llu, changed %llu; talk visits %llu\n",
      static_cast<unsigned long long>(g.bytes), static_cast<unsigned long long>(g.lines),
      g.bytes ? 100.0 * static_cast<double>(g.hostBytes) / static_cast<double>(g.bytes) : 0.0,
      static_cast<unsigned long long>(c.telegramsSent), static_cast<unsigned long long>(c.telegramBlocks),
      static_cast<unsigned long long>(c.telegramBlocksInChat), static_cast<unsigned long long>(c.chats),
      static_cast<unsigned long long>(c.topics), static_cast<unsigned long long>(c.mailsReceived),
      static_cast<unsigned long long>(c.mailsSent), static_cast<unsigned long long>(c.mailsSentInNotes),
      static_cast<unsigned long long>(c.scans), static_cast<unsigned long long>(c.boardsScanned),
      static_cast<unsigned long long>(starts), static_cast<unsigned long long>(c.notesNew),
      static_cast<unsigned long long>(c.notesUnchanged), static_cast<unsigned long long>(c.notesChanged),
      static_cast<unsigned long long>(c.talkVisits));
  return 0;
}
