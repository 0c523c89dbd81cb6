// Global logics, global pots, global resources with their subscribers, and the global data
// node's operations on their lists, on the real classes in a project with a network device of
// the sample database: addresses, acceptance of sources, stored forms, the shared flag byte,
// state texts, the master's address space, deletions, undo steps, subscriber numbers, import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalLogic.h"
#include "QRBMPData/Global/GlobalPot.h"
#include "QRBMPData/Global/GlobalResource.h"
#include "QRBMPData/Logic/GlobalLabelIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "support/BlockFormats.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;
using QrbTest::BlockFormat;
using QrbTest::OpKind;
using QrbTest::RecordingFilter;

namespace {

// A project with one sample device and its global data node, plus helpers that make global objects
// and report the undo records of an action. The tests check node for null only once, so a project
// without a TGlobalData would fail in all of them.
struct GlobalObjectsScope {
  GlobalObjectsScope() : device(s.AddSampleDevice(L"Hall")) {
    node = dynamic_cast<TGlobalData*>(s.Project()->GetGlobalData());
  }
  Bo_ns::TUndoManager* Undo() { return dynamic_cast<Bo_ns::TUndoManager*>(s.Project()->GetUndoManager()); }
  // The labels of the records of the step that the action made; empty when it made none.
  template <typename F>
  std::vector<std::wstring> StepLabels(F&& action) {
    // Runs the action between BeginEdit and EndEdit and compares the step counts. An action that
    // records nothing adds no step, so the tests take an empty result as proof that nothing was
    // recorded.
    Bo_ns::TUndoManager* undo = Undo();
    const std::size_t before = undo->GetStepCount();
    undo->BeginEdit();
    action();
    undo->EndEdit(L"Test");
    std::vector<std::wstring> labels;
    // Without this return the labels of an older step would be reported as those of the action.
    if (undo->GetStepCount() == before) return labels;
    // A record's label may go on with a quoted name; the text is cut at the first space followed
    // by a quote. If there is none, find gives npos and the whole label is kept.
    for (Bo_ns::TUndoObject* record : undo->GetLastUndoStep()->records)
      labels.push_back(record->label.substr(0, record->label.find(L" '")));
    return labels;
  }
  // The cast to the concrete vector is needed for InsertNewObject. The result is null when nothing
  // was made or the object is of another class.
  TGlobalResource* AddResource() {
    IMPObject* made = dynamic_cast<TMPObjectVec*>(node->GetGlobalResources())->InsertNewObject(-1);
    return made ? dynamic_cast<TGlobalResource*>(made->AsBO()) : nullptr;
  }
  // An empty label leaves the new subscriber's label as it was made; the tests about subscriber
  // numbers rely on this form.
  static TSubscriber* AddSubscriber(TGlobalResource* resource, const std::wstring& label = L"") {
    IMPObject* made = dynamic_cast<TMPObjectVec*>(resource->GetSubscribers())->InsertNewObject(-1);
    auto* subscriber = made ? dynamic_cast<TSubscriber*>(made->AsBO()) : nullptr;
    if (subscriber && !label.empty()) subscriber->SetLabel(label);
    return subscriber;
  }
  // GetGlobalLogic makes the global logic when it is missing, so this call can change the project.
  // To check that a number is absent, use GetByID on the list.
  TGlobalLogic* Logic(std::uint32_t number) {
    return dynamic_cast<TGlobalLogic*>(node->GetGlobalLogic(number));
  }

  // Must stay ahead of device: members are initialised in declaration order, and device is filled
  // by a call on s.
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TGlobalData* node = nullptr;
};

// Lists the names that an object writes, in writing order, by writing it to a recording filter.
// The flags go to the filter, so a test can see what a mode leaves out.
std::vector<std::wstring> ValueNames(Bo_ns::IBlockObject* object, std::uint32_t flags = 0) {
  RecordingFilter filter(Bo_ns::BF_DIR_WRITE, flags);
  filter.Write(L"Object", object);
  std::vector<std::wstring> names;
  // The comparison relies on the order of OpKind: the kinds up to Stream are taken as values, and
  // BeginBO adds child objects. Depth 0 is the object itself, which is left out.
  for (const QrbTest::RecordedOp& op : filter.Ops())
    if ((op.kind <= OpKind::Stream || op.kind == OpKind::BeginBO) && op.depth > 0)
      names.push_back(op.name);
  return names;
}

// Returns the bytes of the object in the given format. Results below 999 count as success here and
// in ReadInto.
std::vector<std::uint8_t> Written(BlockFormat format, Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream;
  auto filter = QrbTest::MakeBlockFilter(format, &stream, 0);
  EXPECT_LT(filter->Write(L"QG6", object), 999);
  return stream.Bytes();
}

// Reads into an object that already exists. The name must be the one that Written used, here
// "QG6", and so must the format.
void ReadInto(BlockFormat format, const std::vector<std::uint8_t>& bytes,
              Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream(bytes);
  EXPECT_LT(QrbTest::MakeBlockFilter(format, &stream, 0)->Read(L"QG6", object), 999);
}

// Both arguments are zero because the tests want the first block; the address it returns is the
// one that moves with the object's number.
std::uint16_t Address(ILogicIDProviding* providing) {
  return providing->GetLogicProvider(0, 0)->GetFirstAddress();
}

}  // namespace

