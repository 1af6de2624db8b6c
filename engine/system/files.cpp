#include "engine/system/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

const TaggedLog log("files");

// A folder from the environment counts only as an absolute path (the XDG rule): a relative
// one would land wherever the game happens to be started.
std::optional<fs::path> absoluteFrom(const std::function<std::optional<std::string>(const char*)>& getEnv,
                                     const char* name) {
  auto v = getEnv(name);
  if (!v || v->empty() || !fs::path(*v).is_absolute()) return std::nullopt;
  return fs::path(*v);
}

std::optional<std::string> accountHomeFolder() {
  const struct passwd* pw = ::getpwuid(::getuid());
  if (!pw || !pw->pw_dir || !*pw->pw_dir) return std::nullopt;
  return std::string(pw->pw_dir);
}

// $HOME, else the account's home from the user database; with neither, a folder of the
// user's own in the system's temporary folder (said once in the log), never the current one.
fs::path homeFolder(const std::function<std::optional<std::string>(const char*)>& getEnv,
                    const std::function<std::optional<std::string>()>& accountHome) {
  if (auto home = absoluteFrom(getEnv, "HOME")) return *home;
  if (auto account = accountHome ? accountHome() : accountHomeFolder();
      account && fs::path(*account).is_absolute())
    return *account;
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  const fs::path own = tmp / ("starpunch-home-" + std::to_string(::getuid()));
  static bool said = false;
  if (!said) {
    said = true;
    log("no home folder (HOME unset, no account entry): using", own.string(),
        "which the system may clear, so progress may not last");
  }
  return own;
}

fs::path normalised(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  return (ec ? p : abs).lexically_normal();
}

// The path with every link resolved (as far as it exists), without a trailing separator:
// what the folder really is, so links cannot make two folders look apart.
fs::path resolved(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) abs = p;
  fs::path real = fs::weakly_canonical(abs, ec);
  fs::path out = (ec ? abs : real).lexically_normal();
  if (out.filename().empty() && out.has_relative_path()) out = out.parent_path();
  return out;
}

// True when inner is outer or lies below it, links resolved on both.
bool within(const fs::path& inner, const fs::path& outer) {
  if (inner.empty() || outer.empty()) return false;
  auto i = resolved(inner), o = resolved(outer);
  auto oi = o.begin(), ii = i.begin();
  for (; oi != o.end(); ++oi, ++ii) {
    if (oi->empty()) continue;  // trailing separator
    if (ii == i.end() || *ii != *oi) return false;
  }
  return true;
}

// Temporary files of an atomic write: "." + the file's name + kWritePart + six characters
// from mkstemp. Distinct enough that a sweep never takes a player's own hidden file.
constexpr std::string_view kWritePart = ".part-";

bool isWriteTemporary(const std::string& name) {
  constexpr size_t kRandom = 6;
  if (name.size() < 1 + 1 + kWritePart.size() + kRandom || name[0] != '.') return false;
  const size_t part = name.size() - kRandom - kWritePart.size();
  if (name.compare(part, kWritePart.size(), kWritePart) != 0) return false;
  return std::all_of(name.end() - kRandom, name.end(), [](unsigned char c) { return std::isalnum(c); });
}

bool isMarked(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(dir / Files::kTemporaryMarker, ec));
}

bool mark(const fs::path& dir) {
  return Files::write(dir / Files::kTemporaryMarker,
                      "Starpunch Alley's temporary folder: everything in it is removed at each launch.\n");
}

bool isEmptyFolder(const fs::path& dir) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  return !ec && it == fs::directory_iterator();
}

}  // namespace

FolderPaths resolveFolders(const FolderOptions& opts,
                           const std::function<std::optional<std::string>(const char*)>& getEnv,
                           const std::function<std::optional<std::string>()>& accountHome) {
  FolderPaths p;
  if (!opts.documents.empty()) {
    p.documents = opts.documents;
  } else if (auto xdg = absoluteFrom(getEnv, "XDG_DATA_HOME")) {
    p.documents = *xdg / "starpunch";
  } else {
    p.documents = homeFolder(getEnv, accountHome) / ".local" / "share" / "starpunch";
  }
  p.resources = !opts.resources.empty() ? fs::path(opts.resources) : fs::path(opts.defaultResources);
  if (!opts.documents.empty()) {
    p.defaultTemporary = p.documents / "tmp";
  } else if (auto xdg = absoluteFrom(getEnv, "XDG_CACHE_HOME")) {
    p.defaultTemporary = *xdg / "starpunch" / "tmp";
  } else {
    p.defaultTemporary = homeFolder(getEnv, accountHome) / ".cache" / "starpunch" / "tmp";
  }
  p.temporary = !opts.temp.empty() ? fs::path(opts.temp) : p.defaultTemporary;
  p.documents = normalised(p.documents);
  p.resources = normalised(p.resources);
  p.temporary = normalised(p.temporary);
  p.defaultTemporary = normalised(p.defaultTemporary);
  return p;
}

