#include "file_identity.h"

#ifdef _WIN32
#ifndef NOMINMAX  // libstdc++'s mingw configuration may have defined it already
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace termflag {

#ifdef _WIN32
namespace {

// The C library's stat gives no file index on Windows: the handle's information does.
std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  if (handle == INVALID_HANDLE_VALUE || GetFileInformationByHandle(handle, &information) == 0) {
    return std::nullopt;
  }
  return FileIdentity{information.dwVolumeSerialNumber,
                      (uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  // No access asked for, only the file's attributes; the backup flag lets a directory open too.
  const HANDLE file = CreateFileW(std::filesystem::path(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const std::optional<FileIdentity> identity = IdentityOfHandle(file);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
  }
  return identity;
}

std::optional<FileIdentity> IdentityOfStandardOutput() {
  return IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
}
#else
namespace {

FileIdentity IdentityOfStat(const struct stat& status) {
  return FileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

}  // namespace

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return IdentityOfStat(status);
}

std::optional<FileIdentity> IdentityOfStandardOutput() {
  struct stat status;
  if (fstat(STDOUT_FILENO, &status) != 0) {
    return std::nullopt;
  }
  return IdentityOfStat(status);
}
#endif

}  // namespace termflag
