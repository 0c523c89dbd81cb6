// Channel setup types and the records of the setup numbers they may occupy on a device, on the
// real classes in a project with two network devices of the sample database: the types'
// numbering and the default type, the record's bits and undo texts, the stored forms, a short
// record, the removal of a deleted type from every device, and the copy of a type.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/SnapshotType.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/BlockFormats.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;
using QrbTest::BlockFormat;
using QrbTest::OpKind;
using QrbTest::RecordingFilter;

namespace {

// Checks how channel setup types and their per-device records change together, using one project
// with the devices Hall and Studio. A test adds or deletes types in the project's list, fetches a
// device's record by type ID and then looks at the device's setup lists, which should follow the
// record. Actions run through StepLabels where the undo step they leave matters. Stored forms go
// through SetupWritten and SetupReadInto, while RecordingFilter shows which names and operations a
// write produces. The constants are shared by the whole process, so the scope puts the built-in
// text back when it ends.
struct SetupTypesScope {
  SetupTypesScope() : hall(s.AddSampleDevice(L"Hall")), studio(s.AddSampleDevice(L"Studio")) {
    // The cast gives null when the project's global data is another class, so the first test
    // asserts node before it uses the list.
    node = dynamic_cast<TGlobalData*>(s.Project()->GetGlobalData());
  }
  // The body runs before the members are destroyed, so the project still exists when the constants
  // change back. Without this, the test that removes a constant would pass its shortened text on
  // to later tests.
  ~SetupTypesScope() { TConstants::Instance().SetLines(TConstants::GetBuiltInText()); }
  TMPObjectVec* Types() { return dynamic_cast<TMPObjectVec*>(node->GetSnapshotTypes()); }
  // Returns null when the list makes no object or one of another class; the label is set only on
  // success, so callers assert the result before they use it.
  TSnapshotType* AddType(const std::wstring& label) {
    IMPObject* made = Types()->InsertNewObject(-1);
    auto* type = made ? dynamic_cast<TSnapshotType*>(made->AsBO()) : nullptr;
    if (type) type->SetLabel(label);
    return type;
  }
  // The IDs come in list order, unsorted, so one comparison checks both the numbers and the places
  // of the types.
  std::vector<std::uint32_t> TypeIDs() {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < Types()->Size(); ++i) ids.push_back(Types()->GetByIndex(i)->GetID());
    return ids;
  }
  // The type itself need not exist: tests ask for IDs 2 and 7 without such a type in the project
  // and still expect a record. A non-null result therefore says nothing about the type list.
  static TSnapshotPosition* Position(TNetDevice* device, std::uint32_t typeID) {
    return dynamic_cast<TSnapshotPosition*>(device->GetSnapshotChannelPos(typeID));
  }
  Bo_ns::TUndoManager* Undo() {
    return dynamic_cast<Bo_ns::TUndoManager*>(s.Project()->GetUndoManager());
  }
  // The labels of the records of the step that the action made; empty when it made none.
  template <typename F>
  std::vector<std::wstring> StepLabels(F&& action) {
    Bo_ns::TUndoManager* undo = Undo();
    // The count is taken before the edit opens. If it is unchanged afterwards, the action recorded
    // nothing, and reading the last step would return the labels of some earlier one.
    const std::size_t before = undo->GetStepCount();
    undo->BeginEdit();
    action();
    undo->EndEdit(L"Test");
    std::vector<std::wstring> labels;
    if (undo->GetStepCount() == before) return labels;
    for (Bo_ns::TUndoObject* record : undo->GetLastUndoStep()->records) labels.push_back(record->label);
    return labels;
  }

  // Must stay declared before hall and studio: members are built in declaration order, and both
  // initializers call AddSampleDevice on it.
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* hall;
  TNetDevice* studio;
  TGlobalData* node = nullptr;
};