Files::Files(FolderPaths paths) : paths_(std::move(paths)) {}

const fs::path& Files::folder(Folder f) const {
  switch (f) {
    case Folder::Documents: return paths_.documents;
    case Folder::Resources: return paths_.resources;
    case Folder::Temporary: break;
  }
  return paths_.temporary;
}

fs::path Files::pathFor(const std::string& name, Folder f) const {
  fs::path rel(name);
  if (name.empty() || rel.is_absolute() || rel.has_root_name()) {
    log("refused name", '"' + name + '"');
    return {};
  }
  for (const auto& part : rel) {
    if (part == "..") {
      log("refused name", '"' + name + '"');
      return {};
    }
  }
  return folder(f) / rel;
}

std::optional<std::string> Files::read(const fs::path& file) {
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return std::nullopt;  // folders read as missing
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    log("could not read", file.string());
    return std::nullopt;
  }
  return buf.str();
}

std::optional<std::string> Files::readPrefix(const fs::path& file, size_t n) {
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(n, '\0');
  in.read(head.data(), std::streamsize(n));
  if (in.bad()) return std::nullopt;
  head.resize(size_t(in.gcount()));
  return head;
}

bool Files::write(const fs::path& file, const std::string& data, Durability durability) {
  const bool durable = durability == Durability::Durable;
  if (file.empty() || file.filename().empty()) return false;
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  // mkstemp gives a unique name in the same folder, so the rename stays on one file system.
  std::string tmpl = (dir / ("." + file.filename().string() + std::string(kWritePart) + "XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    log("could not write", file.string(), std::strerror(errno));
    return false;
  }
  // Held until the file is renamed or the process ends, so the start-up sweep of stale
  // temporaries never takes one that another running copy of the game is still writing.
  ::flock(fd, LOCK_EX);
  bool ok = true;
  size_t done = 0;
  while (ok && done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += size_t(n);
  }
  // mkstemp's owner-only mode stays: saves are the player's alone.
  ok = ok && (!durable || ::fsync(fd) == 0);
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tmpl.c_str(), file.c_str()) != 0) ok = false;
  if (!ok) {
    log("could not write", file.string(), std::strerror(errno));
    ::unlink(tmpl.c_str());
    return false;
  }
  // The rename itself lasts only once the folder's entry is on disk.
  if (!durable) return true;
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool Files::remove(const fs::path& file) {
  if (file.empty()) return false;
  std::error_code ec;
  return fs::remove(file, ec) && !ec;
}

bool Files::exists(const fs::path& file) {
  std::error_code ec;
  return !file.empty() && fs::exists(fs::symlink_status(file, ec));
}

