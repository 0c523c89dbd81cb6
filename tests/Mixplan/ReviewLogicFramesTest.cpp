// The logic functions, logic delays and clock logics frames and the output functions frame in the
// running program, reached through the project tree: the bus number's upper bound, delay times at
// the edges of their ranges, the end time and days of a clock logic, and the output functions'
// buttons and priority.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>
#include <string>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ClockLogicFrame.h"
#include "Mixplan/LogicDelayFrame.h"
#include "Mixplan/LogicFctsFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/OutputFctsFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/MainThreadPump.h"

namespace ReviewLogicFramesCase {

using Mixplan::TMPMainForm;

// Asks the project manager each time instead of keeping a pointer. The helpers below use the
// result without a null check, so a project has to be active.
Mpd_ns::IMPProject* RlfProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

Mpd_ns::IBaseDevice* RlfDevice(TMPMainForm& form) {
  return dynamic_cast<Mpd_ns::IBaseDevice*>(RlfProject(form)->GetNetDevices()->GetByIndex(0));
}

// Gives null for a null vector, an index past the end or an element that is no IMPObject. The
// vector is tested before its size is read. The tests use the result unchecked, so the element
// must have been created before.
Bo_ns::IQRBPropertyManager* RlfElement(Bo_ns::IBOBaseVector* vector, std::uint32_t index) {
  auto* object = vector && index < vector->Size() ? dynamic_cast<Mpd_ns::IMPObject*>(vector->GetByIndex(index)) : nullptr;
  return object ? object->AsPM() : nullptr;
}

// Callers compare this count before and after an edit; a difference of exactly one means the edit
// can be undone as a single step.
std::size_t RlfSteps(TMPMainForm& form) { return RlfProject(form)->GetUndoManager()->GetStepCount(); }

// Compares all direct children before going deeper. The depth is the number of further levels: 0
// looks at children only, 2 reaches three levels below the parent. Below the first level it goes
// branch by branch, so a deep match under an earlier row wins over a shallower one under a later
// row. Visited rows stay expanded.
QModelIndex RlfFindRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth > 0)
    for (int row = 0; row < model.rowCount(parent); ++row)
      if (QModelIndex deeper = RlfFindRow(tree, model.index(row, 0, parent), text, depth - 1); deeper.isValid())
        return deeper;
  return {};
}

// The caller names the frame type it expects. Null means either that no row has the caption within
// three levels of the first device or that selecting it brought up a frame of another type.
template <class TFrame>
TFrame* RlfShowRow(TMPMainForm& form, const std::wstring& caption) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex row = RlfFindRow(tree, QrbTest::TreeDeviceIndex(*tree.Model(), 0), caption, 2);
  if (!row.isValid()) return nullptr;
  tree.Tree()->setCurrentIndex(row);
  QrbTest::Pump();
  return dynamic_cast<TFrame*>(form.GetActiveFrame());
}

// Scrolling and pumping come before the rectangle is read, since a row outside the visible area
// has no clickable position. The click goes to the viewport because visualRect() is given in its
// coordinates.
void RlfClickRow(QTreeView* view, int row) {
  const QModelIndex index = view->model()->index(row, 0);
  view->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  QrbTest::Pump();
}

// The old text is cleared so that the keys replace it and are not added to it. Return ends the
// entry, which is when the delay fields are expected to take or refuse the value.
void RlfTypeAndEnter(QLineEdit* edit, const QString& keys) {
  edit->setFocus();
  edit->clear();
  QTest::keyClicks(edit, keys);
  QTest::keyClick(edit, Qt::Key_Return);
  QrbTest::Pump();
}

// Searches by the exact visible caption, not the object name, at any depth in the container. A
// null result therefore also tells that no button reads that way, which the output functions test
// uses.
QPushButton* RlfButton(QWidget* container, const QString& caption) {
  for (QPushButton* button : container->findChildren<QPushButton*>())
    if (button->text() == caption) return button;
  return nullptr;
}

