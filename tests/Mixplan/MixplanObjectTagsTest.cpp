// Object tags and locations as a user reaches them on a sample network device: the general
// data's "Object Tags" page adds a tag and names it, the "Documentation" page tags what the I/O
// configuration shows and takes its documentation text, the "Locations" page places the AIO-8,
// whose unit options then name its place; undone, saved and reopened.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTreeView>
#include <functional>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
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
#include "QRBMPLogic/Ctrlobjgroups.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"

namespace mixplanobjecttags {

using Mixplan::TMPMainForm;

// The condition is tested before each pump and once more for the result, so it runs at least twice
// and has to bear repetition. Several callers use that and store a pointer or an index from inside
// it. If it holds at once, nothing is pumped; otherwise the wait ends after at most 250 rounds.
bool OtWait(const std::function<bool()>& condition) {
  for (int i = 0; i < 250 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

// Not kept between calls, so it follows whatever project is active in either run of the program.
Mpd_ns::IMPProject* OtProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// The groups are what the "Object Tags" page lists as tags. Null means that there is no project or
// no tag manager.
Bo_ns::IBOBaseVector* OtGroups(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = OtProject(form);
  Bo_ns::IObjectTagManager* manager = project ? project->GetTagManager() : nullptr;
  return manager ? manager->GetGroups() : nullptr;
}

// Gives an empty name for null and for an object that cannot be named, so comparisons with an
// expected name simply fail.
std::wstring OtName(Bo_ns::IBlockObject* object) {
  auto* edit = object ? dynamic_cast<Bo_ns::IQRBEditObject*>(object) : nullptr;
  return edit ? edit->GetName() : std::wstring();
}

// The size is checked before the first entry is taken, so a project without devices gives null.
Mpd_ns::IBaseDevice* OtHall(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = OtProject(form);
  Bo_ns::IBOBaseVector* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(0)) : nullptr;
}

// Depth-first, with a row compared before its children. An invalid parent means the top level,
// which needs no expanding. Depths 0 to 4 cover five levels. Unlike a wait, this looks at the rows
// as they are now; where rows appear later, callers repeat it inside OtWait().
QModelIndex OtRow(QTreeView& view, const QString& text, const QModelIndex& parent = {}, int depth = 0) {
  QAbstractItemModel* model = view.model();
  if (parent.isValid()) view.expand(parent);
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == text) return index;
    if (depth < 4) {
      const QModelIndex below = OtRow(view, text, index, depth + 1);
      if (below.isValid()) return below;
    }
  }
  return {};
}

// The modifiers allow Ctrl+click to extend a selection. An invalid index fails here but does not
// stop the calling test.
void OtClick(QTreeView& view, const QModelIndex& index, Qt::KeyboardModifiers modifiers = {}) {
  ASSERT_TRUE(index.isValid());
  // Without scrolling, visualRect() could give a point outside the viewport, and the click would
  // not reach the row.
  view.scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.visualRect(index).center());
  QrbTest::Pump();
}

void OtPress(QPushButton* button) {
  ASSERT_NE(button, nullptr);
  // The buttons follow their actions at the idle update.
  QrbTest::Pump(300);
  // The enabled state is read after the pump above, because until the idle update a button can
  // still show the state of the previous selection. If it stays off, its object name is printed.
  ASSERT_TRUE(OtWait([&] { return button->isEnabled(); })) << button->objectName().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

void OtType(QLineEdit* edit, const QString& text) {
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  // The old text is selected so that the keys replace it; Return then completes the entry.
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
  QrbTest::Pump();
}

// The general data's row, then its page of the caption; the page's frame once it is shown.
template <class TPageFrame>
TPageFrame* OtGeneralPage(TMPMainForm& form, const QString& caption) {
  QTreeView& tree = *form.TreeFrame()->Tree();
  const QModelIndex general = OtRow(tree, QStringLiteral("General"));
  if (!general.isValid()) return nullptr;
  // The row is clicked just when the general frame is not in front already, so moving from one of
  // its pages to another does not open the frame again.
  if (!form.GetActiveFrame() || !form.GetActiveFrame()->findChild<QTabBar*>(QStringLiteral("GeneralSettingTabControl"))) {
    OtClick(tree, general);
    OtWait([&] {
      return form.GetActiveFrame() && form.GetActiveFrame()->findChild<QTabBar*>(QStringLiteral("GeneralSettingTabControl"));
    });
  }
  auto* tabs = form.GetActiveFrame() ? form.GetActiveFrame()->findChild<QTabBar*>(QStringLiteral("GeneralSettingTabControl")) : nullptr;
  if (!tabs) return nullptr;
  // The tab is chosen by its caption, so the order of the tabs does not matter.
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == caption) tabs->setCurrentIndex(i);
  // The page is searched by its type, the template argument, and assigned inside the condition, so
  // a frame that is created or shown later is still picked up.
  TPageFrame* page = nullptr;
  OtWait([&] {
    page = form.GetActiveFrame()->findChild<TPageFrame*>();
    return page && page->isVisible();
  });
  return page;
}

