// Talkback members, the talkback matrix and the talkback system of a project of real devices of
// the sample database: numbers, rows and columns, the references a removed member leaves, the
// key states of the matrix, the import of members, the change of the matrix device with its
// questions, the key colours and what the system streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "support/BlockFormats.h"
#include "support/MessageBoxRecorder.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

struct TBScope {
  // As masters the two fader modules hold their part's keys, the talk keys among them, themselves.
  TBScope() : device(s.AddSampleDevice(L"Hall")) {
    // A unit that is not found, or is not a TIOUnit, is passed over without a failure. Tests that
    // need talk keys therefore assert on the size of TalkKeys() first or index it with at().
    for (std::uint32_t id : {21u, 22u})
      if (auto* unit = dynamic_cast<TIOUnit*>(device->GetIOUnit(id)))
        unit->SetPropertyUInt8(L"PFader", PFADER_MASTER);
  }
  // Null when there is no project or no global data, and Matrix() passes that null on. Add, Member
  // and Entries use the matrix unchecked, so they need a scope whose project was set up.
  TTalkbackSystem* System() {
    IGlobalData* global = s.Project() ? s.Project()->GetGlobalData() : nullptr;
    return global ? dynamic_cast<TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
  }
  TTalkbackMatrix* Matrix() { return System() ? System()->Matrix() : nullptr; }
  // Returns null when the list makes no member, which the test of the member limit relies on. An
  // empty label leaves the member with the label it got on insertion.
  TTalkbackMember* Add(const std::wstring& label = std::wstring()) {
    auto* member = dynamic_cast<TTalkbackMember*>(Matrix()->Members().InsertNewObject(-1));
    if (member && !label.empty()) member->SetLabel(label);
    return member;
  }
  // The index is the position in the list from 0, not the member's number. The two drift apart
  // after a removal: with members 1 to 4, deleting index 1 leaves number 3 at index 1.
  TTalkbackMember* Member(std::uint32_t index) { return Matrix()->MemberAt(index); }
  std::uint32_t DeviceNumber(IBaseDevice* of) { return of->AsMPO()->AsBO()->GetID(); }
  // True only when the property reports a change, so a refused device fails the caller's
  // assertion. A null device writes 0 as the device number.
  bool UseDevice(IBaseDevice* of) {
    return System()->SetPropertyUInt32(L"MatrixDeviceID", of ? DeviceNumber(of) : 0) ==
           PROP_SET_CHANGED;
  }
  // The project's keys with the talkback function.
  std::vector<IQRBPropertyManager*> TalkKeys() {
    // The keys come in the order of the project's key list, and a project without a key list gives
    // an empty vector. The tests pick their keys by position, so they must check the count before
    // they index.
    std::vector<IQRBPropertyManager*> keys;
    TMPObjectVec* all = s.Project()->GetKeys();
    for (std::uint32_t i = 0; all && i < all->Size(); ++i)
      if (auto* key = dynamic_cast<IKey*>(all->GetByIndex(i)); key && key->HasFunctionClass(L"TB"))
        keys.push_back(key->AsMPO()->AsPM());
    return keys;
  }
  // Every entry byte, row by row.
  std::vector<std::vector<int>> Entries() {
    std::vector<std::vector<int>> rows;
    // Rows and columns are both counted from the members, not from the stored entries, so the
    // result is square by construction. A test of the stored size has to ask Entries() of the
    // matrix itself.
    const std::uint32_t n = Matrix()->Members().Size();
    for (std::uint32_t r = 0; r < n; ++r) {
      rows.emplace_back();
      for (std::uint32_t c = 0; c < n; ++c) rows.back().push_back(Matrix()->GetEntry(r, c));
    }
    return rows;
  }
  // Declared before device, because members are built in this order and the initialiser of device
  // already calls s.
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
};

// Takes member numbers, while the matrix calls take indexes: a key from 1 to 2 belongs to entry
// (0, 1).
void Connect(IQRBPropertyManager* key, std::uint32_t from, std::uint32_t to) {
  key->SetPropertyUInt32(L"TBSrc", from);
  key->SetPropertyUInt32(L"TBDest", to);
}

// Gives the value of the first operation with that name, compared without regard to case. The "?"
// for a name that was not written differs from every value the callers expect, so a missing
// setting fails the comparison.
std::wstring TalkbackWrittenValue(IBlockObject* object, const std::wstring& name) {
  QrbTest::RecordingFilter filter(BF_DIR_WRITE);
  filter.Write(L"Object", object);
  for (const QrbTest::RecordedOp& op : filter.Ops())
    if (Platform::ToUpper(op.name) == Platform::ToUpper(name)) return op.value;
  return L"?";
}

}  // namespace

