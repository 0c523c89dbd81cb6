// The shared base of every block filter: status and numbered messages, contexts, sub-filters,
// version comparisons, opening a stream from a file name, block search and progress; and the
// recording filter that the object tests use.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/BlockObject.h"
#include "QRBData/BlockValue.h"
#include "QRBData/FileHeader.h"
#include "QRBData/ObjectRegistry.h"
#include "support/NullBlockValue.h"
#include "support/RecordingFilter.h"

using namespace Bo_ns;

namespace {

// The base with the concrete filter's operations answering the status, and the protected
// helpers in reach. Its "blocks" are one ID byte and one length byte, then the content.
class ProbeFilter : public TBlockFilterBase {
 public:
  using TBlockFilterBase::CloseOwnStream;
  using TBlockFilterBase::PrepareStream;
  using TBlockFilterBase::SetBlockName;
  using TBlockFilterBase::SetDirection;
  using TBlockFilterBase::SetValueName;
  using TBlockFilterBase::TBlockFilterBase;

  std::wstring GetFilterName() const override { return L"ProbeFilter"; }
  // Reads the whole stream through the base's stream handling.
  std::int16_t Read(const wchar_t*, IBlockObject*) override {
    // PrepareStream opens the file when the filter was made from a name. When that fails, the
    // reading is skipped, but the stream is still closed and the worst message gives the result.
    SetDirection(BF_DIR_READ);
    if (PrepareStream()) {
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(GetStream()->Size()));
      // The buffer is sized for the whole stream and then cut to the bytes that arrived. A second
      // call that starts at the end gets 0 bytes and leaves lastRead empty.
      if (!bytes.empty()) bytes.resize(GetStream()->Read(bytes.data(), bytes.size()));
      lastRead.assign(bytes.begin(), bytes.end());
      SetFirstCall(false);
    }
    CloseOwnStream();
    return GetWorstMessage()->IOState;
  }
  std::int16_t Write(const wchar_t*, IBlockObject*) override { return GetResult(); }
  std::int16_t DoIOValue(const wchar_t*, IBlockValue*, const void*) override { return GetResult(); }
  std::int16_t DoIOUInt8(const wchar_t*, std::uint8_t*) override { return GetResult(); }
  std::int16_t DoIOUInt16(const wchar_t*, std::uint16_t*) override { return GetResult(); }
  std::int16_t DoIOUInt32(const wchar_t*, std::uint32_t*) override { return GetResult(); }
  std::int16_t DoIOInt8(const wchar_t*, std::int8_t*) override { return GetResult(); }
  std::int16_t DoIOWChar(const wchar_t*, wchar_t*) override { return GetResult(); }
  std::int16_t DoIOInt16(const wchar_t*, std::int16_t*) override { return GetResult(); }
  std::int16_t DoIOInt32(const wchar_t*, std::int32_t*) override { return GetResult(); }
  std::int16_t DoIOInt64(const wchar_t*, std::int64_t*) override { return GetResult(); }
  std::int16_t DoIODouble(const wchar_t*, double*) override { return GetResult(); }
  std::int16_t DoIOBool(const wchar_t*, bool*) override { return GetResult(); }
  std::int16_t DoIOStream(const wchar_t*, Platform::Stream*) override { return GetResult(); }
  std::int16_t DoIONamedBO(const wchar_t*, IBlockObject**, std::uint32_t) override {
    return GetResult();
  }
  void BeginSubBlock(TBlockFilter*& sub, const wchar_t*, std::uint32_t*, std::uint32_t*, bool,
                     std::int32_t, bool) override {
    // The cast selects the constructor that takes a parent filter. The new filter belongs to the
    // caller until EndSubBlock releases it.
    sub = new ProbeFilter(static_cast<TBlockFilter*>(this));
  }
  std::int32_t EndSubBlock(TBlockFilter*& sub, std::uint32_t) override {
    // A block that was never opened as a sub-filter has sub equal to this, and releasing it would
    // destroy the parent. Afterwards sub points at the parent again, so the released filter is out
    // of reach.
    if (sub != this) sub->Release();
    sub = this;
    return -1;
  }
  void BeginCompressedBlock(TBlockFilter*&) override {}
  void EndCompressedBlock(TBlockFilter*&) override {}

  // The block layout of this probe, for FindBlock.
  std::int32_t GetBlockSize() override { return blockSize; }
  std::int32_t GetHeaderSize(std::int32_t) override { return 0; }
  // Looks at the next ID byte and puts the position back, so the block can still be read or
  // skipped. At the end of the stream it answers 0.
  std::uint32_t PeekBlockID() override {
    std::uint8_t id = 0;
    std::int64_t pos = GetStream()->Position();
    if (GetStream()->Read(&id, 1) != 1) id = 0;
    GetStream()->SetPosition(pos);
    return id;
  }
  // Moves on only when the block at the position carries the given ID, and otherwise stays. For
  // the bytes 5, 2 at position 0 the next block starts at 0 + 2 + 2 = 4.
  void SkipBlock(std::uint32_t id, bool) override {
    std::uint8_t header[2] = {0, 0};
    std::int64_t pos = GetStream()->Position();
    if (GetStream()->Read(header, 2) == 2 && header[0] == id)
      GetStream()->SetPosition(pos + 2 + header[1]);
    else GetStream()->SetPosition(pos);
  }

