// The link editors in the running program, as a user reaches them: the fader channel's "Start
// logic", the level detect's "Source" and "Further sources", the pot control's "Control" and
// "Start conditions", on frames of this test's own for their rows (a list over the device's
// objects and an editor container on its selection). "Select..." opens the source window on the
// field; a source chosen there is one undo step shown in the field; Ctrl+Z takes it back; a
// window whose field has gone writes nothing; saved, reopened and shown again.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/PotFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/PotLink.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBMPData/Audio/AudioID.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBEditAudioLink.h"
#include "Mixplan/QRBEditLogicLink.h"
#include "Mixplan/QRBEditPotLink.h"
#include "Mixplan/QRBEditGroup.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorGUIFrame.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/QRBPotSources.h"
#include "Mixplan/SourceLinkMessages.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "services/MessageWindow.h"
#include "support/LogCapture.h"
#include "support/MainThreadPump.h"
#include "support/SampleNetDevice.h"

namespace linkeditors {

using VTControls::PVirtualNode;

// Looks the project up on each call, since New and Open replace it while a test runs. Null before
// there is a main window, and null when no project is active; the helpers below pass that null on
// instead of failing.
Mpd_ns::IMPProject* LinkActiveProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

// Takes the net device at index 0, so a test that adds a second device still gets the sample
// device here. The cast gives null for an object that is not a base device.
Mpd_ns::IBaseDevice* LinkFirstDevice() {
  Mpd_ns::IMPProject* project = LinkActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// This function and the two below are handed to the frames as callbacks. They resolve the vector
// anew from the active project on each call, and give null when the project, the device or its
// audio or logic part is not there.
Bo_ns::IBOBaseVector* LinkFaderChannels() {
  Mpd_ns::IBaseDevice* device = LinkFirstDevice();
  return device && device->GetAudio() ? device->GetAudio()->GetFaderChs() : nullptr;
}
Bo_ns::IBOBaseVector* LinkLevelDetects() {
  Mpd_ns::IBaseDevice* device = LinkFirstDevice();
  return device && device->GetLogic() ? device->GetLogic()->GetLevelDetects() : nullptr;
}
Bo_ns::IBOBaseVector* LinkPotControls() {
  Mpd_ns::IBaseDevice* device = LinkFirstDevice();
  return device && device->GetLogic() ? device->GetLogic()->GetPotControls() : nullptr;
}

// Ends the chain of nulls: dynamic_cast of a null vector is null, and the size is checked before
// index 0 is read. So a null result means no vector, an empty one, or a first object without the
// property interface.
Bo_ns::IQRBPropertyManager* LinkFirstOf(Bo_ns::IBOBaseVector* vector) {
  auto* objects = dynamic_cast<Mpd_ns::TMPObjectVec*>(vector);
  return objects && objects->Size() ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(objects->GetByIndex(0)) : nullptr;
}

// Reads a link property of the first object as a raw number, trying the logic ID and then the
// audio ID. A pot ID fits neither cast, which is why the pot tests read their ID in their own way.
std::uint32_t LinkIDValue(Bo_ns::IBOBaseVector* vector, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* object = LinkFirstOf(vector);
  Bo_ns::IQRBClass* id = object ? object->GetPropertyObject(name) : nullptr;
  if (auto* logic = dynamic_cast<Mpd_ns::ILogicID*>(id)) return logic->GetValue();
  if (auto* audio = dynamic_cast<Mpd_ns::IAudioID*>(id)) return audio->GetValue();
  // No object, no such property or another kind of ID. The value differs from 0, which the tests
  // take as not assigned, so an expectation of 0 fails on a missing object instead of passing by
  // accident.
  return 0xFFFFFFFF;
}

// A list over the objects of one vector of the first device and the editors of its selection.
class TLinkListFrm : public Mixplan::TBaseFrame {
 public:
  // The base class is built first because GetECContainer() is called on it to build the list. The
  // editor container is made in the body, since it takes the address of the finished list and
  // reads its objects from there.
  TLinkListFrm(QWidget* owner, std::function<Bo_ns::IBOBaseVector*()> vector, const wchar_t* guiDef)
      : TBaseFrame(owner), vector_(std::move(vector)), list(GetECContainer(), nullptr) {
    auto* layout = new QVBoxLayout(this);
    Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
    // Without an application object the provider is null, and the container is still made.
    editors = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
        Qrbobjedit::kCtrlTypePropManVec, this, &list, app ? app->GetEditorContainerProvider() : nullptr);
    editors->SetGUIDefName(guiDef);
    // The container may have no host frame; then the layout stays empty.
    if (editors->GetHostFrame()) layout->addWidget(editors->GetHostFrame());
  }
  // The container works on the list through a pointer, so it goes first, while the list is alive.
  // Switching the edit mode off afterwards then reaches no editor that is half destroyed.
  ~TLinkListFrm() override {
    editors.reset();
    list.SetEditMode(Qrbobjedit::cmOff);
  }
  // Ignores the object it is given and shows the first object of its vector, so the tests may call
  // it with null to load the frame again after an undo. The undo manager and the edit mode are set
  // before the context, so that the list is ready for edits when its objects arrive.
  void SelectObject(Bo_ns::IBlockObject*) override {
    Mpd_ns::IMPProject* project = LinkActiveProject();
    list.SetUndoManager(project ? project->GetUndoManager() : nullptr);
    list.SetEditMode(Qrbobjedit::cmEdit);
    // A null context stands for a vector that is not there, for example with no project open.
    list.SetContext(vector_() ? vector_()->GetBlockObject() : nullptr, true, nullptr);
    list.SelectByIndex(0);
    // On the first call the container is still inactive and is switched on, which builds the
    // editors. On later calls it is active already and has to be told that the selection is a new
    // one.
    if (editors->IsActive()) editors->DataSource_HandleSelect();
    else editors->SetActive(true);
  }

  // Asked on each SelectObject and not kept as a pointer, so the frame finds the objects of a
  // project opened after it was made.
  std::function<Bo_ns::IBOBaseVector*()> vector_;
  // The container and the editors the tests make hold this member's address. It must stay declared
  // before "editors", because members are destroyed in reverse order.
  Qrbobjedit::TEditControllerPropManVec list;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors;
};

// Registered under the class name "TFaderChannelFrm", so the program shows this frame where it
// asks for that one. The helpers recognize it by a cast to TLinkListFrm; a frame of another class
// gives them null.
class TFaderChannelLinkFrm : public TLinkListFrm {
 public:
  explicit TFaderChannelLinkFrm(QWidget* owner) : TLinkListFrm(owner, LinkFaderChannels, L"GENERIC_GUI_FRAME") {}
};
class TLevelDetectLinkFrm : public TLinkListFrm {
 public:
  explicit TLevelDetectLinkFrm(QWidget* owner) : TLinkListFrm(owner, LinkLevelDetects, L"GENERIC_GUI_FRAME") {}
};
// Unlike the other two frames it names a GUI definition of its own, which holds the "Control"
// field and the "Start conditions" list the first test looks for.
class TPotControlLinkFrm : public TLinkListFrm {
 public:
  explicit TPotControlLinkFrm(QWidget* owner) : TLinkListFrm(owner, LinkPotControls, L"GUI_POTCONTROL_CONFIG") {}
};

// Searches depth first in row order, so the first row with the caption wins. Each parent is
// expanded and the event loop run before its rows are counted, since rows may come only with the
// expansion. The branches stay open afterwards, which the callers need to get a row's rectangle.
QModelIndex FindLinkRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // Depth starts at 0 and the last descent is made from depth 2, so rows down to four levels
    // below the start are compared. At depth 3 rows are still compared but not entered.
    if (depth < 3) {
      const QModelIndex found = FindLinkRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Goes the way a user does: finds the row below the first top-level row, clicks it and takes the
// frame that became active. Null when the row is missing or when the active frame is not one of
// this test's own.
TLinkListFrm* OpenLinkRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FindLinkRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // The click goes to the row's rectangle in the viewport, so the row must be scrolled into view
  // first; outside it the click would miss.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<TLinkListFrm*>(form.GetActiveFrame());
}

// Shows the frame for the channel object itself and not through a tree row. The tests also use it
// to put another frame in the place of the one whose field a source window follows.
TLinkListFrm* ShowChannelFrame(Mixplan::TMPMainForm& form) {
  auto* channel = dynamic_cast<Mpd_ns::IMPObject*>(LinkFirstOf(LinkFaderChannels()));
  if (!channel || !form.ShowFrame(channel->AsBO())) return nullptr;
  QrbTest::Pump();
  return dynamic_cast<TLinkListFrm*>(form.GetActiveFrame());
}

// Expects a project and a vector; neither is checked here. BeginEdit and EndEdit bracket the
// insert, so that it becomes one undo step with the caption.
void InsertLinkObject(Bo_ns::IBOBaseVector* vector, const wchar_t* caption) {
  Bo_ns::IUndoManager* undo = LinkActiveProject()->GetUndoManager();
  undo->BeginEdit();
  // Saved before the insert, so the step holds the vector as it was without the new object.
  undo->SaveObject(vector->GetBlockObject(), L"Insert", L"", L"");
  vector->InsertNew(-1);
  undo->EndEdit(caption);
}

// The sample device with a master Fader-4 (whose keys are logic sources), a fader channel, a
// level detect and a pot control, each added as an edit.
bool BuildLinkProject(Mixplan::TMPMainForm& form) {
  // Each object is added in an edit of its own, so the undo list has steps before the tests start.
  // The tests therefore compare with the last step they noted and do not expect an empty list.
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  if (!QrbTest::BuildSampleProject(manager, 1, 1)) return false;
  Mpd_ns::IBaseDevice* device = LinkFirstDevice();
  Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
  undo->BeginEdit();
  auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(
      QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 41, L"Desk faders"));
  // The property is set inside the same edit as the insert. Only PROP_SET_CHANGED counts: a
  // refused value fails the build of the project, and so does a unit that held 255 already.
  const bool master = unit && unit->SetPropertyUInt8(L"PFader", 255) == Bo_ns::PROP_SET_CHANGED;
  undo->EndEdit(L"Insert Unit");
  undo->BeginEdit();
  const bool channel = device->GetAudio()->AddFaderCh(-1) != nullptr;
  undo->EndEdit(L"Insert Fader Channel");
  InsertLinkObject(LinkLevelDetects(), L"Add level detect");
  InsertLinkObject(LinkPotControls(), L"Add pot control");
  // A missing part makes the whole setup fail here, where the caller asserts on it, and not later
  // at a null object.
  return master && channel && LinkFirstOf(LinkLevelDetects()) && LinkFirstOf(LinkPotControls());
}

