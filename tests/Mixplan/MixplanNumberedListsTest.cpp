// The numbered lists in the running program, on a saved project of a sample device: the "Audio"
// row's "Input Pools" tab adds a pool and renames it in its name field (at most 7 characters);
// below "Mixer 1", the "Fader Channels" row's "PGM Routing Rules" tab adds a rule whose mask is
// set and taken back with Ctrl+Z; the "Global Control" row's "Global Resources" tab adds a
// resource and, beside it, a subscriber of the resource; saved and opened again, all is there.
// The grabbed window is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "SettingsFramePages.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"

namespace {

using Mixplan::TMPMainForm;

// Looked up anew at every call, so after "FileNew" or "FileOpen" it gives the project that is
// active then. The result may be null, and the helpers below that build on it pass that on as
// null.
Mpd_ns::IMPProject* NlpProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// The project's first network device, or null while no project is active or the first entry is no
// base device. The wait after "FileOpen" polls for this null to go away.
Mpd_ns::IBaseDevice* NlpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = NlpProject(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Null stands for any broken link in the chain from project to device to audio system, so the test
// checks the vector once before it counts pools.
Bo_ns::IBOBaseVector* NlpPools(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = NlpDevice(form);
  return device && device->GetAudio() ? device->GetAudio()->GetInputPools() : nullptr;
}

// Reads the rules of the device's first virtual mixer. The test later compares the page
// controller's mixer with this same one, so that what is edited and what is read here cannot be
// two different mixers.
Bo_ns::IBOBaseVector* NlpRules(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = NlpDevice(form);
  auto* mixer = device ? dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0)) : nullptr;
  return mixer ? mixer->GetPGMRules() : nullptr;
}

// A missing rule answers with all 64 bits set. Zero would not do, because it is the mask a new
// rule has, and a lost rule would then pass the check after Ctrl+Z.
std::uint64_t NlpMask(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* rules = NlpRules(form);
  auto* rule = rules && index < rules->Size() ? dynamic_cast<Mpd_ns::IPGMRoutingRule*>(rules->GetByIndex(index)) : nullptr;
  return rule ? rule->GetDenyMask() : ~0ull;
}

// Resources hang on the project's global data and not on a device, hence the separate path from
// the project.
Bo_ns::IBOBaseVector* NlpResources(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = NlpProject(form);
  return project && project->GetGlobalData() ? project->GetGlobalData()->GetGlobalResources() : nullptr;
}

// The index is compared with the size first, so an index past the end gives null instead of
// reaching GetByIndex().
Mpd_ns::IGlobalResource* NlpResource(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* resources = NlpResources(form);
  return resources && index < resources->Size() ? dynamic_cast<Mpd_ns::IGlobalResource*>(resources->GetByIndex(index))
                                                : nullptr;
}

// Depth-first search that compares a row before it goes below it, so the first match from the top
// wins. Calls run at depth 0 to 3, which covers four levels below the given parent. Where a
// caption could occur more than once the caller passes a narrower parent, as with "Fader Channels"
// below "Mixer 1". Visited rows stay expanded, and the index returned is not persistent, so it has
// to be used before the model changes.
QModelIndex NlpFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Expanded and pumped before rowCount() is asked, so that work the expansion leaves to the event
  // loop is done by the time the children are counted.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = NlpFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// An invalid row gives null, so a failed search can be passed straight in and shows up as a
// missing frame. The active frame is read after the click, because the click is what changes it.
Mixplan::TListPagesFrm* NlpClickRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  if (!row.isValid()) return nullptr;
  // visualRect() is in viewport coordinates; without the scroll the centre of a row further down
  // would lie outside the viewport and the click would miss it.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// The search starts below the tree's first top-level row, so that row's own caption is not
// compared.
Mixplan::TListPagesFrm* NlpOpenRow(TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  return NlpClickRow(form, NlpFindRow(view, view.model()->index(0, 0), caption));
}

