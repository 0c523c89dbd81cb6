// The logic functions, logic delays and clock logics frames in the running program, on a saved
// project of a network device with a fader unit, three logic functions, two delays and a clock
// logic: the function's bus, concatenation and a source added through the "Logic Sources" window
// and set to "Pulse on activate" (Ctrl+Z takes the flank back); a delay's typed times; the clock
// logic's time and days; saved and opened again, the frames show them. The grabbed windows are
// saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Mixplan/ClockLogicFrame.h"
#include "Mixplan/LogicDelayFrame.h"
#include "Mixplan/LogicFctsFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlLogicFctSrc.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "support/MainThreadPump.h"
#include "support/SampleNetDevice.h"

namespace LogicEditFramesCase {

using Mixplan::TMPMainForm;
using VTControls::PVirtualNode;

// The active project is looked up on every call, because the test replaces it by New and Open. The
// helpers below build on this, so they keep working after the file is reopened.
Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

Mpd_ns::IBaseDevice* Device(TMPMainForm& form) {
  return dynamic_cast<Mpd_ns::IBaseDevice*>(Project(form)->GetNetDevices()->GetByIndex(0));
}

// Gives null for a missing vector, an index past the end or an entry that is not a project object.
// The index is compared with the size before the entry is read.
Bo_ns::IQRBPropertyManager* Element(Bo_ns::IBOBaseVector* vector, std::uint32_t index) {
  auto* object = vector && index < vector->Size() ? dynamic_cast<Mpd_ns::IMPObject*>(vector->GetByIndex(index)) : nullptr;
  return object ? object->AsPM() : nullptr;
}

Bo_ns::IQRBPropertyManager* Function(TMPMainForm& form, std::uint32_t index) {
  return Element(Device(form)->GetLogic()->GetLogicFcts(), index);
}
Bo_ns::IQRBPropertyManager* Delay(TMPMainForm& form, std::uint32_t index) {
  return Element(Device(form)->GetLogic()->GetLogicDelays(), index);
}
Bo_ns::IQRBPropertyManager* Clock(TMPMainForm& form) { return Element(Device(form)->GetLogic()->GetClockLogics(), 0); }

// Gives the concrete function object, which the test needs for its sources; Function() gives the
// same entry as a property manager for reading values by name.
Mpd_ns::TLogicFct* FunctionObject(TMPMainForm& form, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::TLogicFct*>(Device(form)->GetLogic()->GetLogicFcts()->GetByIndex(index));
}

// The test takes this count before an edit and compares it afterwards: one more means a single
// undo step, an unchanged count means that a refused entry left no step behind.
std::size_t Steps(TMPMainForm& form) { return Project(form)->GetUndoManager()->GetStepCount(); }

// The sample device with a master Fader-4, three logic functions, two delays and a clock logic.
bool BuildProject(TMPMainForm& form) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  if (!QrbTest::BuildSampleProject(manager, 1, 1)) return false;
  Mpd_ns::IBaseDevice* device = Device(form);
  Bo_ns::TUndoManager* undo = Project(form)->GetUndoManager();
  // The unit and the logic objects go into one edit, so they make up one named step. There is no
  // return between here and EndEdit, which means the edit is closed even when an insert fails.
  undo->BeginEdit();
  auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 41, L"Desk faders"));
  // Only a value that really changed counts as success. A missing unit fails here too, without
  // being dereferenced.
  const bool master = unit && unit->SetPropertyUInt8(L"PFader", 255) == Bo_ns::PROP_SET_CHANGED;
  bool made = master;
  // InsertNew stands to the left of the && so that it runs on each pass; with "made" in front, one
  // failure would skip the remaining inserts.
  for (int i = 0; i < 3; ++i) made = device->GetLogic()->GetLogicFcts()->InsertNew(-1) && made;
  for (int i = 0; i < 2; ++i) made = device->GetLogic()->GetLogicDelays()->InsertNew(-1) && made;
  made = device->GetLogic()->GetClockLogics()->InsertNew(-1) && made;
  undo->EndEdit(L"Insert Logic Objects");
  return made;
}

