/*
 * Checks how the game chooses its documents, resources and temporary folders, and how files in
 * them are read, written, listed and cleared. Folder choice is tested from tables of flags and
 * variables, with the environment and account lookups passed in as functions, so the machine's own
 * settings do not decide the outcome. The other tests, apart from the one on names, lay out real
 * files under a fresh directory, call Files, and then look at what is left on disk. The file named
 * by Files::kTemporaryMarker links several of them: it separates a folder the game may empty from
 * one it must leave alone.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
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

// The map is copied into the returned function, so the lookup stays valid after the caller's map
// is gone. A variable missing from the map gives nullopt, which is not the same as a variable set
// to empty text.
std::function<std::optional<std::string>(const char*)> envOf(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// Parents are made first because an ofstream does not create directories and would fail without a
// word. An existing file is truncated and replaced by the text.
void touchFile(const fs::path& p, const std::string& text = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace

TEST(Folders, FlagAndEnvironmentRules) {
  struct Case {
    const char* what;
    // Filled by position: documents, resources and temporary flags, then the resources folder used
    // when no flag names one. With "/r" in second place the result is /r; left empty, it is
    // /build/res.
    FolderOptions opts;
    std::map<std::string, std::string> env;
    const char *documents, *resources, *temporary;
    // When null, the default is expected to equal the temporary folder itself. Only rows that pass
    // a temporary folder set it: with /d and /t given, /t is used while the default stays /d/tmp.
    const char* fallback = nullptr;  // the default temporary folder, when it is not the temporary one
    const char* account = nullptr;   // the account's home in the user database; null: none
  };
  // The numeric user id keeps two users of one machine apart. With /tmp as the system's temporary
  // folder and user id 1000, this is /tmp/starpunch-home-1000.
  const std::string own = (fs::temp_directory_path() / ("starpunch-home-" + std::to_string(::getuid()))).string();
  const Case cases[] = {
      {"defaults under home", {"", "", "", "/build/res"}, {{"HOME", "/home/p"}},
       "/home/p/.local/share/starpunch", "/build/res", "/home/p/.cache/starpunch/tmp"},
      {"XDG folders win over home", {"", "", "", "/build/res"},
       {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/xd"}, {"XDG_CACHE_HOME", "/xc"}},
       "/xd/starpunch", "/build/res", "/xc/starpunch/tmp"},
      {"--documents alone puts temp inside it", {"/d", "", "", "/build/res"}, {{"HOME", "/home/p"}, {"XDG_CACHE_HOME", "/xc"}},
       "/d", "/build/res", "/d/tmp"},
      {"--temp wins", {"/d", "/r", "/t", "/build/res"}, {{"HOME", "/home/p"}}, "/d", "/r", "/t", "/d/tmp"},
      {"--temp without --documents", {"", "", "/t/", "/build/res"}, {{"HOME", "/home/p"}},
       "/home/p/.local/share/starpunch", "/build/res", "/t/", "/home/p/.cache/starpunch/tmp"},
      {"relative XDG folders are ignored", {"", "", "", "/build/res"},
       {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "xd"}, {"XDG_CACHE_HOME", "./xc"}},
       "/home/p/.local/share/starpunch", "/build/res", "/home/p/.cache/starpunch/tmp"},
      {"no HOME: the account's home", {"", "", "", "/build/res"}, {}, "/home/acct/.local/share/starpunch",
       "/build/res", "/home/acct/.cache/starpunch/tmp", nullptr, "/home/acct"},
      {"a relative HOME counts as none", {"", "", "", "/build/res"}, {{"HOME", "."}},
       "/home/acct/.local/share/starpunch", "/build/res", "/home/acct/.cache/starpunch/tmp", nullptr, "/home/acct"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = resolveFolders(c.opts, envOf(c.env), [&c]() -> std::optional<std::string> {
      // Rows with a usable HOME get no account home, so their expected paths can come only from
      // the variables or flags.
      if (!c.account) return std::nullopt;
      return std::string(c.account);
    });
    EXPECT_EQ(p.documents, fs::path(c.documents));
    EXPECT_EQ(p.resources, fs::path(c.resources));
    // Normalising keeps a trailing separator, and path comparison counts it, so the row passing
    // "/t/" expects "/t/" back and not "/t".
    EXPECT_EQ(p.temporary, fs::path(c.temporary).lexically_normal());
    EXPECT_EQ(p.defaultTemporary, fs::path(c.fallback ? c.fallback : c.temporary).lexically_normal());
  }
  // No home anywhere: a folder of the user's own in the system's temporary folder, never the
  // folder the game was started in.
  auto none = resolveFolders({"", "", "", "/build/res"}, envOf({}), [] { return std::optional<std::string>(); });
  // The per-user folder takes the place of home, and the usual data and cache suffixes hang below
  // it as they would under a real one.
  EXPECT_EQ(none.documents, fs::path(own) / ".local" / "share" / "starpunch");
  EXPECT_EQ(none.temporary, fs::path(own) / ".cache" / "starpunch" / "tmp");
}

TEST(Files, NamesCannotLeaveTheirFolder) {
  Files files({"/d", "/r", "/t"});
  EXPECT_EQ(files.pathFor("themainstate.json", Folder::Documents), fs::path("/d/themainstate.json"));
  EXPECT_EQ(files.pathFor("Images/Share/1.jpg", Folder::Resources), fs::path("/r/Images/Share/1.jpg"));
  // Each name must give an empty path, which is how a refusal shows. An absolute name matters
  // because joining it with operator/ would discard the folder altogether. "a/../../x" starts
  // harmlessly but reduces to "../x", so looking only at the start of a name would miss it.
  for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", ".."}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(files.pathFor(bad, Folder::Temporary).empty());
  }
  // The refusal has to reach write as well, or this file would land beside /d instead of inside
  // it.
  EXPECT_FALSE(files.write("../escape.txt", Folder::Documents, "x"));
}

TEST(Files, ReadWriteListRemove) {
  auto dir = testsupport::freshDir();
  Files files({dir / "docs", dir / "res", dir / "tmp"});
  // None of the three folders exists yet, and write does not make missing parents, so this has to
  // come before the writes below.
  ASSERT_TRUE(files.ensureFolders());
  EXPECT_FALSE(files.read("missing.txt", Folder::Documents));
  EXPECT_FALSE(Files::read(dir / "docs")) << "a folder is not a file";
  // The explicit length of 6 keeps the zero byte; built from the literal alone, the string would
  // end after "a". With the newline and the 0xff byte it shows up any handling of the data as text
  // or as a C string.
  const std::string bytes("a\0b\nc\xff", 6);
  ASSERT_TRUE(files.write("b.bin", Folder::Documents, bytes));
  // b.bin is written before a.txt but expected after it in the listing, so list has to order by
  // name.
  ASSERT_TRUE(files.write("a.txt", Folder::Documents, "first"));
  ASSERT_TRUE(files.write("a.txt", Folder::Documents, "second"));
  EXPECT_EQ(files.read("b.bin", Folder::Documents), bytes);
  EXPECT_EQ(files.read("a.txt", Folder::Documents), "second");
  // No temporary file is left behind beside the written ones.
  EXPECT_EQ(Files::list(dir / "docs"), (std::vector<std::string>{"a.txt", "b.bin"}));
  EXPECT_TRUE(files.remove("a.txt", Folder::Documents));
  // Removing a file that is already gone reports false, so the result tells whether something was
  // really deleted.
  EXPECT_FALSE(files.remove("a.txt", Folder::Documents));
  EXPECT_EQ(Files::list(dir / "docs"), (std::vector<std::string>{"b.bin"}));
  // A folder that does not exist lists as empty and does not throw.
  EXPECT_TRUE(Files::list(dir / "nowhere").empty());
  EXPECT_FALSE(files.write("no/such/folder/x.txt", Folder::Documents, "x"));
}

// A write cut off half way (here by a file-size limit, as a full disk would) leaves the old
// file whole and no stray temporary beside it, flushed to disk or not.
TEST(Files, InterruptedWriteKeepsTheOldFile) {
  for (auto durability : {Files::Durability::Durable, Files::Durability::NotDurable}) {
    const bool durable = durability == Files::Durability::Durable;
    auto dir = testsupport::freshDir();
    const auto file = dir / "themainstate.json";
    ASSERT_TRUE(Files::write(file, "old record", durability));
    EXPECT_EQ(Files::read(file), "old record") << durable;
    // The size limit applies to a whole process, and a lowered hard limit cannot be raised again
    // without privilege. Setting it in a child leaves the test process able to write freely.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // By default this signal kills the process at the limit. Ignored, it turns into an ordinary
      // write error, so Files::write gets the chance to clean up and return false.
      signal(SIGXFSZ, SIG_IGN);
      // The limit is 65536 bytes and the new record 1048576, sixteen times as much, so the write
      // fails part of the way through and not at its first byte.
      rlimit limit{1 << 16, 1 << 16};
      setrlimit(RLIMIT_FSIZE, &limit);
      bool ok = Files::write(file, std::string(1 << 20, 'n'), durability);
      // _exit skips the exit handlers and buffered output inherited from the parent, which would
      // otherwise run or print twice. The code is turned round: 0 means that the write reported
      // failure, as it should.
      _exit(ok ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Rules out death by a signal, in which case the exit status read next would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-off write reported success; durable " << durable;
    EXPECT_EQ(Files::read(file), "old record") << durable;
    EXPECT_EQ(Files::list(dir), (std::vector<std::string>{"themainstate.json"})) << durable;
  }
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
  // Links are placed at the top level and inside a subfolder, so both the first pass and the
  // descent into "sub" meet one. The links themselves must go, while what they point to stays.
  fs::create_directory_symlink(outside, dir / "tmp" / "linkdir");
  fs::create_symlink(dir / "outside_file.txt", dir / "tmp" / "linkfile");
  fs::create_directory_symlink(outside, dir / "tmp" / "sub" / "inner");
  ASSERT_TRUE(files.emptyTemporary());
  EXPECT_TRUE(fs::exists(dir / "tmp"));
  // With the marker kept, the emptied folder is still recognised as the game's own next time.
  EXPECT_EQ(Files::list(dir / "tmp"), std::vector<std::string>{Files::kTemporaryMarker}) << "only the marker stays";
  EXPECT_TRUE(fs::exists(outside / "precious.txt"));
  EXPECT_TRUE(fs::exists(dir / "outside_file.txt"));
}

TEST(Files, EmptyingRefusesFoldersThatHoldOthers) {
  auto dir = testsupport::freshDir();
  touchFile(dir / "docs" / "themainstate.json");
  touchFile(dir / "real" / "keep.txt");
  fs::create_directory_symlink(dir / "real", dir / "linktmp");
  fs::create_directory_symlink(dir / "docs", dir / "linkdocs");
  // A marked folder that holds, through a link, the documents folder.
  touchFile(dir / "marked" / Files::kTemporaryMarker);
  touchFile(dir / "marked" / "docs" / "themainstate.json");
  fs::create_directory_symlink(dir / "marked" / "docs", dir / "linkinto");
  touchFile(dir / "docs" / Files::kTemporaryMarker);  // even a marker never opens the documents
  struct Case {
    const char* what;
    FolderPaths paths;
    fs::path mustSurvive;
  };
  // Paths are given as documents, resources, temporary. The spellings "linkdocs/" and "linkdocs/."
  // matter because the system follows the link when a separator or dot comes after it: asking
  // whether such a path is a link answers no, and the documents folder appears as a plain
  // directory.
  const Case cases[] = {
      {"temp is the documents folder", {dir / "docs", dir / "res", dir / "docs"}, dir / "docs" / "themainstate.json"},
      {"temp holds the documents folder", {dir / "docs", dir / "res", dir}, dir / "docs" / "themainstate.json"},
      {"temp is a link", {dir / "docs", dir / "res", dir / "linktmp"}, dir / "real" / "keep.txt"},
      {"temp is a plain folder the game never marked", {dir / "docs", dir / "res", dir / "real"}, dir / "real" / "keep.txt"},
      {"temp is a link to the documents folder, with a trailing separator", {dir / "docs", dir / "res", dir / "linkdocs/"},
       dir / "docs" / "themainstate.json"},
      {"temp is a link to the documents folder, as L/.", {dir / "docs", dir / "res", dir / "linkdocs" / "."},
       dir / "docs" / "themainstate.json"},
      {"documents reached through a link into temp", {dir / "linkinto", dir / "res", dir / "marked"},
       dir / "marked" / "docs" / "themainstate.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Files files(c.paths);
    EXPECT_FALSE(files.emptyTemporary());
    EXPECT_TRUE(fs::exists(c.mustSurvive));
  }
  Files missing({dir / "docs", dir / "res", dir / "never_made"});
  // A temporary folder that does not exist counts as already empty, so this is success and not a
  // refusal.
  EXPECT_TRUE(missing.emptyTemporary());
}

// At launch the asked folder is used when it is the game's (marked, or empty and marked now);
// otherwise the default one, and failing that a fresh folder; the refused one is never touched.
TEST(Files, SettlingTheTemporaryFolderFallsBackInsteadOfEmptyingForeignFolders) {
  auto dir = testsupport::freshDir();
  touchFile(dir / "docs" / "themainstate.json");
  touchFile(dir / "home" / "notes.txt");
  touchFile(dir / "ours" / Files::kTemporaryMarker);
  touchFile(dir / "ours" / "ad.png");
  fs::create_directories(dir / "empty");
  fs::create_directory_symlink(dir / "docs", dir / "linkdocs");
  touchFile(dir / "foreign_default" / "keep.txt");
  struct Case {
    const char* what;
    fs::path asked, fallback;
    // Also the value settleTemporary must return: false means that another folder was taken in
    // place of the asked one.
    bool askedUsed;
    fs::path expectUsed;   // empty: a fresh folder in the system's temporary folder
    fs::path mustSurvive;  // empty: nothing to check
  };
  const Case cases[] = {
      {"a marked folder is emptied", dir / "ours", dir / "def1", true, dir / "ours", {}},
      {"an empty folder is taken and marked", dir / "empty", dir / "def2", true, dir / "empty", {}},
      {"a missing folder is made", dir / "new" / "tmp", dir / "def3", true, dir / "new" / "tmp", {}},
      {"a home folder is refused", dir / "home", dir / "def4", false, dir / "def4", dir / "home" / "notes.txt"},
      {"a link to the documents is refused", dir / "linkdocs/", dir / "def5", false, dir / "def5",
       dir / "docs" / "themainstate.json"},
      {"a foreign default is refused too", dir / "home", dir / "foreign_default", false, {},
       dir / "foreign_default" / "keep.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FolderPaths paths{dir / "docs", dir / "res", c.asked};
    // The three-part initialiser above leaves this field out, so it is set on its own. It comes
    // into play only once the asked folder is refused.
    paths.defaultTemporary = c.fallback;
    // Declared outside the inner block so that the path outlives the Files object. What its
    // destruction does to the folder is checked after the block ends.
    fs::path used;
    {
      Files files(paths);
      EXPECT_EQ(files.settleTemporary(), c.askedUsed);
      // Read after settling, because settling may change which folder this names.
      used = files.folder(Folder::Temporary);
      if (c.expectUsed.empty()) {
        EXPECT_EQ(used.parent_path(), fs::temp_directory_path());
        // rfind with position 0 can match only at the start, so this is a test for the prefix.
        EXPECT_EQ(used.filename().string().rfind("starpunch-", 0), 0u) << used;
      } else {
        EXPECT_EQ(used, c.expectUsed);
      }
      EXPECT_EQ(Files::list(used), std::vector<std::string>{Files::kTemporaryMarker}) << "marked and empty";
      if (!c.mustSurvive.empty()) {
        EXPECT_TRUE(fs::exists(c.mustSurvive));
      }
      // Leaves the folder with something in it, so that a fresh folder must be removed with its
      // contents; removing just an empty directory would fail here.
      touchFile(used / "downloaded.png");
    }
    // A fresh folder served this run alone; the others are found again by the next run.
    EXPECT_EQ(fs::exists(used), !c.expectUsed.empty()) << used;
  }
  EXPECT_TRUE(fs::exists(dir / "docs" / "themainstate.json"));
  EXPECT_EQ(Files::list(dir / "home"), std::vector<std::string>{"notes.txt"}) << "a refused folder is never marked";
}

// The hidden temporaries of cut-off writes go; a write in progress (its lock held), other
// hidden files and the real files stay.
TEST(Files, StaleWriteTemporariesAreSweptButNotOthers) {
  auto dir = testsupport::freshDir();
  touchFile(dir / "themainstate.json", "record");
  // The swept pattern is a leading dot, a file name, ".part-" and six letters or digits. The names
  // below each miss one part of it, or fit it but are not regular files.
  touchFile(dir / ".themainstate.json.part-a1B2c3", "half");
  touchFile(dir / ".notifications.json.part-ZZZZZZ", "half");
  touchFile(dir / ".themainstate.json.backup");  // a player's own hidden file
  touchFile(dir / ".part-abcdef");               // no file name before the pattern
  touchFile(dir / ".x.part-abc");                // too short to be mkstemp's
  // The name fits the pattern, but a directory stays.
  fs::create_directories(dir / ".folder.part-qwerty");
  touchFile(dir / "outside.txt");
  // Here the link itself is swept, while outside.txt behind it must remain.
  fs::create_symlink(dir / "outside.txt", dir / ".link.part-123456");
  touchFile(dir / ".busy.json.part-Busy01", "in progress");
  int busy = ::open((dir / ".busy.json.part-Busy01").c_str(), O_RDONLY);
  ASSERT_GE(busy, 0);
  // A flock lock belongs to this one opening of the file, so another opening conflicts with it
  // even in the same process. That lets the test play the busy writer and the sweeper at once.
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);
  // The three are the two half-written files and the link.
  EXPECT_EQ(Files::removeStaleWrites(dir), 3u);
  ::close(busy);
  EXPECT_EQ(Files::list(dir), (std::vector<std::string>{".busy.json.part-Busy01", ".folder.part-qwerty", ".part-abcdef",
                                                         ".themainstate.json.backup", ".x.part-abc", "outside.txt",
                                                         "themainstate.json"}));
  EXPECT_EQ(Files::removeStaleWrites(dir), 1u) << "its writer gone, the lock went too";
}
