// The display and display-line controllers and the encoder function set controller on a real
// network device of the built-in sample database: the Frame-4 console (unit 20) with a Fader-4
// (unit 21) on slot 1. A display of the fader selected in the console unit controller is listed,
// made independent and default again; its lines are edited in the grid's cells; a key of the
// fader set to the encoder function set shows its 28 bus rows, entries are made and removed by
// the function chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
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
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlDisplay.h"
#include "QRBMPLogic/CtrlFEFunctionSet.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

struct DfScope {
  DfScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    frame = device->GetIOUnit(20);
    fader = device->GetIOUnit(21);
    EXPECT_TRUE(frame->ConnectPart(1, fader, 1, false));
    EXPECT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
    // The fader takes the mixer too: its strips' displays come from the mixer's default unit.
    EXPECT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(fader)->SetMixer(0));
    app.Undo()->ClearHistory();
  }
  void Prepare(TEditControllerConsoleUnit& unit) {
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
  static bool SelectOnly(TEditControllerConsoleUnit& unit, std::uint16_t number, std::uint16_t port,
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
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : L"";
  }
  // A key of the fader carrying the function.
  Mpd_ns::IKey* FunctionKey(std::uint32_t number, std::uint32_t function) {
    Mpd_ns::IKeyCarrier* carrier = fader->AsKeyCarrier();
    Mpd_ns::IKey* key = carrier ? carrier->GetOrInsertKey(number, true) : nullptr;
    if (!key) return nullptr;
    key->AsMPO()->AsPM()->SetPropertyUInt16(L"FunctionID", static_cast<std::uint16_t>(function));
    return key;
  }

  QrbTest::RunningApp app;
  TMP5AppCtrlFactory factory;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  Mpd_ns::IIOUnit* fader = nullptr;
};

Bo_ns::IQRBPropertyManager* DfProps(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(element) : nullptr;
}

// The entries of the key's "data" group that name the bus.
std::uint32_t DfEntriesOfBus(Bo_ns::IQRBPropertyManager* key, std::uint32_t bus) {
  Bo_ns::TObjectsList entries(nullptr, L"DfEntries");
  key->ListGroupProperties(entries, L"data");
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < entries.Count(); ++i)
    count += key->GetPropertyUInt8(std::wstring(entries.GetItemConst(i).GetCaption()) + L".EncBusIdx") == bus;
  return count;
}

}  // namespace

