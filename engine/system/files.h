#pragma once
// The game's three folders and whole-file access.
//
// Folder rules:
//  - documents: --documents DIR, else $XDG_DATA_HOME/starpunch, else ~/.local/share/starpunch;
//  - resources: --resources DIR, else the build's resource folder;
//  - temporary: --temp DIR; else DIR/tmp when --documents DIR was given; else
//    $XDG_CACHE_HOME/starpunch/tmp, else ~/.cache/starpunch/tmp. Never the system temp folder
//    itself, because the game empties its temporary folder at every launch.
// A name is relative to its folder and may hold sub-folders; absolute names and ".." parts
// are refused, so names that come from outside cannot leave the folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class Folder { Documents, Resources, Temporary };

struct FolderOptions {
  std::string documents, resources, temp;  // from the flags; empty when not given
  std::string defaultResources;            // the build's resource folder
};

struct FolderPaths {
  std::filesystem::path documents, resources, temporary;
};

// Applies the rules above; env is looked up through getEnv so tests can inject it.
FolderPaths resolveFolders(const FolderOptions& opts, const std::function<std::optional<std::string>(const char*)>& getEnv);

class Files {
 public:
  explicit Files(FolderPaths paths);

  const std::filesystem::path& folder(Folder f) const;
  // The full path of a name in a folder; empty when the name is refused (see above).
  std::filesystem::path pathFor(const std::string& name, Folder f) const;

  // Whole-file access on full paths. read answers nullopt when the file is missing or
  // unreadable. write replaces the file atomically: a temporary file in the same folder,
  // flushed with fsync, then renamed over the old one; on failure the old file stays.
  static std::optional<std::string> read(const std::filesystem::path& file);
  static bool write(const std::filesystem::path& file, const std::string& data);
  static bool remove(const std::filesystem::path& file);
  static bool exists(const std::filesystem::path& file);
  // Entry names of a folder, sorted; empty when the folder is missing.
  static std::vector<std::string> list(const std::filesystem::path& dir);

  // Convenience forms on a name in a folder.
  std::optional<std::string> read(const std::string& name, Folder f) const;
  bool write(const std::string& name, Folder f, const std::string& data) const;
  bool remove(const std::string& name, Folder f) const;

  // Creates the documents and temporary folders when missing.
  bool ensureFolders() const;
  // Removes everything inside the temporary folder without following links. Refuses (false,
  // with a log line) when the folder is a link, or is or holds the documents or resource
  // folder, so a mistaken --temp can never cost a save.
  bool emptyTemporary() const;

 private:
  FolderPaths paths_;
};

}  // namespace engine
