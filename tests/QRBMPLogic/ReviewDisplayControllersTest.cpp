// A second look at the display, display-line and encoder function set controllers on the Frame-4
// console of the sample database with a Fader-4 on slot 1: the busy states of the display switch,
// lines of an own display copy edited apart from the default display, the fader-encoder key
// function, the first and last bus, the parameter texts of EQ, variable filter and aux bus
// functions, and a change of key that must not keep the old key's rows.
#include <gtest/gtest.h>

#include <string>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBData/XMLDefined.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlDisplay.h"
#include "QRBMPLogic/CtrlFEFunctionSet.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

struct RvDispScope {
  RvDispScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    frame = device->GetIOUnit(20);
    fader = device->GetIOUnit(21);
    EXPECT_TRUE(frame->ConnectPart(1, fader, 1, false));
    EXPECT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
    EXPECT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(fader)->SetMixer(0));
    app.Undo()->ClearHistory();
  }
  void PrepareUnit(TEditControllerConsoleUnit& unit) {
    unit.Initialize();
    unit.SetEditMode(cmEdit);
    unit.SetUndoManager(app.Undo());
    unit.SetContext(frame->AsMPO()->AsBO(), true, nullptr);
  }
  template <typename T>
  void Prepare(T& controller) {
    controller.Initialize();
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(app.Undo());
  }
  static bool SelectItem(TEditControllerConsoleUnit& unit, std::uint16_t number, std::uint16_t port,
                         std::uint16_t type) {
    for (std::uint32_t i = 0; i < unit.GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(unit.GetElementAt(nullptr, i));
      if (ident && ident->GetUnit() == number && ident->GetPort() == port && ident->GetType() == type) {
        unit.ClearSelection(true);
        return unit.SelectByIndex(i);
      }
    }
    return false;
  }
  Mpd_ns::IKey* FunctionKey(std::uint32_t number, std::uint32_t function) {
    Mpd_ns::IKeyCarrier* carrier = fader->AsKeyCarrier();
    Mpd_ns::IKey* key = carrier ? carrier->GetOrInsertKey(number, true) : nullptr;
    if (!key) return nullptr;
    key->AsMPO()->AsPM()->SetPropertyUInt16(L"FunctionID", static_cast<std::uint16_t>(function));
    return key;
  }
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : L"";
  }

  QrbTest::RunningApp app;
  TMP5AppCtrlFactory factory;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  Mpd_ns::IIOUnit* fader = nullptr;
};

Bo_ns::IQRBPropertyManager* RvDispProps(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(element) : nullptr;
}

bool RvDispSetFunction(TEditControllerFEFunctionSet& set, std::uint32_t row, std::uint32_t function) {
  set.ClearSelection(false);
  if (!set.SelectByIndex(row)) return false;
  return set.SetProperty(function, L"FUNCTION", nullptr);
}

}  // namespace

// Every busy flag of 0x8030 on its own holds the switch back; without a unit nothing happens;
// once free, the switch runs, keeps the display listed under its ID and is undone.
TEST(ReviewDisplaySwitch, EachBusyFlagHoldsItBackAndTheListedDisplayStays) {
  RvDispScope s;
  {
    TEditControllerDisplay lonely(nullptr, nullptr);
    s.Prepare(lonely);
    lonely.SetDisplayIndependent(true);
    EXPECT_EQ(s.app.Undo()->GetStepCount(), 0u) << "no unit, no step";
    EXPECT_EQ(lonely.GetDisplayID(), -1);
    EXPECT_EQ(lonely.GetElementCount(nullptr, false, false), 0u);
  }
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.PrepareUnit(unit);
  TEditControllerDisplay display(nullptr, nullptr);
  s.Prepare(display);
  ASSERT_TRUE(RvDispScope::SelectItem(unit, 21, 3, kIOUnitItemDisplays));
  display.SetContextMaster(&unit);
  display.UpdateContext(&unit);
  ASSERT_EQ(display.GetDisplayID(), 2);
  for (std::uint32_t flag : {0x0010u, 0x0020u, 0x8000u}) {
    display.SetStates(flag, true);
    display.SetDisplayIndependent(true);
    display.SetStates(flag, false);
    EXPECT_FALSE(s.fader->IsIndependentDisplay(s.fader->GetDisplay(2))) << std::hex << flag;
    EXPECT_EQ(s.app.Undo()->GetStepCount(), 0u) << std::hex << flag;
  }
  display.SetDisplayIndependent(true);
  EXPECT_TRUE(s.fader->IsIndependentDisplay(s.fader->GetDisplay(2)));
  EXPECT_EQ(display.GetDisplayID(), 2) << "the same display after the switch";
  ASSERT_EQ(display.GetElementCount(nullptr, false, false), 1u);
  EXPECT_EQ(display.GetListObjectAt(0, nullptr)->GetValue(), 2);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u);
  // Independent twice is no second copy and no change.
  display.SetDisplayIndependent(true);
  EXPECT_TRUE(s.fader->IsIndependentDisplay(s.fader->GetDisplay(2)));
  display.SetDisplayIndependent(false);
  EXPECT_FALSE(s.fader->IsIndependentDisplay(s.fader->GetDisplay(2)));
  ASSERT_EQ(display.GetElementCount(nullptr, false, false), 1u);
  EXPECT_EQ(display.GetListObjectAt(0, nullptr)->GetValue(), 2);
  while (s.app.Undo()->GetStepCount() > 0) s.app.Undo()->Undo();
  EXPECT_FALSE(s.fader->IsIndependentDisplay(s.fader->GetDisplay(2)));
  display.SetContextMaster(nullptr);
}