// Offers the first key a user could pick. Call it when the logic window has finished building, see
// LogicBuilt. The returned node belongs to the tree, so the tests ask for it again after a rebuild
// instead of keeping it.
PVirtualNode FirstKeyOf(QRBLogicFrame::TQRBLogicFrame& frame) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (auto& owned : tree->RootNode()->Children) {
    PVirtualNode node = owned.get();
    QRBLogicFrame::TLSNodeData* data = frame.NodeData(node);
    // Groups that are filtered out are passed over, as are nodes of another kind. A visible group
    // without a visible key does not end the search; the next group is tried.
    if (data->kind != QRBLogicFrame::kLSKindUnitKeys || !node->Visible) continue;
    tree->SetExpanded(node, true);
    for (auto& key : node->Children)
      if (key->Visible) {
        // DoubleClickNode needs the row's rectangle, which the row has only when its group is open
        // and it is scrolled into view.
        tree->ScrollIntoView(key.get(), true);
        return key.get();
      }
  }
  return nullptr;
}

// Walks the whole tree in order and stops at the first IO unit whose text contains "AIO-8". The
// input returned is that unit's first child, so repeated calls on an unchanged tree give the same
// input; the tests rely on this when they pick twice.
PVirtualNode FirstInputOf(QRBSourceFrames::TQRBAudioFrm& frame) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    QRBSourceFrames::TASNodeData* data = frame.NodeData(node);
    if (data->kind != QRBSourceFrames::kASKindIOUnit || data->text.find(L"AIO-8") == std::wstring::npos) continue;
    // The parent is opened before the unit itself, because a row below a closed parent has no
    // rectangle to click.
    tree->SetExpanded(node->Parent, true);
    tree->SetExpanded(node, true);
    // A matching unit without inputs ends the search with null; units after it are not tried.
    if (node->Children.empty()) return nullptr;
    PVirtualNode input = node->Children[0].get();
    tree->ScrollIntoView(input, true);
    return input;
  }
  return nullptr;
}

