// The parameter and drag object: its flags and reset, the info text, the running announcement,
// the pool of its controller, the modifier keys of a drag, the named parameters and their type
// registry, and the TFT designer's drag object with its template sizes.
#include <gtest/gtest.h>

#include "QRBData/DataObjRef.h"
#include "QRBData/QrbClassBroker.h"

#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECValueFixture.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/QRBTFTCtrlDragObject.h"
#include "Platform/Format.h"
#include "services/QRBAppBase.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "support/PropertyTestModel.h"

namespace {

using namespace Qrbobjedit;
using QrbTest::TECValueItem;

class DragObject : public ::testing::Test {
 protected:
  // Per case: an application that shuts down takes the classes it knew with it.
  void SetUp() override { QrbTest::RegisterTestParamTypes(); }
};

TEST_F(DragObject, AResetRestoresEveryFieldAndFreesOnlyOwnedSources) {
  const int before = QrbTest::LiveValueItems();
  TECValueItem a(L"A"), b(L"B");
  TQRBEditCtrlDragObject params(nullptr, nullptr);
  EXPECT_EQ(params.GetFlags(), 0u);
  EXPECT_EQ(params.SrcObjects().GetName(), L"DragSrcObjs");
  EXPECT_EQ(params.HitObjects().GetName(), L"DragHitObjs");

  params.AddSrcObject(&a, true, nullptr);  // a clone
  EXPECT_TRUE(params.HasFlags(edo_OwnedSrcObjects));
  EXPECT_EQ(QrbTest::LiveValueItems(), before + 3);
  params.AddHitObject(&b, false, 17, nullptr);
  params.AddHitObject(&b, false, -1, nullptr);
  EXPECT_FALSE(params.HasFlags(edo_OwnedHitObjects));
  EXPECT_EQ(params.HitIDs(), (std::set<std::uint32_t>{17}));
  EXPECT_TRUE(params.SetFlags(edo_RefreshView | edo_NoUndoStep, true));
  EXPECT_FALSE(params.SetFlags(edo_RefreshView, true));
  params.Accept = true;
  params.TargetIndex = params.TargetColumn = 4;
  params.ActionID = 54;
  params.ShiftState = ess_Shift;
  params.DragState = eds_Enter;
  params.Sender = &a;
  params.StartPoint = {3, 4};
  params.SourcePos = {1, 2, 3, 4};
  params.ActionInfo.Enabled = params.ActionInfo.Release = true;
  params.ActionInfo.ActionID = 54;
  EXPECT_TRUE(params.SetParam(L"Index", std::int32_t{5}));

  params.Reset();
  EXPECT_EQ(QrbTest::LiveValueItems(), before + 2);  // the clone is freed, a and b live on
  EXPECT_EQ(params.SrcObjects().Count(), 0u);
  EXPECT_EQ(params.HitObjects().Count(), 0u);
  EXPECT_TRUE(params.HitIDs().empty());
  EXPECT_EQ(params.GetFlags(), 0u);
  EXPECT_FALSE(params.Accept);
  EXPECT_EQ(params.TargetIndex, -1);
  EXPECT_EQ(params.TargetColumn, -1);
  EXPECT_EQ(params.ActionID, 0u);
  EXPECT_EQ(params.ShiftState, 0);
  EXPECT_EQ(params.DragState, eds_Move);
  EXPECT_EQ(params.Sender, nullptr);
  EXPECT_EQ(params.StartPoint.x, 0);
  EXPECT_EQ(params.SourcePos.column, -1);
  EXPECT_EQ(params.SourcePos.index, -1);
  EXPECT_EQ(params.SourcePos.parentIndex, -1);
  EXPECT_EQ(params.SourcePos.level, 0);
  EXPECT_FALSE(params.ActionInfo.Enabled);
  EXPECT_FALSE(params.ActionInfo.Release);
  EXPECT_EQ(params.GetParamCount(), 0u);
  EXPECT_EQ(params.GetParamInt(L"Index"), 0);
  // The manager and its group number survive.
  ASSERT_NE(params.GetPropertyManager(), nullptr);
  EXPECT_EQ(params.GetPropertyManager()->GetGroupNumber(kActionParamsGroup), kActionParamsGroupNumber);
  // Unowned sources are only forgotten.
  params.AddSrcObject(&a);
  EXPECT_EQ(params.SrcObjects().GetItem(0).TryGetEditObject(), &a);
  params.Finished(nullptr, 0, 0, true);
  EXPECT_EQ(params.SrcObjects().Count(), 0u);
  EXPECT_EQ(QrbTest::LiveValueItems(), before + 2);
}

TEST_F(DragObject, TheInfoTextNamesParentControlActionAndCounts) {
  QrbTest::TECValueFixture f;
  TECValueItem a(L"A");
  TQRBEditCtrlDragObject orphan(nullptr, nullptr);
  const auto address = [](TQRBEditCtrlDragObject& o) {
    return static_cast<unsigned>(
        reinterpret_cast<std::uintptr_t>(static_cast<Bo_ns::IQRBEditObject*>(&o)));
  };
  EXPECT_EQ(orphan.GetName(),
            Platform::FormatW(L"<NO Parent>/DCO(0x%08X) Control(<NO Control>) Action(0) "
                              L"Enabled(false) DOs(0) DOHs(0)",
                              address(orphan)));
  int control = 0;
  TQRBEditCtrlDragObject params(&control, &f.controller);
  params.SetControlName(L"VST_ProjectNav");
  params.ActionID = 54;
  params.ActionInfo.Enabled = true;
  params.AddSrcObject(&a);
  EXPECT_EQ(params.GetDefaultName(),
            Platform::FormatW(L"%s/DCO(0x%08X) Control(VST_ProjectNav) Action(54) Enabled(true) "
                              L"DOs(1) DOHs(0)",
                              f.controller.GetDiagName().c_str(), address(params)));
  // As an edit object it is only itself.
  EXPECT_TRUE(params.IsSameObject(&params));
  EXPECT_FALSE(params.IsSameObject(&orphan));
  EXPECT_FALSE(params.SetLabel(L"x"));
  EXPECT_EQ(params.GetLabel(), nullptr);
}

class RunningApp : public Qrbapp::TQRBAppBase {
 public:
  bool DoHandleMsg(Qrbapp::WindowMessage& message) override {
    if (message.message != QRB_WM_EC_PARAMS_RUNNING) return TQRBAppBase::DoHandleMsg(message);
    received.push_back(message.wParam);
    return true;
  }
  std::vector<Platform::WParam> received;
};

TEST_F(DragObject, RunningIsAnnouncedOnEveryChangeOnly) {
  RunningApp app;
  ASSERT_TRUE(app.StartUp());
  {
    TQRBEditCtrlDragObject params(nullptr, nullptr);
    const auto self =
        reinterpret_cast<Platform::WParam>(static_cast<Bo_ns::IQRBEditObject*>(&params));
    EXPECT_TRUE(params.SetRunning(true));
    EXPECT_FALSE(params.SetRunning(true));
    EXPECT_TRUE(params.HasFlags(edo_Running));
    EXPECT_TRUE(params.SetRunning(false));
    EXPECT_FALSE(params.SetRunning(false));
    EXPECT_EQ(app.received, (std::vector<Platform::WParam>{self, self}));
  }
  app.Shutdown();
}

TEST_F(DragObject, AControllerTakesFromItsPoolAndGetsItBackByTheReset) {
  QrbTest::TECValueFixture f;
  QrbTest::TECValueFixture other;
  f.controller.Support(0x34);
  f.controller.SelectAll();
  TQRBEditCtrlDragObject* params = f.controller.CreateActionParams(58, &f, true, true);
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->GetController(), &f.controller);
  EXPECT_EQ(params->GetParent(), &f.controller);
  EXPECT_EQ(params->Sender, &f);
  EXPECT_EQ(params->ActionID, 58u);
  EXPECT_TRUE(params->ActionInfo.Release);
  EXPECT_EQ(params->ActionInfo.Originator, &f.controller);
  EXPECT_TRUE(params->HasFlags(edo_SrcFromSelection));
  EXPECT_EQ(params->SrcObjects().Count(), 3u);
  EXPECT_EQ(f.controller.GetUsedActionParamsCount(), 1u);
  EXPECT_EQ(f.controller.GetFreeActionParamsCount(), 0u);
  // A second one while the first is in use is a new object.
  TQRBEditCtrlDragObject* second = f.controller.CreateActionParams(8, nullptr, false, false);
  EXPECT_NE(second, params);
  EXPECT_EQ(second->SrcObjects().Count(), 0u);
  second->Reset();
  // Handed to another controller, the object is in use there and free for neither pool.
  EXPECT_TRUE(params->SetController(&other.controller));
  EXPECT_FALSE(params->SetController(&other.controller));
  EXPECT_EQ(f.controller.GetUsedActionParamsCount(), 0u);
  EXPECT_EQ(f.controller.GetFreeActionParamsCount(), 2u);
  EXPECT_EQ(other.controller.GetUsedActionParamsCount(), 1u);
  params->Reset();
  EXPECT_EQ(other.controller.GetUsedActionParamsCount(), 0u);
  EXPECT_EQ(other.controller.GetFreeActionParamsCount(), 0u);
  EXPECT_EQ(f.controller.CreateActionParams(58, nullptr, false, false), second);
  // Under option 5 a new object owns its copies of the selection.
  second->Reset();
  f.controller.SetOption(eco_OwnedObjects, true);
  TQRBEditCtrlDragObject* owned = f.controller.CreateActionParams(58, nullptr, true, false);
  EXPECT_TRUE(owned->HasFlags(edo_OwnedSrcObjects | edo_OwnedHitObjects));
  EXPECT_TRUE(owned->SrcObjects().GetItem(0).IsOwned());
  owned->Reset();
}

