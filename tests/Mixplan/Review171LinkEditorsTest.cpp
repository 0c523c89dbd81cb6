// The link editors over the sample project, checked from the outside: the mixer's page (device,
// then "Mixer 1") with its logic list of "ExtendChOn,AuthLogic1,AuthLogic2" as a user reaches it,
// and the three single editors' messages to the source windows.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/PotLink.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ObjectPropertiesView.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBEditAudioLink.h"
#include "Mixplan/QRBEditGroup.h"
#include "Mixplan/QRBEditLogicLink.h"
#include "Mixplan/QRBEditPotLink.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/QRBEditorGUIFrame.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/SourceLinkMessages.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "services/MessageWindow.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"

namespace {

using VTControls::PVirtualNode;

// Hands back whatever project is active at the moment of the call, so a pointer kept from before a
// new or reopened project must be fetched again. R171Insert uses the result unchecked and needs an
// active project.
Mpd_ns::IMPProject* R171Project(Mixplan::TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject();
}

// Null comes back both without a project and when the first net device is not an IBaseDevice. The
// reopening step relies on this: it polls the function until the loaded project has its device.
Mpd_ns::IBaseDevice* R171Device(Mixplan::TMPMainForm& form) {
  Mpd_ns::IMPProject* project = R171Project(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// A null vector, one that is not a TMPObjectVec and an empty one all give null, because
// dynamic_cast passes null through and Size() is tested before index 0 is read.
Bo_ns::IQRBPropertyManager* R171First(Bo_ns::IBOBaseVector* vector) {
  auto* objects = dynamic_cast<Mpd_ns::TMPObjectVec*>(vector);
  return objects && objects->Size() ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(objects->GetByIndex(0)) : nullptr;
}

// 0xFFFFFFFF marks a null object or a property that holds no logic ID. It is kept apart from 0,
// which the tests read as "nothing assigned".
std::uint32_t R171LogicValue(Bo_ns::IQRBPropertyManager* object, const std::wstring& name) {
  auto* id = object ? dynamic_cast<Mpd_ns::ILogicID*>(object->GetPropertyObject(name)) : nullptr;
  return id ? id->GetValue() : 0xFFFFFFFFu;
}

// Makes one insertion one undo step. The vector's block object is saved inside the
// BeginEdit/EndEdit pair and before InsertNew, so what the step holds is the state without the new
// object.
void R171Insert(Mixplan::TMPMainForm& form, Bo_ns::IBOBaseVector* vector, const wchar_t* caption) {
  Bo_ns::IUndoManager* undo = R171Project(form)->GetUndoManager();
  undo->BeginEdit();
  undo->SaveObject(vector->GetBlockObject(), L"Insert", L"", L"");
  vector->InsertNew(-1);
  undo->EndEdit(caption);
}

// The sample device with a master Fader-4 (its keys are logic sources), a fader channel, a level
// detect and a pot control.
bool R171BuildProject(Mixplan::TMPMainForm& form) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  // Nothing below can work without the sample's device, so a failed build ends here and the
  // callers' ASSERT_TRUE stops the test.
  if (!QrbTest::BuildSampleProject(manager, 1, 1)) return false;
  Mpd_ns::IBaseDevice* device = R171Device(form);
  Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
  undo->BeginEdit();
  // The three parts are gathered as flags rather than returned at once, so every BeginEdit still
  // meets its EndEdit when a part fails.
  auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(
      QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 41, L"Desk faders"));
  // PROP_SET_CHANGED is demanded, so a unit that already held 255 or refused it counts as a
  // failure. The null test comes first because the cast above may yield nothing.
  const bool master = unit && unit->SetPropertyUInt8(L"PFader", 255) == Bo_ns::PROP_SET_CHANGED;
  undo->EndEdit(L"Insert Unit");
  undo->BeginEdit();
  const bool channel = device->GetAudio()->AddFaderCh(-1) != nullptr;
  undo->EndEdit(L"Insert Fader Channel");
  R171Insert(form, device->GetLogic()->GetLevelDetects(), L"Add level detect");
  R171Insert(form, device->GetLogic()->GetPotControls(), L"Add pot control");
  // The inserts through R171Insert report nothing themselves, so their success is read back from
  // the two vectors: each must now have a first object.
  return master && channel && R171First(device->GetLogic()->GetLevelDetects()) &&
         R171First(device->GetLogic()->GetPotControls());
}

// Looks only at the direct children of parent and compares column 0. The first match wins, and no
// match gives an invalid index, which callers test with isValid().
QModelIndex R171Row(Mixplan::TProjectNavModel& model, const QModelIndex& parent, const std::wstring& text) {
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QrbTest::TreeText(model, model.index(row, 0, parent)) == text) return model.index(row, 0, parent);
  return {};
}

