/*
 * Checks the in-memory and file streams and the huge-page helpers by comparing returned counts,
 * positions, sizes and stored bytes with fixed expectations. The steps of a test share one stream
 * whose position carries over, so most expectations depend on the calls before them and can't be
 * reordered alone. For buffer reuse, LeftBuffer fills and drops a stream, later streams on the
 * same thread grow, and their Memory() addresses are compared with the one it returned; patterned
 * content shows that no byte was lost on the way. File tests work inside a temporary folder and
 * look at the disk with plain standard streams.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "Platform/HugePages.h"
#include "Platform/Streams.h"
#include "QRBUtil/Sanitizers.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "platform-streams-XXXXXX").string();
    // mkdtemp replaces the X characters in the array it is given, so it needs a writable,
    // zero-terminated copy of the pattern; the resulting name is then read back from that array.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    path_ = ::mkdtemp(buffer.data());
  }
  ~TempDir() {
    // With an error code, remove_all reports a file system failure there instead of throwing. An
    // exception leaving a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const char* name) const { return path_ / name; }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Binary mode keeps every byte as stored, zeros included. A file that can't be opened also gives
// an empty string, so a test that cares about existence has to ask for it separately.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  // The file is flushed and closed when out leaves scope, so the content is on disk once the
  // function returns.
  out << content;
}

// The length comes from strlen, so the content ends before the first zero byte. Expectations with
// zeros in them are spelled out as vectors instead.
std::vector<std::uint8_t> Bytes(const char* text) {
  return std::vector<std::uint8_t>(text, text + std::strlen(text));
}

}  // namespace

TEST(MemoryStream, SeekClampsBeforeStartAndAllowsBeyondEnd) {
  MemoryStream s(Bytes("abcdef"));
  struct Case {
    std::int64_t offset;
    SeekOrigin origin;
    std::int64_t expected;
  };
  // All cases run on one stream of 6 bytes, each from the position the last one left. Current + 3
  // starts at 0 and gives 3, then 3 - 10 clamps to 0; End - 1 is 5 and End + 4 is 10. The last
  // case would reach 10 + INT64_MAX, which has to saturate rather than overflow.
  const std::vector<Case> cases = {
      {2, SeekOrigin::Begin, 2},
      {-5, SeekOrigin::Begin, 0},
      {3, SeekOrigin::Current, 3},
      {-10, SeekOrigin::Current, 0},
      {-1, SeekOrigin::End, 5},
      {4, SeekOrigin::End, 10},
      {INT64_MAX, SeekOrigin::Current, INT64_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s.Seek(c.offset, c.origin), c.expected) << c.offset;
    EXPECT_EQ(s.Position(), c.expected);
  }
  // Positions beyond the end were only sought, not written to, so the size has not grown.
  EXPECT_EQ(s.Size(), 6);
}

TEST(MemoryStream, WriteBeyondTheEndGrowsWithZeros) {
  MemoryStream s(Bytes("ab"));
  // Two past the end of "ab" is position 4. The write then has to fill indexes 2 and 3 with zeros
  // before it stores 'x' at 4 and 'y' at 5.
  s.Seek(2, SeekOrigin::End);
  EXPECT_EQ(s.Write("xy", 2), 2u);
  EXPECT_EQ(s.Bytes(), (std::vector<std::uint8_t>{'a', 'b', 0, 0, 'x', 'y'}));
  EXPECT_EQ(s.Position(), 6);
  s.SetPosition(1);
  s.Write("Q", 1);
  EXPECT_EQ(s.Bytes(), (std::vector<std::uint8_t>{'a', 'Q', 0, 0, 'x', 'y'}));
}

TEST(MemoryStream, GrowingPastManyMegabytesKeepsEveryByte) {
  MemoryStream s;
  // An odd chunk length makes writes straddle round buffer sizes. The bytes n * 7 repeat after 256
  // and 4093 leaves 253 on division by 256, so consecutive chunks start at different points of the
  // pattern and a chunk lost or written twice shows.
  std::vector<std::uint8_t> chunk(4093);
  std::uint32_t n = 0;
  while (s.Size() < (std::int64_t{9} << 20)) {
    for (auto& b : chunk) b = static_cast<std::uint8_t>(n++ * 7);
    ASSERT_EQ(s.Write(chunk.data(), chunk.size()), chunk.size());
  }
  // Starting the counter again yields the same sequence, so the bytes are checked without keeping
  // a second copy of 9 MB.
  n = 0;
  for (std::uint8_t b : s.Bytes()) ASSERT_EQ(b, static_cast<std::uint8_t>(n++ * 7));
  // A gap left by a seek past the end is zeros, also in a large buffer.
  const std::int64_t end = s.Size();
  // The single byte lands at index end + 5000000, which makes the size one more than that; the
  // last byte of the gap is at end + 4999999.
  s.Seek(end + 5000000, SeekOrigin::Begin);
  s.Write("z", 1);
  EXPECT_EQ(s.Size(), end + 5000001);
  EXPECT_EQ(s.Bytes()[static_cast<std::size_t>(end + 4999999)], 0);
}

// Writes count bytes of the pattern seeded by seed in pieces, as a block writer does.
void WritePattern(MemoryStream& s, std::size_t count, std::uint8_t seed) {
  // A byte depends on its offset within the whole call, (offset * 13 + seed) mod 256, not on the
  // piece it came in. 5000 bytes go out as four pieces of 1021 and one of 916. ASSERT_EQ returns
  // from this function alone, which is why it must be void; the caller carries on after a failure.
  std::vector<std::uint8_t> piece(1021);
  std::size_t done = 0;
  while (done < count) {
    const std::size_t n = std::min(piece.size(), count - done);
    for (std::size_t i = 0; i < n; ++i) piece[i] = static_cast<std::uint8_t>((done + i) * 13 + seed);
    ASSERT_EQ(s.Write(piece.data(), n), n);
    done += n;
  }
}

bool HoldsPattern(const MemoryStream& s, std::size_t count, std::uint8_t seed) {
  // Checking the size first keeps the loop within the bytes and makes surplus bytes a failure too.
  // The pattern is expected from index 0, so this fits streams that were empty before
  // WritePattern.
  if (s.Bytes().size() != count) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (s.Bytes()[i] != static_cast<std::uint8_t>(i * 13 + seed)) return false;
  return true;
}

// Each case on a thread of its own: the buffer a stream leaves is the thread's.
template <typename Case>
void OnFreshThread(Case run) {
  std::thread thread(run);
  // Joining here runs the cases one after another, and checks made on the thread still belong to
  // the running test.
  thread.join();
}

// The buffer of a stream of count bytes that is gone.
const std::uint8_t* LeftBuffer(std::size_t count) {
  MemoryStream gone;
  WritePattern(gone, count, 1);
  // The address is taken before gone is destroyed. Callers may compare it with another stream's
  // Memory(), but must not read through it.
  return gone.Memory();
}

TEST(MemoryStream, ALargeBufferLetGoServesTheThreadsNextStreamThatGrowsAsFar) {
  OnFreshThread([] {
    const std::uint8_t* left = LeftBuffer(300000);
    // A small stream neither takes it nor spends it.
    MemoryStream small;
    WritePattern(small, 5000, 2);
    // The left buffer holds at least 300000 bytes, so a capacity under 65536 rules out that small
    // is using it.
    EXPECT_LT(small.Bytes().capacity(), std::size_t{64} << 10);
    // The next that grows past 64 KB writes on in it, every byte kept across the move.
    MemoryStream next;
    WritePattern(next, 250000, 3);
    EXPECT_EQ(next.Memory(), left);
    EXPECT_TRUE(HoldsPattern(next, 250000, 3));
    EXPECT_TRUE(HoldsPattern(small, 5000, 2));
  });
  // A new thread starts without the buffers of the case above, so the only one left here is made
  // by the next LeftBuffer call.
  OnFreshThread([] {
    // A size set or reserved takes it as a write does; the content stays.
    const std::uint8_t* left = LeftBuffer(300000);
    MemoryStream sized;
    WritePattern(sized, 1000, 4);
    sized.SetSize(300000);
    EXPECT_EQ(sized.Memory(), left);
    EXPECT_EQ(sized.Size(), 300000);
    EXPECT_EQ(sized.Bytes()[999], static_cast<std::uint8_t>(999 * 13 + 4));
    // The dropped stream had written 299999 * 13 + 1, that is 84 mod 256, at this index. Zero
    // shows that growing by SetSize clears what a reused buffer still holds, while index 999 keeps
    // the last byte written before it.
    EXPECT_EQ(sized.Bytes()[299999], 0);
    // The stream sized is still alive and keeps the first buffer, so this call leaves a different
    // one for reserved to take.
    const std::uint8_t* second = LeftBuffer(400000);
    MemoryStream reserved;
    reserved.Reserve(300000);
    EXPECT_EQ(reserved.Memory(), second);
    EXPECT_TRUE(reserved.Bytes().empty());
  });
}

TEST(MemoryStream, AStreamTakesNoLeftBufferFarLargerThanItNeeds) {
  // A stream of 70 KB, as an undo state kept for long, next to a left buffer of 2 MB and of
  // 512 KB: its buffer stays what its own growth gives.
  for (const std::size_t left : {std::size_t{1500000}, std::size_t{300000}}) {
    SCOPED_TRACE(left);
    OnFreshThread([left] {
      const std::uint8_t* buffer = LeftBuffer(left);
      MemoryStream modest;
      // 70000 bytes pass the 64 KB mark at which the streams above took over a left buffer, so
      // size alone is not enough: the left buffer must also be in proportion.
      WritePattern(modest, 70000, 2);
      EXPECT_NE(modest.Memory(), buffer);
      EXPECT_LE(modest.Bytes().capacity(), std::size_t{256} << 10);
      EXPECT_TRUE(HoldsPattern(modest, 70000, 2));
      // One that grows to about the left one's size still gets it.
      MemoryStream large;
      // This writes 1400000 or 200000 bytes. Getting the same address also shows that modest
      // passed the left buffer over without using it up or releasing it.
      WritePattern(large, left - 100000, 3);
      EXPECT_EQ(large.Memory(), buffer);
      EXPECT_TRUE(HoldsPattern(large, left - 100000, 3));
    });
  }
}

TEST(HugePages, LargeBlocksAreAskedForInWholeHugePagesAndKeepTheirBytes) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  for (const std::size_t bytes : {std::size_t{1}, kHugePageBuffer - 1, kHugePageBuffer,
                                  std::size_t{35} * kHuge, std::size_t{35} * kHuge + 1}) {
    SCOPED_TRACE(bytes);
    const std::size_t asked = HugePageAllocationSize(bytes);
    // Just below the threshold the size comes back unchanged; from the threshold on it is rounded,
    // which the pair kHugePageBuffer - 1 and kHugePageBuffer pins down.
    if (bytes < kHugePageBuffer) {
      EXPECT_EQ(asked, bytes);
      continue;
    }
    EXPECT_GE(asked, bytes);
    EXPECT_LT(asked, bytes + kHuge);
    // The size plus 32 is a whole number of huge pages, not the size itself. For 35 * 2 MB =
    // 73400320 bytes, the three checks together admit only 36 * 2 MB - 32 = 75497440.
    EXPECT_EQ((asked + 32) % kHuge, 0u);
    // The advice, a collapse of touched pages included, leaves what the block holds.
    auto* block = static_cast<std::uint8_t*>(std::malloc(asked));
    ASSERT_NE(block, nullptr);
    // A step of 4093 is shorter than a 4096-byte page, so no whole page in the block is skipped
    // and the advice meets touched memory. Each mark is its own running number mod 256.
    for (std::size_t i = 0; i < asked; i += 4093) block[i] = static_cast<std::uint8_t>(i / 4093);
    AdviseHugePages(block, asked);
    bool kept = true;
    for (std::size_t i = 0; i < asked; i += 4093)
      kept = kept && block[i] == static_cast<std::uint8_t>(i / 4093);
    EXPECT_TRUE(kept);
    std::free(block);
  }
}

TEST(MemoryStream, ReadInPlaceGivesTheBytesOnlyWhenAllAreThere) {
  MemoryStream s(Bytes("abcdef"));
  s.SetPosition(2);
  const std::uint8_t* at = s.ReadInPlace(3);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(at), 3), "cde");
  EXPECT_EQ(s.Position(), 5);
  // One byte is left at position 5, so a request for two gives null and moves nothing; there is no
  // partial result as with Read.
  EXPECT_EQ(s.ReadInPlace(2), nullptr);
  EXPECT_EQ(s.Position(), 5);
  EXPECT_NE(s.ReadInPlace(1), nullptr);
  // The position is now 6, the end itself, where zero bytes are still available. Beyond the end
  // even a request for zero gives null, as the next step shows.
  EXPECT_NE(s.ReadInPlace(0), nullptr);
  s.Seek(10, SeekOrigin::Begin);
  EXPECT_EQ(s.ReadInPlace(0), nullptr);
  EXPECT_EQ(s.Position(), 10);
  // The farthest position a seek reaches leaves nothing to read either.
  s.Seek(std::numeric_limits<std::int64_t>::max(), SeekOrigin::Current);
  // Adding the count to this position would overflow a signed 64-bit value, so the range test has
  // to work without that sum.
  EXPECT_EQ(s.ReadInPlace(1), nullptr);
  EXPECT_EQ(s.Position(), std::numeric_limits<std::int64_t>::max());
}

TEST(MemoryStream, TryAppendWritesOnlyAtTheEndIntoRoomAlreadyThere) {
  MemoryStream s;
  // No room yet: refused, nothing written; Write makes room, and appends then fit.
  EXPECT_FALSE(s.TryAppend("ab", 2));
  EXPECT_EQ(s.Size(), 0);
  s.Write("abcdefgh", 8);
  s.SetSize(2);  // the position follows the end back to 2; the room stays
  EXPECT_TRUE(s.TryAppend("xy", 2));
  EXPECT_EQ(s.Bytes(), Bytes("abxy"));
  EXPECT_EQ(s.Position(), 4);
  s.SetPosition(1);
  // There is room for the byte, but position 1 is not the end. An append must never overwrite, so
  // it is refused until the seek below goes to the end.
  EXPECT_FALSE(s.TryAppend("z", 1));
  EXPECT_EQ(s.Bytes(), Bytes("abxy"));
  s.Seek(0, SeekOrigin::End);
  EXPECT_TRUE(s.TryAppend("z", 1));
  EXPECT_EQ(s.Bytes(), Bytes("abxyz"));
  EXPECT_EQ(s.Position(), 5);
}

TEST(MemoryStream, ReserveMakesRoomForAppendsAndLeavesTheContent) {
  MemoryStream s(Bytes("abc"));
  s.Seek(0, SeekOrigin::End);
  s.Reserve(2);  // less than there is: nothing changes
  EXPECT_EQ(s.Bytes(), Bytes("abc"));
  // The argument is the total size to make room for, not an addition: with 3 bytes present, the 5
  // appended below fit exactly.
  s.Reserve(8);
  EXPECT_EQ(s.Bytes(), Bytes("abc"));
  EXPECT_EQ(s.Position(), 3);
  EXPECT_TRUE(s.TryAppend("defgh", 5));
  EXPECT_EQ(s.Bytes(), Bytes("abcdefgh"));
#if !defined(QRB_ASAN) && !defined(QRB_TSAN)
  // The sanitizers' allocators end the program on a request of this size instead of failing it.
  EXPECT_THROW(s.Reserve(std::numeric_limits<std::int64_t>::max()), StreamError);
#endif
  EXPECT_EQ(s.Bytes(), Bytes("abcdefgh"));
}

TEST(MemoryStream, ReadStopsAtTheEndAndReadBufferThrows) {
  MemoryStream s(Bytes("abcd"));
  char buffer[8] = {};
  s.SetPosition(1);
  EXPECT_EQ(s.Read(buffer, 8), 3u);
  EXPECT_EQ(std::string(buffer, 3), "bcd");
  EXPECT_EQ(s.Read(buffer, 8), 0u);
  // Here the distance to the end is 4 - 10 = -6, which must count as nothing to read and not turn
  // into a huge unsigned length.
  s.Seek(10, SeekOrigin::Begin);
  EXPECT_EQ(s.Read(buffer, 1), 0u);

  s.SetPosition(2);
  EXPECT_THROW(s.ReadBuffer(buffer, 3), StreamError);
  // Set anew, so that the test does not depend on where the failed ReadBuffer left the position.
  s.SetPosition(2);
  EXPECT_NO_THROW(s.ReadBuffer(buffer, 2));
}

TEST(MemoryStream, SetSizeTruncatesExtendsAndClampsThePosition) {
  MemoryStream s(Bytes("abcdef"));
  s.SetPosition(5);
  s.SetSize(3);
  EXPECT_EQ(s.Size(), 3);
  EXPECT_EQ(s.Position(), 3);
  s.SetPosition(1);
  // Growing leaves the position at 1, whereas shrinking above pulled it from 5 to the new end at
  // 3.
  s.SetSize(5);
  EXPECT_EQ(s.Bytes(), (std::vector<std::uint8_t>{'a', 'b', 'c', 0, 0}));
  EXPECT_EQ(s.Position(), 1);
  EXPECT_THROW(s.SetSize(-1), StreamError);
  EXPECT_EQ(s.Size(), 5);
}

TEST(Stream, CopyFromCopiesCountOrTheWholeSource) {
  MemoryStream source(Bytes("0123456789"));
  MemoryStream target;
  source.SetPosition(3);
  EXPECT_EQ(target.CopyFrom(source, 4), 4);
  EXPECT_EQ(target.Bytes(), Bytes("3456"));
  EXPECT_EQ(source.Position(), 7);

  // The source stands at 7 and is rewound, but the target is not: the 10 bytes go in at its
  // position 4, after "3456".
  EXPECT_EQ(target.CopyFrom(source, 0), 10);  // whole source from its start
  EXPECT_EQ(target.Bytes(), Bytes("34560123456789"));

  source.SetPosition(8);
  // Two bytes remain from position 8, and a count that can't be met in full is an error, not a
  // shorter copy.
  EXPECT_THROW(target.CopyFrom(source, 5), StreamError);
}

TEST(Stream, CopyFromCarriesMoreThanOneChunk) {
  std::vector<std::uint8_t> big(200000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  MemoryStream source(big);
  MemoryStream target;
  EXPECT_EQ(target.CopyFrom(source, 0), static_cast<std::int64_t>(big.size()));
  EXPECT_EQ(target.Bytes(), big);
}

TEST(FileStream, ModesOpenCreateAndRefuseAsDeclared) {
  TempDir dir;
  const fs::path file = dir / "data.bin";
  // Neither mode creates a missing file, and the failed attempts must leave none behind. The inner
  // scopes below close each stream before the disk is looked at.
  EXPECT_THROW(FileStream(file, FileStream::Mode::Read), StreamError);
  EXPECT_THROW(FileStream(file, FileStream::Mode::ReadWrite), StreamError);
  EXPECT_FALSE(fs::exists(file));
  {
    FileStream created(file, FileStream::Mode::Create);
    created.WriteBuffer("hello", 5);
    EXPECT_EQ(created.Size(), 5);
  }
  EXPECT_EQ(ReadFile(file), "hello");
  {
    FileStream reader(file, FileStream::Mode::Read);
    EXPECT_THROW(reader.WriteBuffer("x", 1), StreamError);
  }
  {
    FileStream rw(file, FileStream::Mode::ReadWrite);
    rw.Seek(0, SeekOrigin::End);
    rw.WriteBuffer("!", 1);
  }
  EXPECT_EQ(ReadFile(file), "hello!");
  {
    FileStream truncated(file, FileStream::Mode::Create);
    EXPECT_EQ(truncated.Size(), 0);
  }
  EXPECT_EQ(ReadFile(file), "");
  // Linux lets a folder be opened for reading, so the refusal has to come from a check beyond the
  // open call. Create, in turn, makes no missing parent folders.
  EXPECT_THROW(FileStream(dir.Path(), FileStream::Mode::Read), StreamError);
  EXPECT_THROW(FileStream(dir / "missing/x.bin", FileStream::Mode::Create), StreamError);
}

TEST(FileStream, OpenErrorNamesTheFile) {
  TempDir dir;
  try {
    FileStream f(dir / "nope.bin", FileStream::Mode::Read);
    FAIL() << "opened a missing file";
  } catch (const StreamError& e) {
    EXPECT_NE(std::string(e.what()).find("nope.bin"), std::string::npos) << e.what();
  }
}

TEST(FileStream, SeekReadWriteAndSetSize) {
  TempDir dir;
  const fs::path file = dir / "f.bin";
  FileStream f(file, FileStream::Mode::Create);
  f.WriteBuffer("abcdef", 6);
  EXPECT_EQ(f.Seek(-2, SeekOrigin::End), 4);
  // lseek itself fails on a negative target. FileStream has to clamp to 0 as MemoryStream does: 4
  // - 100 and 0 - 1 both give 0.
  EXPECT_EQ(f.Seek(-100, SeekOrigin::Current), 0);
  EXPECT_EQ(f.Seek(-1, SeekOrigin::Begin), 0);
  char buffer[10] = {};
  f.SetPosition(2);
  EXPECT_EQ(f.Read(buffer, 10), 4u);
  EXPECT_EQ(std::string(buffer, 4), "cdef");
  EXPECT_EQ(f.Read(buffer, 10), 0u);

  // Writing after a seek beyond the end leaves a zero-filled gap.
  f.Seek(2, SeekOrigin::End);
  f.WriteBuffer("Z", 1);
  // The file is read while f is still open, so a written byte has to reach it without waiting for
  // the close. The explicit length 9 keeps the zeros in the expected string.
  EXPECT_EQ(ReadFile(file), std::string("abcdef\0\0Z", 9));

  f.SetSize(3);
  EXPECT_EQ(f.Size(), 3);
  EXPECT_EQ(f.Position(), 3);
  f.SetPosition(1);
  f.SetSize(5);
  EXPECT_EQ(f.Position(), 1);
  EXPECT_EQ(ReadFile(file), std::string("abc\0\0", 5));
}

TEST(FileStream, DescriptorIsNotInheritedByChildProcesses) {
  TempDir dir;
  FileStream f(dir / "c.bin", FileStream::Mode::Create);
  // The only descriptor on that file is ours; it must carry close-on-exec.
  bool found = false;
  // On Linux this folder holds one symbolic link per open descriptor of the process, named by its
  // number. A link that can't be read is skipped, as the iteration's own descriptor is listed too.
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    fs::path target = fs::read_symlink(entry.path(), ec);
    if (ec || target != dir / "c.bin") continue;
    int fd = std::stoi(entry.path().filename().string());
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    found = true;
  }
  // Without this the test would pass even if no entry matched and nothing had been checked.
  EXPECT_TRUE(found);
}

TEST(MemoryStream, LoadAndSaveFiles) {
  TempDir dir;
  const fs::path file = dir / "m.bin";
  // The zero and the 0xFF byte show that loading and saving treat the content as raw bytes; the
  // length is given because a plain literal would end at the zero.
  const std::string content("x\0y\xFFz", 5);
  WriteFile(file, content);

  MemoryStream s;
  s.LoadFromFile(file);
  EXPECT_EQ(std::string(s.Bytes().begin(), s.Bytes().end()), content);
  EXPECT_EQ(s.Position(), 0);

  s.SetPosition(5);
  s.Write("!", 1);
  s.SaveToFile(dir / "out.bin");
  EXPECT_EQ(ReadFile(dir / "out.bin"), content + "!");

  // A file that cannot be read leaves the content as it was.
  EXPECT_THROW(s.LoadFromFile(dir / "missing.bin"), StreamError);
  EXPECT_EQ(s.Size(), 6);
  EXPECT_THROW(s.SaveToFile(dir / "no/such/folder.bin"), StreamError);

  MemoryStream empty;
  empty.SaveToFile(dir / "empty.bin");
  EXPECT_TRUE(fs::exists(dir / "empty.bin"));
  EXPECT_EQ(fs::file_size(dir / "empty.bin"), 0u);
}

TEST(MemoryStream, LoadFromStreamReadsTheWholeSourceFromItsStart) {
  MemoryStream source(Bytes("whole"));
  source.SetPosition(3);
  // The old content is longer than the new and the position is not 0, so leftover bytes or a kept
  // position would show.
  MemoryStream s(Bytes("old content"));
  s.SetPosition(4);
  s.LoadFromStream(source);
  EXPECT_EQ(s.Bytes(), Bytes("whole"));
  EXPECT_EQ(s.Position(), 0);
}