TEST_F(DragObject, MouseMovesSetTheModifiersAndTheCursorsFollowTheControl) {
  int control = 0;
  TQRBEditCtrlDragObject params(&control, nullptr);
  struct Move {
    std::uint32_t message;
    std::uintptr_t keys;
    std::uint8_t shift;
  };
  const std::vector<Move> moves = {
      {kMsgMouseMove, kMouseMoveShift, ess_Shift},
      {kMsgMouseMove, kMouseMoveShift | kMouseMoveControl, ess_Shift | ess_Ctrl},
      {0x0201, 0, ess_Shift | ess_Ctrl},  // not a move: unchanged
      {kMsgMouseMove, kMouseMoveControl, ess_Ctrl},
      {kMsgMouseMove, 0, 0},
  };
  for (const Move& move : moves) {
    params.WndProc(move.message, move.keys, 0);
    EXPECT_EQ(params.ShiftState, move.shift) << move.keys;
  }
  EXPECT_EQ(params.GetDragCursor(true, 0, 0), crDrag);
  EXPECT_EQ(params.GetDragCursor(false, 0, 0), crNoDrop);
  TQRBEditCtrlDragObject noControl(nullptr, nullptr);
  EXPECT_EQ(noControl.GetDragCursor(true, 0, 0), crNoDrop);
  TQRBTFTCtrlDragObject tft(nullptr);
  EXPECT_EQ(tft.GetDragCursor(true, 0, 0), crDrag);
  EXPECT_EQ(tft.GetDragCursor(false, 0, 0), crNoDrop);
}

