// The unit options frame on a real network device of the built-in sample database, following a
// unit list controller: the panels of a unit's part in their order (and the three of a unit
// whose part lists none), the power text, "(various)" handing the level 128 on, and No to the
// type-change warning leaving unit and choice as they were.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "Mixplan/PropertyFrm.h"
#include "Mixplan/UnitOptionsFrm.h"
#include "MixplanTestSupport.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TUnitOptionsFrm;

constexpr std::uint32_t kUOFAIO16 = 1102;
constexpr std::uint32_t kUOFDIO8 = 1201;

// The unit list, noting the level its level actions are handed.
class UOFUnits : public Qrbobjedit::TQRBEditCtrlOUnitBase {
 public:
  UOFUnits() : TQRBEditCtrlOUnitBase(nullptr, nullptr) {}
  bool DoOnAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override {
    if ((actionID == 115 || actionID == 116) && parameters) handed = static_cast<int>(parameters->GetParamUInt(L"Level"));
    return TQRBEditCtrlOUnitBase::DoOnAction(actionID, parameters, handled, refresh);
  }
  int handed = -1;
};

struct UOFScope {
  UOFScope() {
    // The parameter types of actions, as the program registers them with its controls.
    Qrb_ctrls::RegisterControlTypes();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    QrbTest::InsertSampleUnit(device, kUOFDIO8, 12, L"Hall digital");
    app.Undo()->ClearHistory();
    units.Initialize();
    units.SetEditMode(Qrbobjedit::cmEdit);
    units.SetUndoManager(app.Undo());
    units.SetContext(device->AsMPO()->AsBO(), true, nullptr);
    frame = Mixplan::CreateFrame<TUnitOptionsFrm>(nullptr);
    frame->resize(300, 400);
    frame->SetController(&units);
  }
  ~UOFScope() { Mixplan::FreeFrame(frame); }
  void SelectUnit(std::uint32_t id) {
    for (std::uint32_t i = 0; i < units.GetElementCount(nullptr, false, false); ++i) {
      auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units.GetElementAt(nullptr, i));
      if (unit && unit->AsMPO()->AsBO()->GetID() == id) {
        units.ClearSelection(false);
        units.SelectByIndex(i);
        return;
      }
    }
    ADD_FAILURE() << "no unit " << id;
  }
  QWidget* Panel(const char* name) { return frame->findChild<QWidget*>(QLatin1String(name)); }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  UOFUnits units;
  TUnitOptionsFrm* frame = nullptr;
};

TEST(UnitOptionsFrm, PowerTexts) {
  struct Case {
    bool unit;
    bool known;
    Mixplan::TUnitPowerBudget budget;
    std::wstring text;
  };
  const std::vector<Case> cases{
      {true, true, {150500, 12300, 37625}, L"Power Consumption: 12W (PSU: 112W of 150W, 75% load)"},
      // Negative figures count by their size.
      {true, true, {-150500, -12300, -37625}, L"Power Consumption: 12W (PSU: 112W of 150W, 75% load)"},
      {true, true, {0, 4999, 0}, L"Power Consumption: 4W (PSU: 0W of 0W, 0% load)"},
      {true, false, {}, L"Power Consumption: (unable to determine)"},
      {false, false, {}, L"Power Consumption: (-)"},
  };
  for (const Case& c : cases) EXPECT_EQ(TUnitOptionsFrm::PowerText(c.unit, c.known, c.budget), c.text);
}

// The part's "UnitOptions" in their order with "UOP_Info" first; a part without them shows
// Info, Name and Location; no unit the same three with "No unit selected!".
TEST(UnitOptionsFrm, ThePanelsOfTheSelectedUnit) {
  UOFScope s;
  s.SelectUnit(10);
  EXPECT_EQ(s.frame->ShownPanelNames(),
            (std::vector<std::wstring>{L"UOP_Info", L"UOP_Name", L"UOP_Headroom250", L"UOP_Location",
                                       L"UOP_Mode", L"UOP_Props", L"UOP_XMLOpt"}));
  EXPECT_EQ(s.frame->EditName->text(), QStringLiteral("Hall stage"));
  EXPECT_EQ(s.frame->Label6->text(), QStringLiteral("Type: ORX AIO-8"));
  EXPECT_TRUE(s.frame->Label7->text().startsWith(QStringLiteral("Description: ")));
  // Headroom 0 .. 30 dB, the part's CARD_HEADROOM_MAX.
  EXPECT_EQ(s.frame->cbHeadroom250->count(), 31);
  EXPECT_EQ(s.frame->cbHeadroom250->itemText(30), QStringLiteral("30 dB"));

  s.SelectUnit(12);
  EXPECT_EQ(s.frame->ShownPanelNames(), (std::vector<std::wstring>{L"UOP_Info", L"UOP_Name", L"UOP_Location"}));
  EXPECT_EQ(s.frame->EditName->text(), QStringLiteral("Hall digital"));

  s.units.ClearSelection(true);
  EXPECT_EQ(s.frame->ShownPanelNames(), (std::vector<std::wstring>{L"UOP_Info", L"UOP_Name", L"UOP_Location"}));
  EXPECT_EQ(s.frame->Label6->text(), QStringLiteral("No unit selected!"));
  EXPECT_TRUE(s.frame->EditName->text().isEmpty());
}

