// Level detectors, global labels, selector source lists, selectors and selector logics of a real
// network device of the sample database: their numbers, signals and sources, what each streams,
// their descriptions and copies, and a device holding all of them in every block format.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/GlobalLabel.h"
#include "QRBMPData/Logic/LevelDetect.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Logic/Selector.h"
#include "QRBMPData/Logic/SelectorLogic.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/BlockFormats.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// Gives each test a project with the device "Hall" and short ways to its containers. s must stay
// declared before device, which is initialised from it. The pointers handed out belong to the
// project and are valid only while the scope lives.
struct SelScope {
  SelScope() : device(s.AddSampleDevice(L"Hall")) {}
  // Without an argument this means "Hall"; the tests that copy between devices pass the second
  // one. A missing device or a container of another type gives null.
  TAudio* Audio(IBaseDevice* of = nullptr) {
    IBaseDevice* d = of ? of : device;
    return d ? dynamic_cast<TAudio*>(d->GetAudio()) : nullptr;
  }
  TLogic* Logic(IBaseDevice* of = nullptr) {
    IBaseDevice* d = of ? of : device;
    return d ? dynamic_cast<TLogic*>(d->GetLogic()) : nullptr;
  }
  // Finds one of the audio container's lists by its element name, such as "Selector", "OF" or
  // "SelList". An unknown name or another type ends in null, which Insert passes on as null.
  TMPObjectVec* AudioList(const wchar_t* name, IBaseDevice* of = nullptr) {
    TAudio* audio = Audio(of);
    return audio ? dynamic_cast<TMPObjectVec*>(audio->GetChildByElemName(name)) : nullptr;
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
};

// A new element at the end, after its insert hook ran, as the editors add one.
template <typename T>
T* Insert(IBOBaseVector* list) {
  // A null list stays null through the cast, so the result can be asserted in one place by the
  // caller. If the list makes objects of another type than T, the answer is null too, although the
  // new element stays in the list.
  auto* vector = dynamic_cast<TMPObjectVec*>(list);
  return vector ? dynamic_cast<T*>(vector->InsertNewObject(-1)) : nullptr;
}

// The value that the object writes under name inside "Values"; "?" when it writes none.
std::wstring WrittenValue(IBlockObject* object, const std::wstring& name, std::uint32_t flags = 0) {
  // The object writes itself into a filter that only records the operations. The first one whose
  // name matches, whatever its case, gives the value. The flags reach the object through the
  // filter, as with BF_MODE_SKIP_NAMED_CHILDREN.
  QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
  filter.Write(L"Object", object);
  for (const QrbTest::RecordedOp& op : filter.Ops())
    if (Platform::ToUpper(op.name) == Platform::ToUpper(name)) return op.value;
  return L"?";
}

// Runs the same recording as WrittenValue but answers only whether the name occurs. This suits
// child lists, and names that must not be written at all.
bool Writes(IBlockObject* object, const std::wstring& name, std::uint32_t flags = 0) {
  QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
  filter.Write(L"Object", object);
  for (const QrbTest::RecordedOp& op : filter.Ops())
    if (Platform::ToUpper(op.name) == Platform::ToUpper(name)) return true;
  return false;
}

std::wstring Text(IQRBPropertyManager* object, const wchar_t* name) {
  return object->GetPropertyText(name, nullptr, L"?");
}

IAudioID* AudioProperty(IQRBPropertyManager* object, const wchar_t* name) {
  return dynamic_cast<IAudioID*>(object->GetPropertyObject(name));
}

// The result is 0 both for an unset ID and for a property that is no audio ID, so a check against
// 0 does not tell the two apart.
std::uint32_t AudioValue(IQRBPropertyManager* object, const wchar_t* name) {
  IAudioID* id = AudioProperty(object, name);
  return id ? id->GetValue() : 0;
}

// ASSERT needs a function that returns void, and it leaves only this helper: the calling test goes
// on after a failure and has to notice it by its own checks. Both directions must use the same
// format and mode, since data written without a file header has to be read without one.
void RoundTrip(QrbTest::BlockFormat format, IBlockObject* from, IBlockObject* into) {
  Platform::MemoryStream stream;
  ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Write(L"Obj", from), 999);
  Platform::MemoryStream in(stream.Bytes());
  ASSERT_LT(QrbTest::MakeBlockFilter(format, &in, BF_MODE_NO_FILE_HEADER)->Read(L"Obj", into), 999);
}

}  // namespace

// ---- level detectors

