// A stand-in for "lha a ARCHIVE FILE..." for the fuzz target: appends each
// file, stored without compression, to a level 0 archive, so that the
// cutter reads true archive headers and the fuzz target finds the old
// note's bytes in the archive. The Java build of lha takes 200 ms a run;
// this takes one. An archive that does not end in the end mark is refused,
// as the real archiver refuses a damaged one. Files are read and written
// with plain system calls: the streams' start-up was most of its time.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
bool readAll(const char* path, std::string& out) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char chunk[16384];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) out.append(chunk, size_t(got));
  close(fd);
  return got == 0;
}

bool writeAll(const char* path, const std::string& bytes) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  size_t at = 0;
  for (ssize_t put; at < bytes.size() && (put = write(fd, bytes.data() + at, bytes.size() - at)) > 0;) at += size_t(put);
  return close(fd) == 0 && at == bytes.size();
}

unsigned crc16(const std::string& data) {
  unsigned crc = 0;
  for (unsigned char c : data) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

void put32(std::string& out, size_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}

std::string member(const std::string& name, const std::string& data) {
  std::string h;
  h += '\0';  // header size, below
  h += '\0';  // checksum, below
  h += "-lh0-";
  put32(h, data.size());
  put32(h, data.size());
  put32(h, 0x1cae4000);  // 14 May 1994, 0:00
  h += char(0x20);       // attribute
  h += char(0);          // level
  h += char(name.size());
  for (char c : name) h += c == '/' ? '\\' : c;
  unsigned crc = crc16(data);
  h += char(crc & 0xff);
  h += char(crc >> 8);
  h[0] = char(h.size() - 2);
  unsigned sum = 0;
  for (size_t i = 2; i < h.size(); ++i) sum += static_cast<unsigned char>(h[i]);
  h[1] = char(sum & 0xff);
  return h + data;
}

// A path that leaves the start directory raises the alarm.
bool leavesStart(const char* arg) {
  if (arg[0] == '/') return true;
  for (const char* p = arg; (p = std::strstr(p, "..")) != nullptr; p += 2)
    if ((p == arg || p[-1] == '/') && (p[2] == '\0' || p[2] == '/')) return true;
  return false;
}
}  // namespace

// What the fuzz target asks of it (SNIPWELL_FAKE_LHA): "fail" exits 1,
// "lie" exits 0 having written nothing, "kill" dies of SIGKILL; anything
// else packs. Done here, not in a shell script: it runs for every changed
// note.
int main(int argc, char** argv) {
  if (const char* alarm = std::getenv("SNIPWELL_FAKE_LHA_ALARM"))
    for (int i = 1; i < argc; ++i)
      if (leavesStart(argv[i])) close(open(alarm, O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  const char* mode = std::getenv("SNIPWELL_FAKE_LHA");
  if (mode && std::strcmp(mode, "fail") == 0) return 1;
  if (mode && std::strcmp(mode, "lie") == 0) return 0;
  if (mode && std::strcmp(mode, "kill") == 0) raise(SIGKILL);
  if (argc < 4 || std::strcmp(argv[1], "a") != 0) return 2;
  std::string archive;
  if (readAll(argv[2], archive)) {
    if (archive.empty() || archive.back() != '\0') return 1;
    archive.pop_back();
  }
  for (int i = 3; i < argc; ++i) {
    std::string data;
    if (!readAll(argv[i], data) || std::strlen(argv[i]) > 200) return 3;
    archive += member(argv[i], data);
  }
  archive += '\0';
  return writeAll(argv[2], archive) ? 0 : 4;
}
