// The audio system of a real network device of the sample database: its vectors, its own
// ranges and balance pots, the tree, the block in every format and in values-only mode, the
// blocks older files hold between the lists, the scratch objects, and the balance pots leaving
// the pot IDs before the system goes.
#include <gtest/gtest.h>

#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockObject.h"
#include "QRBMPData/Audio/AES67StreamConfig.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/Downmix.h"
#include "QRBMPData/Audio/InputPool.h"
#include "QRBMPData/Audio/SwitchInsert.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/BlockFormats.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::OpKind;

namespace {

// Gives null both for a missing device and for a device whose audio object is not a TAudio, so
// each test asserts on the result before using it.
TAudio* AudioOf(IBaseDevice* device) {
  return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

std::wstring UpperText(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// The names an object writes: its child blocks and, from deepest 2 on, the values in its
// sub-blocks; upper case as the recording filter names properties.
std::vector<std::wstring> WrittenNames(IBlockObject* object, std::uint32_t flags, int deepest) {
  // The filter runs in write direction and keeps a list of operations, so the names can be
  // compared without parsing any of the block formats.
  QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
  filter.Write(L"Object", object);
  std::vector<std::wstring> names;
  // Depth 0, the object itself, is left out, and so are the end marks, which add no names. A block
  // begun below depth 1 belongs to a child and is dropped too, while a value at depth 2, such as
  // one inside the Values sub-block, stays when deepest is 2.
  for (const QrbTest::RecordedOp& op : filter.Ops())
    if (op.kind != OpKind::EndBO && op.kind != OpKind::EndSubBlock &&
        op.kind != OpKind::ExpectListEnd && op.depth > 0 && op.depth <= deepest &&
        !(op.kind == OpKind::BeginBO && op.depth > 1))
      names.push_back(UpperText(op.name));
  return names;
}

// Brings expected names into the same case as those from WrittenNames, so that the two vectors can
// be compared directly, order included.
std::vector<std::wstring> UpperAll(std::vector<std::wstring> names) {
  for (std::wstring& name : names) name = UpperText(name);
  return names;
}

const char* FormatName(QrbTest::BlockFormat format) {
  switch (format) {
    case QrbTest::BlockFormat::Binary: return "binary";
    case QrbTest::BlockFormat::Binary32: return "32-bit binary";
    case QrbTest::BlockFormat::BigBinary: return "big binary";
    case QrbTest::BlockFormat::XML: return "XML";
    case QrbTest::BlockFormat::JSON: return "JSON";
  }
  // Reached only by a value without a case above; the empty text still gives SCOPED_TRACE
  // something valid to print.
  return "";
}

// A new element of the vector with the next free ID, as the editors add one.
template <typename T>
T* AddElement(IBOBaseVector* vector) {
  // IDs are tried upwards from 1 until GetByID finds nothing: with 1 and 2 taken, the new element
  // gets 3.
  std::uint32_t id = 1;
  while (vector->GetByID(id)) ++id;
  // Index -1 puts the element at the end; the round trip test relies on this when it looks for its
  // added pool at the last index.
  IBlockObject* made = vector->InsertNew(-1);
  if (made) made->SetID(id, 0);
  // A failed insertion and an element of another type both come back as null, so callers need one
  // check only.
  return dynamic_cast<T*>(made);
}

// A small block of its own ID, as older files hold between the audio system's lists.
class TStrayBlock : public TBlockObject {
 public:
  explicit TStrayBlock(std::uint32_t id) : TBlockObject(nullptr, id, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TStrayBlock"; }
  // Writes one value, so a reader that passes the block over has content to skip and not just an
  // empty block.
  void DoIOObject(TBlockFilter* filter) override { filter->DoIOUInt32(L"Stray", &word_); }

 private:
  std::uint32_t word_ = 0xA5A5A5A5u;
};

// The audio system's stream as an older file holds it: the lists it names, with blocks 5, 17
// and 20 between them.
class TOlderAudioStream : public TBlockObject {
 public:
  // The ID 8 is the one the real audio system carries, so the block stands in for it when a TAudio
  // reads the stream. The audio pointer is borrowed and must outlive this object.
  explicit TOlderAudioStream(TAudio* audio) : TBlockObject(nullptr, 8, false, 0), audio_(audio) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TOlderAudioStream"; }
  void DoIOObject(TBlockFilter* filter) override {
    // The values go through a pointer of their own from BeginIO to EndIO; the child blocks
    // afterwards use the original filter.
    TBlockFilter* values = filter;
    BeginIO(values, GetValuesTag(), 1, 0, -1, false);
    // The names follow the provider index: 0 and 1 are left and right of balance 1, 2 and 3 those
    // of balance 2. Swapping two names would give the pots each other's addresses on reading.
    for (std::uint32_t i = 0; i < 4; ++i) {
      const wchar_t* names[] = {L"Bal1LPotProviderID", L"Bal1RPotProviderID", L"Bal2LPotProviderID",
                                L"Bal2RPotProviderID"};
      values->DoIOValue(names[i], audio_->GetBalancePotProvider(i));
    }
    EndIO(values);
    // DoIONamedBO takes the address of an object pointer, so the lambda hands it its own
    // parameter; the caller's pointer cannot be changed through it.
    auto child = [&](const wchar_t* name, IBlockObject* object, std::uint32_t id) {
      filter->DoIONamedBO(name, &object, id);
    };
    // The IDs rise from 4 to 24, with each stray block between or after real lists, so a reader
    // has to find its place again after every one. The remaining lists are simply absent from this
    // stream.
    child(L"&InputPools", audio_->GetInputPools()->GetBlockObject(), 4);
    child(L"&Old5", &stray5_, 5);
    child(L"&SwitchInserts", audio_->GetSwitchInserts(), 16);
    child(L"&Old17", &stray17_, 17);
    child(L"&Old20", &stray20_, 20);
    child(L"&Downmixes", audio_->GetDownmixes(), 23);
    child(L"&AES67StreamConfigs", audio_->GetAES67StreamConfigs(), 24);
  }

 private:
  TAudio* audio_;
  // The stray blocks are members, so the addresses passed to the filter stay valid for as long as
  // the stream object lives.
  TStrayBlock stray5_{5};
  TStrayBlock stray17_{17};
  TStrayBlock stray20_{20};
};

struct AudioDeviceScope {
  // Members are initialised in the order of their declaration: s must stay before device, and
  // device before audio, because each is made from the one before. On destruction s goes last,
  // after the two plain pointers.
  AudioDeviceScope() : device(s.AddSampleDevice(L"Hall")), audio(AudioOf(device)) {}
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TAudio* audio;
};

const std::vector<std::wstring> kValueNames = {L"Values", L"Bal1LPotProviderID",
                                               L"Bal1RPotProviderID", L"Bal2LPotProviderID",
                                               L"Bal2RPotProviderID"};

}  // namespace

TEST(AudioSystem, ADeviceOwnsOneSystemWithItsListsRangesAndBalancePots) {
  AudioDeviceScope scope;
  TAudio* audio = scope.audio;
  ASSERT_NE(audio, nullptr) << "the device has no real audio system";
  EXPECT_EQ(audio->GetID(), 8u);
  EXPECT_EQ(audio->GetDescription(0), L"Audio System");
  EXPECT_EQ(audio->GetDescriptionText(), L"Audio");
  EXPECT_FALSE(audio->CanBeTagged());
  EXPECT_EQ(audio->GetClassInfo()->GetClassID()->ToString(),
            L"{DA9C93AF-CFA1-43FC-8B52-83F0D03D7C61}");

  // Each row is looked up by its element name, so the order of the rows does not matter; only the
  // ID, the parent and one option bit are compared.
  struct TList {
    std::uint32_t id;
    const wchar_t* element;
    std::uint16_t options;
  } lists[] = {{2, L"SelList", 0x80},      {3, L"MuteLogic", 0},        {4, L"InputPool", 0x80},
               {7, L"Pot", 0},             {22, L"SoftPot", 0x80},      {8, L"Fader", 0},
               {9, L"FaderCh", 0x80},      {10, L"PgmBus", 0},          {12, L"CleanFeed", 0},
               {13, L"OF", 0},             {14, L"SuperOutputFct", 0},  {16, L"SwitchInsert", 0},
               {18, L"OutputRouting", 0},  {19, L"FixedProc", 0},       {21, L"Selector", 0x80},
               {23, L"Downmix", 0x80},     {24, L"AES67StreamConfig", 0}};
  for (const TList& list : lists) {
    SCOPED_TRACE(Platform::ToUtf8(list.element));
    IBOBaseVector* found = audio->GetChildByElemName(list.element);
    ASSERT_NE(found, nullptr);
    IBlockObject* vector = found->GetBlockObject();
    EXPECT_EQ(vector->GetID(), list.id);
    EXPECT_EQ(vector->GetParent(), static_cast<IBlockObject*>(audio));
    auto* objects = dynamic_cast<TMPObjectVec*>(vector);
    ASSERT_NE(objects, nullptr);
    // The mask limits the comparison to bit 0x80: a row with 0 demands that this bit is clear and
    // says nothing about the other options.
    EXPECT_EQ(objects->GetOptions() & 0x80, list.options);
  }
  // The typed accessor and the lookup by name must lead to the same list, not to two equal ones.
  EXPECT_EQ(audio->GetInputPools(), audio->GetChildByElemName(L"InputPool"));
  EXPECT_EQ(scope.device->GetAudio(), static_cast<IAudio*>(audio));

  // MIDI 16, VCA 8, Master Pgm 64, Master Aux 64 inputs at their fixed starts.
  struct TRange {
    std::uint8_t type;
    std::uint32_t count;
    std::uint32_t start;
  } ranges[] = {{10, 16, 0x7F00}, {19, 8, 0x7C00}, {11, 64, 0x7E00}, {12, 64, 0x7D00}};
  // Asserted before the loop, which would otherwise ask for providers that may not exist.
  ASSERT_EQ(audio->GetAudioIDProviderCount(), 4u);
  for (std::uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    IAudioIDProvider* range = audio->GetAudioIDProvider(i);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->GetProviderType(), ranges[i].type);
    EXPECT_EQ(range->GetCount(), ranges[i].count);
    // With their counts the ranges stay apart: 64 addresses from 0x7D00 end at 0x7D3F, below the
    // next start at 0x7E00.
    EXPECT_EQ(range->GetStartAddress(), ranges[i].start);
    EXPECT_EQ(range->GetFormat(), AUDIOFMT_RANGE);
    EXPECT_FALSE(range->IsOutput());
  }

  // Balance 1 left and right, then balance 2, each one address of its own.
  const std::uint8_t kinds[] = {16, 18, 17, 19};
  std::vector<std::uint16_t> bases;
  for (std::uint32_t i = 0; i < 4; ++i) {
    TPotProviderID* pot = audio->GetBalancePotProvider(i);
    ASSERT_NE(pot, nullptr);
    // The types do not rise with the index: the left pots, at 0 and 2, have 16 and 17, the right
    // ones, at 1 and 3, have 18 and 19.
    EXPECT_EQ(pot->GetType(), kinds[i]);
    EXPECT_EQ(pot->GetAddrRange(), 1);
    EXPECT_EQ(pot->GetOwner(), static_cast<IMPObject*>(audio));
    EXPECT_NE(pot->GetFirstAddress(), 0);
    // Comparing with all earlier addresses covers every pair, and as each pot spans a single
    // address, different first addresses mean no overlap.
    for (std::uint16_t other : bases) EXPECT_NE(pot->GetFirstAddress(), other);
    bases.push_back(pot->GetFirstAddress());
  }
  // One past the last pot gives null, so callers can probe an index without knowing the count.
  EXPECT_EQ(audio->GetBalancePotProvider(4), nullptr);
  EXPECT_EQ(audio->GetBalancePotProvider(0)->GetPotName(0), L"Balance 1");
  EXPECT_EQ(audio->GetBalancePotProvider(2)->GetPotName(0), L"Balance 2");
}

TEST(AudioSystem, TheTreeShowsOutputFunctionsSuperOutputFunctionsFixedProcessingsAndDownmixes) {
  AudioDeviceScope scope;
  TAudio* audio = scope.audio;
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(audio->GetTreeChildCount(), 4u);
  const wchar_t* expected[] = {L"OF", L"SuperOutputFct", L"FixedProc", L"Downmix"};
  // Compares object identity by position, so a change in the order of the tree fails as well as a
  // missing list.
  for (unsigned i = 0; i < 4; ++i)
    EXPECT_EQ(audio->GetTreeChild(i), audio->GetChildByElemName(expected[i])->GetBlockObject())
        << i;
  EXPECT_EQ(audio->GetTreeChild(4), nullptr);
}

TEST(AudioSystem, TheBlockHoldsThePotBasesThenTheListsInOrderAndOnlyValuesUnderTheValuesMode) {
  AudioDeviceScope scope;
  TAudio* audio = scope.audio;
  ASSERT_NE(audio, nullptr);
  std::vector<std::wstring> full = {L"Values"};
  for (const wchar_t* list :
       {L"&SelSourceLists", L"&MuteLogics", L"&InputPools", L"&Pots", L"&Faders", L"&FaderChs",
        L"&PgmBuses", L"&CleanFeeds", L"&OutputFcts", L"&SuperOutputFcts", L"&SwitchInserts",
        L"&OutputRoutings", L"&FixedProcs", L"&Selectors", L"&SoftPots", L"&APIDs",
        L"&Downmixes", L"&AES67StreamConfigs"})
    full.push_back(list);
  // With named children skipped, the Values sub-block and its four pot bases are all that may
  // remain.
  EXPECT_EQ(WrittenNames(audio, BF_MODE_SKIP_NAMED_CHILDREN, 2), UpperAll(kValueNames));
  std::vector<std::wstring> withValues = kValueNames;
  // Starts at the second entry of full, because kValueNames already begins with Values.
  withValues.insert(withValues.end(), full.begin() + 1, full.end());
  EXPECT_EQ(WrittenNames(audio, 0, 2), UpperAll(withValues));
}

TEST(AudioSystem, TheSystemRoundTripsInEveryFormatAndBlocksOfOlderFilesArePassedOver) {
  AudioDeviceScope scope;
  TAudio* audio = scope.audio;
  ASSERT_NE(audio, nullptr);
  auto* pool = AddElement<TInputPool>(audio->GetInputPools());
  auto* insert = AddElement<TSwitchInsert>(audio->GetSwitchInserts());
  auto* downmix = AddElement<TDownmix>(audio->GetDownmixes());
  ASSERT_TRUE(pool && insert && downmix);
  // Each added element gets a label of its own, by which the check later recognises it in the
  // target's lists.
  pool->GetLabel()->SetText(L"Drums");
  insert->SetLabel(L"Comp");
  downmix->SetLabel(L"Surround");
  std::vector<std::uint16_t> bases;
  // The source's addresses are noted before any reading, to be compared with what the target holds
  // afterwards.
  for (std::uint32_t i = 0; i < 4; ++i) bases.push_back(audio->GetBalancePotProvider(i)->GetFirstAddress());

  // A second device of the same project takes the streams.
  TNetDevice* other = scope.s.AddSampleDevice(L"Studio");
  TAudio* target = AudioOf(other);
  ASSERT_NE(target, nullptr);
  // A new device holds a pool of its own: the read lists hold what the written ones hold.
  const std::uint32_t pools = audio->GetInputPools()->Size();
  // The count includes the added pool. If a new device brings one pool, pools is 2 and the check
  // finds Drums at index 1.
  ASSERT_GE(pools, 1u);
  // A failed ASSERT leaves only this lambda, not the test, so the loops go on to the next format
  // and the traces tell which one failed.
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    // In the first loop the target is read once per format without being cleared, so equal sizes
    // also show that a read replaces the lists and does not add to them.
    ASSERT_EQ(target->GetInputPools()->Size(), pools);
    ASSERT_EQ(target->GetSwitchInserts()->Size(), 1u);
    ASSERT_EQ(target->GetDownmixes()->Size(), 1u);
    auto* readPool = dynamic_cast<TInputPool*>(target->GetInputPools()->GetByIndex(pools - 1));
    ASSERT_NE(readPool, nullptr);
    EXPECT_EQ(readPool->GetLabel()->GetText(), L"Drums");
    EXPECT_EQ(dynamic_cast<IMPObject*>(target->GetSwitchInserts()->GetByIndex(0))->AsEO()->GetName(),
              L"Comp");
    auto* read = dynamic_cast<TDownmix*>(target->GetDownmixes()->GetByIndex(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetName(), L"Surround");
    // The test sets no sources, so the six are those a downmix has from the start, carried through
    // the stream.
    EXPECT_EQ(read->Sources().Size(), 6u);
  };
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(FormatName(format));
    Platform::MemoryStream stream;
    // Results below 999 count as success here. Writer and reader must both be told to leave out
    // the file header, or the reader would expect one that is not there.
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Write(L"Audio", audio), 999);
    // A fresh stream over the written bytes lets the reader begin at the start, wherever the
    // writer left its own position.
    Platform::MemoryStream in(stream.Bytes());
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &in, BF_MODE_NO_FILE_HEADER)->Read(L"Audio", target), 999);
    check("the system's own stream");
    for (std::uint32_t i = 0; i < 4; ++i)
      EXPECT_EQ(target->GetBalancePotProvider(i)->GetFirstAddress(), bases[i]) << i;
  }
  // Older files hold blocks 5, 17 and 20 between the lists: the binary forms pass them over by
  // their IDs, the text forms by their names.
  TOlderAudioStream older(audio);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(FormatName(format));
    // The first loop left the same elements in the target; without clearing, the check would pass
    // even if the older stream were not read at all.
    target->GetInputPools()->Clear();
    target->GetSwitchInserts()->Clear();
    target->GetDownmixes()->Clear();
    Platform::MemoryStream stream;
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Write(L"Audio", &older), 999);
    Platform::MemoryStream in(stream.Bytes());
    EXPECT_LT(QrbTest::MakeBlockFilter(format, &in, BF_MODE_NO_FILE_HEADER)->Read(L"Audio", target), 999);
    check("an older stream");
  }
}