// Compares the parent's rows before going deeper, so the shallowest match on a branch wins. A
// depth of 0 looks at the children only, and each further level costs one; the 2 passed by ShowRow
// covers three levels below the device.
QModelIndex FindRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth > 0)
    for (int row = 0; row < model.rowCount(parent); ++row)
      if (QModelIndex deeper = FindRow(tree, model.index(row, 0, parent), text, depth - 1); deeper.isValid())
        return deeper;
  return {};
}

// Null stands for two cases: no row has the caption, or the frame shown for it is of another type.
// The row is searched afresh on each call, so no index is kept across a refresh or a reopened
// project.
template <class TFrame>
TFrame* ShowRow(TMPMainForm& form, const std::wstring& caption) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex row = FindRow(tree, QrbTest::TreeDeviceIndex(*tree.Model(), 0), caption, 2);
  if (!row.isValid()) return nullptr;
  tree.Tree()->setCurrentIndex(row);
  QrbTest::Pump();
  return dynamic_cast<TFrame*>(form.GetActiveFrame());
}

void ClickRow(QTreeView* view, int row, Qt::KeyboardModifiers modifiers = {}) {
  const QModelIndex index = view->model()->index(row, 0);
  // visualRect() is in viewport coordinates, so the row is scrolled into view and the events are
  // run before its rectangle is taken. The click then goes to the viewport, which is the widget
  // that receives mouse events in a Qt item view.
  view->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
  QrbTest::Pump();
}

// Finds the visible key with the given number, counted from 0 across the unit key groups. Hidden
// leaves do not lower the counter, because Visible is tested first: with which = 1 the first
// visible key brings it to 0 and the second is returned. The groups passed on the way are
// expanded, and the key is scrolled into view for the click that follows. The node stays owned by
// the tree.
PVirtualNode FaderKey(QRBLogicFrame::TQRBLogicFrame& frame, int which) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (auto& owned : tree->RootNode()->Children) {
    PVirtualNode node = owned.get();
    if (frame.NodeData(node)->kind != QRBLogicFrame::kLSKindUnitKeys || !node->Visible) continue;
    tree->SetExpanded(node, true);
    for (auto& leaf : node->Children)
      if (leaf->Visible && which-- == 0) {
        tree->ScrollIntoView(leaf.get(), true);
        return leaf.get();
      }
  }
  return nullptr;
}

// "Add/Edit..." of the sources opens the window; the fader key chosen there is added.
bool ChooseFaderKey(Mixplan::TListPagesFrm::TPage& sources, int which) {
  auto* button = sources.widget->findChild<QPushButton*>(QStringLiteral("BtnECA_SOURCESELECT"));
  if (!button) return false;
  sources.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  QRBLogicFrame::TQRBLogicFrame& browser = *Mixplan::GetLogicSources()->Frame();
  // The window may still be filling its tree after it opens. Keys are looked for only once
  // building has ended; if the wait gives up, the choice fails.
  if (!QrbTest::PumpUntil([&] {
        QrbTest::Pump();
        return !browser.IsBuilding();
      }))
    return false;
  PVirtualNode key = FaderKey(browser, which);
  if (!key) return false;
  VTControls::TVTFilterableStringTree* tree = browser.Tree();
  // The rectangle is taken after FaderKey has expanded the group and scrolled to the key, since
  // both move the rows.
  const QRect rect = tree->visualRect(tree->IndexOf(key));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  // The click and the double click together add a single source, as the size check after each call
  // in the test confirms.
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  QrbTest::Pump();
  // The window is only hidden, as the second call asks for it again through GetLogicSources().
  // With it out of the way the test goes on clicking in the main form.
  Mixplan::GetLogicSources()->hide();
  QrbTest::Pump();
  return true;
}

