// Object tags and mounting locations as a user reaches them in the running program on a sample
// network device: the general data's "Object Tags" and "Locations" pages, and the
// "Documentation" page of the tool dock that tags whatever a list selects and takes the
// documentation text of a single element. Edits are undone, saved and reopened.
#include <QLabel>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTreeView>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/LocationFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TagEditFrm.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/UnitOptionsFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BString.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
#include "QRBMPLogic/CtrlLocations.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/Ctrlobjgroups.h"
#include "support/SampleNetDevice.h"
#include "support/ThreadCpuClock.h"

namespace independenttagslocations {

using Mixplan::TMPMainForm;

// The condition runs before each pump and once more for the result, so it is evaluated at least
// twice even when it holds at once. Callers rely on this: a condition may assign a captured index
// or pointer, and the value left behind comes from the last evaluation. After 250 pumps of 20 the
// wait gives up and returns what the condition says then.
bool ItlWait(const std::function<bool()>& condition) {
  for (int i = 0; i < 250 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

// The project is fetched on every call and not kept by the helpers, so a project opened or
// replaced meanwhile is picked up. Without an active project the helpers below turn the null into
// their own null or default results.
Mpd_ns::IMPProject* ItlProject(TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject();
}

// Null when there is no project or no tag manager. The vector is the live one: tests keep the
// pointer and watch its size change as tags are added, undone and removed.
Bo_ns::IBOBaseVector* ItlGroups(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = ItlProject(form);
  Bo_ns::IObjectTagManager* manager = project ? project->GetTagManager() : nullptr;
  return manager ? manager->GetGroups() : nullptr;
}

// Null, or an object that cannot be edited, gives an empty string instead of a crash, so the
// helper can also be used inside failure messages, where the object may be the very thing that is
// wrong.
std::wstring ItlName(Bo_ns::IBlockObject* object) {
  auto* edit = object ? dynamic_cast<Bo_ns::IQRBEditObject*>(object) : nullptr;
  return edit ? edit->GetName() : std::wstring();
}

// Takes the project's first network device, which is the one ItlStartProgram adds. Null also when
// the project has no device, which the reopening cases use to tell that their file was loaded.
Mpd_ns::IBaseDevice* ItlHall(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = ItlProject(form);
  Bo_ns::IBOBaseVector* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(0)) : nullptr;
}

// A missing device or unit gives 0xFFFFFFFF, not 0, because the cases read 0 as "placed nowhere".
// A wrong unit ID therefore fails a check for 0 and does not pass by accident.
std::uint32_t ItlLocationOf(TMPMainForm& form, std::uint32_t unitID) {
  Mpd_ns::IBaseDevice* hall = ItlHall(form);
  Mpd_ns::IIOUnit* unit = hall ? hall->GetIOUnit(unitID) : nullptr;
  return unit ? unit->AsMPO()->AsPM()->GetPropertyUInt32(L"LocationID") : 0xFFFFFFFFu;
}

// The first row (depth first, any column from the given one on) whose text is the given one;
// its index in column 0.
QModelIndex ItlRow(QTreeView& view, const QString& text, int column = 0, const QModelIndex& parent = {},
                   int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Expanding on the way down is a lasting side effect: the branches searched stay open. A click
  // on the found row needs this, since a row below a closed parent has no visible rectangle.
  if (parent.isValid()) view.expand(parent);
  for (int row = 0; row < model->rowCount(parent); ++row) {
    // A row's own columns are compared before its children, so a parent wins over a descendant
    // with the same text. Whatever column matched, the index returned is in column 0, which
    // callers must shift themselves to hit another column.
    for (int col = column; col < model->columnCount(parent); ++col)
      if (model->data(model->index(row, col, parent), Qt::DisplayRole).toString() == text) return model->index(row, 0, parent);
    // The depth starts at 0 for the top rows, so five levels are searched, 0 to 4. A row deeper
    // than that is reported as not found.
    if (depth < 4) {
      const QModelIndex below = ItlRow(view, text, column, model->index(row, 0, parent), depth + 1);
      if (below.isValid()) return below;
    }
  }
  return {};
}

// All rows of the view, those below others counted too.
int ItlAllRows(QTreeView& view, const QModelIndex& parent = {}) {
  int rows = 0;
  for (int row = 0; row < view.model()->rowCount(parent); ++row) {
    // Each row counts as one plus everything below it: two top rows, the first with three
    // children, give (1 + 3) + 1 = 5. Rows that merely group others are part of the total, so it
    // can exceed the number of units listed.
    const QModelIndex index = view.model()->index(row, 0, parent);
    if (view.model()->hasChildren(index)) view.expand(index);
    rows += 1 + ItlAllRows(view, index);
  }
  return rows;
}

// The colour dialog answered with one colour, for the time of a case.
class ItlColourAnswer final : public Qrbobjedit::IQRBColorChooser {
 public:
  // The chooser installed before is read first and then replaced, so the destructor can put it
  // back. The object must stay alive while a colour may be asked for, because only its address is
  // registered.
  explicit ItlColourAnswer(std::int32_t colour) : colour_(colour), previous_(Qrbobjedit::GetObjGroupsColorChooser()) {
    Qrbobjedit::SetObjGroupsColorChooser(this);
  }
  ~ItlColourAnswer() { Qrbobjedit::SetObjGroupsColorChooser(previous_); }
  bool ChooseColor(std::int32_t& colour) override {
    // Counts the calls, so a case can tell one click that asks once from a click handled several
    // times. Returning true reports the colour as accepted.
    ++asked;
    colour = colour_;
    return true;
  }
  int asked = 0;

 private:
  std::int32_t colour_;
  Qrbobjedit::IQRBColorChooser* previous_;
};

void ItlClick(QTreeView& view, const QModelIndex& index, Qt::KeyboardModifiers modifiers = {}) {
  // A fatal assertion leaves only this helper and not the test that called it. After an invalid
  // index the caller carries on without the click, so its next check usually fails as well; the
  // first failure is the one to read.
  ASSERT_TRUE(index.isValid());
  // Scrolling and pumping come before the rectangle is taken, as a row outside the visible area
  // would give a point the viewport does not show. The click goes to the viewport because
  // visualRect is in its coordinates.
  view.scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.visualRect(index).center());
  QrbTest::Pump();
}

void ItlPress(QPushButton* button) {
  ASSERT_NE(button, nullptr);
  // Pending events are handled before the enabled state is read, so an update still under way can
  // settle first. The wait then matters because a disabled button ignores the mouse, and the
  // missing effect would look like a fault of the action behind it.
  QrbTest::Pump(100);
  ASSERT_TRUE(ItlWait([&] { return button->isEnabled(); })) << button->objectName().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// Types the text over the edit's whole text and commits it with Enter.
void ItlTypeAndEnter(QLineEdit* edit, const QString& text) {
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QrbTest::Pump();
  // The selected old text is replaced by the first key typed. An empty text types no key at all,
  // so this helper cannot be used to clear an edit.
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
  QrbTest::Pump();
}

// Types the text over the edit's whole text and leaves the edit for the other widget.
void ItlTypeAndLeave(QLineEdit* edit, const QString& text, QWidget* next) {
  ASSERT_NE(edit, nullptr);
  // A widget has the focus only while its window is active, so the window is activated first.
  // Without that the edit would never report the focus, and leaving it would send no focus-out
  // event to commit the text.
  QApplication::setActiveWindow(edit->window());
  edit->activateWindow();
  edit->setFocus();
  QrbTest::Pump();
  ASSERT_TRUE(ItlWait([&] { return edit->hasFocus(); }));
  edit->selectAll();
  QTest::keyClicks(edit, text);
  next->setFocus();
  QrbTest::Pump();
  // Waiting until the focus is really gone makes sure the commit on leaving has been triggered
  // before the caller compares names.
  ASSERT_TRUE(ItlWait([&] { return !edit->hasFocus(); }));
}

void ItlUndo(TMPMainForm& form) {
  // The key goes to the main form and not to the widget with the focus. Callers first move the
  // focus to a tree, because a text edit has an undo of its own on the same keys.
  QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump(50);
}

QString ItlUndoText(TMPMainForm& form) { return form.Action("ActnUndo")->text(); }

// Null unless the active frame holds the general data's tab bar. ItlGeneralPage uses that as its
// test of whether the general data still has to be opened.
QTabBar* ItlGeneralTabs(TMPMainForm& form) {
  Mixplan::TBaseFrame* active = form.GetActiveFrame();
  return active ? active->findChild<QTabBar*>(QStringLiteral("GeneralSettingTabControl")) : nullptr;
}

// The general data's row in the project tree, then its page of the caption.
template <class TPage>
TPage* ItlGeneralPage(TMPMainForm& form, const QString& caption) {
  QTreeView& tree = *form.TreeFrame()->Tree();
  // The project tree is touched only when the general data is not already showing. Going from one
  // of its pages to another is therefore a pure tab change, which the cases that leave and show a
  // page repeatedly depend on.
  if (!ItlGeneralTabs(form)) {
    const QModelIndex general = ItlRow(tree, QStringLiteral("General"));
    if (!general.isValid()) return nullptr;
    tree.setCurrentIndex(general);
    ItlWait([&] { return ItlGeneralTabs(form) != nullptr; });
  }
  QTabBar* tabs = ItlGeneralTabs(form);
  if (!tabs) return nullptr;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == caption) tabs->setCurrentIndex(i);
  TPage* page = nullptr;
  // The page is looked up afresh on each try, since it may appear only after the tab change.
  // Existing is not enough: a page can be present but hidden behind another tab, so it must be
  // visible too.
  ItlWait([&] {
    page = form.GetActiveFrame() ? form.GetActiveFrame()->findChild<TPage*>() : nullptr;
    return page && page->isVisible();
  });
  // The check is repeated because the wait may have run out with a hidden page still in the
  // pointer. Callers then get null, and a widget they could not click is not handed out.
  return page && page->isVisible() ? page : nullptr;
}

// The I/O configuration of the first device with the AIO-8 ("Hall stage") selected.
Mixplan::TIOConfigFrm* ItlShowStage(TMPMainForm& form) {
  Mixplan::TTreeFrm* tree = form.TreeFrame();
  const QModelIndex overview = ItlRow(*tree->Tree(), QStringLiteral("I/O Overview"));
  if (!overview.isValid()) return nullptr;
  tree->Tree()->setCurrentIndex(overview);
  Mixplan::TIOConfigFrm* frame = nullptr;
  // The frame is assigned within the condition, so a try that finds another kind of active frame
  // sets it back to null. The null check below thus also covers the wait running out on the wrong
  // frame.
  ItlWait([&] { return (frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame())) && frame->isVisible(); });
  if (!frame) return nullptr;
  const QModelIndex stage = ItlRow(*frame->VST_CTRL_UNITB, QStringLiteral("Hall stage"));
  if (!stage.isValid()) return nullptr;
  ItlClick(*frame->VST_CTRL_UNITB, stage);
  // The options panel and the signal list follow the unit's selection with a delay. More than two
  // rows are awaited because the callers click signals from index 1 upwards, and the first of
  // these cases uses index 2.
  ItlWait([&] { return frame->UnitOptions() && frame->UnitOptions()->isVisible() && frame->VST_CTRL_SIGNALS->model()->rowCount() > 2; });
  return frame;
}

