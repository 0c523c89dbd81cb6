// The virtual keys of a mixer in the running program: the "Virtual Keys" row of "Mixer 1" opens
// the list of virtual keys and the key of the one chosen; "Add" twice, the first chosen, a key
// function given to its key, its row refreshed, Ctrl+Z taking the function back, the project
// saved and opened again with both virtual keys.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlVirtualKey.h"
#include "support/LogCapture.h"

namespace reviewvkp {

using namespace Qrbobjedit;

// Searches depth first and returns the first row whose text equals the caption exactly. A row is
// compared before its children, and the limit on depth lets the search reach five levels below the
// parent. Expanding has a use beyond the search: the levels between parent and match stay open, so
// visualRect gives the callers a real rectangle to click. The parent's own ancestors must be open
// already. An invalid index means that no such row was found.
QModelIndex RvkpFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 4) {
      const QModelIndex found = RvkpFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// The point is in viewport coordinates, so a click at it must go to tree->viewport(), not to the
// tree. Scrolling and pumping come first because visualRect depends on the scroll position at the
// moment of the call. The row counts among the top-level rows.
QPoint RvkpRowPoint(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  tree->scrollTo(index);
  QrbTest::Pump();
  return tree->visualRect(index).center();
}

QString RvkpCell(QTreeView* tree, int row, int column) {
  return tree->model()->data(tree->model()->index(row, column), Qt::DisplayRole).toString();
}

// The catalogue's item-ID provider of a function the key takes, other than its present one.
Bo_ns::IItemIDProvider* RvkpFunction(Mpd_ns::IKey* key, std::uint16_t& id) {
  Keyfunctions_ns::LoadKeyFunctions();
  for (std::uint32_t i = 0; i < 4096; ++i) {
    Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(i, true);
    // A null or unnamed entry ends the catalogue; 4096 bounds the loop should no such entry come.
    if (!info || info->Name.empty()) break;
    // The present function is left out because the test compares before with after: giving the key
    // the function it already has would change neither its ID nor its row text, and the checks on
    // the drop and on the undo could not tell success from nothing done.
    if (info->FunctionID == 0 || info->Nodes.empty() || info->FunctionID == key->GetFunctionID() ||
        !key->IsFunctionAllowed(info->FunctionID))
      continue;
    // The first node alone is tried, and a function whose first node has no provider is passed
    // over. The caller's id is written just before a provider is returned, so it keeps its old
    // value when the result is null.
    Keyfunctions_ns::TKFStructInfo* node = Keyfunctions_ns::GetNode(*info->Nodes.begin());
    if (!node || !node->Definition || !node->Definition->AsItemIDProviding()) continue;
    if (Bo_ns::IItemIDProvider* p = node->Definition->AsItemIDProviding()->GetItemIDProvider()) {
      id = info->FunctionID;
      return p;
    }
  }
  return nullptr;
}

TEST(ReviewVirtualKeysProgram, AddTwiceAssignAFunctionUndoSaveAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  // A failed ASSERT leaves just this lambda, so the exit code and log checks after RunProgram
  // still run. The folders, scripted answers and log capture are declared outside it and outlast
  // the run.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    // Ctrl+Z is sent to the form later on, and Qt fires window shortcuts in the active window, so
    // the test stops here when the form does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();

    QTreeView& view = *form.TreeFrame()->Tree();
    const QModelIndex mixer = RvkpFindRow(view, view.model()->index(0, 0), QStringLiteral("Mixer 1"));
    ASSERT_TRUE(mixer.isValid()) << "the \"Mixer 1\" row";
    const QModelIndex row = RvkpFindRow(view, mixer, QStringLiteral("Virtual Keys"));
    ASSERT_TRUE(row.isValid()) << "the \"Virtual Keys\" row of \"Mixer 1\"";
    view.scrollTo(row);
    QrbTest::Pump();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
    QrbTest::Pump();
    auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr) << "the row opens no list frame";
    ASSERT_EQ(frame->PageCount(), 2u);
    Mixplan::TListPagesFrm::TPage& vkeys = frame->Page(0);
    Mixplan::TListPagesFrm::TPage& keys = frame->Page(1);
    auto* list = dynamic_cast<TEditControllerVirtualKey*>(vkeys.controller);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetCollection(), nullptr);
    Bo_ns::IBOBaseVector* carriers = list->GetCollection()->GetCarrierVector();
    ASSERT_NE(carriers, nullptr);
    // Later counts are relative to this one, so virtual keys already in the sample do not matter:
    // 0 before means 2 expected, 3 before means 5. Being a plain number, it still serves after the
    // project is opened again.
    const std::uint32_t before = carriers->Size();

    QPushButton* add = vkeys.widget->findChild<QPushButton*>(QStringLiteral("AddKeyButton"));
    ASSERT_NE(add, nullptr);
    for (int i = 0; i < 2; ++i) {
      // The binder is updated before the button is looked at, so that the check sees its present
      // state. Qt ignores a click on a disabled button, which would otherwise show up later as a
      // wrong count.
      vkeys.binder->Update();
      ASSERT_TRUE(add->isEnabled()) << i;
      QTest::mouseClick(add, Qt::LeftButton);
      QrbTest::Pump();
    }
    ASSERT_EQ(carriers->Size(), before + 2);
    ASSERT_EQ(vkeys.tree->model()->rowCount(), static_cast<int>(before + 2));

    // From here on row 0 of the tree and index 0 of the carrier vector are taken to be the same
    // virtual key. The click must also hand that carrier to the second page, whose controller
    // receives the drop below.
    QTest::mouseClick(vkeys.tree->viewport(), Qt::LeftButton, {}, RvkpRowPoint(vkeys.tree, 0));
    QrbTest::Pump();
    auto* keyList = dynamic_cast<TEditControllerKeys*>(keys.controller);
    ASSERT_NE(keyList, nullptr);
    Mpd_ns::IKeyCarrier* first = dynamic_cast<Mpd_ns::IKeyCarrier*>(carriers->GetByIndex(0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(keyList->GetKeyCarrier(), nullptr) << "the key page shows no carrier";
    EXPECT_GE(keys.tree->model()->rowCount(), 1) << "the key page lists no key";
    Mpd_ns::IKey* key = first->GetKeyByIndex(0);
    ASSERT_NE(key, nullptr) << "the chosen virtual key has no key";
    std::uint16_t function = 0;
    Bo_ns::IItemIDProvider* provider = RvkpFunction(key, function);
    ASSERT_NE(provider, nullptr);
    const QString rowBefore = RvkpCell(vkeys.tree, 0, 1);

    // The key-function window's drop on the key.
    {
      // No mouse drag takes place. The drag object is filled by hand, with the function's provider
      // as the source and the key as the object hit, and then passed to CanAcceptDrop and
      // HandleDrop in that order. The block ends the lives of drag and entry before events are
      // pumped.
      TQRBEditCtrlDragObject drag(nullptr, keyList);
      Bo_ns::TListObject entry;
      entry.SetItemIDProvider(provider, false);
      drag.SrcObjects().Add(entry);
      drag.AddHitObject(key->AsMPO()->AsEO(), false, 0, nullptr);
      ASSERT_TRUE(keyList->CanAcceptDrop(&drag));
      EXPECT_TRUE(keyList->HandleDrop(&drag));
    }
    QrbTest::Pump();
    // The key is fetched again through its carrier, so the check reads what the carrier holds now
    // and does not rest on the pointer taken before the drop.
    EXPECT_EQ(first->GetKeyByIndex(0)->GetFunctionID(), function);
    const QString rowAfter = RvkpCell(vkeys.tree, 0, 1);
    EXPECT_NE(rowAfter, rowBefore) << "the virtual key's row does not show the function";
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-virtual-keys.png")));

    // A text field with the focus could take Ctrl+Z for its own undo; with the focus in the tree
    // the key reaches the program's action.
    vkeys.tree->setFocus();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    Mpd_ns::IKeyCarrier* again = dynamic_cast<Mpd_ns::IKeyCarrier*>(carriers->GetByIndex(0));
    ASSERT_TRUE(again && again->GetKeyByIndex(0));
    EXPECT_NE(again->GetKeyByIndex(0)->GetFunctionID(), function) << "Ctrl+Z kept the function";
    // One Ctrl+Z must take back one step. The two Adds came earlier, so their virtual keys stay
    // while function and row text return.
    EXPECT_EQ(carriers->Size(), before + 2) << "Ctrl+Z took more than the function";
    EXPECT_EQ(RvkpCell(vkeys.tree, 0, 1), rowBefore);

    // Saved and opened again: both virtual keys are in the reopened project's list.
    const std::wstring file = folders.File("review-virtual-keys.qp9").wstring();
    // The name is queued before the action is triggered, because trigger() runs the connected
    // slots before it returns and the dialog needs its answer by then. The name is pushed once for
    // saving and once for opening.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("review-virtual-keys.qp9")));
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    // Opening replaces the project, so rows, frame and controller are looked up afresh from the
    // tree instead of using the indexes and pointers taken before.
    QTreeView& reopened = *form.TreeFrame()->Tree();
    const QModelIndex mixer2 = RvkpFindRow(reopened, reopened.model()->index(0, 0), QStringLiteral("Mixer 1"));
    ASSERT_TRUE(mixer2.isValid());
    const QModelIndex row2 = RvkpFindRow(reopened, mixer2, QStringLiteral("Virtual Keys"));
    ASSERT_TRUE(row2.isValid());
    reopened.scrollTo(row2);
    QrbTest::Pump();
    QTest::mouseClick(reopened.viewport(), Qt::LeftButton, {}, reopened.visualRect(row2).center());
    QrbTest::Pump();
    auto* frame2 = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame2, nullptr);
    auto* list2 = dynamic_cast<TEditControllerVirtualKey*>(frame2->Page(0).controller);
    ASSERT_TRUE(list2 && list2->GetCollection() && list2->GetCollection()->GetCarrierVector());
    // The function was undone before saving, so the reopened project is judged by its number of
    // virtual keys, in the data and in the rows shown.
    EXPECT_EQ(list2->GetCollection()->GetCarrierVector()->Size(), before + 2);
    EXPECT_EQ(frame2->Page(0).tree->model()->rowCount(), static_cast<int>(before + 2));
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"ERROR"));
}

}  // namespace reviewvkp