// ---- global logics

TEST(GlobalLogic, GlobalLogicNSitsAtBasePlusNMinusOneAndFollowsItsNumber) {
  // Addresses follow from the number: global logic N sits at base + N - 1, so 5 is at base + 4 and
  // 25 at base + 24.
  GlobalObjectsScope scope;
  ASSERT_NE(scope.node, nullptr);
  ILogicProviderID* block = scope.node->GetLogicProviderID();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetType(), 24);
  EXPECT_EQ(block->GetLength(), 200);
  const std::uint16_t base = block->GetFirstAddress();
  // A zero base would mean that the block has no address, and the sums below would prove little.
  EXPECT_NE(base, 0);
  // The automation range made 1 to 20; 5 is one of them.
  EXPECT_EQ(Address(scope.Logic(5)), base + 4);
  // 25 lies beyond the automation range, so this call makes it; the new object must be placed at
  // once.
  TGlobalLogic* logic = scope.Logic(25);
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(Address(logic), base + 24);
  // With 0 as the second argument the change is announced and the block moves to base + 26. With
  // 1, as below, the number becomes 28 but the address stays, where base + 27 would otherwise be
  // expected.
  logic->SetID(27, 0);
  EXPECT_EQ(Address(logic), base + 26);
  // A silent change leaves the block where it was.
  logic->SetID(28, 1);
  EXPECT_EQ(Address(logic), base + 26);
}

// The object is built directly on the stack and not inserted through the vector, so it stays in
// the state before it gets a number.
TEST(GlobalLogic, ANewGlobalLogicWaitsUnplacedUntilItsFirstRealNumber) {
  GlobalObjectsScope scope;
  TGlobalLogic fresh(scope.node->GetGlobalLogics()->GetBlockObject());
  // 0xFFFF stands for "no number yet" and still counts as valid. The offset is the marker for an
  // unplaced block, so no address can be worked out from it.
  EXPECT_EQ(fresh.GetID(), 0xFFFFu);
  EXPECT_TRUE(fresh.IsIDValid());
  EXPECT_EQ(fresh.GetLogicProvider(0, 0)->GetOffset(), LOGIC_OFFSET_NOT_PLACED);
  EXPECT_TRUE(fresh.GetSource()->HasFlag(LOGICID_GLOBAL));
  EXPECT_EQ(fresh.GetTypeName(), L"GL");
}

// Puts five candidates to AcceptsLogicSource. The last two rows use the same signal, so only the
// number of the global logic decides between them.
TEST(GlobalLogic, ASourceIsRefusedFromAnotherGlobalLogicTheSystemRangeOrPastTheDeviceLimit) {
  GlobalObjectsScope scope;
  ILogic* logic = scope.device->GetLogic();
  ASSERT_NE(logic, nullptr);
  ILogicIDProviding* blocks = logic->AsLogicIDProviding();
  const std::uint32_t count = blocks->GetLogicProviderCount(0);
  // Providers 1 and count - 1 are used below; with more than three blocks they are different ones.
  ASSERT_GT(count, 3u);
  const std::int32_t limit = scope.device->GetMaxDeviceGlobalLogics(false);
  ASSERT_GT(limit, 1);
  // The limit itself is still allowed and limit + 1 is the first number past it. Both are made
  // here if they are missing.
  TGlobalLogic* atLimit = scope.Logic(static_cast<std::uint32_t>(limit));
  TGlobalLogic* pastLimit = scope.Logic(static_cast<std::uint32_t>(limit) + 1);
  ASSERT_TRUE(atLimit && pastLimit);
  // The device's own signal after the system functions, one inside them, another global logic.
  ILogicID* own = blocks->GetLogicProvider(count - 1, 0)->GetFirstLogicID();
  ILogicID* system = blocks->GetLogicProvider(1, 0)->GetFirstLogicID();
  ILogicID* other = scope.Logic(3)->GetLogicProvider(0, 0)->GetFirstLogicID();
  // The target, the candidate signal and the expected answer; what names the row when a check
  // fails.
  struct Row {
    const char* what;
    TGlobalLogic* logic;
    ILogicID* candidate;
    bool accepted;
  } const rows[] = {
      {"no candidate", atLimit, nullptr, false},
      {"another global logic", atLimit, other, false},
      {"the device's system functions", atLimit, system, false},
      {"the device's own signal at the limit", atLimit, own, true},
      {"the device's own signal past the limit", pastLimit, own, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.logic->AcceptsLogicSource(row.logic->GetSource(), row.candidate), row.accepted);
  }
}