// Null for an object that cannot carry tags and for one whose tag is absent, so callers that poll
// for a group must check the pointer before asking it.
Bo_ns::IObjectTag* ItlTag(Bo_ns::IBlockObject* object) {
  auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(object);
  return taggable ? taggable->AssignObjectTag(false) : nullptr;
}

// No tag and an empty description both come back as an empty string; a check against this cannot
// tell the two apart.
std::wstring ItlDescription(Bo_ns::IBlockObject* object) {
  Bo_ns::IObjectTag* tag = ItlTag(object);
  return tag ? tag->GetDescription()->GetText() : std::wstring();
}

// The row of the tag tree whose caption column names the group.
QModelIndex ItlGroupRow(QTreeView& tree, const QString& caption) {
  // Only the top level is searched, so a tagged object of the same name below a group is never
  // taken for the group. The caption is read from column 1 but the index returned is in column 0,
  // where the check state lives.
  QAbstractItemModel* model = tree.model();
  for (int row = 0; row < model->rowCount(); ++row)
    if (model->index(row, 1).data().toString() == caption) return model->index(row, 0);
  return {};
}

void ItlStartProgram(TMPMainForm& form) {
  // The device is added straight to the project data, behind the tree's back, which is why the
  // tree is refreshed before the form is shown. If adding fails, the assertion ends this helper
  // only and the case goes on with a form that was not shown.
  ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall"), nullptr);
  form.TreeFrame()->Refresh();
  form.resize(1300, 800);
  form.show();
  QrbTest::Pump();
}

// The cases switch this to index 1 to bring up "Documentation" before they click its rows, because
// a page behind another tab has no visible rows to hit.
QTabWidget* ItlDock(TMPMainForm& form) { return form.findChild<QTabWidget*>(QStringLiteral("ToolWndPageCtrl")); }

}  // namespace independenttagslocations

using namespace independenttagslocations;