// Compares object addresses, not IDs, so it can be used only while the type still exists.
bool SetupLists(TNetDevice* device, std::uint8_t setup, Bo_ns::IBlockObject* type) {
  const std::vector<Bo_ns::IBlockObject*>& listed = device->GetChannelSetup(setup);
  return std::find(listed.begin(), listed.end(), type) != listed.end();
}

// The root name must match the one SetupReadInto uses. The bytes are copied out while the filter
// still exists, so they hold what Write itself has put into the stream.
std::vector<std::uint8_t> SetupWritten(BlockFormat format, Bo_ns::IBlockObject* object,
                                  std::uint32_t flags = 0) {
  Platform::MemoryStream stream;
  auto filter = QrbTest::MakeBlockFilter(format, &stream, flags);
  EXPECT_LT(filter->Write(L"QS6", object), 999);
  return stream.Bytes();
}

// Fills an object that already exists, so a caller can give it other values first and see whether
// reading replaces them. The flags should be those used for writing.
void SetupReadInto(BlockFormat format, const std::vector<std::uint8_t>& bytes,
              Bo_ns::IBlockObject* object, std::uint32_t flags = 0) {
  Platform::MemoryStream stream(bytes);
  EXPECT_LT(QrbTest::MakeBlockFilter(format, &stream, flags)->Read(L"QS6", object), 999);
}

std::vector<std::wstring> SetupValueNames(Bo_ns::IBlockObject* object, std::uint32_t flags = 0) {
  RecordingFilter filter(Bo_ns::BF_DIR_WRITE, flags);
  filter.Write(L"Object", object);
  std::vector<std::wstring> names;
  // Depth above 0 leaves out the root object. The comparison with Stream depends on the order of
  // the OpKind enumerators, so a kind inserted before Stream would be counted here too.
  for (const QrbTest::RecordedOp& op : filter.Ops())
    if ((op.kind <= OpKind::Stream || op.kind == OpKind::BeginBO) && op.depth > 0)
      names.push_back(op.name);
  return names;
}

// Copies the record's own collection into a plain vector, so that whole records can be compared in
// one expectation.
std::vector<std::uint32_t> SetupWords(TSnapshotPosition* position) {
  std::vector<std::uint32_t> words;
  for (std::uint32_t word : position->SetupNumbers()) words.push_back(word);
  return words;
}

}  // namespace