TEST(GlobalLogic, TheStoredFormHasNoValuesGroupAndOldFilesReadTheOldLabel) {
  GlobalObjectsScope scope;
  TGlobalLogic* logic = scope.Logic(25);
  logic->SetLabel(L"Air");
  EXPECT_EQ(ValueNames(logic),
            (std::vector<std::wstring>{L"ObjectLabel", L"LOGICPROVIDER", L"SourceID"}));
  // The base class has nothing to store, to tag or to search. The derived class adds all of this,
  // so an object of the base alone writes no values.
  TGlobalLogicBase base(scope.node->GetGlobalLogics()->GetBlockObject());
  EXPECT_TRUE(ValueNames(&base).empty());
  EXPECT_FALSE(base.CanBeTagged());
  Bo_ns::TObjectsList list;
  EXPECT_FALSE(base.GetSearchProperties(list));
  EXPECT_TRUE(logic->GetSearchProperties(list));
  // The same list went through both calls, so a count of 2 is what the derived class adds.
  EXPECT_EQ(list.Count(), 2u);
  // A file of 9.0.99 names the label "OldLabel".
  RecordingFilter recorder;
  recorder.Write(L"Object", logic);
  // The recorded operations are copied, altered and played back as the input of a read, so no real
  // old file is needed.
  std::vector<QrbTest::RecordedOp> script = recorder.Ops();
  for (QrbTest::RecordedOp& op : script)
    if (op.name == L"ObjectLabel") {
      op.name = L"OldLabel";
      // The new value differs from "Air", so the label checked below can only have come from the
      // entry with the old name.
      op.value = L"Old Air";
    }
  RecordingFilter replay(script);
  // The version is packed into bytes: 0x09, 0x00 and 0x63, which is 99, give 9.0.99. It must be
  // set before Read, which picks the label's name by it.
  replay.GetVersions()->fileVersionRead = 0x09006300;
  replay.Read(L"Object", logic);
  EXPECT_EQ(logic->GetLabel()->GetText(), L"Old Air");
  // The number is not among the stored values listed above, so reading leaves it at 25.
  EXPECT_EQ(logic->GetID(), 25u);
}

// A reference from another global logic does not block the deletion; it is cleared along with it.
TEST(GlobalLogic, DeletingAGlobalLogicClearsTheLogicIDsThatNamedIt) {
  GlobalObjectsScope scope;
  TGlobalLogic* named = scope.Logic(30);
  TGlobalLogic* user = scope.Logic(31);
  ASSERT_TRUE(named && user);
  // The value is copied before the deletion, because the named object is gone afterwards.
  const std::uint32_t value = named->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue();
  // A global logic is no source of another; the reference is set as a stored file would set it.
  *user->GetSource()->GetValueRef() = value;
  // Without this check the test would pass even if the reference had not been set in the first
  // place.
  ASSERT_TRUE(user->GetSource()->IsAssigned());
  // 30 has no label and no source, which is what makes it deletable; it lies outside the range
  // that gets labels automatically.
  EXPECT_TRUE(scope.node->DeleteGlobalLogic(30));
  EXPECT_FALSE(user->GetSource()->IsAssigned());
}

// ---- global pots

TEST(GlobalPot, PotNSitsAtBasePlusNMinusOneAndAnswersAsAnEncoder) {
  // Pots follow the rule of the global logics: pot N sits at base + N - 1, so 3 is at base + 2
  // and, once renumbered to 4, at base + 3.
  GlobalObjectsScope scope;
  IPotProviderID* block = scope.node->GetPotProviderID();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetType(), 5);
  EXPECT_EQ(block->GetAddrRange(), 20);
  const std::uint16_t base = block->GetFirstAddress();
  IEncoder* encoder = scope.node->GetGlobalPot(3);
  ASSERT_NE(encoder, nullptr);
  // SetID and GetPotProviderID are called on the class, so the test goes from the encoder
  // interface back to the object behind it.
  auto* pot = dynamic_cast<TGlobalPot*>(encoder->AsMPObject()->AsBO());
  ASSERT_NE(pot, nullptr);
  EXPECT_EQ(encoder->GetPotProvider()->GetFirstAddress(), base + 2);
  pot->SetID(4, 0);
  EXPECT_EQ(encoder->GetPotProvider()->GetFirstAddress(), base + 3);
  // The kind is the same 5 that the block reports as its type.
  EXPECT_EQ(encoder->GetPotKind(), 5);
  EXPECT_EQ(encoder->GetProviderOffset(), 0);
  EXPECT_EQ(encoder->GetLocalNumber(1), 0u);
  EXPECT_EQ(encoder->GetProvidingObject(true), nullptr);
  EXPECT_EQ(encoder->GetEncoderText(0), pot->GetName());
  EXPECT_EQ(pot->GetPotProviderID(0, 7), encoder->GetPotProvider());
  // The project's list of global pot providers reaches it.
  std::uint32_t types = 1u << 5;
  bool listed = false;
  // The list has no count: the index runs until the project returns null. The result is gathered
  // with "or", so the pot may stand anywhere in the list.
  for (std::uint32_t i = 0; IPotProviderID* p = scope.s.Project()->GetPotProvider(types, 0, i); ++i)
    listed = listed || p == encoder->GetPotProvider();
  EXPECT_TRUE(listed);
  TGlobalPotBase base2(scope.node->GetGlobalPots()->GetBlockObject());
  EXPECT_EQ(base2.GetTypeName(), L"GP");
  EXPECT_FALSE(base2.CanBeTagged());
}