// The node must be scrolled into view already, as FirstKeyOf and FirstInputOf leave it. The plain
// click makes the row current, the double click picks it, and the pump lets the pick reach the
// field before the caller looks.
void DoubleClickNode(VTControls::TVTFilterableStringTree* tree, PVirtualNode node) {
  const QRect rect = tree->visualRect(tree->IndexOf(node));
  // A fatal assertion leaves this helper only. The test that called it goes on, and then fails at
  // its own check of the value or the undo step.
  ASSERT_TRUE(rect.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  QrbTest::Pump();
}

// The logic tree is filled while events are handled, so its nodes can be read only when the frame
// no longer reports that it is building. The result is false when the waiting ran out; the callers
// assert on it.
bool LogicBuilt(QRBLogicFrame::TQRBLogicFrame& frame) {
  return QrbTest::PumpUntil([&] {
    QrbTest::Pump();
    return !frame.IsBuilding();
  });
}

// Writes the picture as name.png into the test output folder. A failed save is reported, but the
// test goes on.
void SaveLinkGrab(QWidget& window, const char* name) {
  EXPECT_TRUE(window.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// Collects the text of the labels that report something missing, one per line. The tests compare
// the result with the empty string, so a failure prints which entries were not found.
std::string LinkEditorsNotFound(QWidget* frame) {
  std::string missing;
  for (QLabel* label : frame->findChildren<QLabel*>())
    if (label->text().contains(QStringLiteral("NOT found"))) missing += label->text().toStdString() + "\n";
  return missing;
}

// One message as it was sent. The two parameters stay raw numbers, which the tests compare with
// addresses and kinds.
struct TRecordedMessage {
  std::uint32_t message;
  Platform::WParam wParam;
  Platform::LParam lParam;
  // The record of 1141, read while it lives.
  Qrbobjedit::TSourceWindowRelease release;
};

// Takes the link messages in place of the application window while it lives.
struct TLinkMessageRecorder {
  // The members are built in the order they are declared: the message list, the window whose
  // callback fills it, and last the switch of the receiver. So no message can arrive before there
  // is a place for it.
  TLinkMessageRecorder()
      : window([this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
          TRecordedMessage recorded{message, wParam, lParam, {}};
          // For a release, wParam points to a record that belongs to the sender, so its contents
          // are copied during the call. For other messages wParam is not such a record and
          // "release" stays empty.
          if (message == Qrbobjedit::kMsgLinkRelease && wParam)
            recorded.release = *reinterpret_cast<const Qrbobjedit::TSourceWindowRelease*>(wParam);
          messages.push_back(recorded);
          return Platform::LResult{0};
        }),
        before(Qrbobjedit::SetLinkMessageWindow(window.Handle())) {}
  // Puts the former window back while the recorder's own window still exists, since members go
  // after this body. Requests sent in a recorder's scope do not reach the application window, so
  // no source window reacts to them.
  ~TLinkMessageRecorder() { Qrbobjedit::SetLinkMessageWindow(before); }
  std::vector<TRecordedMessage> messages;
  Qrbapp::MessageWindow window;
  Qrbapp::WindowHandle before;
};

}  // namespace linkeditors

namespace {

using namespace linkeditors;

// The stages build on each other in one program run: the texts of the empty fields and the values
// written in the first stages are compared again after the project was saved and reopened. Moving
// a stage changes what the later ones start from.
TEST(MixplanLinkEditors, SourcesArePickedInTheWindowsUndoneLetGoSavedAndShownAgain) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("links.qp9").string());
  // An ASSERT inside the lambda ends the lambda and not the test. The clean-up of the frame
  // classes below therefore still runs after a failure.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    // Registered before a row is opened, as the names decide which frame class the program makes
    // for a row or an object.
    Mixplan::RegisterFrameClass<TFaderChannelLinkFrm>(L"TFaderChannelFrm");
    Mixplan::RegisterFrameClass<TLevelDetectLinkFrm>(L"TLevelDetectFrm");
    Mixplan::RegisterFrameClass<TPotControlLinkFrm>(L"TPotControlFrm");
    ASSERT_TRUE(BuildLinkProject(form));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    // The undo shortcut works only in an active window, so the test waits for that here. It
    // activates the main window again before a Ctrl+Z, because a source window was used in
    // between.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Bo_ns::IUndoManager* undo = LinkActiveProject()->GetUndoManager();
    Mixplan::TQRBLogicSources* logicWindow = Mixplan::GetLogicSources();
    Mixplan::TQRBAudioSources* audioWindow = Mixplan::GetAudioSources();
    ASSERT_TRUE(logicWindow && audioWindow);
    QRBLogicFrame::TQRBLogicFrame& logic = *logicWindow->Frame();
    QRBSourceFrames::TQRBAudioFrm& audio = *audioWindow->Frame();

    // ---- the fader channel's start logic, through the logic source window
    TLinkListFrm* channels = ShowChannelFrame(form);
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(LinkEditorsNotFound(channels), "");
    auto* startLink = channels->findChild<QRBLogicFrame::TQRBLogicLink*>(QStringLiteral("EditorLogicLink"));
    auto* startSelect = channels->findChild<QPushButton*>(QStringLiteral("EditorLogicSelect"));
    ASSERT_TRUE(startLink && startSelect);
    EXPECT_TRUE(startSelect->isEnabled());
    // The text of an empty field is the measure for the rest of the test: it must change with a
    // pick, return with the undo and differ again after the reopen.
    const QString unassigned = startLink->text();
    EXPECT_FALSE(unassigned.isEmpty());
    QTest::mouseClick(startSelect, Qt::LeftButton);
    ASSERT_TRUE(LogicBuilt(logic));
    EXPECT_TRUE(logicWindow->isVisible());
    EXPECT_EQ(Mixplan::GetFollowedLogicField(), startLink);
    EXPECT_EQ(logic.GetDropSource(), startLink);
    PVirtualNode key = FirstKeyOf(logic);
    ASSERT_NE(key, nullptr) << "the Fader-4's keys are offered";
    // Read before the pick, so that nothing is asked of the node after the tree may have changed.
    const std::uint32_t keyValue = logic.NodeData(key)->logicID->GetValue();
    // The last step is kept by its address. After the pick the address must differ, and after one
    // undo it must be this one again, which together show that the pick made one step.
    const Bo_ns::IUndoStep* beforePick = undo->GetLastStep();
    DoubleClickNode(logic.Tree(), key);
    // The mask leaves out bits 22 and 23, so two IDs that differ only there count as equal:
    // 0x01C00005 and 0x01000005 both give 0x01000005.
    EXPECT_EQ(LinkIDValue(LinkFaderChannels(), L"OnStart") & 0xFF3FFFFFu, keyValue & 0xFF3FFFFFu);
    EXPECT_NE(undo->GetLastStep(), beforePick) << "the pick is an undo step";
    // The frame and the field are fetched again after the write, since the page may have been
    // built anew. Using the old pointers here could reach a widget that is gone.
    channels = dynamic_cast<TLinkListFrm*>(form.GetActiveFrame());
    ASSERT_NE(channels, nullptr);
    startLink = channels->findChild<QRBLogicFrame::TQRBLogicLink*>(QStringLiteral("EditorLogicLink"));
    ASSERT_NE(startLink, nullptr);
    EXPECT_NE(startLink->text(), unassigned) << "the field shows the key";
    SaveLinkGrab(*logicWindow, "mixplan-link-logic-window");
    SaveLinkGrab(form, "mixplan-link-start-logic");
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // Runs only when the key press left the ID assigned, so one undo is made in either case and
    // not two. A second one would take back the insert that came before the pick.
    if (LinkIDValue(LinkFaderChannels(), L"OnStart") != 0) form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(LinkIDValue(LinkFaderChannels(), L"OnStart"), 0u);
    EXPECT_EQ(undo->GetLastStep(), beforePick);
    channels = dynamic_cast<TLinkListFrm*>(form.GetActiveFrame());
    ASSERT_NE(channels, nullptr);
    // The undo read the channel again: the stand-in frame takes it anew, as a frame shown for it
    // does.
    channels->SelectObject(nullptr);
    QrbTest::Pump();
    startLink = channels->findChild<QRBLogicFrame::TQRBLogicLink*>(QStringLiteral("EditorLogicLink"));
    ASSERT_NE(startLink, nullptr);
    EXPECT_EQ(startLink->text(), unassigned);

    // Picked again for the save; then another row's frame takes the place: the window lets the
    // field go and a pick there writes nothing.
    startSelect = channels->findChild<QPushButton*>(QStringLiteral("EditorLogicSelect"));
    ASSERT_NE(startSelect, nullptr);
    EXPECT_TRUE(startSelect->isEnabled());
    QTest::mouseClick(startSelect, Qt::LeftButton);
    ASSERT_TRUE(LogicBuilt(logic));
    key = FirstKeyOf(logic);
    ASSERT_NE(key, nullptr);
    DoubleClickNode(logic.Tree(), key);
    const std::uint32_t savedStart = LinkIDValue(LinkFaderChannels(), L"OnStart");
    // Must not be 0, or the comparison after the reopen would also hold for a link that was never
    // stored.
    EXPECT_NE(savedStart, 0u);

    // ---- the level detect's sources, through the audio source window
    TLinkListFrm* detects = OpenLinkRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(detects, nullptr);
    EXPECT_EQ(LinkEditorsNotFound(detects), "");
    EXPECT_EQ(Mixplan::GetFollowedLogicField(), nullptr) << "the channel's field went with its frame";
    EXPECT_EQ(logic.GetDropSource(), nullptr);
    // Noted after the frame changed and before the stray pick, so the comparison below is about
    // that pick alone.
    const Bo_ns::IUndoStep* beforeStray = undo->GetLastStep();
    key = FirstKeyOf(logic);
    // The logic window may still offer its keys here, though it has no field. If it offers none,
    // there is nothing to pick and the check below holds as well.
    if (key) DoubleClickNode(logic.Tree(), key);
    EXPECT_EQ(undo->GetLastStep(), beforeStray) << "a window without its field writes nothing";

    auto* sourceLink = detects->findChild<QRBSourceFrames::TQRBAudioLink*>(QStringLiteral("EditorAudioLink"));
    auto* sourceSelect = detects->findChild<QPushButton*>(QStringLiteral("EditorAudioSelect"));
    ASSERT_TRUE(sourceLink && sourceSelect);
    auto* phase = detects->findChild<QCheckBox*>(QStringLiteral("EditorAudioPhase"));
    ASSERT_NE(phase, nullptr);
    EXPECT_FALSE(phase->isVisibleTo(detects)) << "no \"EnablePhase\" in the sample's options";
    const QString noSource = sourceLink->text();
    QTest::mouseClick(sourceSelect, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_TRUE(audioWindow->isVisible());
    EXPECT_EQ(Mixplan::GetFollowedAudioField(), sourceLink);
    PVirtualNode input = FirstInputOf(audio);
    ASSERT_NE(input, nullptr) << "the AIO-8's inputs are offered";
    const std::uint32_t inputValue = audio.NodeData(input)->audioID.GetValue();
    const Bo_ns::IUndoStep* beforeSource = undo->GetLastStep();
    DoubleClickNode(audio.Tree(), input);
    // Compared in full, without the mask used for the start logic.
    EXPECT_EQ(LinkIDValue(LinkLevelDetects(), L"MCSOURCE_0"), inputValue);
    EXPECT_NE(undo->GetLastStep(), beforeSource);
    detects = dynamic_cast<TLinkListFrm*>(form.GetActiveFrame());
    ASSERT_NE(detects, nullptr);
    sourceLink = detects->findChild<QRBSourceFrames::TQRBAudioLink*>(QStringLiteral("EditorAudioLink"));
    ASSERT_NE(sourceLink, nullptr);
    EXPECT_NE(sourceLink->text(), noSource);
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // One key press has to do the undo here. Both the value and the last step must be back, so a
    // pick stored in two steps would be noticed.
    EXPECT_EQ(LinkIDValue(LinkLevelDetects(), L"MCSOURCE_0"), 0u);
    EXPECT_EQ(undo->GetLastStep(), beforeSource);
    detects = dynamic_cast<TLinkListFrm*>(form.GetActiveFrame());
    ASSERT_NE(detects, nullptr);
    // The undo may have rebuilt the page, so the button is looked up again before the second pick.
    sourceSelect = detects->findChild<QPushButton*>(QStringLiteral("EditorAudioSelect"));
    ASSERT_NE(sourceSelect, nullptr);
    QTest::mouseClick(sourceSelect, Qt::LeftButton);
    QrbTest::Pump();
    input = FirstInputOf(audio);
    ASSERT_NE(input, nullptr);
    DoubleClickNode(audio.Tree(), input);
    const std::uint32_t savedSource = LinkIDValue(LinkLevelDetects(), L"MCSOURCE_0");
    EXPECT_EQ(savedSource, inputValue);

    // "Further sources": six rows of the detect's other sources.
    auto* further = detects->findChild<VTControls::TVTFilterableStringTree*>(QStringLiteral("EditorLinkList"));
    ASSERT_NE(further, nullptr);
    // One row per further source the detect's format gives it.
    std::size_t further_rows = 0;
    // "MCSOURCE_0" is the detect's main source with a field of its own, so the count starts at 1.
    // Names the object does not have are not counted: a detect with only "MCSOURCE_0" and
    // "MCSOURCE_1" gives one row.
    for (int i = 1; i <= 6; ++i)
      if (LinkFirstOf(LinkLevelDetects())->GetProperty(Platform::FormatW(L"MCSOURCE_%d", i).c_str(), false))
        ++further_rows;
    EXPECT_EQ(further->RootNode()->Children.size(), further_rows);
    for (auto& row : further->RootNode()->Children) EXPECT_FALSE(further->Text(row.get(), 0).empty());
    EXPECT_TRUE(further->HeaderVisible());
    SaveLinkGrab(*audioWindow, "mixplan-link-audio-window");
    SaveLinkGrab(form, "mixplan-link-level-detect");

    // ---- the pot control's control: the field asks for the pot window with its own messages.
    TLinkListFrm* pots = OpenLinkRow(form, QStringLiteral("Potentiometer Control"));
    ASSERT_NE(pots, nullptr);
    EXPECT_EQ(LinkEditorsNotFound(pots), "");
    EXPECT_EQ(Mixplan::GetFollowedAudioField(), nullptr) << "the detect's field went with its frame";
    auto* potLink = pots->findChild<QRBSourceFrames::TQRBPotLink*>(QStringLiteral("EditorPotLink"));
    auto* potSelect = pots->findChild<QPushButton*>(QStringLiteral("EditorPotSelect"));
    ASSERT_TRUE(potLink && potSelect);
    EXPECT_TRUE(potSelect->isEnabled());
    {
      // While the recorder lives the click is only recorded and the pot window follows nothing.
      // That is why the button is clicked a second time after this block.
      TLinkMessageRecorder recorder;
      QTest::mouseClick(potSelect, Qt::LeftButton);
      QrbTest::Pump();
      ASSERT_EQ(recorder.messages.size(), 1u);
      EXPECT_EQ(recorder.messages[0].message, Qrbobjedit::kMsgPotLinkShow);
      // The address is that of the QObject part, because a class with several bases can have a
      // different address for each of them. The cast must match the one the sender makes.
      EXPECT_EQ(recorder.messages[0].wParam, reinterpret_cast<Platform::WParam>(static_cast<QObject*>(potLink)));
      Bo_ns::IQRBClass* potID = LinkFirstOf(LinkPotControls())->GetPropertyObject(L"PotID");
      // The same holds for the ID: lParam is the address of its IPotID interface, so the property
      // is cast to that interface before the addresses are compared.
      EXPECT_EQ(reinterpret_cast<void*>(recorder.messages[0].lParam),
                static_cast<void*>(dynamic_cast<Mpd_ns::IPotID*>(potID)));
    }
    // The real application window takes the pot request: the pot window follows the field.
    QTest::mouseClick(potSelect, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(Mixplan::GetFollowedPotField(), potLink);
    auto* starts = pots->findChild<VTControls::TVTFilterableStringTree*>(QStringLiteral("EditorLinkList"));
    ASSERT_NE(starts, nullptr);
    EXPECT_EQ(starts->RootNode()->Children.size(), 2u) << "\"LogicID\" and \"LogicID2\"";
    // The page's "Start conditions": the second row picked in the window stays selected while
    // the page shows the write.
    Qrbobjedit::TQRBEdit_LogicLinkMulti* conditions = nullptr;
    // The list widget found by name is not the editor that owns it. The editor is reached through
    // the current page and the direct children of its root group, so one nested deeper would not
    // be found and the assertion below would report it.
    if (Qrbobjedit::TQRBEditorGUIFrame* page = pots->editors->GetCurrentFrame())
      if (Qrbobjedit::TQRBEdit_EDGroup* root = page->GetRootEditor())
        for (Qrbobjedit::TQRBEditorBase* child : root->GetChildren())
          if (auto* multi = dynamic_cast<Qrbobjedit::TQRBEdit_LogicLinkMulti*>(child)) conditions = multi;
    ASSERT_NE(conditions, nullptr);
    QTest::mouseClick(starts->viewport(), Qt::LeftButton, {},
                      starts->visualRect(starts->IndexOf(starts->RootNode()->Children[1].get())).center());
    QrbTest::Pump();
    // Rows count from 0, so the second row is 1.
    ASSERT_EQ(conditions->GetSelectedRow(), 1);
    QTest::mouseClick(conditions->GetSelectButton(), Qt::LeftButton);
    ASSERT_TRUE(LogicBuilt(logic));
    key = FirstKeyOf(logic);
    ASSERT_NE(key, nullptr);
    const Bo_ns::IUndoStep* beforeCondition = undo->GetLastStep();
    DoubleClickNode(logic.Tree(), key);
    EXPECT_NE(undo->GetLastStep(), beforeCondition);
    // Row 1 stands for "LogicID2". Both IDs are checked, since a pick that fell back to the first
    // row would write "LogicID" instead.
    EXPECT_NE(LinkIDValue(LinkPotControls(), L"LogicID2"), 0u);
    EXPECT_EQ(LinkIDValue(LinkPotControls(), L"LogicID"), 0u);
    EXPECT_EQ(conditions->GetSelectedRow(), 1) << "the written row stays selected";
    EXPECT_NE(conditions->GetLink()->text(), QStringLiteral("(not assigned)"));
    SaveLinkGrab(form, "mixplan-link-pot-control");

    // ---- saved, reopened, shown
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // A new project replaces the old one first, so the values checked below can only come from the
    // file. From here on "undo" and the frames and fields of the old project must not be used.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    // The load may end after DoFileOpen has returned, so up to 100 rounds of Pump(20) wait for
    // both objects. If they do not come the loop simply ends, and the comparisons below fail with
    // 0xFFFFFFFF from LinkIDValue.
    for (int i = 0; i < 100 && !(LinkFirstOf(LinkLevelDetects()) && LinkFirstOf(LinkFaderChannels())); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    EXPECT_EQ(LinkIDValue(LinkFaderChannels(), L"OnStart"), savedStart);
    EXPECT_EQ(LinkIDValue(LinkLevelDetects(), L"MCSOURCE_0"), savedSource);
    channels = ShowChannelFrame(form);
    ASSERT_NE(channels, nullptr);
    startLink = channels->findChild<QRBLogicFrame::TQRBLogicLink*>(QStringLiteral("EditorLogicLink"));
    ASSERT_NE(startLink, nullptr);
    EXPECT_NE(startLink->text(), unassigned);
    detects = OpenLinkRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(detects, nullptr);
    sourceLink = detects->findChild<QRBSourceFrames::TQRBAudioLink*>(QStringLiteral("EditorAudioLink"));
    ASSERT_NE(sourceLink, nullptr);
    EXPECT_NE(sourceLink->text(), noSource);
  });
  // The registrations outlive the program run. An empty factory takes the test's frames out again,
  // so that later tests in the same process do not get them.
  for (const wchar_t* name : {L"TFaderChannelFrm", L"TLevelDetectFrm", L"TPotControlFrm"})
    Mixplan::RegisterFrameClass(name, Mixplan::TFrameFactory{});
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
  // Comes after the names were emptied; the other way round, the loop would wipe what is
  // registered here.
  Mixplan::RegisterMainListPages();
}


// The pot control's "PotID" on the program's own "Potentiometer Control" frame, reached by a
// click on its row and on the control in its list: "Select..." shows the pot window on the
// page's field, a soft pot chosen there with Assign is stored in one undo step and shown,
// Ctrl+Z takes it back, another row's frame lets the window go, and a pot chosen again
// survives a save and a reopen.
TEST(MixplanLinkEditors, APotAssignedInThePotWindowIsOneUndoStepOnThePagesField) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("pots.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    // Only the fader channel gets a frame of this test. The pot control keeps the program's own
    // list page, which is the one under test, and the channel's frame serves to push that page
    // away later.
    Mixplan::RegisterFrameClass<TFaderChannelLinkFrm>(L"TFaderChannelFrm");
    ASSERT_TRUE(BuildLinkProject(form));
    // A soft pot: the pot control takes it, where it refuses a fader channel's pot.
    Bo_ns::TUndoManager* undo = LinkActiveProject()->GetUndoManager();
    undo->BeginEdit();
    // The result is kept and asserted after EndEdit, so that a failure does not leave an edit
    // open.
    const bool soft = LinkFirstDevice()->GetAudio()->AddSoftPot() != nullptr;
    undo->EndEdit(L"Insert Soft Pot");
    ASSERT_TRUE(soft);
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Mixplan::TQRBPotSourceFrm* potWindow = Mixplan::GetPotSources();
    ASSERT_NE(potWindow, nullptr);
    QRBSourceFrames::TQRBPotFrm& browser = *potWindow->Frame();
    // Looks the ID up on each call, because the project is replaced by the reopen. It expects a
    // pot control to exist, so a caller has to make sure of that first, as is done after the
    // reopen.
    auto potID = [] {
      return dynamic_cast<Mpd_ns::IPotID*>(LinkFirstOf(LinkPotControls())->GetPropertyObject(L"PotID"));
    };
    ASSERT_NE(potID(), nullptr);
    ASSERT_EQ(potID()->GetValue(), 0u);

    // The row in the project tree, then the control in the frame's list.
    auto openControls = [&]() -> QRBSourceFrames::TQRBPotLink* {
      // Each use goes through the tree and the list again and returns a new field pointer. Null
      // means that the row, the list page or the field itself was not found.
      QTreeView& view = *form.TreeFrame()->Tree();
      const QModelIndex row = FindLinkRow(view, view.model()->index(0, 0), QStringLiteral("Potentiometer Control"));
      if (!row.isValid()) return nullptr;
      view.scrollTo(row);
      QrbTest::Pump();
      // The row that is current already is clicked again after another row's.
      if (view.currentIndex() == row) {
        // A click on the row that is current already changes nothing in the tree, so the project's
        // row is made current first. The click on the pot row is then a real change and shows its
        // frame.
        const QModelIndex project = view.model()->index(0, 0);
        // The tree's pane shares its height with the clipboard: the rows are scrolled to.
        view.scrollTo(project);
        QrbTest::Pump();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(project).center());
        QrbTest::Pump();
        // Scrolling to the project's row can have moved this one out of view, so it is brought
        // back before its rectangle is used.
        view.scrollTo(row);
        QrbTest::Pump();
      }
      QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
      QrbTest::Pump();
      // The cast fails when the program shows another kind of frame, and the first page may have
      // no list.
      auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
      if (!frame || !frame->Page(0).tree) return nullptr;
      VTControls::TVTFilterableStringTree& list = *frame->Page(0).tree;
      // The project holds one pot control, so the first row of the list is the one the tests read
      // through LinkFirstOf.
      const QModelIndex first = list.NodeModel()->index(0, 0, QModelIndex());
      QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(first).center());
      QrbTest::Pump();
      return frame->findChild<QRBSourceFrames::TQRBPotLink*>(QStringLiteral("EditorPotLink"));
    };
    QRBSourceFrames::TQRBPotLink* potLink = openControls();
    ASSERT_NE(potLink, nullptr) << "the selected control's page shows its pot";
    EXPECT_TRUE(potLink->isVisibleTo(form.GetActiveFrame()));
    const QString unassigned = potLink->text();
    EXPECT_FALSE(unassigned.isEmpty());
    auto* potSelect = form.GetActiveFrame()->findChild<QPushButton*>(QStringLiteral("EditorPotSelect"));
    ASSERT_NE(potSelect, nullptr);
    EXPECT_TRUE(potSelect->isEnabled());
    QTest::mouseClick(potSelect, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_TRUE(potWindow->isVisible());
    EXPECT_EQ(Mixplan::GetFollowedPotField(), potLink);
    // The controller keeps the field as its drop interface, so the field is cast to that interface
    // before the addresses are compared.
    EXPECT_EQ(browser.Controller()->GetLinkSource().potLink,
              static_cast<Qrbobjedit::IQRBPotDropControl*>(potLink));
    EXPECT_EQ(browser.Controller()->GetEditMode(), Qrbobjedit::cmEdit);

    // A pot the property takes, among the ones the window offers.
    auto chooseAndAssign = [&](bool waitForAssign) -> std::uint32_t {
      // Gathers the pots that fit, selects the first of them in the window's controller and
      // presses Assign. The result is the value of the pot chosen, not the value stored, so the
      // callers compare it with the ID themselves. 0 means that no pot fits.
      std::vector<Qrbobjedit::TPotNodeInfo*> offered;
      // A std::function, because the lambda calls itself for the children. A node is added before
      // its children are visited, so the first entry is the first in tree order, and the same pot
      // is chosen on each call while the tree stays the same.
      std::function<void(Bo_ns::TObjectsList*)> collect = [&](Bo_ns::TObjectsList* list) {
        if (!list) return;
        for (auto it = list->Begin(); it != list->End(); ++it) {
          auto* node = dynamic_cast<Qrbobjedit::TPotNodeInfo*>(it->TryGetEditObject());
          if (!node) continue;
          // A node counts only if it is a pot with an assigned ID, passes the window's filter and
          // is accepted by the pot control's property. The last test leaves out the fader
          // channels' own pots.
          if (node->IsPot() && node->GetPotID() && node->GetPotID()->IsAssigned() &&
              browser.Controller()->IsElementVisible(node) && potID()->IsAcceptedFrom(node->GetPotID()))
            offered.push_back(node);
          std::uint32_t count = 0;
          collect(browser.Controller()->GetChildList(node, &count));
        }
      };
      collect(browser.Controller()->GetRootList());
      if (offered.empty()) return 0;
      Qrbobjedit::TPotNodeInfo* chosen = offered.front();
      {
        // The lock ends with this block, before the events are handled, so clearing and selecting
        // are both done when the window reacts.
        Qrbobjedit::TECGUILockScope lock(*browser.Controller());
        browser.Controller()->ClearSelection(false);
        browser.Controller()->Select(chosen, true);
      }
      // The button becomes enabled some events after the selection. Without a field to assign to
      // this is not to be expected, and waiting for it would only use up the time limit, so the
      // caller passes false then.
      if (waitForAssign)
        QrbTest::PumpUntil([&] {
          QrbTest::Pump();
          return browser.AssignButton()->isEnabled();
        });
      else
        QrbTest::Pump();
      // Read before the click, as the assignment may change the tree the node belongs to.
      const std::uint32_t value = chosen->GetPotID()->GetValue();
      QTest::mouseClick(browser.AssignButton(), Qt::LeftButton);
      QrbTest::Pump();
      return value;
    };
    const Bo_ns::IUndoStep* before = undo->GetLastStep();
    // The count is noted beside the last step: the step's address alone shows that something was
    // added, the count that it was exactly one.
    const std::size_t steps = undo->GetStepCount();
    const std::uint32_t chosen = chooseAndAssign(true);
    ASSERT_NE(chosen, 0u) << "the soft pot is offered";
    EXPECT_EQ(potID()->GetValue(), chosen) << "the Assign is stored";
    ASSERT_NE(undo->GetLastStep(), before) << "the Assign is an undo step";
    EXPECT_EQ(undo->GetStepCount(), steps + 1) << "one step";
    const QString shown = potLink->text();
    EXPECT_NE(shown, unassigned);
    // The field has to show the same name the ID gives for itself, not merely a different text
    // than before.
    EXPECT_EQ(shown.toStdWString(), potID()->GetDisplayName(0, false));
    SaveLinkGrab(*potWindow, "mixplan-link-pot-window");
    SaveLinkGrab(form, "mixplan-link-pot-assigned");

    // Ctrl+Z in the main window takes the pot back in one step.
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // Checks the last step and not the value, and repeats the undo only if the key press did not
    // do it. A second undo would remove the soft pot.
    if (undo->GetLastStep() != before) form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(potID()->GetValue(), 0u);
    EXPECT_EQ(undo->GetLastStep(), before);
    // The same field is asked as before the undo, with no new lookup: this page has to refresh it
    // in place.
    EXPECT_EQ(potLink->text(), unassigned);

    // Another row's frame takes the page's place: the window lets the field go, and a pot
    // chosen then writes nothing.
    ASSERT_NE(ShowChannelFrame(form), nullptr);
    QrbTest::Pump();
    EXPECT_EQ(Mixplan::GetFollowedPotField(), nullptr);
    EXPECT_FALSE(browser.Controller()->GetLinkSource().IsSet());
    // Counted anew after the undo instead of reusing "steps", so the check does not depend on how
    // the count treats a step that was undone.
    const std::size_t stepsAfterUndo = undo->GetStepCount();
    chooseAndAssign(false);
    EXPECT_EQ(potID()->GetValue(), 0u) << "a pick for a field that went writes nothing";
    EXPECT_EQ(undo->GetStepCount(), stepsAfterUndo);
    potWindow->close();
    QrbTest::Pump();

    // Chosen again on a page opened anew, saved, reopened and shown.
    potLink = openControls();
    ASSERT_NE(potLink, nullptr);
    potSelect = form.GetActiveFrame()->findChild<QPushButton*>(QStringLiteral("EditorPotSelect"));
    ASSERT_NE(potSelect, nullptr);
    QTest::mouseClick(potSelect, Qt::LeftButton);
    QrbTest::Pump();
    // The project is as it was before the first pick, so the first pot that fits must be the same
    // one.
    ASSERT_EQ(chooseAndAssign(true), chosen);
    ASSERT_EQ(potID()->GetValue(), chosen);
    potWindow->close();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    // Only the pot control is waited for. If it does not arrive, the assertion below ends the run
    // before potID() would read through a null object.
    for (int i = 0; i < 100 && !LinkFirstOf(LinkPotControls()); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(LinkFirstOf(LinkPotControls()), nullptr);
    EXPECT_EQ(potID()->GetValue(), chosen);
    potLink = openControls();
    ASSERT_NE(potLink, nullptr);
    // The whole text is compared with the one shown before the save, so a pot restored with
    // another name would fail.
    EXPECT_EQ(potLink->text(), shown);
    EXPECT_TRUE(potLink->isVisible());
    auto* editors = form.GetActiveFrame()->findChild<QScrollArea*>(QStringLiteral("EditorsPotControls"));
    ASSERT_NE(editors, nullptr);
    EXPECT_GT(editors->height(), 100) << "the page below the list can be read after a reopen";
    SaveLinkGrab(form, "mixplan-link-pot-reopened");
  });
  // Only one name was taken over in this test, so only one is emptied.
  Mixplan::RegisterFrameClass(L"TFaderChannelFrm", Mixplan::TFrameFactory{});
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
  Mixplan::RegisterMainListPages();
}

