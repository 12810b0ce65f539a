// The site's own words, UTF-8 as the pages are (the capture files' texts
// are Shift-JIS and are decoded; these never were).
#pragma once

inline constexpr char kTextIndex[] = "索引";                  // index
inline constexpr char kTextBackToIndex[] = "索引へ戻る";      // back to the index
inline constexpr char kTextSiteTitle[] = "記録の索引";        // the collection's index
inline constexpr char kTextBoards[] = "ボード";               // boards
inline constexpr char kTextRooms[] = "トークルーム";          // talk rooms
inline constexpr char kTextPieces[] = "件";                   // (counter for pieces)
inline constexpr char kTextNotes[] = "ノート";                // notes
inline constexpr char kTextSearch[] = "検索";                 // search
inline constexpr char kTextSearchHint[] = "言葉で探す（日本語も）";  // search by words (Japanese too)
inline constexpr char kTextPrevious[] = "前へ";               // previous
inline constexpr char kTextNext[] = "次へ";                   // next
inline constexpr char kTextUndated[] = "日付なし";            // undated
inline constexpr char kTextNumber[] = "番号";                 // number
inline constexpr char kTextTitle[] = "題名";                  // title
inline constexpr char kTextSize[] = "大きさ";                 // size
inline constexpr char kTextOlder[] = "古い版";                // older versions
inline constexpr char kTextArchivedIn[] = "書庫 ";            // archive (followed by its name)
inline constexpr char kTextKeptAs[] = "控え ";                // kept copy (followed by its name)
inline constexpr char kTextBytes[] = " バイト";               // bytes
inline constexpr char kTextKind[] = "種類";                   // kind
inline constexpr char kTextFrom[] = "最初";                   // first
inline constexpr char kTextTo[] = "最後";                     // last
inline constexpr char kTextPeriod[] = "期間";                 // period
inline constexpr char kTextNothing[] = "なし";                // none
inline constexpr char kTextContinued[] = "（続き）";         // (continued)
inline constexpr char kTextEveryKind[] = "すべて";           // every kind
inline constexpr char kTextHandle[] = "ハンドル";             // handle
inline constexpr char kTextOrder[] = "順";                    // order
inline constexpr char kTextSiteOrder[] = "索引の順";          // as the site lists them
inline constexpr char kTextNewestFirst[] = "新しい順";        // newest first
inline constexpr char kTextOldestFirst[] = "古い順";          // oldest first
inline constexpr char kTextHistory[] = "履歴";               // history
inline constexpr char kTextVersions[] = " 版";                // versions (after a count)
inline constexpr char kTextCurrentVersion[] = "今の版";       // the current version
inline constexpr char kTextChangesTo[] = "この版からの変更: → ";  // changes from this version to
inline constexpr char kTextLines[] = "行";                    // lines
inline constexpr char kTextSameLines[] = " 行 同じ ⋯";        // lines unchanged (after a count)
inline constexpr char kTextNoChange[] = "変更なし";           // no change
inline constexpr char kTextWholeText[] = "この版の全文";      // this version's whole text
inline constexpr char kTextCalendar[] = "カレンダー";         // calendar
inline constexpr char kTextCalendarCounts[] =                 // what the shading counts
    "色の濃さは、その日の日付で切り出した電報・チャット・トピック・メールのバイト数です。日を選ぶとその日の一覧です。";
inline constexpr char kTextPreviousDay[] = "← 前の日";        // the day before
inline constexpr char kTextNextDay[] = "次の日 →";            // the day after
inline constexpr char kTextThisDay[] = "この日";              // this day
inline constexpr char kTextMailReading[] = "受信メールを読む";  // reading received mail
inline constexpr char kTextAllMailReading[] = "メールを読む";  // reading mail, received and sent
inline constexpr char kTextByThread[] = "スレッド別";          // by thread
inline constexpr char kTextByPerson[] = "相手別";              // by correspondent
inline constexpr char kTextByDate[] = "日付順";                // by date
inline constexpr char kTextMails[] = " 通";                    // (counter for mails)
inline constexpr char kTextNoSubject[] = "（件名なし）";       // (no subject)
inline constexpr char kTextNobody[] = "（差出人なし）";        // (no sender)
inline constexpr char kTextOpenMail[] = "本文";                // the mail's text
inline constexpr char kTextSentMailNote[] =                    // why sent mail is not threaded
    "送信メールは宛先と件名が記録に残らないため、日付順にだけ並びます:";