// The field keeps its place in the stored form although nothing is taken from it.
TEST(GlobalPot, DummyIsWrittenZeroAndIgnoredOnReading) {
  GlobalObjectsScope scope;
  auto* pot = dynamic_cast<TGlobalPot*>(scope.node->GetGlobalPot(2)->AsMPObject()->AsBO());
  pot->SetLabel(L"Gain");
  EXPECT_EQ(ValueNames(pot), (std::vector<std::wstring>{L"ObjectLabel", L"Dummy", L"SOURCEPOT"}));
  RecordingFilter recorder;
  recorder.Write(L"Object", pot);
  std::vector<QrbTest::RecordedOp> script = recorder.Ops();
  for (QrbTest::RecordedOp& op : script)
    if (op.name == L"Dummy") {
      // It is written as 0; the script then gets another value, which would show up in the label
      // or the offset if reading used it.
      EXPECT_EQ(op.value, L"0");
      op.value = L"4711";
    }
  RecordingFilter replay(script);
  replay.Read(L"Object", pot);
  EXPECT_EQ(pot->GetLabel()->GetText(), L"Gain");
  // Pot 2 has offset 1, the same as before the read.
  EXPECT_EQ(pot->GetPotProvider()->GetOffset(), 1);
}

// ---- global resources and subscribers

TEST(GlobalResource, TheFourFlagPropertiesShareOneByteAndMaskToTheirWidth) {
  // Each row starts from the flags that the previous one left, so the order of the rows matters.
  // The results show the layout: TakeOver in bits 0 and 1, NoDefault in bit 2, UseOffer in bit 3
  // and DirectAccess in bit 4.
  GlobalObjectsScope scope;
  TGlobalResource* resource = scope.AddResource();
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->GetFlags(), 0);
  EXPECT_EQ(resource->GetMaster(), nullptr);
  for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(resource->GetStateText(i), L"");
  // Name and value of the property to set, and the whole flag byte expected after it, which also
  // shows that the other bits are untouched.
  struct Row {
    const wchar_t* name;
    std::uint8_t value;
    std::uint8_t flags;
  } const rows[] = {
      {L"UseOffer", 1, 0x08},     {L"TakeOver", 2, 0x0A},     {L"NoDefault", 1, 0x0E},
      {L"DirectAccess", 1, 0x1E}, {L"TakeOver", 7, 0x1F},     {L"UseOffer", 0, 0x17},
      {L"TakeOver", 0, 0x14},     {L"NoDefault", 0xFF, 0x14},
  };
  for (const Row& row : rows) {
    // TakeOver 7 is masked to 3 and turns 0x1E into 0x1F. NoDefault 0xFF is masked to 1, which is
    // already set, so 0x14 stays.
    resource->SetPropertyUInt8(row.name, row.value);
    EXPECT_EQ(resource->GetFlags(), row.flags) << static_cast<int>(row.value);
  }
}

TEST(GlobalResource, StateTextsAreCutAtSixteenAndEverySetIsAnUndoStep) {
  GlobalObjectsScope scope;
  TGlobalResource* resource = scope.AddResource();
  bool changed = false;
  // The result is passed out through changed, because StepLabels returns the labels and drops what
  // the action returns.
  EXPECT_EQ(scope.StepLabels([&] { changed = resource->SetStateText(2, L"Busy with a long text"); }),
            (std::vector<std::wstring>{L"Set Resource Text"}));
  EXPECT_TRUE(changed);
  EXPECT_EQ(resource->GetStateText(2), L"Busy with a long");
  // The text is the one already stored after the cut, so the call reports no change, yet it still
  // records a step.
  EXPECT_EQ(scope.StepLabels([&] { changed = resource->SetStateText(2, L"Busy with a long"); }),
            (std::vector<std::wstring>{L"Set Resource Text"}));
  EXPECT_FALSE(changed);
  // There are six texts, 0 to 5. Index 6 is refused when setting and gives an empty text when
  // reading.
  EXPECT_FALSE(resource->SetStateText(6, L"x"));
  EXPECT_EQ(resource->GetStateText(6), L"");
  resource->SetStateText(5, L"Off");
  std::vector<std::wstring> names = ValueNames(resource);
  // The four flag properties share one byte, stored once under the first of them.
  const std::vector<std::wstring> expected{
      L"LABEL", L"DEFAULTOWNER", L"MASTER", L"TAKEOVER", L"StateTextAvailable", L"StateTextOwned", L"StateTextBusy",
      L"StateTextRequested", L"StateTextOffered", L"StateTextRequestOff", L"&Subscribers"};
  EXPECT_EQ(names, expected);
  // The flag leaves out the child vector, which is the last name in the expected list; the
  // object's own values are written as before.
  names = ValueNames(resource, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN);
  EXPECT_EQ(names, std::vector<std::wstring>(expected.begin(), expected.end() - 1));
}

