// The "Virtual Keys" row of "Mixer 1" in the running program: the virtual keys and the key of
// the one selected; "Add" twice, the first chosen, a function assigned to its key from the
// key-function window, the row showing the key's new name, Ctrl+Z taking the function back,
// saved and reopened with both virtual keys there. The grabbed window is saved for a look.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBPartsTreeGui/FunctionFrm.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlKeyFunctionTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBFctForm.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlVirtualKey.h"

namespace {

using Mixplan::TMPMainForm;

// The parent is expanded and events are processed before its rows are counted, so children that
// appear on expanding are found. The first row with the exact text wins; an invalid index means
// there is none.
QModelIndex VKPFindRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// Searches two levels: first the direct children, then the children of each child in row order.
// The search leaves the rows it went through expanded.
QModelIndex VKPFindBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  if (QModelIndex direct = VKPFindRow(tree, parent, text); direct.isValid()) return direct;
  Mixplan::TProjectNavModel& model = *tree.Model();
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex deeper = VKPFindRow(tree, model.index(row, 0, parent), text); deeper.isValid()) return deeper;
  return {};
}

Mpd_ns::IBaseDevice* VKPFirstDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// 0 stands for a missing project or device as well as for an empty list, so callers can compare
// the count without checking the device first.
std::uint32_t VKPCount(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = VKPFirstDevice(form);
  return device && device->GetVirtualKeys() ? device->GetVirtualKeys()->Size() : 0;
}

// The function of the first virtual key's key; -1 without one.
std::int32_t VKPFirstFunction(TMPMainForm& form) {
  // Goes down from the active project on each call instead of keeping a key pointer, so it can be
  // used on both sides of an edit or an undo. Function numbers here are unsigned 16-bit values, so
  // the -1 for a missing link cannot equal one of them.
  Mpd_ns::IBaseDevice* device = VKPFirstDevice(form);
  Mpd_ns::TMPObjectVec* carriers = device ? device->GetVirtualKeys() : nullptr;
  auto* carrier = carriers && carriers->Size() > 0 ? dynamic_cast<Mpd_ns::IKeyCarrier*>(carriers->GetByIndex(0)) : nullptr;
  Mpd_ns::IKey* key = carrier ? carrier->GetKeyByID(1) : nullptr;
  return key ? key->GetFunctionID() : -1;
}