// The factory's kinds, the names and the display that the master's selection gives: a display of
// the fader lists that one display, a key none.
TEST(CtrlDisplay, TheMastersSelectionGivesTheDisplayAndAKeyGivesNone) {
  DfScope s;
  for (std::uint32_t kind : {kCtrlTypeDisplay, kCtrlTypeDisplayLine, kCtrlTypeFEFunctionSet}) {
    IQRBEditController* made = s.factory.CreateController(nullptr, kind, nullptr);
    ASSERT_NE(made, nullptr) << kind;
    EXPECT_EQ(made->GetControllerTypeID(), kind);
    delete dynamic_cast<TQRBEditControllerBase*>(made);
  }
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  TEditControllerDisplay display(nullptr, nullptr);
  s.Prepare(display);
  EXPECT_EQ(display.GetCaption(), L"Display");
  EXPECT_EQ(display.GetElementTypeName(), L"Display");
  EXPECT_EQ(display.GetActionName(100), L"Switch Independante");
  EXPECT_TRUE(display.IsActionEnabled(100));
  EXPECT_TRUE(display.GetUndoActions().Contains(100));

  struct Row {
    const char* what;
    std::uint16_t port, type;
    std::int32_t displayID;
  } rows[] = {{"the first display", 1, kIOUnitItemDisplays, 0},
              {"the third display", 3, kIOUnitItemDisplays, 2},
              {"a key", 1, kIOUnitItemKeys, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(DfScope::SelectOnly(unit, 21, row.port, row.type));
    display.SetContextMaster(&unit);
    display.UpdateContext(&unit);
    EXPECT_EQ(display.GetDisplayID(), row.displayID);
    EXPECT_EQ(display.GetElementCount(nullptr, false, false), row.displayID >= 0 ? 1u : 0u);
    if (row.displayID >= 0) {
      EXPECT_EQ(display.GetUnit(), s.fader);
      if (display.GetElementCount(nullptr, false, false) == 1) {
        EXPECT_EQ(display.GetListObjectAt(0, nullptr)->GetValue(), row.displayID);
      }
    }
  }
  display.SetContextMaster(nullptr);
}

// The check box of the display frame: independent in one undo step of the unit's own, default
// again, and each undone; ignored while the controller is busy.
TEST(CtrlDisplay, MadeIndependentAndDefaultAgainEachOneUndoStep) {
  DfScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  TEditControllerDisplay display(nullptr, nullptr);
  s.Prepare(display);
  ASSERT_TRUE(DfScope::SelectOnly(unit, 21, 2, kIOUnitItemDisplays));
  display.SetContextMaster(&unit);
  display.UpdateContext(&unit);
  ASSERT_EQ(display.GetDisplayID(), 1);
  EXPECT_FALSE(display.IsDisplayIndependent());

  display.SetStates(0x0010, true);
  display.SetDisplayIndependent(true);
  EXPECT_FALSE(display.IsDisplayIndependent()) << "busy";
  display.SetStates(0x0010, false);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 0u);

  display.SetDisplayIndependent(true);
  EXPECT_TRUE(display.IsDisplayIndependent());
  EXPECT_TRUE(s.fader->IsIndependentDisplay(s.fader->GetDisplay(1)));
  EXPECT_FALSE(s.fader->IsIndependentDisplay(s.fader->GetDisplay(0))) << "only that display";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u);
  EXPECT_EQ(display.GetElementCount(nullptr, false, false), 1u) << "listed again";
  EXPECT_EQ(DfProps(display.GetElementAt(nullptr, 0)), dynamic_cast<Bo_ns::IQRBPropertyManager*>(s.fader->GetDisplay(1)))
      << "the own copy is listed";

  display.SetDisplayIndependent(false);
  EXPECT_FALSE(display.IsDisplayIndependent());
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 2u);
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.fader->IsIndependentDisplay(s.fader->GetDisplay(1))) << "undo gives the copy back";
  s.app.Undo()->Undo();
  EXPECT_FALSE(s.fader->IsIndependentDisplay(s.fader->GetDisplay(1)));
  display.SetContextMaster(nullptr);
}

// The line grid: column 0 counts from 0, "LineParm" is editable only for the encoder modes 5-7,
// the editors' lists come from the database, and a chosen value is written as one undo step.
TEST(CtrlDisplayLine, TheCellsTheirEditorsAndAValueWritten) {
  DfScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  TEditControllerDisplay display(nullptr, nullptr);
  s.Prepare(display);
  TEditControllerDisplayLine lines(nullptr, nullptr);
  s.Prepare(lines);
  EXPECT_EQ(lines.GetCaption(), L"DisplayLine");
  EXPECT_EQ(lines.GetElementTypeName(), L"Display");
  ASSERT_TRUE(DfScope::SelectOnly(unit, 21, 1, kIOUnitItemDisplays));
  display.SetContextMaster(&unit);
  display.UpdateContext(&unit);
  ASSERT_EQ(display.GetElementCount(nullptr, false, false), 1u);
  display.SelectByIndex(0);
  lines.SetContextMaster(&display);
  lines.UpdateContext(&display);
  ASSERT_EQ(lines.GetElementCount(nullptr, false, false), 2u);
  Bo_ns::IQRBEditObject* first = lines.GetElementAt(nullptr, 0);
  Bo_ns::IQRBEditObject* second = lines.GetElementAt(nullptr, 1);
  EXPECT_EQ(lines.GetElementText(first, 0), L"0");
  EXPECT_EQ(lines.GetElementText(second, 0), L"1");
  EXPECT_FALSE(lines.GetElementText(first, 1).empty());
  EXPECT_GT(lines.CountEncoderModes(first), 0u);
  EXPECT_EQ(lines.GetElementText(first, 4), L"");

  struct Row {
    std::uint8_t mode;
    std::int32_t column;
    bool editable;
  } rows[] = {{4, 0, false}, {4, 1, true}, {4, 2, false}, {4, 3, true}, {5, 2, true}, {6, 2, true},
              {7, 2, true},  {8, 2, false}};
  for (const Row& row : rows) {
    DfProps(first)->SetPropertyUInt8(L"LineMode", row.mode);
    bool allowed = true;
    lines.Editing(nullptr, first, row.column, allowed);
    EXPECT_EQ(allowed, row.editable) << "mode " << int(row.mode) << " column " << row.column;
  }
  const struct {
    std::int32_t column;
    std::uint32_t count;
  } lists[] = {{1, 9}, {2, 8}, {3, 2}, {0, 0}};
  for (const auto& list : lists) {
    Bo_ns::TObjectsList items(nullptr, L"Items");
    EXPECT_EQ(lines.FillEditorItems(first, list.column, items), static_cast<std::int32_t>(list.count)) << list.column;
  }

  DfProps(first)->SetPropertyUInt8(L"LineMode", 1);
  s.app.Undo()->ClearHistory();
  EXPECT_TRUE(lines.SetValue(first, 1, 5));
  EXPECT_EQ(DfProps(first)->GetPropertyUInt32(L"LineMode"), 5u);
  EXPECT_EQ(lines.GetElementText(first, 1), L"Encoder function") << "the list's caption";
  EXPECT_EQ(lines.GetElementText(first, 3), L"Active layer");
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u);
  EXPECT_TRUE(lines.SetValue(first, 2, 3));
  EXPECT_EQ(DfProps(first)->GetPropertyUInt32(L"LineParm"), 3u);
  EXPECT_FALSE(lines.SetValue(first, 0, 3)) << "column 0 names no property";
  s.app.Undo()->Undo();
  s.app.Undo()->Undo();
  EXPECT_EQ(DfProps(lines.GetElementAt(nullptr, 0))->GetPropertyUInt32(L"LineMode"), 1u);
  lines.SetContextMaster(nullptr);
  display.SetContextMaster(nullptr);
}

