// Writing a player's file (a save slot, the settings, a recording, a
// screenshot) so that a failed or interrupted write never loses the file that
// was there before, and never removes anything but its own temporary file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// Where a write of `path` lands: `path` itself, or, when it is a symbolic
// link (a slot linked into a synced folder, say), the file the chain of links
// finally names, so that the link stays a link. A link that leads nowhere
// names the file it would point to.
std::string WriteTarget(const std::string& path);

// One file being written: a new temporary file beside the target, created
// exclusively (never through a link someone left at its name), and put in
// place only when it is whole: flushed to the disk, renamed over the target
// (or, without `replace`, given the target's name only while that name is
// free), the folder flushed so the new name survives a power cut. An existing
// target that is not a regular file (a folder, a FIFO, a device) is refused
// and left alone. Given up, or destroyed before Commit, it removes its
// temporary file and nothing else.
class NewFile {
 public:
  NewFile() = default;
  ~NewFile() { Abandon(); }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Removes what earlier writes of the same target left behind when their
  // writer is gone, then creates the temporary file. False with `why` set
  // when there is no temporary file.
  bool Open(const std::string& path, std::string* why = nullptr);
  bool Write(const void* data, size_t size, std::string* why = nullptr);
  // False with `why`, the temporary file removed and the target untouched,
  // when the file could not be put in place. With `replace` false, a target
  // that appeared meanwhile is kept and the write fails with EEXIST.
  bool Commit(bool replace = true, std::string* why = nullptr);
  void Abandon();

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& target() const { return target_; }
  const std::string& temporary() const { return tmp_; }

 private:
  bool Fail(std::string* why, const std::string& what, int err);
  int fd_ = -1;
  int slot_ = -1;  // in the table of temporary files a signal removes
  std::string target_, tmp_;
};

// Writes `bytes` to `path` through a NewFile, replacing what is there.
// Returns true once the new file is in place. Otherwise the old file is as it
// was, nothing new is left behind, and `why` (when given) says what went wrong.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why = nullptr);
// The same, but never over an existing file: fails with EEXIST instead.
bool WriteNewFileOnly(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why = nullptr);

// The names a write of `path` gives its temporary files start with this,
// followed by the writer's process id, a dot and a running number.
std::string TemporaryPrefix(const std::string& path);

// Removes what earlier writes of `path` left behind (NewFile::Open does it
// too): temporary files whose writer is no longer running, and the fixed
// name "<file>.tmp" older versions used. Another game's write under way
// keeps its file.
void RemoveStaleTemporaries(const std::string& path);

// Removes the temporary files of every write still under way in this
// process. Safe to call from a signal handler, just before the process ends.
void RemoveOwnTemporariesNow();

}  // namespace zv