TEST(TalkbackMember, InsertionNumbersTheMemberAndKeepsTheMatrixSquare) {
  TBScope t;
  ASSERT_NE(t.System(), nullptr);
  // Without a matrix device a member provides no signals.
  TTalkbackMember* first = t.Add(L"Studio");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetLogicProviderCount(0), 0u);
  EXPECT_EQ(first->GetAudioIDProviderCount(), 0u);
  EXPECT_EQ(first->GetTypeName(), L"Talk\\back\\");
  ASSERT_TRUE(t.UseDevice(t.device));
  EXPECT_EQ(first->GetMatrixDevice(), static_cast<IBaseDevice*>(t.device));
  EXPECT_EQ(first->GetLogicProviderCount(0), 2u);
  EXPECT_EQ(first->GetAudioIDProviderCount(), 1u);
  ASSERT_NE(t.Add(L"Control"), nullptr);
  // Both connections are made while the matrix is 2 x 2. Growing to 3 x 3 must keep each at its
  // row and column; copying the four entries on as one flat run 0, 1, 1, 0 would put the second
  // one at (0, 2).
  t.Matrix()->ToggleConnection(0, 1);
  t.Matrix()->ToggleConnection(1, 0);
  TTalkbackMember* third = t.Add(L"Booth");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetID(), 3u);
  EXPECT_EQ(t.Entries(), (std::vector<std::vector<int>>{{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}));
  // The signals are the device's, each at an address of its own.
  EXPECT_EQ(third->GetLogicProvider(0, 0)->GetType(), 21u);
  EXPECT_EQ(third->GetLogicProvider(1, 0)->GetType(), 20u);
  EXPECT_EQ(third->GetLogicProvider(1, 0)->GetDevice(), static_cast<IBaseDevice*>(t.device));
  EXPECT_NE(third->SrcProvider()->GetBase(), 0u);
  EXPECT_NE(third->SrcProvider()->GetBase(), third->DestProvider()->GetBase());
  // The member offers two logic providers, at 0 and 1, so 2 is the first index past the end and
  // must give null.
  EXPECT_EQ(third->GetLogicProvider(2, 0), nullptr);
}

TEST(TalkbackMember, TheMatrixHoldsAtMost128Members) {
  TBScope t;
  ASSERT_TRUE(t.UseDevice(t.device));
  for (std::uint32_t i = 0; i < TB_MATRIX_MEMBER_LIMIT; ++i) ASSERT_NE(t.Add(), nullptr) << i;
  // A 129th member is not made; the matrix stays 128 x 128.
  EXPECT_EQ(t.Matrix()->Members().InsertNewObject(-1), nullptr);
  EXPECT_EQ(t.Matrix()->Members().Size(), 128u);
  EXPECT_EQ(t.Matrix()->Entries().Size(), 128u);
  EXPECT_EQ(t.Entries().back().size(), 128u);
  // A removal makes room again, and the new member takes the freed number.
  t.Matrix()->Members().Delete(4);
  TTalkbackMember* again = t.Add();
  ASSERT_NE(again, nullptr);
  // The numbers were given from 1 in list order, so index 4 held number 5. The list was full with
  // 1 to 128, which makes 5 the only number free.
  EXPECT_EQ(again->GetID(), 5u);
  EXPECT_EQ(t.Matrix()->Members().Size(), 128u);
  EXPECT_EQ(t.Entries().size(), 128u);
}

