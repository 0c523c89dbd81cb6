// The global control lists as a user reaches them: the project tree's "Global Control" row
// shows a list frame of the test's own (pots, labels, categories) until the program has its
// global control frame. Pot 7 chosen makes it, a device's unit pot dropped onto it sets its
// source, Ctrl+Z takes the source back; a category added with "Add" and renamed in the name
// field; saved, reopened: pot 7's source and the category are there, no empty pot or label.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <memory>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "support/ListPageTabs.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlCategory.h"
#include "QRBMPLogic/CtrlGlobalControls.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "support/LogCapture.h"

namespace globalcontrols {

// Null while no main window exists. The project is looked up anew on each call instead of being
// kept, so the helpers built on this follow the test through File New and File Open, where the
// active project changes.
Mpd_ns::IMPProject* ActiveProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

// Null without an active project; the waiting loop after File Open relies on that while the
// projects are exchanged.
Mpd_ns::IGlobalData* Global() { return ActiveProject() ? ActiveProject()->GetGlobalData() : nullptr; }

// Serves as contextOf of the categories page: it turns the global data into the block object of
// its categories vector. Null, or an object that is not global data, gives null.
Bo_ns::IBlockObject* CategoriesOf(Bo_ns::IBlockObject* object) {
  auto* global = object ? dynamic_cast<Mpd_ns::IGlobalData*>(object) : nullptr;
  Bo_ns::IBOBaseVector* categories = global ? global->GetCategories() : nullptr;
  return categories ? categories->GetBlockObject() : nullptr;
}

// The global data's row as three list pages.
void RegisterGlobalControlPages() {
  // The three definitions go to the same frame name and so become pages of one frame. The test
  // looks them up by controllerKind rather than by position, because a page of the program's own
  // stands before them.
  Mixplan::TListPageDef pots;
  pots.caption = L"Global Potentiometer";
  pots.name = L"GlobalPots";
  pots.controllerKind = Qrbobjedit::kCtrlTypeGlobalPot;
  // The column order matters to the test, which reads the pot number from column 0 and the source
  // from column 2.
  pots.columns = {{L"ID", 60}, {L"Caption", 200}, {L"Source", 260}};
  Mixplan::RegisterListPage(L"TGlobalControlFrm", std::move(pots));

  Mixplan::TListPageDef labels;
  labels.caption = L"Global Labels";
  labels.name = L"GlobalLabels";
  labels.controllerKind = Qrbobjedit::kCtrlTypeGlobalLabel;
  labels.columns = {{L"ID", 60}, {L"Name", 160}, {L"Value", 160}, {L"Master", 120}, {L"Used by", 200}};
  // This definition brings its own controller factory; the other two name just a kind.
  labels.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(
        new Qrbobjedit::TEditControllerGlobalLabel(container, init));
  };
  Mixplan::RegisterListPage(L"TGlobalControlFrm", std::move(labels));

  Mixplan::TListPageDef categories;
  categories.caption = L"Categories";
  categories.name = L"Categories";
  categories.controllerKind = Qrbobjedit::kCtrlTypeCategory;
  categories.columns = {{L"ID", 60}, {L"Label", 260}};
  categories.buttons = {1, 7, 5, 3, 4};
  categories.contextOf = &CategoriesOf;
  Mixplan::RegisterListPage(L"TGlobalControlFrm", std::move(categories));
}

// Depth-first search by displayed caption, in which a match inside an earlier row wins over a
// later sibling. The recursion stops at depth 3, so rows up to four levels below the first parent
// are found. An invalid index means no match.
QModelIndex FindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Expanding is more than a search step: a row under a collapsed parent has no visual rectangle,
  // and OpenRow could not click it.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = FindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Searches below the tree's first top-level row and clicks the match as a user would, so the frame
// comes through the tree's own selection handling. Null if the row is missing or if the active
// frame is not a list frame.
Mixplan::TListPagesFrm* OpenRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // A row outside the visible part must be scrolled in first, or the centre of its rectangle would
  // lie outside the viewport and the click would miss it.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// Rows count from 0 while pots and labels count from 1, so pot 7 is row 6. The assertion for a
// missing row ends just this helper; the caller carries on after it.
void ClickListRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// An invalid index reads as an empty string, so a missing row and an empty cell look the same
// here.
QString Cell(Mixplan::TListPagesFrm::TPage& page, int row, int column) {
  return page.tree->model()->index(row, column).data(Qt::DisplayRole).toString();
}