void ControlZ(TMPMainForm& form, QWidget* focus) {
  // The shortcut belongs to the main form, and Qt matches it only while that window is active. The
  // logic sources window may have been active before, so the form is activated first.
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

// Types the text into the emptied field as keys, then commits it with Enter.
QString TypeAndEnter(QLineEdit* edit, const QString& keys) {
  edit->setFocus();
  edit->clear();
  // Sent as single keys, not with setText(), so that the field's own key handling takes part:
  // "1,5" arrives as "1.5". The text is read before Enter, because the commit may write the field
  // again.
  QTest::keyClicks(edit, keys);
  const QString typed = edit->text();
  QTest::keyClick(edit, Qt::Key_Return);
  QrbTest::Pump();
  return typed;
}

TEST(MixplanLogicEditFrames, FunctionsDelaysAndClockLogicsEditedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("logicframes.qp9").string());
  // Set on the last line of the lambda. It proves that the checks ran to their end, which the exit
  // code alone does not tell, because a failed ASSERT merely leaves the lambda.
  bool reopenedChecked = false;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(BuildProject(form));
    form.TreeFrame()->Refresh();
    form.resize(1280, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // The project in memory is dropped and read back from the file, so the edits below work on
    // loaded data and not on the objects that BuildProject made.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();

    // ---- "Logic Functions"
    auto* functions = ShowRow<Mixplan::TLogicFctsFrm>(form, L"Logic Functions");
    ASSERT_NE(functions, nullptr);
    EXPECT_NE(functions->GetFrameCaption().find(L"Logic Functions"), std::wstring::npos);
    auto* tree = functions->findChild<QTreeView*>(QStringLiteral("VSTLogicFcts"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->model()->rowCount(), 3);
    EXPECT_EQ(tree->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("IL Bus"));
    auto* detail = functions->findChild<QGroupBox*>(QStringLiteral("PanelLFDetail"));
    auto* ilBus = functions->findChild<QLineEdit*>(QStringLiteral("ILBus"));
    auto* upDown = functions->findChild<QSpinBox*>(QStringLiteral("ILBusUpDown"));
    auto* il = functions->findChild<QCheckBox*>(QStringLiteral("IL"));
    auto* lcAnd = functions->findChild<QRadioButton*>(QStringLiteral("LC_And"));
    auto* lcOr = functions->findChild<QRadioButton*>(QStringLiteral("LC_Or"));
    auto* count = functions->findChild<QLabel*>(QStringLiteral("OverallSrcCountLabel"));
    // The children are found by object name. Checking them together here keeps a renamed widget
    // from being used as a null pointer further down.
    ASSERT_TRUE(detail && ilBus && upDown && il && lcAnd && lcOr && count);
    // The selection is cleared under the GUI lock, and the lock's scope ends before UpdateGUI is
    // called. The frame is then brought up to date once, with nothing selected.
    if (functions->FunctionController()->GetSelectedCount() > 0) {
      Qrbobjedit::TECGUILockScope lock(*functions->FunctionController());
      functions->FunctionController()->ClearSelection(true);
    }
    functions->FunctionController()->UpdateGUI(true);
    QrbTest::Pump();
    EXPECT_FALSE(detail->isEnabled()) << "no function selected";
    EXPECT_EQ(ilBus->text(), QStringLiteral("1"));
    EXPECT_EQ(count->text(), QStringLiteral("Using 0 of 2000 logic sources (2000 free)")) << "the device's totals";
    EXPECT_EQ(upDown->minimum(), 1);
    auto* srcs = functions->findChild<QTreeView*>(QStringLiteral("Srcs"));
    ASSERT_NE(srcs, nullptr);
    EXPECT_GE(srcs->minimumHeight(), srcs->fontMetrics().height() * 8) << "the sources keep room for rows";

    ClickRow(tree, 0);
    ASSERT_TRUE(detail->isEnabled());
    EXPECT_TRUE(lcOr->isChecked());
    EXPECT_FALSE(ilBus->isEnabled()) << "interlock off";
    // The interlock on, one step.
    std::size_t steps = Steps(form);
    QTest::mouseClick(il, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_TRUE(Function(form, 0)->GetPropertyBool(L"InterlockOn"));
    EXPECT_EQ(Steps(form), steps + 1);
    EXPECT_TRUE(ilBus->isEnabled());
    // The bus: only 1 to 255 are stored.
    const struct {
      const char* text;
      int stored;
    } buses[] = {{"", 1}, {"x", 1}, {"0", 1}, {"300", 1}, {"12", 12}};
    for (const auto& bus : buses) {
      steps = Steps(form);
      // The text is set as a whole. Typed key by key, "300" would pass through "3" and "30", which
      // are both within 1 to 255.
      ilBus->setText(QString::fromLatin1(bus.text));
      QrbTest::Pump();
      EXPECT_EQ(Function(form, 0)->GetPropertyUInt8(L"InterlockBus"), bus.stored) << bus.text;
      EXPECT_EQ(Steps(form), steps + (bus.stored == 12 ? 1 : 0)) << bus.text;
    }
    // Column 3 is the one whose header was checked as "IL Bus" above; the list has to show the new
    // bus without being reopened.
    EXPECT_EQ(tree->model()->index(0, 3).data().toString(), QStringLiteral("12"));
    // AND stored in cmEdit only.
    QTest::mouseClick(lcAnd, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_TRUE(Function(form, 0)->GetPropertyBool(L"And"));
    functions->FunctionController()->SetEditMode(Qrbobjedit::cmOff);
    steps = Steps(form);
    // setChecked() does not emit clicked() in Qt, so the signal is sent by hand to reach a handler
    // that listens for it.
    lcOr->setChecked(true);
    emit lcOr->clicked(true);
    QrbTest::Pump();
    EXPECT_TRUE(Function(form, 0)->GetPropertyBool(L"And")) << "not in cmEdit";
    EXPECT_EQ(Steps(form), steps);
    // The radio button now shows OR while the property still holds AND. With editing on again, the
    // click on the row loads the stored value back into the buttons.
    functions->FunctionController()->SetEditMode(Qrbobjedit::cmEdit);
    ClickRow(tree, 0);
    EXPECT_TRUE(lcAnd->isChecked());

    // A source through "Add/Edit..." and the window, set to "Pulse on activate".
    Mixplan::TListPagesFrm::TPage& sources = *functions->PageOfKind(Qrbobjedit::kCtrlTypeLogicFctSrc);
    ASSERT_TRUE(ChooseFaderKey(sources, 0));
    ASSERT_EQ(FunctionObject(form, 0)->Sources().Size(), 1u);
    // One source is used, which leaves 2000 - 1 = 1999 free.
    EXPECT_EQ(count->text(), QStringLiteral("Using 1 of 2000 logic sources (1999 free)"));
    ClickRow(sources.tree, 0);
    ASSERT_EQ(functions->SourceController()->GetSelectedCount(), 1u);
    EXPECT_TRUE(functions->FlankMenu()->isEnabled());
    // The four flank items have to act as one choice: exactly one is checked, and for a new source
    // it is item 0.
    int checked = 0;
    for (int tag = 0; tag < 4; ++tag) checked += functions->FlankItem(tag)->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(functions->FlankItem(0)->isChecked());
    // The item's number is also the flank type stored in the source, so 2 is expected in the data.
    functions->FlankItem(2)->trigger();
    QrbTest::Pump();
    EXPECT_EQ(FunctionObject(form, 0)->Sources().At(0)->GetFlankType(), 2);
    EXPECT_TRUE(functions->FlankItem(2)->isChecked());
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logic-functions-frame.png")));
    ControlZ(form, sources.tree);
    EXPECT_EQ(FunctionObject(form, 0)->Sources().At(0)->GetFlankType(), 0) << "Ctrl+Z took the flank back";
    // Set again after the undo, because the check on the reopened project at the end expects flank
    // type 2.
    functions->FlankItem(2)->trigger();
    QrbTest::Pump();
    // A second source; two selected disable the flank types.
    ClickRow(sources.tree, 1);
    ASSERT_TRUE(ChooseFaderKey(sources, 1));
    ASSERT_EQ(FunctionObject(form, 0)->Sources().Size(), 2u);
    // The plain click sets the start of the range and the click with Shift extends it, so both
    // sources end up selected. A flank type is set for one source at a time, hence the disabled
    // menu.
    ClickRow(sources.tree, 0);
    ClickRow(sources.tree, 1, Qt::ShiftModifier);
    ASSERT_EQ(functions->SourceController()->GetSelectedCount(), 2u);
    EXPECT_FALSE(functions->FlankMenu()->isEnabled());

    // A device over its limit shows a negative free count.
    {
      // Put in and taken out again outside the undo list: a state of the model, not an edit.
      Mpd_ns::TLogicID source(*FunctionObject(form, 0)->Sources().At(0));
      // Function 0 has 2 sources and function 2 now gets 2000 more, which gives 2002 in use and
      // 2000 - 2002 = -2 free.
      for (int i = 0; i < 2000; ++i) FunctionObject(form, 2)->Sources().Insert(0u, &source);
      // The sources were put in behind the frame's back, so another row is selected to have the
      // text worked out again. Function 1 has no sources itself, which shows that the count is the
      // device's.
      ClickRow(tree, 1);
      EXPECT_EQ(functions->CountText(), L"Using 2002 of 2000 logic sources (-2 free)");
      // Function 2 had no sources before, so emptying it restores the earlier state; the click on
      // row 0 then refreshes the count.
      FunctionObject(form, 2)->Sources().Resize(0, nullptr);
      ASSERT_EQ(FunctionObject(form, 2)->Sources().Size(), 0u);
      ClickRow(tree, 0);
      EXPECT_EQ(count->text(), QStringLiteral("Using 2 of 2000 logic sources (1998 free)"));
    }

    // ---- "Logic Delays"
    auto* delays = ShowRow<Mixplan::TLogicDelayFrm>(form, L"Logic Delays");
    ASSERT_NE(delays, nullptr);
    EXPECT_NE(delays->GetFrameCaption().find(L"Logic Delays"), std::wstring::npos);
    auto* delayList = delays->findChild<QTreeView*>(QStringLiteral("Delays"));
    auto* trigger = delays->findChild<QLineEdit*>(QStringLiteral("TriggerEdit"));
    auto* impulse = delays->findChild<QLineEdit*>(QStringLiteral("ImpulseEdit"));
    auto* description = delays->findChild<QWidget*>(QStringLiteral("ImgDescriptionPanel"));
    auto* triggerError = delays->findChild<QLabel*>(QStringLiteral("TriggerErrorImg"));
    auto* source = delays->findChild<QRBLogicFrame::TQRBLogicLink*>(QStringLiteral("DelaySource"));
    ASSERT_TRUE(delayList && trigger && impulse && description && triggerError && source);
    ClickRow(delayList, 0);
    ASSERT_TRUE(trigger->isEnabled());
    EXPECT_EQ(delays->findChild<QLabel*>(QStringLiteral("TriggerRangeLabel"))->text(), QStringLiteral("0.0 to 1000.0"));
    EXPECT_EQ(delays->findChild<QLabel*>(QStringLiteral("ImpulseLengthLabel"))->text(), QStringLiteral("0.1 to 1000.0"));
    EXPECT_EQ(source->text(), QStringLiteral("(not assigned)"));
    // Times are stored in tenths: "1,5" gives 15 and "1000" gives 10000. A third digit is cut, so
    // "1.25" gives 12. "typed" is what the field lets through: the comma becomes a point, while
    // the "x" and the second point are dropped. A 0 is valid for the trigger but below the
    // impulse's minimum of 0.1. The order matters, as the last row leaves the 12 that the undo
    // check below relies on.
    const struct {
      bool impulseField;
      const char* keys;
      const char* typed;
      int stored;  // -1: refused
    } cases[] = {{false, "1,5", "1.5", 15},     {false, "0", "0", 0},          {true, "0", "0", -1},
                 {false, "1000", "1000", 10000}, {true, "1000", "1000", 10000}, {false, "1000.1", "1000.1", -1},
                 {true, "1000.1", "1000.1", -1}, {false, "2 s", "2 s", 20},     {false, "2x", "2", 20},
                 {false, "1.2.5", "1.25", 12}};
    for (const auto& c : cases) {
      QLineEdit* edit = c.impulseField ? impulse : trigger;
      const wchar_t* property = c.impulseField ? L"ImpulseLength" : L"TriggerDelay";
      const std::uint16_t before = Delay(form, 0)->GetPropertyUInt16(property);
      EXPECT_EQ(TypeAndEnter(edit, QString::fromLatin1(c.keys)), QString::fromLatin1(c.typed)) << c.keys;
      // Each field has its own error bit, 1 for the trigger and 2 for the impulse. A refused entry
      // sets its bit and keeps the old value; the next accepted entry in that field clears it, as
      // "1000" does after the refused impulse of 0.
      const std::uint32_t bit = c.impulseField ? 2 : 1;
      if (c.stored < 0) {
        EXPECT_EQ(Delay(form, 0)->GetPropertyUInt16(property), before) << c.keys;
        EXPECT_EQ(delays->ErrorBits() & bit, bit) << c.keys;
      } else {
        EXPECT_EQ(Delay(form, 0)->GetPropertyUInt16(property), c.stored) << c.keys;
        EXPECT_EQ(delays->ErrorBits() & bit, 0u) << c.keys;
      }
    }
    // Pasted text with a letter is refused on leaving the field, and marked.
    const std::uint16_t before = Delay(form, 0)->GetPropertyUInt16(L"TriggerDelay");
    // setText() goes round the key handling that dropped the "x" of "2x" above, so the letter
    // really stands in the field. The change handler is then called directly to have the text
    // judged.
    trigger->setText(QStringLiteral("2a"));
    delays->TriggerEditChange();
    EXPECT_EQ(Delay(form, 0)->GetPropertyUInt16(L"TriggerDelay"), before);
    EXPECT_FALSE(description->isHidden());
    EXPECT_FALSE(triggerError->isHidden());
    // Enabled again, the frame forgets the marks.
    ASSERT_NE(ShowRow<Mixplan::TListPagesFrm>(form, L"Level Detects"), nullptr);
    ASSERT_EQ(ShowRow<Mixplan::TLogicDelayFrm>(form, L"Logic Delays"), delays);
    EXPECT_EQ(delays->ErrorBits(), 0u);
    EXPECT_TRUE(description->isHidden());
    ClickRow(delayList, 0);
    TypeAndEnter(trigger, QStringLiteral("2,5"));
    EXPECT_EQ(Delay(form, 0)->GetPropertyUInt16(L"TriggerDelay"), 25);
    EXPECT_TRUE(triggerError->isHidden());
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logic-delay-frame.png")));
    // Ctrl+Z takes the trigger back, a step for each store.
    ControlZ(form, delayList);
    EXPECT_EQ(Delay(form, 0)->GetPropertyUInt16(L"TriggerDelay"), 12);
    // Stored once more, because the reopened project is expected to hold 25.
    TypeAndEnter(trigger, QStringLiteral("2,5"));
    EXPECT_EQ(Delay(form, 0)->GetPropertyUInt16(L"TriggerDelay"), 25);

    // ---- "Clock Logics"
    auto* clocks = ShowRow<Mixplan::TClockLogicFrm>(form, L"Clock Logics");
    ASSERT_NE(clocks, nullptr);
    EXPECT_NE(clocks->GetFrameCaption().find(L"Clock Logics"), std::wstring::npos);
    auto* clockList = clocks->findChild<QTreeView*>(QStringLiteral("CLogics"));
    auto* start = clocks->findChild<QTimeEdit*>(QStringLiteral("DTStart"));
    auto* clockDetail = clocks->findChild<QGroupBox*>(QStringLiteral("GroupBoxCLDetail"));
    ASSERT_TRUE(clockList && start && clockDetail);
    ClickRow(clockList, 0);
    ASSERT_TRUE(clockDetail->isEnabled());
    // The time is stored as seconds since midnight: 23 * 3600 + 59 * 60 + 59 = 86399, the last
    // second of the day.
    start->setTime(QTime(23, 59, 59));
    QrbTest::Pump();
    EXPECT_EQ(Clock(form)->GetPropertyUInt32(L"StartTime"), 86399u);
    // 0x41 has bits 0 and 6 set, 1 + 64 = 65. The bits are set in code, so the change handler is
    // called by hand to pass them on to the clock logic; it is tested first because it may be
    // unset.
    clocks->StartDays()->SetDataBits(0x41);
    if (clocks->StartDays()->OnBitChanged) clocks->StartDays()->OnBitChanged(clocks->StartDays(), 6);
    QrbTest::Pump();
    EXPECT_EQ(Clock(form)->GetPropertyUInt32(L"StartDays"), 65u);
    // Leaves the day editors time to draw before the window is grabbed.
    QTest::qWait(300);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-clock-logic-frame.png")));
    {
      Qrbobjedit::TECGUILockScope lock(*clocks->Controller());
      clocks->Controller()->ClearSelection(true);
    }
    clocks->Controller()->UpdateGUI(true);
    QrbTest::Pump();
    EXPECT_FALSE(clockDetail->isEnabled()) << "nothing selected";
    // With nothing selected the editors show no days, but the stored days are untouched: selecting
    // the row again brings back 65 and the start time.
    EXPECT_EQ(clocks->StartDays()->GetDataBits(), 0u);
    EXPECT_EQ(clocks->StopDays()->GetDataBits(), 0u);
    ClickRow(clockList, 0);
    EXPECT_TRUE(clockDetail->isEnabled());
    EXPECT_EQ(start->time(), QTime(23, 59, 59));
    EXPECT_EQ(clocks->StartDays()->GetDataBits(), 65u);

    // ---- saved and opened again: the frames show the values.
    dialogs.names.push_back(file);
    ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // As at the start, the project is dropped before the file is opened, so the values below can
    // only come from the file.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    // The frames and their child widgets are looked up again and not reused, because the pointers
    // from above were taken before the project was replaced.
    functions = ShowRow<Mixplan::TLogicFctsFrm>(form, L"Logic Functions");
    ASSERT_NE(functions, nullptr);
    ClickRow(functions->findChild<QTreeView*>(QStringLiteral("VSTLogicFcts")), 0);
    EXPECT_EQ(functions->findChild<QLineEdit*>(QStringLiteral("ILBus"))->text(), QStringLiteral("12"));
    EXPECT_TRUE(functions->findChild<QRadioButton*>(QStringLiteral("LC_And"))->isChecked());
    // This is the flank that was undone and then set a second time; it has to survive the file
    // together with the bus and the AND.
    EXPECT_EQ(FunctionObject(form, 0)->Sources().At(0)->GetFlankType(), 2);
    delays = ShowRow<Mixplan::TLogicDelayFrm>(form, L"Logic Delays");
    ASSERT_NE(delays, nullptr);
    ClickRow(delays->findChild<QTreeView*>(QStringLiteral("Delays")), 0);
    EXPECT_EQ(Delay(form, 0)->GetPropertyUInt16(L"TriggerDelay"), 25);
    EXPECT_FALSE(delays->findChild<QLineEdit*>(QStringLiteral("TriggerEdit"))->text().isEmpty());
    clocks = ShowRow<Mixplan::TClockLogicFrm>(form, L"Clock Logics");
    ASSERT_NE(clocks, nullptr);
    ClickRow(clocks->findChild<QTreeView*>(QStringLiteral("CLogics")), 0);
    EXPECT_EQ(clocks->findChild<QTimeEdit*>(QStringLiteral("DTStart"))->time(), QTime(23, 59, 59));
    EXPECT_EQ(clocks->StartDays()->GetDataBits(), 65u);
    // The day editors draw on their render thread.
    QTest::qWait(300);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-clock-logic-reopened.png")));
    reopenedChecked = true;
  });
  // The checks after the run stand outside the lambda and are made even if it was left early.
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(reopenedChecked);
}

}  // namespace LogicEditFramesCase