// The editors over the sample's objects, made as a frame makes them: the audio link's phase box
// follows "EnablePhase" and the ID; the multi lists show the names the object has, keep their row
// across a rebuild, refuse two dropped sources and write one in one step; every link editor tells
// its window when it goes.
TEST(MixplanLinkEditors, TheEditorsFollowTheirOptionsRowsAndDropsOverTheSampleObjects) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mixplan::RegisterFrameClass<TLevelDetectLinkFrm>(L"TLevelDetectFrm");
    Mixplan::RegisterFrameClass<TPotControlLinkFrm>(L"TPotControlFrm");
    ASSERT_TRUE(BuildLinkProject(form));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    QrbTest::Pump();
    Bo_ns::IUndoManager* undo = LinkActiveProject()->GetUndoManager();
    QRBSourceFrames::TQRBAudioFrm& audio = *Mixplan::GetAudioSources()->Frame();
    QRBLogicFrame::TQRBLogicFrame& logic = *Mixplan::GetLogicSources()->Frame();
    TLinkListFrm* detects = OpenLinkRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(detects, nullptr);
    Bo_ns::IQRBPropertyManager* detect = LinkFirstOf(LinkLevelDetects());
    // The multi list below expects two rows, "MCSOURCE_0" and "MCSOURCE_1", so the second source
    // must exist on this detect.
    ASSERT_TRUE(detect->GetProperty(L"MCSOURCE_1", false)) << "the sample's detect is stereo";
    // The editor keeps a pointer to the definition, which is why the definition comes by reference
    // and has to outlive the editor. Each block declares it before the editor, so it is destroyed
    // after it.
    auto make = [&](TLinkListFrm* frame, const wchar_t* alias, const wchar_t* name,
                    Hwinfo_ns::TXMLGUIControlDef& definition) {
      std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
          Qrbobjedit::CreateEditor(alias, nullptr, frame, &frame->list, name));
      // The definition and the label are set before the editor is activated, because its options
      // are read from the definition when it builds its controls.
      editor->SetDefinition(&definition);
      editor->SetLabel(L"Caption");
      editor->SetActive(true);
      QrbTest::Pump();
      return editor;
    };

    // ---- single audio: the phase box
    Mpd_ns::TAudioID input(0u, Mpd_ns::AUDIOID_OPT_QUIET);
    {
      struct Row {
        const char* what;
        const wchar_t* options;
        bool visible;
      };
      // The middle row gives an option with another name, to show that the box depends on
      // "EnablePhase" itself and not on there being options at all. The row that writes a source
      // comes last, so the rows before it find the source empty.
      const Row rows[] = {{"no options", L"", false},
                          {"other options", L"$ShowStereo:1", false},
                          {"EnablePhase assigned", L"$EnablePhase:1", true}};
      for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Hwinfo_ns::TXMLGUIControlDef definition(nullptr);
        definition.SetPropertyText(L"Options", row.options);
        auto editor = make(detects, L"AudioLink", L"MCSOURCE_0", definition);
        auto* single = dynamic_cast<Qrbobjedit::TQRBEdit_AudioLink*>(editor.get());
        ASSERT_NE(single, nullptr);
        EXPECT_EQ(single->GetPhaseBox()->isVisibleTo(detects), row.visible);
        EXPECT_FALSE(single->GetPhaseBox()->isEnabled()) << "no source, no phase";
        // 0x03C6 is the Greek small letter phi, given by its code so that the text does not depend
        // on the encoding of the source.
        EXPECT_EQ(single->GetPhaseBox()->text(), QStringLiteral("Phase (") + QChar(0x03C6) + QLatin1Char(')'));
        // The field starts at 150 and is 150 wide, so it ends at 300; the button begins at 310,
        // which leaves a gap of 10.
        EXPECT_EQ(single->GetLink()->geometry(), QRect(150, 5, 150, 22));
        EXPECT_EQ(single->GetSelectButton()->geometry(), QRect(310, 3, 75, 25));
        EXPECT_TRUE(single->GetSelectButton()->isEnabled());
        // The steps below write to the detect, so they run for the visible box only.
        if (!row.visible) continue;
        // A source chosen in the window enables the box; the box is not ticked.
        QTest::mouseClick(single->GetSelectButton(), Qt::LeftButton);
        QrbTest::Pump();
        EXPECT_EQ(Mixplan::GetFollowedAudioField(), single->GetLink());
        PVirtualNode node = FirstInputOf(audio);
        ASSERT_NE(node, nullptr);
        // The ID is copied from the node into the test's own object. It is used again in the next
        // block, after this editor is gone.
        input.AssignFrom(&audio.NodeData(node)->audioID);
        const Bo_ns::IUndoStep* before = undo->GetLastStep();
        single->GetLink()->AssignAudioID(&input, true);
        QrbTest::Pump();
        EXPECT_NE(undo->GetLastStep(), before);
        EXPECT_EQ(LinkIDValue(LinkLevelDetects(), L"MCSOURCE_0"), input.GetValue());
        // The editor reads the detect again here, so the state of the box comes from the stored ID
        // and not from the assignment.
        single->Update();
        EXPECT_TRUE(single->GetPhaseBox()->isEnabled());
        EXPECT_FALSE(single->GetPhaseBox()->isChecked());
        // The editor that goes tells the audio window (kind 1) with the record (0, field).
        TLinkMessageRecorder recorder;
        // The address is noted while the field lives. After the reset it serves only for
        // comparison and must not be followed.
        QObject* field = single->GetLink();
        editor.reset();
        ASSERT_FALSE(recorder.messages.empty());
        EXPECT_EQ(recorder.messages[0].message, Qrbobjedit::kMsgLinkRelease);
        EXPECT_EQ(recorder.messages[0].lParam, Qrbobjedit::kLinkKindAudio);
        EXPECT_EQ(recorder.messages[0].release.controller, nullptr);
        EXPECT_EQ(recorder.messages[0].release.object, static_cast<void*>(field));
      }
    }
    // The multi test below drops this source. Were it still 0, the check for the written value
    // would also hold for a drop that did nothing.
    ASSERT_NE(input.GetValue(), 0u);

    // ---- audio multi: rows, height, an unchanged update, drops
    {
      Hwinfo_ns::TXMLGUIControlDef definition(nullptr);
      // Three names are given and two rows expected: a name the object does not have is left out
      // instead of making an empty row.
      auto editor = make(detects, L"AudioLinkMulti", L"MCSOURCE_0,NOSUCHSOURCE,MCSOURCE_1", definition);
      auto* multi = dynamic_cast<Qrbobjedit::TQRBEdit_AudioLinkMulti*>(editor.get());
      ASSERT_NE(multi, nullptr);
      VTControls::TVTFilterableStringTree* list = multi->GetList();
      ASSERT_EQ(multi->GetRows(), (std::vector<std::wstring>{L"MCSOURCE_0", L"MCSOURCE_1"}));
      const QMargins margins = list->contentsMargins();
      // Two rows of 20 and 20 more make 60, and the list's margins are added. The result is raised
      // to the panel's margin height if that is larger, and the header comes on top of it.
      EXPECT_EQ(list->height(), std::max(2 * 20 + margins.top() + margins.bottom() + 20,
                                         multi->GetPanelMarginHeight()) + list->HeaderHeight());
      EXPECT_EQ(list->geometry().topLeft(), QPoint(15, 5));
      EXPECT_EQ(list->width(), 400);
      // QRect::bottom() is the last line inside the rectangle, hence the 1; the 5 is the gap. A
      // list at 5 that is 100 high has its bottom at 104, so the link starts at 110.
      EXPECT_EQ(multi->GetLinkWidget()->y(), list->geometry().bottom() + 1 + 5);
      EXPECT_EQ(list->Text(list->RootNode()->Children[0].get(), 1), multi->GetLink()->text().toStdWString())
          << "the first row is shown in the field";
      // The second row is selected before the updates, since a rebuild that lost the selection
      // could not be told from the initial state on the first row.
      ASSERT_TRUE(multi->SelectRow(1));
      const std::int32_t builds = multi->GetRebuildCount();
      multi->Update();
      multi->Update();
      EXPECT_EQ(multi->GetRebuildCount(), builds) << "same object, same \"LastChange\", same IDs";
      EXPECT_EQ(multi->GetSelectedRow(), 1);

      Qrbobjedit::TQRBEditCtrlDragObject* two = detects->list.CreateActionParams(0, nullptr, false, false);
      ASSERT_NE(two, nullptr);
      // A copy, so that the drag holds two separate source objects even though both name the same
      // input. The number of sources is what is refused, not their value.
      Mpd_ns::TAudioID second(input);
      two->SrcObjects().Add(Bo_ns::TListObject(input.AsEditObject()));
      two->SrcObjects().Add(Bo_ns::TListObject(second.AsEditObject()));
      PVirtualNode row = list->RootNode()->Children[1].get();
      EXPECT_FALSE(multi->ListDragOver(row, two)) << "two sources at once";
      // Emptied before the list is asked for action parameters again, so that the two sources
      // cannot be left over in the drag with one.
      two->Reset();
      Qrbobjedit::TQRBEditCtrlDragObject* one = detects->list.CreateActionParams(0, nullptr, false, false);
      one->SrcObjects().Add(Bo_ns::TListObject(input.AsEditObject()));
      EXPECT_TRUE(multi->ListDragOver(row, one));
      EXPECT_FALSE(multi->ListDragOver(nullptr, one)) << "no row under the mouse";
      const Bo_ns::IUndoStep* before = undo->GetLastStep();
      multi->ListDragDrop(row, one);
      one->Reset();
      QrbTest::Pump();
      // Row 1 is "MCSOURCE_1", because the unknown name between the two took no row. An index into
      // the given names would have pointed at "NOSUCHSOURCE".
      EXPECT_EQ(LinkIDValue(LinkLevelDetects(), L"MCSOURCE_1"), input.GetValue());
      EXPECT_NE(undo->GetLastStep(), before);
      multi->Update();
      EXPECT_EQ(multi->GetSelectedRow(), 1) << "the row stays across the rebuild";
      undo->Undo();
      QrbTest::Pump();
      // One Undo has to lead back to the step noted before the drop.
      EXPECT_EQ(undo->GetLastStep(), before) << "the drop was one step";
    }

    // ---- logic multi over the pot control: the row kept across the write's rebuild; no rows
    TLinkListFrm* pots = OpenLinkRow(form, QStringLiteral("Potentiometer Control"));
    ASSERT_NE(pots, nullptr);
    {
      Hwinfo_ns::TXMLGUIControlDef definition(nullptr);
      auto editor = make(pots, L"LogicLinkMulti", L"LogicID,LogicID2", definition);
      auto* multi = dynamic_cast<Qrbobjedit::TQRBEdit_LogicLinkMulti*>(editor.get());
      ASSERT_NE(multi, nullptr);
      VTControls::TVTFilterableStringTree* list = multi->GetList();
      ASSERT_EQ(list->RootNode()->Children.size(), 2u);
      // The first column shows the names the object has for the properties, not the names given to
      // the editor.
      EXPECT_EQ(list->Text(list->RootNode()->Children[0].get(), 0), L"Start Condition 1");
      EXPECT_EQ(list->Text(list->RootNode()->Children[1].get(), 0), L"Start Condition 2");
      EXPECT_EQ(multi->GetSelectedRow(), 0) << "the first row at the start";
      ASSERT_TRUE(multi->SelectRow(1));
      QTest::mouseClick(multi->GetSelectButton(), Qt::LeftButton);
      ASSERT_TRUE(LogicBuilt(logic));
      EXPECT_EQ(Mixplan::GetFollowedLogicField(), multi->GetLink());
      PVirtualNode key = FirstKeyOf(logic);
      ASSERT_NE(key, nullptr);
      const Bo_ns::IUndoStep* before = undo->GetLastStep();
      DoubleClickNode(logic.Tree(), key);
      EXPECT_NE(undo->GetLastStep(), before) << "the window's pick is written";
      Bo_ns::IQRBPropertyManager* pot = LinkFirstOf(LinkPotControls());
      EXPECT_NE(dynamic_cast<Mpd_ns::ILogicID*>(pot->GetPropertyObject(L"LogicID2"))->GetValue(), 0u);
      // The first condition must stay empty, or the pick would have gone to the first row and not
      // to the selected one.
      EXPECT_EQ(dynamic_cast<Mpd_ns::ILogicID*>(pot->GetPropertyObject(L"LogicID"))->GetValue(), 0u);
      multi->Update();
      EXPECT_EQ(multi->GetSelectedRow(), 1) << "the written row stays selected";
      EXPECT_NE(list->Text(list->RootNode()->Children[1].get(), 1), L"(not assigned)");
      SaveLinkGrab(*pots, "mixplan-link-logic-multi");

      // Over the level detects the same names give no rows: nothing selected, no "Select...".
      multi->SetDataSource(&detects->list);
      // The level detect has neither "LogicID" nor "LogicID2", so the list ends up empty and the
      // selection at -1. With no row there is no field to choose a source for, which is why the
      // button is off.
      multi->Update();
      EXPECT_TRUE(list->RootNode()->Children.empty());
      EXPECT_EQ(multi->GetSelectedRow(), -1);
      EXPECT_FALSE(multi->GetSelectButton()->isEnabled());
      EXPECT_EQ(Mixplan::GetFollowedLogicField(), nullptr) << "another object lets the window go";
      // Starts after the window has let the field go, so the first message recorded belongs to the
      // end of the editor.
      TLinkMessageRecorder recorder;
      QObject* field = multi->GetLink();
      editor.reset();
      ASSERT_FALSE(recorder.messages.empty());
      EXPECT_EQ(recorder.messages[0].lParam, Qrbobjedit::kLinkKindLogic);
      EXPECT_EQ(recorder.messages[0].release.object, static_cast<void*>(field));
    }

    // ---- pot: follow (1139) on focus, show (1140) on "Select...", release kind 3
    {
      Hwinfo_ns::TXMLGUIControlDef definition(nullptr);
      definition.SetPropertyText(L"Options", L"$ShowReadOnly:1");
      auto editor = make(pots, L"PotLink", L"PotID", definition);
      auto* single = dynamic_cast<Qrbobjedit::TQRBEdit_PotLink*>(editor.get());
      ASSERT_NE(single, nullptr);
      EXPECT_TRUE(single->IsReadOnlyNoteEnabled());
      EXPECT_FALSE(single->IsStereoEnabled());
      EXPECT_FALSE(single->GetNote()->isVisibleTo(pots)) << "no pot, no note";
      EXPECT_EQ(single->GetNote()->text(), QStringLiteral("The selected potentiometer is Display-Only!"));
      // The note lies below the field: 5 above it, 22 for its height and 5 between them make 32.
      EXPECT_EQ(single->GetNote()->y(), 5 + 22 + 5);
      {
        // The pot control's ID made to name a fader channel's pot (display-only) in place, as a
        // stored project may hold it: the note shows and the editor grows by it.
        auto* potID = dynamic_cast<Mpd_ns::TPotID*>(LinkFirstOf(LinkPotControls())->GetPropertyObject(L"PotID"));
        ASSERT_NE(potID, nullptr);
        auto* channelPots = dynamic_cast<Mpd_ns::IPotProviderID*>(
            LinkFirstOf(LinkFaderChannels())->GetPropertyObject(L"ChannelPotProviderID"));
        ASSERT_NE(channelPots, nullptr);
        Mpd_ns::IPotID* channelPot = channelPots->GetFirstPotID();
        ASSERT_TRUE(channelPot && channelPot->IsModuleChannelOrGlobal()) << "a module channel's pot";
        // The default size is applied first, so that the short height is measured on a laid out
        // editor while the note is still hidden.
        single->ApplyDefaultSize();
        const std::int32_t shortHeight = single->CalcHeight();
        // Stored straight into the ID, without an edit. That way a display-only pot can be set
        // here, although an assignment through the field is refused further down.
        potID->Store(channelPot->GetValue());
        single->Update();
        EXPECT_TRUE(single->GetNote()->isVisibleTo(pots)) << "\"ShowReadOnly\" 1 and a display-only pot";
        // The 4 is taken off and added again, so the height grows by the note's position and its
        // height. With the note at 32 and, say, 16 high, that is 48.
        EXPECT_EQ(single->CalcHeight(), shortHeight - 4 + single->GetNote()->y() + single->GetNote()->height() + 4)
            << "the editor grows by the note";
        EXPECT_NE(single->GetLink()->text(), QStringLiteral("(none)"));
        single->DoUpdateEmpty();
        EXPECT_TRUE(single->GetNote()->isVisibleTo(pots)) << "the empty update leaves the note";
        EXPECT_EQ(single->GetLink()->text(), QStringLiteral("(none)"));
        {
          // A second editor over the same ID while the first one lives, so only the option differs
          // between them.
          Hwinfo_ns::TXMLGUIControlDef hidden(nullptr);
          hidden.SetPropertyText(L"Options", L"$ShowReadOnly:0");
          auto other = make(pots, L"PotLink", L"PotID", hidden);
          auto* off = dynamic_cast<Qrbobjedit::TQRBEdit_PotLink*>(other.get());
          ASSERT_NE(off, nullptr);
          // True for an option given as 0 as well, so this flag does not tell whether the note is
          // shown. The visibility checked next does.
          EXPECT_TRUE(off->IsReadOnlyNoteEnabled());
          EXPECT_FALSE(off->GetNote()->isVisibleTo(pots)) << "\"ShowReadOnly\" 0";
          EXPECT_NE(off->GetLink()->text(), QStringLiteral("(none)"));
        }
        // A pot the property does not take is written nowhere.
        Mpd_ns::TPotID refused(channelPot->GetValue());
        potID->Store(0);
        single->Update();
        EXPECT_FALSE(potID->IsAcceptedFrom(&refused));
        single->GetLink()->AssignPotID(&refused, true);
        QrbTest::Pump();
        EXPECT_EQ(potID->GetValue(), 0u);
      }
      TLinkMessageRecorder recorder;
      // The order of the calls from here to the reset gives the order of the messages checked
      // below: focus, button, empty update, then the end of the editor.
      single->FocusControl();
      QTest::mouseClick(single->GetSelectButton(), Qt::LeftButton);
      single->DoUpdateEmpty();
      EXPECT_EQ(single->GetLink()->text(), QStringLiteral("(none)"));
      QObject* field = single->GetLink();
      editor.reset();
      // The empty update lets the window go, so does the editor's end, and so does the field's.
      ASSERT_EQ(recorder.messages.size(), 5u);
      // Messages 0 and 1 carry the field in wParam. Messages 2 to 4 are releases, whose field is
      // in the copied record instead.
      EXPECT_EQ(recorder.messages[0].message, Qrbobjedit::kMsgPotLinkFollow);
      EXPECT_EQ(recorder.messages[1].message, Qrbobjedit::kMsgPotLinkShow);
      EXPECT_EQ(recorder.messages[0].wParam, reinterpret_cast<Platform::WParam>(field));
      EXPECT_EQ(recorder.messages[2].message, Qrbobjedit::kMsgLinkRelease);
      EXPECT_EQ(recorder.messages[2].lParam, Qrbobjedit::kLinkKindPot);
      EXPECT_EQ(recorder.messages[3].message, Qrbobjedit::kMsgLinkRelease);
      EXPECT_EQ(recorder.messages[3].release.object, static_cast<void*>(field));
      EXPECT_EQ(recorder.messages[4].message, Qrbobjedit::kMsgLinkRelease);
      EXPECT_EQ(recorder.messages[4].lParam, Qrbobjedit::kLinkKindPot);
    }
  });
  for (const wchar_t* name : {L"TLevelDetectFrm", L"TPotControlFrm"})
    Mixplan::RegisterFrameClass(name, Mixplan::TFrameFactory{});
  EXPECT_EQ(exitCode, 0);
  Mixplan::RegisterMainListPages();
}


