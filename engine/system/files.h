#pragma once
// The game's three folders and whole-file access.
//
// Folder rules:
//  - documents: --documents DIR, else $XDG_DATA_HOME/starpunch, else ~/.local/share/starpunch;
//  - resources: --resources DIR, else the build's resource folder;
//  - temporary: --temp DIR; else DIR/tmp when --documents DIR was given; else
//    $XDG_CACHE_HOME/starpunch/tmp, else ~/.cache/starpunch/tmp. Never the system temp folder
//    itself, because the game empties its temporary folder at every launch.
//  - the XDG variables count only as absolute paths; ~ is $HOME, else the account's home
//    from the user database, else a folder of the user's own in the system temporary folder
//    (logged), never the current folder.
// The game empties only a temporary folder it made and marked as its own (a marker file
// inside); a folder given that is neither marked nor empty is refused and the default one
// used instead, so a mistaken --temp cannot cost a save or a home folder.
// A name is relative to its folder and may hold sub-folders; absolute names and ".." parts
// are refused, so names that come from outside cannot leave the folder.
#include <filesystem>
#include <functional>
#include <memory>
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
  // The temporary folder the rules give without --temp; where the game runs on when the
  // asked one is refused. Empty when there is none to fall back to.
  std::filesystem::path defaultTemporary = {};
};

// Applies the rules above; env is looked up through getEnv so tests can inject it.
// accountHome gives the account's home folder when $HOME is unset (default: the user database).
FolderPaths resolveFolders(const FolderOptions& opts, const std::function<std::optional<std::string>(const char*)>& getEnv,
                           const std::function<std::optional<std::string>()>& accountHome = nullptr);

class Files {
 public:
  explicit Files(FolderPaths paths);

  const std::filesystem::path& folder(Folder f) const;
  // The full path of a name in a folder; empty when the name is refused (see above).
  std::filesystem::path pathFor(const std::string& name, Folder f) const;

  // Whole-file access on full paths. read answers nullopt when the file is missing or
  // unreadable. write replaces the file atomically: a temporary file in the same folder,
  // flushed with fsync, then renamed over the old one; on failure the old file stays. Not
  // durable: the same without the fsyncs, for files a crash may lose without harm (pictures
  // made again by the next match), never for saved data.
  static std::optional<std::string> read(const std::filesystem::path& file);
  // At most the first n bytes of a regular file (a type check by signature); nullopt as read.
  static std::optional<std::string> readPrefix(const std::filesystem::path& file, size_t n);
  enum class Durability { Durable, NotDurable };
  static bool write(const std::filesystem::path& file, const std::string& data,
                    Durability durability = Durability::Durable);
  static bool remove(const std::filesystem::path& file);
  static bool exists(const std::filesystem::path& file);
  // Entry names of a folder, sorted; empty when the folder is missing.
  static std::vector<std::string> list(const std::filesystem::path& dir);

  // Convenience forms on a name in a folder.
  std::optional<std::string> read(const std::string& name, Folder f) const;
  bool write(const std::string& name, Folder f, const std::string& data) const;
  bool remove(const std::string& name, Folder f) const;

  // Creates the documents and temporary folders when missing; a temporary folder made here
  // is marked as the game's own.
  bool ensureFolders() const;
  // Why a folder cannot take the game's files (it is missing, no folder, or not writable);
  // nullopt when it can.
  std::optional<std::string> unusable(Folder f) const;
  // Settles the temporary folder at launch and empties it: the asked folder when it may be
  // the game's (see below), else the default one, else a fresh folder made in the system's
  // temporary folder. A folder that is empty but unmarked is marked and taken. False when
  // the asked folder was refused (a log line says why and which folder is used instead).
  // A fresh folder is this run's alone: it is removed when these Files go, so runs that
  // keep falling back leave nothing behind in the system's temporary folder.
  bool settleTemporary();
  // Removes everything inside the temporary folder but its marker, without following links.
  // Refuses (false, with a log line) unless the folder, its links resolved, is marked as the
  // game's and neither is nor holds the documents, resource or system temporary folder.
  bool emptyTemporary() const;
  // Whether a folder (links resolved) may be used and emptied as the temporary folder; why
  // not, when it may not.
  std::optional<std::string> refusalOfTemporary(const std::filesystem::path& dir) const;

  // Removes the temporary files that writes cut off by a crash or a kill left in a folder
  // (hidden files of the writer's own pattern); those of a write still running are kept.
  // Answers how many were removed.
  static size_t removeStaleWrites(const std::filesystem::path& dir);
  // The marker file that makes a folder the game's temporary folder.
  static constexpr const char* kTemporaryMarker = ".starpunch-temporary-folder";

 private:
  // A folder made for this run only; removed with its contents (links not followed) when
  // the last copy of these Files goes.
  struct RunFolder {
    std::filesystem::path path;
    ~RunFolder();
  };

  FolderPaths paths_;
  std::shared_ptr<RunFolder> runFolder_;
};

}  // namespace engine
