// The TFT views in the running program, on a saved project of a sample device: the device's
// "Views" row shows the list of views with the designer of the selected view beside it; "Add
// View" adds a view, Ctrl+Right in the designer moves its selected element one cell, "4:3
// Format" scales the view's elements vertically and Ctrl+Z takes the scale back; saved and
// opened again, the view and the move are there. The grabbed window is saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <algorithm>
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
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBMPLogic/CtrlItemIDProvider.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlTFTViewElems.h"
#include "QRBMPLogic/CtrlTFTViews.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"

namespace {

using Mixplan::TMPMainForm;

// Asked anew at each use, because FileNew and FileOpen change which project is active.
Mpd_ns::IMPProject* TvpProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// Null means that no project or no fitting first device is there yet; the loops after FileOpen
// poll this until a device appears.
Mpd_ns::IBaseDevice* TvpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = TvpProject(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

Bo_ns::IBOBaseVector* TvpViews(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = TvpDevice(form);
  Mpd_ns::ITFTScheme* scheme = device ? device->GetTFTScheme() : nullptr;
  return scheme ? scheme->GetViews() : nullptr;
}

// The tests pass the number of views counted before an addition, which is the index of the added
// view: with one view before, the new one is at index 1. An index past the end gives null.
Mpd_ns::TTFTView* TvpView(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* views = TvpViews(form);
  return views && index < views->Size() ? dynamic_cast<Mpd_ns::TTFTView*>(views->GetByIndex(index)) : nullptr;
}

// Takes the rectangle of the view's first element. A missing view or element gives -1 in all four
// edges, which matches none of the expected rectangles, so the comparison fails instead of the
// test crashing.
Mpd_ns::TTFTRect TvpRect(Mpd_ns::TTFTView* view) {
  auto* element = view && view->GetControls()->Size() > 0
                      ? dynamic_cast<Mpd_ns::ITFTControl*>(view->GetControls()->GetByIndex(0))
                      : nullptr;
  return element ? element->GetRect(2) : Mpd_ns::TTFTRect{-1, -1, -1, -1};
}

// Searches depth first for a row with exactly this caption and returns the first one met, or an
// invalid index. With depth starting at 0 and recursion allowed below 3, it looks at four levels
// under the given parent.
QModelIndex TvpFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // The parent is expanded and events are run before its rows are counted, so that children filled
  // in on expansion are seen.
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
  // The search starts below the first top-level row, so that row itself is never a match.
  const QModelIndex row = TvpFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // The click point comes from the row's visible rectangle, which lies outside the viewport until
  // the row is scrolled to.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  // Null when the click led to a frame of another kind; callers assert on it.
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// Clicks the page button whose object name is "Btn" followed by the action's name. It returns
// false without clicking when the button is missing, hidden or disabled, so a true result means
// the click was sent.
bool TvpClick(Mixplan::TListPagesFrm::TPage& page, const char* action) {
  auto* button = page.widget->findChild<QPushButton*>(QStringLiteral("Btn") + QString::fromLatin1(action));
  if (!button || !button->isVisible()) return false;
  // The binder refreshes the enabled states first; otherwise the check below could read a state
  // from before the last selection change.
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// Selects by a real mouse click, so the selection takes the path a user's click takes. A failed
// ASSERT leaves only this helper, and the caller's next checks have to notice that nothing was
// selected.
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
  // The box script answers No, but its main use is as a record: the test ends by expecting that no
  // box was shown.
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
    // The name is queued before the action is triggered, because the scripted dialog needs its
    // answer when it opens.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    Bo_ns::TUndoManager* undo = TvpProject(form)->GetUndoManager();
    ASSERT_NE(TvpViews(form), nullptr);
    // Serves both as the expected count less one and as the index of the view about to be added.
    const std::uint32_t viewsBefore = TvpViews(form)->Size();

    // "Views": the list of views and the designer beside it; "Add View" adds one.
    Mixplan::TListPagesFrm* frame = TvpOpenRow(form, QStringLiteral("Views"));
    ASSERT_NE(frame, nullptr) << "the Views row shows its list pages";
    Mixplan::TListPagesFrm::TPage* views = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeTFTViews);
    // The element page is only looked up, not switched to, since it has to share the tab that was
    // just shown.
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
    // The project was saved just above, so the modified state can be put down to "Add View".
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // The new view is expected in the last row of the list.
    const int row = views->tree->model()->rowCount() - 1;
    TvpClickListRow(*views, row);
    ASSERT_EQ(views->controller->GetSelectedCount(), 1u);
    EXPECT_EQ(elements->controller->GetContext(), view->AsMPO()->AsBO()) << "the designer shows the new view";
    EXPECT_EQ(designer->GetTFTView(), static_cast<Mpd_ns::ITFTView*>(view));

    // An element of the view, selected in the designer by a click, moved by Ctrl+Right.
    undo->BeginEdit();
    // The list of controls is saved before the element is added, so the step records it without
    // the new element.
    undo->SaveObject(view->GetControls()->GetBlockObject(), L"Add", L"", L"");
    // The rectangle is given as left, top, right and bottom, so the button is 40 cells wide and 20
    // high.
    ASSERT_NE(view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{40, 40, 80, 60}, -1), nullptr);
    undo->EndEdit(L"Add TFT View Element");
    // The element was added directly to the view and not through the controller, which therefore
    // has to be told to read its objects again.
    elements->controller->UpdateObjectsList();
    QrbTest::Pump();
    // Width of one view cell in widget pixels at the current zoom. The clicks aim at cell (50,
    // 50), inside the button's 40 to 80 by 40 to 60; with a cell of 3 pixels that would be point
    // (150, 150).
    const double cell = designer->GetCellWidth() * designer->GetZoom();
    // The first click gives the designer the focus, the second selects.
    QApplication::setActiveWindow(&form);
    QTest::mouseClick(designer, Qt::LeftButton, {}, QPoint(static_cast<int>(50 * cell), static_cast<int>(50 * cell)));
    QrbTest::Pump();
    QTest::mouseClick(designer, Qt::LeftButton, {}, QPoint(static_cast<int>(50 * cell), static_cast<int>(50 * cell)));
    QrbTest::Pump();
    // Selection depends on focus, size and zoom, so the failure message prints them along with the
    // hit count.
    ASSERT_EQ(elements->controller->GetSelectedCount(), 1u)
        << "the click selects the element " << designer->SelectedCount() << " hits " << designer->GetHitList().Count()
        << " focus " << designer->hasFocus() << " size " << designer->width() << "x" << designer->height() << " cell "
        << cell;
    // The key must arrive at the designer itself, whichever widget had the focus before.
    designer->setFocus();
    QTest::keyClick(designer, Qt::Key_Right, Qt::ControlModifier);
    QrbTest::Pump();
    // Only the left and right edges change, 40 to 41 and 80 to 81, so the element moved and was
    // not resized.
    EXPECT_EQ(TvpRect(view), (Mpd_ns::TTFTRect{41, 40, 81, 60})) << "Ctrl+Right moved it one cell";
    // The step's name shows that the key press was recorded as a move of its own, apart from the
    // addition before it.
    Bo_ns::TUndoStep* step = TvpProject(form)->GetUndoManager()->GetLastUndoStep();
    EXPECT_EQ(step ? step->GetName() : std::wstring(), L"Move TFT View Element");