// Finds "Mixer 1" below the first device and "Virtual Keys" below that, then makes the row
// current, which brings its frame up once the events are processed. Null means that a row was not
// found or that the active frame is of another type.
Mixplan::TListPagesFrm* VKPOpen(TMPMainForm& form) {
  Mixplan::TTreeFrm* tree = form.TreeFrame();
  const QModelIndex device = QrbTest::TreeDeviceIndex(*tree->Model(), 0);
  const QModelIndex mixer = VKPFindBelow(*tree, device, L"Mixer 1");
  const QModelIndex keys = mixer.isValid() ? VKPFindBelow(*tree, mixer, L"Virtual Keys") : QModelIndex();
  if (!keys.isValid()) return nullptr;
  tree->Tree()->setCurrentIndex(keys);
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// The binder is updated first, so the enabled state checked next fits the present selection and
// does not depend on a pending update. The name is the button's object name. A failing ASSERT
// leaves this helper while the calling test goes on.
void VKPClick(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  auto* button = page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  page.binder->Update();
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// Chooses the function's row in the window's tree and clicks "Select".
bool VKPSelectInWindow(Mixplan::TQRBFctForm& window, const QString& text) {
  VTControls::TVTFilterableStringTree* view = window.Frame()->TreeControl();
  // The search stops at the first hit, so a size other than 1 means no row has the text. Whether
  // the text occurs twice is not seen here; the caller has to choose a text that is unique in the
  // tree.
  const QModelIndexList rows =
      view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchRecursive | Qt::MatchExactly);
  if (rows.size() != 1) return false;
  view->setCurrentIndex(rows.front());
  view->selectionModel()->select(rows.front(), QItemSelectionModel::ClearAndSelect);
  // The button's state follows the selection, so events are processed before it is read. A button
  // still disabled gives false instead of a click without effect.
  QrbTest::Pump(300);
  QPushButton* select = window.Frame()->SelectButton();
  if (!select->isEnabled()) return false;
  QTest::mouseClick(select, Qt::LeftButton);
  QrbTest::Pump(50);
  return true;
}

TEST(MixplanVirtualKeys, TwoAddedAFunctionAssignedFromTheKeyFunctionWindowUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("virtual-keys.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 2));
    form.TreeFrame()->Refresh();
    form.resize(1200, 800);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();

    Mixplan::TListPagesFrm* frame = VKPOpen(form);
    ASSERT_NE(frame, nullptr) << form.PanelRightText().toStdString();
    // Page 0 lists the virtual keys and page 1 the keys of the one chosen. Both references are
    // used for the rest of this run, in which the frame is not opened again.
    ASSERT_EQ(frame->PageCount(), 2u);
    Mixplan::TListPagesFrm::TPage& list = frame->Page(0);
    Mixplan::TListPagesFrm::TPage& keys = frame->Page(1);
    ASSERT_NE(list.controller, nullptr);
    ASSERT_NE(keys.controller, nullptr);
    EXPECT_EQ(list.controller->GetControllerTypeID(), Qrbobjedit::kCtrlTypeVirtualKey);
    EXPECT_EQ(keys.controller->GetControllerTypeID(), Qrbobjedit::kCtrlTypeKeys);
    const std::wstring caption = frame->GetFrameCaption();
    EXPECT_NE(caption.find(L"Virtual Keys"), std::wstring::npos) << Platform::ToUtf8(caption);

    // Add twice.
    ASSERT_EQ(VKPCount(form), 0u);
    VKPClick(list, "AddKeyButton");
    VKPClick(list, "AddKeyButton");
    ASSERT_EQ(VKPCount(form), 2u);
    QAction* undo = form.Action("ActnUndo");
    ASSERT_NE(undo, nullptr);
    // This text names the newest step, the second "Add". The same text is expected again after
    // Ctrl+Z, which shows that the undo took back the function step and nothing before it.
    EXPECT_EQ(undo->text().toStdString(), "Undo: Add VKey Virtual Key");

    // The first chosen: its key is listed on the key page and the key edit starts.
    list.tree->setCurrentIndex(list.tree->NodeModel()->index(0, 0, QModelIndex()));
    QrbTest::Pump(50);
    ASSERT_EQ(list.controller->GetSelectedIndex(), 0);
    ASSERT_EQ(keys.controller->GetElementCount(nullptr, false, false), 1u);
    auto* key = dynamic_cast<Mpd_ns::IKey*>(keys.controller->GetElementAt(nullptr, 0));
    ASSERT_NE(key, nullptr);
    Mixplan::TQRBFctForm* window = Mixplan::GetFctForm();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible()) << "the key edit brought the key-function window up";
    // The window has to follow the key page's controller: a function chosen there then goes to the
    // key listed on that page, which is how the selection below reaches the first virtual key.
    EXPECT_EQ(window->Frame()->Tree()->GetContextMaster(), keys.controller);

    // A function the key takes, chosen in the window by its text.
    std::uint16_t function = 0;
    QString text;
    // Goes through the function table until an entry fits or the table ends with a null or a
    // nameless entry. A function of 0 means nothing found yet, which is why an entry with
    // FunctionID 0 is not accepted.
    for (std::uint32_t i = 0; !function; ++i) {
      Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(i, true);
      if (!info || info->Name.empty()) break;
      // "Mixer select", one of the virtual keys' functions of the sample.
      if (info->FunctionID && info->Text == L"Mixer select" && key->IsFunctionAllowed(info->FunctionID)) {
        // Up to two hits are asked for, so a text that occurs twice gives 2 and is passed over.
        // VKPSelectInWindow chooses by text and could otherwise pick the wrong one of two rows.
        const QModelIndexList rows = window->Frame()->TreeControl()->model()->match(
            window->Frame()->TreeControl()->model()->index(0, 0), Qt::DisplayRole, QString::fromStdWString(info->Text),
            2, Qt::MatchRecursive | Qt::MatchExactly);
        if (rows.size() != 1) continue;
        function = info->FunctionID;
        text = QString::fromStdWString(info->Text);
      }
    }
    ASSERT_NE(function, 0);
    const std::wstring before = list.controller->GetElementText(list.controller->GetElementAt(nullptr, 0), 1);
    ASSERT_TRUE(VKPSelectInWindow(*window, text)) << text.toStdString();
    EXPECT_EQ(VKPFirstFunction(form), function);
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Set Key FunctionID"))) << undo->text().toStdString();
    EXPECT_TRUE(manager->IsModified());
    // The row shows the key's new name.
    const std::wstring after = list.controller->GetElementText(list.controller->GetElementAt(nullptr, 0), 1);
    // The cell in the tree's model is compared with the controller's text, as the controller could
    // already know the new name while the row still shows the old one.
    const QModelIndex shown = list.tree->NodeModel()->index(0, 1, QModelIndex());
    EXPECT_EQ(shown.data().toString().toStdWString(), after);
    EXPECT_FALSE(after.empty());
    EXPECT_NE(after, before);
    EXPECT_EQ(after, L"Mixer select");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-virtual-keys.png")));
    EXPECT_TRUE(window->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-virtual-keys-functions.png")));

    // Ctrl+Z takes the function back.
    QApplication::setActiveWindow(&form);
    list.tree->setFocus();
    QTest::keyClick(list.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    EXPECT_NE(VKPFirstFunction(form), function);
    EXPECT_EQ(VKPCount(form), 2u);
    EXPECT_EQ(undo->text().toStdString(), "Undo: Add VKey Virtual Key");
    // The key-function window still lists the functions of the key it follows.
    const QModelIndexList again = window->Frame()->TreeControl()->model()->match(
        window->Frame()->TreeControl()->model()->index(0, 0), Qt::DisplayRole, text, 2,
        Qt::MatchRecursive | Qt::MatchExactly);
    // With a limit of two hits, a size of 1 proves that the function is listed exactly once. The
    // number of top-level rows in the message tells an emptied list from one that lost or doubled
    // this row.
    EXPECT_EQ(again.size(), 1) << "rows after the undo: " << window->Frame()->TreeControl()->model()->rowCount();
    EXPECT_TRUE(window->grab().toImage().save(
        QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-virtual-keys-functions-undone.png")));

    // The name has to be waiting before "Save as" is triggered, since the dialog asks for it while
    // the action runs.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
  });
  // Outside the lambda a failing ASSERT ends the test itself, so the second run is not started
  // when the first one failed or left no file.
  ASSERT_EQ(exitCode, 0);
  ASSERT_TRUE(std::filesystem::exists(folders.File("virtual-keys.qp9")));

  // The second run gets the file as its command-line argument. Objects of the first program are
  // gone by now, so the count and the frame are fetched again through the new form; the project's
  // list and the page's controller must both give two.
  ASSERT_EQ(QrbTest::RunProgram({folders.File("virtual-keys.qp9").string()}, [&](TMPMainForm& form) {
              EXPECT_EQ(VKPCount(form), 2u);
              Mixplan::TListPagesFrm* frame = VKPOpen(form);
              ASSERT_NE(frame, nullptr);
              EXPECT_EQ(frame->Page(0).controller->GetElementCount(nullptr, false, false), 2u);
            }),
            0);
}

}  // namespace