  void ForceStatus(std::int16_t status) { SetStatus(status); }

  std::int32_t blockSize = -1;
  std::vector<std::uint8_t> lastRead;
};

// The cast selects the constructor that takes a stream. The result is a filter without parent,
// stream or version record.
ProbeFilter MakeRoot(std::uint32_t flags = 0) {
  return ProbeFilter(static_cast<Platform::Stream*>(nullptr), flags, nullptr);
}

// ---- status and messages ------------------------------------------------------------------

TEST(BlockFilterMessages, CodesBelow99MoveOnlyTheStatusAndTheStatusNeverFalls) {
  ProbeFilter f = MakeRoot();
  struct Step {
    std::int16_t code;
    std::int16_t status;
    std::size_t messages;
  };
  const Step steps[] = {{1, 1, 0},    {3, 3, 0},       {100, 100, 1}, {1, 100, 1},
                        {99, 100, 2}, {1009, 1009, 3}, {102, 1009, 4}};
  for (const Step& s : steps) {
    f.AddMessage(s.code, L"");
    EXPECT_EQ(f.GetResult(), s.status) << "after code " << s.code;
    EXPECT_EQ(f.GetMessages()->Size(), s.messages) << "after code " << s.code;
  }
}

TEST(BlockFilterMessages, RunWithoutMessagesAnswersOneOkMessage) {
  ProbeFilter f = MakeRoot();
  f.AddMessage(1, L"");
  // With an empty list the filter adds one "Ok" message and returns it, although the status is 1
  // by now. The second call finds that message and adds no other, so the size stays 1.
  TBlockMsg* worst = f.GetWorstMessage();
  ASSERT_NE(worst, nullptr);
  EXPECT_EQ(worst->IOState, 0);
  EXPECT_EQ(worst->Text.GetText(), L"Ok");
  f.GetWorstMessage();
  EXPECT_EQ(f.GetMessages()->Size(), 1u);
}

// Two messages share the highest code 1009. The search must keep the first of them and not move on
// to the equal one, as the earliest fault is usually the cause of the later ones.
TEST(BlockFilterMessages, WorstMessageIsTheEarliestOfTheHighestCode) {
  ProbeFilter f = MakeRoot();
  f.AddMessage(100, L"a");
  f.AddMessage(1009, L"first");
  f.AddMessage(1009, L"second");
  f.AddMessage(1003, L"c");
  EXPECT_EQ(f.GetWorstMessage()->Details.GetText(), L"first");
}

TEST(BlockFilterMessages, EveryCodeCarriesItsFixedText) {
  const std::pair<std::int16_t, const wchar_t*> table[] = {
      {99, L"General warning."},
      {100, L"Block too short or name of value not found."},
      {101, L"Block too long, not all data read."},
      {102, L"Value has not the expected type."},
      {103, L"Data validation reports at least one incorrect item!"},
      {999, L"General Error."},
      {1000, L"The File was created with a different preview version and cannot be processed"},
      {1001, L"Software version is lower than needed for this file."},
      {1002, L"File version is lower than needed for this software."},
      {1003, L"Element to be read overlaps end of block."},
      {1004, L"(No error text.)"},
      {1005, L"(No error text.)"},
      {1006, L"XML section contains no text for the value."},
      {1007, L"Wrong file ID."},
      {1008, L"CRC check failed."},
      {1009, L"File shorter than block size."},
      {1010, L"Internal hardware database is not compatible with the file"},
      {1011, L"Internal hardware database misses description for project data!"},
      {1012, L"A block object instance is required!"},
      {1013, L"The data stream contains an unsupported object."},
      {1014, L"(No error text.)"},
      {2000, L"(No error text.)"},
  };
  // A new filter per code keeps its message at index 0. Codes without a text of their own give
  // "(No error text.)", including 2000, which lies beyond the listed range.
  for (const auto& [code, text] : table) {
    ProbeFilter f = MakeRoot();
    f.AddMessage(code, L"d");
    ASSERT_EQ(f.GetMessages()->Size(), 1u) << code;
    EXPECT_EQ((*f.GetMessages())[0]->Text.GetText(), text) << code;
  }
}

