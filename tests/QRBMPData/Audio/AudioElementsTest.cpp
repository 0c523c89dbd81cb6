// The elements of a real device's audio system: switch inserts, input pools, downmixes and AES67
// stream configurations, their new state, copies, deletions and blocks.
#include <gtest/gtest.h>

#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockObjectPool.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Audio/AES67StreamConfig.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/Downmix.h"
#include "QRBMPData/Audio/InputPool.h"
#include "QRBMPData/Audio/SwitchInsert.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"
#include "QRBUtil/Sanitizers.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::OpKind;

namespace {

// Gives null for a null device and for an audio system of another class; the tests assert the
// result before they use it.
TAudio* AudioSystemOf(IBaseDevice* device) {
  return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

// Appends an element and gives it the lowest free ID from 1 on: with 1 and 2 taken it becomes 3.
// The free ID is looked up before the insertion, so the new element's provisional ID cannot
// influence it. Null means that nothing was made or that the element has another class; in the
// second case it still stays in the vector.
template <typename T>
T* NewElement(IBOBaseVector* vector) {
  std::uint32_t id = 1;
  while (vector->GetByID(id)) ++id;
  IBlockObject* made = vector->InsertNew(-1);
  if (made) made->SetID(id, 0);
  return dynamic_cast<T*>(made);
}

// Lists what an object writes directly below itself, in order. Operations at other depths and the
// marks that end a block or list are left out, so nested content does not show. Names are put in
// upper case, which makes "Values" and "VALUES" compare equal.
std::vector<std::wstring> NamesWritten(IBlockObject* object, std::uint32_t flags) {
  QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
  filter.Write(L"Object", object);
  std::vector<std::wstring> names;
  for (const QrbTest::RecordedOp& op : filter.Ops()) {
    if (op.kind == OpKind::EndBO || op.kind == OpKind::EndSubBlock ||
        op.kind == OpKind::ExpectListEnd || op.depth != 1)
      continue;
    std::wstring name = op.name;
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
    names.push_back(name);
  }
  return names;
}

// A reference of the type to the object, as a fader channel's "Pool" names its pool.
void AddReference(TMPObject* holder, const wchar_t* name, const wchar_t* type) {
  TQRBPropertyInfoTypesEx d(name, ttyp(type, holder, holder), tstorValue, taccReadWrite,
                            &tpresPlain);
  holder->AddProperty(d, PROP_GROUP_FIXED_NAME);
}

// The members are initialized in the order they are declared, which the constructor needs: the
// device comes from the sample scope and the audio system from the device. Both pointers are
// borrowed and end with the scope.
struct AudioElementsScope {
  AudioElementsScope() : device(s.AddSampleDevice(L"Hall")), audio(AudioSystemOf(device)) {}
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TAudio* audio;
};

// The parameter word of a new downmix: Surround 30 from bit 22, LFE 501 from bit 13 and Center 30
// from bit 6, together 0x07BEA780. TotalMix at bit 30 and LR at bit 0 are zero and need no term.
constexpr std::uint32_t kDownmixDefaultWord = (30u << 22) | (501u << 13) | (30u << 6);

}  // namespace

TEST(SwitchInsert, ANewInsertProvidesAStereoPairAndAnItemIDOfItsOwn) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  // Two inserts are made so that the IDs and signal addresses can be compared: each must get its
  // own, not a shared default.
  auto* first = NewElement<TSwitchInsert>(scope.audio->GetSwitchInserts());
  auto* second = NewElement<TSwitchInsert>(scope.audio->GetSwitchInserts());
  ASSERT_TRUE(first && second);
  for (TSwitchInsert* insert : {first, second}) {
    ASSERT_EQ(insert->GetAudioIDProviderCount(), 1u);
    IAudioIDProvider* range = insert->GetAudioIDProvider(0);
    EXPECT_EQ(range->GetProviderType(), 18);
    EXPECT_EQ(range->GetCount(), 2u);
    EXPECT_EQ(range->GetFormat(), AUDIOFMT_STEREO);
    EXPECT_FALSE(range->IsOutput());
    ASSERT_NE(insert->GetItemIDProvider(), nullptr);
    EXPECT_EQ(insert->GetItemIDProvider()->GetID(), insert->GetID());
    EXPECT_EQ(insert->GetTypeName(), L"SI");
  }
  EXPECT_NE(first->GetItemIDProvider()->GetID(), second->GetItemIDProvider()->GetID());
  EXPECT_NE(first->GetAudioIDProvider(0)->GetStartAddress(),
            second->GetAudioIDProvider(0)->GetStartAddress());
  // "Values" with the three properties, then the range; values-only mode keeps "Values".
  const std::vector<std::wstring> full = NamesWritten(first, 0);
  // Only the first and last names are pinned here, so blocks between them would not fail the test.
  ASSERT_GE(full.size(), 2u);
  EXPECT_EQ(full.front(), L"VALUES");
  EXPECT_EQ(full.back(), L"&APIDS");
  EXPECT_EQ(NamesWritten(first, BF_MODE_SKIP_NAMED_CHILDREN), std::vector<std::wstring>{L"VALUES"});
}

