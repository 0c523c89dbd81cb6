// The TFT views in the running program, on a saved project of a sample device: the device's
// "Views" row shows the list of views with the designer of the selected view beside it; "Add
// View" adds a view, Ctrl+Right in the designer moves its selected element one cell, "4:3
// Format" scales the view's elements vertically and Ctrl+Z takes the scale back; saved and
// opened again, the view and the move are there. The grabbed window is saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/CtrlTFTViewElems.h"
#include "QRBMPLogic/CtrlTFTViews.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"

namespace {

using Mixplan::TMPMainForm;

Mpd_ns::IMPProject* TvpProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

Mpd_ns::IBaseDevice* TvpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = TvpProject(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

Bo_ns::IBOBaseVector* TvpViews(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = TvpDevice(form);
  Mpd_ns::ITFTScheme* scheme = device ? device->GetTFTScheme() : nullptr;
  return scheme ? scheme->GetViews() : nullptr;
}

Mpd_ns::TTFTView* TvpView(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* views = TvpViews(form);
  return views && index < views->Size() ? dynamic_cast<Mpd_ns::TTFTView*>(views->GetByIndex(index)) : nullptr;
}

Mpd_ns::TTFTRect TvpRect(Mpd_ns::TTFTView* view) {
  auto* element = view && view->GetControls()->Size() > 0
                      ? dynamic_cast<Mpd_ns::ITFTControl*>(view->GetControls()->GetByIndex(0))
                      : nullptr;
  return element ? element->GetRect(2) : Mpd_ns::TTFTRect{-1, -1, -1, -1};
}

QModelIndex TvpFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = TvpFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

Mixplan::TListPagesFrm* TvpOpenRow(TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = TvpFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

bool TvpClick(Mixplan::TListPagesFrm::TPage& page, const char* action) {
  auto* button = page.widget->findChild<QPushButton*>(QStringLiteral("Btn") + QString::fromLatin1(action));
  if (!button || !button->isVisible()) return false;
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

void TvpClickListRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

}  // namespace

TEST(MixplanTFTViews, AViewAddedItsElementMovedByKeyScaledUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("tftviews.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1200, 820);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    Bo_ns::TUndoManager* undo = TvpProject(form)->GetUndoManager();
    ASSERT_NE(TvpViews(form), nullptr);
    const std::uint32_t viewsBefore = TvpViews(form)->Size();

    // "Views": the list of views and the designer beside it; "Add View" adds one.
    Mixplan::TListPagesFrm* frame = TvpOpenRow(form, QStringLiteral("Views"));
    ASSERT_NE(frame, nullptr) << "the Views row shows its list pages";
    Mixplan::TListPagesFrm::TPage* views = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeTFTViews);
    Mixplan::TListPagesFrm::TPage* elements = frame->PageOfKind(Qrbobjedit::kCtrlTypeTFTViewElems);
    ASSERT_TRUE(views && views->controller && elements && elements->controller);
    EXPECT_EQ(QrbTest::TabOfPage(*frame, *views), QrbTest::TabOfPage(*frame, *elements)) << "on one tab";
    auto* designer = elements->widget->findChild<Qrbmpgl::TTFTConfigCtrl*>(QStringLiteral("TFTDesigner"));
    ASSERT_NE(designer, nullptr);
    EXPECT_TRUE(designer->isVisible());
    ASSERT_TRUE(TvpClick(*views, "ECA_ADDMASTERFULL"));
    ASSERT_EQ(TvpViews(form)->Size(), viewsBefore + 1);
    Mpd_ns::TTFTView* view = TvpView(form, viewsBefore);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetViewType(), 255);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    const int row = views->tree->model()->rowCount() - 1;
    TvpClickListRow(*views, row);
    ASSERT_EQ(views->controller->GetSelectedCount(), 1u);
    EXPECT_EQ(elements->controller->GetContext(), view->AsMPO()->AsBO()) << "the designer shows the new view";
    EXPECT_EQ(designer->GetTFTView(), static_cast<Mpd_ns::ITFTView*>(view));

    // An element of the view, selected in the designer by a click, moved by Ctrl+Right.
    undo->BeginEdit();
    undo->SaveObject(view->GetControls()->GetBlockObject(), L"Add", L"", L"");
    ASSERT_NE(view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{40, 40, 80, 60}, -1), nullptr);
    undo->EndEdit(L"Add TFT View Element");
    elements->controller->UpdateObjectsList();
    QrbTest::Pump();
    const double cell = designer->GetCellWidth() * designer->GetZoom();
    // The first click gives the designer the focus, the second selects.
    QApplication::setActiveWindow(&form);
    QTest::mouseClick(designer, Qt::LeftButton, {}, QPoint(static_cast<int>(50 * cell), static_cast<int>(50 * cell)));
    QrbTest::Pump();
    QTest::mouseClick(designer, Qt::LeftButton, {}, QPoint(static_cast<int>(50 * cell), static_cast<int>(50 * cell)));
    QrbTest::Pump();
    ASSERT_EQ(elements->controller->GetSelectedCount(), 1u)
        << "the click selects the element " << designer->SelectedCount() << " hits " << designer->GetHitList().Count()
        << " focus " << designer->hasFocus() << " size " << designer->width() << "x" << designer->height() << " cell "
        << cell;
    designer->setFocus();
    QTest::keyClick(designer, Qt::Key_Right, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(TvpRect(view), (Mpd_ns::TTFTRect{41, 40, 81, 60})) << "Ctrl+Right moved it one cell";
    Bo_ns::TUndoStep* step = TvpProject(form)->GetUndoManager()->GetLastUndoStep();
    EXPECT_EQ(step ? step->GetName() : std::wstring(), L"Move TFT View Element");

    // "4:3 Format" on the view: vertical values by 5/4; Ctrl+Z takes it back.
    TvpClickListRow(*views, row);
    QAction* scaleUp = nullptr;
    for (QAction* action : views->popup->actions())
      if (action->text() == QStringLiteral("4:3 Format")) scaleUp = action;
    ASSERT_NE(scaleUp, nullptr) << "the list's menu carries the formats";
    views->binder->Update();
    ASSERT_TRUE(scaleUp->isEnabled());
    scaleUp->trigger();
    QrbTest::Pump();
    EXPECT_EQ(TvpRect(view), (Mpd_ns::TTFTRect{41, 50, 81, 75}));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tftviews-scaled.png")));
    QApplication::setActiveWindow(&form);
    views->tree->setFocus();
    QTest::keyClick(views->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(TvpRect(TvpView(form, viewsBefore)), (Mpd_ns::TTFTRect{41, 40, 81, 60})) << "Ctrl+Z took the scale back";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tftviews.png")));

    // Saved and opened again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    for (int i = 0; i < 100 && !TvpDevice(form); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(TvpDevice(form), nullptr);
    ASSERT_EQ(TvpViews(form)->Size(), viewsBefore + 1);
    EXPECT_EQ(TvpRect(TvpView(form, viewsBefore)), (Mpd_ns::TTFTRect{41, 40, 81, 60})) << "the move stays";
    frame = TvpOpenRow(form, QStringLiteral("Views"));
    ASSERT_NE(frame, nullptr);
    views = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeTFTViews);
    ASSERT_TRUE(views && views->controller);
    TvpClickListRow(*views, views->tree->model()->rowCount() - 1);
    QrbTest::Pump();
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tftviews-reopened.png")));
    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}