// The lines of an independent display belong to its own copy: a mode chosen there leaves the
// default display's line as it was, and the cell rules hold on the copy's lines too.
// Disabled: it expects a new "LineMode" to keep "LineParm", but a display line sets its
// "LineParm" to 0 whenever its mode is set (a parameter names something of the old mode), so
// the parameter reads "Encoder 1" after the change because it is 0, not because the same value
// reads differently. CtrlDisplayLine.TheOwnCopysLinesAndTheParameterText checks the rest.
TEST(ReviewDisplayLineCells, DISABLED_TheOwnCopysLinesAreEditedApartFromTheDefault) {
  RvDispScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.PrepareUnit(unit);
  TEditControllerDisplay display(nullptr, nullptr);
  s.Prepare(display);
  TEditControllerDisplayLine lines(nullptr, nullptr);
  s.Prepare(lines);
  ASSERT_TRUE(RvDispScope::SelectItem(unit, 21, 1, kIOUnitItemDisplays));
  display.SetContextMaster(&unit);
  display.UpdateContext(&unit);
  ASSERT_EQ(display.GetElementCount(nullptr, false, false), 1u);
  display.SelectByIndex(0);
  lines.SetContextMaster(&display);
  lines.UpdateContext(&display);
  ASSERT_GT(lines.GetElementCount(nullptr, false, false), 0u);
  Bo_ns::IQRBEditObject* defaultLine = lines.GetElementAt(nullptr, 0);
  const std::uint32_t defaultMode = RvDispProps(defaultLine)->GetPropertyUInt32(L"LineMode");
  const std::uint32_t defaultLayer = RvDispProps(defaultLine)->GetPropertyUInt32(L"LineLayer");
  const std::uint32_t lineCount = lines.GetElementCount(nullptr, false, false);

  display.SetDisplayIndependent(true);
  ASSERT_TRUE(s.fader->IsIndependentDisplay(s.fader->GetDisplay(0)));
  ASSERT_EQ(display.GetElementCount(nullptr, false, false), 1u);
  display.ClearSelection(false);
  display.SelectByIndex(0);
  lines.UpdateContext(&display);
  ASSERT_EQ(lines.GetElementCount(nullptr, false, false), lineCount) << "the copy has the default's lines";
  Bo_ns::IQRBEditObject* ownLine = lines.GetElementAt(nullptr, 0);
  ASSERT_NE(ownLine, defaultLine) << "the grid lists the copy's lines";
  EXPECT_EQ(lines.GetElementText(ownLine, 0), L"0");
  EXPECT_EQ(RvDispProps(ownLine)->GetPropertyUInt32(L"LineMode"), defaultMode) << "taken from the default";

  const std::uint32_t newMode = defaultMode == 6 ? 5 : 6;
  EXPECT_TRUE(lines.SetValue(ownLine, 1, static_cast<std::int32_t>(newMode)));
  EXPECT_EQ(RvDispProps(ownLine)->GetPropertyUInt32(L"LineMode"), newMode);
  EXPECT_EQ(RvDispProps(defaultLine)->GetPropertyUInt32(L"LineMode"), defaultMode) << "the default line is untouched";
  EXPECT_TRUE(lines.CanEdit(ownLine, 2)) << "mode " << newMode;
  EXPECT_FALSE(lines.CanEdit(ownLine, 0));
  // "LineParm" is shown in modes outside 5-7 as well while the part lists encoder modes.
  ASSERT_GT(lines.CountEncoderModes(ownLine), 0u);
  EXPECT_TRUE(lines.SetValue(ownLine, 2, 2));
  EXPECT_EQ(RvDispProps(ownLine)->GetPropertyUInt32(L"LineParm"), 2u);
  const std::wstring parmText = lines.GetElementText(ownLine, 2);
  EXPECT_FALSE(parmText.empty());
  EXPECT_TRUE(lines.SetValue(ownLine, 1, 4));
  EXPECT_FALSE(lines.CanEdit(ownLine, 2));
  EXPECT_EQ(RvDispProps(ownLine)->GetPropertyUInt32(L"LineParm"), 2u) << "the mode leaves the parameter";
  EXPECT_EQ(lines.GetElementText(ownLine, 2), parmText) << "mode 4 shows the parameter still";
  const std::uint32_t newLayer = defaultLayer == 1 ? 0 : 1;
  EXPECT_TRUE(lines.SetValue(ownLine, 3, static_cast<std::int32_t>(newLayer)));
  EXPECT_EQ(RvDispProps(ownLine)->GetPropertyUInt32(L"LineLayer"), newLayer);
  EXPECT_EQ(RvDispProps(defaultLine)->GetPropertyUInt32(L"LineLayer"), defaultLayer);
  lines.SetContextMaster(nullptr);
  display.SetContextMaster(nullptr);
}