// The first pot of the device's own that a global pot takes as its source.
std::unique_ptr<Mpd_ns::TPotID> UnitPotOf(Mpd_ns::IBaseDevice* device, Mpd_ns::IPotID* target) {
  Mpd_ns::IMPProject* project = ActiveProject();
  // The device number is the low byte of the object's ID: an ID of 0x0103 gives 3.
  const auto number = static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID() & 0xFF);
  const std::uint32_t all = 0x03FFFFFF;
  // The same mask and number go to the count and to the lookups below, so that i runs over the
  // same selection.
  const std::uint32_t count = project->CollectPotProviders(all, number);
  auto* accepting = dynamic_cast<Mpd_ns::TPotID*>(target);
  std::unique_ptr<Mpd_ns::TPotID> any;
  for (std::uint32_t i = 0; i < count; ++i) {
    Mpd_ns::IPotProviderID* provider = project->GetPotProvider(all, number, i);
    Mpd_ns::IPotID* first = provider ? provider->GetFirstPotID() : nullptr;
    // The top byte of the pot's value must equal the device number: with number 3, 0x03000012
    // stays and 0x04000012 is skipped. A provider is judged by its first pot alone.
    if (!first || (first->GetValue() >> 24) != number) continue;
    // A new ID is built from the value, so the caller owns the result and does not hold on to the
    // provider's object.
    auto id = std::make_unique<Mpd_ns::TPotID>(first->GetValue());
    id->SetProject(project);
    // Without a usable target each candidate is refused and the function ends with null, which the
    // test asserts against.
    if (!accepting || !accepting->IsAcceptedFrom(id.get())) continue;
    // A pot the list can name is preferred.
    if (id->GetDisplayName(0, true).find(L"(unknown)") == std::wstring::npos) return id;
    // The first accepted pot without a name is kept as the fallback; later ones do not replace it,
    // and a named one still returns at once.
    if (!any) any = std::move(id);
  }
  return any;
}

// Null for a missing pot. A pot without a source still gives an object here, which is why the test
// asks IsAssigned after the undo instead of comparing with null.
Mpd_ns::IPotID* SourceOf(Bo_ns::IBlockObject* pot) {
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(pot);
  return model ? dynamic_cast<Mpd_ns::IPotID*>(model->AsPM()->GetPropertyObject(L"SourcePot")) : nullptr;
}

// Looked up by ID, not by position: pot 7 can be the sole entry of the vector. Null until the pot
// has been made.
Bo_ns::IBlockObject* Pot(std::uint32_t number) {
  return Global() ? Global()->GetGlobalPots()->GetByID(number) : nullptr;
}

// A drag of the pot ID over the pot page's row and its drop there, as the tree hands them on.
bool DropPot(Mixplan::TListPagesFrm::TPage& page, Mpd_ns::TPotID& id, int row,
             Qrbobjedit::TEditControllerMPBOBase& source) {
  Qrbobjedit::TQRBEditCtrlDragObject* drag = source.CreateActionParams(54, nullptr, false, false);
  if (!drag) return false;
  drag->AddSrcObject(id.AsEditObject());
  // The hit object and the target index must name the same row, since the controller is given
  // both.
  drag->AddHitObject(page.controller->GetElementAt(nullptr, static_cast<std::uint32_t>(row)), row);
  drag->TargetIndex = row;
  drag->DragState = Qrbobjedit::eds_Move;
  // The query comes before the drop and decides Accept; a refused drag returns before DoDragDrop,
  // so the project is not touched.
  page.controller->QueryDropHandler(drag);
  if (!drag->Accept) return false;
  page.controller->DoDragDrop(drag, row, row);
  QrbTest::Pump();
  drag->Reset();
  return true;
}