TEST(SwitchInsert, AnotherInsertIsCopiedAndAForeignObjectChangesNothing) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* from = NewElement<TSwitchInsert>(scope.audio->GetSwitchInserts());
  auto* to = NewElement<TSwitchInsert>(scope.audio->GetSwitchInserts());
  auto* pool = NewElement<TInputPool>(scope.audio->GetInputPools());
  ASSERT_TRUE(from && to && pool);
  from->SetLabel(L"Vocal comp");
  ASSERT_NE(from->GetSource(), nullptr);
  // Points the source at a signal of the other insert, so that the copy below has a real value to
  // carry over and not the zero of an unset one.
  from->GetSource()->AssignFrom(to->GetAudioID(0, 0));
  from->SetPropertyUInt16(L"SelectorID", 7);
  to->SetLabel(L"Keep");

  // The refused copy comes first, while the label still reads "Keep"; a partly done assignment
  // would show there.
  EXPECT_FALSE(to->AssignFrom(pool));
  EXPECT_EQ(to->GetLabel()->GetText(), L"Keep");
  EXPECT_TRUE(to->AssignFrom(from));
  EXPECT_EQ(to->GetLabel()->GetText(), L"Vocal comp");
  EXPECT_EQ(to->GetSource()->GetValue(), from->GetSource()->GetValue());
  // Equal sources alone would also hold if both were unset, so the value must not be zero.
  EXPECT_NE(to->GetSource()->GetValue(), 0u);
  EXPECT_EQ(to->GetPropertyUInt16(L"SelectorID"), 7);
  // The own signals and item ID stay.
  EXPECT_NE(to->GetItemIDProvider()->GetID(), from->GetItemIDProvider()->GetID());
}

TEST(SwitchInsert, ItsSelectorReferenceAndOwnTypesLieOnThePoolAndStreamBack) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* written = NewElement<TSwitchInsert>(scope.audio->GetSwitchInserts());
  auto* read = NewElement<TSwitchInsert>(scope.audio->GetSwitchInserts());
  ASSERT_TRUE(written && read);
  IQRBClass* selector = written->GetPropertyObject(L"SelectorID");
  ASSERT_NE(selector, nullptr);
  ttyp* sourceType = written->GetProperty(L"Source", false)->GetDescription().GetType();
  ttyp* selectorType = written->GetProperty(L"SelectorID", false)->GetDescription().GetType();
  ASSERT_TRUE(sourceType && selectorType);
  // A clone of the reference goes back with the size it came with (AddressSanitizer, where the
  // heap serves, checks each size).
  std::unique_ptr<IQRBClass> clone(selector->Clone());
  ASSERT_NE(clone, nullptr);
#if !defined(QRB_ASAN)
  EXPECT_GE(FindPoolChunkIndex(selector), 0);
  EXPECT_GE(FindPoolChunkIndex(clone.get()), 0);
  EXPECT_GE(FindPoolChunkIndex(sourceType), 0);
  EXPECT_GE(FindPoolChunkIndex(selectorType), 0);
  // The element list of its signal ranges too.
  ASSERT_EQ(written->GetProviderList()->Size(), 1u);
  EXPECT_GE(FindPoolChunkIndex(&*written->GetProviderList()->Begin()), 0);