TEST(BlockFilterMessages, MessageTextAndListing) {
  ProbeFilter f = MakeRoot();
  std::wstring empty;
  // An empty list still writes a line, so the text never looks as if the listing had failed.
  f.GetMessagesText(empty);
  EXPECT_EQ(empty, L"\nNO messages from blockfilter.");

  f.AddMessage(1007, L"");
  // Listed between two real messages, so a trace of it would shift the numbering: the message with
  // code 100 must come out as number 2.
  f.AddMessage(-5, L"");  // below the status, below 99: nothing
  f.AddMessage(100, L"Name missing");
  EXPECT_EQ((*f.GetMessages())[0]->GetMessageText(),
            L": 1007 (Wrong file ID.)\n\nDetails:\n\n(no further information)");
  // The listing is appended to the text already in the string, and its numbers start at 1.
  std::wstring listing = L"start";
  f.GetMessagesText(listing);
  EXPECT_EQ(listing,
            L"start\n1 - : 1007 (Wrong file ID.)\n\nDetails:\n\n(no further information)"
            L"\n2 - : 100 (Block too short or name of value not found.)\n\nDetails:\n\nName "
            L"missing");
}

// The details hold at most 255 characters. Of the 300 given, the rest is dropped without an error.
TEST(BlockFilterMessages, LongDetailsAreCutToTheirCapacity) {
  ProbeFilter f = MakeRoot();
  f.AddMessage(999, std::wstring(300, L'x'));
  EXPECT_EQ((*f.GetMessages())[0]->Details.GetText().size(), 255u);
}

TEST(BlockFilterMessages, MessagesAreBlockObjectsOfTheFiltersOwnVector) {
  ProbeFilter f = MakeRoot();
  BlockMsgList* list = f.GetMessages();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(std::wstring(list->GetQualifiedClassName()), L"Bo_ns::TBOVector<Bo_ns::TBlockMsg,0,0>");
  EXPECT_EQ(std::wstring(list->GetElemName()), L"BlockMsg");
  // Parent and ID are asked through the interface, the way other code sees a block object. The
  // list has no parent, and a message has the list as its parent.
  IBlockObject* listObject = list;
  EXPECT_EQ(listObject->GetParent(), nullptr);
  EXPECT_EQ(listObject->GetID(), 0u);
  f.AddMessage(1003, L"d");
  TBlockMsg* message = (*list)[0];
  ASSERT_NE(message, nullptr);
  IBlockObject* messageObject = message;
  EXPECT_EQ(messageObject->GetParent(), listObject);
  EXPECT_EQ(messageObject->GetID(), 0u);
  EXPECT_EQ(f.GetWorstMessage(), message);
}

TEST(BlockFilterMessages, AppendingAnotherListCopiesEveryFieldInFull) {
  ProbeFilter from = MakeRoot();
  ProbeFilter to = MakeRoot();
  // Longer than the 127 characters a wide stream form of the strings would keep.
  const std::wstring details(200, L'\x20AC');
  from.SetValueName(L"Name");
  from.AddMessage(1009, details);
  from.AddMessage(99, L"w");
  to.AddMessage(100, L"own");
  AppendBlockMessages(to.GetMessages(), from.GetMessages());
  // Appending a list to itself would double it while it is being walked, so it has to do nothing.
  // The size of 3 checked below is one own message and two copied ones.
  AppendBlockMessages(to.GetMessages(), to.GetMessages());  // one list: nothing
  AppendBlockMessages(to.GetMessages(), nullptr);
  BlockMsgList& list = *to.GetMessages();
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list[1]->IOState, 1009);
  EXPECT_EQ(list[1]->Text.GetText(), L"File shorter than block size.");
  EXPECT_EQ(list[1]->Context.GetText(), L":Name");
  EXPECT_EQ(list[1]->Details.GetText(), details);
  // The copy of the second message is compared by its whole text, which covers code, text and
  // details together.
  EXPECT_EQ(list[2]->GetMessageText(), (*from.GetMessages())[1]->GetMessageText());
  // The worst message of the target is now a copied one, since 1009 is higher than its own 100;
  // the source keeps its two messages.
  EXPECT_EQ(to.GetWorstMessage(), list[1]);
  EXPECT_EQ(from.GetMessages()->Size(), 2u);
}

// ---- contexts and sub-filters -------------------------------------------------------------

TEST(BlockFilterContext, SubFilterContextKeepsLettersAndDigitsOfTheBlockName) {
  ProbeFilter root = MakeRoot();
  EXPECT_EQ(root.GetContext(), L":");
  ProbeFilter sub(static_cast<TBlockFilter*>(&root));
  // The space and the '#' fall away, so "Mixer #1" gives "Mixer1". The context of the parent comes
  // first and the value name last.
  sub.SetBlockName(L"Mixer #1");
  sub.SetValueName(L"Name");
  EXPECT_EQ(sub.GetContext(), L":Mixer1:Name");
  EXPECT_EQ(sub.GetValueName(), L"Name");

  // Messages of a sub-filter land in the root's list, with the sub-filter's context.
  sub.AddMessage(1003, L"");
  // The status belongs to the filter that met the fault, while the list is shared: the sub-filter
  // stands at 1003, the root still at 0.
  EXPECT_EQ(sub.GetResult(), 1003);
  EXPECT_EQ(root.GetResult(), 0);
  ASSERT_EQ(root.GetMessages()->Size(), 1u);
  EXPECT_EQ((*root.GetMessages())[0]->Context.GetText(), L":Mixer1:Name");
}