// Builds the sample project and, if asked, adds one logic function, one delay and one clock logic,
// so that index 0 exists in each of these lists. False means that the build or an insertion
// failed.
bool RlfBuild(TMPMainForm& form, bool logics) {
  if (!QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1)) return false;
  if (!logics) return true;
  Mpd_ns::IBaseDevice* device = RlfDevice(form);
  Bo_ns::TUndoManager* undo = RlfProject(form)->GetUndoManager();
  // The three insertions are bracketed into one named undo step. There is no early return in
  // between, so EndEdit is reached even when an insertion fails.
  undo->BeginEdit();
  bool made = device->GetLogic()->GetLogicFcts()->InsertNew(-1) != nullptr;
  // The insertion stands left of the && so that it still runs when an earlier one failed; the
  // other way round it would be skipped.
  made = device->GetLogic()->GetLogicDelays()->InsertNew(-1) && made;
  made = device->GetLogic()->GetClockLogics()->InsertNew(-1) && made;
  undo->EndEdit(L"Insert Logic Objects");
  return made;
}

// The project was built behind the tree's back, so the tree is refreshed first. The window is then
// shown and activated, as the clicks and typing that follow need laid-out widgets and the focus.
void RlfShow(TMPMainForm& form) {
  form.TreeFrame()->Refresh();
  form.resize(1280, 800);
  form.show();
  form.activateWindow();
  QrbTest::Pump();
}

}  // namespace ReviewLogicFramesCase

using namespace ReviewLogicFramesCase;