TEST(LevelDetect, ANewDetectorHasItsDefaultsTwoSourcesAndTwoConsecutiveSignals) {
  SelScope scope;
  ASSERT_NE(scope.Logic(), nullptr);
  auto* detect = Insert<TLevelDetect>(scope.Logic()->GetLevelDetects());
  ASSERT_NE(detect, nullptr) << "the logic container makes no level detectors";
  EXPECT_EQ(Text(detect, L"Release"), L"0.70 s");
  EXPECT_EQ(Text(detect, L"Level"), L"-40 dB int");
  EXPECT_EQ(detect->GetFormat(), LEVELDETECT_FORMAT_STEREO);
  // The number of sources follows the format: a new detector is stereo and has two.
  ASSERT_EQ(detect->Sources().Size(), 2u);
  EXPECT_EQ(detect->Sources().At(0)->GetIDLabel(), L"Left");
  EXPECT_EQ(detect->Sources().At(1)->GetIDLabel(), L"Right");
  ASSERT_NE(detect->GetItemIDProvider(), nullptr);
  EXPECT_NE(detect->GetItemIDProvider()->GetID(), 0u);
  // The two signals lie side by side. If the level block starts at address 100, the correlation
  // block is at 101, so the base alone tells where both are.
  const std::uint16_t base = detect->GetLogicProvider(0, 1)->GetBase();
  EXPECT_NE(base, 0);
  EXPECT_EQ(detect->GetLevelBlock()->GetFirstAddress(), base);
  EXPECT_EQ(detect->GetCorrelationBlock()->GetFirstAddress(), base + 1);
  EXPECT_EQ(detect->GetLogicProviderCount(0), 2u);
  EXPECT_EQ(detect->GetLogicProviderCount(1), 1u);
  // Only the groups 0 and 1 exist, with two providers and one. Asking for group 2 answers null.
  EXPECT_EQ(detect->GetLogicProvider(2, 0), nullptr);
}

TEST(LevelDetect, SurroundNeedsTheLoudnessModeAndLeavingItFallsBackToTheFirstFormat) {
  SelScope scope;
  auto* detect = Insert<TLevelDetect>(scope.Logic()->GetLevelDetects());
  ASSERT_NE(detect, nullptr);
  // The rows run in order on one detector, and each starts from the state that the row before
  // left. Format 0 goes with one source, 1 with two and 2 with six. The last row depends on this:
  // it begins in surround, and changing the mode alone brings the detector back to stereo.
  struct Case {
    std::uint32_t mode;
    std::uint32_t format;
    std::uint8_t wantFormat;
    std::uint32_t wantSources;
  } cases[] = {
      {1, 2, 1, 2},  // refused: the stereo format stays
      {2, 2, 2, 6},
      {2, 0, 0, 1},
      {2, 2, 2, 6},
      {0, 2, 1, 2},  // the mode change itself falls back, the surround set after it is refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::FormatW(L"mode %u format %u", c.mode, c.format));
    // The mode has to be set before the format, because surround is accepted only while mode 2 is
    // active.
    detect->SetPropertyUInt32(L"Mode", c.mode);
    detect->SetPropertyUInt32(L"Format", c.format);
    EXPECT_EQ(detect->GetFormat(), c.wantFormat);
    EXPECT_EQ(detect->Sources().Size(), c.wantSources);
    EXPECT_EQ(detect->CountProperties(L"MC_SOURCES"), c.wantSources);
  }
  // The last row ended in stereo, so surround is set up again before the six sources are checked.
  detect->SetPropertyUInt32(L"Mode", 2);
  detect->SetPropertyUInt32(L"Format", 2);
  const wchar_t* names[] = {L"Left", L"Right", L"Center", L"LFE", L"Left Surround", L"Right Surround"};
  for (std::uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(detect->Sources().At(i)->GetIDLabel(), names[i]);
    // The position in the list is also the sub-channel that the source prefers, 0 for "Left" up to
    // 5 for "Right Surround", and the properties MCSOURCE_0 to MCSOURCE_5 follow the same order.
    EXPECT_EQ(detect->Sources().At(i)->GetPreferredSubChannel(), i);
    EXPECT_TRUE(detect->HasProperty(Platform::FormatW(L"MCSOURCE_%d", static_cast<int>(i)).c_str(), false));
  }
  detect->SetPropertyInt8(L"Correlation", 5);
  // Leaving mode 2 changes more than the mode: the correlation value goes back from 5 to 0 and the
  // format from surround to stereo.
  detect->SetPropertyUInt32(L"Mode", 1);
  EXPECT_EQ(detect->GetPropertyInt8(L"Correlation"), 0);
  EXPECT_EQ(detect->GetFormat(), LEVELDETECT_FORMAT_STEREO);
  EXPECT_EQ(Text(detect, L"Level"), L"-40 dB int");
  detect->SetPropertyUInt32(L"Mode", 2);
  // The level keeps its number of -40 and only its unit changes with the mode, from "dB int" to
  // "LU".
  EXPECT_EQ(Text(detect, L"Level"), L"-40 LU");
}