// With true the text starts with that of the resource, with false it is the subscriber's alone.
// The resource gives its label, or its type text and number as long as it has none.
TEST(GlobalResource, TheSubscriberTextNamesItsUnlabelledResource) {
  GlobalObjectsScope scope;
  TGlobalResource* resource = scope.AddResource();
  // A fixed number, so that the expected text "Global Res. 3" does not depend on the one given at
  // insertion.
  resource->SetID(3, 0);
  TSubscriber* mic = GlobalObjectsScope::AddSubscriber(resource, L"Mic");
  ASSERT_NE(mic, nullptr);
  EXPECT_EQ(resource->GetDescriptionText(), L"Global Res. 3");
  EXPECT_EQ(mic->GetDescriptionText(true), L"Global Res. 3.Mic");
  EXPECT_EQ(mic->GetDescriptionText(false), L"Mic");
  resource->SetLabel(L"Studio");
  EXPECT_EQ(mic->GetDescriptionText(true), L"Studio.Mic");
  EXPECT_EQ(mic->GetTypeName(), L"Subscriber");
  EXPECT_EQ(resource->GetTypeName(), L"GR");
  EXPECT_EQ(mic->GetGlobalResource(), static_cast<IGlobalResource*>(resource));
  EXPECT_EQ(mic->GetLogicProvider(9, 0)->GetType(), 22);
}

// Three subscribers exist before the master is set and one is added after it, which covers both
// ways into the device's address space.
TEST(GlobalResource, TheSubscribersBlocksMoveWithTheMaster) {
  GlobalObjectsScope scope;
  TGlobalResource* resource = scope.AddResource();
  std::vector<TLogicProviderID*> blocks;
  for (const wchar_t* name : {L"A", L"B", L"C"}) {
    TSubscriber* subscriber = GlobalObjectsScope::AddSubscriber(resource, name);
    ASSERT_NE(subscriber, nullptr);
    // The blocks are kept as the concrete class, which is where the effective address space can be
    // asked for.
    blocks.push_back(dynamic_cast<TLogicProviderID*>(subscriber->GetLogicProvider(0, 0)));
  }
  IAllocProvider* alloc = scope.device->GetAllocProvider();
  ASSERT_NE(alloc, nullptr);
  // The property takes the device's item ID, not a pointer; the resource finds the device by it.
  resource->SetPropertyUInt32(L"Master", scope.device->GetItemIDProvider()->GetID());
  ASSERT_EQ(resource->GetMaster(), static_cast<IBaseDevice*>(scope.device));
  // A master does not make the resource part of the device, so its own device stays null. A
  // subscriber, by contrast, reports the master as its device, as checked further down.
  EXPECT_EQ(resource->GetDevice(), nullptr);
  for (TLogicProviderID* block : blocks) EXPECT_EQ(block->GetEffectiveAllocProvider(), alloc);
  // A subscriber added later lands in the master's space too.
  TSubscriber* late = GlobalObjectsScope::AddSubscriber(resource, L"D");
  EXPECT_EQ(dynamic_cast<TLogicProviderID*>(late->GetLogicProvider(0, 0))->GetEffectiveAllocProvider(),
            alloc);
  EXPECT_EQ(late->GetDevice(), static_cast<IBaseDevice*>(scope.device));
  EXPECT_TRUE(scope.node->IsResourceMaster(scope.device));
  // ID 0 means no master. The blocks must leave the device's space with it, or they would go on
  // taking addresses there.
  resource->SetPropertyUInt32(L"Master", 0);
  EXPECT_EQ(resource->GetMaster(), nullptr);
  for (TLogicProviderID* block : blocks) EXPECT_NE(block->GetEffectiveAllocProvider(), alloc);
  EXPECT_FALSE(scope.node->IsResourceMaster(scope.device));
}

// The second subscriber is chosen as owner, so a reference that simply fell back to the first
// would be noticed.
TEST(GlobalResource, DeletingTheDefaultOwnerEmptiesTheReference) {
  GlobalObjectsScope scope;
  TGlobalResource* resource = scope.AddResource();
  TSubscriber* first = GlobalObjectsScope::AddSubscriber(resource, L"A");
  TSubscriber* owner = GlobalObjectsScope::AddSubscriber(resource, L"B");
  ASSERT_TRUE(first && owner);
  EXPECT_NE(first->GetID(), owner->GetID());
  resource->SetPropertyUInt32(L"DefaultOwner", owner->GetID());
  ASSERT_EQ(resource->GetReferencedObject(L"DefaultOwner"), static_cast<Bo_ns::IBlockObject*>(owner));
  // The pointer owner must not be used after this line; the remaining checks go through the
  // resource.
  resource->GetSubscribers()->DeleteObject(owner);
  EXPECT_EQ(resource->GetReferencedObject(L"DefaultOwner"), nullptr);
  // The lookup would also give null for a number that no longer exists. The stored ID is therefore
  // read too: it must be 0, so that a later subscriber with the old number does not become the
  // owner.
  auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(resource->GetPropertyObject(L"DefaultOwner"));
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->GetID(), 0u);
}

