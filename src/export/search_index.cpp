// The index is written in the same pass as the pages: each entry is opened
// here and the renderer fills it as it renders the page, and a file grown
// past its size is closed at the next entry.
#include "export/search_index.h"

#include <cerrno>
#include <cstring>

namespace {
constexpr uint64_t kFileBytes = 4u << 20;
const char kFileStart[] = "snipwell.add([\n";
const char kFileEnd[] = "]);\n";

void fail(SearchIndex& index, const std::string& what, int err) {
  if (!index.failed) index.failure = what + ": " + std::strerror(err);
  index.failed = true;
}

void endFile(SearchIndex& index) {
  if (index.file.fd < 0) return;
  outWrite(index.file, kFileEnd, sizeof kFileEnd - 1);
  if (!closeOutFile(index.file)) fail(index, "cannot write " + index.file.path, index.file.error);
}
}  // namespace

TextOut beginSearchEntry(SearchIndex& index, const std::string& link, const std::string& label, const char* kind,
                         const std::string& date) {
  if (index.file.fd >= 0 && outSize(index.file) >= kFileBytes) endFile(index);
  if (index.file.fd < 0 && !index.failed) {
    std::string name = "search-" + std::to_string(index.files + 1) + ".js";
    if (!createOutFile(index.file, (index.dir + "/" + name).c_str())) {
      fail(index, "cannot create " + name, errno);
    } else {
      ++index.files;
      outWrite(index.file, kFileStart, sizeof kFileStart - 1);
    }
  }
  TextOut out;
  if (index.file.fd < 0) return out;
  out.file = &index.file;
  put(out, "[\"", 2);
  putScriptEscaped(out, link);
  put(out, "\",\"", 3);
  putScriptEscaped(out, label);
  put(out, "\",\"", 3);
  ++index.entries;
  index.tail = "\",\"";
  TextOut tail;
  tail.text = &index.tail;
  putScriptEscaped(tail, kind);
  index.tail += "\",\"";
  putScriptEscaped(tail, date);
  index.tail += "\"],\n";
  return out;
}

void endSearchEntry(SearchIndex& index) {
  if (index.file.fd >= 0) outWrite(index.file, index.tail);
}

bool closeSearchIndex(SearchIndex& index) {
  endFile(index);
  return !index.failed;
}
