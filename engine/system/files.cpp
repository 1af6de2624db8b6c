#include "engine/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

const TaggedLog log("files");

fs::path homeFolder(const std::function<std::optional<std::string>(const char*)>& getEnv) {
  auto home = getEnv("HOME");
  return home && !home->empty() ? fs::path(*home) : fs::path(".");
}

fs::path normalised(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  return (ec ? p : abs).lexically_normal();
}

// True when inner is outer or lies below it (lexically, after normalising).
bool within(const fs::path& inner, const fs::path& outer) {
  auto i = normalised(inner), o = normalised(outer);
  auto oi = o.begin(), ii = i.begin();
  for (; oi != o.end(); ++oi, ++ii) {
    if (oi->empty()) continue;  // trailing separator
    if (ii == i.end() || *ii != *oi) return false;
  }
  return true;
}

}  // namespace

FolderPaths resolveFolders(const FolderOptions& opts,
                           const std::function<std::optional<std::string>(const char*)>& getEnv) {
  FolderPaths p;
  if (!opts.documents.empty()) {
    p.documents = opts.documents;
  } else if (auto xdg = getEnv("XDG_DATA_HOME"); xdg && !xdg->empty()) {
    p.documents = fs::path(*xdg) / "starpunch";
  } else {
    p.documents = homeFolder(getEnv) / ".local" / "share" / "starpunch";
  }
  p.resources = !opts.resources.empty() ? fs::path(opts.resources) : fs::path(opts.defaultResources);
  if (!opts.temp.empty()) {
    p.temporary = opts.temp;
  } else if (!opts.documents.empty()) {
    p.temporary = p.documents / "tmp";
  } else if (auto xdg = getEnv("XDG_CACHE_HOME"); xdg && !xdg->empty()) {
    p.temporary = fs::path(*xdg) / "starpunch" / "tmp";
  } else {
    p.temporary = homeFolder(getEnv) / ".cache" / "starpunch" / "tmp";
  }
  p.documents = normalised(p.documents);
  p.resources = normalised(p.resources);
  p.temporary = normalised(p.temporary);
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

bool Files::write(const fs::path& file, const std::string& data) {
  if (file.empty() || file.filename().empty()) return false;
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  // mkstemp gives a unique name in the same folder, so the rename stays on one file system.
  std::string tmpl = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    log("could not write", file.string(), std::strerror(errno));
    return false;
  }
  bool ok = true;
  size_t done = 0;
  while (ok && done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += size_t(n);
  }
  // mkstemp's owner-only mode stays: saves are the player's alone.
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tmpl.c_str(), file.c_str()) != 0) ok = false;
  if (!ok) {
    log("could not write", file.string(), std::strerror(errno));
    ::unlink(tmpl.c_str());
    return false;
  }
  // The rename itself lasts only once the folder's entry is on disk.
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

bool Files::ensureFolders() const {
  bool ok = true;
  for (const auto* p : {&paths_.documents, &paths_.temporary}) {
    std::error_code ec;
    fs::create_directories(*p, ec);
    if (ec) {
      log("could not create folder", p->string(), ec.message());
      ok = false;
    }
  }
  return ok;
}

bool Files::emptyTemporary() const {
  const fs::path& tmp = paths_.temporary;
  std::error_code ec;
  auto st = fs::symlink_status(tmp, ec);
  if (ec || !fs::exists(st)) return true;  // nothing to empty
  if (fs::is_symlink(st) || !fs::is_directory(st)) {
    log("not emptying the temporary folder: not a plain folder", tmp.string());
    return false;
  }
  std::error_code e1;
  const fs::path sysTmp = fs::temp_directory_path(e1);
  if (within(paths_.documents, tmp) || within(paths_.resources, tmp) || (!e1 && within(sysTmp, tmp))) {
    log("not emptying the temporary folder: it holds other folders", tmp.string());
    return false;
  }
  bool ok = true;
  for (fs::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec)) {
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

}  // namespace engine
