// What the start directory of earlier cuts holds: the capture files, the
// board directories with their note files, kept copies and archived old
// texts, and the room files. Only names and sizes are kept here; the text
// is read page by page.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "export/stamp_line.h"

struct Store;

enum Kind { Telegrams, Chats, Topics, Mails, SentMails, KindCount };

struct KindFile {
  char file[16];   ///< as the cutter names it
  char page[16];   ///< the page's name, without ".html"
  char label[32];  ///< for the reader, UTF-8
};
inline constexpr KindFile kKindFiles[KindCount] = {
    {"telegram.log", "telegram", "電報"},
    {"chat.log", "chat", "チャット"},
    {"topics.log", "topics", "トピック"},
    {"mail.log", "mail", "受信メール"},
    {"sendmail.log", "sendmail", "送信メール"},
};

struct NoteEntry {
  std::string file;                     ///< "NEWS.005"
  std::string number;                   ///< "005"
  uint64_t size = 0;
  std::vector<std::string> keptCopies;  ///< "NEWS.005.1", beside it
  std::vector<std::string> archives;    ///< "94-5-14.lzh", in the start directory
  std::string titleHtml;                ///< filled when its page is written
  size_t versions = 1;                  ///< the note file and its older texts, as its page counted them
  bool fresh = false;                   ///< new or changed since the last export, or written by the latest run
  bool cut = false;                     ///< the piece index has a record of it
  uint32_t cutRun = 0;                  ///< the run of its latest record
  StampTime cutAt;                      ///< and the date of the log it was written from
  std::string page;
};

struct BoardEntry {
  std::string dir;     ///< "SAMPLE" or "CLUB/GAMES", below the start directory; empty for the start directory
  std::string prefix;  ///< "NEWS", the note files' names before the number
  std::string name;    ///< "SAMPLE.NEWS", Shift-JIS as the header had it
  std::string page;
  std::vector<NoteEntry> notes;  ///< by number

  /// A file of the board, from the start directory.
  std::string path(const std::string& file) const { return dir.empty() ? file : dir + "/" + file; }
};

struct Collection {
  std::string kindPath[KindCount];  ///< the capture file found, or empty
  std::vector<std::string> rooms;   ///< room files in the start directory
  std::vector<BoardEntry> boards;   ///< by name
  std::vector<std::string> archives;
  long archivesUnread = 0;          ///< archives whose members could not be told
  std::string unlisted;             ///< the directory that could not be listed
  std::string unreadable;           ///< the first archive that could not be read
  int unreadableError = 0;          ///< and why (errno)
};

/// True when the start directory holds nothing the cutter writes.
bool collectionIsEmpty(const Collection& collection);

struct SjisTable;

/// Looks at the store's start directory, leaving out the directory `skip` (the site) and
/// sites being built. False (errno set, `unlisted` named) when a directory
/// cannot be listed. `names` decodes names for the pages' names.
bool scanCollection(Store& store, dev_t skipDevice, ino_t skipInode, Collection& collection,
                    const SjisTable* names = nullptr);