TEST(SnapshotType, TheProjectStartsWithTheDefaultTypeAndNewTypesTakeTheNextFreeNumber) {
  SetupTypesScope scope;
  ASSERT_NE(scope.node, nullptr);
  ASSERT_EQ(scope.Types()->Size(), 1u);
  auto* first = dynamic_cast<TSnapshotType*>(scope.Types()->GetByIndex(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetID(), 1u);
  EXPECT_EQ(first->GetLabel()->GetText(), L"(default)");
  EXPECT_EQ(first->GetTypeName(), L"Ch Snap Type");
  // With one type present there is nothing to make and no step.
  EXPECT_TRUE(scope.StepLabels([&] { scope.node->InitSnapshotTypes(); }).empty());
  EXPECT_EQ(scope.Types()->Size(), 1u);

  ASSERT_NE(scope.AddType(L"Speech"), nullptr);
  TSnapshotType* third = scope.AddType(L"Music");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(scope.TypeIDs(), (std::vector<std::uint32_t>{1, 2, 3}));
  // Index 1 holds ID 2. The next type gets 4 and not the freed 2, so a new number follows the
  // highest one in use and a gap is not filled.
  scope.Types()->DeleteObject(scope.Types()->GetByIndex(1));
  ASSERT_NE(scope.AddType(L"Drama"), nullptr);
  EXPECT_EQ(scope.TypeIDs(), (std::vector<std::uint32_t>{1, 3, 4}));

  // An emptied list gets the default type back, as one step.
  scope.Types()->Clear();
  // The list was emptied outside StepLabels, so the labels belong to InitSnapshotTypes alone.
  const std::vector<std::wstring> labels = scope.StepLabels([&] { scope.node->InitSnapshotTypes(); });
  ASSERT_FALSE(labels.empty());
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(labels[0].rfind(L"Init SnapshotTypes", 0), 0u) << Platform::ToUtf8(labels[0]);
  ASSERT_EQ(scope.Types()->Size(), 1u);
  EXPECT_EQ(scope.Types()->GetByIndex(0)->GetID(), 1u);
  EXPECT_EQ(dynamic_cast<TSnapshotType*>(scope.Types()->GetByIndex(0))->GetLabel()->GetText(),
            L"(default)");
}

TEST(SnapshotPosition, ASetupNumberIsOneBitAndEveryChangeIsRecorded) {
  SetupTypesScope scope;
  TSnapshotType* speech = scope.AddType(L"Speech");
  ASSERT_NE(speech, nullptr);
  TSnapshotPosition* position = SetupTypesScope::Position(scope.hall, speech->GetID());
  ASSERT_NE(position, nullptr);
  EXPECT_FALSE(position->IsAnyAllowed());
  // Eight words of 32 bits give 256 bits, one for each setup number from 0 to 255.
  EXPECT_EQ(SetupWords(position), std::vector<std::uint32_t>(8, 0));

  std::vector<std::wstring> labels =
      scope.StepLabels([&] { EXPECT_TRUE(position->SetAllowed(37, true)); });
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].rfind(L"Set", 0), 0u);
  EXPECT_NE(labels[0].find(L".'AllowSnapshotPos37'='Yes'"), std::wstring::npos)
      << Platform::ToUtf8(labels[0]);
  // 37 = 1 * 32 + 5, so the number is bit 5 of word 1. Its neighbour 36 would be bit 4 of the same
  // word and must stay clear.
  EXPECT_EQ(position->SetupNumbers()[1], 1u << 5);
  EXPECT_TRUE(position->IsAllowed(37));
  EXPECT_FALSE(position->IsAllowed(36));
  EXPECT_TRUE(position->IsAnyAllowed());
  // The device rebuilt the list of that number.
  EXPECT_TRUE(SetupLists(scope.hall, 37, speech));
  // Each device keeps its own record for the type, so a change on Hall must not show on Studio.
  EXPECT_FALSE(SetupLists(scope.studio, 37, speech));
  // Setting the value a number already has returns false and leaves no undo step.
  EXPECT_TRUE(scope.StepLabels([&] { EXPECT_FALSE(position->SetAllowed(37, true)); }).empty());

  labels = scope.StepLabels([&] { EXPECT_TRUE(position->SetAllowed(37, false)); });
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_NE(labels[0].find(L".'AllowSnapshotPos37'='No'"), std::wstring::npos);
  EXPECT_FALSE(SetupLists(scope.hall, 37, speech));
  EXPECT_FALSE(position->IsAnyAllowed());

  labels = scope.StepLabels([&] { position->AllowAll(); });
  // One record covers all 256 numbers, instead of one for each bit that changed.
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_NE(labels[0].find(L".'AllowSnapshotPos'='All'"), std::wstring::npos);
  EXPECT_EQ(SetupWords(position), std::vector<std::uint32_t>(8, 0xFFFFFFFFu));
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int n = 0; n <= 255; ++n) EXPECT_TRUE(position->IsAllowed(static_cast<std::uint8_t>(n))) << n;
  // Allowing all asks the device for no new lists.
  EXPECT_FALSE(SetupLists(scope.hall, 37, speech));

  // The default type's record, which the device made, allows every number.
  TSnapshotPosition* one = SetupTypesScope::Position(scope.hall, 1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(SetupWords(one), std::vector<std::uint32_t>(8, 0xFFFFFFFFu));
  EXPECT_TRUE(SetupLists(scope.hall, 0, scope.Types()->GetByIndex(0)));
  // A record that becomes the default type's allows every number too.
  TSnapshotPosition* moved = SetupTypesScope::Position(scope.studio, 7);
  ASSERT_NE(moved, nullptr);
  // The record that holds ID 1 goes first, so that two records do not share the number after
  // SetID.
  scope.studio->GetSnapshotChannelPositions()->DeleteObject(SetupTypesScope::Position(scope.studio, 1));
  moved->SetID(1, 0);
  EXPECT_EQ(SetupWords(moved), std::vector<std::uint32_t>(8, 0xFFFFFFFFu));
}