// An independent display's lines are its own copy's: a mode chosen there leaves the default
// display's line as it was. The mode list offers the encoder modes; "LineParm" is editable only
// in them, reads the same text for the same value in every mode, and a new mode sets it to 0.
TEST(CtrlDisplayLine, TheOwnCopysLinesAndTheParameterText) {
  DfScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  TEditControllerDisplay display(nullptr, nullptr);
  s.Prepare(display);
  TEditControllerDisplayLine lines(nullptr, nullptr);
  s.Prepare(lines);
  ASSERT_TRUE(DfScope::SelectOnly(unit, 21, 1, kIOUnitItemDisplays));
  display.SetContextMaster(&unit);
  display.UpdateContext(&unit);
  ASSERT_EQ(display.GetElementCount(nullptr, false, false), 1u);
  display.SelectByIndex(0);
  lines.SetContextMaster(&display);
  lines.UpdateContext(&display);
  ASSERT_GT(lines.GetElementCount(nullptr, false, false), 0u);
  Bo_ns::IQRBEditObject* defaultLine = lines.GetElementAt(nullptr, 0);
  const std::uint32_t defaultMode = DfProps(defaultLine)->GetPropertyUInt32(L"LineMode");

  display.SetDisplayIndependent(true);
  ASSERT_TRUE(s.fader->IsIndependentDisplay(s.fader->GetDisplay(0)));
  display.ClearSelection(false);
  display.SelectByIndex(0);
  lines.UpdateContext(&display);
  Bo_ns::IQRBEditObject* ownLine = lines.GetElementAt(nullptr, 0);
  ASSERT_NE(ownLine, nullptr);
  ASSERT_NE(ownLine, defaultLine) << "the grid lists the copy's lines";

  Bo_ns::TObjectsList modes(nullptr, L"Modes");
  lines.FillEditorItems(ownLine, 1, modes);
  std::wstring offered;
  for (std::uint32_t i = 0; i < modes.Count(); ++i) offered += std::to_wstring(modes.GetItemConst(i).GetValue()) + L" ";
  EXPECT_EQ(offered, L"0 1 2 3 4 5 6 7 8 ");

  const std::uint32_t encoderMode = defaultMode == 6 ? 5 : 6;
  EXPECT_TRUE(lines.SetValue(ownLine, 1, static_cast<std::int32_t>(encoderMode)));
  EXPECT_EQ(DfProps(defaultLine)->GetPropertyUInt32(L"LineMode"), defaultMode) << "the default line is untouched";
  EXPECT_TRUE(lines.CanEdit(ownLine, 2));
  EXPECT_TRUE(lines.SetValue(ownLine, 2, 2));
  EXPECT_EQ(lines.GetElementText(ownLine, 2), L"Encoder 3");

  EXPECT_TRUE(lines.SetValue(ownLine, 1, 4));
  EXPECT_FALSE(lines.CanEdit(ownLine, 2));
  EXPECT_EQ(DfProps(ownLine)->GetPropertyUInt32(L"LineParm"), 0u) << "a new mode starts with no parameter";
  EXPECT_EQ(lines.GetElementText(ownLine, 2), L"Encoder 1");
  // A value held outside the encoder modes (as a file may hold it) reads as in them.
  DfProps(ownLine)->SetPropertyUInt16(L"LineParm", 2);
  EXPECT_EQ(lines.GetElementText(ownLine, 2), L"Encoder 3");
  lines.SetContextMaster(nullptr);
  display.SetContextMaster(nullptr);
}