// A tag named on "Object Tags" (the label undone and named again), ticked for one signal of the
// AIO-8 on "Documentation" with a text typed; saved and reopened, the group's row lists the signal
// and selecting that row makes the project tree show it.
TEST(IndependentTagsLocations, ATaggedSignalIsSavedAndItsTagRowStillLeadsToItAfterReopening) {
  // The folders object spans both program runs of the case: the second run opens the file that the
  // first one saved there.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("tagged.qp9").string());
  // Only plain values cross from the first run to the second. Pointers to the signal or the tag
  // belong to the first run's project and mean nothing after reopening, so the name and the ID
  // stand for them.
  std::wstring signalName;
  std::uint32_t groupID = 0;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ItlStartProgram(form);
              ASSERT_NE(form.TagEditFrame(), nullptr);
              auto* tags = ItlGeneralPage<Mixplan::TTObjectTagFrm>(form, QStringLiteral("Object Tags"));
              ASSERT_NE(tags, nullptr);
              Bo_ns::IBOBaseVector* groups = ItlGroups(form);
              ASSERT_NE(groups, nullptr);
              // A new tag is expected at the end of the vector, so the old size is also its index:
              // with three tags before, the new one is the fourth, at index 3.
              const std::uint32_t before = groups->Size();
              // The popup menu's "Add".
              ASSERT_TRUE(ItlWait([&] { return tags->mnuAdd->isEnabled(); }));
              // Triggering a disabled action does nothing in Qt, so without the wait above a menu
              // not yet updated would show up as a missing tag.
              tags->mnuAdd->trigger();
              QrbTest::Pump(50);
              ASSERT_EQ(groups->Size(), before + 1);
              Bo_ns::IBlockObject* group = groups->GetByIndex(before);
              // Kept before the tag is renamed, so that the undo can be checked against the exact
              // name it has to restore.
              const std::wstring defaultName = ItlName(group);
              ASSERT_TRUE(ItlWait([&] { return tags->Panel1->isEnabled(); })) << "the new tag is selected";
              ItlTypeAndEnter(tags->TagLabel, QStringLiteral("Studio A"));
              ASSERT_EQ(ItlName(group), L"Studio A") << "Enter in the label edit names the tag";
              EXPECT_TRUE(ItlUndoText(form).startsWith(QStringLiteral("Undo: "))) << ItlUndoText(form).toStdString();
              // With the focus still in the label edit, Ctrl+Z could be taken as the edit's own
              // text undo and not as the project's.
              tags->VSTTags->setFocus();
              ItlUndo(form);
              // An unchanged count shows that adding and naming are two undo steps. Were they one,
              // this undo would take the whole tag away and the count would fall back to its
              // start.
              ASSERT_EQ(groups->Size(), before + 1) << "only the label is undone";
              EXPECT_EQ(ItlName(groups->GetByIndex(before)), defaultName);
              // Read again from the vector, so that the lines below do not depend on the undo
              // having kept the same object.
              group = groups->GetByIndex(before);
              // The undo may leave no tag selected, which closes the editor panel. Then the row is
              // selected by hand, under the default name the undo has just restored.
              if (!ItlWait([&] { return tags->Panel1->isEnabled(); }))
                ItlClick(*tags->VSTTags, ItlGroupRow(*tags->VSTTags, QString::fromStdWString(defaultName)));
              ItlTypeAndEnter(tags->TagLabel, QStringLiteral("Studio A"));
              ASSERT_EQ(ItlName(group), L"Studio A");
              // The ID is what a signal's tag refers to, so the second run can check the
              // membership without relying on the caption. It is narrowed to 8 bits wherever
              // HasGroup is asked, as that is the type it is asked with.
              groupID = group->GetID();

              // One signal of the AIO-8 on "Documentation": ticked and documented.
              Mixplan::TIOConfigFrm* io = ItlShowStage(form);
              ASSERT_NE(io, nullptr);
              ItlDock(form)->setCurrentIndex(1);
              Mixplan::TTagEditFrm* documentation = form.TagEditFrame();
              ItlClick(*io->VST_CTRL_SIGNALS, io->VST_CTRL_SIGNALS->model()->index(2, 0));
              ASSERT_TRUE(ItlWait([&] { return documentation->Controller()->HasSingleTaggedObject(); }));
              // The controller holds its objects under another interface. The cast gives the block
              // object, whose address is later compared with what the navigator reports.
              auto* signal = dynamic_cast<Bo_ns::IBlockObject*>(documentation->Controller()->TagObjects().front());
              ASSERT_NE(signal, nullptr);
              signalName = ItlName(signal);
              EXPECT_EQ(documentation->GroupBox1->title(), QStringLiteral("Tag the element '%1':").arg(QString::fromStdWString(signalName)));
              QModelIndex studio;
              ASSERT_TRUE(ItlWait([&] { return (studio = ItlGroupRow(*documentation->Tree, QStringLiteral("Studio A"))).isValid(); }));
              EXPECT_EQ(studio.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
              // The tick is set through the model, as the view's own check box does it, without
              // depending on where the box is drawn. The return value is not used: what counts is
              // the tag reaching the signal, which is awaited next.
              documentation->Tree->model()->setData(studio, Qt::Checked, Qt::CheckStateRole);
              ASSERT_TRUE(ItlWait([&] { Bo_ns::IObjectTag* tag = ItlTag(signal); return tag && tag->HasGroup(static_cast<std::uint8_t>(groupID)); }));
              // The row is looked up again on each try, because a plain model index does not
              // survive changes to the model, and ticking adds a row below this one.
              EXPECT_TRUE(ItlWait([&] { return ItlGroupRow(*documentation->Tree, QStringLiteral("Studio A")).data(Qt::CheckStateRole).toInt() == int(Qt::Checked); }));
              documentation->Memo1->setFocus();
              QTest::keyClicks(documentation->Memo1, QStringLiteral("Lectern mic"));
              // Compared without a wait and with the focus still in the text box: typing alone
              // must bring the text into the signal, not leaving the box.
              EXPECT_EQ(ItlDescription(signal), L"Lectern mic");
              EXPECT_TRUE(ItlUndoText(form).startsWith(QStringLiteral("Undo: "))) << ItlUndoText(form).toStdString();
              EXPECT_TRUE(ItlWait([&] { return form.StatusPanelText(1) == QStringLiteral("Project modified"); }))
                  << form.StatusPanelText(1).toStdString();
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-tags-documentation.png")));
              // The tag row below the group leads to the signal already in this session.
              {
                const QModelIndex groupRow = ItlGroupRow(*documentation->Tree, QStringLiteral("Studio A"));
                ASSERT_TRUE(groupRow.isValid());
                // The group is opened before its child is clicked, since a row under a closed
                // parent has no rectangle for the mouse.
                documentation->Tree->expand(groupRow);
                EXPECT_TRUE(ItlWait([&] { return documentation->Tree->model()->rowCount(groupRow) == 1; }))
                    << "the ticked signal is not listed below its tag: " << documentation->Tree->model()->rowCount(groupRow) << " rows";
                if (documentation->Tree->model()->rowCount(groupRow) == 1) {
                  // Decision: the rows are clicked on their caption; the middle of a group row's first
                  // column is its check box, and a click there clears the tag just ticked.
                  ItlClick(*documentation->Tree, groupRow.siblingAtColumn(1));
                  ItlClick(*documentation->Tree, documentation->Tree->model()->index(0, 1, groupRow));
                  Qrbobjedit::IQRBAppNavigate* navigator = form.App()->GetAppNavigate();
                  ASSERT_NE(navigator, nullptr);
                  // The comparison is by address, so another object with the same name does not
                  // pass. The names appear only in the failure message.
                  EXPECT_TRUE(ItlWait([&] { return navigator->GetNavigationObject(106, false, false) == signal; }))
                      << "before saving, the project tree was asked for \""
                      << Platform::ToUtf8(ItlName(navigator->GetNavigationObject(106, false, false))) << "\"";
                }
              }
              // The file name has to be queued before the action is triggered, because the dialog
              // that asks for it runs inside that call.
              dialogs.names.push_back(file);
              form.Action("FileSaveAs")->trigger();
              QrbTest::Pump(50);
            }),
            0);
  // An assertion that fails inside the lambda ends only the lambda, and the program may still
  // finish with 0. An empty name means the first run stopped before reaching the signal, so a
  // second run would have nothing to check.
  ASSERT_FALSE(signalName.empty());

  // The saved file is passed as the program's argument. ItlStartProgram is deliberately not used
  // here, as it would add a second sample device next to the loaded one.
  ASSERT_EQ(QrbTest::RunProgram({Platform::ToUtf8(file)}, [&](TMPMainForm& form) {
              form.resize(1300, 800);
              form.show();
              QrbTest::Pump();
              ASSERT_NE(ItlHall(form), nullptr) << "the saved project is open";
              Mixplan::TTagEditFrm* documentation = form.TagEditFrame();
              ASSERT_NE(documentation, nullptr);
              ItlDock(form)->setCurrentIndex(1);
              QTreeView& tagRows = *documentation->Tree;
              QModelIndex studio;
              ASSERT_TRUE(ItlWait([&] { return (studio = ItlGroupRow(tagRows, QStringLiteral("Studio A"))).isValid(); }))
                  << "the tag is listed after reopening";
              tagRows.expand(studio);
              ASSERT_TRUE(ItlWait([&] { return tagRows.model()->rowCount(studio) == 1; })) << "one object carries the tag";
              const QModelIndex row = tagRows.model()->index(0, 0, studio);
              // Both columns are joined, so the check holds whichever of them carries the signal's
              // name.
              const QString rowText = row.data().toString() + tagRows.model()->index(0, 1, studio).data().toString();
              EXPECT_TRUE(rowText.contains(QString::fromStdWString(signalName))) << rowText.toStdString();
              // The inner call fetches the group at the top level by its row, the outer one that
              // group's first child. This goes past the view to the object itself, and it relies
              // on the controller and the tree having the same row order.
              auto* rowObject = dynamic_cast<Bo_ns::IBlockObject*>(documentation->Controller()->GetElementAt(
                  documentation->Controller()->GetElementAt(nullptr, static_cast<std::uint32_t>(studio.row())), 0));
              ASSERT_NE(rowObject, nullptr);
              EXPECT_EQ(ItlName(rowObject), signalName);
              EXPECT_EQ(ItlDescription(rowObject), L"Lectern mic") << "the text was saved";
              Bo_ns::IObjectTag* tag = ItlTag(rowObject);
              ASSERT_NE(tag, nullptr);
              EXPECT_TRUE(tag->HasGroup(static_cast<std::uint8_t>(groupID)));

              // The tag rows can be used while something is tagged: the signal selected in the
              // I/O configuration, then the group's row and the tag row below it; the project
              // tree is asked for the signal and shows its device's I/O page.
              Mixplan::TIOConfigFrm* io = ItlShowStage(form);
              ASSERT_NE(io, nullptr);
              // The signal is found by its name and not by the row used in the first run, so the
              // check does not depend on the list order after loading.
              ItlClick(*io->VST_CTRL_SIGNALS, ItlRow(*io->VST_CTRL_SIGNALS, QString::fromStdWString(signalName)));
              ASSERT_TRUE(ItlWait([&] { return documentation->Tree->isEnabled(); })) << documentation->GroupBox1->title().toStdString();
              EXPECT_EQ(documentation->Memo1->toPlainText(), QStringLiteral("Lectern mic"));
              QTreeView& projectTree = *form.TreeFrame()->Tree();
              // Selecting the signal may have rebuilt the tag tree, so the earlier index is not
              // reused.
              studio = ItlGroupRow(tagRows, QStringLiteral("Studio A"));
              ASSERT_TRUE(studio.isValid());
              tagRows.expand(studio);
              ASSERT_TRUE(ItlWait([&] { return tagRows.model()->rowCount(studio) == 1; }));
              // Decision: clicked on the captions, not on the group's check box (see above).
              ItlClick(tagRows, studio.siblingAtColumn(1));
              ItlClick(tagRows, tagRows.model()->index(0, 1, studio));
              Qrbobjedit::IQRBAppNavigate* navigator = form.App()->GetAppNavigate();
              ASSERT_NE(navigator, nullptr);
              EXPECT_TRUE(ItlWait([&] { return navigator->GetNavigationObject(106, false, false) == rowObject; }))
                  << "the project tree was asked for \"" << Platform::ToUtf8(ItlName(navigator->GetNavigationObject(106, false, false)))
                  << "\", not the tagged signal";
              // Walks from the current row to the root and puts each parent in front: row B below
              // row A gives "A/B/". The device's name may therefore stand at any level of the
              // path.
              std::string path;
              for (QModelIndex at = projectTree.currentIndex(); at.isValid(); at = at.parent())
                path = at.data().toString().toStdString() + "/" + path;
              EXPECT_NE(path.find("Hall"), std::string::npos) << path;
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-tags-reopened.png")));
            }),
            0);
}