TEST(BlockFilterSubFilter, TakesTheParentsRunStateAndSharesItsKeys) {
  Platform::MemoryStream stream(std::vector<std::uint8_t>(10, 0));
  TBlockFilterVersion v;
  v.fileVersion = 0x09016400;
  v.fileVersionRead = 0x09000000;
  v.useProgressMonitor = true;
  ProbeFilter root(&stream, 0x42, &v);
  root.SetDirection(BF_DIR_READ);
  // Counted before the sub-filter is made, so the sub-filter starts at 7. It then adds 3, and its
  // delta is 10 - 7 = 3.
  root.AddObjectCount(7);
  root.ExpectListEnd();
  stream.SetPosition(6);

  TBlockFilter* sub = nullptr;
  // Called after the root has its direction, flags and counts, because the sub-filter takes them
  // over when it is made.
  root.BeginSubBlock(sub, L"Values", nullptr, nullptr, false, -1, false);
  auto* s = static_cast<ProbeFilter*>(sub);
  EXPECT_EQ(s->GetParent(), &root);
  EXPECT_EQ(s->GetDepth(), 1);
  EXPECT_EQ(s->GetFlags(), 0x42u);
  EXPECT_EQ(s->GetDirection(), BF_DIR_READ);
  EXPECT_EQ(s->GetStream(), &stream);
  EXPECT_EQ(s->GetStreamedKeys(), root.GetStreamedKeys());
  EXPECT_EQ(s->GetVersions()->fileVersionRead, 0x09000000u);
  // The record's flag travels with the versions; the filter's own flag is the parent's.
  EXPECT_TRUE(s->GetVersions()->useProgressMonitor);
  EXPECT_FALSE(s->GetUseProgressMonitor());
  EXPECT_EQ(s->GetObjectCount(), 7u);
  EXPECT_EQ(s->GetStartObjectCount(), 7u);
  s->AddObjectCount(3);
  EXPECT_EQ(s->GetObjectCountDelta(), 3u);
  EXPECT_EQ(s->GetMessages(), root.GetMessages());
  // The sub-filter starts with a clean status of its own.
  EXPECT_EQ(s->GetResult(), 0);
  // Releases the sub-filter, so s must not be used after this line.
  root.EndSubBlock(sub, 0);
  EXPECT_EQ(sub, &root);
}

TEST(BlockFilterOpen, ResetsTheRunAndKeepsTheFileID) {
  Platform::MemoryStream a, b;
  ProbeFilter f(&a, 0x02, nullptr);
  // Everything set from here to the call of Open is left over from an earlier run. Status,
  // direction, messages and streamed keys must be gone afterwards, while the file ID stays.
  f.SetFileID(L"QP9");
  f.SetDirection(BF_DIR_READ);
  f.AddMessage(1008, L"");
  f.ExpectListEnd();
  // The stream's address serves merely as a place to remember; the set looks at the address and
  // not at what lies there.
  f.GetStreamedKeys()->Add(&a);
  TBlockFilterVersion v;
  v.lowestReadableVersion = 0x08020400;
  f.Open(&b, 0x42, &v);
  EXPECT_EQ(f.GetStream(), &b);
  EXPECT_EQ(f.GetFlags(), 0x42u);
  EXPECT_EQ(f.GetResult(), 0);
  EXPECT_EQ(f.GetDirection(), BF_DIR_NONE);
  EXPECT_EQ(f.GetMessages()->Size(), 0u);
  EXPECT_TRUE(f.GetStreamedKeys()->Empty());
  EXPECT_EQ(f.GetVersions()->lowestReadableVersion, 0x08020400u);
  EXPECT_EQ(f.GetFileID(), L"QP9");
}

// The set of a run's streamed places tells every byte address apart, across page boundaries and
// between pages asked in turn, and counts each place once.
TEST(BlockFilterStreamedKeys, EveryByteIsItsOwnPlaceAcrossPages) {
  TStreamedKeys keys;
  // Far apart and side by side, across the boundary of a 4 KB page, with the top and null ends.
  std::vector<std::uintptr_t> places;
  // Each base gives three neighbours. 0x7FFF00000FFE runs over 0xFFE and 0xFFF into the next page,
  // and the last base ends at the highest address. With null added later that makes ten places.
  for (std::uintptr_t base : {std::uintptr_t{0x10000}, std::uintptr_t{0x7FFF'0000'0FFE},
                              ~std::uintptr_t{0} - 2})
    for (std::uintptr_t offset = 0; offset < 3; ++offset) places.push_back(base + offset);
  places.push_back(0);
  const auto at = [](std::uintptr_t address) { return reinterpret_cast<const void*>(address); };
  // Before place i is added, exactly the places before it may be found. Adding answers true the
  // first time and false the second, and the size grows by one for the two calls.
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = 0; j < places.size(); ++j)
      EXPECT_EQ(keys.Contains(at(places[j])), j < i) << i << " " << j;
    EXPECT_TRUE(keys.Add(at(places[i])));
    EXPECT_FALSE(keys.Add(at(places[i])));
    EXPECT_EQ(keys.Size(), i + 1);
  }
  // Asked in turn between pages, each answer stays its page's own.
  for (int round = 0; round < 2; ++round)
    for (std::uintptr_t address : places) {
      EXPECT_TRUE(keys.Contains(at(address)));
      // The same offset one page further on, which was not added. An answer taken from the page
      // asked last would be wrong here. For the top addresses the sum wraps round to the lowest
      // page, where just 0 was added.
      EXPECT_FALSE(keys.Contains(at(address + 0x1000))) << std::hex << address;
    }
  EXPECT_FALSE(keys.Empty());
}

