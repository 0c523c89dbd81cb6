/*
 * Runs the settings store against real files in a temporary folder that each test gets for itself.
 * Many tests open a second store over the same folder, so that what they read must have come
 * through the file and not from the first store's memory. Later tests add threads and forked child
 * processes that write to the same file at once, and a write that the system refuses. The last one
 * checks how environment variables choose the folder of each scope.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "Platform/SettingsStore.h"

namespace fs = std::filesystem;
using Platform::SettingsScope;
using Platform::SettingsStore;
using Platform::SettingsValue;
using Platform::SettingsValueKind;

namespace {

// Creates a fresh folder before each test and removes it afterwards, also when the test failed.
// Tests reach it through dir_.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and afterwards
    // pattern holds the real name.
    std::string pattern = (fs::temp_directory_path() / "qrb-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code passed, these calls report failure through it instead of throwing, so
    // trouble while cleaning up does not fail the test.
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // Reads in binary mode so that the bytes can be compared exactly. A file that cannot be opened
  // gives an empty string.
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream is a temporary, so it is flushed and closed at the end of its statement and a store
  // opened next finds the whole text.
  static void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path dir_;
};

const wchar_t* kApp = L"Software\\QRB\\QRB Mixplan 9";

TEST_F(SettingsStoreTest, EveryKindSurvivesTheFileAndNamesIgnoreCase) {
  // Mixes the characters that the file's own syntax uses (quote, backslash, brackets, equals sign,
  // line break) with a control character and characters outside ASCII.
  const std::wstring awkward = L"quote \" back\\slash\nline\ttab \x01 \u00e9\u20ac\U0001F600 ]=[";
  {
    SettingsStore store(dir_ / "user");
    ASSERT_TRUE(store.WriteString(kApp, L"Text", awkward));
    ASSERT_TRUE(store.WriteNumber(kApp, L"debuglevel", 0xFFFFFFFFu));
    ASSERT_TRUE(store.WriteBinary(kApp, L"Blob", {0x00, 0x7F, 0xFF}));
    // An empty blob has to come back as a value with no bytes, not as a missing one.
    ASSERT_TRUE(store.WriteBinary(kApp, L"Empty", {}));
    SettingsValue expand;
    expand.kind = SettingsValueKind::ExpandString;
    expand.text = L"$HOME/x";
    ASSERT_TRUE(store.WriteValue(kApp, L"Path", expand));
    ASSERT_TRUE(store.WriteString(L"Software\\QRB\\Other App", L"x", L""));
  }
  // A second store over the same folder sees only what the file holds.
  SettingsStore again(dir_ / "user");
  EXPECT_EQ(again.ReadValue(kApp, L"TEXT"), SettingsValue::FromString(awkward));
  EXPECT_EQ(again.ReadValue(L"software\\qrb\\qrb mixplan 9", L"DebugLevel"),
            SettingsValue::FromNumber(0xFFFFFFFFu));
  EXPECT_EQ(again.ReadValue(kApp, L"Blob"), SettingsValue::FromBinary({0x00, 0x7F, 0xFF}));
  EXPECT_EQ(again.ReadValue(kApp, L"Empty"), SettingsValue::FromBinary({}));
  ASSERT_TRUE(again.ReadValue(kApp, L"Path").has_value());
  EXPECT_EQ(again.ReadValue(kApp, L"Path")->kind, SettingsValueKind::ExpandString);
  // The text comes back as written; reading does not replace $HOME.
  EXPECT_EQ(again.ReadValue(kApp, L"Path")->text, L"$HOME/x");
  // Names keep the spelling they were created with, in creation order.
  EXPECT_EQ(again.ValueNames(kApp),
            (std::vector<std::wstring>{L"Text", L"debuglevel", L"Blob", L"Empty", L"Path"}));
  // Other App was created last but is listed first, so subkeys, unlike value names, do not come in
  // creation order.
  EXPECT_EQ(again.SubKeyNames(L"Software\\QRB"),
            (std::vector<std::wstring>{L"Other App", L"QRB Mixplan 9"}));
  EXPECT_FALSE(again.ReadValue(kApp, L"missing").has_value());
  // Overwriting by another spelling keeps one value.
  ASSERT_TRUE(again.WriteNumber(kApp, L"DEBUGLEVEL", 7));
  // Still five: the write through DEBUGLEVEL replaced the number of debuglevel and added no name.
  EXPECT_EQ(again.ValueNames(kApp).size(), 5u);
  EXPECT_EQ(again.ReadValue(kApp, L"debuglevel")->number, 7u);
  // No temporary file stays behind: the settings file and the writers' lock file.
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir_ / "user"))
    files.insert(entry.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"settings.reg", "settings.reg.lock"}));
}

TEST_F(SettingsStoreTest, KeysAreCreatedLevelByLevelAndDeletedWithTheirSubtree) {
  SettingsStore store(dir_);
  // The empty path is the root, which exists before anything has been written.
  EXPECT_TRUE(store.KeyExists(L""));
  EXPECT_FALSE(store.KeyExists(L"Software"));
  // Leading, doubled and trailing separators are ignored, so this creates four levels.
  ASSERT_TRUE(store.CreateKey(L"\\Software\\\\QRB\\App\\Sub\\"));
  for (const wchar_t* key :
       {L"Software", L"Software\\QRB", L"SOFTWARE\\qrb\\app", L"Software\\QRB\\App\\Sub"}) {
    EXPECT_TRUE(store.KeyExists(key)) << key;
  }
  ASSERT_TRUE(store.WriteNumber(L"Software\\QRB\\App\\Sub", L"n", 1));
  ASSERT_TRUE(store.WriteNumber(L"Software\\QRB\\Apple", L"n", 2));
  EXPECT_TRUE(store.DeleteKey(L"software\\qrb\\app"));
  EXPECT_FALSE(store.KeyExists(L"Software\\QRB\\App"));
  EXPECT_FALSE(store.KeyExists(L"Software\\QRB\\App\\Sub"));
  // A key that merely starts with the same letters is not part of the subtree.
  EXPECT_TRUE(store.KeyExists(L"Software\\QRB\\Apple"));
  // Deleting reports whether there was something to delete, so the second attempt answers false.
  EXPECT_FALSE(store.DeleteKey(L"Software\\QRB\\App"));
  EXPECT_FALSE(store.DeleteValue(L"Software\\QRB\\Apple", L"absent"));
  // Found in spite of the other case. The key itself stays and is merely left without values.
  EXPECT_TRUE(store.DeleteValue(L"Software\\QRB\\Apple", L"N"));
  EXPECT_TRUE(store.ValueNames(L"Software\\QRB\\Apple").empty());
  // Names with line breaks cannot be stored in a key path or as a value name.
  EXPECT_FALSE(store.CreateKey(L"Software\\bad\nkey"));
  EXPECT_FALSE(store.WriteNumber(L"Software", L"bad\nname", 1));
}

TEST_F(SettingsStoreTest, AFileThatCannotBeParsedReadsEmptyAndIsNeverOverwritten) {
  // Each text breaks the format in its own way: a line that is no value, a value before any key, a
  // number with too few digits, a string without its closing quote, a byte with a digit that is
  // not hexadecimal, and a header without its bracket.
  const std::vector<std::string> broken = {
      "[Software\\QRB]\nnot a value line\n", "\"value before any key\"=dword:00000001\n",
      "[Software]\n\"n\"=dword:123\n",       "[Software]\n\"n\"=sz:\"unterminated\n",
      "[Software]\n\"n\"=hex:0g\n",          "[Software\n",
  };
  for (const auto& text : broken) {
    // The distance from the first element is the index, so each text gets a folder of its own, 0
    // to 5.
    fs::path folder = dir_ / std::to_string(&text - broken.data());
    WriteFile(folder / SettingsStore::kFileName, text);
    SettingsStore store(folder);
    // Holds also where the header line itself is well formed: one bad line discards everything, so
    // no half-read content is served.
    EXPECT_FALSE(store.KeyExists(L"Software")) << text;
    EXPECT_FALSE(store.IsWritable()) << text;
    EXPECT_NE(store.ReadOnlyReason().find(L"parsed"), std::wstring::npos) << text;
    EXPECT_FALSE(store.WriteNumber(L"Software", L"x", 1)) << text;
    EXPECT_FALSE(store.CreateKey(L"Software\\New")) << text;
    // Both refused changes must leave the file byte for byte as it was.
    EXPECT_EQ(ReadFile(folder / SettingsStore::kFileName), text);
  }
}

TEST_F(SettingsStoreTest, AValueOfAnUnknownKindIsKeptWhenTheFileIsRewritten) {
  WriteFile(
      dir_ / SettingsStore::kFileName,
      "; written by a newer build\n[Software\\QRB\\App]\n\"future\"=qword:0000000100000000\n");
  SettingsStore store(dir_);
  // An unknown kind is no parse error; otherwise the store would be read-only, as in the test
  // before.
  ASSERT_TRUE(store.IsWritable());
  auto value = store.ReadValue(L"Software\\QRB\\App", L"future");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->kind, SettingsValueKind::Unknown);
  // Parent levels of a listed key exist.
  EXPECT_TRUE(store.KeyExists(L"Software\\QRB"));
  // This write makes the store save the file again, which is where the unknown value could get
  // lost.
  ASSERT_TRUE(store.WriteNumber(L"Software\\QRB\\App", L"n", 5));
  SettingsStore again(dir_);
  // Compares with the whole value read before the rewrite, not just its kind.
  EXPECT_EQ(again.ReadValue(L"Software\\QRB\\App", L"future"), value);
  EXPECT_EQ(again.ReadValue(L"Software\\QRB\\App", L"n")->number, 5u);
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeWrittenIsReadOnlyAndCreatesNothing) {
  // Below a regular file nothing can ever be created, whoever runs the test.
  WriteFile(dir_ / "plain", "x");
  // The path leads through a regular file, so creating the folder fails even for root.
  SettingsStore store(dir_ / "plain" / "qrb");
  EXPECT_FALSE(store.IsWritable());
  EXPECT_FALSE(store.ReadOnlyReason().empty());
  EXPECT_FALSE(store.CreateKey(L"Software\\QRB"));
  EXPECT_FALSE(store.WriteString(L"Software", L"x", L"y"));
  EXPECT_FALSE(store.KeyExists(L"Software"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "plain"));

  // Root is not bound by permission bits, so the read-only expectation would not hold for it.
  if (::geteuid() != 0) {
    // An existing file in a folder without write permission is still read.
    SettingsStore writer(dir_ / "locked");
    ASSERT_TRUE(writer.WriteNumber(L"Software", L"n", 3));
    // Read and execute still allow listing the folder and opening its files, but no file can be
    // created or renamed in it.
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    SettingsStore reader(dir_ / "locked");
    EXPECT_FALSE(reader.IsWritable());
    EXPECT_EQ(reader.ReadValue(L"Software", L"n")->number, 3u);
    EXPECT_FALSE(reader.WriteNumber(L"Software", L"n", 4));
  }
}

TEST_F(SettingsStoreTest, AChangeByAnotherWriterIsSeenAtTheNextAccess) {
  SettingsStore first(dir_);
  SettingsStore second(dir_);
  ASSERT_TRUE(first.WriteNumber(L"Software", L"a", 1));
  // The second store was opened before this value existed and is not reopened, so the read itself
  // has to notice the changed file.
  EXPECT_EQ(second.ReadValue(L"Software", L"a")->number, 1u);
  // Must build on the current file: a write from older contents would drop the value a.
  ASSERT_TRUE(second.WriteNumber(L"Software", L"b", 2));
  EXPECT_EQ(first.ValueNames(L"Software"), (std::vector<std::wstring>{L"a", L"b"}));
}

// Values written together arrive together, and a guarded delete takes them only while its guard
// still holds the value the deleter knows, as a second store (another process) sees it.
TEST_F(SettingsStoreTest, ValuesWrittenTogetherAndAGuardedDeleteActOnWhatIsThereNow) {
  SettingsStore first(dir_);
  SettingsStore second(dir_);
  const auto number = [](std::uint32_t n) { return SettingsValue::FromNumber(n); };
  // The empty string is a valid value name. It is left out of the later batch and of the delete,
  // so it should outlast both.
  ASSERT_TRUE(first.WriteValues(L"Software\\S", {{L"Port", number(1001)}, {L"", SettingsValue::FromString(L"one")},
                                                 {L"Id", number(1)}}));
  ASSERT_TRUE(second.WriteValues(L"Software\\S", {{L"Port", number(1002)}, {L"Id", number(2)}}));
  // The first entry is valid by itself, but one bad name refuses the whole batch, so Port keeps
  // 1002.
  EXPECT_FALSE(first.WriteValues(L"Software\\S", {{L"Port", number(3)}, {L"bad\nname", number(3)}}));
  EXPECT_EQ(second.ReadValue(L"Software\\S", L"Port")->number, 1002u);  // nothing of a refused batch
  // The rows run in order against the same store and build on one another: the second writer left
  // Id at 2, so expecting 1 deletes nothing, expecting 2 deletes, and the same row once more finds
  // no guard.
  const struct {
    const wchar_t* key;
    const wchar_t* guard;
    std::uint32_t expected;
    bool deletes;
  } cases[] = {
      {L"Software\\S", L"Id", 1, false},         // replaced by the second writer
      {L"Software\\S", L"Absent", 2, false},     // no guard value
      {L"Software\\Absent", L"Id", 2, false},    // no key
      {L"Software\\S", L"Id", 2, true},
      {L"Software\\S", L"Id", 2, false},         // already gone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.guard << " " << c.expected);
    EXPECT_EQ(first.DeleteValuesIf(c.key, c.guard, number(c.expected), {L"Id", L"Port"}), c.deletes);
  }
  // Only the names listed in the delete are gone; the key and its unnamed value stay.
  EXPECT_EQ(second.ValueNames(L"Software\\S"), (std::vector<std::wstring>{L""}));
  EXPECT_EQ(second.ReadValue(L"Software\\S", L"")->text, L"one");
}

TEST_F(SettingsStoreTest, ConcurrentWritersLoseNothing) {
  SettingsStore store(dir_);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop goes on changing it while the thread runs; the store
    // is shared by reference on purpose.
    threads.emplace_back([&store, t] {
      for (int i = 0; i < 25; ++i) {
        // Each thread writes to a key of its own, and the results are not checked here; a lost
        // write shows as a count below 25 at the end.
        store.WriteNumber(L"Software\\T" + std::to_wstring(t), L"v" + std::to_wstring(i),
                          static_cast<std::uint32_t>(i));
        // Reads a key that the first thread may be writing at that moment, so reads and writes
        // overlap. The answer depends on timing and is therefore ignored.
        store.ReadValue(L"Software\\T0", L"v0");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  SettingsStore again(dir_);
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(again.ValueNames(L"Software\\T" + std::to_wstring(t)).size(), 25u);
}

// Writers in two processes, and two stores on one folder in each, each writing values of its
// own: every write answers true and every value is in the file afterwards.
TEST_F(SettingsStoreTest, WritersInOtherProcessesAndStoresLoseNothing) {
  // Four writers, two in each process, make 240 writes to one file.
  constexpr int kPerWriter = 60;
  // Runs once in each process. The stores are created inside, after the fork, so the two processes
  // have only the folder in common.
  auto writeAll = [this](const std::wstring& who) {
    SettingsStore one(dir_);
    SettingsStore two(dir_);
    // One result per thread: the two must not share a flag they both write.
    bool oneOk = true;
    bool twoOk = true;
    std::thread other([&] {
      for (int i = 0; i < kPerWriter; ++i)
        twoOk &= two.WriteNumber(L"Software\\" + who + L"b", L"v" + std::to_wstring(i), 1);
    });
    for (int i = 0; i < kPerWriter; ++i)
      oneOk &= one.WriteNumber(L"Software\\" + who + L"a", L"v" + std::to_wstring(i), 1);
    // Joined before twoOk is read, as the other thread writes it until then.
    other.join();
    return oneOk && twoOk;
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit ends the child without running the fixture's TearDown, which would remove the folder
  // while the parent still writes to it. The exit code carries the child's result, as its memory
  // is not shared.
  if (child == 0) ::_exit(writeAll(L"child") ? 0 : 1);
  // Runs before waitpid, so that both processes write at the same time.
  const bool parentOk = writeAll(L"parent");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(parentOk);
  SettingsStore again(dir_);
  for (const wchar_t* key : {L"childa", L"childb", L"parenta", L"parentb"}) {
    EXPECT_EQ(again.ValueNames(std::wstring(L"Software\\") + key).size(), std::size_t{kPerWriter})
        << key;
  }
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(SettingsStoreTest, AWritePastTheFileSizeLimitFailsAndLeavesNoTemporaryFile) {
  {
    // Puts a value into the file before the limit applies, to show later that a failed write
    // leaves the old contents in place.
    SettingsStore store(dir_);
    ASSERT_TRUE(store.WriteNumber(kApp, L"kept", 5));
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Set only in the child, because a lowered hard limit cannot be raised again without
    // privileges and would hamper the rest of the run.
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    SettingsStore store(dir_);
    // The 8192 bytes are already twice the limit before they are turned into text. Exit code 0
    // means that the store reported the failure, 2 that it claimed success.
    const bool written = store.WriteBinary(kApp, L"big", std::vector<std::uint8_t>(8192, 0x5A));
    ::_exit(written ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. A child ended that
  // way fails here, so the store has to survive the signal and answer false.
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  SettingsStore again(dir_);
  // The earlier value is still readable, so the failed write did not damage or replace the file.
  EXPECT_EQ(again.ReadValue(kApp, L"kept")->number, 5u);
  EXPECT_FALSE(again.ReadValue(kApp, L"big"));
}

TEST_F(SettingsStoreTest, ScopeFoldersFollowTheEnvironment) {
  ::unsetenv("QRB_CONFIG_DIR");
  ::unsetenv("QRB_MACHINE_CONFIG_DIR");
  ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
  // Without the program's own variable, qrb is appended to XDG_CONFIG_HOME, and if that is missing
  // too, to .config below HOME.
  EXPECT_EQ(SettingsStore::FolderOf(SettingsScope::User), fs::path("/xdg/qrb"));
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(SettingsStore::FolderOf(SettingsScope::User), fs::path("/home/someone/.config/qrb"));
  EXPECT_EQ(SettingsStore::FolderOf(SettingsScope::Machine), fs::path("/etc/qrb"));
  ::setenv("QRB_CONFIG_DIR", (dir_ / "u").c_str(), 1);
  ::setenv("QRB_MACHINE_CONFIG_DIR", (dir_ / "m").c_str(), 1);
  // The program's own variables come first, here over HOME and the /etc default, and name the
  // folder itself, with nothing appended.
  EXPECT_EQ(SettingsStore::FolderOf(SettingsScope::User), dir_ / "u");
  EXPECT_EQ(SettingsStore::FolderOf(SettingsScope::Machine), dir_ / "m");
  // The shared store of a scope is the one of its folder.
  SettingsStore& user = SettingsStore::ForScope(SettingsScope::User);
  // Compares addresses: asking twice for a scope must give the same object, not an equal one.
  EXPECT_EQ(&user, &SettingsStore::ForScope(SettingsScope::User));
  EXPECT_EQ(user.Folder(), dir_ / "u");
  EXPECT_NE(&user, &SettingsStore::ForScope(SettingsScope::Machine));
}

}  // namespace