// What "Documentation" shows for each selection of the I/O configuration's lists: one signal its
// name and its own text (kept per signal, the caret where the user types), three signals their
// number with the text box off and one tick for all, the unit row nothing to tag.
TEST(IndependentTagsLocations, TheDocumentationPageFollowsEachSelectionOfTheSignalList) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ItlStartProgram(form);
              auto* tags = ItlGeneralPage<Mixplan::TTObjectTagFrm>(form, QStringLiteral("Object Tags"));
              ASSERT_NE(tags, nullptr);
              ItlPress(tags->btnAdd);
              ASSERT_TRUE(ItlWait([&] { return tags->Panel1->isEnabled(); }));
              ItlTypeAndEnter(tags->TagLabel, QStringLiteral("Spares"));
              Bo_ns::IBOBaseVector* groups = ItlGroups(form);
              Bo_ns::IBlockObject* spares = nullptr;
              // Looked up by name, so the case does not depend on where Add places a new tag among
              // those already there.
              for (std::uint32_t i = 0; i < groups->Size(); ++i)
                if (ItlName(groups->GetByIndex(i)) == L"Spares") spares = groups->GetByIndex(i);
              ASSERT_NE(spares, nullptr);
              const auto sparesID = static_cast<std::uint8_t>(spares->GetID());

              Mixplan::TIOConfigFrm* io = ItlShowStage(form);
              ASSERT_NE(io, nullptr);
              ItlDock(form)->setCurrentIndex(1);
              Mixplan::TTagEditFrm* documentation = form.TagEditFrame();
              Qrbobjedit::TEditControllerObjGroups* tagger = documentation->Controller();
              QTreeView& signalRows = *io->VST_CTRL_SIGNALS;
              // The list opens with its first row current: rows 1 to 3 are chosen.
              ASSERT_GE(signalRows.model()->rowCount(), 4);

              // One signal after the other: each its caption and its own text.
              std::vector<Bo_ns::IBlockObject*> signalObjects;
              // The third signal gets no text on purpose: the box must come up empty for it even
              // though the signal before it has one.
              const QString texts[] = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QString()};
              for (int row = 0; row < 3; ++row) {
                ItlClick(signalRows, signalRows.model()->index(row + 1, 0));
                // Requiring an object other than the previous one is what makes this a wait. For
                // the second row the condition "one object is tagged" still holds from the first,
                // so by itself it would pass before the page has followed the click.
                ASSERT_TRUE(ItlWait([&] {
                  return tagger->HasSingleTaggedObject() &&
                         (signalObjects.empty() || dynamic_cast<Bo_ns::IBlockObject*>(tagger->TagObjects().front()) != signalObjects.back());
                })) << "row " << row;
                auto* signal = dynamic_cast<Bo_ns::IBlockObject*>(tagger->TagObjects().front());
                signalObjects.push_back(signal);
                EXPECT_EQ(documentation->GroupBox1->title(),
                          QStringLiteral("Tag the element '%1':").arg(QString::fromStdWString(ItlName(signal))));
                EXPECT_TRUE(documentation->Tree->isEnabled());
                EXPECT_TRUE(documentation->GroupBox2->isEnabled());
                EXPECT_TRUE(documentation->Memo1->toPlainText().isEmpty()) << "row " << row << ": no text yet";
                if (texts[row].isEmpty()) continue;
                documentation->Memo1->setFocus();
                QTest::keyClicks(documentation->Memo1, texts[row]);
                EXPECT_EQ(ItlDescription(signal), texts[row].toStdWString());
              }
              ASSERT_EQ(signalObjects.size(), 3u);
              ASSERT_NE(signalObjects[0], signalObjects[1]);

              // Back to the first signal: its text is shown; typed in the middle, the caret stays.
              ItlClick(signalRows, signalRows.model()->index(1, 0));
              ASSERT_TRUE(ItlWait([&] { return documentation->Memo1->toPlainText() == QStringLiteral("Alpha"); }))
                  << documentation->Memo1->toPlainText().toStdString();
              documentation->Memo1->setFocus();
              QTextCursor cursor = documentation->Memo1->textCursor();
              // "Alpha" with the caret at 2 is "Al|pha"; typing XY gives "AlXYpha" with the caret
              // at 4. If the page wrote the text back into the box after the X, the caret would
              // jump to the start and the Y would land in front, as "YAlXpha".
              cursor.setPosition(2);
              documentation->Memo1->setTextCursor(cursor);
              QTest::keyClicks(documentation->Memo1, QStringLiteral("XY"));
              EXPECT_EQ(documentation->Memo1->toPlainText(), QStringLiteral("AlXYpha"));
              EXPECT_EQ(ItlDescription(signalObjects[0]), L"AlXYpha");
              EXPECT_EQ(documentation->Memo1->textCursor().position(), 4);
              EXPECT_EQ(ItlDescription(signalObjects[1]), L"Beta") << "the other signal keeps its own text";

              // Three signals: their number, no text box, one tick tags all three.
              ItlClick(signalRows, signalRows.model()->index(2, 0), Qt::ControlModifier);
              ItlClick(signalRows, signalRows.model()->index(3, 0), Qt::ControlModifier);
              ASSERT_TRUE(ItlWait([&] { return documentation->GroupBox1->title() == QStringLiteral("Tag 3 elements"); }))
                  << documentation->GroupBox1->title().toStdString();
              EXPECT_EQ(tagger->TagObjects().size(), 3u);
              EXPECT_TRUE(documentation->Tree->isEnabled());
              EXPECT_FALSE(documentation->GroupBox2->isEnabled());
              EXPECT_FALSE(documentation->Memo1->isEnabled());
              QModelIndex box;
              // Expected and not asserted, so that a missing row is reported while the tick for
              // several signals can still be tried on another tag.
              EXPECT_TRUE(ItlWait([&] { return (box = ItlGroupRow(*documentation->Tree, QStringLiteral("Spares"))).isValid(); }))
                  << documentation->Tree->model()->rowCount() << " rows for " << ItlGroups(form)->Size() << " tags, the first "
                  << documentation->Tree->model()->index(0, 1).data().toString().toStdString();
              // Ticked with a tag the list does show when the new one is missing.
              std::uint8_t tickedID = sparesID;
              if (!box.isValid() && documentation->Tree->model()->rowCount() > 0) {
                // Falls back to the first row shown. Its caption is traced back to the tag's ID,
                // because the check below asks the signals about an ID and the row offers only
                // text. If nothing matches, the ID stays that of "Spares".
                box = documentation->Tree->model()->index(0, 0);
                const std::wstring caption = documentation->Tree->model()->index(0, 1).data().toString().toStdWString();
                for (std::uint32_t i = 0; i < groups->Size(); ++i)
                  if (ItlName(groups->GetByIndex(i)) == caption) tickedID = static_cast<std::uint8_t>(groups->GetByIndex(i)->GetID());
              }
              // With an empty tag list there is nothing to tick, so the whole tick and undo part
              // is passed over and the case goes on to the unit row.
              if (box.isValid()) {
              documentation->Tree->model()->setData(box, Qt::Checked, Qt::CheckStateRole);
              // Reads the project data and not the tree's check box, so it shows that each signal
              // has the group itself. A signal without a tag counts as not carrying it.
              auto carries = [&](Bo_ns::IBlockObject* signal) {
                Bo_ns::IObjectTag* tag = ItlTag(signal);
                return tag && tag->HasGroup(tickedID);
              };
              ASSERT_TRUE(ItlWait([&] { return carries(signalObjects[0]) && carries(signalObjects[1]) && carries(signalObjects[2]); }))
                  << carries(signalObjects[0]) << carries(signalObjects[1]) << carries(signalObjects[2]);
              // One step takes the tick back from all three.
              const QString tickStep = ItlUndoText(form);
              documentation->Tree->setFocus();
              ItlUndo(form);
              EXPECT_TRUE(ItlWait([&] { return !carries(signalObjects[0]) && !carries(signalObjects[1]) && !carries(signalObjects[2]); }))
                  << carries(signalObjects[0]) << carries(signalObjects[1]) << carries(signalObjects[2]) << " after \""
                  << tickStep.toStdString() << "\", next \"" << ItlUndoText(form).toStdString() << "\"";
              // The text was typed before the tick. If it were gone, the undo would have reached
              // further back than the one step.
              EXPECT_EQ(ItlDescription(signalObjects[0]), L"AlXYpha") << "the undo step was the tick's only";
              }

              // The unit row: neither the unit nor its owners carry tags.
              ItlClick(*io->VST_CTRL_UNITB, ItlRow(*io->VST_CTRL_UNITB, QStringLiteral("Hall stage")));
              ASSERT_TRUE(ItlWait([&] { return documentation->GroupBox1->title() == QStringLiteral("Tagging not supported"); }))
                  << documentation->GroupBox1->title().toStdString();
              EXPECT_FALSE(tagger->HasTaggedObjects());
              EXPECT_FALSE(documentation->Tree->isEnabled());
              EXPECT_FALSE(documentation->GroupBox2->isEnabled());
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-tags-unit-row.png")));
            }),
            0);
}