// The bus number field stores 1 to 255 and nothing above; a delay's typed seconds are stored as
// tenths, truncated, within 0-10000 (trigger) and 1-10000 (impulse); the clock logic's end time
// and end days are stored as seconds since midnight and as the day bits.
TEST(ReviewLogicFrameEdits, BusBoundsDelayEdgesAndClockEnd) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(RlfBuild(form, true));
    RlfShow(form);

    auto* functions = RlfShowRow<Mixplan::TLogicFctsFrm>(form, L"Logic Functions");
    ASSERT_NE(functions, nullptr);
    auto* list = functions->findChild<QTreeView*>(QStringLiteral("VSTLogicFcts"));
    auto* ilBus = functions->findChild<QLineEdit*>(QStringLiteral("ILBus"));
    auto* il = functions->findChild<QCheckBox*>(QStringLiteral("IL"));
    auto* count = functions->findChild<QLabel*>(QStringLiteral("OverallSrcCountLabel"));
    ASSERT_TRUE(list && ilBus && il && count);
    // Only the start and the end are compared; the numbers in between are left open.
    EXPECT_TRUE(count->text().startsWith(QStringLiteral("Using 0 of "))) << count->text().toStdString();
    EXPECT_TRUE(count->text().endsWith(QStringLiteral(" free)"))) << count->text().toStdString();
    RlfClickRow(list, 0);
    // A click toggles the box, so it is sent only when the box is clear; otherwise it would switch
    // the interlock off and the bus field could not be expected to be enabled.
    if (!il->isChecked()) QTest::mouseClick(il, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_TRUE(ilBus->isEnabled());
    Bo_ns::IQRBPropertyManager* fct = RlfElement(RlfDevice(form)->GetLogic()->GetLogicFcts(), 0);
    // The rows run in this order on one field, and a refused text is expected to leave the value
    // before it. So 256 and -1 must still read 12 from the first row, and then 255 and 1 show that
    // both ends are accepted.
    const struct {
      const char* text;
      int stored;
    } buses[] = {{"12", 12}, {"256", 12}, {"-1", 12}, {"255", 255}, {"1", 1}};
    for (const auto& bus : buses) {
      // The text is set as a whole. Typed key by key, 256 would pass through 2 and 25, which are
      // valid numbers, and the expected 12 could be lost.
      ilBus->setText(QString::fromLatin1(bus.text));
      QrbTest::Pump();
      EXPECT_EQ(fct->GetPropertyUInt8(L"InterlockBus"), bus.stored) << bus.text;
    }

    auto* delays = RlfShowRow<Mixplan::TLogicDelayFrm>(form, L"Logic Delays");
    ASSERT_NE(delays, nullptr);
    auto* delayList = delays->findChild<QTreeView*>(QStringLiteral("Delays"));
    auto* trigger = delays->findChild<QLineEdit*>(QStringLiteral("TriggerEdit"));
    auto* impulse = delays->findChild<QLineEdit*>(QStringLiteral("ImpulseEdit"));
    ASSERT_TRUE(delayList && trigger && impulse);
    RlfClickRow(delayList, 0);
    ASSERT_TRUE(trigger->isEnabled());
    Bo_ns::IQRBPropertyManager* delay = RlfElement(RlfDevice(form)->GetLogic()->GetLogicDelays(), 0);
    // Seconds times ten, cut off: 999.99 gives 9999.9 and is stored as 9999. 0.05 gives 0, fine
    // for the trigger but below the impulse's minimum of 1. 1000.09 would be cut to 10000, which
    // is in range, yet it must be refused, so the limit applies to the typed value before
    // truncation.
    const struct {
      bool impulseField;
      const char* keys;
      int stored;  // -1: refused, the value stays
    } cases[] = {
        {false, "3", 30},        {false, "0.05", 0},  {false, "999.99", 9999}, {false, "1000.09", -1},
        {true, "3", 30},         {true, "0.05", -1},  {true, "0.1", 1},        {true, "1000.09", -1},
        {true, "1000", 10000},
    };
    for (const auto& c : cases) {
      QLineEdit* edit = c.impulseField ? impulse : trigger;
      const wchar_t* property = c.impulseField ? L"ImpulseLength" : L"TriggerDelay";
      // Each case starts from what the previous one left, so value and step count are read right
      // before typing.
      const std::uint16_t before = delay->GetPropertyUInt16(property);
      const std::size_t steps = RlfSteps(form);
      RlfTypeAndEnter(edit, QString::fromLatin1(c.keys));
      // A refusal has to show in two ways: the property keeps its value and the frame reports an
      // error.
      if (c.stored < 0) {
        EXPECT_EQ(delay->GetPropertyUInt16(property), before) << c.keys << (c.impulseField ? " impulse" : " trigger");
        EXPECT_NE(delays->ErrorBits(), 0u) << c.keys;
      } else {
        EXPECT_EQ(delay->GetPropertyUInt16(property), c.stored) << c.keys << (c.impulseField ? " impulse" : " trigger");
        // A step is demanded only for a real change. Going from 30 to 0 must add one; typing the
        // value already stored is not checked for steps.
        if (c.stored != before) {
          EXPECT_EQ(RlfSteps(form), steps + 1) << c.keys;
        }
      }
    }

    auto* clocks = RlfShowRow<Mixplan::TClockLogicFrm>(form, L"Clock Logics");
    ASSERT_NE(clocks, nullptr);
    auto* clockList = clocks->findChild<QTreeView*>(QStringLiteral("CLogics"));
    ASSERT_NE(clockList, nullptr);
    RlfClickRow(clockList, 0);
    const QList<QTimeEdit*> pickers = clocks->findChildren<QTimeEdit*>();
    ASSERT_EQ(pickers.size(), 2);
    // The order in which the two pickers are found is not relied on: the one that is not DTStart
    // is the end time.
    QTimeEdit* end = pickers[0]->objectName() == QStringLiteral("DTStart") ? pickers[1] : pickers[0];
    end->setTime(QTime(12, 30, 5));
    QrbTest::Pump();
    Bo_ns::IQRBPropertyManager* clock = RlfElement(RlfDevice(form)->GetLogic()->GetClockLogics(), 0);
    // 12 * 3600 + 30 * 60 + 5 = 45005.
    EXPECT_EQ(clock->GetPropertyUInt32(L"StopTime"), 45005u);
    // Counted after the time change, so that only the change of days is measured.
    const std::size_t steps = RlfSteps(form);
    // The bits are set from code and the handler is then called by hand with the changed bit,
    // standing in for a click. Bit 6 is 0x40, hence the 64 expected below.
    clocks->StopDays()->SetDataBits(0x40);
    if (clocks->StopDays()->OnBitChanged) clocks->StopDays()->OnBitChanged(clocks->StopDays(), 6);
    QrbTest::Pump();
    EXPECT_EQ(clock->GetPropertyUInt32(L"StopDays"), 64u) << "Sunday alone";
    EXPECT_EQ(clock->GetPropertyUInt32(L"StartDays"), 0u) << "the start days untouched";
    EXPECT_EQ(RlfSteps(form), steps + 1);
  });
  EXPECT_EQ(exitCode, 0);
}