TEST_F(DragObject, ParametersAreNamedInUpperCaseAndKeepTheirFirstType) {
  TQRBEditCtrlDragObject params(nullptr, nullptr);
  EXPECT_TRUE(params.SetParam(L"PropertyName", static_cast<const wchar_t*>(L"Gain")));
  EXPECT_EQ(params.GetParamStr(L"propertyname"), L"Gain");
  EXPECT_TRUE(params.SetParam(L"propertyNAME", static_cast<const wchar_t*>(L"Level")));
  EXPECT_EQ(params.GetParamStr(L"PropertyName"), L"Level");
  EXPECT_EQ(params.GetParamCount(), 1u);
  Bo_ns::IQRBProperty* property = params.GetPropertyManager()->GetProperty(L"PropertyName", false);
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(property->GetDescription().GetName(), L"PROPERTYNAME");
  EXPECT_EQ(property->GetGroup(), kActionParamsGroupNumber);

  EXPECT_TRUE(params.SetParam(L"PropertyValue", true));
  EXPECT_FALSE(params.SetParam(L"PropertyValue", std::wstring(L"text")));
  EXPECT_TRUE(params.GetParamBool(L"PropertyValue"));
  // A type nobody registered cannot be stored.
  EXPECT_FALSE(params.SetParam(L"Ratio", 0.5));
  // Absent parameters answer neutral values.
  EXPECT_EQ(params.GetParamInt(L"ResProperty"), 0);
  EXPECT_EQ(params.GetParamUInt(L"TypeID"), 0u);
  EXPECT_FALSE(params.GetParamBool(L"Add"));
  EXPECT_EQ(params.GetParamByte(L"EncBusID"), 0);
  EXPECT_EQ(params.GetParamChar(L"NewPrioOffset"), 0);
  EXPECT_EQ(params.GetParamObj(L"LogicID"), nullptr);
  EXPECT_EQ(params.GetParamStr(L"NewLabel"), L"");
  EXPECT_EQ(params.GetParamData(L"Value").GetType(), 0);
}

