// The names of logic sources that the real talkback members, global logics, subscribers of a
// global resource and fader layers give: each kind names itself by its own number, label or
// holder, a global logic without device prefix even when one is asked, and the names hold after
// the project is saved and opened again.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/Fader.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/GlobalLogic.h"
#include "QRBMPData/Global/GlobalResource.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/Layer.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace ScenarioLogicNamesCase {

// Gives the first network device, or null for a null project. It is looked up anew at each use, so
// no pointer is carried from one edit to the next.
IBaseDevice* NamesDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

TGlobalData* NamesGlobal(IMPProject* project) {
  return project ? dynamic_cast<TGlobalData*>(project->GetGlobalData()) : nullptr;
}

// Walks from the project through the global data and the talkback system to the matrix. A link
// that is missing or of another class gives null, which the test rules out once before its edits
// use the result unchecked.
TTalkbackMatrix* NamesMatrix(IMPProject* project) {
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  auto* system = global ? dynamic_cast<TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
  return system ? system->Matrix() : nullptr;
}

TAudio* NamesAudio(IMPProject* project) {
  IBaseDevice* device = NamesDevice(project);
  return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

// Inserts one new element and tells whether that worked. The vector may be null, which gives
// false, but the project may not, as it is used without a check.
bool NamesInsert(IMPProject* project, Bo_ns::IBOBaseVector* vector) {
  if (!vector) return false;
  // The vector is saved before the insertion, so that the undo step holds the state without the
  // new element.
  project->GetUndoManager()->SaveObject(dynamic_cast<TMPObjectVec*>(vector), L"Insert", L"", L"");
  return vector->InsertNew(-1) != nullptr;
}

// A missing provider or ID becomes a readable placeholder, so a failed comparison shows which
// source has no name instead of the test crashing on it.
std::wstring FirstName(ILogicProviderID* provider, bool devicePrefix) {
  ILogicID* id = provider ? provider->GetFirstLogicID() : nullptr;
  return id ? id->GetDisplayName(devicePrefix, false) : L"<no logic ID>";
}

// The names of the sources, one line each, in a fixed order of kinds; with the addresses of the
// talkback and subscriber blocks, which share the device's address space.
std::wstring NamesRecord(IMPProject* project, bool withAddresses) {
  std::wstring text;
  // The loop below ends at the first null member. The source's name is asked for without the
  // device prefix and the destination's with it, so one line covers both forms, as in "TB Src 1:
  // Studio | " followed by the device's label and ".TB Dest 1: Studio".
  if (TTalkbackMatrix* matrix = NamesMatrix(project))
    for (std::uint32_t i = 0; TTalkbackMember* member = matrix->MemberAt(i); ++i)
      text += (withAddresses ? Platform::FormatW(L"[%u/%u] ", member->SrcProvider()->GetFirstAddress(),
                                                 member->DestProvider()->GetFirstAddress())
                             : std::wstring()) +
              L"talkback: " + FirstName(member->SrcProvider(), false) + L" | " +
              FirstName(member->DestProvider(), true) + L"\n";
  if (TGlobalData* global = NamesGlobal(project)) {
    // These are the two logics the test labels. Their names are asked for with the device prefix
    // although none is expected. A logic that is not found writes no line, and the record then
    // falls short of the expected text.
    for (std::uint32_t n : {2u, 21u})
      if (auto* logic = dynamic_cast<TGlobalLogic*>(global->GetGlobalLogic(n)))
        text += L"global logic: " + FirstName(logic->GetLogicProvider(0, 0), true) + L"\n";
    Bo_ns::IBOBaseVector* resources = global->GetGlobalResources();
    // The null test sits in the loop condition, so a missing vector simply adds no lines. The
    // loops over subscribers, clean feeds and faders do the same.
    for (std::uint32_t r = 0; resources && r < resources->Size(); ++r) {
      auto* resource = dynamic_cast<TGlobalResource*>(resources->GetByIndex(r));
      Bo_ns::IBOBaseVector* subscribers = resource ? resource->GetSubscribers() : nullptr;
      for (std::uint32_t k = 0; subscribers && k < subscribers->Size(); ++k)
        if (auto* subscriber = dynamic_cast<TSubscriber*>(subscribers->GetByIndex(k))) {
          // The cast to the class is needed for GetFirstAddress. If it gives null, the address is
          // left out and FirstName writes its placeholder.
          auto* block = dynamic_cast<TLogicProviderID*>(subscriber->GetLogicProvider(0, 0));
          if (withAddresses && block) text += Platform::FormatW(L"[%u] ", block->GetFirstAddress());
          text += L"subscriber: " + FirstName(block, false) + L"\n";
        }
    }
  }
  if (TAudio* audio = NamesAudio(project)) {
    Bo_ns::IBOBaseVector* feeds = audio->GetCleanFeeds();
    for (std::uint32_t f = 0; feeds && f < feeds->Size(); ++f) {
      auto* feed = dynamic_cast<TCleanFeedBus*>(feeds->GetByIndex(f));
      if (!feed) continue;
      text += L"clean feed:";
      // Only signal 1 is asked for with the device prefix. In the expected line that is CFTalk,
      // while CFPrep, CFOff and CF Out Sel stand without one.
      for (std::uint32_t p = 0; p < 4; ++p)
        text += L" " + FirstName(feed->GetLogicProvider(p, 0), p == 1) + L" |";
      text += L"\n";
    }
    Bo_ns::IBOBaseVector* faders = audio->GetFaders();
    for (std::uint32_t f = 0; faders && f < faders->Size(); ++f) {
      auto* fader = dynamic_cast<TFader*>(faders->GetByIndex(f));
      // Only layers present in the fader's vector give a line. The test puts a channel on one
      // layer of the second fader and expects a single line, so the first fader adds nothing.
      for (std::uint32_t k = 0; fader && k < fader->GetLayers()->Size(); ++k) {
        auto* layer = dynamic_cast<TLayer*>(fader->GetLayers()->GetByIndex(k));
        if (!layer) continue;
        text += L"layer:";
        // The layer itself says how many signals it has. The expected text has three for the
        // filled layer: FS, PFL and FF.
        for (std::uint32_t p = 0; p < layer->GetLogicProviderCount(0); ++p)
          text += L" " + FirstName(layer->GetLogicProvider(p, 0), false) + L" |";
        text += L"\n";
      }
    }
  }
  return text;
}

}  // namespace ScenarioLogicNamesCase