TEST(TalkbackMember, RemovalClearsWhatNamedItAndLeavesTheOthers) {
  TBScope t;
  ASSERT_TRUE(t.UseDevice(t.device));
  for (const wchar_t* label : {L"A", L"B", L"C", L"D"}) ASSERT_NE(t.Add(label), nullptr);
  std::vector<IVirtualMixer*> mixers;
  for (int i = 0; i < 3; ++i) mixers.push_back(t.device->AddVirtualMixer());
  for (IVirtualMixer* mixer : mixers) ASSERT_NE(mixer, nullptr);
  // The mixers name the members 2, 3 and 4 by number. Only the first of them may lose its
  // reference when member 2 goes.
  for (std::uint32_t i = 0; i < 3; ++i)
    mixers[i]->AsPM()->SetPropertyUInt32(L"TalkbackMemberID", i + 2);
  std::vector<IQRBPropertyManager*> keys = t.TalkKeys();
  ASSERT_GE(keys.size(), 3u);
  // The three keys cover the cases of a removal of member 2: it is the source, it is not involved,
  // and it is the destination. Each end of a key has to be cleared on its own, so the first key
  // keeps its destination 4.
  Connect(keys[0], 2, 4);
  Connect(keys[1], 3, 4);
  Connect(keys[2], 1, 2);
  // These are indexes: (1, 2) joins members 2 and 3 and disappears with member 2, while (2, 3)
  // joins members 3 and 4 and has to move up and left to (1, 2).
  t.Matrix()->ToggleConnection(1, 2);
  t.Matrix()->ToggleConnection(2, 3);
  // A member whose signal another one uses.
  TLogicID* redLight = GetLogicIDProperty(t.Member(3), L"RedLightLogic");
  ASSERT_NE(redLight, nullptr);
  redLight->AssignFrom(t.Member(1)->SrcProvider()->GetFirstLogicID());
  ASSERT_EQ(redLight->GetAddress(), t.Member(1)->SrcProvider()->GetFirstAddress());

  // Index 1 is member 2, the one that a mixer, two keys and a red light name.
  t.Matrix()->Members().Delete(1);
  ASSERT_EQ(t.Matrix()->Members().Size(), 3u);
  struct Case {
    const char* what;
    std::uint32_t got;
    std::uint32_t want;
  };
  // The values are read while the table is built, so it must stand after the removal. The last row
  // packs two numbers into one value: members 3 and 4 give 3 * 10 + 4 = 34.
  const Case cases[] = {
      {"the mixer of member 2", mixers[0]->AsPM()->GetPropertyUInt32(L"TalkbackMemberID"), 0},
      {"the mixer of member 3", mixers[1]->AsPM()->GetPropertyUInt32(L"TalkbackMemberID"), 3},
      {"the mixer of member 4", mixers[2]->AsPM()->GetPropertyUInt32(L"TalkbackMemberID"), 4},
      {"the source 2 of a key", keys[0]->GetPropertyUInt32(L"TBSrc"), 0},
      {"the destination 4 of that key", keys[0]->GetPropertyUInt32(L"TBDest"), 4},
      {"the source of a key from 3", keys[1]->GetPropertyUInt32(L"TBSrc"), 3},
      {"its destination", keys[1]->GetPropertyUInt32(L"TBDest"), 4},
      {"the destination 2 of a key", keys[2]->GetPropertyUInt32(L"TBDest"), 0},
      {"a red light on the member's signal", redLight->GetAddress(), 0},
      {"the numbers that stay", t.Member(1)->GetID() * 10 + t.Member(2)->GetID(), 34},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // Its row and column went; the connection of 3 to 4 stays in place.
  EXPECT_EQ(t.Entries(), (std::vector<std::vector<int>>{{0, 0, 0}, {0, 0, 1}, {0, 0, 0}}));
  // The next member takes the free number.
  TTalkbackMember* next = t.Add(L"E");
  ASSERT_NE(next, nullptr);
  // The gap left by the removal is filled before the numbering goes on, so the new member gets 2
  // and not 5, although it stands last in the list.
  EXPECT_EQ(next->GetID(), 2u);
}

TEST(TalkbackMember, AnOldFileKeepsTheFirstOfItsTwoLabels) {
  TBScope t;
  TTalkbackMember* member = t.Add(L"New");
  ASSERT_NE(member, nullptr);
  QrbTest::RecordingFilter writer(BF_DIR_WRITE);
  writer.Write(L"TBMEMBER", member);
  std::vector<QrbTest::RecordedOp> script;
  // The script is the member's own written form, with the one label operation replaced by two old
  // ones. The copies keep everything else of the recorded operation, so only name and value differ
  // for the reader.
  for (const QrbTest::RecordedOp& op : writer.Ops()) {
    if (op.name != L"ObjectLabel") {
      script.push_back(op);
      continue;
    }
    for (auto [name, text] : {std::pair{L"OldLabel1", L"A"}, std::pair{L"OldLabel2", L"B"}}) {
      QrbTest::RecordedOp old = op;
      old.name = name;
      old.value = text;
      script.push_back(old);
    }
  }
  // Guards the test itself: if the member wrote no "ObjectLabel", nothing would be replaced, the
  // sizes would be equal and the old labels would not be in the script.
  ASSERT_NE(script.size(), writer.Ops().size());
  TTalkbackMember read(&t.Matrix()->Members());
  QrbTest::RecordingFilter reader(script);
  // Set before the read, so that the version is in force while the member is read.
  reader.GetVersions()->fileVersionRead = 0x09005000;
  reader.Read(L"TBMEMBER", &read);
  EXPECT_EQ(read.GetLabel()->GetText(), L"A");
  // A current file has the object label.
  TTalkbackMember current(&t.Matrix()->Members());
  QrbTest::RecordingFilter again(writer.Ops());
  again.GetVersions()->fileVersionRead = 0x09020100;
  again.Read(L"TBMEMBER", &current);
  EXPECT_EQ(current.GetLabel()->GetText(), L"New");
}

TEST(TalkbackMatrix, EntriesFollowTheirTogglesAndTheTalkbackKeys) {
  TBScope t;
  ASSERT_TRUE(t.UseDevice(t.device));
  for (const wchar_t* label : {L"A", L"B", L"C"}) ASSERT_NE(t.Add(label), nullptr);
  TTalkbackMatrix* m = t.Matrix();
  std::vector<IQRBPropertyManager*> keys = t.TalkKeys();
  ASSERT_GE(keys.size(), 2u);

  // A connection made over priority and list flags is a connection only.
  m->TogglePriority(0, 1);
  m->ToggleListEntry(0, 1);
  EXPECT_EQ(m->GetEntry(0, 1), 0xC0);
  // Priority is 0x80 and the list flag 0x40, together 0xC0. The new connection replaces the whole
  // byte with 1 instead of adding to it; flags toggled after the connection is made are kept, as
  // 0x81 and 0xC1 in the undo test show.
  m->ToggleConnection(0, 1);
  EXPECT_EQ(m->GetEntry(0, 1), 1);

  // Keys mark the entries; running the refresh twice is running it once.
  Connect(keys[0], 1, 2);
  Connect(keys[1], 2, 3);
  m->TogglePriority(1, 2);
  m->UpdateFromKeys();
  // A copy taken after the first refresh. Entry (0, 1) went from 1 to 2 through its key, and entry
  // (1, 2) from 0x80 to 0x83, so the refresh keeps the priority bit.
  const auto once = t.Entries();
  EXPECT_EQ(once, (std::vector<std::vector<int>>{{0, 2, 0}, {0, 0, 0x83}, {0, 0, 0}}));
  m->UpdateFromKeys();
  EXPECT_EQ(t.Entries(), once);

  // Removing a key-backed connection empties the key; the refresh then leaves the entry at 0.
  m->ToggleConnection(0, 1);
  EXPECT_EQ(m->GetEntry(0, 1), 0);
  EXPECT_EQ(keys[0]->GetPropertyUInt32(L"TBSrc"), 0u);
  EXPECT_EQ(keys[0]->GetPropertyUInt32(L"TBDest"), 0u);
  m->UpdateFromKeys();
  EXPECT_EQ(m->GetEntry(0, 1), 0);
  // The second key still runs from 2 to 3, so its entry is untouched by both the removal and the
  // refresh that follows.
  EXPECT_EQ(m->GetEntry(1, 2), 0x83);

  // A key naming a member that does not exist changes nothing.
  Connect(keys[0], 1, 9);
  const auto before = t.Entries();
  m->UpdateFromKeys();
  EXPECT_EQ(t.Entries(), before);

  // The row operations.
  m->ToggleConnection(2, 0);
  m->SetListFlags(2);
  EXPECT_EQ(t.Entries()[2], (std::vector<int>{0x41, 0x40, 0x40}));
  // Only the connected entry loses its list flag, 0x41 to 0x01; the two entries without a
  // connection stay at 0x40.
  m->ClearListFlags(2);
  EXPECT_EQ(t.Entries()[2], (std::vector<int>{0x01, 0x40, 0x40}));
  m->SetListFlags(1);
  // The row held 0, 0 and 0x83 before the two calls. Afterwards the key-backed entry is 0x83 |
  // 0x40 = 0xC3, so its priority and key bits survive, and the entries without a key still carry
  // 0x40.
  m->ListFlagsFromKeys(1);
  EXPECT_EQ(t.Entries()[1], (std::vector<int>{0x40, 0x40, 0xC3}));
}

TEST(TalkbackMatrix, EditsAreUndoableStepsWithTheirNames) {
  TBScope t;
  for (const wchar_t* label : {L"A", L"B"}) ASSERT_NE(t.Add(label), nullptr);
  TUndoManager* undo = t.s.Project()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  struct Case {
    void (TTalkbackMatrix::*toggle)(std::uint32_t, std::uint32_t);
    int after;
    const wchar_t* edit;
  };
  // The rows build on each other in the same entry: 0 becomes 1, then 0x81, then 0xC1, and the
  // last toggle takes 0x40 off again. Reordering them changes the expected bytes and the undo loop
  // below.
  const Case cases[] = {{&TTalkbackMatrix::ToggleConnection, 1, L"Make"},
                        {&TTalkbackMatrix::TogglePriority, 0x81, L"Set"},
                        {&TTalkbackMatrix::ToggleListEntry, 0xC1, L"Add"},
                        {&TTalkbackMatrix::ToggleListEntry, 0x81, L"Remove"}};
  for (const Case& c : cases) {
    // Each toggle gets an edit of its own, so that it forms one step with exactly one record and
    // can be taken back singly.
    undo->BeginEdit();
    (t.Matrix()->*c.toggle)(0, 1);
    undo->EndEdit(L"Toggle");
    EXPECT_EQ(t.Matrix()->GetEntry(0, 1), c.after);
    TUndoStep* step = undo->GetLastUndoStep();
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->GetRecordCount(), 1);
    const std::wstring label = step->records.front()->label;
    // A search from the end limited to position 0 finds only a match at the very start, so this
    // checks how the label begins and leaves the rest of it open.
    EXPECT_EQ(label.rfind(c.edit, 0), 0u) << Platform::ToUtf8(label);
  }
  // Walks the steps backwards: after the first undo the entry must be what the third case left,
  // 0xC1, then 0x81, then 1, and after the fourth undo 0 as before the first toggle.
  for (int i = 3; i >= 0; --i) {
    undo->Undo();
    EXPECT_EQ(t.Matrix()->GetEntry(0, 1), i == 0 ? 0 : cases[i - 1].after) << i;
  }
}