TEST(LevelDetect, OldStereoCarriesTheWholeFlagByteAndTheSourcesAreAChildList) {
  SelScope scope;
  auto* detect = Insert<TLevelDetect>(scope.Logic()->GetLevelDetects());
  ASSERT_NE(detect, nullptr);
  detect->SetPropertyUInt32(L"Mode", 2);
  detect->SetPropertyUInt32(L"Format", 1);
  // In mode 2 the flag byte is 0x40 plus the format: format 1 gives 0x41, which is written as 64 +
  // 1 = 65. As "OldStereo" carries the whole byte, "Format" is not written as a value of its own.
  EXPECT_EQ(detect->GetFlags(), 0x41);
  EXPECT_EQ(WrittenValue(detect, L"OldStereo"), L"65");
  EXPECT_FALSE(Writes(detect, L"Format"));
  EXPECT_FALSE(Writes(detect, L"LevelProviderID"));
  EXPECT_TRUE(Writes(detect, L"&MCSources"));
  // With this flag the filter asks for the object without its named child lists, so the sources
  // have to stay out while they are written otherwise.
  EXPECT_FALSE(Writes(detect, L"&MCSources", BF_MODE_SKIP_NAMED_CHILDREN));
}

TEST(LevelDetect, DescriptionsNameTheBlockThePositionAndTheLabel) {
  SelScope scope;
  IBOBaseVector* list = scope.Logic()->GetLevelDetects();
  Insert<TLevelDetect>(list);
  Insert<TLevelDetect>(list);
  auto* third = Insert<TLevelDetect>(list);
  ASSERT_NE(third, nullptr);
  // The number in the text is the detector's position in its list, counted from 1. It comes before
  // the label, and without a label it stands alone.
  EXPECT_EQ(third->GetDescriptionOf(third->GetLevelBlock()), L"LV 3");
  third->SetLabel(L"Studio");
  EXPECT_EQ(third->GetDescriptionOf(third->GetLevelBlock()), L"LV 3 Studio");
  EXPECT_EQ(third->GetDescriptionOf(third->GetCorrelationBlock()), L"LC 3 Studio");
  EXPECT_EQ(third->GetDescription(0), L"LV 3 Studio");
}

// ---- global labels

TEST(GlobalLabel, NumbersNamesMasterDevicesAndTheCountOfADevice) {
  SelScope scope;
  // Global labels belong to the project and not to a device. A device only counts those that name
  // it as their master.
  IGlobalData* global = scope.s.Project()->GetGlobalData();
  ASSERT_NE(global, nullptr);
  IBOBaseVector* labels = global->GetGlobalLabels();
  ASSERT_NE(labels, nullptr);
  auto* first = Insert<TGlobalLabel>(labels);
  auto* second = Insert<TGlobalLabel>(labels);
  ASSERT_TRUE(first && second) << "the global data makes no global labels";
  ASSERT_TRUE(first->GetItemIDProvider() && second->GetItemIDProvider());
  EXPECT_NE(first->GetItemIDProvider()->GetID(), second->GetItemIDProvider()->GetID());
  EXPECT_EQ(first->GetTypeName(), L"GlobalLabel");

  // Without "Name" the label shows the model object's own name.
  EXPECT_EQ(first->GetName(), first->TMPObject::GetName());
  first->SetPropertyText(L"Name", L"Presenter");
  EXPECT_EQ(first->GetName(), L"Presenter");

  EXPECT_EQ(first->GetDevice(), nullptr);
  EXPECT_EQ(scope.device->CountGlobalLabels(), 0u);
  auto* providing = dynamic_cast<IItemIDProviding*>(scope.device);
  ASSERT_TRUE(providing && providing->GetItemIDProvider());
  // "MasterDevice" holds the device's item ID number, not its position or a pointer. The label has
  // to find the device again through this number in GetDevice.
  const std::uint32_t number = providing->GetItemIDProvider()->GetID();
  EXPECT_EQ(first->SetPropertyUInt32(L"MasterDevice", number), PROP_SET_CHANGED) << number;
  EXPECT_EQ(second->SetPropertyUInt32(L"MasterDevice", number), PROP_SET_CHANGED);
  EXPECT_EQ(first->GetPropertyUInt32(L"MasterDevice"), number);
  EXPECT_EQ(first->GetDevice(), static_cast<IBaseDevice*>(scope.device));
  // The count goes from 0 to 2 only because both labels now name this device as master; being in
  // the project's list is not enough.
  EXPECT_EQ(scope.device->CountGlobalLabels(), 2u);
}

