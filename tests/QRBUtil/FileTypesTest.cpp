/*
 * Checks how a file's or stream's kind is told from its first four bytes, and that the tables of
 * magics, extensions and dialog filters keep values used elsewhere. One list of sample heads feeds
 * both the stream test and the file test, so the two functions must agree. Paths without readable
 * file content must give kind 0, and special files must do so without waiting.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBUtil/FileTypes.h"
#include "support/ScratchFolder.h"

using namespace Qrbutil_ns;

namespace {

// Adds file writing to the scratch folder. Its destructor runs before the base class's, so access
// is restored before the folder is removed.
class FileTypesFolder : public QrbTest::ScratchFolder {
 public:
  // A folder a test locked must open again before it can be removed.
  ~FileTypesFolder() {
    // Most tests have no entry called locked, and a destructor must not throw, so the error is
    // taken here and ignored.
    std::error_code ec;
    std::filesystem::permissions(Path() / "locked", std::filesystem::perms::owner_all, ec);
  }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    const auto file = Path() / name;
    // The temporary stream is closed at the end of the statement, so the file is complete when its
    // path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
};

struct HeadCase {
  const char* name;
  // A std::string rather than a C string, because zero bytes are part of the magic.
  std::string bytes;
  std::int32_t kind;
};

// A three-letter magic needs a zero as its fourth byte. The explicit lengths keep that byte in the
// string, which a plain literal would lose.
const HeadCase kHeads[] = {
    {"three letters without their zero byte", std::string("QP9", 3), 0},
    {"project magic with zero byte and data", std::string("QP9\0more data", 13), 17},
    {"letter in place of the zero byte", "QP9X", 0},
    {"magic in lower case", std::string("qp9\0", 4), 0},
    {"the unknown kind's own magic", std::string("UKN\0", 4), 0},
    {"four letters sharing kind 3's extension", "OS32", 4},
    {"kind 3", std::string("OSN\0", 4), 3},
    {"four-letter magic followed by data", "QRC8xyz", 12},
    {"four-letter magic of older projects", "QP8A", 13},
    {"mixed-case four-letter magic", "MRou", 5},
    {"hardware database", std::string("HWI\0", 4), 9},
    {"core configuration", std::string("CA9\0\x01\x02", 6), 19},
    {"empty", "", 0},
    {"no magic at all", "abcdefgh", 0},
};

}  // namespace

TEST(FileTypes, StreamKindFromItsFirstFourBytes) {
  for (const HeadCase& c : kHeads) {
    SCOPED_TRACE(c.name);
    Platform::MemoryStream stream(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
    stream.SetPosition(stream.Size());  // the kind does not depend on the position
    EXPECT_EQ(GetStreamFileType(stream), c.kind);
  }
}

TEST(FileTypes, FileKindFromItsFirstFourBytes) {
  FileTypesFolder folder;
  int n = 0;
  for (const HeadCase& c : kHeads) {
    SCOPED_TRACE(c.name);
    // The numbered names have no extension, so the kind can come only from the content.
    EXPECT_EQ(GetFileType(folder.Write("file" + std::to_string(n++), c.bytes)), c.kind);
  }
}

TEST(FileTypes, UnreadablePathsGiveKindZero) {
  FileTypesFolder folder;
  EXPECT_EQ(GetFileType(folder.Path() / "missing.qp9"), 0);
  EXPECT_EQ(GetFileType(folder.Path()), 0);
  EXPECT_EQ(GetFileType(std::filesystem::path()), 0);
  // The name must match the one the folder's destructor unlocks.
  const auto locked = folder.Write("locked", std::string("QP9\0", 4));
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  // Root can read the file despite its permissions, so the check makes sense for other users only.
  if (geteuid() != 0) {
    EXPECT_EQ(GetFileType(locked), 0);
  }
}

TEST(FileTypes, TablesKeepTheirPropertiesOthersRelyOn) {
  std::set<std::wstring> magics;
  for (std::int32_t kind = 0; kind < FileTypeCount; ++kind) {
    SCOPED_TRACE(kind);
    const std::wstring magic = FileTypeMagics[kind];
    // With the zero byte after three letters, either length fills the four bytes that are
    // compared.
    EXPECT_TRUE(magic.size() == 3 || magic.size() == 4);
    // insert reports false for a magic already in the set; two kinds with one magic could not be
    // told apart.
    EXPECT_TRUE(magics.insert(magic).second) << "magic used twice";
    EXPECT_EQ(FileTypeExtensions[kind][0], L'.');
    EXPECT_NE(FileTypeOpenFilters[kind], nullptr);
    EXPECT_NE(FileTypeSaveFilters[kind], nullptr);
  }
  // Kind numbers used as fixed numbers elsewhere.
  const std::tuple<std::int32_t, const wchar_t*, const wchar_t*> fixed[] = {
      {17, L"QP9", L".qp9"},  {13, L"QP8A", L".qp8"}, {19, L"CA9", L".ca9"}, {18, L"QV9", L".qv9"},
      {6, L"QPX", L".qpx"},   {16, L"BTI", L".bti"},  {14, L"IST", L".ist"}, {9, L"HWI", L".qhi"},
      {12, L"QRC8", L".qc8"}, {1, L"QG6", L".qg5"},
  };
  // Magic and extension are checked separately because they need not match: kind 1 has QG6 but
  // .qg5.
  for (const auto& [kind, magic, extension] : fixed) {
    EXPECT_STREQ(FileTypeMagics[kind], magic);
    EXPECT_STREQ(FileTypeExtensions[kind], extension);
  }
  // The events kind: ".evt" as extension, "*.evs" in both filters.
  EXPECT_STREQ(FileTypeExtensions[11], L".evt");
  EXPECT_NE(std::wstring(FileTypeOpenFilters[11]).find(L"|*.evs|"), std::wstring::npos);
  EXPECT_NE(std::wstring(FileTypeSaveFilters[11]).find(L"|*.evs"), std::wstring::npos);
  // Description without pattern, and open filters without "All Files".
  for (std::int32_t kind : {7, 15})
    EXPECT_EQ(std::wstring(FileTypeOpenFilters[kind]).find(L'|'), std::wstring::npos);
  for (std::int32_t kind : {8, 9})
    EXPECT_STREQ(FileTypeOpenFilters[kind], FileTypeSaveFilters[kind]);
  // Kinds 3 and 4 share an extension, and so their open filter as well.
  EXPECT_STREQ(FileTypeOpenFilters[4], FileTypeOpenFilters[3]);
  EXPECT_STREQ(FileTypeSaveFilters[17], L"QRB Mixplan 9 Project (*.qp9)|*.qp9");
}

namespace {

// A named pipe, a listening socket and a folder, made in a fresh folder.
struct SpecialFiles {
  // Must stay the first member: the two paths below are built from it, and it is destroyed after
  // them.
  FileTypesFolder folder;
  std::filesystem::path pipe = folder.Path() / "pipe.qp9";
  std::filesystem::path socket = folder.Path() / "socket.qp9";
  int socketFd = -1;
  SpecialFiles() {
    ::mkfifo(pipe.c_str(), 0600);
    socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and the copy stops one byte short of the array, so the path stays
    // terminated.
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socketFd, 1);
  }
  // The body runs before the members are destroyed, so the socket is closed before its folder
  // goes.
  ~SpecialFiles() { ::close(socketFd); }
};

}  // namespace

TEST(FileTypes, PipesSocketsAndFoldersAreAnsweredAtOnce) {
  SpecialFiles special;
  // The constructor ignores the results of its system calls. A missing path would also give kind
  // 0, so the test first makes sure that the special files exist.
  ASSERT_TRUE(std::filesystem::is_fifo(special.pipe));
  ASSERT_TRUE(std::filesystem::is_socket(special.socket));
  // Opening a pipe for reading can block until a writer comes, so the questions are asked on
  // another thread and the wait is limited.
  std::future<std::vector<std::int32_t>> kinds = std::async(std::launch::async, [&] {
    return std::vector<std::int32_t>{GetFileType(special.pipe), GetFileType(special.socket),
                                     GetFileType(special.folder.Path())};
  });
  // The future of std::async waits for its task when destroyed. Opening the write end lets a
  // blocked open finish, and O_NONBLOCK keeps this open from waiting itself.
  if (kinds.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Release the waiting open, so that the test fails rather than hangs.
    ::close(::open(special.pipe.c_str(), O_WRONLY | O_NONBLOCK));
    FAIL() << "asking for the kind of a named pipe waited for a writer";
  }
  EXPECT_EQ(kinds.get(), (std::vector<std::int32_t>{0, 0, 0}));
}
