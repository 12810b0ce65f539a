// File names that are not case-sensitive, as users of the old system expect:
// Room12.log and room12.log are one file. Every open, make, rename and delete
// by name goes through NameIndex::resolve first.
//
// Paths are relative to the start directory, where the process stays, or
// absolute; there is no other current directory.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/folded_names.h"
#include "store/name_hash.h"

/// The store's index of names by their folded form: each directory below
/// the start directory is listed once per run, and what this process
/// creates or removes there is entered as it goes, so that a name is found
/// without regard to case at the same cost among 10 names or 10,000.
struct NameIndex {
  struct Listing {
    bool listed = false;  ///< false: the directory could not be listed
    FoldedNames names;    ///< how many fold to each (Room12.log and ROOM12.LOG), and the first
  };

  std::string start;  ///< the absolute start directory
  /// By absolute directory path.
  std::unordered_map<std::string, Listing> listings;
  /// The start directory's listing, which nearly every plain name is
  /// resolved in; unset whenever a listing is dropped.
  Listing* startListing = nullptr;
  /// Bumped whenever a listing may answer differently: what was made or
  /// removed, listings forgotten.
  uint64_t listingChanges = 0;
  /// Removals and renames by this process, and listings forgotten.
  uint64_t removals = 0;
  /// The last name resolved in a listed directory (the start directory or
  /// one below it), which the note start asks for again at once (to read
  /// the note file, then to append to it). Its strings are reused, so that
  /// resolving such a name allocates nothing once they have grown.
  struct {
    uint64_t changes = ~uint64_t(0);  ///< listingChanges when it was true
    std::string asked, resolved, part, folded;
    bool found = false;
  } lastNear;
  /// Directory parts resolved (the board directories: every note of a
  /// board lies in one), by the part as asked, with their listings; true
  /// while `nearDirsSince` is `removals`.
  struct NearDir {
    std::string asked;  ///< its key
    std::string resolved;
    Listing* listing = nullptr;
  };
  std::unordered_map<std::string, NearDir, NameHash, std::equal_to<>> nearDirs;
  uint64_t nearDirsSince = 0;
  /// The entry of nearDirs used last: most notes lie in the directory of
  /// the note before.
  const NearDir* lastNearDir = nullptr;
  /// Reused by noteCreated and noteRemoved, which run for every file made.
  struct {
    std::string dir, name, folded, key;
  } scratch;

  /// `path` with each component that does not exist as written replaced by
  /// an existing entry of its directory that equals it by sameNameFolded.
  /// Components with no such entry stay as written. `found`, when given,
  /// tells whether the whole path exists. Below the start directory this
  /// costs no system call once a directory has been listed.
  std::string resolve(const char* path, bool* found = nullptr);
  /// As resolve, into `out`, which the caller keeps: a plain name costs no
  /// allocation once `out` has grown.
  void resolveInto(const char* path, std::string& out, bool* found = nullptr);

  /// A resolved path below the start directory relative to it, so that one
  /// file has one such name however it was asked for; other paths as they
  /// are.
  std::string startRelative(const std::string& resolved) const;
  /// The same name, as a view into `resolved`.
  std::string_view startRelativeView(const std::string& resolved) const;
  /// startRelative(resolve(path)) into `place`, which the caller keeps.
  void resolvePlace(const char* path, std::string& place);

  /// Keep the listings true after this process created or removed
  /// `resolved` itself.
  void noteCreated(const std::string& resolved);
  void noteRemoved(const std::string& resolved);

  /// Drop the listing of the directory asked for as `asked`, resolved as
  /// `resolved`: it is listed again when next needed.
  void forgetDirectory(const std::string& asked, const std::string& resolved);
  /// Drop every listing: another program may have changed directories.
  void forgetListings();

 private:
  Listing& listingOf(const std::string& dir);
  /// The held listing of the directory `resolved` lies in, its name and
  /// folded name left in scratch; listings.end() when none is held.
  std::unordered_map<std::string, Listing>::iterator heldListingOf(const std::string& resolved);
  bool findEntry(const std::string& dir, const std::string& part, std::string& entry);
  bool listable(const std::string& whole, size_t& from) const;
  std::string resolveByAsking(const std::string& whole, bool* found);
  const std::string* resolveNear(const char* path, size_t dirLen, bool* found);
  std::string absoluteDir(const std::string& dir) const;
  void absoluteDirInto(const std::string& dir, std::string& out) const;
  size_t belowStart(const std::string& resolved) const;
};

/// Equal when ASCII letters are folded, as MS-DOS folds names: the byte
/// after a Shift-JIS lead byte is part of its character and never folded.
bool sameNameFolded(const char* a, const char* b);
/// `name` as sameNameFolded compares it, into `out`: two names are the
/// same by it exactly when their folded forms are equal.
void foldName(std::string_view name, std::string& out);