std::vector<std::string> Files::list(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> Files::read(const std::string& name, Folder f) const { return read(pathFor(name, f)); }

bool Files::write(const std::string& name, Folder f, const std::string& data) const {
  return write(pathFor(name, f), data);
}

bool Files::remove(const std::string& name, Folder f) const { return remove(pathFor(name, f)); }

std::optional<std::string> Files::unusable(Folder f) const {
  const fs::path& dir = folder(f);
  std::error_code ec;
  const auto st = fs::status(dir, ec);
  if (ec || !fs::exists(st)) return "it does not exist and cannot be made";
  if (!fs::is_directory(st)) return "it is not a folder";
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::string("it cannot be written: ") + std::strerror(errno);
  return std::nullopt;
}

bool Files::ensureFolders() const {
  bool ok = true;
  for (const auto* p : {&paths_.documents, &paths_.temporary}) {
    std::error_code ec;
    const bool made = fs::create_directories(*p, ec);
    if (ec) {
      log("could not create folder", p->string(), ec.message());
      ok = false;
    } else if (made && p == &paths_.temporary && !mark(*p)) {
      ok = false;
    }
  }
  return ok;
}

std::optional<std::string> Files::refusalOfTemporary(const fs::path& dir) const {
  std::error_code ec;
  const auto st = fs::status(dir, ec);  // through links: what matters is the folder reached
  if (!fs::exists(st)) return "it does not exist";
  if (!fs::is_directory(st)) return "it is not a folder";
  std::error_code e1;
  const fs::path sysTmp = fs::temp_directory_path(e1);
  if (within(paths_.documents, dir)) return "it is or holds the documents folder";
  if (within(paths_.resources, dir)) return "it is or holds the resource folder";
  if (!e1 && within(sysTmp, dir)) return "it is or holds the system's temporary folder";
  if (isMarked(resolved(dir)) || isEmptyFolder(dir)) return std::nullopt;
  return "it holds files and is not marked as the game's (" + std::string(kTemporaryMarker) + ")";
}

bool Files::settleTemporary() {
  // A folder may serve when it exists (made and marked here when missing), passes the
  // checks, and is marked, or is empty and takes the mark now.
  auto take = [this](const fs::path& dir) -> std::optional<std::string> {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(dir, ec)) && fs::create_directories(dir, ec) && !mark(dir))
      return "it could not be marked";
    if (auto why = refusalOfTemporary(dir)) return why;
    const fs::path real = resolved(dir);
    if (!isMarked(real) && !mark(real)) return "it could not be marked";
    return std::nullopt;
  };
  const fs::path asked = paths_.temporary;
  auto why = take(asked);
  if (!why) {
    emptyTemporary();
    return true;
  }
  log("the temporary folder", asked.string(), "is not used:", *why);
  if (!paths_.defaultTemporary.empty() && resolved(paths_.defaultTemporary) != resolved(asked)) {
    if (auto whyDefault = take(paths_.defaultTemporary); !whyDefault) {
      paths_.temporary = paths_.defaultTemporary;
      log("running on with the default temporary folder", paths_.temporary.string());
      emptyTemporary();
      return false;
    } else {
      log("the default temporary folder", paths_.defaultTemporary.string(), "is not used either:", *whyDefault);
    }
  }
  // Last resort: a fresh folder of the game's own; never the refused one.
  std::error_code ec;
  std::string tmpl = (fs::temp_directory_path(ec) / "starpunch-XXXXXX").string();
  if (!ec && ::mkdtemp(tmpl.data())) {
    // Nobody would find it again: it goes at the end of the run (RunFolder).
    auto made = std::make_shared<RunFolder>();
    made->path = tmpl;
    if (mark(tmpl)) {
      runFolder_ = std::move(made);
      paths_.temporary = tmpl;
      log("running on with a fresh temporary folder", tmpl, "(removed when the game ends)");
      return false;
    }
  }
  log("no temporary folder could be made; the refused one is used but never emptied");
  return false;
}

Files::RunFolder::~RunFolder() {
  std::error_code ec;
  // Only the folder made here: a link put in its place is removed, never followed.
  if (fs::is_symlink(fs::symlink_status(path, ec))) fs::remove(path, ec);
  else fs::remove_all(path, ec);
  if (ec) log("could not remove the run's temporary folder", path.string(), ec.message());
}

bool Files::emptyTemporary() const {
  const fs::path& tmp = paths_.temporary;
  std::error_code ec;
  if (!fs::exists(fs::status(tmp, ec))) return true;  // nothing to empty
  if (auto why = refusalOfTemporary(tmp)) {
    log("not emptying the temporary folder", tmp.string() + ":", *why);
    return false;
  }
  const fs::path real = resolved(tmp);
  if (!isMarked(real)) return true;  // passed the checks unmarked: it is empty
  bool ok = true;
  // The resolved folder is walked, so a link in the given path is never followed twice.
  for (fs::directory_iterator it(real, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename() == kTemporaryMarker) continue;
    std::error_code rc;
    // remove_all does not follow links: a link is removed, its target left alone.
    fs::remove_all(it->path(), rc);
    if (rc) {
      log("could not remove", it->path().string(), rc.message());
      ok = false;
    }
  }
  return ok && !ec;
}

size_t Files::removeStaleWrites(const fs::path& dir) {
  size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isWriteTemporary(name)) continue;
    std::error_code sc;
    const auto st = it->symlink_status(sc);
    if (sc) continue;
    if (fs::is_symlink(st)) {
      // Never a write's own; unlinking it leaves its target alone.
      if (::unlink(it->path().c_str()) == 0) ++removed;
      continue;
    }
    if (!fs::is_regular_file(st)) continue;
    int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // A write in progress holds its lock; a killed one's lock died with it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(it->path().c_str()) == 0) ++removed;
    ::close(fd);
  }
  if (removed > 0) log("removed", std::to_string(removed), "temporary files left by interrupted writes in", dir.string());
  return removed;
}

}  // namespace engine