TEST(TalkbackMatrix, ImportAddsMissingMembersAndReportsMismatches) {
  TBScope t;
  ASSERT_TRUE(t.UseDevice(t.device));
  ASSERT_NE(t.Add(L"Studio"), nullptr);
  // A second project of its own, which has to outlive both imports because the source system
  // belongs to it.
  QrbTest::SampleNetDeviceScope other;
  other.AddSampleDevice(L"Other");
  TTalkbackSystem* source =
      dynamic_cast<TTalkbackSystem*>(other.Project()->GetGlobalData()->GetTalkbackSystem());
  ASSERT_NE(source, nullptr);
  TTalkbackMatrix* from = source->Matrix();
  for (const wchar_t* label : {L"Studio", L"Foyer", L"Hall"})
    dynamic_cast<TTalkbackMember*>(from->Members().InsertNewObject(-1))->SetLabel(label);
  // The same label with another source, and a number this matrix does not have.
  dynamic_cast<TAudioID*>(from->MemberAt(0)->GetPropertyObject(L"Source"))->SetValue(0x01000005);
  dynamic_cast<TAudioID*>(from->MemberAt(2)->GetPropertyObject(L"Source"))->SetValue(0x01000007);
  from->Members().Delete(1);
  ASSERT_EQ(from->MemberAt(1)->GetID(), 3u);

  std::wstring messages;
  // The result is 2 although the matrix gains only one member: "Studio" exists already and is
  // reported, "Hall" is new.
  EXPECT_EQ(t.System()->ImportMembers(source, messages), 2u);
  EXPECT_EQ(messages, L"Talkback Member \"" + t.Member(0)->GetName() +
                          L"\": Existent and imported data don't match.\n");
  ASSERT_EQ(t.Matrix()->Members().Size(), 2u);
  TTalkbackMember* added = t.Member(1);
  // The imported member keeps its number from the source, 3, although 2 is free here. Inserting a
  // member by hand would have given it 2.
  EXPECT_EQ(added->GetID(), 3u);
  EXPECT_EQ(added->GetLabel()->GetText(), L"Hall");
  EXPECT_EQ(dynamic_cast<TAudioID*>(added->GetPropertyObject(L"Source"))->GetValue(), 0x01000007u);
  EXPECT_EQ(t.Entries(), (std::vector<std::vector<int>>{{0, 0}, {0, 0}}));
  // The same data again reports nothing.
  messages.clear();
  // Puts the source of "Studio" back to 0, as in this matrix, where it was not set. The import
  // before did not overwrite the existing member, so without this line the mismatch would be
  // reported again.
  dynamic_cast<TAudioID*>(from->MemberAt(0)->GetPropertyObject(L"Source"))->SetValue(0);
  t.System()->ImportMembers(source, messages);
  EXPECT_EQ(messages, L"");
}