// The function set: the three defines, the template's 28 numbered rows, a key of another
// function gives no context, a function-set key 28 rows with their texts.
TEST(CtrlFEFunctionSet, TheTemplateRowsAndTheKeysThatAreTaken) {
  DfScope s;
  TEditControllerFEFunctionSet set(nullptr, nullptr);
  s.Prepare(set);
  EXPECT_EQ(set.GetEncFctSetNumber(), 0x0A00u);
  EXPECT_EQ(set.GetFaderEncFctSetNumber(), 0x0A01u);
  EXPECT_EQ(set.GetDontChangeValue(), 255u);
  ASSERT_EQ(set.GetBusRows().Count(), kFEFEncoderBuses);
  for (std::uint32_t n = 0; n < kFEFEncoderBuses; ++n) EXPECT_EQ(set.GetBusRows().GetItemConst(n).GetValue(), kFEFNoEntry);
  const auto& columns = TEditControllerFEFunctionSet::GetColumns();
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(std::wstring(columns[0].caption), L"Encoder");
  EXPECT_EQ(columns[2].width, 100);

  Mpd_ns::IKey* other = s.FunctionKey(1, 0);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(set.IsFunctionSetKey(other));
  Mpd_ns::IKey* key = s.FunctionKey(2, 0x0A00);
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(set.IsFunctionSetKey(key));
  set.SetContext(other->AsMPO()->AsBO(), true, nullptr);
  EXPECT_EQ(set.GetElementCount(nullptr, false, false), 0u) << "a key of another function has no rows";
  set.SetContext(key->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(set.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
  for (std::uint32_t n = 0; n < kFEFEncoderBuses; ++n)
    EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, n), 0), Platform::FormatW(L"Encoder bus %u", n + 1));
  EXPECT_EQ(set.GetElementText(nullptr, 0), L"<NO properties>");

  // The key controller's function assignment (its action 100): asleep from its start to its end;
  // other actions and other controllers leave the set awake.
  TEditControllerKeys keys(nullptr, nullptr);
  TEditControllerDisplay display(nullptr, nullptr);
  struct Row {
    std::uint32_t action, state;
    TQRBEditControllerBase* by;
    std::uint8_t mode;
    bool switches;
  } rows[] = {{100, eatActionEnter, &keys, cmEdit, true},   {100, eatActionDone, &keys, cmEdit, false},
              {101, eatActionEnter, &keys, cmEdit, false},  {100, eatActionEnter, &display, cmEdit, false},
              {100, eatActionDone, &keys, cmSleep, true},   {100, eatActionEnter, &keys, cmSleep, false}};
  for (const Row& row : rows) {
    if (set.GetEditMode() != row.mode) set.SetEditMode(row.mode);
    ASSERT_EQ(set.GetEditMode(), row.mode);
    EXPECT_EQ(set.HibernatesOnActionState(row.action, row.state, row.by), row.switches)
        << row.action << " state " << row.state << " mode " << int(row.mode);
  }
}

