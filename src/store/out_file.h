// Plain files written whole by this process, byte for byte (no text mode),
// through a buffer. Made new: an existing file of that name is an error.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

struct OutFile {
  int fd = -1;
  bool failed = false;  ///< a write went wrong; later writes do nothing
  int error = 0;        ///< errno of the first failure
  std::string path;
  uint64_t written = 0;  ///< bytes handed to the system so far
  size_t fill = 0;
  char buffer[64 * 1024];
};

/// Creates `path`, which must not exist. False (errno set) when it cannot.
bool createOutFile(OutFile& file, const char* path);

/// Writes out the buffer; called by outWrite when it is full.
void flushOutFile(OutFile& file);

inline void outWrite(OutFile& file, const char* data, size_t len) {
  if (len > sizeof file.buffer - file.fill) {
    flushOutFile(file);
    if (len > sizeof file.buffer) {
      // Only a caller's large block takes this way.
      while (len > sizeof file.buffer) {
        std::memcpy(file.buffer, data, sizeof file.buffer);
        file.fill = sizeof file.buffer;
        flushOutFile(file);
        data += sizeof file.buffer;
        len -= sizeof file.buffer;
      }
    }
  }
  std::memcpy(file.buffer + file.fill, data, len);
  file.fill += len;
}

inline void outWrite(OutFile& file, const std::string& text) { outWrite(file, text.data(), text.size()); }

/// Bytes written so far, buffered ones included.
inline uint64_t outSize(const OutFile& file) { return file.written + file.fill; }

inline void outByte(OutFile& file, char c) {
  if (file.fill == sizeof file.buffer) flushOutFile(file);
  file.buffer[file.fill++] = c;
}

/// Flushes and closes. False when anything written is lost; `error` says why.
bool closeOutFile(OutFile& file);