TEST(TalkbackSystem, TheMatrixDeviceChangesOnlyWhereTheNewDeviceHasRoom) {
  struct Case {
    const char* what;
    std::uint32_t members;
    bool fillSecond;
    // The answer given to every message box of the case; codes are the boxes expected, in order.
    // An empty list means the move must not ask anything.
    int answer;
    std::vector<std::uint32_t> codes;
    bool moved;
    std::uint32_t left;
  };
  const Case cases[] = {
      {"no logic addresses left", 3, true, Qrbinfo_ns::kAnswerOk, {TB_MSG_NO_LOGIC_ADDRESSES}, false, 3},
      {"more members than the device holds, cancelled", 70, false, Qrbinfo_ns::kAnswerCancel,
       {TB_MSG_REDUCE_MEMBERS}, false, 70},
      {"more members than the device holds, reduced", 70, false, Qrbinfo_ns::kAnswerOk,
       {TB_MSG_REDUCE_MEMBERS}, true, 64},
      {"an accepted move", 3, false, Qrbinfo_ns::kAnswerOk, {}, true, 3},
  };
  for (const Case& c : cases) {
    TBScope t;
    TNetDevice* second = t.s.AddSampleDevice(L"Annex");
    ASSERT_NE(second, nullptr);
    // The second device holds 64 members.
    IMPObject* limit = second->GetOverrideValues()->InsertNewObject(-1);
    limit->AsPM()->SetPropertyText(L"Label", L"RESOURCE.MAX_TALKBACK_SIZE");
    limit->AsPM()->SetPropertyInt32(L"Value", 64);
    ASSERT_EQ(TTalkbackSystem::MaxMembersOf(second), 64) << c.what;
    // Blocks that take the second device's addresses until two per member no longer fit.
    std::vector<std::unique_ptr<TLogicProviderID>> fillers;
    IAllocProvider* alloc = second->GetAllocProvider();
    // There is no step expression: a length is used until a block of it fails, then halved, from
    // 2048 down to 1, and 1 / 2 = 0 ends the loop. It stops earlier once the 2 * 3 = 6 blocks for
    // three members no longer fit.
    for (std::uint16_t length = 2048; c.fillSecond && length != 0 &&
                                      alloc->CanAllocLogicBlocks(1, 2 * c.members);) {
      // A base of 0 marks a block that got no addresses. The others are kept in the vector, since
      // they must stay alive for as long as the second device is to be full.
      auto block = std::make_unique<TLogicProviderID>(second->AsMPO(), std::uint8_t{0}, length,
                                                      std::uint8_t{0}, alloc);
      if (block->GetBase() != 0) fillers.push_back(std::move(block));
      else length = static_cast<std::uint16_t>(length / 2);
    }
    // Checks the setup both ways: the filled device must have no room, and the unfilled one must
    // have enough, or the case would test a different refusal.
    ASSERT_EQ(alloc->CanAllocLogicBlocks(1, 2 * c.members), !c.fillSecond) << c.what;
    // The cases with 70 members start without a matrix device, so their signals have no addresses
    // and the checks of moved references below are limited to the cases with three.
    const bool firstDevice = c.members == 3;
    if (firstDevice) {
      ASSERT_TRUE(t.UseDevice(t.device)) << c.what;
    }
    for (std::uint32_t i = 0; i < c.members; ++i) ASSERT_NE(t.Add(), nullptr) << c.what;
    IQRBPropertyManager* key = t.TalkKeys().at(0);
    Connect(key, 1, 2);
    TTalkbackMember* second0 = t.Member(1);
    TLogicID* redLight = GetLogicIDProperty(second0, L"RedLightLogic");
    // A reference from one member to another, so that the move has to rewrite logic IDs inside the
    // matrix as well. Its value is kept in order to show that a refused move leaves it alone.
    redLight->AssignFrom(t.Member(0)->SrcProvider()->GetFirstLogicID());
    const std::uint32_t before = redLight->GetValue();
    IBaseDevice* old = t.System()->GetMatrixDevice();
    // An output function's condition names a member's signal.
    TLogicID* condition = nullptr;
    if (firstDevice) {
      auto* functions = dynamic_cast<TMPObjectVec*>(
          dynamic_cast<TAudio*>(t.device->GetAudio())->GetChildByElemName(L"OF"));
      ASSERT_NE(functions, nullptr) << c.what;
      auto* function = dynamic_cast<TOutputFct*>(functions->InsertNewObject(-1));
      ASSERT_NE(function, nullptr) << c.what;
      condition = GetLogicIDProperty(
          dynamic_cast<TOFCondition*>(function->GetConditions()->GetByIndex(0)), L"Condition");
      ASSERT_NE(condition, nullptr) << c.what;
      // The second reference lies outside the talkback data, in the device's audio part. A move
      // that only rewrote the members' own logic IDs would leave this one on the old device.
      condition->AssignFrom(t.Member(1)->DestProvider()->GetFirstLogicID());
      ASSERT_TRUE(condition->IsAssigned()) << c.what;
    }
    const std::uint32_t conditionBefore = condition ? condition->GetValue() : 0;

    // Must exist before the device is set, because the questions are asked, and answered from
    // here, within that call.
    QrbTest::MessageBoxRecorder boxes(c.answer);
    t.System()->SetPropertyUInt32(L"MatrixDeviceID", t.DeviceNumber(second));
    EXPECT_EQ(boxes.codes, c.codes) << c.what;
    if (!boxes.texts.empty() && c.codes[0] == TB_MSG_REDUCE_MEMBERS) {
      EXPECT_EQ(boxes.texts[0], L"If you continue, the number of Talkback Members \nwill be "
                                L"reduced to 64. \n\nAll further Talkback Members will be deleted.");
    }
    EXPECT_EQ(t.System()->GetMatrixDevice(), c.moved ? static_cast<IBaseDevice*>(second) : old)
        << c.what;
    EXPECT_EQ(t.Matrix()->Members().Size(), c.left) << c.what;
    // The key's source 1 and destination 2 are packed as 1 * 10 + 2 = 12. They hold in each case,
    // also after the reduction to 64, because members 1 and 2 are among those that stay.
    EXPECT_EQ(key->GetPropertyUInt32(L"TBSrc") * 10 + key->GetPropertyUInt32(L"TBDest"), 12u)
        << c.what;
    TTalkbackMember* first = t.Member(0);
    if (c.moved) {
      // The members' signals and the logic IDs naming them are the new device's.
      EXPECT_EQ(first->SrcProvider()->GetDevice(), static_cast<IBaseDevice*>(second)) << c.what;
      EXPECT_NE(first->SrcProvider()->GetBase(), 0u) << c.what;
      EXPECT_EQ(first->GetAudioIDProvider(0)->GetDevice(), static_cast<IBaseDevice*>(second))
          << c.what;
      // Signals without a device had no address that anything could name.
      if (firstDevice) {
        // A logic ID is compared with the low byte of the device number only, hence the mask.
        EXPECT_EQ(redLight->GetDeviceID(), t.DeviceNumber(second) & 0xFF) << c.what;
        EXPECT_EQ(redLight->GetAddress(), first->SrcProvider()->GetFirstAddress()) << c.what;
        EXPECT_EQ(condition->GetValue(), t.Member(1)->DestProvider()->GetFirstLogicID()->GetValue())
            << c.what;
        EXPECT_EQ(condition->GetDeviceID(), t.DeviceNumber(second) & 0xFF) << c.what;
      }
    } else {
      // A refused or cancelled move must leave no trace: the references keep their exact values,
      // not just the device.
      EXPECT_EQ(redLight->GetValue(), before) << c.what;
      if (condition) {
        EXPECT_EQ(condition->GetValue(), conditionBefore) << c.what;
      }
    }
  }
}