TEST(SnapshotPosition, TheStoredFormsCarryTheWordsAndAShortRecordIsPadded) {
  SetupTypesScope scope;
  TSnapshotPosition* position = SetupTypesScope::Position(scope.hall, 2);
  ASSERT_NE(position, nullptr);
  position->SetAllowed(37, true);
  // 255 = 7 * 32 + 31 is the top bit of the last word, so the round trip covers the far end of the
  // record as well as word 1.
  position->SetAllowed(255, true);
  EXPECT_EQ(SetupValueNames(position),
            (std::vector<std::wstring>{L"&SetupNumbers", L"SetupNumber", L"SetupNumber",
                                       L"SetupNumber", L"SetupNumber", L"SetupNumber",
                                       L"SetupNumber", L"SetupNumber", L"SetupNumber"}));
  EXPECT_TRUE(SetupValueNames(position, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN).empty());
  EXPECT_FALSE(position->CanBeTagged());

  TSnapshotPosition shortRecord(nullptr);
  // Two words end the record at number 63, which gives the stored form fewer words than a full
  // record has.
  shortRecord.SetupNumbers().Resize(2, nullptr);
  shortRecord.SetupNumbers()[1] = 1u << 5;
  for (BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    TSnapshotPosition back(nullptr);
    SetupReadInto(format, SetupWritten(format, position), &back);
    EXPECT_EQ(SetupWords(&back), SetupWords(position));

    TSnapshotPosition padded(nullptr);
    // Every bit is set before reading. The zeros expected in words 2 to 7 can then only come from
    // the padding, not from the state of a new record.
    padded.AllowAll();
    SetupReadInto(format, SetupWritten(format, &shortRecord), &padded);
    EXPECT_EQ(SetupWords(&padded), (std::vector<std::uint32_t>{0, 1u << 5, 0, 0, 0, 0, 0, 0}));
    // A number past the short record's end changes its own word only.
    EXPECT_TRUE(padded.SetAllowed(200, true));
    EXPECT_EQ(padded.SetupNumbers()[0], 0u);
    EXPECT_TRUE(padded.IsAllowed(200));
  }
}

TEST(SnapshotType, TheStoredFormHoldsLabelAndUserGroupsInValues) {
  SetupTypesScope scope;
  TSnapshotType* speech = scope.AddType(L"Speech");
  ASSERT_NE(speech, nullptr);
  // A result of 0 or more counts as success; 0x05 sets bits 0 and 2.
  ASSERT_GE(speech->SetPropertyUInt32(L"AuthGroup", 0x05), 0);
  // One "Values" group with the registered properties, nothing else.
  RecordingFilter filter(Bo_ns::BF_DIR_WRITE, 0);
  filter.Write(L"Object", speech);
  std::vector<OpKind> kinds;
  // The root object and the closing of the group are left out, so what remains is the group's
  // start and its content.
  for (const QrbTest::RecordedOp& op : filter.Ops())
    if (op.depth > 0 && op.kind != OpKind::EndSubBlock) kinds.push_back(op.kind);
  EXPECT_EQ(kinds, (std::vector<OpKind>{OpKind::BeginSubBlock, OpKind::Properties})) << filter.Dump();
  for (BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    // A new type with an empty label for each format makes sure that the label and groups found
    // come from the bytes just read.
    TSnapshotType* back = scope.AddType(L"");
    SetupReadInto(format, SetupWritten(format, speech), back);
    EXPECT_EQ(back->GetLabel()->GetText(), L"Speech");
    // The document forms name user groups by text; the binary forms keep the bits.
    if (format != BlockFormat::XML && format != BlockFormat::JSON) {
      EXPECT_EQ(back->GetPropertyUInt32(L"AuthGroup"), 0x05u);
    }
    // Removed again so that each format starts with the same type list.
    scope.Types()->DeleteObject(back);
  }
}