// The action's text names the step that would be undone, for example "Undo: Set Group Color",
// which lets the tests see which change was recorded last.
QString OtUndoText(TMPMainForm& form) { return form.Action("ActnUndo")->text(); }

// Sends the real key combination instead of triggering the action, so the shortcut is tested along
// with the undo.
void OtUndo(TMPMainForm& form) {
  QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump(50);
}

// Passing false to AssignObjectTag() is a plain query here: an object without a tag may give null,
// which reads as an empty description.
std::wstring OtDescription(Bo_ns::IBlockObject* object) {
  auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(object);
  Bo_ns::IObjectTag* tag = taggable ? taggable->AssignObjectTag(false) : nullptr;
  return tag ? tag->GetDescription()->GetText() : std::wstring();
}

// HasGroup() takes one byte, so the group's ID is narrowed and has to lie between 0 and 255. An
// object that has no tag belongs to no group.
bool OtHasGroup(Bo_ns::IBlockObject* object, std::uint32_t group) {
  auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(object);
  Bo_ns::IObjectTag* tag = taggable ? taggable->AssignObjectTag(false) : nullptr;
  return tag && tag->HasGroup(static_cast<std::uint8_t>(group));
}

// The I/O configuration of the first device with its AIO-8 selected.
Mixplan::TIOConfigFrm* OtShowStage(TMPMainForm& form) {
  Mixplan::TTreeFrm* tree = form.TreeFrame();
  const QModelIndex overview = OtRow(*tree->Tree(), QStringLiteral("I/O Overview"));
  if (!overview.isValid()) return nullptr;
  // The row is made current instead of being clicked. The frame that follows is recognised by its
  // type, since until the switch another frame is the active one.
  tree->Tree()->setCurrentIndex(overview);
  Mixplan::TIOConfigFrm* frame = nullptr;
  OtWait([&] { return (frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame())) && frame->isVisible(); });
  if (!frame) return nullptr;
  const QModelIndex stage = OtRow(*frame->VST_CTRL_UNITB, QStringLiteral("Hall stage"));
  if (!stage.isValid()) return nullptr;
  // Selecting the unit fills the signal list and the unit options, so the wait for the options
  // comes before the frame is handed back.
  frame->VST_CTRL_UNITB->setCurrentIndex(stage);
  OtWait([&] { return frame->UnitOptions() && frame->UnitOptions()->isVisible(); });
  return frame;
}

}  // namespace mixplanobjecttags

using namespace mixplanobjecttags;