// The page of the kind with its tab clicked as a user clicks it; null when the frame has none.
Mixplan::TListPagesFrm::TPage* NlpShowTab(Mixplan::TListPagesFrm& frame, std::uint32_t kind) {
  Mixplan::TListPagesFrm::TPage* page = frame.PageOfKind(kind);
  if (!page || !frame.Tabs()) return nullptr;
  const int tab = QrbTest::TabOfPage(frame, *page);
  if (tab < 0) return nullptr;
  QTabBar* bar = frame.Tabs()->tabBar();
  // The click goes to the tab bar and not to the tab widget, since tabRect() is in the bar's
  // coordinates.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  QrbTest::Pump();
  // A click that did not switch the tab also gives null, so a test cannot go on working with a
  // page that is still hidden.
  return frame.Tabs()->currentIndex() == tab ? page : nullptr;
}

// A failed ASSERT leaves this helper and not the test, so the callers check the selection, or what
// follows from it, themselves. The row is not scrolled to and must already be in view.
void NlpClickListRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// A click on the page's button of the action; false when it is missing or off.
bool NlpClick(Mixplan::TListPagesFrm::TPage& page, const char* action) {
  // The lookup by action name comes first. In the fallback for the global resources, "ECA_ADD"
  // maps to the add button and any other action to the remove button.
  QPushButton* button = QrbTest::PageButtonOf(page, action);
  // The global resources' page names its buttons as its form does.
  if (!button && page.def.controllerKind == Qrbobjedit::kCtrlTypeGlobalRes)
    button = page.widget->findChild<QPushButton*>(QString::fromLatin1(std::string(action) == "ECA_ADD" ? "FctAddBtn" : "FctRemoveBtn"));
  // isVisible() is false too when a parent is hidden, so a button on a tab that is not in front
  // counts as missing.
  if (!button || !button->isVisible()) return false;
  // The binder is updated before the enabled state is read; otherwise the button could still show
  // the state that belonged to the previous selection.
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// Selecting everything first makes the typed text replace the old name. Typing key by key puts the
// field's length limit to work as it would for a user, and Return ends the entry.
void NlpRename(Mixplan::TListPagesFrm::TPage& page, const char* text) {
  page.label->setFocus();
  page.label->selectAll();
  QTest::keyClicks(page.label, text);
  QTest::keyClick(page.label, Qt::Key_Return);
  QrbTest::Pump();
}

// A click on the box of the bit, as the field lays its items out in rows of its columns.
void NlpClickBit(Basecontrol::TQRBBitFieldEdit& field, std::int32_t bit) {
  // Painted first, so that the column widths read below belong to a finished layout.
  field.repaint();
  QrbTest::Pump();
  const std::vector<std::int32_t> widths = field.GetColumnWidths();
  ASSERT_FALSE(widths.empty());
  // Bits run from left to right and then down. With 8 columns, bit 10 would be in column 10 % 8 =
  // 2 and row 10 / 8 = 1.
  const auto columns = static_cast<std::int32_t>(widths.size());
  // The margin is fixed here while box size and spacing come from the field. All three have to
  // agree with how the field paints, or the click lands beside the box.
  const std::int32_t margin = 3, box = field.GetBoxSize(), spacing = field.GetSpacing();
  std::int32_t x = margin;
  // Columns may differ in width, so the widths to the left are added up one by one; rows share one
  // height, so a multiplication is enough for y.
  for (std::int32_t column = 0; column < bit % columns; ++column) x += widths[static_cast<std::size_t>(column)] + spacing;
  const std::int32_t y = margin + (bit / columns) * (box + spacing);
  QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(x + box / 2, y + box / 2));
  QrbTest::Pump();
}

// The text "(none)" keeps a missing object apart from an object whose name is empty.
std::wstring NlpName(Bo_ns::IBOBaseVector* vector, std::uint32_t index) {
  auto* object = vector && index < vector->Size() ? dynamic_cast<Bo_ns::IQRBEditObject*>(vector->GetByIndex(index)) : nullptr;
  return object ? object->GetName() : std::wstring(L"(none)");
}

}  // namespace

