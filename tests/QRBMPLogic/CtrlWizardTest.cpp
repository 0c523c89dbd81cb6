// The wizard controller on the sample's wizard console of a real project: its kind, name and
// actions; its single element, the device's wizard data, for a device or anything below it as
// context; the element settings 103, 104 and 105 written through the sample database's wizard
// definitions, each one undo step "Set Wizard" that Undo takes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBMPLogic/CtrlWizard.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"
#include "support/SampleWizardDevice.h"

using namespace Qrbobjedit;

namespace {

struct WizardControllerScope {
  WizardControllerScope() {
    device = app.AddNetDevice();
    QrbTest::MakeSampleWizardConsole(device);
    app.Undo()->BeginEdit();
    EXPECT_TRUE(QrbTest::AddWizardOutputFunctions(device));
    app.Undo()->EndEdit(L"Add output functions");
    device->RefreshWizardData();
    controller.Initialize();
    controller.SetEditMode(cmEdit);
    controller.SetContext(device->AsMPO()->AsBO(), true, nullptr);
  }
  // The project's device again: an undo reads the device list anew.
  Mpd_ns::IBaseDevice* Device() {
    auto* found = dynamic_cast<Mpd_ns::IBaseDevice*>(app.Project()->GetNetDevices()->GetByIndex(0));
    if (found && !found->GetWizardData()) found->RefreshWizardData();
    return found;
  }
  Mpd_ns::IWizardData* Data() { return Device() ? Device()->GetWizardData() : nullptr; }
  bool Run(std::uint32_t action, const std::wstring& element, std::uint32_t value, bool flag) {
    TQRBEditCtrlDragObject* parameters = controller.CreateActionParams(action, nullptr, false, true);
    if (!parameters) return false;
    parameters->SetParam(L"ElementID", element);
    if (action == kWizardActionSwitch) parameters->SetParam(L"Value", flag);
    else parameters->SetParam(L"Value", value);
    return controller.ExecuteAction(action, parameters);
  }
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  TEditControllerWizard controller{nullptr, nullptr};
};

TEST(CtrlWizard, ItsKindNameAndActionsAndTheFactoryEntry) {
  TEditControllerWizard controller(nullptr, nullptr);
  EXPECT_EQ(controller.GetControllerTypeID(), 0x1120078u);
  EXPECT_EQ(controller.GetElementTypeName(), L"Wizard");
  for (std::uint32_t id : {1u, 3u, 4u, 5u, 7u, 50u, 52u, 100u, 103u, 104u, 105u, 110u})
    EXPECT_TRUE(controller.IsActionSupported(id)) << id;
  for (std::uint32_t id : {2u, 6u, 99u, 111u}) EXPECT_FALSE(controller.IsActionSupported(id)) << id;
  EXPECT_TRUE(IsControllerClassRegistered(kCtrlTypeWizard));
  TMPCtrlFactory factory;
  IQRBEditController* made = factory.CreateController(nullptr, kCtrlTypeWizard, nullptr);
  auto* wizard = dynamic_cast<TEditControllerWizard*>(made);
  ASSERT_NE(wizard, nullptr);
  EXPECT_TRUE(factory.ReleaseController(nullptr, made));
}

TEST(CtrlWizard, ItsOneElementIsTheWizardDataOfTheContextsDevice) {
  WizardControllerScope s;
  Mpd_ns::IWizardData* data = s.device->GetWizardData();
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->AsMPO(), nullptr);
  Mpd_ns::IIOUnit* unit = s.device->GetIOUnit(13);
  ASSERT_NE(unit, nullptr);
  struct Row {
    const char* what;
    Bo_ns::IBlockObject* context;
    Mpd_ns::IBaseDevice* device;
  };
  const Row rows[] = {
      {"the device", s.device->AsMPO()->AsBO(), s.device},
      {"a unit of the device", unit->AsMPO()->AsBO(), s.device},
      {"no context", nullptr, nullptr},
  };
  for (const Row& row : rows) {
    s.controller.SetContext(row.context, true, nullptr);
    EXPECT_EQ(s.controller.GetDevice(), row.device) << row.what;
    EXPECT_EQ(s.controller.GetElementCount(nullptr, false, false), row.device ? 1u : 0u) << row.what;
    if (!row.device) continue;
    EXPECT_EQ(s.controller.GetElementAt(nullptr, 0), data->AsMPO()->AsEO()) << row.what;
    const Bo_ns::TListObject* entry = s.controller.GetListObjectAt(0, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetValue(), static_cast<std::int32_t>(data->AsMPO()->AsBO()->GetID()));
    EXPECT_EQ(std::wstring(entry->GetCaption()), L"");
  }
  s.controller.SetContext(s.device->AsMPO()->AsBO(), true, nullptr);
  EXPECT_FALSE(s.controller.InitContext(nullptr)) << "the same device again changes nothing";
}