// The program runs twice: the first run makes all the changes and saves, the second starts with
// the saved file and looks for them. What both runs need is declared outside the callbacks.
TEST(MixplanObjectTags, ATagNamedADocumentedSignalAndAPlacedUnitAreUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("tags.qp9").string());
  // The two IDs are noted in the first run and compared in the second, to show that a saved object
  // keeps its ID and not just its name.
  std::uint32_t groupID = 0;
  std::uint32_t rackID = 0;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
    form.TreeFrame()->Refresh();
    form.resize(1300, 800);
    form.show();
    QrbTest::Pump();
    ASSERT_NE(form.TagEditFrame(), nullptr) << "made at start-up";
    auto* dockTabs = form.findChild<QTabWidget*>(QStringLiteral("ToolWndPageCtrl"));
    ASSERT_NE(dockTabs, nullptr);
    // The documentation window sits on the second tab of the dock, index 1, which is also the tab
    // brought to the front further down.
    EXPECT_EQ(form.TagEditFrame()->parentWidget(), dockTabs->widget(1));
    EXPECT_EQ(dockTabs->tabText(1), QStringLiteral("Documentation"));

    // "Object Tags": Add, then named "Studio A"; Ctrl+Z takes the name back, named again.
    auto* tags = OtGeneralPage<Mixplan::TTObjectTagFrm>(form, QStringLiteral("Object Tags"));
    ASSERT_NE(tags, nullptr);
    Bo_ns::IBOBaseVector* groups = OtGroups(form);
    ASSERT_NE(groups, nullptr);
    // The sample may already have tags, so the count before adding serves as the index of the new
    // one.
    const std::uint32_t before = groups->Size();
    OtPress(tags->btnAdd);
    QrbTest::Pump(50);
    ASSERT_EQ(groups->Size(), before + 1);
    const std::uint32_t added = before;
    // The panel becomes enabled once the new tag is selected. Typing earlier would go to a
    // disabled field.
    ASSERT_TRUE(OtWait([&] { return tags->Panel1->isEnabled(); })) << "the new tag is selected";
    OtType(tags->TagLabel, QStringLiteral("Studio A"));
    ASSERT_EQ(OtName(groups->GetByIndex(added)), L"Studio A");
    // Renamed once more, Ctrl+Z takes that label back.
    OtType(tags->TagLabel, QStringLiteral("Studio B"));
    ASSERT_EQ(OtName(groups->GetByIndex(added)), L"Studio B");
    EXPECT_TRUE(OtUndoText(form).startsWith(QStringLiteral("Undo: "))) << OtUndoText(form).toStdString();
    // The focus leaves the label first, because a line edit has a text undo of its own that also
    // answers to Ctrl+Z.
    tags->VSTTags->setFocus();
    OtUndo(form);
    // The unchanged count shows that the undo took back the label alone and not the adding of the
    // tag.
    ASSERT_EQ(groups->Size(), before + 1);
    EXPECT_EQ(OtName(groups->GetByIndex(added)), L"Studio A") << "the label undone";
    groupID = groups->GetByIndex(added)->GetID();
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-object-tags.png")));

    // The page enabled twice more: one Add still adds one tag.
    for (int i = 0; i < 2; ++i) {
      // If enabling the frame connected its handlers once more each time, the single Add below
      // would create several tags.
      form.GetActiveFrame()->DisableFrame();
      form.GetActiveFrame()->EnableFrame();
    }
    tags = OtGeneralPage<Mixplan::TTObjectTagFrm>(form, QStringLiteral("Object Tags"));
    ASSERT_NE(tags, nullptr);
    OtPress(tags->btnAdd);
    EXPECT_EQ(groups->Size(), before + 2) << "one Add, one tag";
    // Removes the extra tag, so that "Studio A" is again the last one and the later steps find the
    // list as before.
    OtUndo(form);
    ASSERT_EQ(groups->Size(), before + 1);

    // "Locations": "Rack 1" added, the AIO-8 placed there.
    auto* locations = OtGeneralPage<Mixplan::TLocationFrm>(form, QStringLiteral("Locations"));
    ASSERT_NE(locations, nullptr);
    EXPECT_FALSE(locations->GroupBoxLNDetail->isEnabled()) << "no location yet";
    // The vector is expected to be empty at the start, as the single Add below has to leave
    // exactly one name.
    Bo_ns::IBOBaseVector* names = OtProject(form)->GetLocationNames();
    for (int i = 0; i < 2; ++i) {
      form.GetActiveFrame()->DisableFrame();
      form.GetActiveFrame()->EnableFrame();
    }
    locations = OtGeneralPage<Mixplan::TLocationFrm>(form, QStringLiteral("Locations"));
    ASSERT_NE(locations, nullptr);
    OtPress(locations->btnAdd);
    ASSERT_EQ(names->Size(), 1u) << "one Add, one location";
    // The detail box is enabled once the new location is selected; the label typed next belongs to
    // that selection.
    ASSERT_TRUE(OtWait([&] { return locations->GroupBoxLNDetail->isEnabled(); }));
    OtType(locations->LocationLabel, QStringLiteral("Rack 1"));
    ASSERT_EQ(OtName(names->GetByIndex(0)), L"Rack 1");
    rackID = names->GetByIndex(0)->GetID();
    QModelIndex stage;
    // The index is stored by the condition itself, because the list of unplaced units may be
    // filled after the location has been selected.
    ASSERT_TRUE(OtWait([&] { return (stage = OtRow(*locations->VSTUnlocated, QStringLiteral("Hall stage"))).isValid(); }));
    OtClick(*locations->VSTUnlocated, stage);
    OtPress(locations->btnAssign);
    // The sample device has its AIO-8, named "Hall stage", as I/O unit 10.
    Mpd_ns::IIOUnit* aio8 = OtHall(form)->GetIOUnit(10);
    ASSERT_NE(aio8, nullptr);
    // A placed unit holds the ID of its location in "LocationID"; after the placing is taken back
    // further down, the value is 0.
    EXPECT_EQ(aio8->AsMPO()->AsPM()->GetPropertyUInt32(L"LocationID"), rackID);
    // The unit has to turn up in the list of placed units as well, so the page follows the change
    // and not just the data.
    EXPECT_TRUE(OtWait([&] { return OtRow(*locations->VSTLocated, QStringLiteral("Hall stage")).isValid(); }));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-locations-frame.png")));

    // The I/O configuration: the AIO-8's "Mounting Location" names the rack.
    Mixplan::TIOConfigFrm* io = OtShowStage(form);
    ASSERT_NE(io, nullptr);
    // The combo box is tested for null inside the wait, since it may not exist yet when the frame
    // is first shown.
    ASSERT_TRUE(OtWait([&] { return io->UnitOptions()->cbLocation && io->UnitOptions()->cbLocation->currentText() == QStringLiteral("Rack 1"); }))
        << io->UnitOptions()->cbLocation->currentText().toStdString();

    // "Documentation": a signal of the AIO-8 selected is tagged; the tag ticked and a text
    // typed are each a step that marks the project modified.
    dockTabs->setCurrentIndex(1);
    Mixplan::TTagEditFrm* documentation = form.TagEditFrame();
    QTreeView& signalRows = *io->VST_CTRL_SIGNALS;
    // More than one row is needed because the signal in row 1 is the one clicked.
    ASSERT_TRUE(OtWait([&] { return signalRows.model()->rowCount() > 1; }));
    OtClick(signalRows, signalRows.model()->index(1, 0));
    ASSERT_TRUE(OtWait([&] { return documentation->GroupBox1->title().startsWith(QStringLiteral("Tag the element '")); }))
        << documentation->GroupBox1->title().toStdString();
    Qrbobjedit::TEditControllerObjGroups* tagController = documentation->Controller();
    // One selected signal has to give one tagged object. That object is kept as the signal whose
    // tag is read directly from the data below.
    ASSERT_EQ(tagController->TagObjects().size(), 1u);
    Bo_ns::IBlockObject* signal = dynamic_cast<Bo_ns::IBlockObject*>(tagController->TagObjects().front());
    EXPECT_EQ(documentation->GroupBox1->title(),
              QStringLiteral("Tag the element '%1':").arg(QString::fromStdWString(OtName(signal))));
    EXPECT_TRUE(documentation->GroupBox2->isEnabled());
    QTreeView& tagRows = *documentation->Tree;
    QModelIndex studio;
    // The tag's name is in column 1 but its check box is in column 0, so the row is found by the
    // one and the index taken from the other.
    ASSERT_TRUE(OtWait([&] {
      for (int row = 0; row < tagRows.model()->rowCount(); ++row)
        if (tagRows.model()->index(row, 1).data().toString() == QStringLiteral("Studio A")) studio = tagRows.model()->index(row, 0);
      return studio.isValid();
    })) << "the tag is listed";
    ASSERT_TRUE(tagRows.model()->flags(studio) & Qt::ItemIsUserCheckable);
    // Setting the check state through the model stands in for a click on the box, without having
    // to know where the box is drawn.
    tagRows.model()->setData(studio, Qt::Checked, Qt::CheckStateRole);
    ASSERT_TRUE(OtWait([&] { return OtHasGroup(signal, groupID); })) << "ticked: the signal carries the tag";
    EXPECT_TRUE(OtUndoText(form).startsWith(QStringLiteral("Undo: ")));
    documentation->Memo1->setFocus();
    // The description is read right after the keys, without a wait, so the text has to be stored
    // while it is being typed.
    QTest::keyClicks(documentation->Memo1, QStringLiteral("Spare"));
    EXPECT_EQ(OtDescription(signal), L"Spare");
    // Typed in the middle: the caret stays where the user types.
    QTextCursor cursor = documentation->Memo1->textCursor();
    // Position 2 lies between "Sp" and "are". Typing "XY" there gives "SpXYare" with the caret at
    // 2 + 2 = 4. If storing the text moved the caret to the start after the "X", the "Y" would go
    // in front and the result would be "YSpXare".
    cursor.setPosition(2);
    documentation->Memo1->setTextCursor(cursor);
    QTest::keyClicks(documentation->Memo1, QStringLiteral("XY"));
    EXPECT_EQ(OtDescription(signal), L"SpXYare");
    EXPECT_EQ(documentation->Memo1->textCursor().position(), 4);
    EXPECT_TRUE(OtUndoText(form).startsWith(QStringLiteral("Undo: "))) << OtUndoText(form).toStdString();
    EXPECT_TRUE(OtWait([&] { return form.StatusPanelText(1) == QStringLiteral("Project modified"); }));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-documentation.png")));

    // The placing taken back with its button, and Ctrl+Z places it again.
    locations = OtGeneralPage<Mixplan::TLocationFrm>(form, QStringLiteral("Locations"));
    ASSERT_NE(locations, nullptr);
    aio8 = OtHall(form)->GetIOUnit(10);
    ASSERT_EQ(aio8->AsMPO()->AsPM()->GetPropertyUInt32(L"LocationID"), rackID);
    // The list of placed units belongs to the selected location, so the first location is clicked
    // when none is selected.
    if (locations->LocationController()->GetSelectedCount() == 0)
      OtClick(*locations->Locations, locations->Locations->model()->index(0, 0));
    ASSERT_TRUE(OtWait([&] { return (stage = OtRow(*locations->VSTLocated, QStringLiteral("Hall stage"))).isValid(); }));
    OtClick(*locations->VSTLocated, stage);
    OtPress(locations->btnUnassign);
    EXPECT_EQ(aio8->AsMPO()->AsPM()->GetPropertyUInt32(L"LocationID"), 0u);
    // Moves the focus to the list of locations before Ctrl+Z, away from the button that was just
    // pressed.
    locations->Locations->setFocus();
    OtUndo(form);
    // The unit is fetched again after the undo, so the check does not depend on the old pointer
    // still being good.
    aio8 = OtHall(form)->GetIOUnit(10);
    EXPECT_EQ(aio8->AsMPO()->AsPM()->GetPropertyUInt32(L"LocationID"), rackID) << "Ctrl+Z places it again";
    // Saved through the project manager directly, so no file name has to be queued for a dialog.
    EXPECT_TRUE(manager->SaveProject(file, false, false));
  });
  // An ASSERT, because the second run makes no sense without the file written by the first.
  ASSERT_EQ(exitCode, 0);

  // The file is passed as a program argument, so this run also covers opening a project at
  // start-up.
  ASSERT_EQ(QrbTest::RunProgram({Platform::ToUtf8(file)}, [&](TMPMainForm& form) {
              Bo_ns::IBOBaseVector* groups = OtGroups(form);
              ASSERT_NE(groups, nullptr);
              bool named = false;
              // Name and ID must match on the same tag; the position in the list is left open.
              for (std::uint32_t i = 0; i < groups->Size(); ++i)
                named = named || (OtName(groups->GetByIndex(i)) == L"Studio A" && groups->GetByIndex(i)->GetID() == groupID);
              EXPECT_TRUE(named) << "the tag \"Studio A\" was saved";
              Bo_ns::IBOBaseVector* names = OtProject(form)->GetLocationNames();
              ASSERT_EQ(names->Size(), 1u);
              EXPECT_EQ(OtName(names->GetByIndex(0)), L"Rack 1");
              Mpd_ns::IIOUnit* aio8 = OtHall(form)->GetIOUnit(10);
              ASSERT_NE(aio8, nullptr);
              EXPECT_EQ(aio8->AsMPO()->AsPM()->GetPropertyUInt32(L"LocationID"), rackID);
              // The documented signal's tag keeps its group and its text.
              Bo_ns::IObjectTagManager* manager = OtProject(form)->GetTagManager();
              Bo_ns::IBOBaseVector* tagList = manager->GetTags();
              bool found = false;
              // The signal's tag is recognised by its text, which no other step of the test
              // writes, so the signal itself need not be found again.
              for (std::uint32_t i = 0; tagList && i < tagList->Size(); ++i) {
                auto* tag = dynamic_cast<Bo_ns::IObjectTag*>(tagList->GetByIndex(i));
                if (!tag || tag->GetDescription()->GetText() != L"SpXYare") continue;
                found = true;
                EXPECT_TRUE(tag->HasGroup(static_cast<std::uint8_t>(groupID)));
              }
              EXPECT_TRUE(found) << "the signal's tag was saved";
            }),
            0);
  // The log capture lives outside both runs, so the errors of both are gathered here. One message,
  // about the external HWDB that cannot be located, is accepted; the others are joined so that a
  // failure prints them all.
  std::string errors;
  for (const std::wstring& text : log.Texts())
    if ((text.find(L"CRIT  ") != std::wstring::npos || text.find(L"ERROR ") != std::wstring::npos) &&
        text.find(L"Error locating external HWDB") == std::wstring::npos)
      errors += Platform::ToUtf8(text) + "\n";
  EXPECT_TRUE(errors.empty()) << errors;
}