// The output functions frame: its buttons read as named, a function added through "Add" and made
// low and high again by clicking the priority buttons, one step each.
TEST(ReviewLogicFrameOutputFcts, ButtonsAndPriorityClicks) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(RlfBuild(form, false));
    RlfShow(form);
    auto* frame = RlfShowRow<Mixplan::TOutputFctsFrm>(form, L"Output Functions");
    ASSERT_NE(frame, nullptr);
    auto* list = frame->findChild<QTreeView*>(QStringLiteral("VSTOutputFcts"));
    auto* high = frame->findChild<QRadioButton*>(QStringLiteral("rbPrioHigh"));
    auto* low = frame->findChild<QRadioButton*>(QStringLiteral("rbPrioLow"));
    QWidget* prio = frame->findChild<QWidget*>(QStringLiteral("PanelOFPrio"));
    ASSERT_TRUE(list && high && low && prio);
    ASSERT_NE(frame->FunctionPage(), nullptr);
    ASSERT_NE(frame->ConditionPage(), nullptr);
    // Each page's widget is the root of its own button search, so a button of one page cannot be
    // taken for one of the other.
    QWidget* fctWidget = frame->FunctionPage()->widget;
    QWidget* condWidget = frame->ConditionPage()->widget;
    EXPECT_NE(RlfButton(fctWidget, QStringLiteral("Add")), nullptr);
    EXPECT_NE(RlfButton(fctWidget, QStringLiteral("Remove")), nullptr);
    EXPECT_NE(RlfButton(condWidget, QStringLiteral("Add Source")), nullptr) << "conditions' add button";
    EXPECT_NE(RlfButton(condWidget, QStringLiteral("Remove Source")), nullptr) << "conditions' remove button";

    QPushButton* add = RlfButton(fctWidget, QStringLiteral("Add"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    Bo_ns::IBOBaseVector* fcts = RlfDevice(form)->GetAudio()->GetOutputFcts();
    // Exactly one function after one click also proves that the list was empty before, and makes
    // row 0 and element 0 valid.
    ASSERT_EQ(fcts->Size(), 1u);
    RlfClickRow(list, 0);
    Bo_ns::IQRBPropertyManager* fct = RlfElement(fcts, 0);
    // Depends on the device, so the test takes either route to a low function: by clicking where
    // priorities are allowed, otherwise through the controller. Both end in the same state for the
    // checks that follow.
    const bool allowed = frame->Audio()->AsMPO()->GetConst(L"RESOURCE.ALLOW_OF_PRIORIZATION") != 0;
    EXPECT_TRUE(high->isChecked());
    EXPECT_EQ(prio->isEnabled(), allowed);
    if (!allowed) {
      // The priority panel is disabled here and cannot be clicked, so the value is set directly; 1
      // is low and 0 is high.
      ASSERT_TRUE(frame->FunctionPage()->controller->SetProperty(std::uint8_t{1}, L"Priority", nullptr, L""));
      QrbTest::Pump();
    } else {
      const std::size_t steps = RlfSteps(form);
      QTest::mouseClick(low, Qt::LeftButton);
      QrbTest::Pump();
      EXPECT_EQ(fct->GetPropertyUInt32(L"Priority"), 1u);
      EXPECT_EQ(RlfSteps(form), steps + 1);
    }
    EXPECT_TRUE(low->isChecked());
    // A low function keeps the panel enabled even where the device does not allow priorities, so
    // that it can still be set back to high. Once it is high, the panel follows the device again.
    EXPECT_TRUE(prio->isEnabled());
    const std::size_t steps = RlfSteps(form);
    QTest::mouseClick(high, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(fct->GetPropertyUInt32(L"Priority"), 0u) << "clicking High";
    EXPECT_EQ(RlfSteps(form), steps + 1);
    EXPECT_EQ(prio->isEnabled(), allowed) << "a high function on a device without priorities";
  });
  EXPECT_EQ(exitCode, 0);
}