TEST(AudioSystem, TheScratchObjectsAreMadeOnceAndNeverListed) {
  AudioDeviceScope scope;
  TAudio* audio = scope.audio;
  ASSERT_NE(audio, nullptr);
  auto* config = dynamic_cast<IBlockObject*>(audio->GetAES67StreamConfig(AUDIO_SCRATCH_ID));
  ASSERT_NE(config, nullptr);
  EXPECT_NE(dynamic_cast<TAES67StreamConfig*>(config), nullptr);
  EXPECT_EQ(config->GetID(), AUDIO_SCRATCH_ID);
  EXPECT_EQ(config->GetParent(), nullptr);
  // The second request must return the object made by the first, and the list must still be empty
  // afterwards.
  EXPECT_EQ(dynamic_cast<IBlockObject*>(audio->GetAES67StreamConfig(AUDIO_SCRATCH_ID)), config);
  EXPECT_EQ(audio->GetAES67StreamConfigs()->Size(), 0u);
  // The scratch routing is a real routing outside the list, the same on every call.
  IOutputRouting* routing = audio->GetOutputRouting(AUDIO_SCRATCH_ID);
  ASSERT_NE(routing, nullptr);
  EXPECT_EQ(routing->AsBO()->GetParent(), nullptr);
  EXPECT_EQ(audio->GetOutputRouting(AUDIO_SCRATCH_ID), routing);
  EXPECT_EQ(audio->GetOutputRoutings()->Size(), 0u);
  // Another ID is looked up in the list.
  auto* listed = AddElement<TAES67StreamConfig>(audio->GetAES67StreamConfigs());
  ASSERT_NE(listed, nullptr);
  // Replaces the ID that AddElement assigned, so that the lookup below can succeed only through
  // the new one.
  listed->SetID(0x1234, 0);
  EXPECT_EQ(audio->GetAES67StreamConfig(0x1234), static_cast<IAES67StreamConfig*>(listed));
  // A lookup by an ordinary ID that is not in the list returns null and makes no object, unlike
  // the scratch ID.
  EXPECT_EQ(audio->GetAES67StreamConfig(0x1235), nullptr);
}