// Keys off the bitmaps' grid (16-bit words, single bytes) in numbers that make their table grow
// many times: each counts once, and a neighbour never streamed is not taken for one.
TEST(BlockFilterStreamedKeys, ManyKeysOffTheGridStayApart) {
  TStreamedKeys keys;
  const auto at = [](std::uintptr_t address) { return reinterpret_cast<const void*>(address); };
  std::vector<std::uintptr_t> places;
  // The places are 24 bytes apart with a shift of 2 to 6, for example 2, 27 and 52 above the base.
  // A probe 12 bytes further lies at 14 to 18 within its step of 24, so it cannot meet another
  // place.
  for (std::uintptr_t i = 0; i < 20000; ++i) places.push_back(0x5550'0000 + 24 * i + 2 + i % 5);
  for (std::uintptr_t place : places) EXPECT_TRUE(keys.Add(at(place)));
  // Runs after all places are in, so it also shows that none was lost while the table grew.
  for (std::uintptr_t place : places) {
    EXPECT_FALSE(keys.Add(at(place)));
    ASSERT_TRUE(keys.Contains(at(place)));
    ASSERT_FALSE(keys.Contains(at(place + 12))) << std::hex << place;
  }
  EXPECT_EQ(keys.Size(), places.size());
}

// ---- versions -----------------------------------------------------------------------------

TEST(BlockFilterVersions, ComparisonsIgnoreBit0x40AndFailWithoutAHeader) {
  const std::uint32_t v9_1_100 = MakeVersionWord(9, 1, 100, 0);
  ProbeFilter none = MakeRoot();
  // Without a file version each comparison answers false, even "at least 0". Code that asks for an
  // old version therefore cannot take the negation of one comparison for another.
  for (std::int64_t arg : {0LL, 1LL, 0x09016400LL, 0xFFFFFFFFLL}) {
    EXPECT_FALSE(none.IsFileVersionLower(arg));
    EXPECT_FALSE(none.IsFileVersionHigher(arg));
    EXPECT_FALSE(none.IsFileVersionEqual(arg));
    EXPECT_FALSE(none.IsFileVersionAtLeast(arg));
    EXPECT_FALSE(none.IsFileVersionInRange(0, arg));
  }

  // Bit 0x40 is ignored on either side, in the file's version and in the argument. Version 9.2.0
  // is above 9.1.100 and 8.99.0 below it, since the leading part decides before the later ones.
  struct Case {
    std::uint32_t file;
    std::int64_t arg;
    bool lower, higher, equal, atLeast;
  };
  const Case cases[] = {
      {v9_1_100 | 0x40, v9_1_100, false, false, true, true},
      {v9_1_100, v9_1_100 | 0x40, false, false, true, true},
      {v9_1_100, MakeVersionWord(9, 2, 0, 0), true, false, false, false},
      {v9_1_100, MakeVersionWord(8, 99, 0, 0), false, true, false, true},
      // Only the low 32 bits of the argument are a version.
      {v9_1_100, (std::int64_t{1} << 40) | v9_1_100, false, false, true, true},
  };
  for (const Case& c : cases) {
    ProbeFilter f = MakeRoot();
    f.GetVersions()->fileVersionRead = c.file;
    EXPECT_EQ(f.IsFileVersionLower(c.arg), c.lower) << std::hex << c.file << " " << c.arg;
    EXPECT_EQ(f.IsFileVersionHigher(c.arg), c.higher) << std::hex << c.file << " " << c.arg;
    EXPECT_EQ(f.IsFileVersionEqual(c.arg), c.equal) << std::hex << c.file << " " << c.arg;
    EXPECT_EQ(f.IsFileVersionAtLeast(c.arg), c.atLeast) << std::hex << c.file << " " << c.arg;
  }

  // The range includes its lower end and excludes its upper end: between 8.0.0 and 9.0.0, version
  // 8.2.4 and 8.0.0 itself are inside, and 9.0.0 is not.
  ProbeFilter r = MakeRoot();
  const std::int64_t low = MakeVersionWord(8, 0, 0, 0), high = MakeVersionWord(9, 0, 0, 0);
  r.GetVersions()->fileVersionRead = MakeVersionWord(8, 2, 4, 0);
  EXPECT_TRUE(r.IsFileVersionInRange(low, high));
  r.GetVersions()->fileVersionRead = MakeVersionWord(9, 0, 0, 0);
  EXPECT_FALSE(r.IsFileVersionInRange(low, high));
  r.GetVersions()->fileVersionRead = MakeVersionWord(8, 0, 0, 0);
  EXPECT_TRUE(r.IsFileVersionInRange(low, high));
}

// ---- streams from file names --------------------------------------------------------------

class BlockFilterFile : public ::testing::Test {
 protected:
  // The directory name contains the random seed and the name of the test, which keeps the tests of
  // one run out of each other's files.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qrb-bf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    path_ = dir_ / "data.bin";
    // The temporary stream is closed at the end of this statement, so the three bytes are on disk
    // before a filter opens the file.
    std::ofstream(path_, std::ios::binary) << "abc";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_, path_;
};

// Making the filter opens nothing, and the stream is null again after the read, so the file is
// held just during the call.
TEST_F(BlockFilterFile, OpensOnlyAtTheFirstReadAndClosesAfterEach) {
  ProbeFilter f(path_.wstring(), 0, nullptr);
  EXPECT_EQ(f.GetStream(), nullptr);
  EXPECT_EQ(f.Read(L"X", nullptr), 0);
  EXPECT_EQ(f.lastRead, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(f.GetStream(), nullptr);
}

TEST_F(BlockFilterFile, FirstCallModeKeepsTheFileOpenAndThePosition) {
  ProbeFilter f(path_.wstring(), BF_MODE_FIRST_CALL, nullptr);
  f.Read(L"X", nullptr);
  ASSERT_NE(f.GetStream(), nullptr);
  // Three bytes were read and the file stayed open at its end. If the second call opened it anew,
  // it would read "abc" again instead of nothing.
  EXPECT_EQ(f.GetStream()->Position(), 3);
  // The second call goes on where the first stopped.
  f.Read(L"X", nullptr);
  EXPECT_TRUE(f.lastRead.empty());
}

TEST_F(BlockFilterFile, MissingFileIsAFailureWithAMessage) {
  ProbeFilter f((dir_ / "none.bin").wstring(), 0, nullptr);
  // The constructor accepts a missing file. The failure appears at the first read, as a message
  // with an error code, and no stream is left behind.
  EXPECT_GE(f.Read(L"X", nullptr), BF_FIRST_ERROR);
  EXPECT_EQ(f.GetStream(), nullptr);
}

TEST_F(BlockFilterFile, DumpStreamWritesTheWholeStreamAndKeepsThePosition) {
  Platform::MemoryStream s(std::vector<std::uint8_t>{1, 2, 3, 4});
  // Half-way through the stream, so a dump that began at the position would write two bytes
  // instead of four.
  s.SetPosition(2);
  ProbeFilter f(&s, 0, nullptr);
  f.DumpStream((dir_ / "dump.bin").wstring());
  EXPECT_EQ(std::filesystem::file_size(dir_ / "dump.bin"), 4u);
  EXPECT_EQ(s.Position(), 2);
  ProbeFilter none = MakeRoot();
  none.DumpStream((dir_ / "none.bin").wstring());  // logs, writes nothing
  EXPECT_FALSE(std::filesystem::exists(dir_ / "none.bin"));
}

// ---- block search -------------------------------------------------------------------------

TEST(BlockFilterFindBlock, FindsAChildByIDOrReturnsToTheSearchStart) {
  // Blocks 5 (2 bytes), 7 (1 byte), 9 (0 bytes).
  Platform::MemoryStream s(std::vector<std::uint8_t>{5, 2, 0xA, 0xB, 7, 1, 0xC, 9, 0});
  // The blocks start at 0, 4 and 7: 5 takes 2 + 2 bytes, 7 takes 2 + 1 and 9 takes 2 + 0. The
  // block size of 9 set below is where the search ends.
  ProbeFilter f(&s, 0, nullptr);
  f.blockSize = 9;
  struct Case {
    std::uint32_t id;
    bool found;
    std::int64_t position;
  };
  const Case cases[] = {{0, true, 0}, {5, true, 0}, {7, true, 4}, {9, true, 7}, {8, false, 0}};
  for (const Case& c : cases) {
    // Position 3 lies inside the first block. The expected positions show that the search begins
    // at the start of the block and not at the current place; ID 0 accepts the first child, and
    // the unknown ID 8 returns to 0.
    s.SetPosition(3);
    EXPECT_EQ(f.FindBlock(c.id), c.found) << c.id;
    EXPECT_EQ(s.Position(), c.position) << c.id;
  }
}

TEST(BlockFilterFindBlock, AFoundBlockEndsAnEarlierEndOfBlockButNoOtherStatus) {
  Platform::MemoryStream s(std::vector<std::uint8_t>{5, 2, 0xA, 0xB, 7, 1, 0xC});
  ProbeFilter f(&s, 0, nullptr);
  f.blockSize = 7;
  struct Case {
    std::int16_t before;
    std::uint32_t id;
    std::int16_t after;
  };
  // Finding block 7 turns "end of block" back into OK, because there is something to read again.
  // The missing block 8 leaves it, and 103 stays, as a found block does not undo a fault.
  const Case cases[] = {
      {BF_END_OF_BLOCK, 7, BF_OK}, {BF_END_OF_BLOCK, 8, BF_END_OF_BLOCK}, {103, 7, 103}};
  for (const Case& c : cases) {
    f.ForceStatus(c.before);
    f.FindBlock(c.id);
    EXPECT_EQ(f.GetResult(), c.after) << c.before << " " << c.id;
  }
}

// ---- progress -----------------------------------------------------------------------------

struct ProgressLog {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
  // A static function with an untyped target, as the progress callback is a pair of object and
  // function; target must be the ProgressLog given to SetProgress.
  static void Report(void* target, TBlockFilter*, std::uint32_t total, std::uint32_t position) {
    static_cast<ProgressLog*>(target)->calls.emplace_back(total, position);
  }
};

TEST(BlockFilterProgress, ReportsOncePerIntervalWithTheRightFigures) {
  Platform::MemoryStream s(std::vector<std::uint8_t>(50, 0));
  // In the read direction the report gives the size and position of the stream, here 50 and 20.
  s.SetPosition(20);
  ProgressLog log;
  ProbeFilter f(&s, 0, nullptr);
  f.SetProgress({&log, &ProgressLog::Report}, 200);
  EXPECT_EQ(f.GetProgressInterval(), 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));  // past any earlier report
  f.SetDirection(BF_DIR_READ);
  f.StepProgress();
  f.StepProgress();  // within the interval: no report
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0], std::make_pair(50u, 20u));

  // Waits longer than the interval of 200 ms, without which the next step would go unreported like
  // the second one above.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  f.SetDirection(BF_DIR_WRITE);
  // When writing, the final size is unknown: the total is 0 and the position is the number of
  // objects, 4.
  f.AddObjectCount(4);
  f.StepProgress();
  ASSERT_EQ(log.calls.size(), 2u);
  EXPECT_EQ(log.calls[1], std::make_pair(0u, 4u));

  ProbeFilter noStream = MakeRoot();
  noStream.SetProgress({&log, &ProgressLog::Report}, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  // This filter has no stream, and the step adds no report although more than 200 ms have passed;
  // the log stays at two.
  noStream.StepProgress();
  EXPECT_EQ(log.calls.size(), 2u);
}

