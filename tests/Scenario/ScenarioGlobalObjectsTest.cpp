// Global logics, a global pot and a global resource on the real classes: global logics with
// sources on a network device of the sample database, a pot, a resource whose master is the
// device with three subscribers and a default owner; each edit undoes to the byte-equal project,
// and the project saved and opened in every format keeps them with their addresses and the
// subscribers' address space.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalLogic.h"
#include "QRBMPData/Global/GlobalPot.h"
#include "QRBMPData/Global/GlobalResource.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace ScenarioGlobalObjectsCase {

// Gives the first network device, or null for a null project or another class. It is asked again
// inside each edit instead of being kept.
IBaseDevice* GlobalsDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Goes to the concrete class, whose lists and address providers the record needs; null if the
// project has no such node.
TGlobalData* GlobalsNode(IMPProject* project) {
  return project ? dynamic_cast<TGlobalData*>(project->GetGlobalData()) : nullptr;
}

// The device's own signal after its system functions.
std::uint32_t GlobalsDeviceSignal(IMPProject* project, std::uint32_t fromEnd) {
  // Walks from the device to its logic blocks and counts back from the last one, where the
  // device's own signals lie.
  IBaseDevice* device = GlobalsDevice(project);
  ILogicIDProviding* blocks = device && device->GetLogic() ? device->GetLogic()->AsLogicIDProviding()
                                                           : nullptr;
  const std::uint32_t count = blocks ? blocks->GetLogicProviderCount(0) : 0;
  // Catches a missing device, which counts as 0, and also keeps the unsigned subtraction below
  // from wrapping. With 10 blocks, fromEnd 0 gives index 9 and fromEnd 1 gives index 8, while 10
  // gives the result 0.
  if (count <= fromEnd) return 0;
  return blocks->GetLogicProvider(count - 1 - fromEnd, 0)->GetFirstLogicID()->GetValue();
}

// The global objects, one line each; addresses relative to the node's blocks.
std::wstring GlobalObjectsRecord(IMPProject* project, bool blockIDs = true) {
  TGlobalData* node = GlobalsNode(project);
  if (!node) return L"<no global data>";
  std::wstring text;
  // Start addresses may move from one project to another, so the record keeps the distance from
  // the node's first address.
  const std::uint16_t logicBase = node->GetLogicProviderID()->GetFirstAddress();
  Bo_ns::IBOBaseVector* logics = node->GetGlobalLogics();
  for (std::uint32_t i = 0; i < logics->Size(); ++i) {
    auto* logic = dynamic_cast<TGlobalLogic*>(logics->GetByIndex(i));
    // An object of another class leaves a line in the text, so a logic read back as the wrong type
    // is seen and not silently dropped.
    if (!logic) {
      text += L"<no real global logic>\n";
      continue;
    }
    // The 16-bit addresses are subtracted as int, so an address below the base would show as a
    // negative offset. Logic 21 comes out at base+20.
    const int offset = logic->GetLogicProvider(0, 0)->GetFirstAddress() - logicBase;
    text += Platform::FormatW(L"GL '%s' source %08x at base+%d", logic->GetLabel()->GetText().c_str(),
                              logic->GetSource()->GetValue(), offset);
    // Left out when the caller compares without block numbers; the offset from the base still
    // tells the logics apart.
    if (blockIDs) text += Platform::FormatW(L" number %u", logic->GetID());
    text += L"\n";
  }
  const std::uint16_t potBase = node->GetPotProviderID()->GetFirstAddress();
  Bo_ns::IBOBaseVector* pots = node->GetGlobalPots();
  for (std::uint32_t i = 0; i < pots->Size(); ++i) {
    auto* pot = dynamic_cast<TGlobalPot*>(pots->GetByIndex(i));
    if (!pot) continue;
    // Pots have an address base of their own, so pot 3 reads base+2 independently of how many
    // logics there are.
    text += Platform::FormatW(L"GP '%s' at base+%d\n", pot->GetLabel()->GetText().c_str(),
                              pot->GetPotProvider()->GetFirstAddress() - potBase);
  }
  Bo_ns::IBOBaseVector* resources = node->GetGlobalResources();
  for (std::uint32_t i = 0; i < resources->Size(); ++i) {
    auto* resource = dynamic_cast<TGlobalResource*>(resources->GetByIndex(i));
    if (!resource) continue;
    // The master, the default owner and the subscribers' addresses come back in every form.
    IBaseDevice* master = resource->GetMaster();
    // The owner is stored as a subscriber's number but read as text here, so the expected 'Mic 1'
    // also proves that the number still leads to that subscriber. A resource without a master
    // shows "-".
    text += Platform::FormatW(L"GR '%s' master %s owner '%s'", resource->GetLabel()->GetText().c_str(),
                              master ? master->AsMPO()->AsEO()->GetName().c_str() : L"-",
                              resource->GetPropertyText(L"DefaultOwner", nullptr, L"").c_str());
    text += Platform::FormatW(L" flags %02x texts", resource->GetFlags());
    // Goes through the full set of state texts, empty ones included, so a text that moved to
    // another state changes the line.
    for (std::uint32_t t = 0; t < GLOBALRES_STATE_TEXTS; ++t)
      text += L" '" + resource->GetStateText(t) + L"'";
    text += L"\n";
    // The master's allocation provider is the reference for the subscribers below, so it is
    // fetched once per resource.
    IAllocProvider* space = master ? master->GetAllocProvider() : nullptr;
    Bo_ns::IBOBaseVector* subscribers = resource->GetSubscribers();
    for (std::uint32_t k = 0; k < subscribers->Size(); ++k) {
      auto* subscriber = dynamic_cast<TSubscriber*>(subscribers->GetByIndex(k));
      if (!subscriber) continue;
      auto* block = dynamic_cast<TLogicProviderID*>(subscriber->GetLogicProvider(0, 0));
      text += Platform::FormatW(L"  subscriber '%s' number %u", subscriber->GetDescriptionText(true).c_str(),
                                subscriber->GetID());
      // Compares the provider objects by identity: an equal address in another device's space
      // would be written as 0, and the test rejects any such line.
      text += Platform::FormatW(L" address %u in the master's space %d", block->GetFirstAddress(),
                                block->GetEffectiveAllocProvider() == space ? 1 : 0);
      text += L"\n";
    }
  }
  return text;
}