TEST(TalkbackSystem, KeyColoursAndWhatANewSystemStreams) {
  TBScope t;
  TTalkbackSystem* system = t.System();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetKeyColorCount(), 5u);
  system->SetKeyColor(2, 0x85);
  EXPECT_EQ(system->GetKeyColor(2), 0x85);
  // Writing one colour must not disturb another, so colour 2 is read again after this. An index
  // past the five colours, such as 9, reads as 0.
  system->SetKeyColor(4, 0x03);
  EXPECT_EQ(system->GetKeyColor(4), 0x03);
  EXPECT_EQ(system->GetKeyColor(2), 0x85);
  EXPECT_EQ(system->GetKeyColor(9), 0);
  // The scope has chosen no matrix device here, so this is the limit that holds without one.
  EXPECT_EQ(system->GetMaxMembers(), 64);
  EXPECT_EQ(system->GetDescriptionText(), L"Talkback System");
  EXPECT_EQ(system->Matrix()->GetDescriptionText(), L"Talkback");
  // Built without a parent, so the values written are those of the constructor and nothing comes
  // from a project.
  TTalkbackSystem fresh(nullptr);
  struct Case {
    const wchar_t* name;
    const wchar_t* value;
  };
  for (const Case& c : {Case{L"IncomingIndicationTimeout", L"10"}, Case{L"Threshold", L"0"},
                        Case{L"Release", L"3"}, Case{L"LimiterOn", L"0"}})
    EXPECT_EQ(TalkbackWrittenValue(&fresh, c.name), c.value) << Platform::ToUtf8(c.name);
  // The five settings, then the key colours, then the matrix.
  QrbTest::RecordingFilter filter(BF_DIR_WRITE);
  filter.Write(L"TBS", &fresh);
  const std::vector<std::wstring> order = {L"MatrixDeviceID", L"LimiterOn",
                                           L"IncomingIndicationTimeout", L"Threshold", L"Release",
                                           L"&KeyColors", L"&Matrix"};
  std::vector<std::wstring> seen;
  // Collects the known names in the order they are written. The end of a block object is left out,
  // because an object would otherwise be listed twice, once where it opens and once where it
  // closes.
  for (const QrbTest::RecordedOp& op : filter.Ops())
    for (const std::wstring& name : order)
      if (Platform::ToUpper(op.name) == Platform::ToUpper(name) && op.kind != QrbTest::OpKind::EndBO)
        seen.push_back(name);
  EXPECT_EQ(seen, order) << filter.Dump();
}