TEST(SnapshotType, ACopyTakesLabelAndUserGroupsButNotTheNumber) {
  SetupTypesScope scope;
  TSnapshotType* speech = scope.AddType(L"Speech");
  TSnapshotType* music = scope.AddType(L"Music");
  ASSERT_NE(music, nullptr);
  ASSERT_GE(speech->SetPropertyUInt32(L"AuthGroup", 0x81), 0);
  EXPECT_TRUE(music->AssignFrom(speech));
  EXPECT_EQ(music->GetLabel()->GetText(), L"Speech");
  EXPECT_EQ(music->GetPropertyUInt32(L"AuthGroup"), 0x81u);
  // Type 1 is the default, so Speech got 2 and Music 3; both numbers must survive the copy.
  EXPECT_EQ(music->GetID(), 3u);
  EXPECT_EQ(speech->GetID(), 2u);
  // A source of another class, here a device, is refused with false.
  EXPECT_FALSE(music->AssignFrom(scope.hall->AsEO()));
}

// Deleting a type takes its record from every device and the type from every list, whether
// the number of setups is known or not; references to it are cleared.
TEST(SnapshotType, ADeletedTypeLeavesEveryDeviceAndEveryList) {
  // The scope is built inside the loop, so each pass has its own project and starts from the
  // built-in constants.
  for (const bool undefined : {false, true}) {
    SCOPED_TRACE(undefined ? "setup count undefined" : "setup count 250");
    SetupTypesScope scope;
    if (undefined) {
      std::vector<std::wstring> lines = TConstants::GetBuiltInText();
      // Only a line with exactly this text is removed. If the built-in value changes, this line
      // must change with it, or the second pass would silently repeat the first.
      lines.erase(std::remove(lines.begin(), lines.end(), std::wstring(L"MAX_CHANNEL_SETUPS=250")),
                  lines.end());
      TConstants::Instance().SetLines(lines);
    }
    scope.AddType(L"Speech");
    TSnapshotType* music = scope.AddType(L"Music");
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->GetID(), 3u);
    for (TNetDevice* device : {scope.hall, scope.studio}) {
      SetupTypesScope::Position(device, 2)->SetAllowed(4, true);
      SetupTypesScope::Position(device, 3)->SetAllowed(4, true);
      // 251 lies above the count of 250, so a removal that walked only the known setups would
      // leave the type in this list.
      SetupTypesScope::Position(device, 3)->SetAllowed(251, true);
      ASSERT_TRUE(SetupLists(device, 4, music));
      ASSERT_TRUE(SetupLists(device, 251, music));
    }
    scope.Types()->DeleteObject(music);
    for (TNetDevice* device : {scope.hall, scope.studio}) {
      TMPObjectVec* positions = device->GetSnapshotChannelPositions();
      // GetSnapshotChannelPos cannot show that a record is gone, since it also answers for IDs
      // without a type. The look-up is made in the list itself, with the base class's version
      // named explicitly.
      EXPECT_EQ(positions->TBOBaseVector::GetByID(3), nullptr);
      EXPECT_NE(positions->TBOBaseVector::GetByID(2), nullptr);
      for (int n = 0; n <= 255; ++n) {
        const std::vector<Bo_ns::IBlockObject*>& listed =
            device->GetChannelSetup(static_cast<std::uint8_t>(n));
        // Goes by ID, so the pointer to the deleted type is not needed.
        for (Bo_ns::IBlockObject* type : listed) EXPECT_NE(type->GetID(), 3u) << n;
      }
      // The default type and type 2 stay.
      EXPECT_EQ(device->GetChannelSetup(4).size(), 2u);
    }
  }
}