// Row 5 given a function: the entry named by the prefix and 5 is made on the key with
// "EncBusIdx" 6 in the same step; a second function resets "Parameter"; the don't-change value
// removes the entry; undo takes each back.
TEST(CtrlFEFunctionSet, AFunctionMakesTheEntryAndDontChangeRemovesIt) {
  DfScope s;
  TEditControllerFEFunctionSet set(nullptr, nullptr);
  s.Prepare(set);
  Mpd_ns::IKey* key = s.FunctionKey(2, 0x0A00);
  ASSERT_NE(key, nullptr);
  Bo_ns::IQRBPropertyManager* keyProps = key->AsMPO()->AsPM();
  auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(key->AsMPO()->AsBO());
  ASSERT_NE(xml, nullptr);
  const std::wstring name = xml->GetElementName(4) + L"5";

  set.SetContext(key->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(set.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
  s.app.Undo()->ClearHistory();

  set.ClearSelection(false);
  set.SelectByIndex(5);
  ASSERT_TRUE(set.IsSelected(set.GetElementAt(nullptr, 5)));
  EXPECT_TRUE(set.SetProperty(std::uint32_t{3}, L"FUNCTION", nullptr));
  ASSERT_TRUE(keyProps->HasProperty(name.c_str(), false)) << name;
  EXPECT_EQ(keyProps->GetPropertyUInt8(name + L".EncBusIdx"), 6u);
  EXPECT_EQ(keyProps->GetPropertyUInt8(name + L".function"), 3u);
  EXPECT_EQ(set.GetBusRows().GetItemConst(5).GetValue(), 0) << "the row shows the key's entry";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u) << "one step";
  EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, 5), 2), L"EQ #1");
  EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, 5), 1), L"EQ gain");
  EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, 4), 1), L"Don't change") << "a template row";

  keyProps->SetPropertyUInt8(name + L".Parameter", 4);
  set.ClearSelection(false);
  set.SelectByIndex(5);
  EXPECT_TRUE(set.SetProperty(std::uint32_t{1}, L"FUNCTION", nullptr));
  EXPECT_EQ(keyProps->GetPropertyUInt8(name + L".Parameter"), 0u) << "a second function resets the parameter";
  EXPECT_EQ(keyProps->GetPropertyUInt8(name + L".function"), 1u);

  set.ClearSelection(false);
  set.SelectByIndex(5);
  set.SetProperty(std::uint32_t{255}, L"FUNCTION", nullptr);
  EXPECT_FALSE(keyProps->HasProperty(name.c_str(), false)) << "don't change removes the entry";
  EXPECT_EQ(set.GetBusRows().GetItemConst(5).GetValue(), kFEFNoEntry);
  EXPECT_EQ(set.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 3u);
  // The key streams its entries back numbered from 0: they are found by their bus.
  s.app.Undo()->Undo();
  EXPECT_EQ(DfEntriesOfBus(keyProps, 6), 1u) << "undo gives the entry back";
  set.SetContext(key->AsMPO()->AsBO(), true, nullptr);
  EXPECT_NE(set.GetBusRows().GetItemConst(5).GetValue(), kFEFNoEntry) << "the same key listed again";
  EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, 5), 0), L"Encoder bus 6");
  s.app.Undo()->Undo();
  s.app.Undo()->Undo();
  EXPECT_EQ(DfEntriesOfBus(keyProps, 6), 0u) << "undo of the first takes it away";
}