TEST(CtrlWizard, EachElementSettingIsOneUndoStepSetWizardThatUndoTakesBack) {
#if QRB_MPLOGIC_CONTROL_TYPES
  // The action parameters' types.
  Qrb_ctrls::RegisterControlTypes();
#else
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  WizardControllerScope s;
  ASSERT_NE(s.Data(), nullptr);
  const std::size_t steps = s.app.Undo()->GetStepCount();

  // 103: the switch of the layer-B condition.
  EXPECT_FALSE(s.Data()->IsLogicIDAtDefinition(L"WIZARD_SYSSET_SHOWLAYERB_COND1"));
  EXPECT_TRUE(s.Run(103, L"WIZARD_SYSSET_SHOWLAYERB_COND1", 0, true));
  EXPECT_TRUE(s.Data()->IsLogicIDAtDefinition(L"WIZARD_SYSSET_SHOWLAYERB_COND1"));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Set Wizard");

  // 105: the on-air condition's logic source.
  const std::uint32_t signal = (s.device->AsMPO()->AsBO()->GetID() << 24) | 0x000123u;
  EXPECT_TRUE(s.Run(105, L"WIZARD_TXS_OnAirCondition", signal, false));
  EXPECT_EQ(s.Data()->GetLogicIDAtDefinition(L"WIZARD_TXS_OnAirCondition")->GetValue(), signal);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 2);
  EXPECT_EQ(s.LastStep(), L"Set Wizard");

  // 104: the same condition's audio source, the signal of output function 2.
  auto* outputs = dynamic_cast<Mpd_ns::TAudio*>(s.device->GetAudio())->GetOutputFcts();
  auto* second = dynamic_cast<Mpd_ns::IOutputFct*>(outputs->GetByIndex(1));
  ASSERT_NE(second, nullptr);
  Mpd_ns::IAudioID* source = second->AsSignalProvider()->GetAudioID(0, 0);
  ASSERT_NE(source, nullptr);
  const std::uint32_t audio = source->GetValue();
  ASSERT_NE(audio, 0u);
  EXPECT_TRUE(s.Run(104, L"WIZARD_TXS_OnAirCondition", audio, false));
  EXPECT_EQ(s.Data()->GetAudioIDAtDefinition(L"WIZARD_TXS_OnAirCondition")->GetValue(), audio);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 3);

  // An element the wizard data does not know changes nothing.
  s.Run(103, L"WIZARD_NO_SUCH_ELEMENT", 0, true);
  EXPECT_TRUE(s.Data()->IsLogicIDAtDefinition(L"WIZARD_SYSSET_SHOWLAYERB_COND1"));

  // An action of 100 to 110 not carried out yet is handled and makes no step.
  const std::size_t before = s.app.Undo()->GetStepCount();
  s.Run(106, L"", 0, false);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), before);

  // Each step undoes on its own, in reverse order.
  while (s.app.Undo()->GetStepCount() > steps + 3) s.app.Undo()->Undo();
  s.app.Undo()->Undo();
  EXPECT_NE(s.Data()->GetAudioIDAtDefinition(L"WIZARD_TXS_OnAirCondition")->GetValue(), audio);
  EXPECT_EQ(s.Data()->GetLogicIDAtDefinition(L"WIZARD_TXS_OnAirCondition")->GetValue(), signal);
  s.app.Undo()->Undo();
  EXPECT_NE(s.Data()->GetLogicIDAtDefinition(L"WIZARD_TXS_OnAirCondition")->GetValue(), signal);
  EXPECT_TRUE(s.Data()->IsLogicIDAtDefinition(L"WIZARD_SYSSET_SHOWLAYERB_COND1"));
  s.app.Undo()->Undo();
  EXPECT_FALSE(s.Data()->IsLogicIDAtDefinition(L"WIZARD_SYSSET_SHOWLAYERB_COND1"));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
}

}  // namespace
