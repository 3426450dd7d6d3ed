#include "base/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zv {

ReadStatus ReadRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
  bytes.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing
                                                                                  : ReadStatus::Unreadable;
  if (!S_ISREG(st.st_mode)) return ReadStatus::NotRegular;
  // O_NONBLOCK: should the name be swapped for a FIFO between the check and
  // the open, the open still returns at once; fstat then refuses it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadStatus::NotRegular;
  }
  const size_t want = limit + 1;
  const size_t expect = static_cast<size_t>(st.st_size) < want ? static_cast<size_t>(st.st_size) : want;
  bytes.resize(expect > 0 ? expect : 1);
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got >= want) break;
      // The file grew since fstat; take what the limit allows.
      bytes.resize(got + (want - got < 4096 ? want - got : 4096));
    }
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      bytes.clear();
      return ReadStatus::Unreadable;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return ReadStatus::Ok;
}

const char* ReadStatusText(ReadStatus s) {
  switch (s) {
    case ReadStatus::Ok: return "was read";
    case ReadStatus::Missing: return "is missing";
    case ReadStatus::NotRegular: return "is not a regular file";
    case ReadStatus::Unreadable: return "cannot be read";
  }
  return "cannot be read";
}

}  // namespace zv