TEST(MixplanGlobalControls, PotSevenTakesADevicePotUndoneACategoryAddedRenamedSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("global.qp9").string());
  // Kept as a plain number outside the run, so it can be compared with the reopened project
  // without using objects of the earlier one.
  std::uint32_t potValue = 0;
  // A failed ASSERT returns from this lambda alone, so the frame class is still reset after the
  // run.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    // Registered once the program is running, so its own page keeps position 0, and before the row
    // is opened, so the frame is built with these pages.
    RegisterGlobalControlPages();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    ASSERT_NE(Global(), nullptr);
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(ActiveProject()->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    // A global pot takes the pots of devices that send logic control.
    Bo_ns::IUndoManager* undo = ActiveProject()->GetUndoManager();
    // The object is saved before its property changes, and the pair of calls around both makes the
    // change one undo step, apart from the later drop.
    undo->BeginEdit();
    undo->SaveObject(device->AsMPO()->AsBO(), L"Set", L"SendLogicControl", L"1");
    device->AsMPO()->AsPM()->SetPropertyUInt32(L"SendLogicControl", 1);
    undo->EndEdit(L"Send logic control");
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    // Keyboard focus takes effect in an active window, and the Ctrl+Z and typing below depend on
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();

    Mixplan::TListPagesFrm* frame = OpenRow(form, QStringLiteral("Global Control"));
    ASSERT_NE(frame, nullptr) << "the global data's row shows the list frame";
    // The program's own "Global Logics" first, then the test's pages; each found by its kind.
    ASSERT_GE(frame->PageCount(), 4u);
    EXPECT_EQ(frame->PageOfKind(Qrbobjedit::kCtrlTypeGlobalLogic), &frame->Page(0));
    Mixplan::TListPagesFrm::TPage* potsPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeGlobalPot);
    ASSERT_NE(potsPage, nullptr);
    Mixplan::TListPagesFrm::TPage& pots = *potsPage;
    QrbTest::Pump();
    ASSERT_NE(pots.controller, nullptr);
    // The rows are numbered places, not objects: 20 are listed while the vector is still empty.
    ASSERT_EQ(pots.tree->model()->rowCount(), 20);
    EXPECT_EQ(Cell(pots, 6, 0), QStringLiteral("7"));
    EXPECT_EQ(Global()->GetGlobalPots()->Size(), 0u);

    // Pot 7 chosen: made in one step.
    ClickListRow(pots, 6);
    ASSERT_NE(Pot(7), nullptr);
    EXPECT_EQ(Global()->GetGlobalPots()->Size(), 1u);
    EXPECT_TRUE(pots.tree->selectionModel()->isRowSelected(6, QModelIndex())) << "the made pot's row shows chosen";
    // Pot 7 must exist by now, because its source object decides which device pots are accepted.
    std::unique_ptr<Mpd_ns::TPotID> id = UnitPotOf(device, SourceOf(Pot(7)));
    ASSERT_NE(id, nullptr) << "a pot of the device's unit";
    potValue = id->GetValue();
    // Stands in as the origin of the drag, without a container of its own; it stays alive for both
    // drops.
    Qrbobjedit::TEditControllerMPBOBase source(nullptr, nullptr);
    source.Initialize();
    // Remembered for comparison: the drop must put a new step on top, and the undo must bring this
    // one back.
    Bo_ns::IUndoStep* beforeDrop = undo->GetLastStep();
    ASSERT_TRUE(DropPot(pots, *id, 6, source));
    ASSERT_NE(SourceOf(Pot(7)), nullptr);
    EXPECT_EQ(SourceOf(Pot(7))->GetValue(), potValue);
    EXPECT_NE(undo->GetLastStep(), beforeDrop);
    EXPECT_FALSE(Cell(pots, 6, 2).isEmpty()) << "the source shows in its column";
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-global-pots.png")));

    // Ctrl+Z takes the source back; dropped again.
    pots.tree->setFocus();
    QTest::keyClick(pots.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // The pot itself survives the undo, because making it and setting its source are separate
    // steps.
    ASSERT_NE(Pot(7), nullptr);
    EXPECT_FALSE(SourceOf(Pot(7))->IsAssigned());
    EXPECT_EQ(undo->GetLastStep(), beforeDrop);
    ClickListRow(pots, 6);
    ASSERT_TRUE(DropPot(pots, *id, 6, source));
    EXPECT_EQ(SourceOf(Pot(7))->GetValue(), potValue);
    // Pot 3 chosen and left: made and removed again.
    ClickListRow(pots, 2);
    EXPECT_NE(Pot(3), nullptr);
    ClickListRow(pots, 6);
    EXPECT_EQ(Pot(3), nullptr) << "left without a source";
    // Pot 7 was left as well while pot 3 was chosen, but it has a source and therefore stays.
    EXPECT_EQ(Global()->GetGlobalPots()->Size(), 1u);

    // The labels: 500 rows, label 10 chosen and left.
    Mixplan::TListPagesFrm::TPage* labelsPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeGlobalLabel);
    ASSERT_NE(labelsPage, nullptr);
    QrbTest::Pump();
    Mixplan::TListPagesFrm::TPage& labels = *labelsPage;
    ASSERT_NE(labels.controller, nullptr);
    EXPECT_EQ(labels.tree->model()->rowCount(), 500);
    ClickListRow(labels, 9);
    EXPECT_EQ(Global()->GetGlobalLabels()->Size(), 1u);
    // Moving on drops the empty label 10 and chooses the next row; clearing the selection then
    // leaves that one too, so the count returns to 0.
    ClickListRow(labels, 10);
    labels.controller->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_EQ(Global()->GetGlobalLabels()->Size(), 0u);

    // A category added with "Add" and renamed in the name field.
    Mixplan::TListPagesFrm::TPage* categoriesPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeCategory);
    ASSERT_NE(categoriesPage, nullptr);
    QrbTest::Pump();
    Mixplan::TListPagesFrm::TPage& categories = *categoriesPage;
    ASSERT_NE(categories.controller, nullptr);
    QPushButton* add = categories.widget->findChild<QPushButton*>(QStringLiteral("BtnECA_ADD"));
    ASSERT_NE(add, nullptr);
    // Brings the button's enabled state up to date now; a click on a disabled button would do
    // nothing.
    categories.binder->Update();
    ASSERT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(Global()->GetCategories()->Size(), 1u);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    ClickListRow(categories, 0);
    categories.label->setFocus();
    // The typed text must replace the present label, not be inserted into it.
    categories.label->selectAll();
    QTest::keyClicks(categories.label, "Drums");
    // Return commits the edit before the model is read.
    QTest::keyClick(categories.label, Qt::Key_Return);
    QrbTest::Pump();
    auto* category = dynamic_cast<Bo_ns::IQRBEditObject*>(Global()->GetCategories()->GetByIndex(0));
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->GetName(), L"Drums");
    EXPECT_EQ(Cell(categories, 0, 1), QStringLiteral("Drums"));
    EXPECT_EQ(Cell(categories, 0, 0),
              QString::number(Global()->GetCategories()->GetByIndex(0)->GetID()));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-global-categories.png")));

    // Saved, a new project, reopened.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // Checked before the project is replaced, so a failed save shows here and not as a failed
    // open.
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    // With a new project in between, the category and the pot found later can come from the file
    // alone.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Waits up to 100 rounds for the loaded categories and stops early once they appear; if they
    // do not, the assertions below fail.
    for (int i = 0; i < 100 && !(Global() && Global()->GetCategories()->Size() > 0); ++i) QrbTest::Pump(20);
    ASSERT_NE(Global(), nullptr);
    ASSERT_EQ(Global()->GetCategories()->Size(), 1u);
    EXPECT_EQ(dynamic_cast<Bo_ns::IQRBEditObject*>(Global()->GetCategories()->GetByIndex(0))->GetName(), L"Drums");
    ASSERT_EQ(Global()->GetGlobalPots()->Size(), 1u) << "no empty pot was stored";
    ASSERT_NE(Pot(7), nullptr);
    EXPECT_EQ(SourceOf(Pot(7))->GetValue(), potValue);
    EXPECT_EQ(Global()->GetGlobalLabels()->Size(), 0u) << "no empty label was stored";
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    // The row is opened again, because the frame must now list the reopened project.
    frame = OpenRow(form, QStringLiteral("Global Control"));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->PageOfKind(Qrbobjedit::kCtrlTypeGlobalPot), nullptr);
    EXPECT_FALSE(Cell(*frame->PageOfKind(Qrbobjedit::kCtrlTypeGlobalPot), 6, 2).isEmpty());
  });
  // The program makes no global control frame: the later cases of this process see none.
  Mixplan::RegisterFrameClass(L"TGlobalControlFrm", Mixplan::TFrameFactory{});
  EXPECT_EQ(exitCode, 0);
  // The capture began before the program started, so this covers the whole run, including saving
  // and loading.
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

}  // namespace globalcontrols
