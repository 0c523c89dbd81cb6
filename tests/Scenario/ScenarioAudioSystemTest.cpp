// The audio system of a real network device end to end: an input pool, two switch inserts and a
// downmix made in edits that each undo to the byte-equal project, a downmix copied onto another
// and a deleted insert; selector sources, an I/O channel switched to stereo and pots, one of
// which the open repairs away. The project is saved in the binary and the JSON form and opened
// again with the same objects, ranges and parameter words, and read back alike from each of the
// five block formats; the log stays free of errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AES67StreamConfig.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/Downmix.h"
#include "QRBMPData/Audio/InputPool.h"
#include "QRBMPData/Audio/SwitchInsert.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

// The cast goes to the concrete TAudio, so a device whose audio object is of another kind gives
// null just as a missing device does. The tests assert on this once and then use the result in
// their edits.
TAudio* FirstAudioSystem(IMPProject* project) {
  auto* device =
      project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

// Gives null past the end as well as for an element of another type, so the record loops use it as
// their condition: with two elements, index 2 fails the size check and the loop ends.
template <typename T>
T* AudioElementAt(Bo_ns::IBOBaseVector* vector, std::uint32_t index) {
  return vector && index < vector->Size() ? dynamic_cast<T*>(vector->GetByIndex(index)) : nullptr;
}

// The vector must be a TMPObjectVec. The IDs passed in count from 1 while AudioElementAt counts
// from 0, so the insert added with ID 2 is later found at index 1.
template <typename T>
T* AddAudioElement(Bo_ns::IBOBaseVector* vector, std::uint32_t id) {
  return dynamic_cast<T*>(GetOrAddElement(dynamic_cast<TMPObjectVec*>(vector), id, -1));
}

// One line per object of the first device's audio system. Without block IDs (the JSON form
// carries none) the ranges and sources show only whether they are set.
std::wstring AudioSystemRecord(IMPProject* project, bool blockIDs = true) {
  TAudio* audio = FirstAudioSystem(project);
  if (!audio) return L"<no audio system>";
  std::wstring text;
  // Walks the providers until the first null, so an object without ranges adds nothing. A provider
  // of type 3 with two IDs from address 40 reads " range 3:40+2", and " range 3+2" without block
  // IDs, where the start address and the output mark are left out.
  const auto ranges = [&](ISignalProvidingObject* object) {
    std::wstring line;
    for (std::uint32_t i = 0; IAudioIDProvider* range = object->GetAudioIDProvider(i); ++i)
      line += blockIDs ? Platform::FormatW(L" range %u:%u+%u%s", range->GetProviderType(),
                                           range->GetStartAddress(), range->GetCount(),
                                           range->IsOutput() ? L" out" : L"")
                       : Platform::FormatW(L" range %u+%u", range->GetProviderType(),
                                           range->GetCount());
    return line;
  };
  // These addresses are written in both forms, so the JSON file has to give them back as well.
  for (std::uint32_t i = 0; i < 4; ++i)
    text += Platform::FormatW(L"balance pot %u at %u\n", i,
                              audio->GetBalancePotProvider(i)->GetFirstAddress());
  text += L"system" + ranges(audio) + L"\n";
  for (std::uint32_t i = 0; auto* pool = AudioElementAt<TInputPool>(audio->GetInputPools(), i); ++i)
    text += L"pool '" + pool->GetLabel()->GetText() + L"'" +
            (blockIDs ? Platform::FormatW(L" id %u", pool->GetID()) : std::wstring()) + L"\n";
  for (std::uint32_t i = 0;
       auto* insert = AudioElementAt<TSwitchInsert>(audio->GetSwitchInserts(), i); ++i) {
    // A missing source and an unset one both read as 0. The selector is written only with block
    // IDs, so the JSON comparison does not cover it.
    IAudioID* source = insert->GetSource();
    text += L"insert '" + insert->GetLabel()->GetText() + L"'" + ranges(insert) +
            (blockIDs ? Platform::FormatW(L" source %08X selector %u", source ? source->GetValue() : 0u,
                                          insert->GetPropertyUInt16(L"SelectorID"))
                      : std::wstring(source && source->GetValue() != 0 ? L" source set" : L"")) +
            L"\n";
  }
  for (std::uint32_t i = 0; auto* downmix = AudioElementAt<TDownmix>(audio->GetDownmixes(), i); ++i) {
    // A downmix without a plugin reads as word 0. The word is written in both forms, and so are
    // the three parameters after it.
    TDSPPlugin* plugin = downmix->GetFirstPlugin();
    text += L"downmix '" + downmix->GetLabel()->GetText() + L"'" + ranges(downmix) +
            Platform::FormatW(L" word %08X", plugin ? plugin->GetParamLong(0) : 0u);
    for (const wchar_t* name : {L"Surround", L"LFE", L"Center"})
      text += std::wstring(L" ") + name + L"=" + downmix->GetPropertyText(name, nullptr, L"?");
    // Ends at the first null source. With block IDs the value itself is compared, without them
    // only "set" or "none".
    for (std::uint32_t s = 0; TAudioID* source = downmix->Sources().At(s); ++s)
      text += L" " + source->GetIDLabel() + L"=" +
              (blockIDs ? Platform::FormatW(L"%08X", source->GetValue())
                        : std::wstring(source->GetValue() != 0 ? L"set" : L"none"));
    text += L"\n";
  }
  return text;
}

}  // namespace