// ---- the recording filter -----------------------------------------------------------------

// Values in "Values", then a list of child elements that it creates while reading, as the
// object vectors do.
class ListNode : public TBlockObject {
 public:
  ListNode(IBlockObject* parent, std::uint32_t id) : TBlockObject(parent, id, false, 0) {}
  ~ListNode() override = default;
  const wchar_t* GetQualifiedClassName() override { return L"ListNode"; }
  // Writing and reading share the group of values and part at the list. Writing streams the
  // elements it has, while reading makes them one by one until the status says stop.
  void DoIOObject(TBlockFilter* filter) override {
    TBlockFilter* f = filter;
    BeginIO(f, L"Values", 1, 0, -1, false);
    f->DoIOUInt16(L"Word", &word);
    f->DoIOInt64(L"Big", &big);
    f->DoIODouble(L"Real", &real);
    f->DoIOBool(L"Flag", &flag);
    f->DoIOWChar(L"Char", &ch);
    f->DoIOValue(L"Label", &label, nullptr);
    f->DoIOStream(L"*Stream", &bytes);
    EndIO(f);
    filter->BeginValueList();
    if (filter->GetDirection() == BF_DIR_WRITE) {
      for (auto& e : elems) {
        IBlockObject* p = e.get();
        filter->DoIONamedBO(L"Elem", &p, 0);
      }
      return;
    }
    // Elements from before the read are dropped, so reading into a used node does not append to
    // them.
    elems.clear();
    std::int16_t status = 0;
    // Status 0 means that more follows, and 1 that this element was the last of the block, which
    // is kept before the loop ends. Status 3 means that no element was read, so the one just made
    // is discarded; a node without children ends this way at its first call.
    while (status < 1) {
      // The element must exist before the call, as the filter fills the object it is given. It
      // starts with ID 0 and takes its ID from the stream.
      auto e = std::make_unique<ListNode>(nullptr, 0);
      IBlockObject* p = e.get();
      status = filter->DoIONamedBO(L"Elem", &p, 0);
      if (status < 3) elems.push_back(std::move(e));
    }
  }
  std::uint16_t word = 0;
  std::int64_t big = 0;
  double real = 0;
  bool flag = false;
  wchar_t ch = 0;
  QrbTest::TextBlockValue label;
  Platform::MemoryStream bytes;
  std::vector<std::unique_ptr<ListNode>> elems;
};