// "Object Tags": the page's caption, the selected tag's label and colour (white and a closed
// editor without one), the colour dialog, removing; the page enabled twice, one Add is one tag.
TEST(IndependentTagsLocations, TheObjectTagsPageEditsTheSelectedTagAndAddsOneTagPerClick) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ItlStartProgram(form);
              auto* tags = ItlGeneralPage<Mixplan::TTObjectTagFrm>(form, QStringLiteral("Object Tags"));
              ASSERT_NE(tags, nullptr);
              EXPECT_EQ(tags->GetFrameCaption(), tags->Controller()->GetName());
              EXPECT_EQ(tags->btnAdd->text(), QStringLiteral("Add"));
              EXPECT_EQ(tags->btnRemove->text(), QStringLiteral("Remove"));
              EXPECT_EQ(tags->btnColor->text(), QStringLiteral("Color..."));
              Bo_ns::IBOBaseVector* groups = ItlGroups(form);
              ASSERT_NE(groups, nullptr);

              // The page left and shown again twice: one Add, one tag; the menu's Add, one more.
              QTabBar* tabs = ItlGeneralTabs(form);
              ASSERT_NE(tabs, nullptr);
              // Showing a page again must not hook up its buttons a second time. If each showing
              // added another connection, a single click would add several tags, and the count
              // further down would reveal it.
              for (int i = 0; i < 2; ++i) {
                ASSERT_NE(ItlGeneralPage<Mixplan::TLocationFrm>(form, QStringLiteral("Locations")), nullptr);
                tags = ItlGeneralPage<Mixplan::TTObjectTagFrm>(form, QStringLiteral("Object Tags"));
                ASSERT_NE(tags, nullptr);
              }
              // The same check by the direct route: the frame's disable and enable calls are made
              // in pairs, without a tab change in between, and end with the frame enabled.
              for (int i = 0; i < 2; ++i) {
                form.GetActiveFrame()->DisableFrame();
                form.GetActiveFrame()->EnableFrame();
              }
              tags = ItlGeneralPage<Mixplan::TTObjectTagFrm>(form, QStringLiteral("Object Tags"));
              ASSERT_NE(tags, nullptr);
              // Counted only after the page has been shown repeatedly, so the difference measures
              // exactly one click.
              const std::uint32_t before = groups->Size();
              ItlPress(tags->btnAdd);
              EXPECT_EQ(groups->Size(), before + 1) << "one click on Add";
              ASSERT_TRUE(ItlWait([&] { return tags->mnuAdd->isEnabled(); }));
              tags->mnuAdd->trigger();
              QrbTest::Pump(50);
              EXPECT_EQ(groups->Size(), before + 2) << "one Add of the menu";
              ASSERT_GE(groups->Size(), 2u);

              // A tag selected: its label, the editor open; a colour chosen shows in the label.
              QTreeView& rows = *tags->VSTTags;
              // Rows are found by the tag's name, because the tree's order need not be the
              // vector's. The name is kept as a value, so it still works when the tag itself is
              // gone.
              const QString first = QString::fromStdWString(ItlName(groups->GetByIndex(0)));
              ItlClick(rows, ItlGroupRow(rows, first));
              ASSERT_TRUE(ItlWait([&] { return tags->Panel1->isEnabled(); }));
              EXPECT_EQ(tags->TagLabel->text(), first);
              EXPECT_TRUE(tags->btnColor->isEnabled());
              const QRgb green = qRgb(0x40, 0xC0, 0x40);  // the same in either byte order
              // Stays installed until the end of the run, so pressing the colour button is
              // answered at once and no dialog waits for a user.
              ItlColourAnswer answer(0x40C040);
              ItlPress(tags->btnColor);
              EXPECT_EQ(answer.asked, 1);
              ASSERT_TRUE(ItlWait([&] {
                // The mask leaves the three colour bytes and ignores the top byte, which may hold
                // something else.
                auto* group = dynamic_cast<Bo_ns::IObjectGroup*>(groups->GetByIndex(0));
                return group && (group->GetColor() & 0xFFFFFF) == 0x40C040;
              })) << "the colour chosen is the tag's";
              auto labelColour = [&] {
                // Samples the edit as painted, 6 pixels from the right edge at half height, where
                // a short left-aligned text does not reach: for an image of 200 by 24 that is the
                // point (194, 12). The mask drops the alpha byte, so 0xFF40C040 compares as
                // 0x40C040.
                QImage image = tags->TagLabel->grab().toImage();
                return image.pixel(image.width() - 6, image.height() / 2) & 0xFFFFFF;
              };
              // Shown again from the selection: the label takes the tag's colour.
              const QString second = QString::fromStdWString(ItlName(groups->GetByIndex(1)));
              // The other tag has to be seen in the label before going back. Otherwise the wait
              // for the first name would pass on the text still standing there, and nothing would
              // have been shown anew.
              ItlClick(rows, ItlGroupRow(rows, second));
              ASSERT_TRUE(ItlWait([&] { return tags->TagLabel->text() == second; }));
              ItlClick(rows, ItlGroupRow(rows, first));
              ASSERT_TRUE(ItlWait([&] { return tags->TagLabel->text() == first; }));
              EXPECT_TRUE(ItlWait([&] { return labelColour() == (green & 0xFFFFFF); }))
                  << std::hex << labelColour();

              // No tag selected: white, empty and closed.
              ItlClick(rows, ItlGroupRow(rows, first), Qt::ControlModifier);
              ASSERT_TRUE(ItlWait([&] { return tags->Controller()->GetSelectedCount() == 0; }));
              EXPECT_TRUE(ItlWait([&] { return !tags->Panel1->isEnabled(); }));
              EXPECT_FALSE(tags->TagLabel->isEnabled());
              EXPECT_TRUE(ItlWait([&] { return labelColour() == 0xFFFFFFu; })) << std::hex << labelColour();

              // The selected tag removed.
              ItlClick(rows, ItlGroupRow(rows, second));
              ASSERT_TRUE(ItlWait([&] { return tags->Panel1->isEnabled(); }));
              const std::uint32_t count = groups->Size();
              ItlPress(tags->btnRemove);
              EXPECT_EQ(groups->Size(), count - 1);
              bool left = false;
              // The smaller count alone does not tell which tag went, so all remaining names are
              // searched for the removed one.
              for (std::uint32_t i = 0; i < groups->Size(); ++i) left = left || ItlName(groups->GetByIndex(i)) == second.toStdWString();
              EXPECT_FALSE(left) << "the selected tag is the one removed";
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-tags-page.png")));
            }),
            0);
}