// Both function-set key functions are taken; the first and the last bus get their entries named
// by the prefix and the row, with the bus row + 1, and lose them to the don't-change value.
TEST(ReviewFunctionSetRows, FirstAndLastBusOnBothKeyFunctions) {
  RvDispScope s;
  TEditControllerFEFunctionSet set(nullptr, nullptr);
  s.Prepare(set);
  struct Row {
    std::uint32_t function;
    std::uint32_t row;
  } rows[] = {{0x0A00, 0}, {0x0A00, 27}, {0x0A01, 0}, {0x0A01, 27}, {0x0A01, 13}};
  std::uint32_t number = 3;
  std::wstring dontChangeText;
  {
    TEditControllerFEFunctionSet fresh(nullptr, nullptr);
    s.Prepare(fresh);
    Mpd_ns::IKey* probe = s.FunctionKey(20, 0x0A00);
    ASSERT_NE(probe, nullptr);
    fresh.SetContext(probe->AsMPO()->AsBO(), true, nullptr);
    ASSERT_EQ(fresh.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
    dontChangeText = fresh.GetElementText(fresh.GetElementAt(nullptr, 0), 1);
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.function << std::dec << " row " << row.row);
    Mpd_ns::IKey* key = s.FunctionKey(number++, row.function);
    ASSERT_NE(key, nullptr);
    Bo_ns::IQRBPropertyManager* props = key->AsMPO()->AsPM();
    auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(key->AsMPO()->AsBO());
    ASSERT_NE(xml, nullptr);
    const std::wstring name = xml->GetElementName(4) + std::to_wstring(row.row);
    set.SetContext(key->AsMPO()->AsBO(), true, nullptr);
    ASSERT_EQ(set.GetKey(), key);
    ASSERT_EQ(set.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
    EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, row.row), 1), dontChangeText)
        << "a template row shows the don't-change value";
    const std::size_t before = s.app.Undo()->GetStepCount();
    EXPECT_TRUE(RvDispSetFunction(set, row.row, 2));
    if (!props->HasProperty(name.c_str(), false)) {
      Bo_ns::TObjectsList entries(nullptr, L"RvDispEntries");
      props->ListGroupProperties(entries, L"data");
      std::string listed;
      for (std::uint32_t i = 0; i < entries.Count(); ++i)
        listed += Platform::ToUtf8(std::wstring(entries.GetItemConst(i).GetCaption())) + " ";
      ADD_FAILURE() << "no entry " << Platform::ToUtf8(name) << "; the key's entries: " << listed
                    << "; group data " << props->GetGroupNumber(L"data")
                    << "; row value " << set.GetBusRows().GetItemConst(row.row).GetValue()
                    << "; template function text " << Platform::ToUtf8(set.GetElementText(set.GetElementAt(nullptr, row.row), 1));
      continue;
    }
    EXPECT_EQ(props->GetPropertyUInt8(name + L".EncBusIdx"), row.row + 1);
    EXPECT_EQ(props->GetPropertyUInt8(name + L".function"), 2u);
    EXPECT_EQ(s.app.Undo()->GetStepCount(), before + 1) << "made and written in one step";
    EXPECT_EQ(set.GetBusRows().GetItemConst(row.row).GetValue(), 0);
    EXPECT_EQ(set.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
    EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, row.row), 0),
              Platform::FormatW(L"Encoder bus %u", row.row + 1));
    std::uint32_t templateRows = 0;
    for (std::uint32_t n = 0; n < kFEFEncoderBuses; ++n)
      templateRows += set.GetBusRows().GetItemConst(n).GetValue() == kFEFNoEntry;
    EXPECT_EQ(templateRows, kFEFEncoderBuses - 1);
    RvDispSetFunction(set, row.row, 255);
    EXPECT_FALSE(props->HasProperty(name.c_str(), false));
    EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, row.row), 1), dontChangeText)
        << "the template row is back as it was";
    EXPECT_EQ(set.GetBusRows().GetItemConst(row.row).GetValue(), kFEFNoEntry);
    EXPECT_EQ(set.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
  }
}

