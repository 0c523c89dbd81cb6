// The tree visualizer in the running program: the "Fader Channels" row of the project tree
// shows a frame of this test's own with the channels of the device in a string tree. Channels
// tagged through the project's tag manager show their groups' stripes; a channel is renamed in
// its cell through the controller's in-place editing and Ctrl+Z takes the rename back; the
// second channel dragged onto the fourth moves in one undo step; the project saved and opened
// again keeps the new order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockObject.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/VSTInplaceEdit.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

using Mixplan::TMPMainForm;
using Qrbobjedit::TVSTVisualizer;

// Looks the project up again on every call, because File New and File Open later in the test can
// leave another project active. Without a main form it returns null.
Mpd_ns::IMPProject* ActiveProject() {
  TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

// Only the device at index 0 counts. A null project, a first device of another type or a device
// without audio gives null, which callers must expect.
Mpd_ns::TMPObjectVec* ChannelsOf(Mpd_ns::IMPProject* project) {
  auto* device =
      project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  return audio ? dynamic_cast<Mpd_ns::TMPObjectVec*>(audio->GetFaderChannels()) : nullptr;
}

// Joins the labels in vector order, as in "Mic 1, Mic 2". Entries that are not fader channels are
// skipped, and a null vector gives the same empty text as one without channels. The separator
// depends on text already being there, so an empty first label leaves no comma behind.
std::wstring Order(Mpd_ns::IMPProject* project) {
  Mpd_ns::TMPObjectVec* channels = ChannelsOf(project);
  std::wstring text;
  for (std::uint32_t i = 0; channels && i < channels->Size(); ++i)
    if (auto* channel = dynamic_cast<Mpd_ns::TFaderCh*>(channels->GetByIndex(i)))
      text += (text.empty() ? L"" : L", ") + channel->GetLabel()->GetText();
  return text;
}

// Lists the channels of the vector the project tree selects and edits their names in place.
class TChannelListController : public Qrbobjedit::TQRBEditControllerBlockObject,
                               public Qrbobjedit::IVSTInplaceEdit {
 public:
  explicit TChannelListController(Qrbobjedit::IQRBEC_Container* container)
      : TQRBEditControllerBlockObject(container, nullptr) {
    // 0x34 is 52, so the three calls together cover the run 52 to 54.
    SupportedActionsRef().Include(0x34);
    SupportedActionsRef().Include(53);
    SupportedActionsRef().Include(54);
    // Ignores both controllers and asks for the active project's channels at the time of the call,
    // so no vector is kept from an earlier project. It reports true even when there is no vector
    // and out becomes null.
    OnGetContext = [](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                      Bo_ns::IBlockObject*& out) {
      out = ChannelsOf(ActiveProject());
      return true;
    };
  }
  std::uint32_t GetControllerTypeID() override { return 0x5CE0003; }
  // The undo caption checked after the drag, "Move Fader Channel", contains this text, so keep the
  // two in step.
  std::wstring GetElementTypeName() override { return L"Fader Channel"; }
  // The column is ignored, so the name is the text whichever column is asked for.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t) override {
    return element ? element->GetName() : std::wstring();
  }
  // Leaves the link as the caller passed it. The line edit that the test finds after F2 therefore
  // does not come from this override.
  void CreateEditor(VTControls::TVTFilterableStringTree*, Bo_ns::IQRBEditObject*, std::int32_t,
                    std::shared_ptr<VTControls::IVTEditLink>&) override {}
  void Editing(VTControls::TVTFilterableStringTree*, Bo_ns::IQRBEditObject*, std::int32_t,
               bool& allowed) override {
    allowed = true;
  }
  // The new name reaches the channel through RenameTo, not by setting the label here; the test
  // then expects an undo step for it. An editor that is not a line edit, or a null one, changes
  // nothing.
  void EditChanged(VTControls::TVTFilterableStringTree*, Bo_ns::IQRBEditObject*, std::int32_t,
                   QWidget* editor) override {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) RenameTo(edit->text().toStdWString(), nullptr);
  }
};

