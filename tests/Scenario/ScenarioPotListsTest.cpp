// The pot lists on a real device: pot controls added and removed through their list, soft pots
// added, labelled and removed through the potentiometer list, the labelled soft pot set as the
// pot control's pot through the pot-control list. Every edit undoes to the
// byte-equal project and is made again alike, the project survives the save and the open, every
// edit is undone at the end and the log stays free of errors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPots.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

// Named, as the scenario's sources are compiled together.
namespace ScenarioPotListsCase {

// Null while the device or its logic is missing; the controls lambda below passes that null on,
// and WithPotList answers it with false.
Bo_ns::IBOBaseVector* PotListsControls(IBaseDevice* device) {
  return device && device->GetLogic() ? device->GetLogic()->GetPotControls() : nullptr;
}

Bo_ns::IBOBaseVector* PotListsSoftPots(IBaseDevice* device) {
  return device && device->GetAudio() ? device->GetAudio()->GetSoftPots() : nullptr;
}

// A list controller on the context, recording into the project's undo list.
template <typename T>
bool WithPotList(IMPProject* project, Bo_ns::IBlockObject* context, const std::function<bool(T&)>& edit) {
  // A missing device or vector ends here as a failed edit, before any controller is built.
  if (!context) return false;
  // Declared before the controller, so it is destroyed after it: the controller is given its
  // address and must not outlive it.
  Qrbobjedit::TQRBEditClipboard clipboard(nullptr, nullptr);
  T controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditClipboard(&clipboard);
  controller.SetEditMode(Qrbobjedit::cmEdit);
  controller.SetContext(context, true, nullptr);
  // Set before the edit runs, so that the changes it makes find the project's undo list in place.
  controller.SetUndoManager(project->GetUndoManager());
  // The result is kept rather than returned at once, so the edit mode is switched off whether the
  // edit succeeded or not. Each call builds its own controller, so no selection carries over from
  // one edit to the next and every edit has to select its rows itself.
  const bool done = edit(controller);
  controller.SetEditMode(Qrbobjedit::cmOff);
  return done;
}

// The row of the first soft pot of the potentiometer list; null for none.
Bo_ns::IQRBEditObject* FirstSoftPotRow(Qrbobjedit::TEditControllerPotentiometer& list) {
  // Rows that are no encoder fail the cast and are passed over, as are encoders of another kind; 6
  // is the kind this test takes for a soft pot.
  for (std::uint32_t i = 0; i < list.GetElementCount(nullptr, false, false); ++i)
    if (auto* pot = dynamic_cast<IEncoder*>(list.GetElementAt(nullptr, i)); pot && pot->GetPotKind() == 6)
      return list.GetElementAt(nullptr, i);
  return nullptr;
}

TEST(ScenarioPotLists, PotControlsAndSoftPotsThroughTheirListsUndoSaveAndOpen) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // Looks the device and its vector up anew at each call. Edits are undone and made again, so a
  // pointer kept from an earlier step could name an object that is gone.
  auto controls = [&] {
    Bo_ns::IBOBaseVector* vector = PotListsControls(build.Device(0));
    return vector ? vector->GetBlockObject() : nullptr;
  };
  // The context of the potentiometer list is the audio object itself, not the soft pot vector,
  // which is why the edits below pick their rows by kind.
  auto audio = [&]() -> Bo_ns::IBlockObject* {
    IBaseDevice* device = build.Device(0);
    IAudio* system = device ? device->GetAudio() : nullptr;
    return system && system->AsMPO() ? system->AsMPO()->AsBO() : nullptr;
  };
  using Qrbobjedit::TEditControllerPotCtrl;
  using Qrbobjedit::TEditControllerPotentiometer;
  // The set-property action's parameters: the pot ID among the control types.
  Qrb_ctrls::RegisterControlTypes();
  Qrbobjedit::RegisterModelParamTypes();