// The order of the edits matters: insert 2 takes its source from insert 1, downmix 1 takes insert
// 1 and is then copied onto downmix 2, and only insert 2, from which nothing takes its signal, is
// deleted. The set-up uses ASSERT because the edits use the audio system without testing it for
// null.
TEST(ScenarioAudioSystem, TheAudioObjectsOfADeviceSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(FirstAudioSystem(build.Project()), nullptr) << "the device has no real audio system";

  EXPECT_TRUE(build.Edit(L"Add input pool \"Drums\"", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    // One past the count, which is a free ID as long as the pools are numbered from 1 without
    // gaps.
    const std::uint32_t id = audio->GetInputPools()->Size() + 1;
    auto* pool = AddAudioElement<TInputPool>(audio->GetInputPools(), id);
    return pool && pool->SetLabel(L"Drums");
  }));
  // The temporary title lives until the whole EXPECT_TRUE expression ends, so c_str() stays valid
  // throughout Edit.
  for (std::uint32_t id : {1u, 2u})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add switch insert %u", id).c_str(), [&] {
      auto* insert =
          AddAudioElement<TSwitchInsert>(FirstAudioSystem(build.Project())->GetSwitchInserts(), id);
      // A new insert must own its one range at once, since the next edits take an audio ID from
      // it.
      return insert && insert->SetLabel(Platform::FormatW(L"Insert %u", id)) &&
             insert->GetAudioIDProviderCount() == 1;
    }));
  EXPECT_TRUE(build.Edit(L"Insert 2 takes the first insert's signal on selector 3", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    auto* first = AudioElementAt<TSwitchInsert>(audio->GetSwitchInserts(), 0);
    auto* second = AudioElementAt<TSwitchInsert>(audio->GetSwitchInserts(), 1);
    if (!first || !second || !second->GetSource()) return false;
    // Saved before the first change; saved later, the undo would bring back an insert that already
    // has the new source.
    build.Project()->GetUndoManager()->SaveObject(second, L"Set", L"Source", L"");
    // PROP_SET_CHANGED also proves that the selector was not 3 before, so the undo has a real
    // difference to take back.
    return second->GetSource()->AssignFrom(first->GetAudioID(0, 0)) &&
           second->SetPropertyUInt16(L"SelectorID", 3) == Bo_ns::PROP_SET_CHANGED;
  }));
  for (std::uint32_t id : {1u, 2u})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add downmix %u", id).c_str(), [&] {
      auto* downmix =
          AddAudioElement<TDownmix>(FirstAudioSystem(build.Project())->GetDownmixes(), id);
      // The sources come with the downmix and are not added one by one, so their number is fixed
      // right after creation.
      return downmix && downmix->SetLabel(Platform::FormatW(L"Downmix %u", id)) &&
             downmix->Sources().Size() == DOWNMIX_SOURCE_COUNT;
    }));
  EXPECT_TRUE(build.Edit(L"Downmix 1 takes the insert's pair and lowers the surrounds", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    auto* downmix = AudioElementAt<TDownmix>(audio->GetDownmixes(), 0);
    auto* insert = AudioElementAt<TSwitchInsert>(audio->GetSwitchInserts(), 0);
    if (!downmix || !insert) return false;
    build.Project()->GetUndoManager()->SaveObject(downmix, L"Set", L"Surround", L"");
    // Only the first source is assigned. Both numbers must differ from what a new downmix holds,
    // or the setters would not report a change; 251 is also what the copy and the record are
    // checked for.
    return downmix->Sources().At(0)->AssignFrom(insert->GetAudioID(0, 0)) &&
           downmix->SetPropertyUInt32(L"Surround", 251) == Bo_ns::PROP_SET_CHANGED &&
           downmix->SetPropertyUInt32(L"LFE", 100) == Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_TRUE(build.Edit(L"Copy downmix 1 onto downmix 2", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    auto* from = AudioElementAt<TDownmix>(audio->GetDownmixes(), 0);
    auto* to = AudioElementAt<TDownmix>(audio->GetDownmixes(), 1);
    if (!from || !to) return false;
    // Only the target is saved, as the copy leaves the source downmix as it is.
    build.Project()->GetUndoManager()->SaveObject(to, L"Paste", L"", L"");
    return to->AssignFrom(from) && to->GetPropertyUInt32(L"Surround") == 251 &&
           to->Sources().At(0)->GetValue() == from->Sources().At(0)->GetValue();
  }));
  EXPECT_TRUE(build.Edit(L"Delete switch insert 2", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    auto* second = AudioElementAt<TSwitchInsert>(audio->GetSwitchInserts(), 1);
    if (!second) return false;
    // Deleting changes the list, so the list is saved and not the insert. The pointer to the
    // insert is not used after DeleteObject.
    build.Project()->GetUndoManager()->SaveObject(audio->GetSwitchInserts(), L"Delete", L"", L"");
    audio->GetSwitchInserts()->DeleteObject(second);
    return audio->GetSwitchInserts()->Size() == 1;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = AudioSystemRecord(project);
  // The copy took the label, the parameters and the sources of the first downmix.
  const std::size_t first = record.find(L"downmix 'Downmix 1'");
  // Has to stop the test: with npos the search below would start at npos + 1, which wraps to 0,
  // and a single label could pass for the second one.
  ASSERT_NE(first, std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"downmix 'Downmix 1'", first + 1), std::wstring::npos)
      << Platform::ToUtf8(record);
  // Looks for a second "Surround=251" behind the first. If there is none at all, npos + 1 wraps to
  // 0 and the search over the whole text fails again, so one expression covers both cases.
  EXPECT_NE(record.find(L"Surround=251", record.find(L"Surround=251") + 1), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"pool 'Drums'"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "AudioSystem", [](IMPProject* opened, bool blockIDs) {
    return AudioSystemRecord(opened, blockIDs);
  });
  // No after-load procedures run here, so each format is judged by what it read and not by what a
  // repair made of it.
  app.ExpectTheSameInEveryBlockFormat(project, [](IMPProject* read, bool blockIDs) {
    return AudioSystemRecord(read, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

namespace {

// The sample's eight-channel I/O unit.
constexpr std::uint32_t kOperationsAIO8 = 1101;
// The position at which the test inserts the unit and at which StageInput looks for it.
constexpr std::uint32_t kOperationsStage = 10;
// An ID that no pot provider of the device owns.
constexpr std::uint32_t kStrayPotID = 0x7EEE;

// Finds the input with n other inputs before it. Outputs are skipped without counting, because n--
// is reached only for inputs: with n = 2 the first input lowers it to 1, the second to 0, and the
// third is returned. Null when the unit is missing or has too few inputs.
IMPChannel* StageInput(TScenarioBuilder& build, std::uint32_t n) {
  IIOUnit* unit = build.Unit(0, kOperationsStage);
  Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  for (std::uint32_t i = 0; channels && i < channels->Size(); ++i) {
    auto* channel = dynamic_cast<IMPChannel*>(channels->GetByIndex(i));
    if (channel && !channel->GetAudioID(0).IsOutput() && n-- == 0) return channel;
  }
  return nullptr;
}

// The selector sources, the stage's first input's format, the fader channels' sources and
// stereo flags and the pots that have a provider; the pots without one are counted on their own.
std::wstring OperationsRecord(IMPProject* project, bool blockIDs, std::uint32_t* strays) {
  // Without an audio system the function returns before strays is written, so callers start their
  // counter at 0.
  TAudio* audio = FirstAudioSystem(project);
  if (!audio) return L"<no audio system>";
  std::wstring text;
  Bo_ns::IBOBaseVector* lists = audio->GetSelSourceLists();
  for (std::uint32_t i = 0; i < lists->Size(); ++i) {
    auto* list = dynamic_cast<ISelSourceList*>(lists->GetByIndex(i));
    if (!list) continue;
    text += L"list '" + list->AsMPO()->GetLabel()->GetText() + L"':";
    Bo_ns::IBOBaseVector* sources = list->GetSources();
    for (std::uint32_t k = 0; k < sources->Size(); ++k) {
      auto* source = dynamic_cast<TSelSource*>(sources->GetByIndex(k));
      if (!source) continue;
      // Left and right are written in both forms, so here the JSON file must keep the sources'
      // values; only the source's own ID is left out.
      text += blockIDs ? Platform::FormatW(L" %u=%08x/%08x", source->GetID(),
                                           source->GetLeft()->GetValue(),
                                           source->GetRight()->GetValue())
                       : Platform::FormatW(L" %08x/%08x", source->GetLeft()->GetValue(),
                                           source->GetRight()->GetValue());
      // The qualified name calls TMPObject's GetLabel directly, without virtual dispatch.
      text += L" '" + source->TMPObject::GetLabel()->GetText() + L"'";
    }
    text += L"\n";
  }
  Bo_ns::IBOBaseVector* channels = audio->GetFaderChs();
  for (std::uint32_t i = 0; i < channels->Size(); ++i) {
    // The same element is needed in two types, one for the Stereo property and one for the source;
    // an element that lacks either adds no line.
    auto* channel = dynamic_cast<TMPObject*>(channels->GetByIndex(i));
    auto* faderCh = dynamic_cast<IFaderCh*>(channels->GetByIndex(i));
    if (channel && faderCh)
      text += Platform::FormatW(L"channel %08x stereo %d\n", faderCh->GetSourceAudioID(),
                                channel->GetPropertyBool(L"Stereo") ? 1 : 0);
  }
  // By ID: the text form writes the pots in an order of its own.
  std::uint32_t withoutProvider = 0;
  std::vector<std::uint32_t> potIDs;
  Bo_ns::IBOBaseVector* pots = audio->GetPots();
  for (std::uint32_t i = 0; i < pots->Size(); ++i) {
    auto* pot = dynamic_cast<IEncoder*>(pots->GetByIndex(i));
    if (!pot) continue;
    // A pot without a provider is counted but not listed, so its removal by a repair leaves the
    // text unchanged: four good pots and one stray give four lines and a count of 1, and after the
    // repair the same four lines and 0.
    if (!pot->GetPotProvider()) ++withoutProvider;
    else potIDs.push_back(pot->AsMPObject()->AsBO()->GetID());
  }
  std::sort(potIDs.begin(), potIDs.end());
  for (std::uint32_t id : potIDs) text += Platform::FormatW(L"pot %u\n", id);
  if (strays) *strays = withoutProvider;
  return text;
}

}  // namespace

// Two lists, a fader channel and the pots are built up so that the stereo switch has sources to
// remove and the open has a pot to repair. The expected source counts follow from edit to edit: 3,
// then 1, then 2.
TEST(ScenarioAudioSystem, SelectorSourcesTheStereoSwitchAndThePotsHoldAcrossSaveAndOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kOperationsAIO8, kOperationsStage), nullptr);
  // A third input implies a first one, so the edits can use inputs 0 and 2 without testing for
  // null.
  ASSERT_NE(StageInput(build, 2), nullptr);

  EXPECT_TRUE(build.Edit(L"Add selector source lists \"Mics\" and \"Lines\"", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    // One save of the list of lists before the loop covers both insertions.
    build.Project()->GetUndoManager()->SaveObject(audio->GetSelSourceLists()->GetBlockObject(), L"Insert", L"", L"");
    bool made = true;
    for (std::uint32_t id : {1u, 2u}) {
      auto* list = AddAudioElement<TSelSourceList>(audio->GetSelSourceLists(), id);
      // Once made is false it stays false, so a failure with the first list is not hidden by a
      // success with the second.
      made = made && list && list->SetLabel(id == 1 ? L"Mics" : L"Lines");
    }
    return made;
  }));
  EXPECT_TRUE(build.Edit(L"Both lists take the stage's first input, \"Mics\" the third too", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    build.Project()->GetUndoManager()->SaveObject(audio->GetSelSourceLists()->GetBlockObject(), L"Insert", L"", L"");
    // The IDs are taken by value. second holds the third input, and the last argument of
    // AddSelectorSource is the list's index: two sources go to "Mics" and one to "Lines", which
    // makes the 3 that is counted over both.
    TAudioID first = StageInput(build, 0)->GetAudioID(0);
    TAudioID second = StageInput(build, 2)->GetAudioID(0);
    audio->AddSelectorSource(&first, 0);
    audio->AddSelectorSource(&second, 0);
    audio->AddSelectorSource(&first, 1);
    return audio->CountSelectorSources() == 3;
  }));
  EXPECT_TRUE(build.Edit(L"A fader channel shows the first input", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    IFaderCh* channel = audio->AddFaderCh(-1);
    if (!channel) return false;
    TAudioID first = StageInput(build, 0)->GetAudioID(0);
    // Assigns to the channel's own Source property. If that property is no audio ID the cast gives
    // null and the edit fails.
    auto* source = dynamic_cast<IAudioID*>(channel->AsMPO()->AsPM()->GetPropertyObject(L"Source"));
    return source && source->AssignFrom(&first);
  }));
  EXPECT_TRUE(build.Edit(L"Switch the first input to stereo", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    // The switch takes sources out of the lists and changes the fader channel, so both collections
    // are saved before it for one undo to restore them together.
    build.Project()->GetUndoManager()->SaveObject(audio->GetSelSourceLists()->GetBlockObject(), L"Delete", L"", L"");
    build.Project()->GetUndoManager()->SaveObject(audio->GetFaderChs()->GetBlockObject(), L"Set", L"Stereo", L"");
    // Every list loses the mono ID; the third input stays in "Mics". The fader channel keeps
    // showing the input, now a pair, and is stereo.
    IMPChannel* input = StageInput(build, 0);
    auto* shows = dynamic_cast<IFaderCh*>(audio->GetFaderChs()->GetByIndex(0));
    // Of the three sources the two with the first input go and the third input remains, hence 1.
    // The input is looked up again after SetStereo, because the fader channel must match the ID it
    // has now and not the mono one.
    return shows && audio->SetStereo(input, true) && audio->CountSelectorSources() == 1 &&
           shows->GetSourceAudioID() == StageInput(build, 0)->GetAudioID(0).GetValue() &&
           shows->AsMPO()->AsPM()->GetPropertyBool(L"Stereo");
  }));
  EXPECT_TRUE(build.Edit(L"\"Lines\" takes the stereo pair", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    build.Project()->GetUndoManager()->SaveObject(audio->GetSelSourceLists()->GetBlockObject(), L"Insert", L"", L"");
    // Read after the switch, so this is the pair's ID; it brings the count from 1 to 2.
    TAudioID pair = StageInput(build, 0)->GetAudioID(0);
    audio->AddSelectorSource(&pair, 1);
    return audio->CountSelectorSources() == 2;
  }));
  EXPECT_TRUE(build.Edit(L"Balance pots", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    // Counted relative to what is there, so pots that exist already do not matter. The four new
    // ones match the four balance pot providers that AudioSystemRecord lists.
    const std::uint32_t before = audio->GetPots()->Size();
    audio->CreateBalancePots();
    return audio->GetPots()->Size() == before + 4;
  }));
  EXPECT_TRUE(build.Edit(L"A pot whose address no provider owns", [&] {
    IEncoder* pot = FirstAudioSystem(build.Project())->AddPot();
    if (!pot) return false;
    // The pot is added first and then moved to the stray ID, where GetPotProvider finds nothing
    // for it.
    pot->AsMPObject()->AsBO()->SetID(kStrayPotID, 0);
    return true;
  }));

  IMPProject* project = manager->GetActiveProject();
  std::uint32_t strays = 0;
  const std::wstring record = OperationsRecord(project, true, &strays);
  // Exactly one: the balance pots must all have their providers, or the repair would delete more
  // than the stray.
  EXPECT_EQ(strays, 1u);
  EXPECT_NE(record.find(L"pot "), std::wstring::npos) << Platform::ToUtf8(record);

  // Every open repairs the pots: the stray pot is gone, the rest compares equal.
  std::vector<std::uint32_t> opened;
  // The callback also runs for the project still in memory, which keeps its stray pot, so that one
  // is kept out of the counts. The text compares equal all the same, since strays are not part of
  // it.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "AudioOperations", [&](IMPProject* read, bool blockIDs) {
    std::uint32_t left = 0;
    std::wstring text = OperationsRecord(read, blockIDs, &left);
    if (read != project) opened.push_back(left);
    return text;
  });
  // The project manager's open ran the repair; the files read on their own run no procedure.
  ASSERT_FALSE(opened.empty());
  // At least one count of 0 is asked for, not all of them, as a file read without the repair still
  // holds the stray.
  EXPECT_NE(std::count(opened.begin(), opened.end(), 0u), 0);
  // The ID is written in decimal: 0x7EEE is 32494, so the line reads "Pot 32494 had no provider.
  // Deleted."
  EXPECT_TRUE(QrbTest::AnyContains(app.LogLines(),
                                   Platform::FormatW(L"Pot %d had no provider. Deleted.", kStrayPotID)));
  // The repair may write its line, but not with the severity critical or error.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