#endif
  // Released here and not at the end of the test, so the reference it was cloned from is used
  // further after the clone has gone.
  clone.reset();

  written->SetLabel(L"Desk insert");
  ASSERT_NE(written->GetSource(), nullptr);
  ASSERT_TRUE(written->GetSource()->AssignFrom(read->GetAudioID(0, 0)));
  written->SetPropertyUInt16(L"SelectorID", 9);
  Platform::MemoryStream stream;
  // Writing and reading both use the mode without a file header; the two have to agree, or the
  // reader would start at the wrong bytes.
  ASSERT_LT(TBinaryFilter32(&stream, BF_MODE_NO_FILE_HEADER, nullptr).Write(L"SI", written), 999);
  // A new stream over the written bytes, so reading starts at their beginning and not where
  // writing ended.
  Platform::MemoryStream in(stream.Bytes());
  ASSERT_LT(TBinaryFilter32(&in, BF_MODE_NO_FILE_HEADER, nullptr).Read(L"SI", read), 999);
  EXPECT_EQ(read->GetLabel()->GetText(), L"Desk insert");
  EXPECT_EQ(read->GetSource()->GetValue(), written->GetSource()->GetValue());
  EXPECT_NE(read->GetSource()->GetValue(), 0u);
  EXPECT_EQ(read->GetPropertyUInt16(L"SelectorID"), 9);
}

TEST(SwitchInsert, DeletingAnInsertClearsEveryReferenceToIt) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* insert = NewElement<TSwitchInsert>(scope.audio->GetSwitchInserts());
  auto* holder = NewElement<TDownmix>(scope.audio->GetDownmixes());
  ASSERT_TRUE(insert && holder);
  // The downmix stands in for any object that refers to an insert. The property has the reference
  // type of inserts, and the number it holds is the insert's item ID.
  AddReference(holder, L"Insert", L"MP5_SW_INSERT_NR");
  const std::uint32_t id = insert->GetItemIDProvider()->GetID();
  holder->SetPropertyUInt8(L"Insert", static_cast<std::uint8_t>(id));
  // The property is one byte wide. Reading the ID back shows that the cast lost nothing; otherwise
  // the inequality after the deletion would prove little.
  ASSERT_EQ(holder->GetPropertyUInt8(L"Insert"), id);
  scope.audio->GetSwitchInserts()->DeleteObject(insert);
  EXPECT_EQ(scope.audio->GetSwitchInserts()->Size(), 0u);
  // Requires only that the old ID is gone and leaves open which value marks an empty reference.
  EXPECT_NE(holder->GetPropertyUInt8(L"Insert"), id);
}

TEST(InputPool, ThePoolsOwnShortLabelIsItsWholeBlock) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* pool = NewElement<TInputPool>(scope.audio->GetInputPools());
  auto* other = NewElement<TInputPool>(scope.audio->GetInputPools());
  ASSERT_TRUE(pool && other);
  EXPECT_EQ(pool->GetTypeName(), L"Pool");
  EXPECT_EQ(pool->GetItemIDProvider()->GetID(), pool->GetID());
  // At most seven characters are kept. "Strings" has exactly seven and stays whole, "Percussion"
  // has ten and becomes "Percuss". The last case also sets the text that the copy further down
  // expects.
  struct TCase {
    const wchar_t* text;
    const wchar_t* kept;
  } cases[] = {{L"Drums", L"Drums"}, {L"Strings", L"Strings"}, {L"Percussion", L"Percuss"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.text));
    pool->GetLabel()->SetText(c.text);
    EXPECT_EQ(pool->GetLabel()->GetText(), c.kept);
  }
  // The model object's own label is not the pool's.
  EXPECT_EQ(pool->TMPObject::GetLabel()->GetText(), L"");
  EXPECT_EQ(NamesWritten(pool, 0), std::vector<std::wstring>{L"LABEL"});
  const std::uint32_t otherID = other->GetID();
  EXPECT_TRUE(other->AssignFrom(pool));
  EXPECT_EQ(other->GetLabel()->GetText(), L"Percuss");
  // A copy takes the label but not the identity; references to the other pool by its ID stay
  // valid.
  EXPECT_EQ(other->GetID(), otherID);
  EXPECT_FALSE(other->AssignFrom(NewElement<TSwitchInsert>(scope.audio->GetSwitchInserts())));
}