class RecordingFilterTest : public ::testing::Test {
 protected:
  // Each test sets the library up and takes it down again, so neither depends on what the other
  // one registered.
  void SetUp() override { InitQRBData(); }
  void TearDown() override { DeinitQRBData(); }
};

TEST_F(RecordingFilterTest, RecordsEveryOperationInOrderAndReplaysItIntoANewTree) {
  ListNode src(nullptr, 4);
  src.word = 0x1234;
  // Below the 32-bit range, so a value cut to 32 bits on the way would not come back equal.
  src.big = -5000000000LL;
  src.real = 2.5;
  src.flag = true;
  src.ch = L'Z';
  src.label.text = L"Main";
  src.bytes.Write("\x01\xFF", 2);
  for (std::uint32_t id : {10u, 11u}) {
    src.elems.push_back(std::make_unique<ListNode>(nullptr, id));
    src.elems.back()->word = static_cast<std::uint16_t>(id);
  }

  QrbTest::RecordingFilter rec;
  EXPECT_EQ(rec.Write(L"ROOT", &src), 0);
  const auto& ops = rec.Ops();
  ASSERT_GE(ops.size(), 12u);
  // The operations follow DoIOObject: the object, its group, then the values from index 2 on. Word
  // 0x1234 is recorded as decimal 4660, the flag as 1 and the two stream bytes as the hex text
  // 01FF.
  EXPECT_EQ(ops[0].kind, QrbTest::OpKind::BeginBO);
  EXPECT_EQ(ops[0].id, 4u);
  EXPECT_EQ(ops[1].kind, QrbTest::OpKind::BeginSubBlock);
  EXPECT_EQ(ops[1].name, L"Values");
  EXPECT_EQ(ops[1].id, 1u);
  EXPECT_EQ(ops[2].value, L"4660");
  EXPECT_EQ(ops[3].value, L"-5000000000");
  EXPECT_EQ(ops[5].value, L"1");
  EXPECT_EQ(ops[7].value, L"Main");
  EXPECT_EQ(ops[8].value, L"01FF");
  // One for the root and one for each of the two elements.
  EXPECT_EQ(rec.OpsOfKind(QrbTest::OpKind::BeginBO).size(), 3u);

  // Starts with ID 0 and empty fields, so whatever it holds afterwards came from the replay, its
  // ID 4 included.
  ListNode dst(nullptr, 0);
  QrbTest::RecordingFilter replay(ops);
  EXPECT_EQ(replay.Read(L"ROOT", &dst), 0) << replay.Dump();
  EXPECT_EQ(dst.GetID(), 4u);
  EXPECT_EQ(dst.word, 0x1234);
  EXPECT_EQ(dst.big, -5000000000LL);
  EXPECT_EQ(dst.real, 2.5);
  EXPECT_TRUE(dst.flag);
  EXPECT_EQ(dst.ch, L'Z');
  EXPECT_EQ(dst.label.text, L"Main");
  EXPECT_EQ(dst.bytes.Bytes(), (std::vector<std::uint8_t>{0x01, 0xFF}));
  ASSERT_EQ(dst.elems.size(), 2u) << replay.Dump();
  EXPECT_EQ(dst.elems[1]->GetID(), 11u);
  EXPECT_EQ(dst.elems[1]->word, 11);
  // Operations left over would mean that reading took a different path through the object than
  // writing did.
  EXPECT_EQ(replay.Consumed(), ops.size());
}