// Entries whose bus lies outside 1..28 are skipped, of two entries of one bus the first counts,
// and the don't-change value removes the entry the row maps to.
TEST(CtrlFEFunctionSet, EntriesOfBus0And29AndARepeatedBus) {
  DfScope s;
  TEditControllerFEFunctionSet set(nullptr, nullptr);
  s.Prepare(set);
  Mpd_ns::IKey* key = s.FunctionKey(2, 0x0A00);
  ASSERT_NE(key, nullptr);
  Bo_ns::IQRBPropertyManager* keyProps = key->AsMPO()->AsPM();
  auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(key->AsMPO()->AsBO());
  ASSERT_NE(xml, nullptr);
  const std::wstring prefix = xml->GetElementName(4);
  const std::uint8_t buses[] = {0, 29, 3, 3};
  for (int i = 0; i < 4; ++i) {
    const std::wstring name = prefix + std::to_wstring(10 + i);
    ASSERT_NE(xml->AddElementProperty(4, name), nullptr);
    keyProps->SetPropertyUInt8(name + L".EncBusIdx", buses[i]);
    keyProps->SetPropertyUInt8(name + L".function", 2);
  }
  set.SetContext(key->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(set.GetKeyEntries().Count(), 4u);
  ASSERT_EQ(set.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
  EXPECT_EQ(set.GetBusRows().GetItemConst(2).GetValue(), 2) << "the first entry of bus 3";
  std::uint32_t taken = 0;
  for (std::uint32_t n = 0; n < kFEFEncoderBuses; ++n) taken += set.GetBusRows().GetItemConst(n).GetValue() != kFEFNoEntry;
  EXPECT_EQ(taken, 1u);

  set.ClearSelection(false);
  set.SelectByIndex(2);
  set.SetProperty(std::uint32_t{255}, L"FUNCTION", nullptr);
  EXPECT_FALSE(keyProps->HasProperty((prefix + L"12").c_str(), false)) << "the row's own entry went";
  EXPECT_TRUE(keyProps->HasProperty((prefix + L"2").c_str(), false) == false);
  EXPECT_TRUE(keyProps->HasProperty((prefix + L"13").c_str(), false)) << "the second of bus 3 stays";
  EXPECT_EQ(set.GetBusRows().GetItemConst(2).GetValue(), 2) << "and now counts";
}

// Row 4's entry name taken by another bus's entry: the new entry for bus 4 gets a free name,
// the other entry keeps its bus and function, no template row is written, and the next key's
// template rows still read don't-change.
TEST(CtrlFEFunctionSet, ARowsNameHeldByAnotherBusLeavesThatEntryAndTheTemplate) {
  DfScope s;
  TEditControllerFEFunctionSet set(nullptr, nullptr);
  s.Prepare(set);
  Mpd_ns::IKey* key = s.FunctionKey(11, 0x0A00);
  Mpd_ns::IKey* next = s.FunctionKey(12, 0x0A00);
  ASSERT_TRUE(key && next);
  set.SetContext(next->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(set.GetElementCount(nullptr, false, false), kFEFEncoderBuses);
  const std::wstring dontChange = set.GetElementText(set.GetElementAt(nullptr, 3), 1);
  ASSERT_FALSE(dontChange.empty());
  set.SetContext(key->AsMPO()->AsBO(), true, nullptr);
  set.ClearSelection(false);
  ASSERT_TRUE(set.SelectByIndex(3));
  ASSERT_TRUE(set.SetProperty(3u, L"FUNCTION", nullptr));
  auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(key->AsMPO()->AsBO());
  ASSERT_NE(xml, nullptr);
  const std::wstring name = xml->GetElementName(4) + L"3";
  Bo_ns::IQRBPropertyManager* props = key->AsMPO()->AsPM();
  ASSERT_TRUE(props->HasProperty(name.c_str(), false));
  props->SetPropertyUInt8(name + L".EncBusIdx", 10);
  set.SetContext(next->AsMPO()->AsBO(), true, nullptr);
  set.SetContext(key->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(set.GetBusRows().GetItemConst(3).GetValue(), kFEFNoEntry);
  ASSERT_NE(set.GetBusRows().GetItemConst(9).GetValue(), kFEFNoEntry);
  set.ClearSelection(false);
  ASSERT_TRUE(set.SelectByIndex(3));
  set.SetProperty(2u, L"FUNCTION", nullptr);
  EXPECT_EQ(props->GetPropertyUInt8(name + L".EncBusIdx"), 10u) << "bus 10 keeps its entry";
  EXPECT_EQ(props->GetPropertyUInt8(name + L".function"), 3u);
  ASSERT_NE(set.GetBusRows().GetItemConst(3).GetValue(), kFEFNoEntry) << "bus 4 has an entry of its own";
  EXPECT_NE(set.GetBusRows().GetItemConst(3).GetValue(), set.GetBusRows().GetItemConst(9).GetValue());
  EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, 3), 1), L"Pan/Balance");
  EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, 9), 1), L"EQ gain");
  EXPECT_EQ(set.GetKeyEntries().Count(), 2u);
  set.SetContext(next->AsMPO()->AsBO(), true, nullptr);
  for (std::uint32_t n = 0; n < kFEFEncoderBuses; ++n)
    EXPECT_EQ(set.GetElementText(set.GetElementAt(nullptr, n), 1), dontChange) << n;
}