TEST(GlobalLabel, OnlyTheTwoActionsOnADevicePropertyAreHandled) {
  SelScope scope;
  auto* label = Insert<TGlobalLabel>(scope.s.Project()->GetGlobalData()->GetGlobalLabels());
  ASSERT_NE(label, nullptr);
  IQRBProperty* name = label->GetProperty(L"Name", false);
  ASSERT_NE(name, nullptr);
  // An XML definition with a "Device" property, as the keyboard functions have one.
  const ttyp byte(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  TQRBPropertyInfoTypesEx device(L"Device", byte, tstorValue, taccReadWrite, &tpresPlain);
  // The property is added by hand because this label has none of its own from a definition. It
  // must be there before GetProperty can return it for the cases below.
  label->AddProperty(device, PROP_GROUP_FIXED_NAME);
  IQRBProperty* deviceProperty = label->GetProperty(L"Device", false);
  ASSERT_NE(deviceProperty, nullptr);
  const TQRBPropertyData none;
  // The result tells whether the label dealt with the action itself. That takes both the "Device"
  // property and an action name in its exact case: "resetselector" is refused, and so is
  // "ResetSelector" on "Name" or on no property at all.
  struct Case {
    IQRBProperty* property;
    const wchar_t* action;
    bool handled;
  } cases[] = {
      {nullptr, L"ResetSelector", false},
      {name, L"ResetSelector", false},
      {name, L"", false},
      {name, L"$VALUE + 1", false},
      // Without a device nothing changes, but the action is the label's own.
      {deviceProperty, L"ResetSelector", true},
      // Without a "Selector" there is nothing to bind.
      {deviceProperty, L"UpdateSelectorParent", false},
      {deviceProperty, L"resetselector", false},
      {deviceProperty, L"$VALUE + 1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.action));
    EXPECT_EQ(label->RunScript(c.property, 2, c.action, none, none), c.handled);
  }
}

// "UpdateSelectorParent" on the "Device" property binds the label's selector reference to the
// device that "Device" names, so that the selector is looked up there.
TEST(GlobalLabel, UpdateSelectorParentBindsTheSelectorToTheChosenDevice) {
  SelScope scope;
  auto* label = Insert<TGlobalLabel>(scope.s.Project()->GetGlobalData()->GetGlobalLabels());
  ASSERT_NE(label, nullptr);
  // The property types take the label once as a block object and once as a property manager.
  // Converting it to the two interfaces beforehand lets the constructor get exactly those
  // pointers.
  IQRBPropertyManager* manager = label;
  Bo_ns::IBlockObject* self = label;
  TQRBPropertyInfoTypesEx device(L"Device", ttyp(L"MP5_DEVICES_GLOBALLABEL", self, manager),
                                 tstorValue, taccReadWrite, &tpresPlain);
  TQRBPropertyInfoTypesEx selector(L"Selector", ttyp(L"MP5_SELECTORS_ALL", self, manager),
                                   tstorValue, taccReadWrite, &tpresPlain);
  label->AddProperty(device, PROP_GROUP_FIXED_NAME);
  label->AddProperty(selector, PROP_GROUP_FIXED_NAME);
  auto* providing = dynamic_cast<IItemIDProviding*>(scope.device);
  ASSERT_TRUE(providing && providing->GetItemIDProvider());
  // The device has to be chosen before the action runs, since the action binds the selector to
  // whatever "Device" names at that moment.
  ASSERT_EQ(label->SetPropertyUInt32(L"Device", providing->GetItemIDProvider()->GetID()),
            PROP_SET_CHANGED);
  auto* reference = dynamic_cast<IItemIDRefBase*>(label->GetPropertyObject(L"Selector"));
  ASSERT_NE(reference, nullptr);
  // Setting "Device" alone binds nothing: the reference still has no parent. Only the action below
  // gives it one.
  EXPECT_EQ(reference->GetParentProvider(), nullptr);
  const TQRBPropertyData none;
  EXPECT_TRUE(label->RunScript(label->GetProperty(L"Device", false), 2, L"UpdateSelectorParent",
                               none, none));
  EXPECT_EQ(reference->GetParentProvider(), providing->GetItemIDProvider());
}

// ---- selector source lists

TEST(SelSourceList, TheFirstLeftSourceDerivesTheRightOneAndTheLabel) {
  SelScope scope;
  auto* selector = Insert<TSelector>(scope.AudioList(L"Selector"));
  auto* function = Insert<TOutputFct>(scope.AudioList(L"OF"));
  auto* list = Insert<TSelSourceList>(scope.AudioList(L"SelList"));
  ASSERT_TRUE(selector && function && list);
  // The selector supplies a stereo signal and the output function a mono one. The two formats lead
  // to different right sources.
  IAudioID* stereo = selector->GetAudioID(0, 0);
  IAudioID* mono = function->GetAudioID(0, 0);
  ASSERT_TRUE(stereo && mono);
  ASSERT_EQ(stereo->GetFormat(), AUDIOFMT_STEREO);
  ASSERT_EQ(mono->GetFormat(), AUDIOFMT_MONO);
  // The right half of a pair is at the next address, wherever the pair's range starts.
  TAudioID stereoRight(stereo);
  stereoRight.SetSubChannel(1);
  ASSERT_EQ(stereoRight.GetAddress(), stereo->GetAddress() + 1);

  struct Case {
    const char* what;
    IAudioID* first;
    IAudioID* second;
    std::uint32_t wantRight;
    bool labelled;
  } cases[] = {
      {"stereo", stereo, nullptr, stereoRight.GetValue(), true},
      {"mono", mono, nullptr, mono->GetValue(), true},
      {"a second left source changes nothing else", mono, stereo, mono->GetValue(), true},
      {"an empty source changes nothing", nullptr, nullptr, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new source, because the right side and the label are derived only when the
    // left side is set for the first time.
    auto* source = Insert<TSelSource>(list->GetSources());
    ASSERT_NE(source, nullptr);
    TAudioID empty(0u, 0u);
    // The row without a first signal sets an ID whose value is 0 instead of passing a null
    // pointer, so the property is really set but with nothing in it.
    source->SetPropertyObject(L"SourceLeft", c.first ? c.first->AsClass() : empty.AsClass());
    // The label is kept before the second left source is set. Comparing with it afterwards shows
    // that a later change of the left side leaves the derived label alone.
    const std::wstring label = source->TMPObject::GetLabel()->GetText();
    if (c.second) source->SetPropertyObject(L"SourceLeft", c.second->AsClass());
    // For a stereo signal the right side is the second half of the pair. For a mono signal it is
    // the same signal as on the left.
    EXPECT_EQ(AudioValue(source, L"SourceRight"), c.wantRight);
    EXPECT_EQ(source->TMPObject::GetLabel()->GetText(), label);
    EXPECT_EQ(!label.empty(), c.labelled);
  }
}

TEST(SelSourceList, LookupsCopiesAndTheStreamForm) {
  SelScope scope;
  auto* selector = Insert<TSelector>(scope.AudioList(L"Selector"));
  auto* function = Insert<TOutputFct>(scope.AudioList(L"OF"));
  auto* list = Insert<TSelSourceList>(scope.AudioList(L"SelList"));
  ASSERT_TRUE(selector && function && list);
  ASSERT_NE(list->GetItemIDProvider(), nullptr);
  // The list's number lies between 1 and 20 and is the same as the number of its item ID provider,
  // so either can be used to refer to the list.
  EXPECT_GE(list->GetID(), 1u);
  EXPECT_LE(list->GetID(), 20u);
  EXPECT_EQ(list->GetItemIDProvider()->GetID(), list->GetID());
  IAudioID* stereo = selector->GetAudioID(0, 0);
  IAudioID* mono = function->GetAudioID(0, 0);
  auto* a = Insert<TSelSource>(list->GetSources());
  auto* b = Insert<TSelSource>(list->GetSources());
  ASSERT_TRUE(a && b && stereo && mono);
  a->SetPropertyObject(L"SourceLeft", stereo->AsClass());
  b->SetPropertyObject(L"SourceLeft", mono->AsClass());
  b->SetPropertyUInt8(L"Pagebreak", 1);

  EXPECT_EQ(list->FindSource(stereo), static_cast<IMPObject*>(a));
  EXPECT_EQ(list->FindSource(mono), static_cast<IMPObject*>(b));
  EXPECT_EQ(list->FindSourcePair(AudioProperty(b, L"SourceLeft"), AudioProperty(b, L"SourceRight")),
            static_cast<IMPObject*>(b));
  // A pair matches only if both sides do. Here the left side fits source a, but its right side is
  // the partner channel and not the stereo signal again.
  EXPECT_EQ(list->FindSourcePair(stereo, stereo), nullptr);
  // A stereo source whose right is not the partner is no match for the stereo lookup.
  a->SetPropertyObject(L"SourceRight", stereo->AsClass());
  EXPECT_EQ(list->FindSource(stereo), nullptr);

  EXPECT_TRUE(Writes(list, L"ObjectLabel"));
  EXPECT_TRUE(Writes(list, L"&SelSources"));
  EXPECT_FALSE(Writes(list, L"&SelSources", BF_MODE_SKIP_NAMED_CHILDREN));
  EXPECT_EQ(WrittenValue(b, L"Pagebreak"), L"1");

  auto* copy = Insert<TSelSource>(list->GetSources());
  ASSERT_NE(copy, nullptr);
  copy->AssignFrom(b);
  // Copying a source takes over its signals but not its page break, so the copy keeps the 0 it
  // started with.
  EXPECT_EQ(copy->GetPropertyUInt8(L"Pagebreak"), 0);
  EXPECT_EQ(AudioValue(copy, L"SourceLeft"), mono->GetValue());

  auto* other = Insert<TSelSourceList>(scope.AudioList(L"SelList"));
  ASSERT_NE(other, nullptr);
  Insert<TSelSource>(other->GetSources());
  other->AssignFrom(list);
  // Assigning a list adds the sources to those already there instead of replacing them: one of its
  // own and the three of the other list, a, b and copy, make four. The number of the list is not
  // copied.
  EXPECT_EQ(other->GetSources()->Size(), 4u);
  EXPECT_NE(list->GetID(), other->GetID());
}

// ---- selectors

TEST(Selector, NumbersRangesFlagsAndDescriptions) {
  SelScope scope;
  TMPObjectVec* selectors = scope.AudioList(L"Selector");
  auto* first = Insert<TSelector>(selectors);
  auto* second = Insert<TSelector>(selectors);
  ASSERT_TRUE(first && second) << "the audio system makes no selectors";
  for (TSelector* s : {first, second}) {
    // The number is chosen within 1 to 300 and is not the position in the list, which is what the
    // descriptions below use.
    EXPECT_GE(s->GetID(), 1u);
    EXPECT_LE(s->GetID(), 300u);
    ASSERT_EQ(s->GetAudioIDProviderCount(), 2u);
    for (std::uint32_t p = 0; p < 2; ++p) {
      IAudioID* id = s->GetAudioID(p, 0);
      ASSERT_NE(id, nullptr);
      EXPECT_EQ(id->GetFormat(), AUDIOFMT_STEREO);
      EXPECT_EQ(id->GetProviderType(), 16);
    }
    // One of the two ranges is the selector's output and the other is not. The check leaves open
    // which comes first.
    EXPECT_NE(s->GetAudioID(0, 0)->IsOutput(), s->GetAudioID(1, 0)->IsOutput());
  }
  EXPECT_NE(first->GetID(), second->GetID());

  first->SetPropertyUInt8(L"Store", 1);
  first->SetPropertyUInt8(L"AcceptExternal", 1);
  // The two switches are separate bits of one flag byte and add up to 3.
  EXPECT_EQ(first->GetFlags(), 3);
  {
    Platform::MemoryStream stream;
    ASSERT_LT(QrbTest::MakeBlockFilter(QrbTest::BlockFormat::JSON, &stream, BF_MODE_NO_FILE_HEADER)
                  ->Write(L"Obj", first),
              999);
    const std::string json(stream.Bytes().begin(), stream.Bytes().end());
    // The whole flag byte goes out under the name "STORE", so 3 stands for both switches, and
    // "ACCEPTEXTERNAL" must not appear beside it. A reader that took "STORE" as a plain yes or no
    // would lose the second switch, which the binary copy below checks.
    EXPECT_NE(json.find("\"STORE\" : 3"), std::string::npos) << json;
    EXPECT_EQ(json.find("ACCEPTEXTERNAL"), std::string::npos) << json;
    auto* copy = Insert<TSelector>(selectors);
    ASSERT_NE(copy, nullptr);
    RoundTrip(QrbTest::BlockFormat::Binary, first, copy);
    EXPECT_EQ(copy->GetFlags(), 3);
    // The copy is removed so that the list again holds just the two selectors whose positions are
    // checked below.
    selectors->DeleteObject(copy);
  }
  EXPECT_TRUE(Writes(first, L"&APIDs"));
  EXPECT_FALSE(Writes(first, L"&APIDs", BF_MODE_SKIP_NAMED_CHILDREN));

  second->SetLabel(L"Studio");
  EXPECT_EQ(second->GetDescription(0), L"Sel 2 Studio");
  EXPECT_EQ(second->GetDescriptionText(), L"Hall.Sel 2 Studio");
  // The description follows the position: with the first selector gone, the second moves up, and
  // "Sel 2 Studio" becomes "Sel 1 Studio" while its label stays.
  selectors->DeleteObject(first);
  EXPECT_EQ(second->GetDescription(0), L"Sel 1 Studio");
}

// ---- selector logics

TEST(SelectorLogic, TheNewOneNamesTheFirstSelectorAndACopyAcrossDevicesKeepsItsSources) {
  SelScope scope;
  // This one is made while the device has no selector yet, so there is nothing to name and the
  // reference stays 0.
  auto* lonely = Insert<TSelectorLogic>(scope.Logic()->GetSelectorLogics());
  ASSERT_NE(lonely, nullptr) << "the logic container makes no selector logics";
  EXPECT_EQ(lonely->GetPropertyUInt32(L"SelectorID"), 0u);
  EXPECT_EQ(lonely->GetTypeName(), L"SL ");

  TMPObjectVec* selectors = scope.AudioList(L"Selector");
  auto* a = Insert<TSelector>(selectors);
  auto* b = Insert<TSelector>(selectors);
  ASSERT_TRUE(a && b);
  // Position 0 decides, not the lowest number.
  selectors->Move(1, 0, 1);
  auto* logic = Insert<TSelectorLogic>(scope.Logic()->GetSelectorLogics());
  ASSERT_NE(logic, nullptr);
  // The default is taken at insertion from position 0. After the move that is the selector which
  // was made second.
  EXPECT_EQ(logic->GetPropertyUInt32(L"SelectorID"), selectors->GetByIndex(0)->GetID());
  EXPECT_NE(logic->GetPropertyUInt32(L"LogicProviderID"), 1234u);
  // The signal number is given by the device, so setting it from outside is refused. 1234 only has
  // to differ from the current number, which the line above makes sure of.
  EXPECT_NE(logic->SetPropertyUInt32(L"LogicProviderID", 1234u), PROP_SET_CHANGED);

  logic->SetPropertyObject(L"Left", a->GetAudioID(0, 0)->AsClass());
  logic->SetLabel(L"Pick");
  TNetDevice* studio = scope.s.AddSampleDevice(L"Studio");
  auto* there = Insert<TSelectorLogic>(scope.Logic(studio)->GetSelectorLogics());
  ASSERT_NE(there, nullptr);
  // The left source is a signal of "Hall" and means nothing in "Studio", so it is cleared. The
  // label and the selector's number are taken over as they are.
  there->AssignFrom(logic);
  EXPECT_EQ(AudioValue(there, L"Left"), 0u);
  EXPECT_EQ(there->GetLabel()->GetText(), L"Pick");
  EXPECT_EQ(there->GetPropertyUInt32(L"SelectorID"), logic->GetPropertyUInt32(L"SelectorID"));
  auto* here = Insert<TSelectorLogic>(scope.Logic()->GetSelectorLogics());
  ASSERT_NE(here, nullptr);
  // Within the same device the signal is still valid, so here the copy keeps its left source.
  here->AssignFrom(logic);
  EXPECT_EQ(AudioValue(here, L"Left"), a->GetAudioID(0, 0)->GetValue());
}

// ---- all five in one device

TEST(SelectorObjects, ADeviceWithAllFiveKindsRoundTripsInEveryFormat) {
  SelScope scope;
  TNetDevice* studio = scope.s.AddSampleDevice(L"Studio");
  ASSERT_TRUE(scope.Audio() && scope.Audio(studio) && scope.Logic() && scope.Logic(studio));
  auto* detect = Insert<TLevelDetect>(scope.Logic()->GetLevelDetects());
  auto* selector = Insert<TSelector>(scope.AudioList(L"Selector"));
  auto* list = Insert<TSelSourceList>(scope.AudioList(L"SelList"));
  auto* logic = Insert<TSelectorLogic>(scope.Logic()->GetSelectorLogics());
  auto* label = Insert<TGlobalLabel>(scope.s.Project()->GetGlobalData()->GetGlobalLabels());
  ASSERT_TRUE(detect && selector && list && logic && label);
  detect->SetLabel(L"Studio");
  detect->SetPropertyUInt32(L"Mode", 2);
  // Surround is accepted only after mode 2 has been set, so these two lines must keep their order.
  detect->SetPropertyUInt32(L"Format", 2);
  detect->SetPropertyUInt16(L"Hold", 15);
  selector->SetLabel(L"Mic pick");
  selector->SetPropertyUInt8(L"AcceptExternal", 1);
  list->SetLabel(L"Mics");
  auto* source = Insert<TSelSource>(list->GetSources());
  ASSERT_NE(source, nullptr);
  source->SetPropertyObject(L"SourceLeft", selector->GetAudioID(0, 0)->AsClass());
  source->SetPropertyUInt8(L"Pagebreak", 1);
  logic->SetLabel(L"Pick");
  label->SetPropertyText(L"Name", L"Presenter");

  // Puts the contents of both containers into one text, so that a whole device is compared at once
  // and a difference can be read from the failure message. It covers level detectors, selectors,
  // source lists with their sources, and selector logics. The global label lives in the project
  // and is checked on its own at the end.
  const auto record = [](TAudio* audio, TLogic* logicSystem) {
    std::wstring text;
    for (std::uint32_t i = 0; i < logicSystem->GetLevelDetects()->Size(); ++i) {
      auto* d = dynamic_cast<TLevelDetect*>(logicSystem->GetLevelDetects()->GetByIndex(i));
      text += Platform::FormatW(L"LV '%s' flags %u hold %s sources %u\n",
                                d->GetLabel()->GetText().c_str(), d->GetFlags(),
                                Text(d, L"Hold").c_str(), d->Sources().Size());
    }
    auto* selectors = dynamic_cast<TMPObjectVec*>(audio->GetChildByElemName(L"Selector"));
    for (std::uint32_t i = 0; i < selectors->Size(); ++i) {
      auto* s = dynamic_cast<TSelector*>(selectors->GetByIndex(i));
      text += Platform::FormatW(L"Sel '%s' flags %u ranges %u\n", s->GetLabel()->GetText().c_str(),
                                s->GetFlags(), s->GetAudioIDProviderCount());
    }
    auto* lists = dynamic_cast<TMPObjectVec*>(audio->GetChildByElemName(L"SelList"));
    for (std::uint32_t i = 0; i < lists->Size(); ++i) {
      auto* l = dynamic_cast<TSelSourceList*>(lists->GetByIndex(i));
      text += L"RS '" + l->GetLabel()->GetText() + L"'";
      for (std::uint32_t j = 0; j < l->GetSources()->Size(); ++j) {
        auto* s = dynamic_cast<TSelSource*>(l->GetSources()->GetByIndex(j));
        text += Platform::FormatW(L" '%s' page %u", s->TMPObject::GetLabel()->GetText().c_str(),
                                  s->GetFlags());
      }
      text += L"\n";
    }
    for (std::uint32_t i = 0; i < logicSystem->GetSelectorLogics()->Size(); ++i) {
      auto* l = dynamic_cast<TSelectorLogic*>(logicSystem->GetSelectorLogics()->GetByIndex(i));
      text += L"SL '" + l->GetLabel()->GetText() + L"'\n";
    }
    return text;
  };
  const std::wstring expected = record(scope.Audio(), scope.Logic());
  // This makes sure that the reference text is not empty or wrong before anything is compared with
  // it: flags 66 is 0x40 plus the surround format 2, hold 15 shows as 1.5 s, and surround has six
  // sources.
  EXPECT_NE(expected.find(L"LV 'Studio' flags 66 hold 1.5 s sources 6"), std::wstring::npos)
      << Platform::ToUtf8(expected);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    // The lists of "Studio" are emptied before each format. Otherwise what the previous format had
    // loaded could pass for the result of this one.
    for (const wchar_t* name : {L"Selector", L"SelList"}) scope.AudioList(name, studio)->Clear();
    dynamic_cast<TMPObjectVec*>(scope.Logic(studio)->GetLevelDetects())->Clear();
    dynamic_cast<TMPObjectVec*>(scope.Logic(studio)->GetSelectorLogics())->Clear();
    // The audio part is read first, so the selectors are already there when the selector logics
    // that name them by number are read.
    RoundTrip(format, scope.Audio(), scope.Audio(studio));
    RoundTrip(format, scope.Logic(), scope.Logic(studio));
    EXPECT_EQ(record(scope.Audio(studio), scope.Logic(studio)), expected);
  }

  IGlobalData* global = scope.s.Project()->GetGlobalData();
  Platform::MemoryStream stream;
  ASSERT_LT(QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary, &stream, BF_MODE_NO_FILE_HEADER)
                ->Write(L"Obj", label),
            999);
  // The copy is a local object that has the list's block object as its parent but is not an
  // element of the list, so the project still holds one label.
  TGlobalLabel copy(global->GetGlobalLabels()->GetBlockObject());
  Platform::MemoryStream in(stream.Bytes());
  ASSERT_LT(QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary, &in, BF_MODE_NO_FILE_HEADER)
                ->Read(L"Obj", &copy),
            999);
  EXPECT_EQ(copy.GetName(), L"Presenter");
}