TEST_F(RecordingFilterTest, ReplayAnswersTheStatusWordsOfAStream) {
  using QrbTest::OpKind;
  using QrbTest::RecordedOp;
  std::vector<RecordedOp> script = {QrbTest::MakeOp(OpKind::UInt32, L"A", L"7"),
                                    QrbTest::MakeOp(OpKind::UInt32, L"B", L"8")};
  QrbTest::RecordingFilter r(script);
  std::uint32_t a = 0, b = 0, c = 0;
  EXPECT_EQ(r.DoIOUInt32(L"A", &a), 0);
  EXPECT_EQ(r.DoIOUInt32(L"B", &b), 1);  // the last value of the block
  // Announces a list, so running out of values counts as its end: status 3, with the result still
  // 0. The announcement holds for one call, and the next one for a missing value is a fault with
  // code 100.
  r.ExpectListEnd();
  EXPECT_EQ(r.DoIOUInt32(L"C", &c), 3);  // the announced list ends
  EXPECT_EQ(r.GetResult(), 0);
  EXPECT_EQ(r.DoIOUInt32(L"C", &c), 100);
  EXPECT_EQ(r.GetWorstMessage()->IOState, 100);
  EXPECT_EQ(a, 7u);
  EXPECT_EQ(b, 8u);

  // A child asked for by ID that the next block does not carry is left unread.
  std::vector<RecordedOp> blocks = {QrbTest::MakeOp(OpKind::BeginBO, L"Child", L"", 5),
                                    QrbTest::MakeOp(OpKind::EndBO, L"Child")};
  QrbTest::RecordingFilter r2(blocks);
  IBlockObject* none = nullptr;
  // The next block carries ID 5, so asking for 6 gives 2 and leaves it in place. The following
  // call with 5 still finds it and answers 1, as it is the last one; the object pointer is null in
  // both calls.
  EXPECT_EQ(r2.DoIONamedBO(L"Child", &none, 6), 2);
  EXPECT_EQ(r2.DoIONamedBO(L"Child", &none, 5), 1);
}

}  // namespace