TEST(InputPool, ADeletedPoolLeavesItsChannelsWithoutPool) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* pool = NewElement<TInputPool>(scope.audio->GetInputPools());
  auto* channel = NewElement<TDownmix>(scope.audio->GetDownmixes());
  ASSERT_TRUE(pool && channel);
  AddReference(channel, L"Pool", L"MP5_INPUTPOOL");
  const std::uint32_t id = pool->GetItemIDProvider()->GetID();
  // An ID of zero could not be told from a channel without a pool, so it is ruled out before the
  // reference is set.
  ASSERT_NE(id, 0u);
  channel->SetPropertyUInt8(L"Pool", static_cast<std::uint8_t>(id));
  ASSERT_EQ(channel->GetPropertyUInt8(L"Pool"), id);
  scope.audio->GetInputPools()->DeleteObject(pool);
  EXPECT_NE(channel->GetPropertyUInt8(L"Pool"), id);
  // Besides the number, the displayed text must change: a channel whose pool was deleted reads
  // like one that never had a pool.
  EXPECT_EQ(channel->GetPropertyText(L"Pool", nullptr, L"?"), L"(No Pool)");
}

TEST(Downmix, ANewDownmixHasItsPluginSixSourcesTwoRangesAndItsProperties) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* downmix = NewElement<TDownmix>(scope.audio->GetDownmixes());
  ASSERT_NE(downmix, nullptr);
  EXPECT_EQ(downmix->GetTypeName(), L"DMX");
  ASSERT_EQ(downmix->GetPlugins()->Size(), 1u);
  TDSPPlugin* plugin = downmix->GetFirstPlugin();
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->AsBO()->GetID(), 14848u);
  // Its plug-ins are named as plug-ins, by their ID.
  EXPECT_EQ(plugin->AsBO()->GetUniqueName(), L"DSPPLUGIN14848");
  EXPECT_EQ(plugin->GetParamLong(0), kDownmixDefaultWord);

  const wchar_t* labels[] = {L"Left", L"Right", L"Center", L"LFE", L"Left Surround",
                             L"Right Surround"};
  ASSERT_EQ(downmix->Sources().Size(), 6u);
  for (std::uint32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(downmix->Sources().At(i)->GetIDLabel(), labels[i]);
    const std::wstring name = L"MCSOURCE_" + std::to_wstring(i);
    // The property returns the very object in the source list, not a copy, so a change through
    // either is seen by both. The cast brings both pointers to the same base class, which
    // comparing them needs.
    EXPECT_EQ(downmix->GetPropertyObject(name), static_cast<IQRBClass*>(downmix->Sources().At(i)));
  }
  // The named properties follow the size of the list: six sources give the numbers 0 to 5 and
  // nothing beyond.
  EXPECT_EQ(downmix->GetProperty(L"MCSOURCE_6", false), nullptr);
  EXPECT_EQ(downmix->CountGroupProperties(DOWNMIX_GROUP_SOURCES), 6u);
  ASSERT_EQ(downmix->CountGroupProperties(DOWNMIX_GROUP_PARAMS), 5u);
  struct TParam {
    // The same defaults as in the parameter word, read one by one through the properties: 501 for
    // LFE is what lies in bits 13 to 21.
    const wchar_t* name;
    std::uint32_t value;
  } params[] = {{L"TotalMix", 0}, {L"Surround", 30}, {L"LFE", 501}, {L"Center", 30}, {L"LR", 0}};
  for (const TParam& p : params) {
    SCOPED_TRACE(Platform::ToUtf8(p.name));
    TQRBPropertyData data;
    ASSERT_TRUE(downmix->GetPropertyValue(p.name, data));
    // Each parameter is given out as a full 32-bit number, although it fills only one to nine bits
    // of the word.
    EXPECT_EQ(data.GetType(), VT_UI4);
    EXPECT_EQ(downmix->GetPropertyUInt32(p.name), p.value);
  }

  // One stereo range that is no output and one 5.1 range that is. The second counts eight signals,
  // two more than the downmix has sources.
  struct TRange {
    std::uint32_t count;
    std::uint32_t format;
    bool output;
  } ranges[] = {{2, AUDIOFMT_STEREO, false}, {8, AUDIOFMT_SURROUND51, true}};
  ASSERT_EQ(downmix->GetAudioIDProviderCount(), 2u);
  for (std::uint32_t i = 0; i < 2; ++i) {
    IAudioIDProvider* range = downmix->GetAudioIDProvider(i);
    EXPECT_EQ(range->GetProviderType(), 20);
    EXPECT_EQ(range->GetCount(), ranges[i].count);
    EXPECT_EQ(range->GetFormat(), ranges[i].format);
    EXPECT_EQ(range->IsOutput(), ranges[i].output);
  }
  EXPECT_EQ(NamesWritten(downmix, BF_MODE_SKIP_NAMED_CHILDREN), std::vector<std::wstring>{L"VALUES"});
  // The order matters as well as the names, since vectors are compared element by element. With
  // named children skipped, just the values are left.
  EXPECT_EQ(NamesWritten(downmix, 0),
            (std::vector<std::wstring>{L"VALUES", L"&PLUGINS", L"&MCSOURCES", L"&APIDS"}));
}