// "Locations": captions, one location per Add after the page was shown twice, names taken on
// leaving the label, the first of two selected edited, the unit lists by the parts' options,
// a fader module placed and taken back, the selected location removed.
TEST(IndependentTagsLocations, TheLocationsPageEditsLocationsAndMovesOnlyPlaceableUnits) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ItlStartProgram(form);
              auto* page = ItlGeneralPage<Mixplan::TLocationFrm>(form, QStringLiteral("Locations"));
              ASSERT_NE(page, nullptr);
              EXPECT_EQ(page->GetFrameCaption(), L"Location Manager");
              EXPECT_EQ(page->GroupBoxLDList->title(), QStringLiteral("Locations"));
              EXPECT_EQ(page->GroupBoxLNDetail->title(), QStringLiteral("Edit Location"));
              EXPECT_EQ(page->Label1->text(), QStringLiteral("Label:"));
              EXPECT_EQ(page->Label2->text(), QStringLiteral("Edit Unit Locations"));
              EXPECT_FALSE(page->GroupBoxLNDetail->isEnabled()) << "no location";
              // The page is left for its neighbour and shown again, so that connections made on
              // each showing would make one Add produce more than one location.
              for (int i = 0; i < 2; ++i) {
                ASSERT_NE(ItlGeneralPage<Mixplan::TTObjectTagFrm>(form, QStringLiteral("Object Tags")), nullptr);
                page = ItlGeneralPage<Mixplan::TLocationFrm>(form, QStringLiteral("Locations"));
                ASSERT_NE(page, nullptr);
              }
              for (int i = 0; i < 2; ++i) {
                form.GetActiveFrame()->DisableFrame();
                form.GetActiveFrame()->EnableFrame();
              }
              page = ItlGeneralPage<Mixplan::TLocationFrm>(form, QStringLiteral("Locations"));
              ASSERT_NE(page, nullptr);
              // The project starts without locations, so the sizes below are absolute numbers and
              // not differences. The editor being closed above rests on the same fact.
              Bo_ns::IBOBaseVector* names = ItlProject(form)->GetLocationNames();
              ASSERT_NE(names, nullptr);
              ItlPress(page->btnAdd);
              ASSERT_EQ(names->Size(), 1u) << "one click on Add";
              ASSERT_TRUE(ItlWait([&] { return page->mnuAdd->isEnabled(); }));
              page->mnuAdd->trigger();
              QrbTest::Pump(50);
              ASSERT_EQ(names->Size(), 2u) << "one Add of the menu";

              // Named on leaving the label edit.
              QTreeView& list = *page->Locations;
              ASSERT_TRUE(ItlWait([&] { return list.model()->rowCount() == 2; }));
              const QString racks[] = {QStringLiteral("Rack 1"), QStringLiteral("Rack 2")};
              for (int row = 0; row < 2; ++row) {
                ItlClick(list, list.model()->index(row, 0));
                ASSERT_TRUE(ItlWait([&] { return page->GroupBoxLNDetail->isEnabled(); }));
                const std::wstring shown = page->LocationLabel->text().toStdWString();
                // Either name is accepted, as the rows need not be in the vector's order. It still
                // excludes an empty label or one left over from something else.
                EXPECT_TRUE(shown == ItlName(names->GetByIndex(0)) || shown == ItlName(names->GetByIndex(1))) << Platform::ToUtf8(shown);
                // The list takes the focus because it is on the same page: leaving the label must
                // be enough to name the location, without Enter.
                ItlTypeAndLeave(page->LocationLabel, racks[row], page->Locations);
              }
              bool named[2] = {false, false};
              for (std::uint32_t i = 0; i < names->Size(); ++i)
                for (int r = 0; r < 2; ++r) named[r] = named[r] || ItlName(names->GetByIndex(i)) == racks[r].toStdWString();
              // Renaming could have moved a row or hit the same location twice. Finding both names
              // shows that each location got its own, and the choice of IDs below depends on it.
              ASSERT_TRUE(named[0] && named[1]) << Platform::ToUtf8(ItlName(names->GetByIndex(0))) << ", "
                                                << Platform::ToUtf8(ItlName(names->GetByIndex(1)));
              std::uint32_t rack1 = 0, rack2 = 0;
              // The conditional picks the variable to assign. With two locations and both names
              // confirmed above, whatever is not "Rack 1" must be "Rack 2".
              for (std::uint32_t i = 0; i < names->Size(); ++i)
                (ItlName(names->GetByIndex(i)) == L"Rack 1" ? rack1 : rack2) = names->GetByIndex(i)->GetID();

              // Two selected: the first one is edited.
              const QModelIndex rack1Row = ItlRow(list, QStringLiteral("Rack 1"));
              const QModelIndex rack2Row = ItlRow(list, QStringLiteral("Rack 2"));
              ASSERT_TRUE(rack1Row.isValid() && rack2Row.isValid());
              // The plain click leaves "Rack 1" as the only selection and the Ctrl click adds
              // "Rack 2". The label must stay with the first of them and not follow the last
              // click.
              ItlClick(list, rack1Row);
              ItlClick(list, rack2Row, Qt::ControlModifier);
              EXPECT_TRUE(ItlWait([&] { return page->LocationController()->GetSelectedCount() == 2; }))
                  << page->LocationController()->GetSelectedCount() << " selected, the view's selection mode " << int(list.selectionMode())
                  << ", rows selected " << list.selectionModel()->selectedRows().size();
              // If the selection did not become two, the label says nothing about this rule, and a
              // second failure would only mislead.
              if (page->LocationController()->GetSelectedCount() == 2) {
                EXPECT_EQ(page->LocationLabel->text(), QStringLiteral("Rack 1"));
              }
              EXPECT_TRUE(page->GroupBoxLNDetail->isEnabled());

              // The unit lists: the frame's part offers no place, a fader module's panel does.
              ItlClick(list, rack1Row);
              ASSERT_TRUE(ItlWait([&] { return page->LocationController()->GetSelectedCount() == 1 && page->LocationLabel->text() == QStringLiteral("Rack 1"); }));
              ASSERT_TRUE(ItlWait([&] { return ItlRow(*page->VSTUnlocated, QStringLiteral("Hall fader A")).isValid(); }))
                  << "a module placed by its panel option alone";
              EXPECT_TRUE(ItlRow(*page->VSTUnlocated, QStringLiteral("Hall stage")).isValid());
              EXPECT_TRUE(ItlRow(*page->VSTUnlocated, QStringLiteral("Hall centre")).isValid());
              EXPECT_FALSE(ItlRow(*page->VSTUnlocated, QStringLiteral("Hall frame")).isValid()) << "the frame has no place";
              // The frame is looked for in both lists: missing from the unplaced units alone could
              // also mean that it already has a place.
              EXPECT_FALSE(ItlRow(*page->VSTLocated, QStringLiteral("Hall frame")).isValid());
              EXPECT_FALSE(ItlRow(*page->VSTLocated, QStringLiteral("Hall fader A")).isValid());

              // Fader A placed at "Rack 1": it moves across and names the rack.
              ItlClick(*page->VSTUnlocated, ItlRow(*page->VSTUnlocated, QStringLiteral("Hall fader A")));
              ItlPress(page->btnAssign);
              // Read at once from the unit's property, since the assignment is part of the click.
              // Only the two lists are given time to follow.
              EXPECT_EQ(ItlLocationOf(form, 21), rack1);
              EXPECT_TRUE(ItlWait([&] { return ItlRow(*page->VSTLocated, QStringLiteral("Hall fader A")).isValid(); }));
              EXPECT_FALSE(ItlRow(*page->VSTUnlocated, QStringLiteral("Hall fader A")).isValid());
              // Unit 22 was not selected, so its 0 shows that assigning does not take the whole
              // unplaced list along.
              EXPECT_EQ(ItlLocationOf(form, 22), 0u) << "only the selected unit";
              // Rack 2 has none of it.
              ItlClick(list, ItlRow(list, QStringLiteral("Rack 2")));
              ASSERT_TRUE(ItlWait([&] { return page->LocationLabel->text() == QStringLiteral("Rack 2"); }));
              // The located list shows the units of the selected location only. A unit placed
              // elsewhere is thus in neither list here: not at this rack, and no longer free.
              EXPECT_TRUE(ItlWait([&] { return !ItlRow(*page->VSTLocated, QStringLiteral("Hall fader A")).isValid(); }));
              EXPECT_FALSE(ItlRow(*page->VSTUnlocated, QStringLiteral("Hall fader A")).isValid());
              // Ctrl+Z takes the placing back.
              page->Locations->setFocus();
              // The focus was moved to the list just before, and "Rack 2" is still selected. The
              // unit must return to the free ones although the rack it leaves is not the one being
              // shown.
              ItlUndo(form);
              EXPECT_EQ(ItlLocationOf(form, 21), 0u);
              EXPECT_TRUE(ItlWait([&] { return ItlRow(*page->VSTUnlocated, QStringLiteral("Hall fader A")).isValid(); }));

              // The selected location removed, then the last one: nothing is edited.
              ASSERT_EQ(page->LocationLabel->text(), QStringLiteral("Rack 2"));
              ItlPress(page->btnRemove);
              ASSERT_EQ(names->Size(), 1u);
              EXPECT_EQ(ItlName(names->GetByIndex(0)), L"Rack 1") << "the selected one is removed";
              ItlClick(list, ItlRow(list, QStringLiteral("Rack 1")));
              ASSERT_TRUE(ItlWait([&] { return page->LocationLabel->text() == QStringLiteral("Rack 1"); }));
              ItlPress(page->btnRemove);
              ASSERT_EQ(names->Size(), 0u);
              EXPECT_TRUE(ItlWait([&] { return !page->GroupBoxLNDetail->isEnabled(); }));
              EXPECT_TRUE(page->LocationLabel->text().isEmpty()) << page->LocationLabel->text().toStdString();
              // With no location left there is no target to assign to, so the button must be
              // closed even though free units remain.
              EXPECT_FALSE(page->btnAssign->isEnabled());
              (void)rack2;
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-locations-page.png")));
            }),
            0);
}

