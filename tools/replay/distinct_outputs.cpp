/*
 * Finds the first pair of a run's outputs that would write one file and words the message about
 * it. The outputs in use are listed, then compared pair by pair: by path text, by the identity of
 * existing files, and last by resolved location.
 */
#include "distinct_outputs.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "file_identity.h"

namespace termflag {

namespace {

struct Output {
  std::string shown;  // as the message names it
  std::string path;   // empty: the standard output
};

std::optional<FileIdentity> IdentityOf(const Output& output) {
  return output.path.empty() ? IdentityOfStandardOutput() : IdentityOfPath(output.path);
}

std::filesystem::path Place(const std::string& path, std::error_code& error) {
  // Made absolute first, since weakly_canonical can leave a path relative when no leading part of
  // it exists.
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? absolute : std::filesystem::weakly_canonical(absolute, error);
}

bool SameFile(const Output& a, const Output& b) {
  if (!a.path.empty() && a.path == b.path) {
    return true;
  }
  const std::optional<FileIdentity> identityA = IdentityOf(a);
  const std::optional<FileIdentity> identityB = IdentityOf(b);
  // An output with an identity differs from one without: an existing file cannot be one that is
  // not there yet.
  if (identityA || identityB) {
    return identityA == identityB;
  }
  if (a.path.empty() || b.path.empty()) {
    return false;
  }
  // Neither file is there yet: compared is where each path leads, from the current folder, its
  // existing folders resolved.
  std::error_code errorA;
  std::error_code errorB;
  // Two failed lookups could both give an empty path, so equality counts only without errors.
  return Place(a.path, errorA) == Place(b.path, errorB) && !errorA && !errorB;
}

}  // namespace

std::string SharedOutputFile(const ReplayOptions& options) {
  std::vector<Output> outputs;
  if (options.outPath.empty()) {
    outputs.push_back({"the standard output (the dump, without --out)", ""});
  }
  const auto add = [&outputs](const char* option, const std::string& path) {
    // An unused option must be skipped here, as an empty path in the list means the standard
    // output.
    if (!path.empty()) {
      outputs.push_back({std::string(option) + " '" + path + "'", path});
    }
  };
  add("--out", options.outPath);
  add("--ansi", options.ansiPath);
  add("--asciicast", options.asciicastPath);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (SameFile(outputs[i], outputs[j])) {
        return outputs[i].shown + " and " + outputs[j].shown +
               " are the same file: each output needs a file of its own";
      }
    }
  }
  return "";
}

}  // namespace termflag