    // "4:3 Format" on the view: vertical values by 5/4; Ctrl+Z takes it back.
    TvpClickListRow(*views, row);
    QAction* scaleUp = nullptr;
    // The action is found by its caption, so renaming the menu entry breaks the test at the
    // assertion below.
    for (QAction* action : views->popup->actions())
      if (action->text() == QStringLiteral("4:3 Format")) scaleUp = action;
    ASSERT_NE(scaleUp, nullptr) << "the list's menu carries the formats";
    // The menu is not opened here, so the enabled state is brought up to date by hand before it is
    // read.
    views->binder->Update();
    ASSERT_TRUE(scaleUp->isEnabled());
    scaleUp->trigger();
    QrbTest::Pump();
    // The vertical edges grow by 5/4, from 40 to 50 and from 60 to 75, while 41 and 81 stay as
    // they are.
    EXPECT_EQ(TvpRect(view), (Mpd_ns::TTFTRect{41, 50, 81, 75}));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tftviews-scaled.png")));
    QApplication::setActiveWindow(&form);
    // Ctrl+Z is sent to the list of views, which shows that the shortcut also works away from the
    // designer.
    views->tree->setFocus();
    QTest::keyClick(views->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // The view is looked up again by index, since the pointer from before the undo is not relied
    // on.
    EXPECT_EQ(TvpRect(TvpView(form, viewsBefore)), (Mpd_ns::TTFTRect{41, 40, 81, 60})) << "Ctrl+Z took the scale back";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tftviews.png")));

    // Saved and opened again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project replaces the old one, so a device found afterwards comes from the file.
    // Pointers into the old project, such as view and undo, must not be used from here on.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Opening may need several turns of the event loop. This waits up to 100 rounds and stops as
    // soon as a device is there; the assertion below catches the case where none came.
    for (int i = 0; i < 100 && !TvpDevice(form); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(TvpDevice(form), nullptr);
    ASSERT_EQ(TvpViews(form)->Size(), viewsBefore + 1);
    EXPECT_EQ(TvpRect(TvpView(form, viewsBefore)), (Mpd_ns::TTFTRect{41, 40, 81, 60})) << "the move stays";
    // The frame and its page are fetched again, because the earlier ones were obtained for the
    // project that is now closed.
    frame = TvpOpenRow(form, QStringLiteral("Views"));
    ASSERT_NE(frame, nullptr);
    views = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeTFTViews);
    ASSERT_TRUE(views && views->controller);
    TvpClickListRow(*views, views->tree->model()->rowCount() - 1);
    QrbTest::Pump();
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tftviews-reopened.png")));
    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    // The log is read inside the lambda, so it covers the work up to here but not the closing of
    // the program.
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}

namespace {

// A key function of the catalogue as the key-function tree drags it.
Bo_ns::IItemIDProvider* TvpKeyFunction() {
  Keyfunctions_ns::LoadKeyFunctions(false);
  // The loop has no bound of its own; it ends when the catalogue returns no entry or one without a
  // name, and the result is then null.
  for (std::uint32_t i = 0;; ++i) {
    Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(i, true);
    if (!info || info->Name.empty()) return nullptr;
    // Entries with a zero function number or no node cannot serve as a drag source and are passed
    // over.
    if (info->FunctionID == 0 || info->Nodes.empty()) continue;
    Keyfunctions_ns::TKFStructInfo* node = Keyfunctions_ns::GetNode(*info->Nodes.begin());
    Bo_ns::IItemIDProviding* providing = node && node->Definition ? node->Definition->AsItemIDProviding() : nullptr;
    // The first entry with a provider wins; a break anywhere in the chain from node to definition
    // to provider just moves on to the next entry.
    if (Bo_ns::IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr) return provider;
  }
}

QAction* TvpMenuAction(QMenu* menu, const QString& caption) {
  // A null menu is treated as one without actions, so the result is null in that case too.
  for (QAction* action : menu ? menu->actions() : QList<QAction*>())
    if (action->text() == caption) return action;
  return nullptr;
}

}  // namespace

// The designer's menu and shortcuts cut, copy and paste elements; a key function dropped on the
// view goes to the key of the element it makes, shown on the "Keys" page; saved and reopened the
// function stays.
TEST(MixplanTFTViews, TheDesignerCutsCopiesAndPastesAndAKeyFunctionDroppedIsSetOnTheKey) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("tftkeys.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Mixplan::TListPagesFrm* frame = TvpOpenRow(form, QStringLiteral("Views"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* views = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeTFTViews);
    Mixplan::TListPagesFrm::TPage* elements = frame->PageOfKind(Qrbobjedit::kCtrlTypeTFTViewElems);
    // Views, elements and keys belong to the same frame. The drop further down is made on the
    // element page and its effect is then read on the keys page.
    Mixplan::TListPagesFrm::TPage* keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    ASSERT_TRUE(views && elements && elements->controller && keys && keys->controller);
    auto* designer = elements->widget->findChild<Qrbmpgl::TTFTConfigCtrl*>(QStringLiteral("TFTDesigner"));
    ASSERT_NE(designer, nullptr);
    const std::uint32_t viewsBefore = TvpViews(form)->Size();
    ASSERT_TRUE(TvpClick(*views, "ECA_ADDMASTERFULL"));
    TvpClickListRow(*views, views->tree->model()->rowCount() - 1);
    Mpd_ns::TTFTView* view = TvpView(form, viewsBefore);
    // Going on makes sense only if the click changed the element page's context to the new view,
    // since the drop and the paste act on that context.
    ASSERT_TRUE(view && elements->controller->GetContext() == view->AsMPO()->AsBO());
    // Every button of the pages beside the designer shows its whole caption.
    for (Mixplan::TListPagesFrm::TPage* page : {views, elements})
      for (QPushButton* button : page->widget->findChildren<QPushButton*>())
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
            << button->text().toStdString();
    // The element types read as their names.
    Mixplan::TListPagesFrm::TPage* types = frame->PageOfKind(Qrbobjedit::kCtrlItemIDProviderTypeID);
    ASSERT_TRUE(types && types->tree->model()->rowCount() > 2);
    // The captions are collected once and serve three checks: that "Button" is among them, that no
    // raw type identifier shows through, and that the widest one fits the column.
    QStringList captions;
    for (int row = 0; row < types->tree->model()->rowCount(); ++row)
      captions << types->tree->model()->index(row, 0).data().toString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Button"))) << captions.join(QStringLiteral(", ")).toStdString();
    // Joining the captions lets one search find the identifier as part of any row's text.
    EXPECT_FALSE(captions.join(QString()).contains(QStringLiteral("TFT_ELEMENT_TYPE")));
    int widest = 0;
    for (const QString& caption : captions) widest = std::max(widest, types->tree->fontMetrics().horizontalAdvance(caption));
    EXPECT_GE(types->tree->viewport()->width(), widest) << "every caption whole";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tftviews-default-size.png")));

    // A key function dropped on the empty view: a key element whose key takes the function.
    auto* elems = dynamic_cast<Qrbobjedit::TEditControllerTFTViewElems*>(elements->controller);
    ASSERT_NE(elems, nullptr);
    // The function comes from the catalogue and not from the project, so its ID can still be
    // compared after the project has been closed and reopened.
    Bo_ns::IItemIDProvider* function = TvpKeyFunction();
    ASSERT_NE(function, nullptr);
    // The drag is put together by hand in place of a mouse drag from the function tree: one source
    // object that carries the function's provider, and a target position in the view.
    Qrbobjedit::TQRBEditCtrlDragObject* drag = elems->CreateActionParams(1, nullptr, false, false);
    // An empty list object is added first and then given its provider in place through Last.
    drag->SrcObjects().Add(Bo_ns::TListObject());
    drag->SrcObjects().Last().SetItemIDProvider(function, false);
    drag->TargetIndex = 120;
    drag->TargetColumn = 120;
    // As in a real drag, the hover comes first and decides on acceptance; the drop is sent only
    // when Accept was set.
    elems->OnDragOverTFT(drag);
    ASSERT_TRUE(drag->Accept);
    elems->OnDragDropTFT(drag);
    drag->Reset();
    QrbTest::Pump();
    // The view was empty, so the single control at index 0 must be the one made by the drop.
    ASSERT_EQ(view->GetControls()->Size(), 1u);
    auto* made = dynamic_cast<Mpd_ns::ITFTControl*>(view->GetControls()->GetByIndex(0));
    ASSERT_TRUE(made && made->GetKey());
    EXPECT_EQ(made->GetKey()->GetFunctionID(), function->GetID()) << "the key took the dropped function";
    // One row shows that the keys page followed the new element without a further click.
    EXPECT_EQ(keys->tree->model()->rowCount(), 1) << "the Keys page lists the selected element's key";

    // Copy and Paste by the designer's shortcuts, Cut from its menu.
    QApplication::setActiveWindow(&form);
    designer->setFocus();
    // The old selection is cleared first, so that Copy takes exactly the element selected next.
    elems->ClearSelection(true);
    elems->Select(made->AsMPObject()->AsEO(), true);
    QrbTest::Pump();
    QTest::keyClick(designer, Qt::Key_C, Qt::ControlModifier);
    QrbTest::Pump();
    QTest::keyClick(designer, Qt::Key_V, Qt::ControlModifier);
    QrbTest::Pump();
    ASSERT_EQ(view->GetControls()->Size(), 2u) << "Ctrl+C and Ctrl+V in the designer pasted a copy";
    // The paste goes into the view copied from, and the copy is expected behind the original, at
    // index 1.
    auto* copy = dynamic_cast<Mpd_ns::ITFTControl*>(view->GetControls()->GetByIndex(1));
    ASSERT_TRUE(copy && copy->GetKey());
    EXPECT_EQ(copy->GetKey()->GetFunctionID(), function->GetID()) << "the copy carries the function";
    elems->ClearSelection(true);
    elems->Select(copy->AsMPObject()->AsEO(), true);
    QrbTest::Pump();
    const QPoint at(5, 5);
    // The menu event is sent straight to the designer. The position only says where the menu
    // opens; what gets cut is the copy selected above.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, designer->mapToGlobal(at));
    QApplication::sendEvent(designer, &menuEvent);
    QrbTest::Pump();
    ASSERT_TRUE(elements->popup->isVisible()) << "the designer opens the element page's menu";
    QAction* cut = TvpMenuAction(elements->popup, QStringLiteral("Cut"));
    ASSERT_TRUE(cut && cut->isEnabled());
    cut->trigger();
    // Triggering an action from code does not close the menu, so it is closed here before the test
    // goes on.
    elements->popup->close();
    QrbTest::Pump();
    EXPECT_EQ(view->GetControls()->Size(), 2u) << "a cut element stays until it is pasted";
    Bo_ns::TUndoManager* undo = TvpProject(form)->GetUndoManager();
    // Asks for the last step at each call, because the undo list changes between the checks; no
    // step gives an empty name.
    auto lastStep = [undo] {
      Bo_ns::TUndoStep* step = undo->GetLastUndoStep();
      return step ? step->GetName() : std::wstring();
    };
    // Pasted into another view, the cut element moves there.
    ASSERT_TRUE(TvpClick(*views, "ECA_ADDMASTERFULL"));
    TvpClickListRow(*views, views->tree->model()->rowCount() - 1);
    // This is the second view added in this test, hence one index after the first.
    Mpd_ns::TTFTView* other = TvpView(form, viewsBefore + 1);
    ASSERT_TRUE(other && elements->controller->GetContext() == other->AsMPO()->AsBO());
    QApplication::setActiveWindow(&form);
    designer->setFocus();
    QTest::keyClick(designer, Qt::Key_V, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(other->GetControls()->Size(), 1u) << "Ctrl+V pasted the cut element here";
    // The cut takes effect at the paste: the first view goes from two elements to one while the
    // other goes from none to one.
    EXPECT_EQ(view->GetControls()->Size(), 1u) << "and took it from its view";
    // Searching backwards from position 0 can match only at the start, so this tests that the name
    // begins with "Cut/Paste".
    EXPECT_EQ(lastStep().rfind(L"Cut/Paste", 0), 0u) << Platform::ToUtf8(lastStep());
    // Ctrl+X with the designer focused cuts the selection.
    elems->ClearSelection(true);
    elems->Select(dynamic_cast<Mpd_ns::ITFTControl*>(other->GetControls()->GetByIndex(0))->AsMPObject()->AsEO(), true);
    QrbTest::Pump();
    QTest::keyClick(designer, Qt::Key_X, Qt::ControlModifier);
    QrbTest::Pump();
    // The element is still waiting in the clipboard and is not pasted, so this cut has no part in
    // the undo steps counted next.
    EXPECT_EQ(elems->GetEditClipboard()->GetMode(), 5) << "Ctrl+X cut the element";
    EXPECT_EQ(elems->GetEditClipboard()->GetCount(), 1u);
    // Ctrl+Z three times: the move, the second view and the copy go again.
    for (int i = 0; i < 3; ++i) undo->Undo();
    QrbTest::Pump();
    // The three undos run backwards. The first returns the moved element, giving the first view
    // two elements again, the second removes the other view, and the third removes the pasted
    // copy, leaving one view more than at the start with one element in it.
    ASSERT_EQ(TvpViews(form)->Size(), viewsBefore + 1);
    EXPECT_EQ(TvpView(form, viewsBefore)->GetControls()->Size(), 1u);
    // The step now on top is the one from the drop, which shows that the undos stopped just short
    // of the dropped function.
    EXPECT_EQ(lastStep(), L"Set Key FunctionID KeyFunctions");

    // Saved and opened again: the key element keeps the function.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Polls for the device as the file opens, for at most 100 rounds.
    for (int i = 0; i < 100 && !TvpDevice(form); ++i) QrbTest::Pump(20);
    ASSERT_NE(TvpDevice(form), nullptr);
    // The view, the control and the key are all looked up afresh, since the earlier pointers
    // belong to the project that was closed.
    Mpd_ns::TTFTView* reopened = TvpView(form, viewsBefore);
    ASSERT_TRUE(reopened && reopened->GetControls()->Size() == 1u);
    auto* kept = dynamic_cast<Mpd_ns::ITFTControl*>(reopened->GetControls()->GetByIndex(0));
    ASSERT_TRUE(kept && kept->GetKey());
    // The comparison is made on the function's ID, because the reopened key is a new object built
    // from the file.
    EXPECT_EQ(kept->GetKey()->GetFunctionID(), function->GetID());
    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}