TEST(Downmix, AParameterChangesOnlyItsOwnBits) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* downmix = NewElement<TDownmix>(scope.audio->GetDownmixes());
  ASSERT_NE(downmix, nullptr);
  // Place and width of each field in the word. 251 and 61 lie close to the limits of 8 and 6 bits
  // (255 and 63), so a field taken too narrow would lose bits.
  struct TCase {
    const wchar_t* name;
    std::uint32_t value;
    std::uint32_t shift;
    std::uint32_t width;
  } cases[] = {{L"Surround", 251, 22, 8}, {L"LFE", 1, 13, 9}, {L"TotalMix", 1, 30, 1},
               {L"LR", 61, 0, 6}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.name));
    // Read anew in each round, because the cases change the same word one after the other.
    const std::uint32_t before = downmix->GetFirstPlugin()->GetParamLong(0);
    downmix->SetPropertyUInt32(c.name, c.value);
    const std::uint32_t after = downmix->GetFirstPlugin()->GetParamLong(0);
    // For LR this is (1 << 6) - 1 = 63 at bit 0, for Surround 255 moved up to 0x3FC00000. Outside
    // the mask the word must stay as it was, inside it must hold the value just set.
    const std::uint32_t mask = ((1u << c.width) - 1u) << c.shift;
    EXPECT_EQ(after & ~mask, before & ~mask);
    EXPECT_EQ((after & mask) >> c.shift, c.value);
  }
}