// The test registers this frame under the name of the program's own fader channel frame, then
// reads the two public members to reach the controller and its tree. The controller is a member
// and the tree a child widget, so on destruction the controller goes first, while the tree it was
// given still exists.
class TChannelListFrm : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  // The controller takes its container from the base class, which is complete by the time members
  // are built. The tree exists only from the constructor's body on, so it is handed to the
  // controller there. Layout and tree belong to the frame as their Qt parent.
  explicit TChannelListFrm(QWidget* owner) : TBaseFrame(owner), channels(GetECContainer()) {
    auto* layout = new QVBoxLayout(this);
    tree = new VTControls::TVTFilterableStringTree(this);
    tree->setObjectName(QStringLiteral("ChannelTree"));
    layout->addWidget(tree);
    channels.SetVisualControl(static_cast<QWidget*>(tree), false);
  }
  void InitFrame() override { SetFrameCaption(L"Fader Channels"); }
  // The object passed in is ignored: whatever was selected, the frame shows the channels of the
  // first device. The undo manager is set before the context, so the channels appear with the undo
  // manager of their own project already in place. Without a project both become null.
  void SelectObject(Bo_ns::IBlockObject*) override {
    Mpd_ns::IMPProject* project = ActiveProject();
    channels.SetUndoManager(project ? project->GetUndoManager() : nullptr);
    channels.SetContext(ChannelsOf(project), true, nullptr);
  }

  TChannelListController channels;
  VTControls::TVTFilterableStringTree* tree = nullptr;
};