// The edits build on each other: the device must be allowed to control resources before it can
// become the master of one, so the override comes ahead of the resource.
TEST(ScenarioGlobalObjects, GlobalLogicsPotsAndAResourceSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(GlobalsNode(build.Project()), nullptr);
  // A result of 0 means that no signal was found, and the sources set below would then be empty
  // without anything failing.
  ASSERT_NE(GlobalsDeviceSignal(build.Project(), 0), 0u);

  EXPECT_TRUE(build.Edit(L"Give global logics 5 and 6 sources of the device", [&] {
    TGlobalData* node = GlobalsNode(build.Project());
    // Saves the whole list in one go, as two of its logics change within the same edit.
    build.Project()->GetUndoManager()->SaveObject(node->GetGlobalLogics()->GetBlockObject(),
                                                  L"Set Sources", L"", L"");
    for (std::uint32_t n : {5u, 6u}) {
      auto* logic = dynamic_cast<TGlobalLogic*>(node->GetGlobalLogic(n));
      // Logic 5 takes the last signal (5 - 5 = 0 from the end) and logic 6 the one before it (6 -
      // 5 = 1), so the two sources differ.
      TLogicID source(GlobalsDeviceSignal(build.Project(), n - 5), 0);
      if (!logic || !logic->GetSource()->AssignFrom(&source)) return false;
    }
    return true;
  }));
  EXPECT_TRUE(build.Edit(L"Add global logic 21", [&] {
    // Asking for the number is enough to get a logic to label, so no insertion is needed here.
    auto* logic = dynamic_cast<TGlobalLogic*>(GlobalsNode(build.Project())->GetGlobalLogic(21));
    return logic && logic->SetLabel(L"On Air");
  }));
  EXPECT_TRUE(build.Edit(L"Label automation global logic 2", [&] {
    auto* logic = dynamic_cast<TGlobalLogic*>(GlobalsNode(build.Project())->GetGlobalLogic(2));
    // The label changes on the logic itself, so the logic is saved and not the list.
    build.Project()->GetUndoManager()->SaveObject(logic, L"Label", L"", L"");
    return logic && logic->SetLabel(L"Jingle");
  }));
  EXPECT_TRUE(build.Edit(L"Add global pot 3", [&] {
    IEncoder* pot = GlobalsNode(build.Project())->GetGlobalPot(3);
    // The node hands out the encoder interface; the way over the project object leads to the
    // concrete pot, which has the label.
    auto* object = pot ? dynamic_cast<TGlobalPot*>(pot->AsMPObject()->AsBO()) : nullptr;
    return object && object->SetLabel(L"Master Gain");
  }));
  // The sample's small core controls no global resources; an override lets it.
  EXPECT_TRUE(build.Edit(L"Let the device control global resources", [&] {
    TMPObjectVec* overrides = build.Device(0)->GetOverrideValues();
    build.Project()->GetUndoManager()->SaveObject(overrides, L"Add override", L"", L"");
    IMPObject* item = overrides->InsertNewObject(-1);
    // Results from 0 up are accepted here. The last condition asks the device itself, after both
    // values are set, so the edit fails if the override has no effect.
    return item && item->AsPM()->SetPropertyText(L"Label", L"resource.allow_resource_cnw") >= 0 &&
           item->AsPM()->SetPropertyInt32(L"Value", 1) >= 0 &&
           GlobalsDevice(build.Project())->AllowsResource();
  }));
  EXPECT_TRUE(build.Edit(L"Add a global resource with three subscribers", [&] {
    TGlobalData* node = GlobalsNode(build.Project());
    auto* resources = dynamic_cast<TMPObjectVec*>(node->GetGlobalResources());
    // The list is saved before the resource goes in. The master, the texts and the subscribers set
    // below all hang on that new resource, so one saved object covers the edit.
    build.Project()->GetUndoManager()->SaveObject(resources, L"Add Global Resource", L"", L"");
    IMPObject* made = resources->InsertNewObject(-1);
    auto* resource = made ? dynamic_cast<TGlobalResource*>(made->AsBO()) : nullptr;
    if (!resource) return false;
    resource->SetLabel(L"Studio");
    auto* device = dynamic_cast<Bo_ns::IItemIDProviding*>(GlobalsDevice(build.Project()));
    if (!device || !device->GetItemIDProvider()) return false;
    // The master is stored by the device's item ID and not as a pointer, which is what allows the
    // link to be found again after an open.
    resource->SetPropertyUInt32(L"Master", device->GetItemIDProvider()->GetID());
    resource->SetPropertyUInt8(L"TakeOver", 1);
    resource->SetPropertyUInt8(L"UseOffer", 1);
    resource->SetStateText(1, L"On Air");
    auto* subscribers = dynamic_cast<TMPObjectVec*>(resource->GetSubscribers());
    std::uint32_t owner = 0;
    for (const wchar_t* name : {L"Mic 1", L"Mic 2", L"Phone"}) {
      IMPObject* subscriber = subscribers->InsertNewObject(-1);
      if (!subscriber || !dynamic_cast<TSubscriber*>(subscriber->AsBO())->SetLabel(name)) return false;
      // Keeps the ID of the first subscriber; 0 stands for not yet set, so "Mic 2" and "Phone" do
      // not replace it.
      if (owner == 0) owner = subscriber->AsBO()->GetID();
    }
    // The owner is set last because its subscriber must exist first. The edit also fails if the
    // master's ID does not resolve to a device.
    return resource->SetPropertyUInt32(L"DefaultOwner", owner) != 0 && resource->GetMaster();
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = GlobalObjectsRecord(project);
  // The sources of logics 5 and 6 are not listed, as their values come from the device's signals;
  // the comparisons after the open cover them.
  for (const wchar_t* expected :
       {L"GL 'Jingle' source 00000000 at base+1 number 2", L"GL 'On Air' source 00000000 at base+20 number 21",
        L"GP 'Master Gain' at base+2", L"GR 'Studio' master Device_1 owner 'Mic 1' flags 09",
        L"'Studio.Mic 2' number 2", L"'Studio.Phone' number 3"})
    EXPECT_NE(record.find(expected), std::wstring::npos) << Platform::ToUtf8(expected) << "\n"
                                                         << Platform::ToUtf8(record);
  // Searches for the bad value, so a single subscriber outside the master's space fails the test.
  EXPECT_EQ(record.find(L"in the master's space 0"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "GlobalObjects", [](IMPProject* opened, bool blockIDs) {
    return GlobalObjectsRecord(opened, blockIDs);
  });
  // Runs from the same live project as the comparison before it, this time through the block
  // formats instead of project files.
  app.ExpectTheSameInEveryBlockFormat(project, [](IMPProject* opened, bool blockIDs) {
    return GlobalObjectsRecord(opened, blockIDs);
  });
  // Comes after both comparisons, so that errors logged while writing or reading are included.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace ScenarioGlobalObjectsCase