// The AIO-8 placed at "Rack 1": its "Mounting Location" in the I/O configuration names the rack;
// Ctrl+Z takes it back, placed again it is saved and reopened with its place.
TEST(IndependentTagsLocations, APlacedUnitShowsItsMountingLocationAndKeepsItWhenReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("placed.qp9").string());
  // Set in the first run and compared in the second: the ID must survive saving, because the unit
  // refers to its location by that number.
  std::uint32_t rack = 0;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ItlStartProgram(form);
              auto* page = ItlGeneralPage<Mixplan::TLocationFrm>(form, QStringLiteral("Locations"));
              ASSERT_NE(page, nullptr);
              Bo_ns::IBOBaseVector* names = ItlProject(form)->GetLocationNames();
              ItlPress(page->btnAdd);
              ASSERT_EQ(names->Size(), 1u);
              ASSERT_TRUE(ItlWait([&] { return page->GroupBoxLNDetail->isEnabled(); }));
              ItlTypeAndEnter(page->LocationLabel, QStringLiteral("Rack 1"));
              ASSERT_EQ(ItlName(names->GetByIndex(0)), L"Rack 1");
              rack = names->GetByIndex(0)->GetID();
              // The page is captured by reference, so the second use works on the pointer fetched
              // again after the I/O configuration was shown. A failed assertion inside leaves only
              // this lambda; the check of the unit's location after each call catches that.
              auto place = [&] {
                QModelIndex stage;
                ASSERT_TRUE(ItlWait([&] { return (stage = ItlRow(*page->VSTUnlocated, QStringLiteral("Hall stage"))).isValid(); }));
                ItlClick(*page->VSTUnlocated, stage);
                ItlPress(page->btnAssign);
              };
              place();
              // Unit 10 is the one listed as "Hall stage", the same unit that ItlShowStage selects
              // in the I/O configuration.
              ASSERT_EQ(ItlLocationOf(form, 10), rack);

              Mixplan::TIOConfigFrm* io = ItlShowStage(form);
              ASSERT_NE(io, nullptr);
              QComboBox* mounting = io->UnitOptions()->cbLocation;
              ASSERT_NE(mounting, nullptr);
              EXPECT_TRUE(ItlWait([&] { return mounting->currentText() == QStringLiteral("Rack 1"); }))
                  << mounting->currentText().toStdString();
              // The focus goes to the unit list before Ctrl+Z, away from the combo box and other
              // editors of the panel.
              io->VST_CTRL_UNITB->setFocus();
              ItlUndo(form);
              EXPECT_EQ(ItlLocationOf(form, 10), 0u) << "Ctrl+Z takes the placing back";
              // Only the rack's name must be gone. What the box shows for a unit without a place
              // is left open here.
              EXPECT_TRUE(ItlWait([&] { return mounting->currentText() != QStringLiteral("Rack 1"); }))
                  << mounting->currentText().toStdString();

              page = ItlGeneralPage<Mixplan::TLocationFrm>(form, QStringLiteral("Locations"));
              ASSERT_NE(page, nullptr);
              // Coming back to the page may leave no location selected, and assigning needs one.
              // The project has a single location, so row 0 is the right one.
              if (page->LocationController()->GetSelectedCount() == 0) ItlClick(*page->Locations, page->Locations->model()->index(0, 0));
              ASSERT_TRUE(ItlWait([&] { return page->GroupBoxLNDetail->isEnabled(); }));
              place();
              ASSERT_EQ(ItlLocationOf(form, 10), rack);
              dialogs.names.push_back(file);
              form.Action("FileSaveAs")->trigger();
              QrbTest::Pump(50);
            }),
            0);

  ASSERT_EQ(QrbTest::RunProgram({Platform::ToUtf8(file)}, [&](TMPMainForm& form) {
              form.resize(1300, 800);
              form.show();
              QrbTest::Pump();
              ASSERT_NE(ItlHall(form), nullptr) << "the saved project is open";
              // Checked on the data before any page is opened, so a failure here points to saving
              // or loading and not to the display.
              EXPECT_EQ(ItlLocationOf(form, 10), rack);
              Mixplan::TIOConfigFrm* io = ItlShowStage(form);
              ASSERT_NE(io, nullptr);
              EXPECT_TRUE(ItlWait([&] { return io->UnitOptions()->cbLocation->currentText() == QStringLiteral("Rack 1"); }))
                  << io->UnitOptions()->cbLocation->currentText().toStdString();
              auto* page = ItlGeneralPage<Mixplan::TLocationFrm>(form, QStringLiteral("Locations"));
              ASSERT_NE(page, nullptr);
              const QModelIndex rackRow = ItlRow(*page->Locations, QStringLiteral("Rack 1"));
              ASSERT_TRUE(rackRow.isValid()) << "the location was saved";
              ItlClick(*page->Locations, rackRow);
              EXPECT_TRUE(ItlWait([&] { return ItlRow(*page->VSTLocated, QStringLiteral("Hall stage")).isValid(); }))
                  << "the AIO-8 is listed at its place";
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-locations-reopened.png")));
            }),
            0);
}

