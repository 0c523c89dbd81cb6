// A container element's view in the running program, on a saved project of a sample device: on
// the device's "Views" row a container element selected in the designer shows, below it, the
// view its "ViewID" refers to in the preview (a designer control of its own, 300 x 200 at the
// top, centred); the reference changed in one undo step shows the other view once the element is
// selected again, Ctrl+Z the first again; saved and opened again, the referenced view is shown
// again; a reference to no view shows none. The grabbed window is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRect>
#include <QRegion>
#include <QScrollArea>
#include <QTest>
#include <QTreeView>
#include <cstdlib>
#include <string>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/CtrlTFTViewElems.h"
#include "QRBMPLogic/CtrlTFTViews.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"

namespace {

using Mixplan::TMPMainForm;

Mpd_ns::IMPProject* TfpProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// Takes the scheme of the first network device. Without a project, or when that device is no
// IBaseDevice, the result is null, and TfpViews and TfpView pass that null on instead of following
// it.
Mpd_ns::ITFTScheme* TfpScheme(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = TfpProject(form);
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? device->GetTFTScheme() : nullptr;
}

Bo_ns::IBOBaseVector* TfpViews(TMPMainForm& form) {
  Mpd_ns::ITFTScheme* scheme = TfpScheme(form);
  return scheme ? scheme->GetViews() : nullptr;
}

// Looks the view up by index at the moment of the call. The test uses this after an undo or a
// reopening, when pointers taken earlier should not be relied on. An index past the end gives
// null.
Mpd_ns::TTFTView* TfpView(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* views = TfpViews(form);
  return views && index < views->Size() ? dynamic_cast<Mpd_ns::TTFTView*>(views->GetByIndex(index)) : nullptr;
}

// A missing view gives 0, the same value the test later writes into \"ViewID\" for a reference to
// no view.
std::uint32_t TfpViewID(Mpd_ns::TTFTView* view) { return view ? view->AsMPO()->AsBO()->GetID() : 0; }

// The container is the element at index 0 because the test adds it as the first one to its view. A
// view without elements gives null.
Mpd_ns::TTFTControl* TfpContainer(Mpd_ns::TTFTView* view) {
  return view && view->GetControls()->Size() > 0 ? dynamic_cast<Mpd_ns::TTFTControl*>(view->GetControls()->GetByIndex(0))
                                                 : nullptr;
}

// Searches the tree depth first and returns the first row whose caption matches exactly. A row's
// own caption is compared before its children are searched. With depth running from 0 to 3, four
// levels below the starting parent are looked at. Rows that were searched stay expanded.
QModelIndex TfpFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Expanding and then handling events comes before rowCount, so that a branch which fills its
  // children on opening has them when they are counted.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = TfpFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

Mixplan::TListPagesFrm* TfpOpenViews(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = TfpFindRow(view, view.model()->index(0, 0), QStringLiteral("Views"));
  if (!row.isValid()) return nullptr;
  // The row must be scrolled into view first: visualRect below is given in viewport coordinates,
  // and a click on a row outside the viewport would hit nothing.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  // The cast gives null if the click led to another kind of page, which callers take as \"Views\"
  // not opened.
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// The click goes to the viewport and not to the tree, since visualRect is measured there. A row
// that does not exist fails the test and returns without clicking.
void TfpClickListRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  const QModelIndex index = page.tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  QTest::mouseClick(page.tree->viewport(), Qt::LeftButton, {}, page.tree->visualRect(index).center());
  QrbTest::Pump();
}

// Opens "Views", selects the view of the list row and clicks its first element in the designer;
// returns the preview below, null when none is shown.
Qrbmpgl::TTFTConfigCtrl* TfpSelectContainer(TMPMainForm& form, int row, Mixplan::TListPagesFrm::TPage** elementsOut) {
  Mixplan::TListPagesFrm* frame = TfpOpenViews(form);
  if (!frame) return nullptr;
  Mixplan::TListPagesFrm::TPage* views = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeTFTViews);
  Mixplan::TListPagesFrm::TPage* elements = frame->PageOfKind(Qrbobjedit::kCtrlTypeTFTViewElems);
  // Both pages and their controllers are needed below. Leaving here keeps elementsOut as the
  // caller had it; from the next line on it is set, even if null is returned later.
  if (!views || !elements || !views->controller || !elements->controller) return nullptr;
  *elementsOut = elements;
  TfpClickListRow(*views, row);
  // The element list is brought up to date for the view just clicked, before the designer on that
  // page is used.
  elements->controller->UpdateObjectsList();
  QrbTest::Pump();
  auto* designer = elements->widget->findChild<Qrbmpgl::TTFTConfigCtrl*>(QStringLiteral("TFTDesigner"));
  if (!designer) return nullptr;
  // Turns view cells into widget pixels at the current zoom. With cells 2 pixels wide and a zoom
  // of 1.5, cell 20 lies at pixel 60. Cell (20, 20) is inside the container, which the test places
  // from 10 to 50 both ways; moving the container means moving this point.
  const double cell = designer->GetCellWidth() * designer->GetZoom();
  const QPoint at(static_cast<int>(20 * cell), static_cast<int>(20 * cell));
  // The first click gives the designer the focus, the second selects.
  QApplication::setActiveWindow(&form);
  QTest::mouseClick(designer, Qt::LeftButton, {}, at);
  QrbTest::Pump();
  QTest::mouseClick(designer, Qt::LeftButton, {}, at);
  QrbTest::Pump();
  // Makes sure that the clicks really selected one element. A miss ends here, so a preview left
  // over from an earlier selection is not taken for the answer.
  if (elements->controller->GetSelectedCount() != 1) return nullptr;
  // A preview that exists but is hidden does not count, which is why a null result means that none
  // is shown.
  for (auto* control : frame->findChildren<Qrbmpgl::TTFTConfigCtrl*>(QStringLiteral("TFTPreview")))
    if (control->isVisible()) return control;
  return nullptr;
}