void R171ClickRow(Mixplan::TTreeFrm& tree, const QModelIndex& index) {
  // Scrolling comes before the rectangle is asked for, because visualRect is in viewport
  // coordinates and a click outside the viewport would miss the row. The pump between them lets
  // the scroll take effect.
  tree.Tree()->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(index).center());
  QrbTest::Pump();
}

// Searches depth first, the editor itself before its children, and returns the first match. Null
// is accepted, so a page without a root editor simply finds nothing.
Qrbobjedit::TQRBEdit_LogicLinkMulti* R171FindLogicMulti(Qrbobjedit::TQRBEditorBase* editor) {
  if (!editor) return nullptr;
  if (auto* multi = dynamic_cast<Qrbobjedit::TQRBEdit_LogicLinkMulti*>(editor)) return multi;
  for (Qrbobjedit::TQRBEditorBase* child : editor->GetChildren())
    if (auto* found = R171FindLogicMulti(child)) return found;
  return nullptr;
}

// Walks from the view to the page now shown on each call and keeps nothing. The test calls it
// again after a pick, an undo and a reopening instead of trusting an editor pointer from a page
// that may have been rebuilt.
Qrbobjedit::TQRBEdit_LogicLinkMulti* R171MixerList(Mixplan::ObjectPropertiesView& view) {
  Qrbobjedit::TQRBEditorContainer* container = view.Container();
  Qrbobjedit::TQRBEditorGUIFrame* page = container ? container->GetCurrentFrame() : nullptr;
  return page ? R171FindLogicMulti(page->GetRootEditor()) : nullptr;
}

// Allows at most 150 rounds of Pump(20) and leaves early once the condition holds. The condition
// runs once more for the return value, so it must be repeatable without side effects.
bool R171PumpUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 150 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

// Finds the first visible key under a visible unit-keys group. A group is expanded before its
// children are looked at, and one without a visible key is passed over for the next. The key is
// scrolled into view because R171DoubleClick needs its rectangle on screen. Null means that no key
// is offered.
PVirtualNode R171FirstKey(QRBLogicFrame::TQRBLogicFrame& frame) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (auto& owned : tree->RootNode()->Children) {
    PVirtualNode node = owned.get();
    if (frame.NodeData(node)->kind != QRBLogicFrame::kLSKindUnitKeys || !node->Visible) continue;
    tree->SetExpanded(node, true);
    for (auto& key : node->Children)
      if (key->Visible) {
        tree->ScrollIntoView(key.get(), true);
        return key.get();
      }
  }
  return nullptr;
}

void R171DoubleClick(VTControls::TVTFilterableStringTree* tree, PVirtualNode node) {
  const QRect rect = tree->visualRect(tree->IndexOf(node));
  // A fatal assertion leaves only this helper, which is also why it returns void. The caller runs
  // on and fails at its own later checks.
  ASSERT_TRUE(rect.isValid());
  // A plain click goes first, as with a real mouse, so the row is already the current one when the
  // double click arrives.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  QrbTest::Pump();
}

void R171ClickListRow(VTControls::TVTFilterableStringTree* list, int row) {
  // Children is indexed without a check, so row must lie between 0 and the number of rows less
  // one.
  const QRect rect = list->visualRect(list->IndexOf(list->RootNode()->Children[row].get()));
  ASSERT_TRUE(rect.isValid());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  QrbTest::Pump();
}

struct R171Message {
  std::uint32_t message;
  Platform::WParam wParam;
  Platform::LParam lParam;
  // Filled for kMsgLinkRelease only; with other messages it stays value-initialised, so its
  // pointers say nothing there.
  Qrbobjedit::TSourceWindowRelease release;
};

// Stands for the application window while it lives and records what the editors send.
struct R171Recorder {
  // The initialisers run in the order of the members: the message vector exists before the window
  // whose callback fills it, and the window exists before its handle is installed. The window
  // installed until then is kept in before.
  R171Recorder()
      : window([this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
          R171Message recorded{message, wParam, lParam, {}};
          // For a release, wParam is the address of a record belonging to the sender. It is copied
          // while the message is being handled, since the tests read it later, when the sender may
          // have dropped it.
          if (message == Qrbobjedit::kMsgLinkRelease && wParam)
            recorded.release = *reinterpret_cast<const Qrbobjedit::TSourceWindowRelease*>(wParam);
          messages.push_back(recorded);
          return Platform::LResult{0};
        }),
        before(Qrbobjedit::SetLinkMessageWindow(window.Handle())) {}
  // The earlier window is put back before the members are destroyed, so no message can be sent to
  // a recorder window that is already gone.
  ~R171Recorder() { Qrbobjedit::SetLinkMessageWindow(before); }
  // Must stay declared ahead of window: members are destroyed in reverse order, so the vector
  // outlives the callback that writes to it.
  std::vector<R171Message> messages;
  Qrbapp::MessageWindow window;
  Qrbapp::WindowHandle before;
};