using namespace ScenarioLogicNamesCase;

// Builds one source of each kind in separate edits, compares their names with a text written out
// in full, then compares the record again after saving and opening. The order of the edits
// matters: the matrix gets its device before members are added, the device is allowed global
// resources before one names it as master, and the channel exists before the clean feed and the
// layer use it.
TEST(ScenarioLogicNames, TalkbackGlobalLogicSubscriberAndLayerSignalsAreNamedByTheirKind) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // Stops the test here if the matrix is missing, because the edits below use it without a check.
  // The next line does the same for the audio part.
  ASSERT_NE(NamesMatrix(build.Project()), nullptr);
  ASSERT_NE(NamesAudio(build.Project()), nullptr);

  // Members' signals live in the matrix device's space, subscribers' in their master's.
  EXPECT_TRUE(build.Edit(L"Run the talkback matrix on the device", [&] {
    IGlobalData* global = build.Project()->GetGlobalData();
    auto* system = dynamic_cast<TTalkbackSystem*>(global->GetTalkbackSystem());
    // The property takes the block ID of the device. Only PROP_SET_CHANGED counts as success, so
    // the edit would also fail if the matrix already ran on this device.
    return system && system->SetPropertyUInt32(L"MatrixDeviceID",
                                               NamesDevice(build.Project())->AsMPO()->AsBO()->GetID()) ==
                         Bo_ns::PROP_SET_CHANGED;
  }));
  // The sample's small core controls no global resources; an override lets it.
  EXPECT_TRUE(build.Edit(L"Let the device control global resources", [&] {
    TMPObjectVec* overrides = build.Device(0)->GetOverrideValues();
    build.Project()->GetUndoManager()->SaveObject(overrides, L"Add override", L"", L"");
    IMPObject* item = overrides->InsertNewObject(-1);
    // The label names the setting and the value 1 switches it on. AllowsResource is asked last, so
    // the edit succeeds only if the new row has taken effect on the device.
    return item && item->AsPM()->SetPropertyText(L"Label", L"resource.allow_resource_cnw") >= 0 &&
           item->AsPM()->SetPropertyInt32(L"Value", 1) >= 0 &&
           NamesDevice(build.Project())->AllowsResource();
  }));
  // Each member gets an edit of its own. The order gives the numbers the expected text relies on:
  // Studio becomes 1 and Booth becomes 2.
  for (const wchar_t* label : {L"Studio", L"Booth"})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add talkback member %s", label).c_str(), [&] {
      TTalkbackMatrix* matrix = NamesMatrix(build.Project());
      build.Project()->GetUndoManager()->SaveObject(&matrix->Members(), L"Add", L"Talkback Member",
                                                    L"");
      auto* member = dynamic_cast<TTalkbackMember*>(matrix->Members().InsertNewObject(-1));
      return member && member->SetLabel(label);
    }));
  EXPECT_TRUE(build.Edit(L"Label global logics 2 and 21", [&] {
    TGlobalData* global = NamesGlobal(build.Project());
    auto* jingle = dynamic_cast<TGlobalLogic*>(global->GetGlobalLogic(2));
    build.Project()->GetUndoManager()->SaveObject(jingle, L"Label", L"", L"");
    auto* onAir = dynamic_cast<TGlobalLogic*>(global->GetGlobalLogic(21));
    return jingle && onAir && jingle->SetLabel(L"Jingle") && onAir->SetLabel(L"On Air");
  }));
  EXPECT_TRUE(build.Edit(L"Add a global resource with two subscribers", [&] {
    auto* resources = dynamic_cast<TMPObjectVec*>(NamesGlobal(build.Project())->GetGlobalResources());
    build.Project()->GetUndoManager()->SaveObject(resources, L"Add Global Resource", L"", L"");
    IMPObject* made = resources->InsertNewObject(-1);
    auto* resource = made ? dynamic_cast<TGlobalResource*>(made->AsBO()) : nullptr;
    auto* device = dynamic_cast<Bo_ns::IItemIDProviding*>(NamesDevice(build.Project()));
    // The provider is checked here because the next statement takes its ID. The label set here
    // later stands in the subscribers' names, as in "GR Sub Phones.Caller 1".
    if (!resource || !resource->SetLabel(L"Phones") || !device || !device->GetItemIDProvider())
      return false;
    // The master is named by the ID of the device's item ID provider, unlike the matrix device
    // above, which is named by its block ID.
    resource->SetPropertyUInt32(L"Master", device->GetItemIDProvider()->GetID());
    auto* subscribers = dynamic_cast<TMPObjectVec*>(resource->GetSubscribers());
    // The subscribers are appended in this order, which is also their order in the record.
    for (const wchar_t* name : {L"Caller 1", L"Caller 2"}) {
      IMPObject* subscriber = subscribers->InsertNewObject(-1);
      if (!subscriber || !dynamic_cast<TSubscriber*>(subscriber->AsBO())->SetLabel(name)) return false;
    }
    return true;
  }));
  EXPECT_TRUE(build.Edit(L"Add a fader channel and two faders", [&] {
    IMPProject* project = build.Project();
    TAudio* audio = NamesAudio(project);
    // The chain stops at the first insertion that fails. Two faders are needed because the layer
    // edit below works on the one at index 1.
    return NamesInsert(project, audio->GetFaderChannels()) &&
           NamesInsert(project, audio->GetFaders()) && NamesInsert(project, audio->GetFaders());
  }));
  EXPECT_TRUE(build.Edit(L"Add clean feed \"Guest\" for the fader channel", [&] {
    IMPProject* project = build.Project();
    Bo_ns::IBOBaseVector* feeds = NamesAudio(project)->GetCleanFeeds();
    if (!feeds) return false;
    project->GetUndoManager()->SaveObject(dynamic_cast<TMPObjectVec*>(feeds), L"Insert", L"", L"");
    auto* feed = dynamic_cast<TCleanFeedBus*>(feeds->InsertNew(-1));
    return feed && feed->SetLabel(L"Guest") &&
           feed->SetPropertyUInt32(L"CFSource", 1) == Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_TRUE(build.Edit(L"The channel on layer B of fader 2", [&] {
    TAudio* audio = NamesAudio(build.Project());
    // Indexes count from 0 while the names count from 1 and A: fader index 1 and layer index 1
    // appear in the record as "Fader 2 B".
    auto* fader = dynamic_cast<TFader*>(audio->GetFaders()->GetByIndex(1));
    auto* channel = dynamic_cast<TFaderCh*>(audio->GetFaderChannels()->GetByIndex(0));
    return fader && channel && fader->SetLayerChannel(1, channel, nullptr);
  }));

  IMPProject* project = manager->GetActiveProject();
  // Taken without addresses, so the expected text does not depend on where the signals happen to
  // be placed.
  const std::wstring record = NamesRecord(project, false);
  // Talkback by its member number and label; the device prefix names the device, a global logic
  // is project-wide and carries none; a subscriber by its resource; a layer by strip and letter.
  const std::wstring device = NamesDevice(project)->AsMPO()->GetLabel()->GetText();
  // With an empty label the expected prefix would shrink to a bare dot, and the check of the
  // prefixed names would say little.
  ASSERT_FALSE(device.empty());
  // A clean feed's signals by their kind and the feed's description, which ends in its label.
  auto* feed = dynamic_cast<TCleanFeedBus*>(NamesAudio(project)->GetCleanFeeds()->GetByIndex(0));
  ASSERT_NE(feed, nullptr);
  const std::wstring feedName = feed->GetDescription(0);
  // ": Guest" has 7 characters. For a shorter description, say 5 characters, the unsigned 5 - 7
  // would wrap to a huge position and substr would throw, so the whole text is compared instead.
  EXPECT_EQ(feedName.substr(feedName.size() < 7 ? 0 : feedName.size() - 7), L": Guest");
  // The lines follow the order in which NamesRecord visits the kinds. The device's label and the
  // feed's description are taken from the project, the rest is fixed text.
  const std::wstring expected =
      L"talkback: TB Src 1: Studio | " + device + L".TB Dest 1: Studio\n"
      L"talkback: TB Src 2: Booth | " + device + L".TB Dest 2: Booth\n"
      L"global logic: GL 2: Jingle\n"
      L"global logic: GL 21: On Air\n"
      L"subscriber: GR Sub Phones.Caller 1\n"
      L"subscriber: GR Sub Phones.Caller 2\n"
      L"clean feed: CFPrep " + feedName + L" | " + device + L".CFTalk " + feedName + L" | CFOff " +
      feedName + L" | CF Out Sel " + feedName + L" |\n"
      L"layer: FS (Fader) Fader 2 B | PFL (Fader) Fader 2 B | FF (Fader) Fader 2 B |\n";
  // Both sides are turned into UTF-8 so that a failure prints them as readable text.
  EXPECT_EQ(Platform::ToUtf8(record), Platform::ToUtf8(expected));

  // For a form without block IDs both sides give the same dash, so the names are really compared
  // only where the IDs are kept.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "LogicNames", [](IMPProject* opened, bool blockIDs) {
    // The JSON form carries no block IDs, by which members, logics and strips are numbered.
    // The addresses are compared too: a subscriber once took a talkback member's on the open.
    return blockIDs ? NamesRecord(opened, true) : std::wstring(L"-");
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