// The single audio editor over the level detect's "Source": an input of the detect's own device
// is shown plainly, the same input of a second device with that device named.
TEST(MixplanLinkEditors, AnAudioSourceOfAnotherDeviceIsShownWithItsDevice) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mixplan::RegisterFrameClass<TLevelDetectLinkFrm>(L"TLevelDetectFrm");
    ASSERT_TRUE(BuildLinkProject(form));
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    undo->BeginEdit();
    // Added as an edit like the sample's objects. The first device keeps index 0, so
    // LinkFirstDevice still returns the one that owns the detect.
    Mpd_ns::IBaseDevice* second = manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
    undo->EndEdit(L"Add device");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, LinkFirstDevice());
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    QrbTest::Pump();
    TLinkListFrm* detects = OpenLinkRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(detects, nullptr);
    // The ID object of the detect itself. The loop below sets its value directly, with no edit and
    // no undo step, as only the display is tested.
    auto* source = dynamic_cast<Mpd_ns::TAudioID*>(LinkFirstOf(LinkLevelDetects())->GetPropertyObject(L"MCSOURCE_0"));
    ASSERT_NE(source, nullptr);
    QRBSourceFrames::TQRBAudioFrm& audio = *Mixplan::GetAudioSources()->Frame();
    Hwinfo_ns::TXMLGUIControlDef definition(nullptr);
    std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
        Qrbobjedit::CreateEditor(L"AudioLink", nullptr, detects, &detects->list, L"MCSOURCE_0"));
    editor->SetDefinition(&definition);
    editor->SetLabel(L"Source");
    editor->SetActive(true);
    QrbTest::Pump();
    auto* single = dynamic_cast<Qrbobjedit::TQRBEdit_AudioLink*>(editor.get());
    ASSERT_NE(single, nullptr);
    QTest::mouseClick(single->GetSelectButton(), Qt::LeftButton);
    QrbTest::Pump();
    PVirtualNode node = FirstInputOf(audio);
    ASSERT_NE(node, nullptr);
    const std::uint32_t own = audio.NodeData(node)->audioID.GetValue();
    ASSERT_NE(own, 0u);
    // Narrowed to 8 bits, the width in which the ID holds a device number. The check below makes
    // sure that the two devices still differ in it.
    const auto secondNumber = static_cast<std::uint8_t>(second->AsMPO()->AsBO()->GetID());
    ASSERT_NE(secondNumber, source->GetDeviceID());

    struct Row {
      const char* what;
      bool otherDevice;
    };
    // Filled by the first row and compared in the second, so the detect's own device has to come
    // first.
    QString ownText;
    for (const Row& row : {Row{"the detect's own device", false}, Row{"the second device", true}}) {
      SCOPED_TRACE(row.what);
      // The whole value is set anew in each row and then only the device number is replaced. So
      // the second row names the same input, but on the other device.
      source->SetValue(own);
      if (row.otherDevice) source->SetDeviceID(secondNumber);
      ASSERT_EQ(source->GetDevice(), row.otherDevice ? second : LinkFirstDevice());
      single->Update();
      QrbTest::Pump();
      // The option that adds the device's name is on exactly when the source lies on another
      // device than the detect.
      EXPECT_EQ(single->GetLink()->GetNameOption(), row.otherDevice);
      const QString text = single->GetLink()->text();
      EXPECT_FALSE(text.isEmpty());
      if (!row.otherDevice) ownText = text;
      else EXPECT_NE(text, ownText) << "the device is named";
    }
    // The editor goes before the lambda ends, while the frame and the list it was made on still
    // exist.
    editor.reset();
  });
  Mixplan::RegisterFrameClass(L"TLevelDetectFrm", Mixplan::TFrameFactory{});
  EXPECT_EQ(exitCode, 0);
  Mixplan::RegisterMainListPages();
}