// Gives the form in which the editors name a field in wParam. The pointer is turned into a
// QObject* first, so that fields of different widget classes are compared by the same kind of
// address.
Platform::WParam R171Key(QObject* field) { return reinterpret_cast<Platform::WParam>(field); }

// The mixer's page, reached from the tree: the logic list shows one row per listed name the
// mixer has, under "Logic" and "Source"; "Select..." and a double click ask the logic window to
// show the selected row's ID; a key picked there is one undo step on that row, which stays
// selected; Ctrl+Z takes it back; after another tree row a pick writes nothing; saved, reopened.
TEST(Review171LinkEditors, TheMixersLogicListIsPickedThroughTheLogicWindowUndoneAndReopened) {
  // These guards are declared ahead of RunProgram so that they last through the whole run,
  // including the closing of the form.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("review171.qp9").string());
  // An ASSERT inside the lambda leaves only the lambda. RunProgram still finishes, and the exit
  // code and the log are checked afterwards in either case.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    // These editors are those of the mixer's property page, which the mixer's row shows where no
    // mixer frame is made; the program's own mixer frame is taken away for this run.
    Mixplan::RegisterFrameClass(L"TVirtualMixerFrm", Mixplan::TFrameFactory{});
    ASSERT_TRUE(R171BuildProject(form));
    Mixplan::TTreeFrm& tree = *form.TreeFrame();
    // The project was built through the data classes and not through the form's commands, so the
    // tree is told to read it anew.
    tree.Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // A row under a collapsed parent has no rectangle to click, so the whole tree is opened before
    // the mixer's row is used.
    tree.Tree()->expandAll();
    QrbTest::Pump();
    Mixplan::TProjectNavModel& model = *tree.Model();
    Bo_ns::IUndoManager* undo = R171Project(form)->GetUndoManager();
    const QModelIndex deviceRow = QrbTest::TreeDeviceIndex(model, 0);
    ASSERT_TRUE(deviceRow.isValid());
    QModelIndex mixerRow = R171Row(model, deviceRow, L"Mixer 1");
    ASSERT_TRUE(mixerRow.isValid());
    Mpd_ns::IMPObject* mixer = model.ObjectOf(mixerRow);
    ASSERT_NE(mixer, nullptr);
    R171ClickRow(tree, mixerRow);
    Mixplan::ObjectPropertiesView& view = *form.PropertiesView();
    ASSERT_TRUE(view.isVisible());
    Qrbobjedit::TQRBEdit_LogicLinkMulti* multi = R171MixerList(view);
    ASSERT_NE(multi, nullptr) << "the mixer's page holds the logic list";
    VTControls::TVTFilterableStringTree* list = multi->GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisibleTo(&view));

    // One row per listed name the mixer has, in the listed order.
    std::vector<std::wstring> expected;
    // The expectation is taken from the mixer itself, because the list leaves out names the object
    // lacks. With all three present it is the three names in this order.
    for (const wchar_t* name : {L"ExtendChOn", L"AuthLogic1", L"AuthLogic2"})
      if (mixer->AsPM()->GetProperty(name, false)) expected.push_back(name);
    // Two rows are the minimum for what follows: the last row must differ from row 0, which is
    // selected at the start, and there must be another row to prove untouched.
    ASSERT_GE(expected.size(), 2u) << "the sample mixer has the logic properties";
    EXPECT_EQ(multi->GetRows(), expected);
    ASSERT_EQ(list->RootNode()->Children.size(), expected.size());
    for (auto& row : list->RootNode()->Children) {
      EXPECT_FALSE(list->Text(row.get(), 0).empty()) << "a caption";
      EXPECT_FALSE(list->Text(row.get(), 1).empty()) << "a source text";
    }
    // Columns "Logic" 200 and "Source" 200; the list at 15, 5, 400 wide; its height from the rows.
    ASSERT_EQ(list->ColumnCount(), 2);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Logic"));
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Source"));
    EXPECT_EQ(list->columnWidth(0), 200);
    EXPECT_EQ(list->columnWidth(1), 200);
    EXPECT_EQ(list->geometry().topLeft(), QPoint(15, 5));
    EXPECT_EQ(list->width(), 400);
    const QMargins margins = list->contentsMargins();
    const int rows = static_cast<int>(expected.size());
    // Each row counts 20, with the margins and 20 more on top; the panel's margin height is the
    // lower limit, and the header is added last. Three rows with margins of 1 and 1 give 60 + 2 +
    // 20 = 82, so a panel margin height of 50 leaves 82 plus the header.
    EXPECT_EQ(list->height(), std::max(rows * 20 + margins.top() + margins.bottom() + 20,
                                       multi->GetPanelMarginHeight()) + list->HeaderHeight());
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1. A list at y 5
    // and 100 high has bottom() 104, so listBottom is 105, the field sits at 110 and the button at
    // 108.
    const int listBottom = list->geometry().bottom() + 1;
    EXPECT_EQ(multi->GetLinkWidget()->y(), listBottom + 5);
    EXPECT_EQ(multi->GetSelectButton()->y(), listBottom + 3);
    EXPECT_EQ(multi->GetSelectButton()->x(), multi->GetLinkWidget()->geometry().right() + 1 + 10);
    EXPECT_EQ(multi->GetSelectButton()->text(), QStringLiteral("Select..."));
    // The first row at the start, with the button enabled.
    EXPECT_EQ(multi->GetSelectedRow(), 0);
    EXPECT_TRUE(multi->GetSelectButton()->isEnabled());
    QPixmap page = form.grab();
    EXPECT_TRUE(page.toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review171-mixer-logic-list.png")));

    // The last row clicked; "Select..." and a double click each send 1128 with that row's ID.
    const int last = rows - 1;
    const std::wstring lastName = expected[static_cast<std::size_t>(last)];
    R171ClickListRow(list, last);
    ASSERT_EQ(multi->GetSelectedRow(), last);
    auto* lastID = dynamic_cast<Mpd_ns::ILogicID*>(mixer->AsPM()->GetPropertyObject(lastName));
    ASSERT_NE(lastID, nullptr);
    {
      // While the recorder lives it takes the messages in place of the application window. The
      // enclosing block ends before the pick below, which needs the real window to answer.
      R171Recorder recorder;
      QTest::mouseClick(multi->GetSelectButton(), Qt::LeftButton);
      QrbTest::Pump();
      const QRect rect = list->visualRect(list->IndexOf(list->RootNode()->Children[last].get()));
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
      QrbTest::Pump();
      std::vector<R171Message> shows;
      // Only the show messages are counted, since selecting and focusing may send others in
      // between.
      for (const R171Message& m : recorder.messages)
        if (m.message == Qrbobjedit::kMsgLogicLinkShow) shows.push_back(m);
      ASSERT_EQ(shows.size(), 2u) << "button and double click";
      for (const R171Message& m : shows) {
        EXPECT_EQ(m.wParam, R171Key(multi->GetLinkWidget()));
        // Both sides go through void*, so the comparison is by address: the message must carry the
        // property's own ID object and not a copy with an equal value. lastID must be an ILogicID*
        // here, as another base of the same object could have another address.
        EXPECT_EQ(reinterpret_cast<void*>(m.lParam), static_cast<void*>(lastID));
      }
    }

    // Through the real logic window: a key picked is one undo step on the selected row.
    Mixplan::TQRBLogicSources* logicWindow = Mixplan::GetLogicSources();
    ASSERT_NE(logicWindow, nullptr);
    QRBLogicFrame::TQRBLogicFrame& logic = *logicWindow->Frame();
    // The texts of the unassigned row are taken before the pick. Later checks compare against them
    // instead of a fixed wording: different after the pick, equal again after the undo.
    const std::wstring unassigned = list->Text(list->RootNode()->Children[last].get(), 1);
    const QString unassignedField = multi->GetLink()->text();
    QTest::mouseClick(multi->GetSelectButton(), Qt::LeftButton);
    // The logic window may still be building its tree after it is asked to show a link, so its
    // nodes are not searched until IsBuilding() is false.
    ASSERT_TRUE(R171PumpUntil([&] { return !logic.IsBuilding(); }));
    EXPECT_TRUE(logicWindow->isVisible());
    EXPECT_EQ(Mixplan::GetFollowedLogicField(), multi->GetLink());
    PVirtualNode key = R171FirstKey(logic);
    ASSERT_NE(key, nullptr) << "the Fader-4's keys are offered";
    // Steps are told apart by their address: another pointer after the pick means a new step, and
    // the same pointer after the undo means that exactly this one was taken back.
    const Bo_ns::IUndoStep* beforePick = undo->GetLastStep();
    std::vector<std::uint32_t> othersBefore;
    for (const std::wstring& name : expected) othersBefore.push_back(R171LogicValue(mixer->AsPM(), name));
    R171DoubleClick(logic.Tree(), key);
    QrbTest::Pump();
    const std::uint32_t picked = R171LogicValue(mixer->AsPM(), lastName);
    EXPECT_NE(picked, 0u) << "the key is written into " << Platform::ToUtf8(lastName);
    EXPECT_NE(undo->GetLastStep(), beforePick) << "the pick is an undo step";
    // The last index is left out, being the row that was written. With three rows the loop checks
    // 0 and 1.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i)
      EXPECT_EQ(R171LogicValue(mixer->AsPM(), expected[i]), othersBefore[i]) << "other rows keep their IDs";
    // The pick may have rebuilt the page, so both the editor and its list are fetched anew before
    // they are read.
    multi = R171MixerList(view);
    ASSERT_NE(multi, nullptr);
    list = multi->GetList();
    EXPECT_EQ(multi->GetSelectedRow(), last) << "the written row stays selected";
    EXPECT_NE(list->Text(list->RootNode()->Children[last].get(), 1), unassigned) << "the row shows the key";
    EXPECT_NE(multi->GetLink()->text(), unassignedField);
    EXPECT_TRUE(logicWindow->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review171-logic-window.png")));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review171-mixer-picked.png")));

    // Ctrl+Z takes the pick back in one step.
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // The value must be 0 again, not merely different from the pick, because the row had no
    // assignment when beforePick was taken.
    EXPECT_EQ(R171LogicValue(mixer->AsPM(), lastName), 0u);
    EXPECT_EQ(undo->GetLastStep(), beforePick);
    multi = R171MixerList(view);
    ASSERT_NE(multi, nullptr);
    // Makes the list read the property again, so that the text compared below reflects the undone
    // value.
    multi->Update();
    list = multi->GetList();
    ASSERT_EQ(list->RootNode()->Children.size(), expected.size());
    EXPECT_EQ(list->Text(list->RootNode()->Children[last].get(), 1), unassigned) << "the row shows the undo";

    // Picked again for the save.
    R171ClickListRow(list, last);
    QTest::mouseClick(multi->GetSelectButton(), Qt::LeftButton);
    ASSERT_TRUE(R171PumpUntil([&] { return !logic.IsBuilding(); }));
    // The key is looked up again, since the second "Select..." may have rebuilt the logic window's
    // tree and left the earlier node pointer dangling.
    key = R171FirstKey(logic);
    ASSERT_NE(key, nullptr);
    R171DoubleClick(logic.Tree(), key);
    const std::uint32_t saved = R171LogicValue(mixer->AsPM(), lastName);
    EXPECT_NE(saved, 0u);

    // Another row of the tree: the window no longer feeds the mixer's list.
    R171ClickRow(tree, deviceRow);
    const Bo_ns::IUndoStep* beforeStray = undo->GetLastStep();
    // Finding no key is accepted here: either the window offers nothing or a pick has no effect.
    // In both cases the last step and the saved ID must be unchanged.
    key = R171FirstKey(logic);
    if (key) R171DoubleClick(logic.Tree(), key);
    EXPECT_EQ(undo->GetLastStep(), beforeStray) << "a pick without its field writes nothing";
    EXPECT_EQ(R171LogicValue(mixer->AsPM(), lastName), saved);

    // Saved, reopened, shown again.
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // A new project takes the place of the saved one, so that what is read below comes from the
    // file and not from objects still in memory.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    ASSERT_TRUE(R171PumpUntil([&] { return R171Device(form) != nullptr; }));
    tree.Refresh();
    tree.Tree()->expandAll();
    QrbTest::Pump();
    // The old index and mixer pointer belonged to the project that was closed. Both are looked up
    // again before use.
    mixerRow = R171Row(model, QrbTest::TreeDeviceIndex(model, 0), L"Mixer 1");
    ASSERT_TRUE(mixerRow.isValid());
    mixer = model.ObjectOf(mixerRow);
    ASSERT_NE(mixer, nullptr);
    // The raw ID value is compared, so the reopened mixer must refer to the very same key and not
    // just to some key.
    EXPECT_EQ(R171LogicValue(mixer->AsPM(), lastName), saved);
    R171ClickRow(tree, mixerRow);
    multi = R171MixerList(view);
    ASSERT_NE(multi, nullptr);
    list = multi->GetList();
    ASSERT_EQ(list->RootNode()->Children.size(), expected.size());
    EXPECT_NE(list->Text(list->RootNode()->Children[last].get(), 1), unassigned);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review171-mixer-reopened.png")));
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