TEST(AudioSystem, BeforeItIsDeletedTheSystemDetachesItsBalancePotsFromEveryPotID) {
  AudioDeviceScope scope;
  TAudio* audio = scope.audio;
  ASSERT_NE(audio, nullptr);
  // Declared before the pot IDs that refer to it, so it is destroyed after them.
  TMPObject holder(scope.device, 200, 0, 0);
  const std::uint32_t device = scope.device->GetID() & 0xFF;
  std::vector<std::unique_ptr<TPotID>> ids;
  for (std::uint32_t i = 0; i < 4; ++i) {
    ids.push_back(std::make_unique<TPotID>(&holder, scope.s.Project()->GetValueRegistry(3)));
    // The low byte of the device ID goes into the top byte and the pot's address below it: device
    // 3 and address 0x0102 give 0x03000102.
    ids.back()->Store((device << 24) | audio->GetBalancePotProvider(i)->GetFirstAddress());
    // Proves that each ID really found its pot first; otherwise the final check could pass for IDs
    // that were never assigned.
    ASSERT_EQ(ids.back()->GetProvider(), audio->GetBalancePotProvider(i)) << i;
  }
  // Called directly, while the device and the system still exist, so the IDs can be examined
  // before the scope takes everything down.
  audio->BeforeDelete();
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_FALSE(ids[i]->IsAssigned()) << i;
}