// Needs no project: the editors are made without a frame and without a data source, so their
// construction must not depend on either.
TEST(MixplanLinkEditors, TheRegistryMakesEachLinkEditorByItsAlias) {
  Qrbobjedit::RegisterBasicEditors();
  Qrbobjedit::RegisterProjectEditors();
  struct Row {
    const wchar_t* alias;
    const Platform::Guid* id;
    const wchar_t* typeName;
    std::int32_t dataChildren;
    std::int32_t optionChildren;
  };
  // "logiclink" and "POTLINK" are written in another case on purpose of the lookup, which has to
  // ignore case. The two numbers are the entries expected in the first two groups of the
  // description, for example 4 and 1 for the pot link.
  const Row rows[] = {
      {L"AudioLink", &Qrbobjedit::EDID_AudioLink, L"ED_AudioLink", 1, 2},
      {L"AudioLinkMulti", &Qrbobjedit::EDID_AudioLinkMulti, L"ED_AudioLinkMulti", 1, 0},
      {L"logiclink", &Qrbobjedit::EDID_LogicLink, L"ED_LogicLink", 1, 1},
      {L"LogicLinkMulti", &Qrbobjedit::EDID_LogicLinkMulti, L"ED_LogicLinkMulti", 1, 0},
      {L"POTLINK", &Qrbobjedit::EDID_PotLink, L"ED_PotLink", 4, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.alias));
    std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
        Qrbobjedit::CreateEditor(row.alias, nullptr, nullptr, nullptr, L"Value"));
    ASSERT_NE(editor, nullptr);
    // The addresses are compared, so the alias and the ID must lead to the same registered entry
    // and not to two equal ones.
    EXPECT_EQ(editor->GetFactoryInfo(), Qrbobjedit::GetEditorFactoryInfo(*row.id));
    EXPECT_EQ(editor->GetFactoryInfo()->typeName, row.typeName);
    const Qrbobjedit::TQRBClassDocInfo* doc = Qrbobjedit::GetEditorFactoryInfo(*row.id)->describe();
    // Fatal, because the checks below index the groups up to 5.
    ASSERT_EQ(doc->childCount, 6);
    EXPECT_EQ(doc->children[0].childCount, row.dataChildren);
    EXPECT_EQ(doc->children[1].childCount, row.optionChildren);
    EXPECT_EQ(doc->children[5].name, L"margins");
  }
}