// The single editors over the sample's objects: FocusControl sends the follow message and
// "Select..." the show message, each with the field and the property's own ID object; the
// destructor sends 1141 with the record (0, field) and the window's kind. The audio phase box:
// visible with "EnablePhase", enabled with an ID, ticked by the phase bit.
TEST(Review171LinkEditors, EachSingleEditorAnnouncesItsFieldAndIDAndLetsItsWindowGo) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(R171BuildProject(form));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    QrbTest::Pump();
    Mixplan::ObjectPropertiesView& view = *form.PropertiesView();
    Mpd_ns::IBaseDevice* device = R171Device(form);
    Bo_ns::IQRBPropertyManager* detect = R171First(device->GetLogic()->GetLevelDetects());
    Bo_ns::IQRBPropertyManager* channel = R171First(device->GetAudio()->GetFaderChs());
    Bo_ns::IQRBPropertyManager* pot = R171First(device->GetLogic()->GetPotControls());
    ASSERT_TRUE(detect && channel && pot);

    // One case per kind of link: the editor's alias, the property it edits, an object that has
    // this property, the two messages expected while it lives and the window kind sent when it is
    // destroyed. kind is a signed pointer-sized number because it is compared with an lParam.
    struct Row {
      const char* what;
      const wchar_t* alias;
      const wchar_t* property;
      Bo_ns::IQRBPropertyManager* object;
      std::uint32_t follow;
      std::uint32_t show;
      std::intptr_t kind;
    };
    const Row rows[] = {
        {"audio", L"AudioLink", L"MCSOURCE_0", detect, Qrbobjedit::kMsgAudioLinkFollow,
         Qrbobjedit::kMsgAudioLinkShow, Qrbobjedit::kLinkKindAudio},
        {"logic", L"LogicLink", L"OnStart", channel, Qrbobjedit::kMsgLogicLinkFollow,
         Qrbobjedit::kMsgLogicLinkShow, Qrbobjedit::kLinkKindLogic},
        {"pot", L"PotLink", L"PotID", pot, Qrbobjedit::kMsgPotLinkFollow, Qrbobjedit::kMsgPotLinkShow,
         Qrbobjedit::kLinkKindPot},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      // A cast across to another interface of the same object: the property manager serves the ID
      // lookup, while the view needs the IMPObject side for AsBO().
      auto* shown = dynamic_cast<Mpd_ns::IMPObject*>(row.object);
      ASSERT_NE(shown, nullptr);
      // The object is shown before the editor is created, because the editor is given the view's
      // controller and works on what that controller holds.
      view.ShowObject(shown->AsBO());
      QrbTest::Pump();
      // Handed over by address below, so it is declared ahead of the editor and outlives it even
      // when an assertion leaves the lambda early.
      Hwinfo_ns::TXMLGUIControlDef definition(nullptr);
      // Set for all three kinds to keep the loop uniform; only the audio branch further down
      // checks its effect.
      definition.SetPropertyText(L"Options", L"$EnablePhase:1");
      std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
          Qrbobjedit::CreateEditor(row.alias, nullptr, &view, &view.Controller(), row.property));
      ASSERT_NE(editor, nullptr);
      editor->SetDefinition(&definition);
      editor->SetLabel(L"Caption");
      editor->SetActive(true);
      QrbTest::Pump();
      QObject* field = nullptr;
      QPushButton* button = nullptr;
      void* id = nullptr;
      Bo_ns::IQRBClass* object = row.object->GetPropertyObject(row.property);
      ASSERT_NE(object, nullptr);
      // The editors are told apart by their class to reach their field and button. The ID goes
      // through its own interface type before it becomes a void*, so that it has the address the
      // message carries. An unexpected class leaves all three null and stops at the assertion
      // below.
      if (auto* audio = dynamic_cast<Qrbobjedit::TQRBEdit_AudioLink*>(editor.get())) {
        field = audio->GetLink();
        button = audio->GetSelectButton();
        id = dynamic_cast<Mpd_ns::IAudioID*>(object);
      } else if (auto* logic = dynamic_cast<Qrbobjedit::TQRBEdit_LogicLink*>(editor.get())) {
        field = logic->GetLink();
        button = logic->GetSelectButton();
        id = dynamic_cast<Mpd_ns::ILogicID*>(object);
      } else if (auto* potEditor = dynamic_cast<Qrbobjedit::TQRBEdit_PotLink*>(editor.get())) {
        field = potEditor->GetLink();
        button = potEditor->GetSelectButton();
        id = dynamic_cast<Mpd_ns::IPotID*>(object);
      }
      ASSERT_TRUE(field && button && id);
      EXPECT_EQ(button->text(), QStringLiteral("Select..."));
      EXPECT_TRUE(button->isEnabled());
      EXPECT_EQ(static_cast<QWidget*>(field)->geometry().topLeft(), QPoint(150, 5));
      EXPECT_EQ(static_cast<QWidget*>(field)->width(), 150);
      // Field x 150, width 150 and a gap of 10 put the button at 310.
      EXPECT_EQ(button->geometry().topLeft(), QPoint(150 + 150 + 10, 3));
      EXPECT_EQ(button->height(), 25);

      {
      // Started only now, so that messages sent while the editor was created and activated are not
      // counted. Exactly two are expected, and their order matters: follow from FocusControl, then
      // show from the button.
      R171Recorder recorder;
      editor->FocusControl();
      QTest::mouseClick(button, Qt::LeftButton);
      QrbTest::Pump();
      ASSERT_EQ(recorder.messages.size(), 2u);
      EXPECT_EQ(recorder.messages[0].message, row.follow);
      EXPECT_EQ(recorder.messages[1].message, row.show);
      for (const R171Message& m : recorder.messages) {
        EXPECT_EQ(m.wParam, R171Key(field));
        EXPECT_EQ(reinterpret_cast<void*>(m.lParam), id) << "the property's own ID object";
      }
      }

      if (auto* audio = dynamic_cast<Qrbobjedit::TQRBEdit_AudioLink*>(editor.get())) {
        // The phase box over the detect's source: no ID, an ID, the ID with its phase bit.
        auto* source = dynamic_cast<Mpd_ns::TAudioID*>(object);
        ASSERT_NE(source, nullptr);
        QCheckBox* phase = audio->GetPhaseBox();
        EXPECT_TRUE(phase->isVisibleTo(&view)) << "\"EnablePhase\" assigned";
        EXPECT_EQ(phase->geometry().topLeft(), QPoint(button->geometry().right() + 1 + 10, 8));
        // An input of the sample's AIO-8, as the audio source window offers it once shown.
        QTest::mouseClick(button, Qt::LeftButton);
        QrbTest::Pump();
        QRBSourceFrames::TQRBAudioFrm& frame = *Mixplan::GetAudioSources()->Frame();
        Mpd_ns::IAudioID* input = nullptr;
        VTControls::TVTFilterableStringTree* sources = frame.Tree();
        // Visits the nodes in tree order until an input is found. A unit is expanded before its
        // Children are read, and an AIO-8 without children is passed over.
        for (PVirtualNode node = sources->GetFirst(); node && !input; node = sources->GetNext(node)) {
          QRBSourceFrames::TASNodeData* data = frame.NodeData(node);
          if (data->kind != QRBSourceFrames::kASKindIOUnit || data->text.find(L"AIO-8") == std::wstring::npos) continue;
          sources->SetExpanded(node, true);
          // input points into the node's data inside the audio window's tree, so it may be used
          // only as long as that tree is not rebuilt.
          if (!node->Children.empty()) input = &frame.NodeData(node->Children[0].get())->audioID;
        }
        ASSERT_NE(input, nullptr) << "the AIO-8's inputs are offered";
        struct PhaseRow {
          const char* what;
          bool assigned;
          bool phaseBit;
          bool enabled;
          bool ticked;
        };
        // The rows depend on their order. The first needs the source still unassigned, the second
        // assigns the input, and the last two only switch the phase bit on and off over the same
        // ID.
        const PhaseRow phases[] = {{"no ID", false, false, false, false},
                                   {"an ID", true, false, true, false},
                                   {"an ID with its phase bit", true, true, true, true},
                                   {"the bit taken off", true, false, true, false}};
        for (const PhaseRow& p : phases) {
          SCOPED_TRACE(p.what);
          if (p.assigned) {
            // AssignFrom runs once, in the "an ID" row; afterwards the value is no longer 0.
            // SetPhase follows it so that the row's own phase bit is the one that stays.
            if (source->GetValue() == 0) {
              ASSERT_TRUE(source->AssignFrom(input));
            }
            source->SetPhase(p.phaseBit);
          }
          // The data are checked before the editor, so a failure shows whether the source or the
          // phase box is wrong.
          ASSERT_EQ(source->GetValue() != 0, p.assigned);
          ASSERT_EQ(source->GetPhase(), p.phaseBit);
          // The source was changed behind the editor's back, so the editor must read it again
          // before its box is tested.
          audio->Update();
          EXPECT_TRUE(phase->isVisibleTo(&view));
          EXPECT_EQ(phase->isEnabled(), p.enabled);
          EXPECT_EQ(phase->isChecked(), p.ticked);
        }
      }

      // A fresh recorder is in place just before the editor is destroyed, so the release must come
      // from the destructor and not from anything earlier.
      R171Recorder recorder;
      editor.reset();
      bool released = false;
      // Other messages may arrive as well; one release with the right kind, no controller and this
      // field is enough. The field may be gone with the editor by now, so only its address is
      // compared.
      for (const R171Message& m : recorder.messages)
        if (m.message == Qrbobjedit::kMsgLinkRelease && m.lParam == row.kind &&
            m.release.controller == nullptr && m.release.object == static_cast<void*>(field))
          released = true;
      EXPECT_TRUE(released) << "1141 with (0, field) and kind " << row.kind;
    }
    // The view lets go of the last shown object before the run ends.
    view.ShowObject(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// The logic list keeps its selected row by index across objects: an object with fewer rows than
// the kept index gets its first row selected, one with none gets no row and a disabled
// "Select...", and the next object with rows starts at its first row again.
TEST(Review171LinkEditors, TheLogicListsKeptRowFallsBackToTheFirstAndToNoneAcrossObjects) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(R171BuildProject(form));
    Mixplan::TTreeFrm& tree = *form.TreeFrame();
    tree.Refresh();
    form.resize(1100, 760);
    form.show();
    tree.Tree()->expandAll();
    QrbTest::Pump();
    Mixplan::TProjectNavModel& model = *tree.Model();
    Mpd_ns::IMPObject* mixer = model.ObjectOf(R171Row(model, QrbTest::TreeDeviceIndex(model, 0), L"Mixer 1"));
    ASSERT_NE(mixer, nullptr);
    Mpd_ns::IBaseDevice* device = R171Device(form);
    auto* channel = dynamic_cast<Mpd_ns::IMPObject*>(R171First(device->GetAudio()->GetFaderChs()));
    auto* detect = dynamic_cast<Mpd_ns::IMPObject*>(R171First(device->GetLogic()->GetLevelDetects()));
    ASSERT_TRUE(channel && detect);
    // The names are chosen so that the three objects give different lists: the mixer has the first
    // two, the channel only OnStart and the detect none. The assertions below hold the sample to
    // this, as the expected rows depend on it.
    const wchar_t* bound = L"AuthLogic1,AuthLogic2,OnStart";
    ASSERT_TRUE(mixer->AsPM()->GetProperty(L"AuthLogic1", false) && mixer->AsPM()->GetProperty(L"AuthLogic2", false));
    ASSERT_FALSE(mixer->AsPM()->GetProperty(L"OnStart", false));
    ASSERT_TRUE(channel->AsPM()->GetProperty(L"OnStart", false));
    ASSERT_FALSE(channel->AsPM()->GetProperty(L"AuthLogic1", false));
    for (const wchar_t* name : {L"AuthLogic1", L"AuthLogic2", L"OnStart"})
      ASSERT_FALSE(detect->AsPM()->GetProperty(name, false));

    Mixplan::ObjectPropertiesView& view = *form.PropertiesView();
    view.ShowObject(mixer->AsBO());
    QrbTest::Pump();
    Hwinfo_ns::TXMLGUIControlDef definition(nullptr);
    std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
        Qrbobjedit::CreateEditor(L"LogicLinkMulti", nullptr, &view, &view.Controller(), bound));
    // Only a second view of the editor; the unique_ptr owns it, so multi is invalid after the
    // reset at the end.
    auto* multi = dynamic_cast<Qrbobjedit::TQRBEdit_LogicLinkMulti*>(editor.get());
    ASSERT_NE(multi, nullptr);
    editor->SetDefinition(&definition);
    editor->SetLabel(L"Conditions");
    editor->SetActive(true);
    QrbTest::Pump();
    ASSERT_EQ(multi->GetRows(), (std::vector<std::wstring>{L"AuthLogic1", L"AuthLogic2"}));
    // Index 1 is the mixer's last row and lies beyond the channel's single row, which is what
    // forces the fallback in the first step.
    ASSERT_TRUE(multi->SelectRow(1));
    EXPECT_EQ(multi->GetSelectedRow(), 1);

    struct Step {
      const char* what;
      Mpd_ns::IMPObject* object;
      std::vector<std::wstring> rows;
      std::int32_t selected;
      bool button;
    };
    // Run in this order, each step starts from the index the one before it left: 1 does not fit
    // the channel's one row and becomes 0, the detect turns it into -1, and the mixer then starts
    // at 0 and not at its earlier 1.
    const Step steps[] = {
        {"fewer rows than the kept index", channel, {L"OnStart"}, 0, true},
        {"no rows", detect, {}, -1, false},
        {"rows again", mixer, {L"AuthLogic1", L"AuthLogic2"}, 0, true},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      view.ShowObject(step.object->AsBO());
      QrbTest::Pump();
      // The list is told to read the newly shown object before its rows, selection and height are
      // compared.
      multi->Update();
      QrbTest::Pump();
      EXPECT_EQ(multi->GetRows(), step.rows);
      EXPECT_EQ(multi->GetList()->RootNode()->Children.size(), step.rows.size());
      EXPECT_EQ(multi->GetSelectedRow(), step.selected);
      EXPECT_EQ(multi->GetSelectButton()->isEnabled(), step.button);
      const QMargins margins = multi->GetList()->contentsMargins();
      // For the detect the row part is 0, so the first operand is just the margins plus 20, and
      // the panel's margin height takes over if it is larger.
      EXPECT_EQ(multi->GetList()->height(),
                std::max(static_cast<int>(step.rows.size()) * 20 + margins.top() + margins.bottom() + 20,
                         multi->GetPanelMarginHeight()) + multi->GetList()->HeaderHeight())
          << "never lower than the panel margins plus the header";
      if (!step.button) {
        // Without a row the field is empty and neither the button nor a double click asks.
        R171Recorder recorder;
        // Called directly because an empty list has no row to double-click. The button is still
        // clicked with the mouse: Qt gives a disabled button no clicked signal, so nothing should
        // be sent.
        multi->ListDblClick();
        QTest::mouseClick(multi->GetSelectButton(), Qt::LeftButton);
        QrbTest::Pump();
        for (const R171Message& m : recorder.messages) EXPECT_NE(m.message, Qrbobjedit::kMsgLogicLinkShow);
      }
    }
    // The editor goes first, while the view still shows an object, and only then is the view
    // emptied.
    editor.reset();
    view.ShowObject(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