// What the documentation window tags: three signals selected give "Tag 3 elements" and no
// documentation; a row without a taggable owner gives "Tagging not supported"; an object below a
// taggable one tags that owner; with the tag controller off, a selection clears the tags.
TEST(MixplanObjectTags, TheDocumentationWindowFollowsEverySelection) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
    form.TreeFrame()->Refresh();
    form.resize(1300, 800);
    form.show();
    QrbTest::Pump();
    Mixplan::TTagEditFrm* documentation = form.TagEditFrame();
    ASSERT_NE(documentation, nullptr);
    Mixplan::TIOConfigFrm* io = OtShowStage(form);
    ASSERT_NE(io, nullptr);
    QTreeView& signalRows = *io->VST_CTRL_SIGNALS;
    // Three rows are needed, as rows 0, 1 and 2 are selected below.
    ASSERT_TRUE(OtWait([&] { return signalRows.model()->rowCount() >= 3; }));
    // The first click has no modifier and so starts a new selection; the next two hold Ctrl and
    // add to it.
    OtClick(signalRows, signalRows.model()->index(0, 0));
    OtClick(signalRows, signalRows.model()->index(1, 0), Qt::ControlModifier);
    OtClick(signalRows, signalRows.model()->index(2, 0), Qt::ControlModifier);
    ASSERT_TRUE(OtWait([&] { return documentation->GroupBox1->title() == QStringLiteral("Tag 3 elements"); }))
        << documentation->GroupBox1->title().toStdString();
    EXPECT_EQ(documentation->Controller()->TagObjects().size(), 3u);
    // Several elements can share a tag, so the tag list stays usable while the description box is
    // off.
    EXPECT_TRUE(documentation->Tree->isEnabled());
    EXPECT_FALSE(documentation->GroupBox2->isEnabled()) << "no documentation for three";

    // The unit row: neither the unit nor its device carries tags.
    const QModelIndex stage = OtRow(*io->VST_CTRL_UNITB, QStringLiteral("Hall stage"));
    OtClick(*io->VST_CTRL_UNITB, stage);
    Qrbobjedit::TQRBEditControllerBase* browse = io->BrowseController();
    ASSERT_TRUE(OtWait([&] { return browse->GetSelectedCount() == 1; }));
    // Called directly because the unit was already current after OtShowStage(), and clicking it
    // again need not report a change of selection.
    documentation->ShowSelection(browse, browse->GetBO(browse->GetSelectedLO()));
    EXPECT_EQ(documentation->GroupBox1->title(), QStringLiteral("Tagging not supported"));
    EXPECT_FALSE(documentation->Tree->isEnabled());
    EXPECT_FALSE(documentation->Controller()->HasTaggedObjects());

    // Below a taggable object: the owner is tagged.
    Mpd_ns::IBaseDevice* hall = OtHall(form);
    Mpd_ns::IIOUnit* aio8 = hall ? hall->GetIOUnit(10) : nullptr;
    ASSERT_NE(aio8, nullptr);
    // Filled by the unit with its signals; the first of them serves as the taggable owner.
    Bo_ns::TObjectsList outputs(nullptr, L"OtOutputs");
    aio8->ListPortSignals(0, 0x80000001u, outputs);
    ASSERT_GT(outputs.Count(), 0u);
    Bo_ns::IBlockObject* channel = outputs.GetItem(0).GetBlockObject();
    ASSERT_NE(channel, nullptr);
    // Finds the first child of the signal that cannot carry tags, either because it lacks the
    // interface or because CanBeTagged() refuses. Without such a child the climb to the owner
    // could not be tested, hence the ASSERT.
    Bo_ns::IBlockObject* below = nullptr;
    if (Bo_ns::TBoPtrQueue* children = channel->GetChildList())
      for (Bo_ns::IBlockObject* child : *children) {
        auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(child);
        if (!taggable || !taggable->CanBeTagged()) below = child;
        if (below) break;
      }
    ASSERT_NE(below, nullptr) << "the signal has an untaggable part";
    {
      // The untaggable part is handed in, and the controller has to keep its owner, the channel,
      // in its place. Both sides are compared as the same interface type, so the pointers can be
      // equal.
      documentation->Controller()->SetTaggedObjects({below});
      ASSERT_EQ(documentation->Controller()->TagObjects().size(), 1u);
      EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(documentation->Controller()->TagObjects().front()), channel);
    }

    // The tag controller off: a selection clears what was tagged.
    OtClick(signalRows, signalRows.model()->index(0, 0));
    // A signal is tagged first, so that the clearing after the controller is switched off can be
    // seen at all.
    ASSERT_TRUE(OtWait([&] { return documentation->Controller()->HasSingleTaggedObject(); }));
    documentation->Controller()->SetEditMode(Qrbobjedit::cmOff);
    OtClick(signalRows, signalRows.model()->index(1, 0));
    EXPECT_FALSE(documentation->Controller()->HasTaggedObjects());
    EXPECT_EQ(documentation->GroupBox1->title(), QStringLiteral("Tagging not supported"));
    // Editing is switched on again before the last check, so the null selection has to clear the
    // tags by itself and not because of the mode.
    documentation->Controller()->SetEditMode(Qrbobjedit::cmEdit);
    EXPECT_FALSE(documentation->ShowSelection(nullptr, nullptr));
    EXPECT_FALSE(documentation->Controller()->HasTaggedObjects());
  });
  EXPECT_EQ(exitCode, 0);
}