// ---- the node's operations

TEST(GlobalDataOperations, FindOrCreateRecordsOneStepOnlyWhenItCreates) {
  // The getters for logics, pots and labels make a missing object and record one step for it; a
  // number that exists is returned without a step.
  GlobalObjectsScope scope;
  const std::uint32_t before = scope.node->GetGlobalLogics()->Size();
  IGlobalLogic* made = nullptr;
  EXPECT_EQ(scope.StepLabels([&] { made = scope.node->GetGlobalLogic(40); }),
            (std::vector<std::wstring>{L"Add Global Logic"}));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->AsMPO()->AsBO()->GetID(), 40u);
  EXPECT_EQ(scope.node->GetGlobalLogics()->Size(), before + 1);
  // The second request for 40 gives the same object, and the empty label list shows that no step
  // was made.
  EXPECT_TRUE(scope.StepLabels([&] { EXPECT_EQ(scope.node->GetGlobalLogic(40), made); }).empty());
  // The vector stays sorted by number.
  scope.node->GetGlobalLogic(35);
  Bo_ns::IBOBaseVector* logics = scope.node->GetGlobalLogics();
  // The strict comparison rules out duplicate numbers as well as a wrong order.
  for (std::uint32_t i = 1; i < logics->Size(); ++i)
    EXPECT_LT(logics->GetByIndex(i - 1)->GetID(), logics->GetByIndex(i)->GetID());
  EXPECT_EQ(scope.StepLabels([&] { scope.node->GetGlobalPot(7); }),
            (std::vector<std::wstring>{L"Add Global Potentiometer"}));
  EXPECT_EQ(scope.StepLabels([&] { scope.node->GetGlobalLabel(4); }),
            (std::vector<std::wstring>{L"Add Global Label"}));
}

// A label or an assigned source counts as use. Each is set and taken back in turn, so that each
// alone is seen to block the deletion.
TEST(GlobalDataOperations, OnlyAnUnusedElementIsDeleted) {
  GlobalObjectsScope scope;
  TGlobalLogic* spare = scope.Logic(41);
  spare->SetLabel(L"Spare");
  EXPECT_FALSE(scope.node->CanDeleteGlobalLogic(41));
  // A refused deletion must leave the undo list as it was, with no empty step.
  EXPECT_TRUE(scope.StepLabels([&] { EXPECT_FALSE(scope.node->DeleteGlobalLogic(41)); }).empty());
  spare->SetLabel(L"");
  EXPECT_TRUE(scope.node->CanDeleteGlobalLogic(41));
  *spare->GetSource()->GetValueRef() = 0x01000123;
  EXPECT_FALSE(scope.node->CanDeleteGlobalLogic(41));
  *spare->GetSource()->GetValueRef() = 0;
  EXPECT_EQ(scope.StepLabels([&] { EXPECT_TRUE(scope.node->DeleteGlobalLogic(41)); }),
            (std::vector<std::wstring>{L"Delete Global Logic"}));
  // GetByID is needed here, because scope.Logic(41) would make the deleted object again.
  EXPECT_EQ(scope.node->GetGlobalLogics()->GetByID(41), nullptr);
  // 99 does not exist: the answer is no, as for an element in use.
  EXPECT_FALSE(scope.node->CanDeleteGlobalLogic(99));
  // A missing pot: refused without a step.
  EXPECT_TRUE(scope.StepLabels([&] { EXPECT_FALSE(scope.node->DeleteGlobalPot(9)); }).empty());
  // The same number as in the refused call above; now that the pot exists, deleting it works and
  // is recorded.
  scope.node->GetGlobalPot(9);
  EXPECT_EQ(scope.StepLabels([&] { EXPECT_TRUE(scope.node->DeleteGlobalPot(9)); }),
            (std::vector<std::wstring>{L"Delete Global Pot"}));
  // The name is set through the property, since the interface is cast back to the general object
  // class here.
  auto* label = dynamic_cast<TMPObject*>(scope.node->GetGlobalLabel(6)->AsMPO()->AsBO());
  label->SetPropertyText(L"Name", L"Spare");
  EXPECT_FALSE(scope.node->CanDeleteGlobalLabel(6));
  label->SetPropertyText(L"Name", L"");
  EXPECT_TRUE(scope.node->CanDeleteGlobalLabel(6));
  EXPECT_EQ(scope.StepLabels([&] { EXPECT_TRUE(scope.node->DeleteGlobalLabel(6)); }),
            (std::vector<std::wstring>{L"Delete Global Label"}));
}