TEST(TalkbackSystem, TheWholeSystemComesBackInEveryBlockFormat) {
  TBScope t;
  ASSERT_TRUE(t.UseDevice(t.device));
  for (const wchar_t* label : {L"Studio", L"Booth", L"Foyer"}) ASSERT_NE(t.Add(label), nullptr);
  // Leaves the numbers 1 and 3, so that a reader which numbers the members by position gives 2 to
  // the second one and is found out.
  t.Matrix()->Members().Delete(1);
  // The connection at (0, 1) and the priority at (1, 0) differ, so that swapped rows and columns
  // would show.
  t.Matrix()->ToggleConnection(0, 1);
  t.Matrix()->TogglePriority(1, 0);
  t.System()->SetKeyColor(1, 0x85);
  t.System()->SetPropertyUInt8(L"LimiterOn", 1);
  t.System()->SetPropertyValue(L"Threshold", TQRBPropertyData(std::int8_t{-12}));
  // Turns an object into the text of all its write operations, which lets two systems be compared
  // as a whole and not setting by setting.
  const auto record = [](IBlockObject* object) {
    QrbTest::RecordingFilter filter(BF_DIR_WRITE);
    filter.Write(L"TBS", object);
    return filter.Dump();
  };
  const std::string expected = record(t.System());
  IBlockObject* global = dynamic_cast<IBlockObject*>(t.s.Project()->GetGlobalData());
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    Platform::MemoryStream stream;
    // A result of 999 or more counts as a failure. Writer and reader are made with the same mode,
    // since a header expected on one side only would shift the data.
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)
                  ->Write(L"TBS", t.System()),
              999);
    // A new system for each format, so that no value read from one format can hide a loss in the
    // next.
    TTalkbackSystem copy(global);
    Platform::MemoryStream in(stream.Bytes());
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &in, BF_MODE_NO_FILE_HEADER)->Read(L"TBS", &copy),
              999);
    if (format == QrbTest::BlockFormat::JSON || format == QrbTest::BlockFormat::XML) {
      // The text forms name the device reference by its text; the JSON form carries no block
      // IDs either: the members come back in their order.
      EXPECT_EQ(copy.Matrix()->Members().Size(), 2u);
      EXPECT_EQ(copy.Matrix()->GetEntry(0, 1), 1);
      EXPECT_EQ(copy.GetKeyColor(1), 0x85);
      continue;
    }
    EXPECT_EQ(record(&copy), expected);
    EXPECT_EQ(copy.Matrix()->MemberAt(1)->GetID(), 3u);
    EXPECT_EQ(copy.Matrix()->GetEntry(1, 0), 0x80);
  }
}

