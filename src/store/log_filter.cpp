// The log's filter: its bytes hashed for the ledger, and converted from
// UTF-8 or watched for UTF-8 on their way to the log reader.
#include "store/log_filter.h"

#include "platform/os_calls.h"

bool startLogFilter(LogFilter& filter, LogText text) {
  startHash(filter.hash);
  bool fromUtf8 = text == LogText::Utf8;
  filter.fromUtf8 = fromUtf8 && openUtf8ToShiftJis(filter.utf8);
  // A log half UTF-8 from its start was told so already.
  filter.watchForUtf8 = text == LogText::ShiftJis;
  filter.utf8Found = false;
  return filter.fromUtf8 == fromUtf8;
}

ssize_t readThroughFilter(LogFilter& filter, int fd, char* dest, size_t room) {
  if (!filter.fromUtf8) {
    ssize_t n = os::read(fd, dest, room);
    if (n <= 0) return n;
    addToHash(filter.hash, dest, size_t(n));
    if (filter.watchForUtf8 && !filter.utf8Found) filter.utf8Found = holdsUtf8Passage(dest, size_t(n));
    return n;
  }
  size_t want = room - shiftJisRoom(0);
  if (want > sizeof filter.raw) want = sizeof filter.raw;
  // A piece may be all the start of one character: read on until some
  // text comes out, or the data ends.
  for (;;) {
    ssize_t n = os::read(fd, filter.raw, want);
    if (n < 0) return n;
    addToHash(filter.hash, filter.raw, size_t(n));
    size_t out = utf8ToShiftJis(filter.utf8, filter.raw, size_t(n), dest, n == 0);
    if (out > 0 || n == 0) return ssize_t(out);
  }
}