// The labels are made from the database's text and the number, cut at 16 characters. After that,
// names given by the user must survive another run.
TEST(GlobalDataOperations, TheAutomationRangeLabelsOnlyUnlabelledGlobalLogics) {
  GlobalObjectsScope scope;
  const std::int32_t range = scope.node->GetConst(L"AUTOMATION_GLOBALLOGIC_RANGE");
  ASSERT_EQ(range, 20);
  Bo_ns::IBOBaseVector* logics = scope.node->GetGlobalLogics();
  const std::wstring playout = scope.node->GetHWInfoDB()->GetText(L"STR_PLAYOUTSYSTEM");
  ASSERT_FALSE(playout.empty());
  // GetByID does not make missing entries, so this shows that the node itself made 1 to 20.
  for (std::uint32_t n = 1; n <= 20; ++n) {
    auto* logic = dynamic_cast<TGlobalLogic*>(logics->GetByID(n));
    ASSERT_NE(logic, nullptr) << n;
    // The label holds 16 characters.
    EXPECT_EQ(logic->GetLabel()->GetText(), (playout + L" " + std::to_wstring(n)).substr(0, 16));
  }
  for (std::uint32_t n = 1; n <= 3; ++n) scope.Logic(n)->SetLabel(L"Mine " + std::to_wstring(n));
  // An emptied label counts as unlabelled, so 4 gets its text back while 1 to 3 keep theirs.
  scope.Logic(4)->SetLabel(L"");
  // Called directly to run the labelling again, without reading anything.
  scope.node->AfterRead(nullptr);
  EXPECT_EQ(scope.Logic(2)->GetLabel()->GetText(), L"Mine 2");
  EXPECT_EQ(scope.Logic(4)->GetLabel()->GetText(), (playout + L" 4").substr(0, 16));
  // The range ends at 20, so the next number has not been made.
  EXPECT_EQ(logics->GetByID(21), nullptr);
}

// Checks how a free number is found: one above the highest in use, and a search for the first gap
// once the highest reaches the upper bound.
TEST(GlobalDataOperations, SubscriberNumbersAreUniqueOverAllResources) {
  GlobalObjectsScope scope;
  // Without a resource there is nothing to number, and the answer is 0. With resources but no
  // subscribers it is the lower bound, 1.
  EXPECT_EQ(scope.node->GetFreeSubscriberID(1, 250), 0u);
  TGlobalResource* first = scope.AddResource();
  TGlobalResource* second = scope.AddResource();
  EXPECT_EQ(scope.node->GetFreeSubscriberID(1, 250), 1u);
  for (int i = 0; i < 3; ++i) GlobalObjectsScope::AddSubscriber(first);
  TSubscriber* last = GlobalObjectsScope::AddSubscriber(second);
  // The generator numbered them 1, 2, 3 and 4; the fourth becomes 7.
  last->SetID(7, 0);
  // In use are 1, 2 and 3 in the first resource and 7 in the second, so the answer is 8, although
  // 4 to 6 are free.
  EXPECT_EQ(scope.node->GetFreeSubscriberID(1, 250), 8u);
  // With 250 in use nothing is left above the highest number, so the next answer has to come from
  // a gap.
  last->SetID(250, 0);
  first->GetSubscribers()->DeleteObject(first->GetSubscribers()->GetByID(3));
  first->GetSubscribers()->DeleteObject(first->GetSubscribers()->GetByID(2));
  // 1 and 250 remain, so the first gap is 2.
  EXPECT_EQ(scope.node->GetFreeSubscriberID(1, 250), 2u);
  // The range holds a single number, which is taken; 0xFFFFFFFF says that none is free.
  EXPECT_EQ(scope.node->GetFreeSubscriberID(250, 250), 0xFFFFFFFFu);
}

// Covers the three cases of an import: 3 differs and is reported, 9 is equal and passes silently,
// 45 is missing and is copied.
TEST(GlobalDataOperations, ImportReportsAMismatchAndCopiesAMissingGlobalLogic) {
  GlobalObjectsScope scope;
  GlobalObjectsScope source;
  source.Logic(3)->SetLabel(L"Theirs");
  source.Logic(9)->SetLabel(L"Same");
  scope.Logic(9)->SetLabel(L"Same");
  TGlobalLogic* extra = source.Logic(45);
  extra->SetLabel(L"Imported");
  // The text is not empty beforehand, to show that the report is appended and does not replace
  // what is there.
  std::wstring text = L"Before\n";
  scope.node->ImportGlobalLogics(source.node, text);
  // A single line for 3 is expected. The numbers that both projects have with the same automatic
  // label add nothing.
  EXPECT_EQ(text, L"Before\nGlobal Logic GL 3: Existent and imported data don't match.\n");
  EXPECT_NE(scope.Logic(3)->GetLabel()->GetText(), L"Theirs");
  // Looked up without making it, so a missing copy gives null and not a fresh global logic.
  auto* copy = dynamic_cast<TGlobalLogic*>(scope.node->GetGlobalLogics()->GetByID(45));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetLabel()->GetText(), L"Imported");
  // The copy is placed in this project's own block: 45 sits at base + 44.
  EXPECT_EQ(Address(copy), scope.node->GetLogicProviderID()->GetFirstAddress() + 44);
}