// "Colors" holds the system's own key-colour child; an edit of a colour of that child, saved
// for the undo as an editor saves it, is taken back by the undo.
TEST(TalkbackSystem, TheColorsPropertyHoldsTheKeyColoursWhoseEditIsUndone) {
  TBScope t;
  TTalkbackSystem* system = t.System();
  ASSERT_NE(system, nullptr);
  IMPObject* colors = system->GetKeyColors();
  ASSERT_NE(colors, nullptr);
  EXPECT_EQ(system->GetPropertyObject(L"Colors"), colors->AsCO());
  IUndoManager* undo = t.s.Project()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  // The step saves the whole key-colour object, or (as the colour editor does) the colour entry
  // that owns "__color_idx"; the entries have no ID among the object's children. Every colour
  // is taken, so that an entry found in another's place shows.
  for (const bool saveEntry : {false, true}) {
    for (std::uint32_t i = 0; i < system->GetKeyColorCount(); ++i) {
      SCOPED_TRACE(testing::Message() << "entry " << saveEntry << " colour " << i);
      const std::uint8_t before = system->GetKeyColor(i);
      // The new colour has to differ from the old one, or the undo would have nothing to show;
      // 0x24 is used where the entry is 0x23 already.
      const std::uint8_t after = before == 0x23 ? 0x24 : 0x23;
      auto* table = dynamic_cast<TQRBPropertyManager*>(colors->AsPM());
      ASSERT_NE(table, nullptr);
      IQRBProperty* property = table->GetPropertyAt(i);
      ASSERT_NE(property, nullptr);
      auto* entry = dynamic_cast<IBlockObject*>(colors->AsPM()->GetPropertyObject(property->GetName()));
      ASSERT_NE(entry, nullptr);
      undo->BeginEdit();
      // The state is saved before the value changes and inside the open edit, so the undo has the
      // old colour to go back to. Both kinds of saved object must lead to the same result.
      undo->SaveObject(saveEntry ? entry : colors->AsBO(), L"Key colour", std::wstring(), std::wstring());
      auto* values = dynamic_cast<IQRBPropertyManager*>(entry);
      ASSERT_NE(values, nullptr);
      values->SetPropertyUInt32(L"__color_idx", after);
      undo->EndEdit(L"Key colour");
      // Only the low seven bits are compared after the edit, which leaves the top bit open. After
      // the undo the whole byte has to match. This also confirms that property i is the entry of
      // colour i.
      ASSERT_EQ(system->GetKeyColor(i) & 0x7F, after);
      undo->Undo();
      EXPECT_EQ(system->GetKeyColor(i), before);
    }
  }
}

