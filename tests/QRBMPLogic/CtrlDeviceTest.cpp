// The device controller on real network devices of the built-in sample database: one element
// for its context, none without; a rename through the label editor writes "Name" as one undo
// step, the editor refuses what a device name may not hold, and a name another device holds is
// reported as not taken.
#include <gtest/gtest.h>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif

#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Platform/Text.h"
#include "QRBData/CharFilter.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlDevice.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

std::wstring DeviceName(Mpd_ns::IBaseDevice* device) {
  return device->AsMPO()->AsPM()->GetPropertyText(L"Name", nullptr, L"");
}

}  // namespace

TEST(CtrlDevice, TheContextIsTheOneElementAndWithoutOneTheListIsEmpty) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  TMPCtrlFactory factory;
  std::unique_ptr<TQRBEditControllerBase> made(
      dynamic_cast<TQRBEditControllerBase*>(factory.CreateControllerByKind(nullptr, kCtrlTypeDevice, nullptr)));
  auto* controller = dynamic_cast<TEditControllerDevice*>(made.get());
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetElementTypeName(), L"Device");
  EXPECT_EQ(controller->GetControllerTypeID(), kCtrlTypeDevice);
  controller->Initialize();
  controller->SetEditMode(cmEdit);
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false), 0u);
  EXPECT_TRUE(controller->GetActionList() == nullptr || controller->GetActionList()->Count() == 0)
      << "the device list has no actions";
  controller->SetContext(device->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(controller->GetElementCount(nullptr, false, false), 1u);
  EXPECT_EQ(controller->GetElementAt(nullptr, 0), device->AsMPO()->AsEO());
  EXPECT_EQ(controller->GetListObjectAt(0, nullptr)->GetValue(),
            static_cast<std::int32_t>(device->AsMPO()->AsBO()->GetID()));
  controller->SetContext(nullptr, true, nullptr);
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false), 0u);
  controller->SetEditMode(cmOff);
}

// The label editor keeps only the characters of a host name; the rename is one step, a name
// held by the other device is refused and answered false.
TEST(CtrlDevice, ARenameWritesTheNameAndTheEditorRefusesWhatANameMayNotHold) {
#if QRB_MPLOGIC_CONTROL_TYPES
  // The action parameters' types.
  Qrb_ctrls::RegisterControlTypes();
#else
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  Mpd_ns::IBaseDevice* other = app.AddNetDevice();
  ASSERT_NE(other, nullptr);
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  Qrbapp::RegisterAppMessageTable(L"");
  TEditControllerDevice controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  controller.SetUndoManager(app.Undo());
  controller.SetContext(device->AsMPO()->AsBO(), true, nullptr);
  TECLabelEditGUIProvider* editor = controller.GetLabelEditGUIProvider();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->GetCharFilter(), nullptr);
  struct Case {
    const wchar_t* typed;
    bool accepted;
  } cases[] = {{L"Stage-Rack_2", true}, {L"Stage Rack", false}, {L"Rack/1", false}, {L"Ünit", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.typed));
    EXPECT_EQ(editor->GetCharFilter()->IsValidText(c.typed, 3), c.accepted);
  }

  const std::wstring before = DeviceName(device);
  controller.ClearSelection(true);
  ASSERT_TRUE(controller.SelectByIndex(0));
  const std::size_t steps = app.Undo()->GetStepCount();
  EXPECT_TRUE(controller.RenameTo(L"StageRack", nullptr));
  EXPECT_EQ(DeviceName(device), L"StageRack");
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1);
  {
    QrbTest::MessageBoxRecorder boxes;
    EXPECT_FALSE(controller.SetElementLabel(device->AsMPO()->AsEO(), DeviceName(other)))
        << "the other device's name is not taken";
    EXPECT_EQ(boxes.codes.size(), 1u);
  }
  EXPECT_EQ(DeviceName(device), L"StageRack");
  app.Undo()->Undo();
  EXPECT_EQ(DeviceName(device), before);
  controller.SetEditMode(cmOff);
}