// A reference to a data object, as the key colour list hands the key controller a logic ID.
class DragObjectDataRef final : public Bo_ns::IQRBClass, public Bo_ns::IDataObjRef {
 public:
  explicit DragObjectDataRef(Bo_ns::IQRBClass* object) : Bo_ns::IQRBClass(&Bo_ns::EmptyClassID), object_(object) {}
  Bo_ns::IQRBClass* GetDataObject() const override { return object_; }

 private:
  Bo_ns::IQRBClass* object_;
};

TEST_F(DragObject, AReferenceToADataObjectReachesTheActionAsItselfUntilTheReset) {
  TQRBEditCtrlDragObject params(nullptr, nullptr);
  DragObjectDataRef target(nullptr);
  DragObjectDataRef reference(&target);
  params.SetParam(L"NewLogicIDRef", static_cast<Bo_ns::IQRBClass*>(&reference));
  auto* received = dynamic_cast<Bo_ns::IDataObjRef*>(params.GetParamObj(L"newlogicidref"));
  ASSERT_NE(received, nullptr) << "the reference itself, not a copy of its text";
  EXPECT_EQ(received->GetDataObject(), &target);
  params.Reset();
  EXPECT_EQ(params.GetParamObj(L"NewLogicIDRef"), nullptr) << "let go of with the parameters";
}

TEST_F(DragObject, TheTypeRegistryKeepsTheFirstDescription) {
  Bo_ns::TQRBPropertyInfoTypesEx* first = FindParamType(typeid(std::wstring));
  ASSERT_NE(first, nullptr);
  Bo_ns::TQRBPropertyInfoTypesEx other(L"Other", &Bo_ns::ttypUInt16, &Bo_ns::tstorValue,
                                       &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  EXPECT_FALSE(RegisterParamType(typeid(std::wstring), &other));
  EXPECT_EQ(FindParamType(typeid(std::wstring)), first);
  EXPECT_FALSE(RegisterParamType(typeid(long double), nullptr));
  EXPECT_EQ(FindParamType(typeid(long double)), nullptr);
}

// A TFT control carried by a drag, which counts the ends of its drag.
class TFTControlItem : public TECValueItem, public Mpd_ns::ITFTControl {
 public:
  using TECValueItem::TECValueItem;
  std::uint32_t GetControlType() override { return 1; }
  Mpd_ns::ITFTView* GetView() override { return nullptr; }
  Mpd_ns::IKeyCarrier* GetKeyCarrier() override { return nullptr; }
  void EndDrag() override { ++ends; }
  int ends = 0;
};

TEST_F(DragObject, TheTFTDragObjectReadsTemplateSizesAndEndsTheDragOfItsControls) {
  TQRBTFTCtrlDragObject drag(nullptr);
  EXPECT_EQ(drag.GetParent(), nullptr);
  QrbTest::SubObject template_;
  static Bo_ns::TQRBPropertyInfoTypesEx width(L"DefaultWidth", &Bo_ns::ttypUInt8, &Bo_ns::tstorValue,
                                              &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  static Bo_ns::TQRBPropertyInfoTypesEx minHeight(L"MinHeight", &Bo_ns::ttypUInt8, &Bo_ns::tstorValue,
                                                  &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  template_.AddProperties(&width, 1, Bo_ns::PROP_GROUP_FIXED_NAME);
  template_.AddProperties(&minHeight, 1, Bo_ns::PROP_GROUP_FIXED_NAME);
  template_.SetPropertyUInt8(L"DefaultWidth", 8);
  template_.SetPropertyUInt8(L"MinHeight", 3);
  drag.AttachTemplate(&template_);
  EXPECT_EQ(drag.GetTemplateObject(), &template_);
  EXPECT_EQ(drag.DefaultSize, (TDragSize{8, 2}));
  EXPECT_EQ(drag.MinSize, (TDragSize{4, 3}));
  EXPECT_EQ(drag.MaxSize, (TDragSize{4, 2}));

  TFTControlItem control(L"Meter");
  drag.AddSrcObject(&control);
  drag.DragKind = 5;
  drag.GrabOffset = TDragPoint{3, 2};
  drag.GrabbedElement = &control;
  drag.Reset();
  EXPECT_EQ(control.ends, 1);
  EXPECT_EQ(drag.DragKind, 0u);
  EXPECT_EQ(drag.GrabbedElement, nullptr);
  EXPECT_EQ(drag.GrabOffset.x, 0);
  EXPECT_EQ(drag.GrabOffset.y, 0);
  EXPECT_EQ(drag.GetTemplateObject(), nullptr);
  EXPECT_EQ(drag.DefaultSize, (TDragSize{}));
}

}  // namespace