// The parameter column of each kind of function, 1-based; a function of no kind shows nothing.
TEST(ReviewFunctionSetRows, ParameterTextOfEachFunctionKind) {
  RvDispScope s;
  TEditControllerFEFunctionSet set(nullptr, nullptr);
  s.Prepare(set);
  Mpd_ns::IKey* key = s.FunctionKey(4, 0x0A00);
  ASSERT_NE(key, nullptr);
  Bo_ns::IQRBPropertyManager* props = key->AsMPO()->AsPM();
  auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(key->AsMPO()->AsBO());
  ASSERT_NE(xml, nullptr);
  set.SetContext(key->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(set.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
  struct Row {
    std::uint32_t row, function;
    std::uint8_t parameter;
    const wchar_t* text;
  } rows[] = {{1, 3, 0, L"EQ #1"},          {2, 13, 2, L"VarFilter #3"}, {3, 14, 7, L"Aux Bus #8"},
              {4, 2, 5, L""},               {5, 3, 9, L"EQ #10"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "function " << row.function);
    ASSERT_TRUE(RvDispSetFunction(set, row.row, row.function));
    const std::wstring name = xml->GetElementName(4) + std::to_wstring(row.row);
    ASSERT_TRUE(props->HasProperty(name.c_str(), false));
    props->SetPropertyUInt8(name + L".Parameter", row.parameter);
    EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, row.row), 2), row.text);
  }
  // A second function on an entry sets its parameter to 0 first: "EQ #1" again.
  ASSERT_TRUE(RvDispSetFunction(set, 2, 3));
  EXPECT_EQ(props->GetPropertyUInt8(xml->GetElementName(4) + L"2.Parameter"), 0u);
  EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, 2), 2), L"EQ #1");
}

// A new key rebuilds the rows: the entries of the key before are not shown on the next, the
// function-set key after a key of another function lists again, and back on the first key its
// entries return.
TEST(ReviewFunctionSetContext, ChangingKeysKeepsNoRowsOfTheKeyBefore) {
  RvDispScope s;
  TEditControllerFEFunctionSet set(nullptr, nullptr);
  s.Prepare(set);
  Mpd_ns::IKey* first = s.FunctionKey(5, 0x0A00);
  Mpd_ns::IKey* second = s.FunctionKey(6, 0x0A01);
  Mpd_ns::IKey* plain = s.FunctionKey(7, 0);
  ASSERT_TRUE(first && second && plain);
  set.SetContext(first->AsMPO()->AsBO(), true, nullptr);
  ASSERT_TRUE(RvDispSetFunction(set, 2, 3));
  ASSERT_TRUE(RvDispSetFunction(set, 9, 14));
  ASSERT_EQ(set.GetKeyEntries().Count(), 2u);

  set.SetContext(second->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(set.GetKey(), second);
  EXPECT_EQ(set.GetKeyEntries().Count(), 0u);
  ASSERT_EQ(set.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
  for (std::uint32_t n = 0; n < kFEFEncoderBuses; ++n)
    EXPECT_EQ(set.GetBusRows().GetItemConst(n).GetValue(), kFEFNoEntry) << n;
  EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, 2), 2), L"") << "bus 3 of the second key is a template row";

  set.SetContext(plain->AsMPO()->AsBO(), true, nullptr);
  EXPECT_EQ(set.GetElementCount(nullptr, false, false), 0u);
  set.SetContext(first->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(set.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
  EXPECT_NE(set.GetBusRows().GetItemConst(2).GetValue(), kFEFNoEntry);
  EXPECT_NE(set.GetBusRows().GetItemConst(9).GetValue(), kFEFNoEntry);
  EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, 2), 2), L"EQ #1");
  EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, 9), 2), L"Aux Bus #1");

  // The key's function changed away from the function set: the same key gives no rows.
  first->AsMPO()->AsPM()->SetPropertyUInt16(L"FunctionID", 0);
  EXPECT_FALSE(set.IsFunctionSetKey(first));
  // The template was never written: a fresh controller's template rows are all don't-change.
  TEditControllerFEFunctionSet fresh(nullptr, nullptr);
  s.Prepare(fresh);
  fresh.SetContext(second->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(fresh.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
  EXPECT_EQ(fresh.GetElementText(fresh.GetElementAt(nullptr, 2), 1), set.GetElementText(set.GetElementAt(nullptr, 4), 1));
}
