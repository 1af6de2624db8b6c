#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/system/files.h"
#include "support/test_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::function<std::optional<std::string>(const char*)> envOf(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

void touchFile(const fs::path& p, const std::string& text = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace

TEST(Folders, FlagAndEnvironmentRules) {
  struct Case {
    const char* what;
    FolderOptions opts;
    std::map<std::string, std::string> env;
    const char *documents, *resources, *temporary;
  };
  const Case cases[] = {
      {"defaults under home", {"", "", "", "/build/res"}, {{"HOME", "/home/p"}},
       "/home/p/.local/share/starpunch", "/build/res", "/home/p/.cache/starpunch/tmp"},
      {"XDG folders win over home", {"", "", "", "/build/res"},
       {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/xd"}, {"XDG_CACHE_HOME", "/xc"}},
       "/xd/starpunch", "/build/res", "/xc/starpunch/tmp"},
      {"--documents alone puts temp inside it", {"/d", "", "", "/build/res"}, {{"HOME", "/home/p"}, {"XDG_CACHE_HOME", "/xc"}},
       "/d", "/build/res", "/d/tmp"},
      {"--temp wins", {"/d", "/r", "/t", "/build/res"}, {{"HOME", "/home/p"}}, "/d", "/r", "/t"},
      {"--temp without --documents", {"", "", "/t/", "/build/res"}, {{"HOME", "/home/p"}},
       "/home/p/.local/share/starpunch", "/build/res", "/t/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = resolveFolders(c.opts, envOf(c.env));
    EXPECT_EQ(p.documents, fs::path(c.documents));
    EXPECT_EQ(p.resources, fs::path(c.resources));
    EXPECT_EQ(p.temporary, fs::path(c.temporary).lexically_normal());
  }
}

TEST(Files, NamesCannotLeaveTheirFolder) {
  Files files({"/d", "/r", "/t"});
  EXPECT_EQ(files.pathFor("themainstate.json", Folder::Documents), fs::path("/d/themainstate.json"));
  EXPECT_EQ(files.pathFor("Images/Share/1.jpg", Folder::Resources), fs::path("/r/Images/Share/1.jpg"));
  for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", ".."}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(files.pathFor(bad, Folder::Temporary).empty());
  }
  EXPECT_FALSE(files.write("../escape.txt", Folder::Documents, "x"));
}

TEST(Files, ReadWriteListRemove) {
  auto dir = testsupport::freshDir();
  Files files({dir / "docs", dir / "res", dir / "tmp"});
  ASSERT_TRUE(files.ensureFolders());
  EXPECT_FALSE(files.read("missing.txt", Folder::Documents));
  EXPECT_FALSE(Files::read(dir / "docs")) << "a folder is not a file";
  const std::string bytes("a\0b\nc\xff", 6);
  ASSERT_TRUE(files.write("b.bin", Folder::Documents, bytes));
  ASSERT_TRUE(files.write("a.txt", Folder::Documents, "first"));
  ASSERT_TRUE(files.write("a.txt", Folder::Documents, "second"));
  EXPECT_EQ(files.read("b.bin", Folder::Documents), bytes);
  EXPECT_EQ(files.read("a.txt", Folder::Documents), "second");
  // No temporary file is left behind beside the written ones.
  EXPECT_EQ(Files::list(dir / "docs"), (std::vector<std::string>{"a.txt", "b.bin"}));
  EXPECT_TRUE(files.remove("a.txt", Folder::Documents));
  EXPECT_FALSE(files.remove("a.txt", Folder::Documents));
  EXPECT_EQ(Files::list(dir / "docs"), (std::vector<std::string>{"b.bin"}));
  EXPECT_TRUE(Files::list(dir / "nowhere").empty());
  EXPECT_FALSE(files.write("no/such/folder/x.txt", Folder::Documents, "x"));
}

// A write cut off half way (here by a file-size limit, as a full disk would) leaves the old
// file whole and no stray temporary beside it.
TEST(Files, InterruptedWriteKeepsTheOldFile) {
  auto dir = testsupport::freshDir();
  const auto file = dir / "themainstate.json";
  ASSERT_TRUE(Files::write(file, "old record"));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1 << 16, 1 << 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    bool ok = Files::write(file, std::string(1 << 20, 'n'));
    _exit(ok ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-off write reported success";
  EXPECT_EQ(Files::read(file), "old record");
  EXPECT_EQ(Files::list(dir), (std::vector<std::string>{"themainstate.json"}));
}

TEST(Files, EmptyingTheTemporaryFolderFollowsNoLinks) {
  auto dir = testsupport::freshDir();
  const auto outside = dir / "outside";
  touchFile(outside / "precious.txt");
  touchFile(dir / "outside_file.txt");
  Files files({dir / "docs", dir / "res", dir / "tmp"});
  ASSERT_TRUE(files.ensureFolders());
  touchFile(dir / "tmp" / "ad1.png");
  touchFile(dir / "tmp" / "sub" / "deep" / "ad2.png");
  fs::create_directory_symlink(outside, dir / "tmp" / "linkdir");
  fs::create_symlink(dir / "outside_file.txt", dir / "tmp" / "linkfile");
  fs::create_directory_symlink(outside, dir / "tmp" / "sub" / "inner");
  ASSERT_TRUE(files.emptyTemporary());
  EXPECT_TRUE(fs::exists(dir / "tmp"));
  EXPECT_TRUE(Files::list(dir / "tmp").empty());
  EXPECT_TRUE(fs::exists(outside / "precious.txt"));
  EXPECT_TRUE(fs::exists(dir / "outside_file.txt"));
}

TEST(Files, EmptyingRefusesFoldersThatHoldOthers) {
  auto dir = testsupport::freshDir();
  touchFile(dir / "docs" / "themainstate.json");
  touchFile(dir / "real" / "keep.txt");
  fs::create_directory_symlink(dir / "real", dir / "linktmp");
  struct Case {
    const char* what;
    FolderPaths paths;
    fs::path mustSurvive;
  };
  const Case cases[] = {
      {"temp is the documents folder", {dir / "docs", dir / "res", dir / "docs"}, dir / "docs" / "themainstate.json"},
      {"temp holds the documents folder", {dir / "docs", dir / "res", dir}, dir / "docs" / "themainstate.json"},
      {"temp is a link", {dir / "docs", dir / "res", dir / "linktmp"}, dir / "real" / "keep.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Files files(c.paths);
    EXPECT_FALSE(files.emptyTemporary());
    EXPECT_TRUE(fs::exists(c.mustSurvive));
  }
  Files missing({dir / "docs", dir / "res", dir / "never_made"});
  EXPECT_TRUE(missing.emptyTemporary());
}