TEST(Downmix, ALoadedSingleSourceIsTheMonoSourceAndSourcesPastTheEighthHaveNoName) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* written = NewElement<TDownmix>(scope.audio->GetDownmixes());
  auto* read = NewElement<TDownmix>(scope.audio->GetDownmixes());
  ASSERT_TRUE(written && read);
  // The label depends on the number of sources: a single one is mono, while eight use up the names
  // from "Left" to "Right center". The ninth gets an empty label but is still a source with a
  // property of its own.
  struct TCase {
    std::uint32_t count;
    const wchar_t* first;
    const wchar_t* last;
  } cases[] = {{1, L"Mono Source", L"Mono Source"}, {8, L"Left", L"Right center"}, {9, L"Left", L""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.count);
    written->Sources().Resize(c.count, nullptr);
    // Differs from the default of 30, so finding 77 after reading proves that it came through the
    // stream.
    written->SetPropertyUInt32(L"Center", 77);
    Platform::MemoryStream stream;
    ASSERT_LT(TBinaryFilter32(&stream, BF_MODE_NO_FILE_HEADER, nullptr).Write(L"Downmix", written), 999);
    // The same target is read into in each round, so its list has to shrink from six to one and
    // then grow to eight and nine, with its properties following.
    Platform::MemoryStream in(stream.Bytes());
    ASSERT_LT(TBinaryFilter32(&in, BF_MODE_NO_FILE_HEADER, nullptr).Read(L"Downmix", read), 999);
    ASSERT_EQ(read->Sources().Size(), c.count);
    EXPECT_EQ(read->Sources().At(0)->GetIDLabel(), c.first);
    EXPECT_EQ(read->Sources().At(c.count - 1)->GetIDLabel(), c.last);
    EXPECT_EQ(read->CountGroupProperties(DOWNMIX_GROUP_SOURCES), c.count);
    EXPECT_EQ(read->GetPropertyObject(L"MCSOURCE_" + std::to_wstring(c.count - 1)),
              static_cast<IQRBClass*>(read->Sources().At(c.count - 1)));
    // The parameters are bound to the plug-in the read made.
    EXPECT_EQ(read->GetPropertyUInt32(L"Center"), 77u);
    read->SetPropertyUInt32(L"Center", 12);
    // Center takes seven bits from bit 6, hence the mask 0x7F. Looking at the word itself shows
    // that setting the property reached the new plug-in.
    EXPECT_EQ((read->GetFirstPlugin()->GetParamLong(0) >> 6) & 0x7F, 12u);
  }
}

TEST(Downmix, ACopyTakesTheSourcesOnlyWithinOneDevice) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  // A second device in the same project, to have a target for which the source's signals belong to
  // another device.
  TAudio* otherAudio = AudioSystemOf(scope.s.AddSampleDevice(L"Studio"));
  ASSERT_NE(otherAudio, nullptr);
  auto* from = NewElement<TDownmix>(scope.audio->GetDownmixes());
  auto* sameDevice = NewElement<TDownmix>(scope.audio->GetDownmixes());
  auto* otherDevice = NewElement<TDownmix>(otherAudio->GetDownmixes());
  auto* insert = NewElement<TSwitchInsert>(scope.audio->GetSwitchInserts());
  ASSERT_TRUE(from && sameDevice && otherDevice && insert);
  from->SetLabel(L"5.1 to stereo");
  from->SetPropertyUInt32(L"Surround", 100);
  // Gives the first source a real signal; with all sources unset, a copy with and one without
  // sources would look the same.
  from->Sources().At(0)->AssignFrom(insert->GetAudioID(0, 0));
  const std::uint32_t source = from->Sources().At(0)->GetValue();
  ASSERT_NE(source, 0u);

  // On the other device the first source must stay zero, while name and parameters are copied as
  // usual and the list still has its six entries.
  struct TCase {
    TDownmix* to;
    std::uint32_t firstSource;
  } cases[] = {{sameDevice, source}, {otherDevice, 0u}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.firstSource);
    EXPECT_TRUE(c.to->AssignFrom(from));
    EXPECT_EQ(c.to->GetName(), L"5.1 to stereo");
    EXPECT_EQ(c.to->GetPropertyUInt32(L"Surround"), 100u);
    ASSERT_EQ(c.to->Sources().Size(), 6u);
    EXPECT_EQ(c.to->Sources().At(0)->GetValue(), c.firstSource);
    EXPECT_EQ(c.to->GetPropertyObject(L"MCSOURCE_0"), static_cast<IQRBClass*>(c.to->Sources().At(0)));
    // The properties follow the copied plug-in, not the one it replaced.
    c.to->SetPropertyUInt32(L"Surround", 5);
    EXPECT_EQ((c.to->GetFirstPlugin()->GetParamLong(0) >> 22) & 0xFF, 5u);
    // The original keeps its 100 after the copy is set to 5: each has a plug-in of its own, and
    // the copy does not share the word.
    EXPECT_EQ((from->GetFirstPlugin()->GetParamLong(0) >> 22) & 0xFF, 100u);
  }
  EXPECT_FALSE(sameDevice->AssignFrom(insert));
}

