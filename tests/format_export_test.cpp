// snipwell --export FORMAT DIR end to end, read back with the tools people
// use on them: iconv and grep for the text mirror, Python's mailbox module
// and GNU mailutils' frm for the mailboxes, jq for the JSON lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "board/lzh_writer.h"
#include "store/piece_index.h"
#include "export_cases.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {
// Inside single quotes the shell takes each character as it stands except the quote itself, which
// has to close the string, stand escaped and open it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The code stays -1 when the shell could not be started or was ended by a signal, so a check for 0
// fails in both cases.
struct ToolRun {
  int code = -1;
  std::string out;
};

// Runs a shell command in the sandbox with a UTF-8 locale; its standard output.
ToolRun tool(const Sandbox& box, const std::string& command) {
  ToolRun r;
  // The && keeps the command from running in the test's own directory when the cd fails.
  std::string full = "cd " + quoted(box.dir()) + " && LC_ALL=C.UTF-8 " + command;
  if (FILE* p = popen(full.c_str(), "r")) {
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    // For a pipeline this is the status of its last program. A failure further forward has to show
    // in the output instead.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return r;
}

// The name goes into the shell line unquoted, so it must be a plain program name.
bool have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, and from a helper it
// would leave the helper while the test ran on. The do-while makes it one statement. Used halfway
// through a test, it leaves the checks before it in force.
#define NEED(program)                                                              \
  do {                                                                             \
    if (!have(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)"; \
  } while (0)

// Works on its own copy of the listing. The slash after `dir` matters: with "out" the prefix is
// "out/", so files under "out2/" stay in the result.
std::map<std::string, std::string> outside(const Sandbox& box, const std::string& dir) {
  std::map<std::string, std::string> files = box.files();
  for (auto it = files.begin(); it != files.end();)
    it = it->first.rfind(dir + "/", 0) == 0 ? files.erase(it) : std::next(it);
  return files;
}

// Folders are listed as well as files, so SAMPLE and SAMPLE/NEWS.012 are two entries and an empty
// folder left behind would show.
std::set<std::string> treeOf(const std::string& dir) {
  std::set<std::string> paths;
  for (auto& e : fs::recursive_directory_iterator(dir)) paths.insert(fs::relative(e.path(), dir).string());
  return paths;
}

// The counts the summary table of a run gives, by its labels.
std::map<std::string, int> summaryCounts(const std::string& screen) {
  std::map<std::string, int> counts;
  // "sent mail" is not also counted as "mail": the search takes the leftmost match, which starts
  // at the s, and goes on after the number. A label that is not on the screen gets no entry, and
  // reading it with [] then gives 0.
  const std::regex cell("(telegrams|chat rooms|topics|mail|sent mail|room visits|notes new) +([0-9]+)");
  for (std::sregex_iterator it(screen.begin(), screen.end(), cell), end; it != end; ++it)
    counts[(*it)[1].str()] = std::stoi((*it)[2].str());
  return counts;
}

// A cut file as the text mirror should show it: CR dropped, escape
// sequences dropped, then iconv.
std::string iconvOfCut(Sandbox& box, const std::string& rel) {
  // Done on the Shift-JIS bytes, before iconv. That cuts no character in half, since the second
  // byte of a pair is 0x40 or above and so is neither a CR nor an escape. For example, an escape
  // with [33m, then hi and CR LF, becomes hi and LF.
  std::string bytes = std::regex_replace(box.read(rel), std::regex("\r|\x1b\\[[0-9;]*[A-Za-z]"), "");
  box.write(".plain", bytes);
  ToolRun r = tool(box, "iconv -f CP932 -t UTF-8 .plain");
  // Removed again so that later listings of the sandbox do not hold a file the cutter never saw.
  fs::remove(box.path(".plain"));
  EXPECT_EQ(r.code, 0) << rel;
  return r.out;
}

// An archive of notes whose member names try to lead out of their folder.
std::string hostileArchive() {
  std::string archive, next;
  // In the third name the bytes 95 5C are the one character 表, whose second byte is also the code
  // of a backslash. Splitting the name byte by byte would break it in two; the mirror is expected
  // to show 表/NEWS.003.
  const char* names[] = {"..\\..\\..\\UP.001", "A\\..\\..\\B.002", "\x95\x5c\\NEWS.003"};
  for (const char* name : names) {
    std::string text = std::string("Note 1    EVIL\r\nfrom ") + name + "\r\n";
    // The member points into `text` and does not own it, so the append has to come within the same
    // round. Each round builds `next` from the archive so far, which then becomes the archive for
    // the following name.
    NewLzhMember m{name, reinterpret_cast<const unsigned char*>(text.data()), text.size(), 0x5d94, 0x1680};
    EXPECT_EQ(appendLzhMember(archive, m, next), LzhWriteError::None) << name;
    archive = next;
  }
  return archive;
}

// Mail that would split a mailbox or break its headers.
void writeHostileMail(Sandbox& box) {
  // The first mail holds a control byte in the sender, a broken Shift-JIS pair and colour escapes
  // in the subject, and body lines that begin with From or with a quoted From. The second has no
  // Date line and must fall back on its stamp. In the sent mail one From stands behind an escape,
  // so it begins the line once the escape is dropped: quoting has to look at the cleaned text.
  box.write("mail.log", dos(stampLine() + "\nSender : EVIL (" + sj("悪") + ")\x07\nDate   : 94/05/13 23:10\n" +
                            "Subject: From me \x82\xff \x1b[31mred\x1b[0m\n" + "From evil Sat Jan  1 00:00:00 1994\n" +
                            ">From quoted\nbody \x01 end\n" + stampLine(1994, 5, 15) + "\nSender : B\nsecond\n"));
  // A mail sent with no line at all, then one of hostile lines.
  box.write("sendmail.log", dos(stampLine() + stampLine() + "From the start\n\x1b[0mFrom behind an escape\n"));
}

// Prints one line a mail: nine fields joined by bars, and two more, board and note, when the mail
// has a board header. A missing header gives an empty field, and line ends in the body are shown
// as \n. Text that is not UTF-8 raises an error, so the callers check the exit code before they
// compare.
const char kReadMailboxes[] = R"(
import mailbox, email.header, sys
for name in sys.argv[1:]:
    for m in mailbox.mbox(name):
        def h(k):
            v = m[k]
            return '' if v is None else str(email.header.make_header(email.header.decode_header(v)))
        board = [h('X-Snipwell-Board'), h('X-Snipwell-Note')] if m['X-Snipwell-Board'] else []
        print('|'.join([name, h('From'), h('To'), h('Subject'), h('Date'), h('Message-ID'), m.get_content_type(),
                        m.get_content_charset() or '', m.get_payload(decode=True).decode('utf-8').replace('\n', '\\n')]
                       + board))
)";

// A piece index as a cut writes it: the heading, then `records`.
std::string pieceIndex(std::initializer_list<PieceRecord> records) {
  std::string index = kPieceIndexHeading;
  for (const PieceRecord& r : records) appendPieceRecord(r, index);
  return index;
}
}  // namespace

TEST(FormatExport, TheTextMirrorIsTheCutFilesInUtf8) {
  NEED("iconv");
  Sandbox box;
  ASSERT_EQ(cutSample(box).code, 0);
  auto before = box.files();
  RunResult r = box.run({"--export", "text", "out"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, box.path("out") + "\n");
  // The export may add its own directory and change nothing else, neither the cut files nor the
  // log.
  EXPECT_EQ(outside(box, "out"), before);
  for (const auto& [rel, bytes] : before) {
    // The log is no product of the cut, and an archive is mirrored as a folder of its members, so
    // neither has a file of the same name to compare with.
    if (rel == "SAMPLE.LOG" || (rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".lzh") == 0)) continue;
    ASSERT_TRUE(box.exists("out/" + rel)) << rel;
    EXPECT_EQ(box.read("out/" + rel), iconvOfCut(box, rel)) << rel;
  }
  // The changed note's old text, unpacked under its archive's name.
  std::string archive;
  for (const auto& [rel, bytes] : before)
    if (rel.find(".lzh") != std::string::npos) archive = rel;
  ASSERT_FALSE(archive.empty());
  std::string old = box.read("out/" + archive + "/SAMPLE/NEWS.012");
  EXPECT_NE(old.find("時間は八時です。\n"), std::string::npos) << old;
  EXPECT_EQ(old.find('\r'), std::string::npos);

  ToolRun grep = tool(box, "grep -rl オフ会 out | sort");
  EXPECT_EQ(grep.out, "out/" + archive + "/SAMPLE/NEWS.012\nout/SAMPLE/NEWS.012\nout/chat.log\nout/mail.log\n");
}

TEST(FormatExport, DirIsReplacedOnlyWhenAnExportMadeIt) {
  Sandbox box;
  // Nothing cut: said, and no directory made.
  RunResult empty = box.run({"--export", "jsonl", "out"});
  EXPECT_EQ(empty.code, 1);
  EXPECT_NE(empty.err.find("nothing was cut"), std::string::npos) << empty.err;
  EXPECT_FALSE(box.exists("out"));
  EXPECT_FALSE(fs::exists(box.path("out")));

  ASSERT_EQ(cutSample(box).code, 0);
  ASSERT_EQ(box.run({"--export", "text", "out"}).code, 0);
  std::set<std::string> first = treeOf(box.path("out"));
  // An export in the start directory is no board of the collection.
  RunResult again = box.run({"--export", "text", "out"});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(treeOf(box.path("out")), first);
  ASSERT_EQ(box.run({"--export", "mbox", "out"}).code, 0);
  // The exact set shows that a change of format replaces the directory whole: nothing of the text
  // mirror made just before may remain among the mailboxes.
  EXPECT_EQ(treeOf(box.path("out")), (std::set<std::string>{".snipwell-export", "received.mbox", "sent.mbox"}));

  struct Row {
    const char* what;
    const char* foreign;  ///< a file of the user's, put into DIR
  } rows[] = {{"beside the export", "out/mine.txt"}, {"in a folder of it", "out2/SAMPLE/mine.txt"}};
  ASSERT_EQ(box.run({"--export", "text", "out2"}).code, 0);
  // By now out holds mailboxes and out2 a text mirror. One foreign file is enough for either to be
  // refused, at the top or in a folder that the export itself made.
  for (const Row& row : rows) {
    box.write(row.foreign, "keep me");
    std::string dir = std::string(row.foreign).substr(0, std::string(row.foreign).find('/'));
    auto files = box.files();
    RunResult refused = box.run({"--export", "text", dir});
    EXPECT_EQ(refused.code, 2) << row.what;
    EXPECT_NE(refused.err.find("which no export wrote"), std::string::npos) << refused.err;
    EXPECT_EQ(box.files(), files) << row.what;
  }
  // A format missing, a directory missing, an unknown format, and a word too many. The user's file
  // still lies in out, which alone would give code 2, so code 1 shows that the arguments are
  // judged before the directory is looked at.
  for (const char* bad : {"--export", "--export text", "--export pdf out", "--export text out extra"}) {
    std::vector<std::string> args;
    std::istringstream words(bad);
    for (std::string w; words >> w;) args.push_back(w);
    RunResult r = box.run(args);
    EXPECT_EQ(r.code, 1) << bad;
    EXPECT_NE(r.err.find("--export"), std::string::npos) << bad;
  }
}

// A stopped export leaves its directory beside DIR: the next removes it when
// its process is gone and its mark lists all it holds.
TEST(FormatExport, AStoppedExportsDirectoryGoesWithTheNext) {
  Sandbox box;
  ASSERT_EQ(cutSample(box).code, 0);
  // The first number is above the highest process id Linux gives out, so no such process can be
  // running. The second is this test's own, which runs for as long as the export does.
  const std::string gone = "999999999", alive = std::to_string(getpid());
  for (const std::string& dir : {".out.new-" + gone, ".out.old-" + gone, ".out.new-" + alive}) {
    box.write(dir + "/.snipwell-export", "text\nSAMPLE\nSAMPLE/NEWS.012\n");
    box.write(dir + "/SAMPLE/NEWS.012", "half\n");
  }
  // This file is not in the directory's mark. It must save the whole directory, the listed files
  // included, although the process in the name is gone.
  box.write(".out.old-" + gone + "/mine.txt", "keep me");
  RunResult r = box.run({"--export", "jsonl", "out"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::exists(box.path(".out.new-" + gone)));
  // A running export's, and one holding what no export wrote, stay.
  EXPECT_TRUE(box.exists(".out.new-" + alive + "/SAMPLE/NEWS.012"));
  EXPECT_EQ(box.read(".out.old-" + gone + "/mine.txt"), "keep me");
  EXPECT_TRUE(box.exists(".out.old-" + gone + "/SAMPLE/NEWS.012"));
}

TEST(FormatExport, MailboxesReadInPythonAndFrm) {
  NEED("python3");
  Sandbox box;
  ASSERT_EQ(cutSample(box).code, 0);
  // HANDLE supplies the user's own address, <KENJI>, which the received mail shows as To and the
  // sent mail as From. The hostile mailboxes below are exported without it and have those fields
  // empty.
  RunResult r = box.run({"--export", "mbox", "out"}, {"HANDLE=KENJI"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, box.path("out") + "/received.mbox\n");
  box.write("read.py", kReadMailboxes);
  ToolRun read = tool(box, "python3 read.py out/received.mbox out/sent.mbox");
  ASSERT_EQ(read.code, 0) << read.out;
  // Two times are at work in the received mail: Date is the one its sender's header gave, 23:10 on
  // the 13th, while the Message-ID is built from the cut's stamp, 22:08:12 on the 14th, with the
  // mailbox and the mail's number in it.
  EXPECT_EQ(read.out,
            "out/received.mbox|HANAKO   (花子) <HANAKO>|<KENJI>|日曜日のオフ会|Fri, 13 May 1994 23:10:00 -0000|"
            "<19940514220812.received.1@snipwell.invalid>|text/plain|utf-8|"
            "KENJI さん、こんばんは。\\n日曜日のオフ会、駅前の喫茶店に八時でどうでしょう？\\n"
            "参加できるか返事をください。\\n                    花子\\n\n"
            // To and Subject from the piece index; the second was sent from inside a note.
            "out/sent.mbox|<KENJI>|<HANAKO>|Re: 日曜日のオフ会|Sat, 14 May 1994 22:08:12 -0000|"
            "<19940514220812.sent.1@snipwell.invalid>|"
            "text/plain|utf-8|花子さん、メールありがとう。\\n日曜日、了解です。八時に駅前の喫茶店ですね。\\n"
            "当日はよろしく。\\n\n"
            "out/sent.mbox|<KENJI>|||Sat, 14 May 1994 22:08:12 -0000|<19940514220812.sent.2@snipwell.invalid>|"
            "text/plain|utf-8|参加します！　KENJI\\n|SAMPLE.NEWS|SAMPLE/NEWS.012\n");
  // A second export names every mail alike.
  std::string first = box.read("out/received.mbox") + box.read("out/sent.mbox");
  ASSERT_EQ(box.run({"--export", "mbox", "out"}, {"HANDLE=KENJI"}).code, 0);
  // Equal bytes mean that neither the clock nor chance goes into the mailboxes, so a mail program
  // can know a mail again by its Message-ID after a new export.
  EXPECT_EQ(box.read("out/received.mbox") + box.read("out/sent.mbox"), first);

  NEED("frm");
  ToolRun frm = tool(box, "frm out/received.mbox");
  EXPECT_EQ(frm.out, "HANAKO   (花子)\t日曜日のオフ会\n");
  // The reply's subject is the host's, from the piece index; the mail
  // sent from inside a note was asked no subject.
  frm = tool(box, "frm out/sent.mbox");
  EXPECT_EQ(frm.out, "<KENJI>\tRe: 日曜日のオフ会\n<KENJI>\n");
}

TEST(FormatExport, JsonLinesReadInJqAndAgreeWithTheSummary) {
  NEED("jq");
  Sandbox box;
  RunResult cut = cutSample(box, {"-t", "--summary"});
  ASSERT_EQ(cut.code, 0);
  std::map<std::string, int> summary = summaryCounts(cut.out);
  // All seven labels must have been found. A missing one would read as 0 below and agree with a
  // kind that is missing from the export too.
  ASSERT_EQ(summary.size(), 7u) << cut.out;

  RunResult r = box.run({"--export", "jsonl", "out"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The exit code here is that of wc. A line jq cannot parse stops it, and then the number of
  // lines falls short of the line ends counted in the file.
  ToolRun jq = tool(box, "jq -c . out/pieces.jsonl | wc -l");
  EXPECT_EQ(jq.code, 0);
  std::string jsonl = box.read("out/pieces.jsonl");
  EXPECT_EQ(std::stol(jq.out), std::count(jsonl.begin(), jsonl.end(), '\n'));
  // Archived texts are left out because they are earlier versions of notes, which the summary's
  // count of new notes does not include. uniq -c puts the number first, so the loop reads the
  // number and then the kind.
  ToolRun kinds = tool(box, "jq -r 'select(.version != \"archived\") | .kind' out/pieces.jsonl | sort | uniq -c");
  std::map<std::string, int> counted;
  std::istringstream lines(kinds.out);
  for (int n; lines >> n;) {
    std::string kind;
    lines >> kind;
    counted[kind] = n;
  }
  // The cut's piece index tells a block of telegrams that arrived at once
  // and the visits a room file holds, as the summary counts them.
  EXPECT_EQ(counted["telegram"], summary["telegrams"]);
  EXPECT_EQ(counted["chat"], summary["chat rooms"]);
  EXPECT_EQ(counted["topic"], summary["topics"]);
  EXPECT_EQ(counted["mail"], summary["mail"]);
  EXPECT_EQ(counted["sentmail"], summary["sent mail"]);
  EXPECT_EQ(counted["note"], summary["notes new"]);
  EXPECT_EQ(counted["room"], summary["room visits"]);

  // `date` is the stamp the cut wrote before the mail, `written` the time in the mail's own Date
  // line.
  ToolRun mail = tool(box, "jq -c 'select(.kind == \"mail\") | [.file, .piece, .date, .written, .handles]' out/pieces.jsonl");
  EXPECT_EQ(mail.out, "[\"mail.log\",1,\"1994-05-14T22:08:12\",\"1994-05-13T23:10:00\",[\"HANAKO\"]]\n");
  ToolRun old = tool(box, "jq -c 'select(.version == \"archived\") | [.board, .note, .member, .lines[5]]' out/pieces.jsonl");
  EXPECT_EQ(old.out, "[\"SAMPLE.NEWS\",\"012\",\"SAMPLE\\\\NEWS.012\",\"参加する人はメールください。\"]\n");
}

TEST(FormatExport, TheHostileCollectionStaysInsideAndWhole) {
  NEED("python3");
  Sandbox box;
  writeHostileCollection(box);
  writeHostileMail(box);
  box.write("94-5-14.lzh", hostileArchive());
  // Two boards whose names are no Shift-JIS alike: both show as U+FFFD.
  box.write("\x82\xff" "B/N.001", dos("Note 1    ONE\n"));
  box.write("\x83\xff" "B/N.001", dos("Note 1    TWO\n"));
  // A line end in a name, which would split its line of the export's mark.
  box.write("two\nlines/N.001", dos("Note 1    LF\n"));
  // 200 half-width katakana: 600 bytes in UTF-8, too long for a name.
  const std::string longName(200, '\xb1');
  box.write(longName + "/N.001", dos("Note 1    LONG\n"));
  box.write("room" + longName + ".log", dos("[LONG] room\n"));
  auto before = box.files();
  box.write("read.py", kReadMailboxes);
  // The script was written after the listing was taken, so it is entered by hand; without this the
  // comparison at the end would report it as a stray file.
  before["read.py"] = kReadMailboxes;

  RunResult text = box.run({"--export", "text", "out-text"});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_NE(text.err.find("chat.log: 2 byte(s) are not Shift-JIS; shown as U+FFFD"), std::string::npos) << text.err;
  std::set<std::string> tree = treeOf(box.path("out-text"));
  // Each .. that stands as a whole folder name comes out as __, a slash inside a name as %2F, and
  // a line end as a visible sign, so no name can climb out or add a folder level.
  for (const char* want : {"94-5-14.lzh/__/__/__/UP.001", "94-5-14.lzh/A/__/__/B.002", "94-5-14.lzh/表/NEWS.003",
                           "x..%3F?#<i>/N.001", "..%2F..%2Fup/Q.002", "room<i>.log", "two␊lines/N.001"})
    EXPECT_TRUE(tree.count(want)) << want;
  // Cut between characters, to 240 bytes or less, the extension kept.
  std::string katakana;
  // Each of these characters takes three bytes in UTF-8, so 80 of them make exactly 240. In the
  // room file's name room and .log take 8 bytes, which leaves space for 77: 4 + 231 + 4 = 239,
  // while one more would make 242.
  for (int i = 0; i < 80; ++i) katakana += "ｱ";
  EXPECT_TRUE(tree.count(katakana + "/N.001"));
  EXPECT_TRUE(tree.count("room" + katakana.substr(0, 77 * 3) + ".log"));
  // The second run has to recognise all the first one wrote. If the name with a line end had split
  // its entry in the mark, the directory would be refused with code 2.
  RunResult again = box.run({"--export", "text", "out-text"});
  EXPECT_EQ(again.code, 0) << again.err;
  const std::string twoFffd = "\xef\xbf\xbd\xef\xbf\xbd";
  // Both folders would be called the same once their broken bytes are shown as U+FFFD. The second
  // gets ~2, so neither note overwrites the other.
  EXPECT_EQ(box.read("out-text/" + twoFffd + "B/N.001") + box.read("out-text/" + twoFffd + "B~2/N.001"),
            "Note 1    ONE\nNote 1    TWO\n");
  EXPECT_EQ(box.read("out-text/chat.log").find('\x1b'), std::string::npos);
  EXPECT_NE(box.read("out-text/mail.log").find("body \xe2\x90\x81 end\n"), std::string::npos);

  ASSERT_EQ(box.run({"--export", "mbox", "out-mbox"}).code, 0);
  ToolRun read = tool(box, "python3 read.py out-mbox/received.mbox out-mbox/sent.mbox");
  ASSERT_EQ(read.code, 0) << read.out;
  // Still two mails received and two sent: each body line beginning with From has gained a >, and
  // the one already quoted has a second. The sent mail without any line keeps its place as an
  // empty one.
  EXPECT_EQ(read.out,
            "out-mbox/received.mbox|EVIL (悪)␇ <EVIL>||From me �� red|Fri, 13 May 1994 23:10:00 -0000|"
            "<19940514220812.received.1@snipwell.invalid>|text/plain|utf-8|"
            ">From evil Sat Jan  1 00:00:00 1994\\n>>From quoted\\nbody ␁ end\\n\n"
            "out-mbox/received.mbox|\"B\" <B>|||Sun, 15 May 1994 22:08:12 -0000|"
            "<19940515220812.received.2@snipwell.invalid>|text/plain|utf-8|second\\n\n"
            "out-mbox/sent.mbox||||Sat, 14 May 1994 22:08:12 -0000|<19940514220812.sent.1@snipwell.invalid>|"
            "text/plain|utf-8|\n"
            "out-mbox/sent.mbox||||Sat, 14 May 1994 22:08:12 -0000|<19940514220812.sent.2@snipwell.invalid>|"
            "text/plain|utf-8|>From the start\\n>From behind an escape\\n\n");

  ASSERT_EQ(box.run({"--export", "jsonl", "out-jsonl"}).code, 0);
  ToolRun valid = tool(box, "python3 -c 'import json,sys\nfor l in open(sys.argv[1],\"rb\"): json.loads(l.decode(\"utf-8\"))' "
                            "out-jsonl/pieces.jsonl && echo ok");
  EXPECT_EQ(valid.out, "ok\n");
  if (have("jq")) {
    EXPECT_EQ(tool(box, "jq -c . out-jsonl/pieces.jsonl >/dev/null && echo ok").out, "ok\n");
  }
  std::string jsonl = box.read("out-jsonl/pieces.jsonl");
  // Taken as unsigned, so that the bytes of UTF-8 characters, 0x80 and above, count as large and
  // not as negative. Control characters have to be escaped in JSON; the line end between records
  // is the one allowed.
  for (unsigned char c : jsonl) EXPECT_TRUE(c >= 0x20 || c == '\n') << int(c);
  // The JSON keeps the member's name as the archive has it, since there it is data and not a path.
  // Each backslash is doubled once by JSON and once more by the C++ literal.
  EXPECT_NE(jsonl.find("\"member\":\"..\\\\..\\\\..\\\\UP.001\""), std::string::npos);

  auto after = box.files();
  // The lambda is called on the spot, once for each directory, and strips that export's files from
  // the listing. What is left must equal the listing from before.
  for (const char* dir : {"out-text", "out-mbox", "out-jsonl"}) after = [&] {
      for (auto it = after.begin(); it != after.end();)
        it = it->first.rfind(std::string(dir) + "/", 0) == 0 ? after.erase(it) : std::next(it);
      return after;
    }();
  EXPECT_EQ(after, before);
  // Three steps up from out-text/94-5-14.lzh is the folder that holds the sandbox, so this is
  // where the first hostile member would land if its name were followed.
  EXPECT_FALSE(fs::exists(box.path("../UP.001")));
}

TEST(FormatExport, AFailedExportLeavesTheOldOneWhole) {
  Sandbox box;
  ASSERT_EQ(cutSample(box).code, 0);
  // The number picks the call of that kind within the one export run, so a change in the order or
  // number of the exporter's file operations moves these faults to other places.
  struct Row {
    const char* format;
    const char* fault;
  } rows[] = {
      // mbox reads the cut's piece index first, twice (its records counted,
      // then kept): two closes more.
      {"text", "mkdir:2"},  {"text", "write:3"},  {"text", "close:4"}, {"text", "rename:1"}, {"text", "rename:2"},
      {"text", "read:2"},   {"mbox", "write:1"},  {"mbox", "close:6"}, {"jsonl", "write:1"}, {"jsonl", "open:2"},
  };
  for (const Row& row : rows) {
    // Each row first makes a good export of its own format, so that the failing run has an old one
    // to replace and to leave alone.
    ASSERT_EQ(box.run({"--export", row.format, "out"}).code, 0) << row.format;
    auto before = box.files();
    std::set<std::string> names;
    // The names are gathered besides the files because a listing by file would not show an empty
    // working directory left next to out.
    for (auto& e : fs::directory_iterator(box.dir())) names.insert(e.path().filename().string());
    RunResult r = box.runWithFault(row.fault, {"--export", row.format, "out"});
    EXPECT_EQ(r.code, 2) << row.format << " " << row.fault << ": " << r.err;
    EXPECT_NE(r.err.find("--export: "), std::string::npos) << r.err;
    EXPECT_EQ(box.files(), before) << row.format << " " << row.fault;
    std::set<std::string> after;
    for (auto& e : fs::directory_iterator(box.dir())) after.insert(e.path().filename().string());
    EXPECT_EQ(after, names) << row.format << " " << row.fault << ": nothing is left beside";
  }
}

// Where the piece index marks them, telegrams and room visits are records
// of their own, and sent mail has the addressee, subject and note the
// index keeps; what it does not cover is exported as before.
TEST(FormatExport, ThePieceIndexDividesAndNamesThePieces) {
  NEED("jq");
  NEED("python3");
  Sandbox box;
  const std::string day2 = stampLine(1994, 5, 15, 9, 0, 0);
  const std::string oldLog = stampLine() + "[OLD] one\r\n[OLD] two\r\n";
  box.write("telegram.log", oldLog + day2 + "[KENJI] sent\r\n[HANAKO] came\r\n[TARO] with it\r\n");
  // Byte offsets into telegram.log. The first is where the second day's stamp begins, the next the
  // line after it, and the last follows [KENJI] sent with its CR LF: 7 + 1 + 4 + 2 = 14 bytes.
  const uint64_t t = oldLog.size(), sent = t + day2.size(), came = sent + 14;
  const std::string before = "[A] before the index\r\n", visit1 = "[A] first\r\n[B] still first\r\n";
  box.write("room3.log", before + visit1 + "[A] second\r\n");
  const std::string mail1 = stampLine() + "hello\r\n";
  box.write("sendmail.log", mail1 + day2 + "from the note\r\n");
  const char d1[] = "1994-05-14 22:08:12", d2[] = "1994-05-15 09:00:00";
  // Each record gives the run, the kind, the file, the byte offset where the piece starts and its
  // time; note, addressee and subject follow for sent mail. A piece reaches to the next record of
  // its file or to the file's end, so [TARO] belongs to the telegram that [HANAKO] opens.
  box.write(kPieceIndexName,
            pieceIndex({{1, PieceKind::Stamp, "telegram.log", t, d2, "", "", ""},
                        {1, PieceKind::Telegram, "telegram.log", sent, d2, "", "", ""},
                        {1, PieceKind::Telegram, "telegram.log", came, d2, "", "", ""},
                        {0, PieceKind::Room, "room3.log", before.size(), d1, "", "", ""},
                        {1, PieceKind::Room, "room3.log", before.size() + visit1.size(), d2, "", "", ""},
                        {0, PieceKind::SentMail, "sendmail.log", 0, d1, "", "HANAKO", sj("日曜日のオフ会")},
                        {1, PieceKind::SentMail, "sendmail.log", mail1.size(), d2, sj("趣味") + "/" + sj("将棋") + ".001",
                         "TARO (" + sj("太郎") + ")", "Re: plan"}}));

  ASSERT_EQ(box.run({"--export", "jsonl", "out"}).code, 0);
  ToolRun pieces = tool(box, "jq -c '[.kind, .piece, .date, .run, .to, .subject, .note, .lines]' out/pieces.jsonl");
  // Without a record, telegrams are split line by line and dated by the stamp above them, and run
  // is null. Text in the room file before its first record becomes a piece with no date. Pieces
  // are numbered from 1 in each file.
  EXPECT_EQ(pieces.out,
            "[\"telegram\",1,\"1994-05-14T22:08:12\",null,null,null,null,[\"[OLD] one\"]]\n"
            "[\"telegram\",2,\"1994-05-14T22:08:12\",null,null,null,null,[\"[OLD] two\"]]\n"
            "[\"telegram\",3,\"1994-05-15T09:00:00\",1,null,null,null,[\"[KENJI] sent\"]]\n"
            "[\"telegram\",4,\"1994-05-15T09:00:00\",1,null,null,null,[\"[HANAKO] came\",\"[TARO] with it\"]]\n"
            "[\"sentmail\",1,\"1994-05-14T22:08:12\",0,\"HANAKO\",\"日曜日のオフ会\",null,[\"hello\"]]\n"
            "[\"sentmail\",2,\"1994-05-15T09:00:00\",1,\"TARO (太郎)\",\"Re: plan\",\"趣味/将棋.001\",[\"from the note\"]]\n"
            "[\"room\",1,null,null,null,null,null,[\"[A] before the index\"]]\n"
            "[\"room\",2,\"1994-05-14T22:08:12\",0,null,null,null,[\"[A] first\",\"[B] still first\"]]\n"
            "[\"room\",3,\"1994-05-15T09:00:00\",1,null,null,null,[\"[A] second\"]]\n");

  ASSERT_EQ(box.run({"--export", "mbox", "out"}, {"HANDLE=KENJI"}).code, 0);
  box.write("read.py", kReadMailboxes);
  ToolRun read = tool(box, "python3 read.py out/sent.mbox");
  ASSERT_EQ(read.code, 0) << read.out;
  // A bare handle is put in angle brackets, while an addressee with a name in parentheses is
  // passed on as it is. The board's name is the note's path without the number, with a dot for the
  // slash.
  EXPECT_EQ(read.out,
            "out/sent.mbox|<KENJI>|<HANAKO>|日曜日のオフ会|Sat, 14 May 1994 22:08:12 -0000|"
            "<19940514220812.sent.1@snipwell.invalid>|text/plain|utf-8|hello\\n\n"
            "out/sent.mbox|<KENJI>|TARO (太郎)|Re: plan|Sun, 15 May 1994 09:00:00 -0000|"
            "<19940515090000.sent.2@snipwell.invalid>|text/plain|utf-8|from the note\\n|趣味.将棋|趣味/将棋.001\n");

  // An index that cannot be read fails the export as any file would.
  fs::remove(box.path(kPieceIndexName));
  // A directory of that name is there but cannot be read as a file, whatever rights the test runs
  // with. A merely missing index would be no failure.
  box.mkdir(kPieceIndexName);
  auto files = box.files();
  RunResult unread = box.run({"--export", "jsonl", "out"});
  EXPECT_EQ(unread.code, 2);
  EXPECT_NE(unread.err.find("cannot read .snipwell-pieces"), std::string::npos) << unread.err;
  EXPECT_EQ(box.files(), files);
}

// A cut that writes the piece index: pieces.jsonl then counts telegrams
// (one sent, one block of two that arrived) and room visits (one a log, in
// one room file) as the cut's summary does.
TEST(FormatExport, JsonLinesOfAnIndexedCutCountAsItsSummary) {
  Sandbox box;
  const std::string E = "\x1b";
  const std::string leave = dos(sj("** 退室します **\n"));
  // Of the four numbered lines a visit holds, the second and third reach the room file, as the
  // last check shows: first2 and first3.
  auto visit = [&](const std::string& name) {
    std::string lines = "[Room 12] " + name + "\r\n";
    for (int i = 1; i <= 4; ++i) lines += E + "[33m" + name + std::to_string(i) + "\r\n";
    return lines + leave;
  };
  box.write("A.LOG", dos(sj("電文TARO hello\n")) + visit("first"));
  // The later file time is what dates the second visit, 9:00 on the 15th. The two messages between
  // the arrival lines came as one block and count as one telegram, which with the one sent in
  // A.LOG makes 2.
  box.write("B.LOG", dos(sj("-- 電報が届きました --\n*from TARO\nhello\n*from JIRO\nbye\n-- 以上です --\n")) + visit("second"),
            testTime(1994, 5, 15, 9, 0, 0));
  RunResult cut = box.run({"-t", "--summary", "?.LOG"});
  ASSERT_EQ(cut.code, 0) << cut.err;
  std::map<std::string, int> summary = summaryCounts(cut.out);
  // The counts are pinned to 2 here, so that the comparison with the export cannot pass by both
  // sides being 0.
  ASSERT_EQ(summary["telegrams"], 2) << cut.out;
  ASSERT_EQ(summary["room visits"], 2) << cut.out;

  ASSERT_EQ(box.run({"--export", "jsonl", "out"}).code, 0);
  // Counted by jq where it is installed, else by Python's json module.
  ToolRun kinds = have("jq") ? tool(box, "jq -r .kind out/pieces.jsonl | sort | uniq -c")
                             : tool(box, "python3 -c 'import json,sys,collections\n"
                                         "c=collections.Counter(json.loads(l)[\"kind\"] for l in open(sys.argv[1],encoding=\"utf-8\"))\n"
                                         "for k in sorted(c): print(c[k], k)' out/pieces.jsonl");
  ASSERT_EQ(kinds.code, 0);
  std::map<std::string, int> counted;
  std::istringstream lines(kinds.out);
  for (int n; lines >> n;) {
    std::string kind;
    lines >> kind;
    counted[kind] = n;
  }
  EXPECT_EQ(counted["telegram"], summary["telegrams"]) << kinds.out;
  EXPECT_EQ(counted["room"], summary["room visits"]) << kinds.out;
  if (have("jq")) {
    ToolRun rooms = tool(box, "jq -c 'select(.kind == \"room\") | [.date, .lines]' out/pieces.jsonl");
    EXPECT_EQ(rooms.out, "[\"1994-05-14T22:08:12\",[\"first2\",\"first3\"]]\n"
                         "[\"1994-05-15T09:00:00\",[\"second2\",\"second3\"]]\n");
  }
}
