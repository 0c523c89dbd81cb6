// The pot lists as a user reaches them in the running program, on a saved sample project:
// device, "Logic", "Potentiometer Control" with its two columns, Add twice, two rows selected and
// "Select ..." opening the logic source window on the first one's "LogicID"; device, "Audio",
// page "Potentiometer" with its five columns, Remove off on a hardware pot where one is listed,
// Add SoftPot, the label typed, undone with Ctrl+Z (row and label field back to the old text)
// and typed again, saved, reopened and the label still shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/Controls/VTControls/VTNodeModel.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPots.h"
#include "support/ListPageTabs.h"
#include "support/MainThreadPump.h"

namespace {

using Mixplan::TMPMainForm;

// The parent is expanded and events are run before the rows are counted, so rows that appear on
// expansion are seen too. The text must match exactly and the first match wins. Without a match
// the index is invalid, so callers test isValid() before they go on.
QModelIndex R213ChildRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// The active frame is read after the events have run, so it is the one that belongs to the newly
// chosen row. The result can be null, and callers assert on it.
Mixplan::TListPagesFrm* R213Show(TMPMainForm& form, const QModelIndex& row) {
  form.TreeFrame()->Tree()->setCurrentIndex(row);
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// The binder is updated first, so that isEnabled() on the returned button reflects the present
// selection and not an earlier one. The result is null when the page has no button of that name.
QPushButton* R213Button(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  page.binder->Update();
  return page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
}

// A failed ASSERT ends only this helper and not the calling test, so callers check the effect of
// the click themselves, for example by the new list size.
void R213Click(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  QPushButton* button = R213Button(page, name);
  ASSERT_NE(button, nullptr) << name;
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// The position in the result is the column number that R213Cell takes.
std::vector<std::wstring> R213Headers(Mixplan::TListPagesFrm::TPage& page) {
  std::vector<std::wstring> out;
  QAbstractItemModel* model = page.tree->NodeModel();
  for (int c = 0; c < model->columnCount(QModelIndex()); ++c)
    out.push_back(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdWString());
  return out;
}

// Row and column count from 0 at the top level of the list. A cell without display data gives an
// empty string.
std::wstring R213Cell(Mixplan::TListPagesFrm::TPage& page, int row, int column) {
  QAbstractItemModel* model = page.tree->NodeModel();
  return model->data(model->index(row, column, QModelIndex()), Qt::DisplayRole).toString().toStdWString();
}

// The device is looked up anew on each call, because its pointer belongs to the project that is
// active now. After the file is opened again the test calls this once more instead of using the
// old pointer.
Mpd_ns::IBaseDevice* R213Device(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

// The first row of the potentiometer list whose pot is (or is not) a soft pot; -1 for none.
int R213PotRow(Qrbobjedit::TQRBEditControllerBase& controller, bool soft) {
  const std::uint32_t count = controller.GetElementCount(nullptr, false, false);
  // The kind test is compared with the wanted answer: a pot of kind 6 gives true == soft, so it is
  // taken for soft = true and passed over for soft = false. Elements that are no IEncoder are
  // skipped in both cases. The controller's index is handed back as a row of the view, so both
  // must keep the same order.
  for (std::uint32_t i = 0; i < count; ++i)
    if (auto* pot = dynamic_cast<Mpd_ns::IEncoder*>(controller.GetElementAt(nullptr, i));
        pot && (pot->GetPotKind() == 6) == soft)
      return static_cast<int>(i);
  return -1;
}

// A mouse click on the row, as a user chooses it.
void R213ClickRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  // Scrolling comes first, because visualRect() is only useful for a row that is in view. Its
  // rectangle is in viewport coordinates, which is why the click goes to the viewport and not to
  // the tree itself.
  const QModelIndex index = page.tree->NodeModel()->index(row, 0, QModelIndex());
  page.tree->scrollTo(index);
  QTest::mouseClick(page.tree->viewport(), Qt::LeftButton, {}, page.tree->visualRect(index).center());
  QrbTest::Pump();
}

void R213TypeLabel(TMPMainForm& form, Mixplan::TListPagesFrm::TPage& page, const QString& text) {
  QApplication::setActiveWindow(&form);
  page.label->setFocus();
  QTest::mouseClick(page.label, Qt::LeftButton);
  QrbTest::Pump();
  // The text is selected after the click, since a click in the field would drop the selection. The
  // typed keys then replace the old label instead of adding to it, and Return finishes the edit.
  page.label->selectAll();
  QTest::keyClicks(page.label, text);
  QTest::keyClick(page.label, Qt::Key_Return);
  QrbTest::Pump();
}

// The folders and the scripted answers are created before the program runs and outlive it. The
// steps run inside a lambda, so a failed ASSERT leaves just the lambda and the exit code is still
// checked at the end.
TEST(Review213PotsProgram, PotControlsAndASoftPotByTreeButtonsAndKeysSurviveSaveAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("review213.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 2));
    // The sample project was built directly in the project manager, so the tree is refreshed
    // before its rows are used.
    tree->Refresh();
    form.resize(1200, 760);
    form.show();
    QrbTest::Pump();
    // The file name is queued before the action is triggered, because the dialog asks for it while
    // the action runs.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("review213.qp9")));
    Mixplan::TProjectNavModel& model = *tree->Model();
    const QModelIndex device = QrbTest::TreeDeviceIndex(model, 0);
    ASSERT_TRUE(device.isValid());
    // This is the object behind tree row 0. The test works through the row and checks the results
    // on the object.
    Mpd_ns::IBaseDevice* first = R213Device(form);
    ASSERT_NE(first, nullptr);

    // Device, "Logic", "Potentiometer Control".
    const QModelIndex logicRow = R213ChildRow(*tree, device, L"Logic");
    ASSERT_TRUE(logicRow.isValid()) << "a \"Logic\" row under the device";
    const QModelIndex potControlRow = R213ChildRow(*tree, logicRow, L"Potentiometer Control");
    ASSERT_TRUE(potControlRow.isValid()) << "\"Potentiometer Control\" under \"Logic\"";
    Mixplan::TListPagesFrm* frame = R213Show(form, potControlRow);
    ASSERT_NE(frame, nullptr) << form.PanelRightText().toStdString();
    Mixplan::TListPagesFrm::TPage* controls = frame->PageOfKind(Qrbobjedit::kCtrlTypePotCtrl);
    ASSERT_NE(controls, nullptr);
    ASSERT_NE(controls->controller, nullptr);
    const std::vector<std::wstring> controlHeaders = R213Headers(*controls);
    // This has to be an ASSERT, since the next two lines read entries 0 and 1.
    ASSERT_GE(controlHeaders.size(), 2u);
    EXPECT_EQ(controlHeaders[0], L"#");
    EXPECT_EQ(controlHeaders[1], L"Label");
    const std::wstring caption = frame->GetFrameCaption();
    // The 2 counts the space and the opening quote after the type text: a type text of 5
    // characters compares the first 7 of the caption.
    EXPECT_EQ(caption.substr(0, first->GetDeviceTypeText().size() + 2), first->GetDeviceTypeText() + L" \"")
        << Platform::ToUtf8(caption);
    EXPECT_NE(caption.find(L"\", Potentiometer Control"), std::wstring::npos) << Platform::ToUtf8(caption);
    Bo_ns::IBOBaseVector* potControls = first->GetLogic()->GetPotControls();
    // The count before adding keeps the checks independent of what the sample holds. With start =
    // 0 the new rows are 0 and 1 and show "1" and "2" in the "#" column.
    const std::uint32_t start = potControls->Size();
    R213Click(*controls, "BtnECA_ADD");
    R213Click(*controls, "BtnECA_ADD");
    ASSERT_EQ(potControls->Size(), start + 2);
    EXPECT_EQ(R213Cell(*controls, static_cast<int>(start), 0), std::to_wstring(start + 1));
    EXPECT_EQ(R213Cell(*controls, static_cast<int>(start + 1), 0), std::to_wstring(start + 2));

    // Both new rows selected in the view; "Select ..." opens for the first.
    QAbstractItemModel* rows = controls->tree->NodeModel();
    controls->tree->setCurrentIndex(rows->index(static_cast<int>(start), 0, QModelIndex()));
    // Select without a clearing flag adds the second row and leaves the first one selected.
    // Setting the current index again could replace the selection instead.
    controls->tree->selectionModel()->select(rows->index(static_cast<int>(start + 1), 0, QModelIndex()),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QrbTest::Pump();
    EXPECT_EQ(controls->controller->GetSelectedCount(), 2u);
    auto* control = dynamic_cast<Mpd_ns::IPotControl*>(controls->controller->GetFirstSelected());
    ASSERT_NE(control, nullptr);
    // Both sides are brought to the same interface, so the pointers compare as one object. The
    // first selected control must be the first one added.
    EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(control), potControls->GetByIndex(start));
    auto* logicID = dynamic_cast<Mpd_ns::ILogicID*>(control->AsMPO()->AsPM()->GetPropertyObject(L"LogicID"));
    ASSERT_NE(logicID, nullptr);
    R213Click(*controls, "BtnECA_SOURCE_SELECT");
    Mixplan::TQRBLogicSources* sources = Mixplan::GetLogicSources();
    ASSERT_NE(sources, nullptr);
    EXPECT_TRUE(sources->isVisible());
    EXPECT_EQ(sources->Frame()->GetDestination(), logicID) << "the first selected one's LogicID";
    // The window may still be building its content after it opens, so the pictures wait until that
    // has finished.
    EXPECT_TRUE(QrbTest::PumpUntil([&] {
      QrbTest::Pump();
      return !sources->Frame()->IsBuilding();
    }));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review213-pot-controls.png")));
    EXPECT_TRUE(sources->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review213-logic-sources.png")));
    sources->hide();
    QrbTest::Pump();

    // Device, "Audio", page "Potentiometer".
    const QModelIndex audioRow = R213ChildRow(*tree, device, L"Audio");
    ASSERT_TRUE(audioRow.isValid());
    Mixplan::TListPagesFrm* audioFrame = R213Show(form, audioRow);
    ASSERT_NE(audioFrame, nullptr) << form.PanelRightText().toStdString();
    // Its "Potentiometer" tab shows the potentiometer frame.
    Mixplan::TListPagesFrm::TPage* pots =
        QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("Potentiometer"), Qrbobjedit::kCtrlTypePotentiometer);
    ASSERT_NE(pots, nullptr);
    ASSERT_NE(pots->controller, nullptr);
    EXPECT_EQ(pots->def.caption, L"Potentiometer");
    EXPECT_EQ(R213Headers(*pots), (std::vector<std::wstring>{L"#", L"Type", L"Source", L"Original Label", L"Label"}));
    Bo_ns::IBOBaseVector* softPots = first->GetAudio()->GetSoftPots();
    ASSERT_NE(softPots, nullptr);
    // The old count is also the index at which the added soft pot is expected later on.
    const std::uint32_t softStart = softPots->Size();
    const int hardwareRow = R213PotRow(*pots->controller, false);
    // A list without hardware pots gives -1, and the check of the disabled button is left out.
    if (hardwareRow >= 0) {
      pots->tree->setCurrentIndex(pots->tree->NodeModel()->index(hardwareRow, 0, QModelIndex()));
      QrbTest::Pump();
      QPushButton* remove = R213Button(*pots, "Button2");
      ASSERT_NE(remove, nullptr);
      EXPECT_FALSE(remove->isEnabled()) << "a hardware pot cannot be removed";
    }
    R213Click(*pots, "Button1");
    ASSERT_EQ(softPots->Size(), softStart + 1);
    const int softRow = R213PotRow(*pots->controller, true);
    ASSERT_GE(softRow, 0);
    pots->tree->setCurrentIndex(pots->tree->NodeModel()->index(softRow, 0, QModelIndex()));
    QrbTest::Pump();
    Bo_ns::IQRBEditObject* soft = pots->controller->GetFirstSelected();
    ASSERT_NE(soft, nullptr);
    // The name is kept as a copy, because the object's own label is changed in the next step.
    const std::wstring before = soft->GetName();
    R213TypeLabel(form, *pots, QStringLiteral("Talkback gain"));
    EXPECT_EQ(soft->GetName(), L"Talkback gain");
    // Column 4 is "Label", the fifth header. Column 3 holds "Original Label".
    EXPECT_EQ(R213Cell(*pots, softRow, 4), L"Talkback gain") << "the row shows the label";
    // The click returns to the list and the key is sent to the tree, because a Qt line edit has
    // its own undo on Ctrl+Z that would act on its text alone.
    R213ClickRow(*pots, softRow);
    QTest::keyClick(pots->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // Had the undo also reached the Add, the size would be back at softStart.
    ASSERT_EQ(softPots->Size(), softStart + 1) << "Ctrl+Z takes back only the label";
    // The pot is read from the project again and not through the earlier pointer, so the checks
    // hold even if undo put another object in its place.
    auto* back = dynamic_cast<Bo_ns::IQRBEditObject*>(softPots->GetByIndex(softStart));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), before);
    EXPECT_EQ(pots->controller->GetFirstSelected(), back) << "the selection after Ctrl+Z is the soft pot the project holds";
    // The row and the label field show the label taken back.
    const int againRow = R213PotRow(*pots->controller, true);
    ASSERT_GE(againRow, 0);
    EXPECT_EQ(R213Cell(*pots, againRow, 4), before);
    // The field is checked apart from the row, as it could keep the typed text while the list is
    // already right.
    EXPECT_EQ(pots->label->text().toStdWString(), before) << "the label field after Ctrl+Z";
    R213ClickRow(*pots, againRow);
    R213TypeLabel(form, *pots, QStringLiteral("Talkback level"));
    // The new label must arrive in the object the project holds. A page still editing a former
    // object would leave this name unchanged.
    EXPECT_EQ(back->GetName(), L"Talkback level") << "a label typed right after Ctrl+Z";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review213-potentiometers.png")));

    // Saved and reopened: the two pot controls and the labelled soft pot are there.
    const std::uint32_t controlCount = potControls->Size();
    form.Action("FileSave")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    Mpd_ns::IBaseDevice* reopened = R213Device(form);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetLogic()->GetPotControls()->Size(), controlCount);
    Bo_ns::IBOBaseVector* reopenedSoft = reopened->GetAudio()->GetSoftPots();
    ASSERT_EQ(reopenedSoft->Size(), softStart + 1);
    auto* reopenedPot = dynamic_cast<Bo_ns::IQRBEditObject*>(reopenedSoft->GetByIndex(softStart));
    ASSERT_NE(reopenedPot, nullptr);
    EXPECT_EQ(reopenedPot->GetName(), L"Talkback level");
    // The device index is fetched again, since a QModelIndex is not meant to be kept across
    // changes to the model.
    const QModelIndex audioAgain = R213ChildRow(*tree, QrbTest::TreeDeviceIndex(model, 0), L"Audio");
    ASSERT_TRUE(audioAgain.isValid());
    Mixplan::TListPagesFrm* shown = R213Show(form, audioAgain);
    ASSERT_NE(shown, nullptr);
    Mixplan::TListPagesFrm::TPage* potsAgain =
        QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("Potentiometer"), Qrbobjedit::kCtrlTypePotentiometer);
    ASSERT_NE(potsAgain, nullptr);
    const int shownRow = R213PotRow(*potsAgain->controller, true);
    ASSERT_GE(shownRow, 0);
    // The saved label is checked twice, in the reopened object above and here in the list that
    // shows it.
    EXPECT_EQ(R213Cell(*potsAgain, shownRow, 4), L"Talkback level");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review213-reopened.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