TEST(Downmix, DeletingADownmixEmptiesItsRangesAndKeepsItsLists) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* downmix = NewElement<TDownmix>(scope.audio->GetDownmixes());
  ASSERT_NE(downmix, nullptr);
  ASSERT_EQ(downmix->GetAudioIDProviderCount(), 2u);
  // Called by itself first to see what it alone does: the signal ranges go, plug-ins and sources
  // stay. DeleteObject must then cope with an element that has already been prepared.
  downmix->BeforeDelete();
  EXPECT_EQ(downmix->GetAudioIDProviderCount(), 0u);
  EXPECT_EQ(downmix->GetPlugins()->Size(), 1u);
  EXPECT_EQ(downmix->Sources().Size(), 6u);
  scope.audio->GetDownmixes()->DeleteObject(downmix);
  EXPECT_EQ(scope.audio->GetDownmixes()->Size(), 0u);
}

TEST(Downmix, DownmixesComeFromThePoolAndShareASourceTypeThatOutlivesEachOfThem) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* first = NewElement<TDownmix>(scope.audio->GetDownmixes());
  auto* second = NewElement<TDownmix>(scope.audio->GetDownmixes());
  auto* insert = NewElement<TSwitchInsert>(scope.audio->GetSwitchInserts());
  ASSERT_TRUE(first && second && insert);
#if !defined(QRB_ASAN)
  // The downmix itself lies on the pool's pages beside the children it makes, not in the heap.
  EXPECT_GE(FindPoolChunkIndex(first), 0);
  EXPECT_GE(FindPoolChunkIndex(second), 0);
#endif
  // Taken before anything happens to the first downmix. The same property and type pointers are
  // compared again at the end, which would fail if they had been rebuilt.
  IQRBProperty* kept = second->GetProperty(L"MCSOURCE_0", false);
  ASSERT_NE(kept, nullptr);
  ttyp* type = kept->GetDescription().GetType();
  ASSERT_NE(type, nullptr);
  ASSERT_NE(type->GetClassInfo(), nullptr);
  EXPECT_EQ(*type->GetClassInfo()->GetClassID(), CLSID_TAudioID);
  // The sixth source of one downmix and the first source of the other have the same type object,
  // not just equal ones.
  EXPECT_EQ(first->GetProperty(L"MCSOURCE_5", false)->GetDescription().GetType(), type);

  // A rebuild, a copy and a deletion of one downmix leave the type to the others.
  first->RebuildProperties();
  EXPECT_TRUE(first->AssignFrom(second));
  scope.audio->GetDownmixes()->DeleteObject(first);
  EXPECT_EQ(scope.audio->GetDownmixes()->Size(), 1u);
  EXPECT_EQ(second->GetProperty(L"MCSOURCE_0", false), kept);
  EXPECT_EQ(kept->GetDescription().GetType(), type);
  IAudioID* signal = insert->GetAudioID(0, 0);
  ASSERT_NE(signal, nullptr);
  // A result of zero or more is success. The call needs a working type to accept the audio ID, so
  // it uses the shared type after one of its users has gone.
  EXPECT_GE(second->SetPropertyObject(L"MCSOURCE_0", signal->AsClass()), 0);
  EXPECT_EQ(second->Sources().At(0)->GetValue(), signal->GetValue());
  EXPECT_NE(second->Sources().At(0)->GetValue(), 0u);
}