// The first row below parent (recursively, expanding as it goes) whose text is the caption.
QModelIndex FindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Expanding and pumping come before the row count, so rows that are added only when a node opens
  // are counted too.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    // The row itself is compared before its children, so a match here wins over one deeper down.
    // The whole text must be equal.
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // The first call has depth 0 and the deepest one depth 3, so rows up to four levels below the
    // starting index are compared.
    if (depth < 3) {
      const QModelIndex found = FindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Delivers enter, move and drop straight to the viewport, in the order Qt sends them, so no
// blocking drag loop runs. sendEvent returns after the event is handled, which lets the events
// live on the stack. The mime data stays the caller's and must outlive the call.
void SendDrag(QWidget* viewport, QMimeData* data, QPoint at) {
  QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
}

TEST(MixplanChannelTree, ChannelsShowTheirTagsAreRenamedInTheirCellsAndDraggedInOneStepAndKeepTheOrder) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("channels.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // In place of the program's fader channel list, once the program has registered its frames.
    Mixplan::RegisterFrameClass<TChannelListFrm>(L"TFaderChannelFrm");
    Mixplan::TTreeFrm* treeFrame = form.TreeFrame();
    // Must come before the lookups below, which need an active project with a device at index 0.
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    Mpd_ns::IMPProject* project = ActiveProject();
    Mpd_ns::TMPObjectVec* vector = ChannelsOf(project);
    ASSERT_NE(vector, nullptr);
    // Used up to the checks after the drag and not once the file commands run, since those can
    // replace the project that owns it.
    Bo_ns::TUndoManager* undo = project->GetUndoManager();
    for (int n = 1; n <= 4; ++n) {
      undo->BeginEdit();
      // The vector is saved before the insertion, inside the open edit, so the step holds the
      // state without the new channel. It is the vector that changes, so it is the vector that is
      // saved.
      undo->SaveObject(vector, L"Insert", L"", L"");
      // With -1 the channel lands at the end, as the order Mic 1 to Mic 4 expected later shows.
      auto* channel = dynamic_cast<Mpd_ns::TFaderCh*>(vector->InsertNew(-1));
      ASSERT_NE(channel, nullptr);
      channel->SetLabel(Platform::FormatW(L"Mic %d", n));
      undo->EndEdit(Platform::FormatW(L"Add fader channel %d", n));
    }
    // Mic 2 is a speaker and a DJ, Mic 3 a technician.
    Bo_ns::IObjectTagManager* tags = project->GetTagManager();
    ASSERT_NE(tags, nullptr);
    undo->BeginEdit();
    // The tag manager is the object saved for this step, not the two channels, and it is saved
    // before the tags are assigned.
    undo->SaveObject(tags->AsBO(), L"Tag", L"", L"");
    // Indexes count from 0, so index 1 is Mic 2 and index 2 is Mic 3.
    Bo_ns::IObjectTag* two = dynamic_cast<Mpd_ns::IMPObject*>(vector->GetByIndex(1))->AsTO()->AssignObjectTag(true);
    Bo_ns::IObjectTag* three = dynamic_cast<Mpd_ns::IMPObject*>(vector->GetByIndex(2))->AsTO()->AssignObjectTag(true);
    ASSERT_TRUE(two && three);
    two->AddGroup(1);
    two->AddGroup(3);
    three->AddGroup(5);
    undo->EndEdit(L"Tag channels");
    treeFrame->Refresh();
    form.resize(1100, 700);
    form.show();
    form.activateWindow();
    QrbTest::Pump();

    // The user opens the device's "Fader Channels" row.
    QTreeView& view = *treeFrame->Tree();
    const QModelIndex row = FindRow(view, view.model()->index(0, 0), QStringLiteral("Fader Channels"));
    ASSERT_TRUE(row.isValid()) << "no Fader Channels row";
    view.setCurrentIndex(row);
    QrbTest::Pump();
    // The cast also shows that the row opened this test's class and not the program's own frame.
    auto* frame = dynamic_cast<TChannelListFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    VTControls::TVTFilterableStringTree& tree = *frame->tree;
    // Stops here on a wrong count, because the code below reaches for nodes by index.
    ASSERT_EQ(tree.RootNode()->Children.size(), 4u);
    // The pointer is borrowed from the tree, which owns the node. An index out of range throws
    // instead of reading past the end.
    auto node = [&tree](int i) { return tree.RootNode()->Children.at(static_cast<std::size_t>(i)).get(); };
    EXPECT_EQ(tree.Text(node(1), -1), L"Mic 2");
    auto* visualizer = dynamic_cast<TVSTVisualizer*>(frame->channels.GetVisualizer());
    ASSERT_NE(visualizer, nullptr);
    // The stripes of the groups' colours; light ones keep the text dark, the technician's red
    // too.
    TVSTVisualizer::TTreeNodeData* data = TVSTVisualizer::DataOf(node(1));
    ASSERT_NE(data, nullptr);
    // The order counts as well as the values: the pixel checks below expect the first colour on
    // the left and the second on the right.
    EXPECT_EQ(data->Columns[0].TagColors, (std::vector<std::uint32_t>{0x0080FFFF, 0x008CC8FF}));
    // The viewport is grabbed, not the tree, so that positions from CellRect fit the picture
    // without an offset.
    const QImage picture = tree.viewport()->grab().toImage();
    const QRect cell = tree.CellRect(node(1), 0);
    // One sample lies in the left half of the cell and one in the right. In a cell 200 wide they
    // are taken 50 and 175 from its left edge.
    EXPECT_EQ(picture.pixelColor(cell.left() + cell.width() / 4, cell.center().y() + 3),
              VTControls::QColorFromColor(0x0080FFFF));
    EXPECT_EQ(picture.pixelColor(cell.left() + cell.width() * 7 / 8, cell.center().y() + 3),
              VTControls::QColorFromColor(0x008CC8FF));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-channel-tree.png")));

    // Rename Mic 1 in its cell (F2 starts the edit, Return accepts it); Ctrl+Z takes it back.
    tree.setFocus();
    // F2 edits the current cell, so Mic 1 is made current and the tree has the focus before the
    // key is sent.
    tree.setCurrentIndex(tree.IndexOf(node(0)));
    QrbTest::Pump();
    QTest::keyClick(&tree, Qt::Key_F2);
    QrbTest::Pump();
    ASSERT_TRUE(tree.IsEditing());
    QLineEdit* edit = nullptr;
    // findChildren also returns hidden line edits, so visibility decides which one is the open
    // editor.
    for (QLineEdit* child : tree.viewport()->findChildren<QLineEdit*>())
      if (child->isVisible()) edit = child;
    ASSERT_NE(edit, nullptr);
    // With the old name selected, the typed text replaces it instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Host"));
    QTest::keyClick(edit, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(Order(ActiveProject()), L"Host, Mic 2, Mic 3, Mic 4");
    EXPECT_EQ(tree.Text(node(0), -1), L"Host");
    // Back at 0, the rename has released whatever locks it took on the controller.
    EXPECT_EQ(frame->channels.GetGUILockLevel(), 0);
    QAction* undoAction = form.Action("ActnUndo");
    EXPECT_TRUE(undoAction->text().startsWith(QStringLiteral("Undo: "))) << undoAction->text().toStdString();
    // Qt runs a window's shortcuts only while that window is active, so the form is activated
    // again before Ctrl+Z.
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(Order(ActiveProject()), L"Mic 1, Mic 2, Mic 3, Mic 4");

    // Drag Mic 2 onto Mic 4: one undo step.
    view.setCurrentIndex(FindRow(view, view.model()->index(0, 0), QStringLiteral("Fader Channels")));
    QrbTest::Pump();
    frame = dynamic_cast<TChannelListFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    VTControls::TVTFilterableStringTree& list = *frame->tree;
    visualizer = dynamic_cast<TVSTVisualizer*>(frame->channels.GetVisualizer());
    ASSERT_EQ(list.RootNode()->Children.size(), 4u);
    const QPoint second = list.CellRect(list.RootNode()->Children[1].get(), 0).center();
    const QPoint fourth = list.CellRect(list.RootNode()->Children[3].get(), 0).center();
    // Press and release at the same point select Mic 2 without starting a drag. The drag object is
    // then asked for directly, since a real drag would wait for the mouse.
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, second);
    Qrbobjedit::TQRBEditCtrlDragObject* drag = visualizer->TreeStartDrag();
    ASSERT_NE(drag, nullptr);
    // The test owns the mime data, which has to live until the drop has been delivered.
    std::unique_ptr<QMimeData> mime(Qrbobjedit::TQRBDragManager::Instance().CreateMimeData(drag));
    const std::int32_t stepsBefore = undo->GetSavedObjectCount(true);
    SendDrag(list.viewport(), mime.get(), fourth);
    // The drag is ended only after the drop, and the manager forgets the drag object last.
    visualizer->TreeDragEnded(nullptr);
    Qrbobjedit::TQRBDragManager::Instance().Forget(drag);
    QrbTest::Pump();
    // Taking out Mic 2 leaves 1, 3, 4. It then goes in at index 3, where Mic 4 was, and so ends up
    // behind it; dropping it in front would give 1, 3, 2, 4.
    EXPECT_EQ(Order(ActiveProject()), L"Mic 1, Mic 3, Mic 4, Mic 2");
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: Move Fader Channel")))
        << form.Action("ActnUndo")->text().toStdString();
    EXPECT_GT(undo->GetSavedObjectCount(true), stepsBefore);
    EXPECT_EQ(list.Text(list.RootNode()->Children[3].get(), -1), L"Mic 2");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-channel-tree-moved.png")));

    // Saved and opened again: the new order. Each file command runs its course before the next,
    // which a running one refuses (a loaded machine takes its time).
    const auto idle = [&form] {
      // Both file actions must be enabled again as well, since the next step triggers one of them.
      const auto ready = [&form] {
        return !form.IsFileCommandRunning() && form.Action("FileNew")->isEnabled() &&
               form.Action("FileOpen")->isEnabled();
      };
      // Gives up after 1000 pumps. The state is asked once more at the end, so a command that
      // finishes during the last pump still counts.
      for (int i = 0; i < 1000 && !ready(); ++i) QrbTest::Pump(20);
      return ready();
    };
    // The file name is queued before the command that asks for it. File New needs none.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(idle());
    ASSERT_TRUE(std::filesystem::exists(folders.File("channels.qp9")));
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(idle());
    // The empty order shows that the old channels are gone, so the order read after File Open must
    // come from the file.
    EXPECT_EQ(Order(ActiveProject()), L"");
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(idle());
    EXPECT_EQ(Order(ActiveProject()), L"Mic 1, Mic 3, Mic 4, Mic 2");
  });
  // A failed ASSERT inside the lambda leaves only the lambda, so this check runs in that case too.
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

#include "MixplanChannelTreeTest.moc"