// ---- what other objects see of them

TEST(SelectorObjects, TheDevicesLoudnessLevelReachesItsLoudnessDetectorsAndADeletedSelectorIsDropped) {
  SelScope scope;
  auto* loud = Insert<TLevelDetect>(scope.Logic()->GetLevelDetects());
  auto* peak = Insert<TLevelDetect>(scope.Logic()->GetLevelDetects());
  ASSERT_TRUE(loud && peak);
  loud->SetPropertyUInt32(L"Mode", LEVELDETECT_MODE_LOUDNESS);
  peak->SetPropertyUInt32(L"Mode", 1);
  ASSERT_TRUE(scope.device->HasProperty(L"LevelR128", false));
  // The level is set on the device and reaches the detectors from there. Only the one in loudness
  // mode takes it as its correlation value, and the other keeps 0.
  scope.device->SetPropertyInt8(L"LevelR128", -7);
  EXPECT_EQ(loud->GetPropertyInt8(L"Correlation"), -7);
  EXPECT_EQ(peak->GetPropertyInt8(L"Correlation"), 0);
  // A core takes the device's loudness level as the detector's when it switches to loudness.
  peak->SetPropertyUInt32(L"Mode", LEVELDETECT_MODE_LOUDNESS);
  EXPECT_EQ(peak->GetPropertyInt8(L"Correlation"), -7);

  TMPObjectVec* selectors = scope.AudioList(L"Selector");
  auto* selector = Insert<TSelector>(selectors);
  ASSERT_NE(selector, nullptr);
  auto* logic = Insert<TSelectorLogic>(scope.Logic()->GetSelectorLogics());
  ASSERT_NE(logic, nullptr);
  // The logic picked this selector by itself when it was inserted. The check makes sure that there
  // is a reference to lose before the selector is deleted.
  ASSERT_EQ(logic->GetPropertyUInt32(L"SelectorID"), selector->GetID());
  selectors->DeleteObject(selector);
  // Deleting the selector sets the number back to 0, so the logic does not go on naming a selector
  // that no longer exists.
  EXPECT_EQ(logic->GetPropertyUInt32(L"SelectorID"), 0u);
}