TEST(Downmix, SourcesAndAnInsertsSourceLieOnThePoolAndTheLabelStreamsAfterEdits) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* written = NewElement<TDownmix>(scope.audio->GetDownmixes());
  auto* read = NewElement<TDownmix>(scope.audio->GetDownmixes());
  auto* insert = NewElement<TSwitchInsert>(scope.audio->GetSwitchInserts());
  ASSERT_TRUE(written && read && insert);
  IAudioID* signal = insert->GetAudioID(0, 0);
  ASSERT_NE(signal, nullptr);
  ASSERT_NE(insert->GetSource(), nullptr);
  ASSERT_TRUE(insert->GetSource()->AssignFrom(signal));
  // Values that grow their list, a copied list and a cloned audio ID all go back to the pool
  // with the size they came with (AddressSanitizer, where the heap serves, checks each size).
  written->Sources().Resize(11, nullptr);
  ASSERT_TRUE(written->Sources().At(10)->AssignFrom(signal));
  std::unique_ptr<IQRBClass> clone(insert->GetSource()->AsClass()->Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(dynamic_cast<TAudioID*>(clone.get())->GetValue(), signal->GetValue());
#if !defined(QRB_ASAN)
  EXPECT_GE(FindPoolChunkIndex(written->Sources().At(0)), 0);
  EXPECT_GE(FindPoolChunkIndex(written->Sources().At(10)), 0);
  EXPECT_GE(FindPoolChunkIndex(insert->GetSource()->AsClass()), 0);
  EXPECT_GE(FindPoolChunkIndex(clone.get()), 0);
#endif
  clone.reset();

  // The label is streamed through the property the downmix made first, whatever was set since.
  for (const wchar_t* label : {L"Surround A", L"", L"Stage 5.1 mix"}) {
    SCOPED_TRACE(testing::Message() << Platform::ToUtf8(label));
    written->SetLabel(label);
    Platform::MemoryStream stream;
    ASSERT_LT(TBinaryFilter32(&stream, BF_MODE_NO_FILE_HEADER, nullptr).Write(L"Downmix", written), 999);
    Platform::MemoryStream in(stream.Bytes());
    ASSERT_LT(TBinaryFilter32(&in, BF_MODE_NO_FILE_HEADER, nullptr).Read(L"Downmix", read), 999);
    EXPECT_EQ(read->GetLabel()->GetText(), label);
    ASSERT_EQ(read->Sources().Size(), 11u);
    EXPECT_EQ(read->Sources().At(10)->GetValue(), signal->GetValue());
    EXPECT_EQ(read->GetPropertyObject(L"MCSOURCE_10"), static_cast<IQRBClass*>(read->Sources().At(10)));
  }
  // A copy takes the other's label into its own property.
  ASSERT_TRUE(read->AssignFrom(written));
  // Changed after the copy was taken. The copy is then streamed and must still give the last label
  // of the loop, which would fail if both shared one label.
  written->SetLabel(L"Changed after the copy");
  Platform::MemoryStream stream;
  ASSERT_LT(TBinaryFilter32(&stream, BF_MODE_NO_FILE_HEADER, nullptr).Write(L"Downmix", read), 999);
  // A fresh downmix with no label from earlier rounds, so the text it shows can only come from the
  // stream.
  auto* again = NewElement<TDownmix>(scope.audio->GetDownmixes());
  ASSERT_NE(again, nullptr);
  Platform::MemoryStream in(stream.Bytes());
  ASSERT_LT(TBinaryFilter32(&in, BF_MODE_NO_FILE_HEADER, nullptr).Read(L"Downmix", again), 999);
  EXPECT_EQ(again->GetLabel()->GetText(), L"Stage 5.1 mix");
}

TEST(AES67StreamConfig, AConfigurationTakesASourceOfAnyDevice) {
  AudioElementsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* config = NewElement<TAES67StreamConfig>(scope.audio->GetAES67StreamConfigs());
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->AsMPO(), static_cast<IMPObject*>(config));
  EXPECT_NE(config->GetProperty(L"Source", false), nullptr);
  TAudioID own(scope.s.Project(), 0u);
  // Sets 0x7E in the device part of the address and 0x0123 below it; the source it is offered to
  // replace has the value zero.
  TAudioID foreign(scope.s.Project(), (0x7Eu << AUDIOID_DEVICE_SHIFT) | 0x0123u);
  TAudioID empty(scope.s.Project(), 0u);
  // Accepted are a source with another device number, an empty one that clears the setting, and a
  // source offered when there is no present one to compare with.
  EXPECT_TRUE(config->AcceptsSource(&own, &foreign, nullptr));
  EXPECT_TRUE(config->AcceptsSource(&own, &empty, nullptr));
  EXPECT_TRUE(config->AcceptsSource(nullptr, &foreign, nullptr));
}