// The "Locations" page: the only location removed empties the name and disables "Edit
// Location"; the unplaced units are those whose part offers a place, a
// fader module by its panel option alone.
TEST(MixplanObjectTags, TheLocationsPageEditsTheSelectedLocationAndListsOnlyPlaceableUnits) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall"), nullptr);
    form.TreeFrame()->Refresh();
    form.resize(1300, 800);
    form.show();
    QrbTest::Pump();
    auto* locations = OtGeneralPage<Mixplan::TLocationFrm>(form, QStringLiteral("Locations"));
    ASSERT_NE(locations, nullptr);
    EXPECT_EQ(locations->GetFrameCaption(), L"Location Manager");
    Bo_ns::IBOBaseVector* names = OtProject(form)->GetLocationNames();

    // One location, removed again: nothing is edited.
    OtPress(locations->btnAdd);
    ASSERT_EQ(names->Size(), 1u);
    ASSERT_TRUE(OtWait([&] { return locations->GroupBoxLNDetail->isEnabled(); }));
    // A new location comes with a name of its own, so the empty field after the removal really is
    // a change.
    EXPECT_FALSE(locations->LocationLabel->text().isEmpty());
    OtPress(locations->btnRemove);
    ASSERT_EQ(names->Size(), 0u);
    EXPECT_TRUE(OtWait([&] { return !locations->GroupBoxLNDetail->isEnabled(); }));
    EXPECT_TRUE(locations->LocationLabel->text().isEmpty());
    // Without a location there is nowhere to place a unit, so the list of unplaced units is off as
    // well.
    EXPECT_FALSE(locations->VSTUnlocated->isEnabled());

    // A location again: the unit lists follow it.
    OtPress(locations->btnAdd);
    ASSERT_EQ(names->Size(), 1u);
    ASSERT_TRUE(OtWait([&] { return locations->GroupBoxLNDetail->isEnabled(); }));
    // The field has to show the name of the location just added and nothing left over from the
    // removed one.
    EXPECT_EQ(locations->LocationLabel->text(), QString::fromStdWString(OtName(names->GetByIndex(0))));

    // The unplaced units: exactly those whose part offers a location.
    Mpd_ns::IBaseDevice* hall = OtHall(form);
    // Waits until the list is filled; the comparison below looks at each unit once and does not
    // wait.
    ASSERT_TRUE(OtWait([&] { return OtRow(*locations->VSTUnlocated, QStringLiteral("Hall stage")).isValid(); }));
    bool someLeftOut = false;
    Bo_ns::IBOBaseVector* units = hall->GetIOUnits();
    // Each unit of the device is checked in both directions: listed when its part takes a
    // location, absent when it does not. No unit has been placed in this test, so none is missing
    // for that reason. Rows are found by name, which relies on the units having different names.
    for (std::uint32_t i = 0; i < units->Size(); ++i) {
      auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i));
      const QString name = QString::fromStdWString(unit->AsMPO()->AsEO()->GetName());
      const bool takes = Qrbobjedit::UnitTakesLocation(unit);
      // Remembers whether a unit was left out at all; otherwise a list that simply showed
      // everything could pass the loop.
      someLeftOut = someLeftOut || !takes;
      EXPECT_EQ(OtRow(*locations->VSTUnlocated, name).isValid(), takes) << name.toStdString();
    }
    EXPECT_TRUE(someLeftOut) << "the sample has a unit without a place";
    EXPECT_TRUE(OtRow(*locations->VSTUnlocated, QStringLiteral("Hall fader A")).isValid())
        << "a fader module is placed by its panel option";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-locations-two.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