// The preview lies inside the window and no parent clips it: a user sees all of it.
void TfpExpectWhollyVisible(TMPMainForm& form, QWidget& preview, const char* where) {
  EXPECT_TRUE(preview.isVisible()) << where;
  // The preview's corner is mapped into the window's coordinates, so it can be compared with the
  // window's own rectangle whatever panels lie between.
  const QRect inWindow(preview.mapTo(&form, QPoint(0, 0)), preview.size());
  EXPECT_TRUE(form.rect().contains(inWindow)) << where << ": the preview lies inside the window";
  const QRegion seen = preview.visibleRegion();
  EXPECT_FALSE(seen.isEmpty()) << where << ": the preview is seen";
  // The bounding rectangle alone is not enough: with one corner covered it would still be the full
  // size, but the region would then need more than one rectangle. Together with the count below,
  // the two checks demand a whole, unbroken area.
  EXPECT_EQ(seen.boundingRect(), preview.rect()) << where << ": the preview is seen whole";
  EXPECT_EQ(seen.rectCount(), 1) << where;
}

}  // namespace

// The steps build on each other: each selection goes through TfpSelectContainer again, because the
// preview is expected to follow a changed reference once the element is selected anew. The ASSERTs
// inside leave the lambda, so the exit code is still checked at the end.
TEST(MixplanTFTPreview, AContainerShowsItsReferencedViewChangedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("tftpreview.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    // The project was built directly through the manager, so the tree is told to show it.
    form.TreeFrame()->Refresh();
    form.resize(1200, 900);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Bo_ns::TUndoManager* undo = TfpProject(form)->GetUndoManager();
    ASSERT_NE(TfpViews(form), nullptr);
    // The number of views the sample already has, and so the index of the first new one. If it had
    // 1, the container's view would be at 1, the two it can refer to at 2 and 3, and the size
    // afterwards 4.
    const std::uint32_t first = TfpViews(form)->Size();

    // Three views: the first holds a container that refers to the second; the second and the
    // third hold a button each, in other places.
    Mpd_ns::ITFTScheme* scheme = TfpScheme(form);
    ASSERT_NE(scheme, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_NE(scheme->AddView(), nullptr) << "each its own undo step";
    ASSERT_EQ(TfpViews(form)->Size(), first + 3);
    Mpd_ns::TTFTView* holder = TfpView(form, first);
    Mpd_ns::TTFTView* second = TfpView(form, first + 1);
    Mpd_ns::TTFTView* third = TfpView(form, first + 2);
    ASSERT_TRUE(holder && second && third);
    // The views exist already, so it is their element lists that are saved, before anything is
    // added to them. The three elements and the reference then make up one step.
    undo->BeginEdit();
    undo->SaveObject(holder->GetControls()->GetBlockObject(), L"Add", L"", L"");
    undo->SaveObject(second->GetControls()->GetBlockObject(), L"Add", L"", L"");
    undo->SaveObject(third->GetControls()->GetBlockObject(), L"Add", L"", L"");
    // The rectangle is given by its edges, so the container spans 10 to 50 both ways.
    // TfpSelectContainer's click at cell 20 depends on that.
    ASSERT_NE(holder->AddControl(Mpd_ns::TFT_ELEM_CONTAINER, Mpd_ns::TTFTRect{10, 10, 50, 50}, -1), nullptr);
    ASSERT_NE(second->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{5, 5, 40, 30}, -1), nullptr);
    ASSERT_NE(third->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{60, 40, 120, 80}, -1), nullptr);
    Mpd_ns::TTFTControl* container = TfpContainer(holder);
    ASSERT_NE(container, nullptr);
    container->SetPropertyUInt32(L"ViewID", TfpViewID(second));
    undo->EndEdit(L"Add TFT View Elements");
    // The file name is queued before the action is triggered, because the scripted dialog needs
    // its answer ready when it opens.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();

    Mixplan::TListPagesFrm::TPage* elements = nullptr;
    // The list row is taken to be the same as the view's index, so the page must list the views in
    // the order of the scheme.
    const int holderRow = static_cast<int>(first);
    Qrbmpgl::TTFTConfigCtrl* preview = TfpSelectContainer(form, holderRow, &elements);
    ASSERT_NE(preview, nullptr) << "the selected container shows a preview below the designer";
    EXPECT_EQ(preview->GetTFTView(), static_cast<Mpd_ns::ITFTView*>(second));
    EXPECT_EQ(preview->size(), QSize(300, 200));
    ASSERT_NE(preview->parentWidget(), nullptr);
    EXPECT_EQ(preview->pos().y(), 0) << "at the top of its panel";
    // The left edge should be half of the spare width: a panel of 500 puts it at 100. One pixel
    // either way is allowed, since an odd spare width such as 101 cannot be halved evenly. A panel
    // no wider than the preview leaves nothing to centre.
    const int panelWidth = preview->parentWidget()->width();
    if (panelWidth > 300) {
      EXPECT_LE(std::abs(preview->pos().x() - (panelWidth - 300) / 2), 1) << "centred";
    }
    TfpExpectWhollyVisible(form, *preview, "at 1200 x 900");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tftpreview.png")));
    // At the program's default window size the editors and the designer share the page: the
    // editors scroll to the preview and show it whole, the designer keeps a usable height.
    form.resize(1100, 750);
    QrbTest::Pump();
    auto* editors = elements->editors ? elements->editors->GetHostFrame() : nullptr;
    ASSERT_NE(editors, nullptr);
    // Scrolls the editors just far enough, with no extra margin, to bring the preview in; the
    // check after it then tells whether it fits there whole.
    editors->ensureWidgetVisible(preview, 0, 0);
    QrbTest::Pump();
    TfpExpectWhollyVisible(form, *preview, "at 1100 x 750");
    if (auto* area = elements->widget->findChild<QWidget*>(QStringLiteral("TFTDesignerArea"))) {
      EXPECT_GE(area->height(), 120) << "the designer keeps its room; the editors "
                                     << editors->height() << ", the page " << elements->widget->height();
    } else {
      ADD_FAILURE() << "no designer area";
    }
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tftpreview-default.png")));
    // Back to the larger size, so that the remaining selections and pictures are made under the
    // same conditions as the first.
    form.resize(1200, 900);
    QrbTest::Pump();

    // The reference changed in one undo step: the third view; Ctrl+Z: the second again.
    undo->BeginEdit();
    // The container is saved before the new ID is written, which gives Ctrl+Z the reference to the
    // second view to return to.
    undo->SaveObject(container->AsMPObject()->AsBO(), L"View", L"ViewID", L"");
    container->SetPropertyUInt32(L"ViewID", TfpViewID(third));
    undo->EndEdit(L"Change Container View");
    QrbTest::Pump();
    preview = TfpSelectContainer(form, holderRow, &elements);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTFTView(), static_cast<Mpd_ns::ITFTView*>(third)) << "the other view";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tftpreview-changed.png")));
    // Here the shortcut is sent to the designer and not to the window, so the designer needs the
    // focus; the undo has to work from there as well.
    QApplication::setActiveWindow(&form);
    auto* designer = elements->widget->findChild<Qrbmpgl::TTFTConfigCtrl*>(QStringLiteral("TFTDesigner"));
    ASSERT_NE(designer, nullptr);
    designer->setFocus();
    QTest::keyClick(designer, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // Reads the reference from the project before the preview is looked at, so a failed undo is
    // not mistaken for a preview that did not follow. The views are fetched by index again.
    ASSERT_EQ(TfpContainer(TfpView(form, first))->GetPropertyUInt32(L"ViewID"), TfpViewID(TfpView(form, first + 1)))
        << "Ctrl+Z took the change back";
    preview = TfpSelectContainer(form, holderRow, &elements);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTFTView(), static_cast<Mpd_ns::ITFTView*>(TfpView(form, first + 1)));

    // Saved once more, so the file holds the state after the undo. The name is queued again, one
    // entry for this dialog.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();

    // Saved and opened again.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Opening may need several rounds of events before the project and its scheme are there. The
    // loop stops as soon as the views can be reached and gives up after 100 rounds; the ASSERT
    // below then reports it.
    for (int i = 0; i < 100 && !TfpViews(form); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(TfpViews(form), nullptr);
    ASSERT_EQ(TfpViews(form)->Size(), first + 3);
    preview = TfpSelectContainer(form, holderRow, &elements);
    ASSERT_NE(preview, nullptr) << "reopened";
    EXPECT_EQ(preview->GetTFTView(), static_cast<Mpd_ns::ITFTView*>(TfpView(form, first + 1)));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tftpreview-reopened.png")));

    // A reference to no view: the preview shows none.
    Mpd_ns::TTFTControl* reopened = TfpContainer(TfpView(form, first));
    ASSERT_NE(reopened, nullptr);
    // The earlier manager belonged to the project open before, so the reopened project is asked
    // for its own.
    undo = TfpProject(form)->GetUndoManager();
    undo->BeginEdit();
    undo->SaveObject(reopened->AsMPObject()->AsBO(), L"View", L"ViewID", L"");
    reopened->SetPropertyUInt32(L"ViewID", 0);
    undo->EndEdit(L"Change Container View");
    QrbTest::Pump();
    preview = TfpSelectContainer(form, holderRow, &elements);
    // The preview control itself is still expected here; what is missing is the view in it. A null
    // from TfpSelectContainer would mean that the selection failed or that no preview is visible.
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTFTView(), nullptr) << "a reference to no view shows none";
    // The scripted boxes would answer a question with No and let the run go on, so the empty list
    // is what proves that none came up.
    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}
