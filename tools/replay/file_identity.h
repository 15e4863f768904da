#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace termflag {

// Which file a path or the standard output is, as the system tells it: the device and the inode
// on POSIX, the volume and the file index on Windows. Every name of one file (a hard link, ./x and
// x, a symbolic link to it) gives the same identity.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t file = 0;

  bool operator==(const FileIdentity& other) const {
    return device == other.device && file == other.file;
  }
};

// The identity of the file at `path`, or none where no file is there (yet) or it cannot be looked
// at.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);

// The identity of the file that the standard output writes, or none where it is closed or the
// system gives it no identity (a Windows console).
std::optional<FileIdentity> IdentityOfStandardOutput();

}  // namespace termflag