// Costs on a device of 500 AIO-8 units: 1,000 of their signals tagged at once, and the
// "Locations" page shown with its 500 and more placeable units; the least of five runs of
// the main thread's own time.
TEST(IndependentTagsLocations, TaggingAThousandSignalsAndShowingFiveHundredPlaceableUnitsStayUnderATenthOfASecond) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              // Adds the device itself and not through ItlStartProgram, because the device is
              // needed to insert units and the tree should be refreshed only once, after all of
              // them are in.
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall");
              ASSERT_NE(device, nullptr);
              // The IDs 100 to 599 give 500 units and stay clear of the sample device's own units
              // that the other cases address, such as 10, 21 and 22.
              for (std::uint32_t id = 100; id < 600; ++id) ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, id), nullptr);
              std::vector<Bo_ns::IBlockObject*> signalObjects;
              // Ends at 1,000 signals or at the first ID without a unit, whichever comes first.
              // The inner loop has the same limit, so a unit that passes the mark is cut off there
              // and the total is exact. The units must supply at least two signals each on
              // average.
              for (std::uint32_t id = 100; signalObjects.size() < 1000 && device->GetIOUnit(id); ++id) {
                Bo_ns::TObjectsList list(nullptr, L"ItlSignals");
                device->GetIOUnit(id)->ListPortSignals(0, 0x80000001u, list);
                for (std::uint32_t i = 0; i < list.Count() && signalObjects.size() < 1000; ++i)
                  if (Bo_ns::IBlockObject* signal = list.GetItem(i).GetBlockObject()) signalObjects.push_back(signal);
              }
              ASSERT_EQ(signalObjects.size(), 1000u);
              form.TreeFrame()->Refresh();
              form.resize(1300, 800);
              form.show();
              QrbTest::Pump();
              Qrbobjedit::TEditControllerObjGroups* tagger = form.TagEditFrame()->Controller();
              ItlDock(form)->setCurrentIndex(1);
              // A start value far above any real measurement, so the first run always replaces it.
              long long best = 1 << 30;
              for (int run = 0; run < 5; ++run) {
                // Each run starts from an empty set, and the events this causes are handled before
                // the clock starts. Otherwise clearing would be charged to tagging, or later runs
                // would find the objects already set.
                tagger->ClearTaggedObjects();
                QApplication::processEvents();
                const auto start = QrbTest::ThreadCpuClock::now();
                tagger->SetTaggedObjects(signalObjects);
                // Handled inside the measured span, so that work the controller or the page puts
                // off to the event loop is counted too.
                QApplication::processEvents();
                // The least of the runs is kept, as outside influences can only add time. The
                // clock covers this thread alone: waiting and work on other threads do not show up
                // in it.
                best = std::min(best, QrbTest::CpuMsSince(start));
              }
              EXPECT_EQ(tagger->TagObjects().size(), 1000u);
              EXPECT_LT(best, 100) << "ms to tag 1,000 signals";

              // Opens the general data on a page other than "Locations", so the tab bar exists
              // before the tab positions are looked up.
              ASSERT_NE(ItlGeneralPage<Mixplan::TTObjectTagFrm>(form, QStringLiteral("Object Tags")), nullptr);
              QTabBar* tabs = ItlGeneralTabs(form);
              ASSERT_NE(tabs, nullptr);
              // -1 marks a tab that was not found, which the assertions below turn into a clear
              // failure before the index is used.
              int fonts = -1, places = -1;
              for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->tabText(i) == QStringLiteral("Fonts")) fonts = i;
                if (tabs->tabText(i) == QStringLiteral("Locations")) places = i;
              }
              ASSERT_GE(fonts, 0);
              ASSERT_GE(places, 0);
              // Reset for the second measurement. With the tagging time left in, a quick first
              // part could hide a slow page.
              best = 1 << 30;
              for (int run = 0; run < 5; ++run) {
                // Setting a tab bar to the tab it already has does nothing, so each run first goes
                // to another page and handles its events outside the measured time.
                tabs->setCurrentIndex(fonts);
                QApplication::processEvents();
                const auto start = QrbTest::ThreadCpuClock::now();
                tabs->setCurrentIndex(places);
                QApplication::processEvents();
                best = std::min(best, QrbTest::CpuMsSince(start));
              }
              EXPECT_LT(best, 100) << "ms to show the locations page";
              auto* page = form.GetActiveFrame()->findChild<Mixplan::TLocationFrm*>();
              ASSERT_NE(page, nullptr);
              EXPECT_TRUE(page->isVisible());
              // Its unit lists follow a location once one is added.
              ItlPress(page->btnAdd);
              // At least 500 and not exactly, because the sample device's own placeable units are
              // listed as well and rows that group others are counted too.
              EXPECT_TRUE(ItlWait([&] { return ItlAllRows(*page->VSTUnlocated) >= 500; }))
                  << ItlAllRows(*page->VSTUnlocated);
            }),
            0);
}
