// The careful write behind every save: a temporary file made exclusively in
// the same folder, flushed, renamed over the old file, the folder flushed.
#include "menus/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

bool Fail(std::string* why, const std::string& what, int err) {
  if (why) *why = what + ": " + std::strerror(err);
  return false;
}

// A save killed between creating its temporary file and the rename leaves
// that file behind; so did older versions of the game, under the fixed name
// "<file>.tmp". Only files and links are removed, never what they point to.
void RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string fixed = NameOf(path) + ".tmp";
  const std::string prefix = fixed + ".";
  std::vector<std::string> stale;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name == fixed || name.compare(0, prefix.size(), prefix) == 0) stale.push_back(folder + "/" + name);
    }
    closedir(d);
  }
  for (const std::string& f : stale) {
    struct stat st;
    if (lstat(f.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) unlink(f.c_str());
  }
}

// Flushes the folder's entries, so that a finished rename is on the disk.
// File systems that cannot flush a folder say so with EINVAL; that is no
// failure of the save.
int SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  if (fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) err = errno;
  close(fd);
  return err;
}

}  // namespace

std::string TemporaryPrefix(const std::string& path) { return path + ".tmp."; }

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why) {
  RemoveStaleTemporaries(path);

  // A fresh name of our own: O_EXCL refuses anything already there, a link
  // included, so nothing planted at the name can redirect the write.
  static unsigned counter = 0;
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = TemporaryPrefix(path) + std::to_string(getpid()) + "." + std::to_string(counter++);
    fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Fail(why, "cannot create " + tmp, errno);

  auto abandon = [&](const std::string& what, int err) {
    if (fd >= 0) close(fd);
    unlink(tmp.c_str());
    return Fail(why, what, err);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write " + tmp, errno);
    }
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) return abandon("cannot flush " + tmp + " to the disk", errno);
  const int closed = close(fd);
  fd = -1;
  if (closed != 0) return abandon("cannot close " + tmp, errno);
  if (rename(tmp.c_str(), path.c_str()) != 0) return abandon("cannot replace " + path, errno);
  if (int err = SyncFolder(FolderOf(path))) return Fail(why, "cannot flush the folder of " + path, err);
  return true;
}

}  // namespace zv