inline constexpr char kTextSentMailIndexed[] =                 // sent mail is threaded where the index tells
    "送信メールは、切り出しの索引に宛先と件名が残るものだけが並びます。すべての送信メールは日付順に:";
inline constexpr char kTextSentMark[] = "送信";                // sent (a mail of the user's)
inline constexpr char kTextSentTo[] = "→ ";                    // to (before an addressee)
inline constexpr char kTextNew[] = "新着";                    // new (since the last export)
inline constexpr char kTextNewSince[] = "新着";               // what is new
inline constexpr char kTextFirstExport[] =                      // the first export marks nothing
    "初めての書き出しです。次からは、前回の書き出しのあとに切り出したものに「新着」の印が付きます。";
inline constexpr char kTextNewAfter[] = "前回の書き出しのあとに切り出したもの。前回の時点で最後の切り出し: ";  // new since
inline constexpr char kTextNewOfRun[] =                        // new in the latest run
    "最後の切り出しで加わったもの（切り出しの索引による）。最後の切り出しの最後のログの日付: ";
inline constexpr char kTextNothingInRun[] = "最後の切り出しで加わったものはありません。";  // the latest run added nothing
inline constexpr char kTextLatestRunShort[] = "最後の切り出し";  // the latest run
inline constexpr char kTextCutFrom[] = "切り出し ";          // cut from (a log of this date)
inline constexpr char kTextVisits[] = "入室";                 // visits (to a talk room)
inline constexpr char kTextNotIndexed[] = "索引のない部分";      // the part the piece index does not cover
inline constexpr char kTextNotIndexedWhy[] =                     // why it is one undated section
    "切り出しの索引ができる前に切り出した分で、入室ごとの区切りと日付がわかりません";
inline constexpr char kTextNothingNew[] = "前回の書き出しから、新しく切り出したものはありません。";  // nothing new
inline constexpr char kTextPiecesNew[] = "新しい記録";        // new pieces
inline constexpr char kTextNotesNew[] = "新しいノート・変わったノート";  // new or changed notes
inline constexpr char kTextRoomsNew[] = "発言が増えたトークルーム";      // rooms that grew
inline constexpr char kTextVisitsNew[] = "トークルームへの入室";  // visits to talk rooms (that are new)
inline constexpr char kTextFirstExportShort[] = "初めての書き出し";  // the first export
inline constexpr char kTextCounted[] = "数えたもの";          // what is counted
inline constexpr char kTextNoteFiles[] = "ノートのファイル";   // note files
inline constexpr char kTextRoomFiles[] = " ファイル";          // files (after the count of rooms)
/// What each kind's count on the index counts, by Kind.
inline constexpr const char* kCountedAs[] = {
    "電報の記録（送った 1 通、届いた 1 通が 1 行）",  // telegram records: one a line
    "チャットルーム（入るごと）",                      // chat rooms, one a visit
    "トピック",                                        // topics
    "受信メール",                                      // received mails
    "送信メール",                                      // sent mails
};
inline constexpr char kTextTelegramsIndexed[] = "電報（届いたひとまとまりで 1 通、送った 1 通で 1 通）";  // as --summary
inline constexpr char kTextTelegramsPartly[] =         // partly as --summary, partly by line
    "電報（索引のある分は --summary と同じ、ない分は記録の 1 行で 1 通）";
inline constexpr char kTextCountsNote[] =              // how this compares with --summary
    "--summary と同じ単位で数えます。";
inline constexpr char kTextTelegramsByLine[] =         // telegrams the index does not split
    "ただし電報は記録の行数で、--summary は届いた電報をひとまとまりで 1 と数えるため、"
    "ここの数の方が多くなることがあります。";
inline constexpr char kTextRoomsByFile[] =             // rooms the index does not split
    "トークルームは部屋のファイルの数で、--summary は入室の回数です。";
inline constexpr char kTextTimes[] = " 回";            // times (after a count of visits)
inline constexpr char kTextRoomsUncovered[] =          // what a part no index covers counts as
    "索引のない部分は入室ごとに分けられず、1 ファイルの分を 1 回と数えます";
inline constexpr char kTextWritten[] = "書き込み";           // written (the note line's date)
inline constexpr char kTextSaved[] = "保存";                  // saved (the file's time)