// A unit whose analog channels have different levels offers "(various)" first; choosing it
// hands the level 128 to the controller's action 116.
TEST(UnitOptionsFrm, VariousHandsTheLevel128On) {
  UOFScope s;
  s.SelectUnit(10);
  Mpd_ns::IIOUnit* aio8 = s.device->GetIOUnit(10);
  Bo_ns::TObjectsList channels(nullptr, L"UOFChannels");
  aio8->ListPortSignals(0, 0x40000001u, channels);
  ASSERT_GE(channels.Count(), 2u);
  auto* first = dynamic_cast<Mpd_ns::TIOChannel*>(channels.GetItem(0).GetMPObject());
  auto* second = dynamic_cast<Mpd_ns::TIOChannel*>(channels.GetItem(1).GetMPObject());
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->SetPlainField(L"Headroom", -3));
  ASSERT_TRUE(second->SetPlainField(L"Headroom", -6));
  s.frame->PanelShown(s.Panel("UOP_AnalogLevel"));
  ASSERT_GT(s.frame->cbAnalogLevel->count(), 0);
  EXPECT_EQ(s.frame->cbAnalogLevel->itemText(0), QStringLiteral("(various)"));
  EXPECT_EQ(s.frame->cbAnalogLevel->itemData(0).toInt(), 128);
  EXPECT_EQ(s.frame->cbAnalogLevel->currentIndex(), 0);
  s.units.handed = -1;
  emit s.frame->cbAnalogLevel->activated(0);
  EXPECT_EQ(s.units.handed, 128);

  // A unit without digital channels shows no choice.
  s.frame->PanelShown(s.Panel("UOP_DigiLevel"));
  EXPECT_EQ(s.frame->cbDigiLevel->count(), 0);
  EXPECT_EQ(s.frame->cbDigiLevel->placeholderText(), QStringLiteral("(no such channel)"));
}

// The replacement types with the unit's own one chosen; No to the warning leaves unit and
// choice as they were, Yes changes the type in one undo step.
TEST(UnitOptionsFrm, NoToTheTypeWarningKeepsUnitAndChoice) {
  UOFScope s;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  // The boxes are asked, not answered by the start-up's automatic answers.
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  s.SelectUnit(10);
  s.frame->PanelShown(s.Panel("UOP_SubTypes"));
  QComboBox* types = s.frame->cbSubTypes;
  ASSERT_EQ(types->count(), 3) << "two AIO-16 modes and the unit's own type";
  const int own = types->currentIndex();
  ASSERT_EQ(own, 2);
  EXPECT_TRUE(types->itemText(own).startsWith(QStringLiteral("ORX AIO-8 (")));
  emit types->activated(0);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], L"Changing the type removes settings of the old type.");
  EXPECT_EQ(s.device->GetIOUnit(10)->GetTypeID(), QrbTest::kSampleAIO8);
  EXPECT_EQ(types->currentIndex(), own);
  EXPECT_EQ(s.app.Undo()->GetLastStep(), nullptr);

  // Yes changes the type in one undo step, which undo takes back.
  boxes.answers.push_back(Qrbinfo_ns::kAnswerYes);
  emit types->activated(0);
  EXPECT_EQ(s.device->GetIOUnit(10)->GetTypeID(), kUOFAIO16);
  ASSERT_NE(s.app.Undo()->GetLastStep(), nullptr);
  s.app.Undo()->Undo();
  EXPECT_EQ(s.device->GetIOUnit(10)->GetTypeID(), QrbTest::kSampleAIO8);
}

}  // namespace

namespace {

// The captions of the property rows, group by group.
std::vector<std::wstring> UOFPropertyTexts(TUnitOptionsFrm& frame) {
  std::vector<std::wstring> texts;
  for (const auto& [name, group] : frame.PropertyFrm->Groups())
    for (const Mixplan::TGUIProp& prop : group.props) {
      Bo_ns::TQRBPropertyManager* values = prop.property ? prop.property->GetHWInfo()->GetPropertyManager() : nullptr;
      texts.push_back(values ? values->GetPropertyText(L"PropText", nullptr, L"") : std::wstring());
    }
  return texts;
}

}  // namespace

// The properties listed are those of the function blocks the unit's mode makes active: the
// AIO-8's "Phantom power" (block 2) only in Mic mode, "Input pad" (blocks 1 and 2) and "Rack
// position" (no blocks: block 0) in both.
TEST(UnitOptionsFrm, ThePropertiesFollowTheUnitsMode) {
  UOFScope s;
  s.SelectUnit(10);
  Mpd_ns::IIOUnit* aio8 = s.device->GetIOUnit(10);
  ASSERT_NE(aio8, nullptr);
  ASSERT_EQ(aio8->GetModeBits(), 0x3u);
  EXPECT_EQ(UOFPropertyTexts(*s.frame), (std::vector<std::wstring>{L"Input pad", L"Rack position"}));

  ASSERT_TRUE(s.units.SetUnitMode(aio8, 0x5u, 0xFFFFFFFFu));
  ASSERT_EQ(aio8->GetModeBits(), 0x5u);
  s.frame->UpdatePanels(aio8, true);
  EXPECT_EQ(UOFPropertyTexts(*s.frame), (std::vector<std::wstring>{L"Phantom power", L"Input pad", L"Rack position"}));
  // The panel grows by the row.
  const int micHeight = s.Panel("UOP_Props")->height();

  s.app.Undo()->Undo();
  ASSERT_EQ(aio8->GetModeBits(), 0x3u);
  s.frame->UpdatePanels(aio8, true);
  EXPECT_EQ(UOFPropertyTexts(*s.frame), (std::vector<std::wstring>{L"Input pad", L"Rack position"}));
  EXPECT_LT(s.Panel("UOP_Props")->height(), micHeight);
}

