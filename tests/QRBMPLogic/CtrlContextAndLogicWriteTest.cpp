// The controller framework on real objects of the built-in sample database: a logic ID written
// through the property controller over a GPO port's "Source" lands as one undo step, a refused
// one answers false; a controller over a project's list lets go of that list when the project
// that holds it is freed, and its next update reads nothing freed.
#include <gtest/gtest.h>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"

#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlDeviceLinks.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/SampleWizardDevice.h"

using namespace Qrbobjedit;

namespace {

// A GPO port of a real device's stage unit under the property controller, as the I/O options
// show it. The model's parameter types are not entered here: the property controller must carry
// a logic ID without the program's start-up registration.
struct GPOWriteScope {
  GPOWriteScope() {
    Qrb_ctrls::RegisterControlTypes();
    app.Undo()->BeginEdit();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    app.Undo()->EndEdit(L"Add device");
    app.Undo()->ClearHistory();
    gpo = dynamic_cast<Mpd_ns::TOutputLogic*>(Port(device, false, 0));
    controller = std::make_unique<TEditControllerPropMan>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetUndoManager(app.Undo());
    if (gpo) controller->SetContext(gpo->AsBO(), true, nullptr);
    controller->SelectByIndex(0);
  }
  static Bo_ns::IBlockObject* Port(Mpd_ns::IBaseDevice* on, bool input, std::uint32_t index) {
    Mpd_ns::IIOUnit* unit = on ? on->GetIOUnit(10) : nullptr;
    Bo_ns::IBOBaseVector* ports = unit ? (input ? unit->GetGPIs() : unit->GetGPOs()) : nullptr;
    return ports ? ports->GetByIndex(index) : nullptr;
  }
  // The logic ID of a GPI, as the GPO source link hands it on: a detached copy.
  static std::unique_ptr<Mpd_ns::TLogicID> InputID(Mpd_ns::IBaseDevice* on, std::uint32_t index) {
    auto* input = dynamic_cast<Mpd_ns::TInputLogic*>(Port(on, true, index));
    auto* id = input ? dynamic_cast<Mpd_ns::TLogicID*>(input->GetLogicID()) : nullptr;
    if (!id) return nullptr;
    auto copy = std::make_unique<Mpd_ns::TLogicID>(*id);
    copy->AddFlags(Mpd_ns::LOGICID_DETACHED);
    return copy;
  }
  std::uint32_t Source() {
    Mpd_ns::TLogicID* id = Mpd_ns::GetLogicIDProperty(gpo->AsPM(), L"Source");
    return id ? id->GetValue() : 0xFFFFFFFFu;
  }
  bool Write(const Mpd_ns::TLogicID* id) {
    return controller->SetProperty<const Mpd_ns::TLogicID*>(id, L"Source", nullptr, L"");
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TOutputLogic* gpo = nullptr;
  std::unique_ptr<TEditControllerPropMan> controller;
};

// Written, undone and written again, each time by the copy the link hands on: each write is one
// step and lands; a write of the value it holds, or of a property the port lacks, answers false
// and leaves the source and the steps.
TEST(CtrlLogicIDWrite, ALogicIDOverAGPOSourceLandsAsOneUndoStepOrAnswersFalse) {
  GPOWriteScope s;
  ASSERT_NE(s.gpo, nullptr);
  ASSERT_EQ(s.controller->GetSelectedCount(), 1u);
  const std::uint32_t before = s.Source();
  std::unique_ptr<Mpd_ns::TLogicID> chosen = GPOWriteScope::InputID(s.device, 1);
  ASSERT_NE(chosen, nullptr);
  ASSERT_NE(chosen->GetValue(), before);
  Bo_ns::TUndoManager* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();

  EXPECT_TRUE(s.Write(chosen.get()));
  EXPECT_EQ(s.Source(), chosen->GetValue());
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  undo->Undo();
  EXPECT_EQ(s.Source(), before);

  std::unique_ptr<Mpd_ns::TLogicID> second = GPOWriteScope::InputID(s.device, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(s.Write(second.get()));
  EXPECT_EQ(s.Source(), second->GetValue());
  const std::size_t written = undo->GetStepCount();

  EXPECT_FALSE(s.Write(second.get())) << "the value it holds already";
  EXPECT_FALSE(s.controller->SetProperty<const Mpd_ns::TLogicID*>(chosen.get(), L"NoSuchProperty", nullptr, L""));
  EXPECT_EQ(s.Source(), second->GetValue());
  EXPECT_EQ(undo->GetStepCount(), written);
  undo->Undo();
  EXPECT_EQ(s.Source(), before);
}

// A write whose value reaches the action empty (a parameter without a value) touches nothing
// and answers 0, also through the model controllers' own write.
TEST(CtrlLogicIDWrite, AnActionWithoutAValueWritesNothing) {
  GPOWriteScope s;
  ASSERT_NE(s.gpo, nullptr);
  std::unique_ptr<Mpd_ns::TLogicID> chosen = GPOWriteScope::InputID(s.device, 1);
  ASSERT_TRUE(s.Write(chosen.get()));
  TQRBEditCtrlDragObject* parameters = s.controller->CreateActionParams(58, nullptr, true, false);
  ASSERT_NE(parameters, nullptr);
  parameters->SetParam(L"PropertyName", static_cast<const wchar_t*>(L"Source"));
  s.controller->ExecuteAction(58, parameters);
  EXPECT_EQ(parameters->GetParamInt(L"ResProperty"), 0);
  parameters->Reset();
  EXPECT_EQ(s.Source(), chosen->GetValue());
}

// The device-link list controller over a sample project's device links, with a link selected,
// stays alive while a new project frees the old one: it lets go of the freed list and its row,
// and its next update reads neither (the address sanitizer's build shows a read).
TEST(CtrlContextGone, AListControllerLetsGoOfAFreedProjectsList) {
  Qrb_ctrls::RegisterControlTypes();
  RegisterModelParamTypes();
  QrbTest::RunningApp app;
  app.Undo()->BeginEdit();
  Mpd_ns::IBaseDevice* a = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
  Mpd_ns::IBaseDevice* b = QrbTest::AddSampleNetDevice(*app.Manager(), L"Studio");
  auto* madiA = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(a, QrbTest::kSampleMADI64, 30, L"MADI A"));
  auto* madiB = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(b, QrbTest::kSampleMADI64, 30, L"MADI B"));
  app.Undo()->EndEdit(L"Add devices");
  ASSERT_NE(madiA, nullptr);
  ASSERT_NE(madiB, nullptr);
  Mpd_ns::TDeviceLinks* links = Mpd_ns::TDeviceLinks::OfProject(app.Project());
  ASSERT_NE(links, nullptr);
  auto controller = std::make_unique<TEditControllerDeviceLinks>(nullptr, nullptr);
  controller->Initialize();
  controller->SetEditMode(cmEdit);
  controller->SetContext(links, true, nullptr);
  controller->SetUndoManager(app.Undo());
  auto link = std::make_unique<Mpd_ns::TDeviceLink>(nullptr);
  link->SetSource(links->GetPort(madiA, false).audioID);
  link->SetTarget(links->GetPort(madiB, true).audioID);
  link->SetLinkType(Mpd_ns::DEVICELINK_MADI);
  TQRBEditCtrlDragObject* parameters = controller->CreateActionParams(1, nullptr, false, true);
  TDeviceLinkParam reference(link.get());
  parameters->SetParam(L"DeviceLink", static_cast<Bo_ns::IQRBClass*>(&reference));
  ASSERT_TRUE(controller->ExecuteAction(1, parameters));
  parameters->Reset();
  ASSERT_EQ(controller->GetElementCount(nullptr, false, false), 1u);
  controller->SelectByIndex(0);
  ASSERT_EQ(controller->GetSelectedCount(), 1u);

  ASSERT_TRUE(app.Manager()->NewProject(0));
  EXPECT_EQ(controller->GetContext(), nullptr);
  EXPECT_EQ(controller->GetSelectedCount(), 0u);
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false), 0u);
  controller->UpdateContext(nullptr);
  EXPECT_EQ(controller->GetSelectedCount(), 0u);

  // Given the new project's list, it works there as before.
  Mpd_ns::TDeviceLinks* fresh = Mpd_ns::TDeviceLinks::OfProject(app.Project());
  ASSERT_NE(fresh, nullptr);
  controller->SetContext(fresh, true, nullptr);
  EXPECT_EQ(controller->GetContext(), static_cast<Bo_ns::IBlockObject*>(fresh));
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false), 0u);
  controller.reset();
}

}  // namespace
