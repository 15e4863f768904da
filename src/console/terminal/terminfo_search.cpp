#include "console/terminal/terminfo_search.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace termflag {

namespace {

// The largest compiled entry ncurses writes (the format with 32-bit numbers); the capabilities the
// program reads are near the start of it anyway.
constexpr size_t kLargestEntry = 32768;

constexpr const char* kSystemDirectories[] = {"/etc/terminfo", "/lib/terminfo",
                                              "/usr/share/terminfo"};

bool IsSafeTerminalName(std::string_view name) {
  if (name.empty() || name.size() > kLongestTerminalName ||
      name.find("..") != std::string_view::npos) {
    return false;
  }
  for (char c : name) {
    if (c <= ' ' || c > '~' || c == '/') {
      return false;
    }
  }
  return true;
}

// Reads the regular file at path, up to kLargestEntry bytes. O_NONBLOCK: a FIFO of that name must
// not hold up the start of the program.
bool ReadRegularFile(const std::string& path, std::string& bytes) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) {
    return false;
  }
  struct stat status {};
  bool ok = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  bytes.clear();
  char buffer[4096];
  while (ok && bytes.size() < kLargestEntry) {
    const ssize_t count =
        read(descriptor, buffer, std::min(sizeof buffer, kLargestEntry - bytes.size()));
    if (count > 0) {
      bytes.append(buffer, static_cast<size_t>(count));
    } else if (count == 0) {
      break;
    } else if (errno != EINTR) {
      ok = false;
    }
  }
  close(descriptor);
  return ok;
}

// Looks for the entry in one directory, under both layouts.
bool ReadFromDirectory(std::string_view directory, std::string_view term, std::string& entry) {
  if (directory.empty()) {
    return false;
  }
  char hexDigits[3];
  std::snprintf(hexDigits, sizeof hexDigits, "%02x", static_cast<unsigned>(term[0]));
  for (const std::string_view leaf : {term.substr(0, 1), std::string_view(hexDigits)}) {
    std::string path(directory);
    path += '/';
    path += leaf;
    path += '/';
    path += term;
    if (ReadRegularFile(path, entry)) {
      return true;
    }
  }
  return false;
}

}  // namespace

TerminfoPlaces TerminfoPlacesFromEnvironment() {
  return TerminfoPlaces{std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS")};
}

bool ReadTerminfoEntry(const char* term, const TerminfoPlaces& places, std::string& entry) {
  if (term == nullptr || !IsSafeTerminalName(term)) {
    return false;
  }
  if (places.terminfo != nullptr && ReadFromDirectory(places.terminfo, term, entry)) {
    return true;
  }
  if (places.home != nullptr && places.home[0] != '\0' &&
      ReadFromDirectory(std::string(places.home) + "/.terminfo", term, entry)) {
    return true;
  }
  // An empty directory in the list stands for the system's, which are searched after it anyway.
  std::string_view directories = places.terminfoDirs != nullptr ? places.terminfoDirs : "";
  while (!directories.empty()) {
    const size_t colon = directories.find(':');
    if (ReadFromDirectory(directories.substr(0, colon), term, entry)) {
      return true;
    }
    directories = colon == std::string_view::npos ? "" : directories.substr(colon + 1);
  }
  for (const char* directory : kSystemDirectories) {
    if (ReadFromDirectory(directory, term, entry)) {
      return true;
    }
  }
  return false;
}

}  // namespace termflag