// Everything runs inside the callback given to RunProgram(). An ASSERT in there leaves the
// callback, and the rest of the steps are skipped, because each part builds on the one before.
TEST(MixplanNumberedLists, PoolRuleResourceAndSubscriberAddedTheMaskUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("numbered.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The file name is queued before the action is triggered, because the scripted dialog needs
    // its answer while "FileSaveAs" runs.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("numbered.qp9")));
    // Belongs to the project open now. It is used up to the setting of the master and not after
    // "FileNew".
    Bo_ns::IUndoManager* undo = NlpProject(form)->GetUndoManager();

    // "Audio", "Input Pools": one added with "Add", renamed in the name field.
    Mixplan::TListPagesFrm* frame = NlpOpenRow(form, QStringLiteral("Audio"));
    ASSERT_NE(frame, nullptr) << "the audio system's row shows its list pages";
    {
      // The mute logics stay, on their own tab.
      bool muteTab = false;
      // findChildren() searches all levels, so tab bars nested inside the frame are covered as
      // well.
      for (QTabBar* bar : form.GetActiveFrame()->findChildren<QTabBar*>())
        for (int tab = 0; tab < bar->count(); ++tab) muteTab = muteTab || bar->tabText(tab) == QStringLiteral("Mute Logics");
      ASSERT_TRUE(muteTab) << "the mute logics stay";
    }
    // The "Input Pools" tab shows the input pool frame.
    Mixplan::TListPagesFrm::TPage* pools =
        QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("Input Pools"), Qrbobjedit::kCtrlTypeInputPool);
    ASSERT_TRUE(pools && pools->controller);
    ASSERT_NE(NlpPools(form), nullptr);
    // The count before adding doubles as the index of the new pool, which is appended at the end.
    // It is used again after reopening, so the sample may already contain pools.
    const std::uint32_t poolsBefore = NlpPools(form)->Size();
    ASSERT_TRUE(NlpClick(*pools, "ECA_ADD"));
    ASSERT_EQ(NlpPools(form)->Size(), poolsBefore + 1);
    EXPECT_EQ(pools->tree->model()->rowCount(), static_cast<int>(poolsBefore + 1));
    // Clicked just when adding did not leave exactly one pool selected; the name field needs a
    // single selected object.
    if (pools->controller->GetSelectedCount() != 1) NlpClickListRow(*pools, static_cast<int>(poolsBefore));
    ASSERT_EQ(pools->controller->GetSelectedCount(), 1u);
    EXPECT_EQ(pools->label->maxLength(), 7);
    NlpRename(*pools, "Stage Left");
    // "Stage Left" has ten characters. The seventh is the "L", so the last three are refused and
    // "Stage L" remains.
    EXPECT_EQ(NlpName(NlpPools(form), poolsBefore), L"Stage L") << "at most 7 characters";
    // The list shows the name in column 1, and it has to follow the rename without a reload by the
    // test.
    EXPECT_EQ(pools->tree->model()->index(static_cast<int>(poolsBefore), 1).data().toString(), QStringLiteral("Stage L"));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-numbered-pools.png")));

    // "Mixer 1", "Fader Channels", "PGM Routing Rules": a rule added, its mask set to PGM3,
    // Ctrl+Z takes the mask back, set again.
    QTreeView& view = *form.TreeFrame()->Tree();
    // The mixer's row is found first and then serves as the parent for the second search, so a row
    // called "Fader Channels" elsewhere in the tree is not taken.
    const QModelIndex mixerRow = NlpFindRow(view, view.model()->index(0, 0), QStringLiteral("Mixer 1"));
    ASSERT_TRUE(mixerRow.isValid());
    frame = NlpClickRow(form, NlpFindRow(view, mixerRow, QStringLiteral("Fader Channels")));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->PageOfKind(Qrbobjedit::kCtrlTypeCombiLogic), nullptr) << "the combined logics stay";
    Mixplan::TListPagesFrm::TPage* rules = NlpShowTab(*frame, Qrbobjedit::kCtrlTypePGMRules);
    ASSERT_TRUE(rules && rules->controller);
    ASSERT_NE(NlpRules(form), nullptr);
    const std::uint32_t rulesBefore = NlpRules(form)->Size();
    ASSERT_TRUE(NlpClick(*rules, "ECA_ADD"));
    ASSERT_EQ(NlpRules(form)->Size(), rulesBefore + 1);
    NlpClickListRow(*rules, static_cast<int>(rulesBefore));
    ASSERT_EQ(rules->controller->GetSelectedCount(), 1u);
    auto* ruleController = dynamic_cast<Qrbobjedit::TEditControllerPGMRules*>(rules->controller);
    ASSERT_NE(ruleController, nullptr);
    // Makes sure that the page edits the mixer NlpRules() reads; otherwise the mask checks below
    // would look at the wrong object.
    EXPECT_EQ(ruleController->GetMixer(), dynamic_cast<Mpd_ns::IVirtualMixer*>(NlpDevice(form)->GetVirtualMixers()->GetByIndex(0)));
    auto* maskField = rules->widget->findChild<Basecontrol::TQRBBitFieldEdit*>(QStringLiteral("RuleMaskPGM"));
    ASSERT_NE(maskField, nullptr) << "the mask field below the buttons";
    EXPECT_TRUE(maskField->isVisible());
    EXPECT_TRUE(maskField->isEnabled()) << "a rule is selected";
    // Items 0 to 47 carry the names PGM1 to PGM48, so the bit number is one less than the number
    // in the name.
    EXPECT_EQ(maskField->GetItems().size(), 48u);
    EXPECT_EQ(maskField->GetBitText(0), L"PGM1");
    EXPECT_EQ(maskField->GetBitText(47), L"PGM48");
    EXPECT_EQ(maskField->GetDataBits(), 0u);
    // Kept for comparing pointers: a different last step after the click shows that the mask
    // change was recorded for undo.
    Bo_ns::IUndoStep* beforeMask = undo->GetLastStep();
    // "PGM3" ticked.
    NlpClickBit(*maskField, 2);
    // "PGM3" is bit 2, and 1 << 2 is 4.
    EXPECT_EQ(NlpMask(form, rulesBefore), 4u);
    EXPECT_NE(undo->GetLastStep(), beforeMask) << "one undo step";
    // The form is made active and the tree gets the focus, so that Ctrl+Z comes from the list and
    // not from the mask field clicked last.
    QApplication::setActiveWindow(&form);
    rules->tree->setFocus();
    QTest::keyClick(rules->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(NlpMask(form, rulesBefore), 0u) << "Ctrl+Z took the mask back";
    EXPECT_EQ(NlpRules(form)->Size(), rulesBefore + 1) << "the rule stays";
    // Frame, page and field are looked up again after the undo, so that nothing below depends on
    // the old pointers having outlived it.
    frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    rules = frame->PageOfKind(Qrbobjedit::kCtrlTypePGMRules);
    ASSERT_TRUE(rules && rules->controller);
    maskField = rules->widget->findChild<Basecontrol::TQRBBitFieldEdit*>(QStringLiteral("RuleMaskPGM"));
    ASSERT_NE(maskField, nullptr);
    EXPECT_EQ(maskField->GetDataBits(), 0u) << "the field shows the rule's mask again";
    // The rule is selected by a click again before its mask is set, as the field edits the
    // selected rule.
    NlpClickListRow(*rules, static_cast<int>(rulesBefore));
    EXPECT_TRUE(maskField->isEnabled()) << "the clicked row's mask can be set";
    NlpClickBit(*maskField, 2);
    EXPECT_EQ(NlpMask(form, rulesBefore), 4u);
    EXPECT_TRUE(maskField->isEnabled());
    // The object and the field are checked separately: the first shows that the click was stored,
    // the second that the field still displays it.
    EXPECT_EQ(maskField->GetDataBits(), 4u);
    EXPECT_GE(maskField->width(), 400) << "the names can be read";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-numbered-rules.png")));

    // "Global Control", "Global Resources": one added; the device named its master, a
    // subscriber added on the list beside it.
    frame = NlpOpenRow(form, QStringLiteral("Global Control"));
    // The global control frame's "Logic" and "Resources" tabs.
    frame = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Global Logics");
    // This frame is looked up just to prove that the logics are still there; the next lookup
    // replaces it with the one that holds the resources.
    ASSERT_NE(frame, nullptr) << "the global logics stay";
    frame = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Global Resources");
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* resources = frame->PageOfKind(Qrbobjedit::kCtrlTypeGlobalRes);
    ASSERT_TRUE(resources && resources->controller);
    Mixplan::TListPagesFrm::TPage* subscribers = frame->PageOfKind(Qrbobjedit::kCtrlTypeGlobalResSub);
    ASSERT_TRUE(subscribers && subscribers->controller);
    EXPECT_EQ(QrbTest::TabOfPage(*frame, *subscribers), QrbTest::TabOfPage(*frame, *resources)) << "on one tab";
    // Starting from none, the new resource has index 0 in the list and in every check that
    // follows.
    ASSERT_EQ(NlpResources(form)->Size(), 0u);
    auto* addResource = resources->widget->findChild<QPushButton*>(QStringLiteral("FctAddBtn"));
    ASSERT_NE(addResource, nullptr);
    EXPECT_TRUE(addResource->isVisible()) << "the resources beside their subscribers can be read";
    EXPECT_TRUE(subscribers->tree->isVisible());
    ASSERT_TRUE(NlpClick(*resources, "ECA_ADD"));
    ASSERT_EQ(NlpResources(form)->Size(), 1u);
    Mpd_ns::IGlobalResource* resource = NlpResource(form, 0);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->AsMPO()->AsBO()->GetID(), 1u);
    NlpClickListRow(*resources, 0);
    ASSERT_EQ(resources->controller->GetSelectedCount(), 1u);
    NlpRename(*resources, "Talkback");
    EXPECT_EQ(NlpName(NlpResources(form), 0), L"Talkback");
    // The same call succeeds once the master is set, so the refusal here comes from the missing
    // master and not from a button that cannot be found.
    EXPECT_FALSE(NlpClick(*subscribers, "ECA_ADD")) << "no master yet";
    {
      auto* providing = dynamic_cast<Bo_ns::IItemIDProviding*>(NlpDevice(form));
      ASSERT_TRUE(providing && providing->GetItemIDProvider());
      // SaveObject() comes before the property is changed and inside the BeginEdit()/EndEdit()
      // pair, so the undo step can hold the resource as it was.
      undo->BeginEdit();
      undo->SaveObject(resource->AsMPO()->AsBO(), L"Set", L"Master", L"");
      // The master is stored as the number from the device's ID provider. The check on GetMaster()
      // below proves that this number leads back to the same device object.
      resource->AsMPO()->AsPM()->SetPropertyUInt32(L"Master", providing->GetItemIDProvider()->GetID());
      undo->EndEdit(L"Set master");
      ASSERT_EQ(resource->GetMaster(), NlpDevice(form));
    }
    QrbTest::Pump();
    ASSERT_TRUE(NlpClick(*subscribers, "ECA_ADD"));
    ASSERT_EQ(resource->GetSubscribers()->Size(), 1u);
    EXPECT_EQ(subscribers->tree->model()->rowCount(), 1);
    // Covers the whole run so far: none of the edits or saves asked the user anything.
    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-numbered-resources.png")));

    // Saved and opened again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project comes in between, so that what is found afterwards was read from the file and
    // is not left over in memory. Project objects and pages fetched before this point are not used
    // again.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Opening may need several turns of the event loop. The wait ends as soon as a device exists
    // and gives up after 100 rounds, which the ASSERT below then reports.
    for (int i = 0; i < 100 && !NlpDevice(form); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(NlpDevice(form), nullptr);
    ASSERT_EQ(NlpPools(form)->Size(), poolsBefore + 1);
    EXPECT_EQ(NlpName(NlpPools(form), poolsBefore), L"Stage L");
    ASSERT_EQ(NlpRules(form)->Size(), rulesBefore + 1);
    EXPECT_EQ(NlpMask(form, rulesBefore), 4u);
    ASSERT_NE(NlpResource(form, 0), nullptr);
    EXPECT_EQ(NlpName(NlpResources(form), 0), L"Talkback");
    // Compared with the newly loaded device, so the stored ID was resolved again inside the
    // reopened project.
    EXPECT_EQ(NlpResource(form, 0)->GetMaster(), NlpDevice(form));
    EXPECT_EQ(NlpResource(form, 0)->GetSubscribers()->Size(), 1u);
    NlpOpenRow(form, QStringLiteral("Global Control"));
    frame = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Global Resources");
    ASSERT_NE(frame, nullptr);
    resources = frame->PageOfKind(Qrbobjedit::kCtrlTypeGlobalRes);
    ASSERT_TRUE(resources && resources->controller);
    EXPECT_EQ(resources->tree->model()->rowCount(), 1);
    // The subscribers' list belongs to the selected resource, so the resource is clicked before
    // the rows beside it are counted.
    NlpClickListRow(*resources, 0);
    subscribers = frame->PageOfKind(Qrbobjedit::kCtrlTypeGlobalResSub);
    ASSERT_TRUE(subscribers && subscribers->controller);
    EXPECT_EQ(subscribers->tree->model()->rowCount(), 1) << "the reopened resource's subscriber";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-numbered-reopened.png")));
    // The search is case-sensitive and looks for both spellings; a line that matches is printed
    // with the failure.
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}