// "Color..." on "Object Tags" asks the program's colour dialog with the tag's colour: the colour
// chosen is the tag's, one step that Ctrl+Z takes back; a cancelled dialog changes nothing.
TEST(MixplanObjectTags, TheColorButtonAsksTheProgramsColourDialog) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall"), nullptr);
    form.TreeFrame()->Refresh();
    form.resize(1300, 800);
    form.show();
    QrbTest::Pump();
    auto* tags = OtGeneralPage<Mixplan::TTObjectTagFrm>(form, QStringLiteral("Object Tags"));
    ASSERT_NE(tags, nullptr);
    Bo_ns::IBOBaseVector* groups = OtGroups(form);
    ASSERT_NE(groups, nullptr);
    const std::uint32_t before = groups->Size();
    OtPress(tags->btnAdd);
    ASSERT_EQ(groups->Size(), before + 1);
    auto* group = dynamic_cast<Bo_ns::IObjectGroup*>(groups->GetByIndex(before));
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(OtWait([&] { return tags->Panel1->isEnabled(); }));
    ASSERT_TRUE(group->SetColor(0x0000FF));  // red, stored as 0x00BBGGRR
    // Read back from the tag instead of repeating the constant, so the later comparisons use the
    // value exactly as GetColor() reports it.
    const std::int32_t red = group->GetColor();

    // Cancelled: asked with the tag's colour as 0x00RRGGBB, nothing changes.
    OtPress(tags->btnColor);
    ASSERT_EQ(dialogs.colorsAsked.size(), 1u);
    // The stored red 0x0000FF arrives at the dialog as 0xFF0000: the first and last colour bytes
    // change places on the way.
    EXPECT_EQ(dialogs.colorsAsked[0], 0xFF0000u);
    EXPECT_EQ(group->GetColor(), red);

    // Blue chosen: the tag stores it in its own byte order, one undo step.
    dialogs.colors.push_back(0x0000FFu);
    OtPress(tags->btnColor);
    ASSERT_EQ(dialogs.colorsAsked.size(), 2u);
    // Masked to the lower 24 bits, which hold the colour, so a byte above them does not affect the
    // comparison.
    EXPECT_EQ(group->GetColor() & 0xFFFFFF, 0xFF0000);
    EXPECT_EQ(OtUndoText(form), QStringLiteral("Undo: Set Group Color"));
    // The list gets the focus before Ctrl+Z, and the single undo has to bring back the red set
    // before the dialog.
    tags->VSTTags->setFocus();
    OtUndo(form);
    EXPECT_EQ(group->GetColor(), red);
  });
  EXPECT_EQ(exitCode, 0);
}