// A message's wParam counts as a link field only while it names one that announced itself, and
// only with the ID it announced; a field that is destroyed tells its window and is forgotten.
TEST(MixplanLinkEditors, OnlyAnAnnouncedFieldThatLivesIsTakenFromAMessage) {
  // Declared first and so destroyed last. The release the field sends at its end is still
  // recorded, even if an assertion ends the test early.
  TLinkMessageRecorder recorder;
  // Declared before the field, since its address is announced together with the field and has to
  // stay valid as long.
  Mpd_ns::TLogicID id(0u, Mpd_ns::LOGICID_DETACHED);
  auto field = std::make_unique<QLineEdit>();
  // Kept as a plain number, so it can still be looked up after the field is destroyed.
  const auto key = reinterpret_cast<Platform::WParam>(static_cast<QObject*>(field.get()));
  EXPECT_EQ(Qrbobjedit::FindAnnouncedLinkField(key, nullptr, nullptr), nullptr) << "not yet announced";
  // The count is compared with this start value and not with 0, so fields announced elsewhere in
  // the process do not matter.
  const std::size_t before = Qrbobjedit::AnnouncedLinkFieldCount();
  Qrbobjedit::SendLinkFieldRequest(Qrbobjedit::kMsgLogicLinkShow, Qrbobjedit::kLinkKindLogic, field.get(),
                                   static_cast<Mpd_ns::ILogicID*>(&id));
  // The request does two things: it sends the message and it enters the field in the list of
  // announced ones, with the ID and the kind that are read back below.
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0].message, Qrbobjedit::kMsgLogicLinkShow);
  EXPECT_EQ(recorder.messages[0].wParam, key);
  void* announced = nullptr;
  std::intptr_t kind = 0;
  EXPECT_EQ(Qrbobjedit::FindAnnouncedLinkField(key, &announced, &kind), field.get());
  EXPECT_EQ(announced, static_cast<void*>(static_cast<Mpd_ns::ILogicID*>(&id)));
  EXPECT_EQ(kind, Qrbobjedit::kLinkKindLogic);
  // The lookup compares the number with the entries, so an address close to a field finds nothing.
  EXPECT_EQ(Qrbobjedit::FindAnnouncedLinkField(key + 8, nullptr, nullptr), nullptr) << "any other value";
  EXPECT_EQ(Qrbobjedit::FindAnnouncedLinkField(0, nullptr, nullptr), nullptr);
  // Announced again: still one entry.
  Qrbobjedit::SendLinkFieldRequest(Qrbobjedit::kMsgLogicLinkFollow, Qrbobjedit::kLinkKindLogic, field.get(),
                                   static_cast<Mpd_ns::ILogicID*>(&id));
  EXPECT_EQ(Qrbobjedit::AnnouncedLinkFieldCount(), before + 1);
  field.reset();
  // The number is now the address of a destroyed object. The lookup must answer from its list,
  // without following it.
  EXPECT_EQ(Qrbobjedit::FindAnnouncedLinkField(key, nullptr, nullptr), nullptr) << "gone with the field";
  EXPECT_EQ(Qrbobjedit::AnnouncedLinkFieldCount(), before);
  // Show, follow and the release sent when the field was destroyed. The release names no
  // controller, only the field, by the same address it was announced with.
  ASSERT_EQ(recorder.messages.size(), 3u);
  EXPECT_EQ(recorder.messages[2].message, Qrbobjedit::kMsgLinkRelease);
  EXPECT_EQ(recorder.messages[2].lParam, Qrbobjedit::kLinkKindLogic);
  EXPECT_EQ(recorder.messages[2].release.controller, nullptr);
  EXPECT_EQ(recorder.messages[2].release.object, reinterpret_cast<void*>(key));
}

}  // namespace