  // Two are added and one removed below, so one control is left for the pot link and for the count
  // checked before the save.
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(build.Edit(L"Add Potentiometer Control", [&] {
      return WithPotList<TEditControllerPotCtrl>(build.Project(), controls(), [](TEditControllerPotCtrl& c) {
        return c.ExecuteAction(1, nullptr);
      });
    }));
  EXPECT_TRUE(build.Edit(L"Remove Potentiometer Control", [&] {
    return WithPotList<TEditControllerPotCtrl>(build.Project(), controls(), [](TEditControllerPotCtrl& c) {
      c.SelectByIndex(0);
      // The removal runs only with exactly one row selected; a selection that did not take fails
      // the edit instead of deleting nothing or too much.
      return c.GetSelectedCount() == 1 && c.ExecuteAction(7, nullptr);
    });
  }));
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(build.Edit(L"Add SoftPot", [&] {
      return WithPotList<TEditControllerPotentiometer>(build.Project(), audio(), [](TEditControllerPotentiometer& c) {
        return c.ExecuteAction(1, nullptr);
      });
    }));
  EXPECT_TRUE(build.Edit(L"Label SoftPot", [&] {
    return WithPotList<TEditControllerPotentiometer>(build.Project(), audio(), [](TEditControllerPotentiometer& c) {
      Bo_ns::IQRBEditObject* row = FirstSoftPotRow(c);
      auto* object = dynamic_cast<Bo_ns::IBlockObject*>(row);
      // The same row is passed as block object and as property manager. Without a soft pot the
      // casts yield null and the test of row stops before the call; only a result of 1 counts as
      // done.
      return row && c.SetObjectProperty(object, dynamic_cast<Bo_ns::IQRBPropertyManager*>(row), L"label",
                                        Bo_ns::TQRBPropertyData(std::wstring(L"Cue level"))) == 1;
    });
  }));
  // The labelled soft pot becomes the pot control's pot, as the control's pot link editor writes it.
  auto labelledPot = [](IBaseDevice* device) -> IPotID* {
    // Takes the device as a parameter, so the same search serves the edited project and the
    // reopened one. A null vector ends the loop at once and gives null.
    Bo_ns::IBOBaseVector* softPots = PotListsSoftPots(device);
    for (std::uint32_t i = 0; softPots && i < softPots->Size(); ++i) {
      auto* soft = dynamic_cast<IEncoder*>(softPots->GetByIndex(i));
      auto* named = dynamic_cast<Bo_ns::IQRBEditObject*>(softPots->GetByIndex(i));
      IPotProviderID* provider = soft ? soft->GetPotProvider() : nullptr;
      if (named && named->GetName() == L"Cue level" && provider) return provider->GetFirstPotID();
    }
    return nullptr;
  };
  auto controlPot = [](IBaseDevice* device) -> IPotID* {
    Bo_ns::IBOBaseVector* vector = PotListsControls(device);
    // Only the first control is looked at; an empty vector gives null instead of an access at
    // index 0.
    auto* control = vector && vector->Size() ? dynamic_cast<IMPObject*>(vector->GetByIndex(0)) : nullptr;
    return control ? dynamic_cast<IPotID*>(control->AsPM()->GetPropertyObject(L"PotID")) : nullptr;
  };
  EXPECT_TRUE(build.Edit(L"Set Potentiometer Control pot", [&] {
    IPotID* pot = labelledPot(build.Device(0));
    if (!pot) return false;
    // A local copy of the pot's value, tied to the project. It is declared outside the edit
    // because the list gets its address and it has to live until WithPotList returns.
    TPotID chosen(pot->GetValue());
    chosen.SetProject(build.Project());
    return WithPotList<TEditControllerPotCtrl>(build.Project(), controls(), [&](TEditControllerPotCtrl& c) {
      c.SelectByIndex(0);
      // The template argument is spelled out, as &chosen alone would be deduced as a pointer to
      // non-const.
      return c.SetProperty<const TPotID*>(&chosen, L"PotID", nullptr, L"");
    });
  }));
  // Fatal, since the comparison that follows dereferences both pots.
  ASSERT_TRUE(labelledPot(build.Device(0)) && controlPot(build.Device(0)));
  EXPECT_EQ(controlPot(build.Device(0))->GetValue(), labelledPot(build.Device(0))->GetValue());
  EXPECT_TRUE(build.Edit(L"Remove SoftPot", [&] {
    return WithPotList<TEditControllerPotentiometer>(build.Project(), audio(), [](TEditControllerPotentiometer& c) {
      // The soft pot without the label goes.
      Bo_ns::IQRBEditObject* other = nullptr;
      // The loop has no break, so the last match would win; with two soft pots and one of them
      // labelled there is just one. Removing that one leaves the pot the control refers to in
      // place.
      for (std::uint32_t i = 0; i < c.GetElementCount(nullptr, false, false); ++i) {
        Bo_ns::IQRBEditObject* row = c.GetElementAt(nullptr, i);
        if (auto* pot = dynamic_cast<IEncoder*>(row); pot && pot->GetPotKind() == 6 && row->GetName() != L"Cue level")
          other = row;
      }
      if (!other) return false;
      // Emptied first, so that the row selected next is the only one the removal acts on.
      c.ClearSelection(false);
      c.Select(other, true);
      return c.GetFirstSelected() == other && c.ExecuteAction(7, nullptr);
    });
  }));
  // A fatal failure inside a called function or lambda leaves only that function, so the test
  // itself has to stop here.
  if (HasFatalFailure()) return;
  ASSERT_EQ(PotListsControls(build.Device(0))->Size(), 1u);
  ASSERT_EQ(PotListsSoftPots(build.Device(0))->Size(), 1u);

  // Saved and opened again: one pot control and the labelled soft pot.
  const std::wstring file = app.File("PotLists.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  {
    // A second manager reads the file, so the edited project keeps its undo list for the undos at
    // the end.
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, file);
    ASSERT_NE(opened, nullptr);
    auto* reopened = dynamic_cast<IBaseDevice*>(opened->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(PotListsControls(reopened)->Size(), 1u);
    Bo_ns::IBOBaseVector* softPots = PotListsSoftPots(reopened);
    ASSERT_EQ(softPots->Size(), 1u);
    auto* soft = dynamic_cast<Bo_ns::IQRBEditObject*>(softPots->GetByIndex(0));
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(soft->GetName(), L"Cue level");
    ASSERT_TRUE(labelledPot(reopened) && controlPot(reopened));
    // Equality alone would also hold if both values had come back as 0.
    EXPECT_NE(controlPot(reopened)->GetValue(), 0u);
    EXPECT_EQ(controlPot(reopened)->GetValue(), labelledPot(reopened)->GetValue());
    reader.CloseProject();
  }

  Bo_ns::TUndoManager* undo = build.Project()->GetUndoManager();
  // One undo for each step the builder recorded, back past the adding of the device, hence no
  // devices afterwards.
  for (std::size_t i = 0; i < build.Steps().size(); ++i) undo->Undo();
  EXPECT_EQ(build.Project()->GetNetDevices()->Size(), 0u);
  std::string errors;
  // Joined into one string, so a failure prints all the lines at once.
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace ScenarioPotListsCase
