// The careful write behind every save and every output: a temporary file
// made exclusively beside the target, flushed, renamed over the target, the
// folder flushed.
#include "base/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "<pid>.<n>" after the prefix: the process that made the file, else 0.
long WriterOf(const std::string& rest) {
  const size_t dot = rest.find('.');
  if (dot == 0 || dot == std::string::npos || dot + 1 == rest.size()) return 0;
  for (size_t i = 0; i < rest.size(); ++i)
    if (i != dot && (rest[i] < '0' || rest[i] > '9')) return 0;
  if (dot > 9) return 0;
  return std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
}

// Flushes the folder's entries, so that a finished rename is on the disk.
// File systems that cannot flush a folder say so with EINVAL; that is no
// failure of the write.
int SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  if (fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) err = errno;
  close(fd);
  return err;
}

// The temporary files of the writes under way, as fixed buffers a signal
// handler can read: a slot is taken (1) before its name is written and marked
// ready (2) after, so the handler only ever unlinks a whole name.
constexpr int kTempSlots = 8;
char tempNames[kTempSlots][PATH_MAX];
std::atomic<int> tempState[kTempSlots];

int Register(const std::string& tmp) {
  if (tmp.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kTempSlots; ++i) {
    int expected = 0;
    if (tempState[i].compare_exchange_strong(expected, 1)) {
      std::memcpy(tempNames[i], tmp.c_str(), tmp.size() + 1);
      tempState[i].store(2);
      return i;
    }
  }
  return -1;
}

// Whether a temporary file of this process named `name` (its own running
// number makes the name unique) belongs to a write still under way.
bool InFlight(const std::string& name) {
  for (int i = 0; i < kTempSlots; ++i)
    if (tempState[i].load() == 2 && NameOf(tempNames[i]) == name) return true;
  return false;
}

void Unregister(int& slot) {
  if (slot >= 0) tempState[slot].store(0);
  slot = -1;
}

// Places `tmp` at `target` only while that name is free. rename with
// RENAME_NOREPLACE does it in one step; file systems without it get a hard
// link (which refuses an existing name too) and the temporary name removed.
int PlaceWithoutReplacing(const std::string& tmp, const std::string& target) {
  if (renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  if (link(tmp.c_str(), target.c_str()) != 0) return errno;
  unlink(tmp.c_str());
  return 0;
}

}  // namespace

std::string TemporaryPrefix(const std::string& path) { return path + ".tmp."; }

// A save killed between creating its temporary file and the rename leaves
// that file behind; so did older versions of the game, under the fixed name
// "<file>.tmp". Such a file is removed only when its writer is gone: another
// game saving into the same folder at this moment keeps its file. Only files
// and links are removed, never what they point to.
void RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string fixed = NameOf(path) + ".tmp";
  const std::string prefix = fixed + ".";
  std::vector<std::string> stale;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      bool gone = name == fixed;
      if (!gone && name.compare(0, prefix.size(), prefix) == 0) {
        const long pid = WriterOf(name.substr(prefix.size()));
        // kill(pid, 0) fails with ESRCH only when no such process exists;
        // one of another user (EPERM) is alive. Of this process's own, only
        // the writes under way count.
        if (pid == getpid()) gone = !InFlight(name);
        else gone = pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
      }
      if (gone) stale.push_back(folder + "/" + name);
    }
    closedir(d);
  }
  for (const std::string& f : stale) {
    struct stat st;
    if (lstat(f.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) unlink(f.c_str());
  }
}

std::string WriteTarget(const std::string& path) {
  std::string at = path;
  // As many links as the kernel follows; a circle of links ends on a link,
  // which NewFile::Open then refuses.
  for (int hop = 0; hop < 40; ++hop) {
    char buf[PATH_MAX];
    const ssize_t n = readlink(at.c_str(), buf, sizeof buf - 1);
    if (n <= 0) break;
    std::string next(buf, static_cast<size_t>(n));
    if (next[0] != '/') next = FolderOf(at) + "/" + next;
    at = next;
  }
  return at;
}

bool NewFile::Fail(std::string* why, const std::string& what, int err) {
  if (why) *why = err ? what + ": " + std::strerror(err) : what;
  return false;
}

bool NewFile::Open(const std::string& path, std::string* why) {
  Abandon();
  target_ = WriteTarget(path);
  struct stat st;
  if (lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return Fail(why, "cannot write through " + path, ELOOP);
  if (stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return Fail(why, target_ + " is not a regular file (a folder, a FIFO or a device), so it is left alone", 0);
  RemoveStaleTemporaries(target_);
  // A fresh name of our own: O_EXCL refuses anything already there, a link
  // included, so nothing planted at the name can redirect the write.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    tmp_ = TemporaryPrefix(target_) + std::to_string(getpid()) + "." + std::to_string(counter++);
    fd_ = open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int err = errno;
    tmp_.clear();
    return Fail(why, "cannot create a new file beside " + target_, err);
  }
  slot_ = Register(tmp_);
  return true;
}

bool NewFile::Write(const void* data, size_t size, std::string* why) {
  if (fd_ < 0) return Fail(why, "cannot write " + target_, EBADF);
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd_, p + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(why, "cannot write " + tmp_, errno);
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool NewFile::Commit(bool replace, std::string* why) {
  if (fd_ < 0) return Fail(why, "cannot write " + target_, EBADF);
  auto abandon = [&](const std::string& what, int err) {
    Abandon();
    return Fail(why, what, err);
  };
  if (fsync(fd_) != 0) return abandon("cannot flush " + tmp_ + " to the disk", errno);
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0) return abandon("cannot close " + tmp_, errno);
  // The target may have been swapped for a FIFO or a folder during the write.
  struct stat st;
  if (stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return abandon(target_ + " is not a regular file (a folder, a FIFO or a device), so it is left alone", 0);
  if (replace) {
    if (rename(tmp_.c_str(), target_.c_str()) != 0) return abandon("cannot replace " + target_, errno);
  } else if (int err = PlaceWithoutReplacing(tmp_, target_)) {
    return abandon(err == EEXIST ? target_ + " is there already" : "cannot create " + target_, err);
  }
  Unregister(slot_);
  tmp_.clear();
  if (int err = SyncFolder(FolderOf(target_))) return Fail(why, "cannot flush the folder of " + target_, err);
  return true;
}

void NewFile::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!tmp_.empty()) unlink(tmp_.c_str());
  tmp_.clear();
  Unregister(slot_);
}

void RemoveOwnTemporariesNow() {
  for (int i = 0; i < kTempSlots; ++i)
    if (tempState[i].load() == 2) unlink(tempNames[i]);
}

static bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes, bool replace, std::string* why) {
  NewFile f;
  return f.Open(path, why) && f.Write(bytes.data(), bytes.size(), why) && f.Commit(replace, why);
}

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why) {
  return WriteWhole(path, bytes, true, why);
}

bool WriteNewFileOnly(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why) {
  return WriteWhole(path, bytes, false, why);
}

}  // namespace zv