// Fills one of each kind of global object and sends the node through every block format into a
// fresh project.
TEST(GlobalDataOperations, GlobalObjectsSurviveEveryFormat) {
  GlobalObjectsScope scope;
  scope.Logic(25)->SetLabel(L"Cue");
  scope.node->GetGlobalPot(3);
  TGlobalResource* resource = scope.AddResource();
  resource->SetLabel(L"Studio");
  resource->SetPropertyUInt32(L"Master", scope.device->GetItemIDProvider()->GetID());
  resource->SetPropertyUInt8(L"TakeOver", 2);
  resource->SetStateText(1, L"Owned");
  TSubscriber* a = GlobalObjectsScope::AddSubscriber(resource, L"A");
  GlobalObjectsScope::AddSubscriber(resource, L"B");
  resource->SetPropertyUInt32(L"DefaultOwner", a->GetID());
  for (BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    const std::vector<std::uint8_t> bytes = Written(format, scope.node);
    // A new project for each format, so nothing read earlier can hide a value that the format
    // loses.
    TMPProject project(nullptr, BID_Project_Temp, nullptr);
    auto* other = dynamic_cast<TGlobalData*>(project.GetGlobalData());
    ReadInto(format, bytes, other);
    // Called by hand after the read, as a second stage that completes the node.
    other->AfterRead(nullptr);
    // GetByID is used so that a logic that was not read shows up as null and is not made on the
    // spot.
    auto* logic = dynamic_cast<TGlobalLogic*>(other->GetGlobalLogics()->GetByID(25));
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->GetLabel()->GetText(), L"Cue");
    EXPECT_EQ(Address(logic), other->GetLogicProviderID()->GetFirstAddress() + 24);
    auto* pot = dynamic_cast<TGlobalPot*>(other->GetGlobalPots()->GetByID(3));
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->GetPotProvider()->GetOffset(), 2);
    // The count must hold before the first resource is taken by index.
    ASSERT_EQ(other->GetGlobalResources()->Size(), 1u);
    auto* back = dynamic_cast<TGlobalResource*>(other->GetGlobalResources()->GetByIndex(0));
    // The text forms name references by text, which a project without the device cannot place.
    if (format != BlockFormat::JSON && format != BlockFormat::XML) {
      EXPECT_EQ(back->GetPropertyUInt32(L"Master"), scope.device->GetItemIDProvider()->GetID());
      EXPECT_EQ(back->GetPropertyUInt32(L"DefaultOwner"), a->GetID());
    }
    EXPECT_EQ(back->GetLabel()->GetText(), L"Studio");
    // TakeOver 2 fills the two lowest bits and no other flag was set, so the whole byte is 2.
    EXPECT_EQ(back->GetFlags(), 2);
    EXPECT_EQ(back->GetStateText(1), L"Owned");
    ASSERT_EQ(back->GetSubscribers()->Size(), 2u);
    auto* readA = dynamic_cast<TSubscriber*>(back->GetSubscribers()->GetByIndex(0));
    EXPECT_EQ(readA->GetLabel()->GetText(), L"A");
    // The subscriber's own number is expected back in every format, unlike the references to it
    // above.
    EXPECT_EQ(readA->GetID(), a->GetID());
  }
}

// Builds one object of each kind through its usual owner and asks each for its tag interface.
TEST(GlobalDataOperations, KeysViewsContainerTypesMixersAndGlobalObjectsAreTaggable) {
  GlobalObjectsScope scope;
  auto* scheme = dynamic_cast<TTFTScheme*>(scope.device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
  ASSERT_NE(view, nullptr);
  auto* keys = dynamic_cast<TMPObjectVec*>(view->GetKeys());
  ASSERT_NE(keys, nullptr);
  IMPObject* key = keys->InsertNewObject(-1);
  IMPObject* type = dynamic_cast<IMPObject*>(scheme->FindOrAddContainerType(1, 0, false));
  // The sample device may have no virtual mixer at index 0; the null then fails in the loop with
  // the row's name.
  IMPObject* mixer =
      scope.device->GetVirtualMixer(0) ? scope.device->GetVirtualMixer(0)->AsMPO() : nullptr;
  IMPObject* logic = scope.Logic(43);
  IGlobalLabel* globalLabel = scope.node->GetGlobalLabel(7);
  IMPObject* label = globalLabel ? globalLabel->AsMPO() : nullptr;
  IEncoder* globalPot = scope.node->GetGlobalPot(8);
  IMPObject* pot = globalPot ? globalPot->AsMPObject() : nullptr;
  // The table keeps the objects under their common interface, so one loop can ask them all.
  const struct {
    const char* what;
    IMPObject* object;
  } rows[] = {{"key", key},       {"TFT view", view},      {"container type", type},
              {"mixer", mixer},   {"global logic", logic}, {"global label", label},
              {"global pot", pot}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // A null object ends the test here, so rows after it are not checked in that run.
    ASSERT_NE(row.object, nullptr);
    ASSERT_NE(row.object->AsTO(), nullptr);
    EXPECT_TRUE(row.object->AsTO()->CanBeTagged());
  }
}
