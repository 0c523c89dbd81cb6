// The visualizers of the plain controls in the running program: the "Fader Channels" row of
// the project tree shows a frame of this test's own with the channels of the device in a
// combo box, a tab bar and a grid, and the editors of the combo box's choice. Choosing the
// second channel in the combo box announces it; the frame selects its tab, and the editors
// show its "Long label"; an edit there is one step that Ctrl+Z takes back, and made again it
// is saved and opened again. A
// press on a grid cell runs the region that the grid's controller drew there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockObject.h"
#include "Components/Controls/QRBVisualizers/GridVisualizer.h"
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"
#include "Components/Controls/QRBVisualizers/VisualizerBase.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "services/EditorContainerProvider.h"

namespace mixplan_control_visualizers {

using Mixplan::TMPMainForm;

// Looked up anew on each call and never cached, so code that runs after New or Open gets the
// project that is active then. Null when there is no main form.
Mpd_ns::IMPProject* ActiveProject() {
  TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

// Only the device at index 0 is looked at. No project, an empty place, a device of another type
// and a device without audio all end as null, so callers need just one check.
Mpd_ns::TMPObjectVec* ChannelsOf(Mpd_ns::IMPProject* project) {
  auto* device =
      project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  return audio ? dynamic_cast<Mpd_ns::TMPObjectVec*>(audio->GetFaderChannels()) : nullptr;
}

// The channel's name and its long label.
std::wstring State(Mpd_ns::IMPProject* project, std::uint32_t index) {
  Mpd_ns::TMPObjectVec* channels = ChannelsOf(project);
  auto* channel = channels ? dynamic_cast<Mpd_ns::TFaderCh*>(channels->GetByIndex(index)) : nullptr;
  if (!channel) return L"<none>";
  return channel->GetLabel()->GetText() + L"|" +
         dynamic_cast<Mpd_ns::IMPObject*>(channel)->AsPM()->GetPropertyText(L"FaderLabelLong", nullptr, L"");
}

// Lists the channels of the device the project tree shows.
class TChannelsController : public Qrbobjedit::TQRBEditControllerBlockObject {
 public:
  explicit TChannelsController(Qrbobjedit::IQRBEC_Container* container)
      : TQRBEditControllerBlockObject(container, nullptr) {
    // The callback captures nothing and asks for the active project's channels whenever it is
    // called. It returns true even when there is no project, with a null context in out.
    OnGetContext = [](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                      Bo_ns::IBlockObject*& out) {
      out = ChannelsOf(ActiveProject());
      return true;
    };
  }
  std::uint32_t GetControllerTypeID() override { return 0x5CE0005; }
  std::wstring GetElementTypeName() override { return L"Fader Channel"; }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override {
    if (!element) return std::wstring();
    // Column 0 shows the full name, the others its first letter and the column number: "Mic 2" in
    // column 2 reads "M2". An empty name is fine, since substr(0, 1) of an empty string is empty.
    return column == 0 ? element->GetName() : element->GetName().substr(0, 1) + std::to_wstring(column);
  }
};

// Draws each cell of the grid with its channel's name and makes the cell's upper right part a
// region that records the cell's row and column.
class TChannelGridController : public TChannelsController {
 public:
  using TChannelsController::TChannelsController;
  // Painting a cell is also what registers its press region, so a cell that has not been drawn yet
  // has no region to press. The row is found from the element, the column comes from the grid.
  void DoDrawElement(Bo_ns::IQRBEditObject* element, Qrbobjedit::IElementCanvas* canvas, std::int32_t col,
                     const std::wstring&, const Qrbobjedit::TECRect& rect, bool&) override {
    const std::int32_t row = element ? GetElementIndex(element) : -1;
    // Cells on the diagonal, where row and column are equal, are light green and the rest white,
    // so a grabbed picture shows whether rows and columns were swapped.
    canvas->SetBrushColor(row == col ? 0x00C0FFC0 : 0x00FFFFFF);
    canvas->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    canvas->TextOut(rect.left + 3, rect.top + 3, GetElementText(element, col));
    auto* visualizer = dynamic_cast<Qrbobjedit::TGridVisualizer*>(GetVisualizer());
    // A cell without an element has row -1: it is painted with empty text but gets no region.
    if (!visualizer || row < 0) return;
    // The row and column given here come back to the callback as id and param. Mind the order:
    // AddArea takes the row first, GetCellPartRect the column first. The callback holds this, so
    // the controller must outlive the regions.
    visualizer->GetActionMgr().AddArea(row, col, -21, Qrbobjedit::TGridVisualizer::kPressKind,
                                       [this](std::int32_t id, std::int32_t param) { pressed.push_back({id, param}); },
                                       visualizer->GetCellPartRect(col, row, 1));
  }
  // One (row, column) pair for each press, oldest first. It grows until the test clears it.
  std::vector<std::pair<std::int32_t, std::int32_t>> pressed;
};

Qrbapp::IQRBEditorContainerProvider* AppProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

// The three controllers list the same channel vector, so an index in one means the same channel in
// the others. The combo box leads: its announcement comes back to the frame's own window as a
// message, and WndProc moves the tab bar. The editors hang on the combo box's controller directly
// and need no message.
class TChannelControlsFrm : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  explicit TChannelControlsFrm(QWidget* owner)
      : TBaseFrame(owner), choice(GetECContainer()), pages(GetECContainer()), matrix(GetECContainer()) {
    auto* layout = new QVBoxLayout(this);
    combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("ChannelCombo"));
    tabs = new QTabBar(this);
    tabs->setObjectName(QStringLiteral("ChannelTabs"));
    grid = new Qrb_ctrls::TQRBGrid(this);
    grid->setObjectName(QStringLiteral("ChannelGrid"));
    grid->setMinimumHeight(130);
    layout->addWidget(combo);
    layout->addWidget(tabs);
    layout->addWidget(grid);
    // Of the three controllers only this one is told to announce its selection; WndProc relies on
    // that message to move the tab.
    choice.SetSelectionAnnouncement(true);
    choice.SetVisualControl(static_cast<QWidget*>(combo), false);
    pages.SetVisualControl(static_cast<QWidget*>(tabs), false);
    matrix.SetVisualControl(static_cast<QWidget*>(grid), false);
    // Built on the choice controller, so the property editors follow the combo box and not the tab
    // bar or the grid.
    editors = std::make_unique<Qrbobjedit::TQRBEditorContainer>(Qrbobjedit::kCtrlTypePropMan, this, &choice,
                                                                AppProvider());
    // Stretch 1 gives the editors the height left over by the three controls above, which have no
    // stretch of their own.
    if (editors->GetHostFrame()) layout->addWidget(editors->GetHostFrame(), 1);
    // Asks the application to pass selection announcements to this frame's window. The destructor
    // makes the same call with false, and the two must stay paired.
    if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
      app->SetMessageDispatching(Qrbobjedit::kMsgSelectionAnnounced, Handle(), true, true);
  }
  // Dispatching is switched off first, so that no announcement reaches a frame that is being taken
  // apart. The editors go next, while the choice controller they were built on is still alive.
  ~TChannelControlsFrm() override {
    if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
      app->SetMessageDispatching(Qrbobjedit::kMsgSelectionAnnounced, Handle(), false, true);
    editors.reset();
  }
  void InitFrame() override { SetFrameCaption(L"Fader Channels"); }
  // The object passed in is ignored: the context is the active project's channel list. Without a
  // project the controllers get a null undo manager and a null context.
  void SelectObject(Bo_ns::IBlockObject*) override {
    Mpd_ns::IMPProject* project = ActiveProject();
    // The cast is needed because a braced list in a range-for must have a single element type, and
    // &matrix is a pointer to the derived class.
    for (TChannelsController* controller : {&choice, &pages, static_cast<TChannelsController*>(&matrix)}) {
      // With the project's own undo manager, an edit made through these controllers becomes a step
      // that the Edit menu can undo.
      controller->SetUndoManager(project ? project->GetUndoManager() : nullptr);
      controller->SetEditMode(Qrbobjedit::cmEdit);
      controller->SetContext(ChannelsOf(project), true, nullptr);
    }
    editors->SetActive(true);
  }
  // The combo box's announced choice: its tab follows.
  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) override {
    if (message != Qrbobjedit::kMsgSelectionAnnounced) return TBaseFrame::WndProc(message, wParam, lParam);
    // wParam carries the announcing controller; announcements from any controller but the combo
    // box's are left alone and answered with 0.
    if (reinterpret_cast<Qrbobjedit::TQRBEditControllerBase*>(wParam) != &choice) return 0;
    // Noted before the index is checked, so an announcement that comes with nothing selected is
    // recorded too.
    announced.push_back(reinterpret_cast<Bo_ns::IBlockObject*>(lParam));
    const std::int32_t index = choice.GetSelectedIndex();
    if (index < 0) return 1;
    // The old tab is cleared and the new one selected inside one lock, which must be released on
    // the same path.
    pages.LockGUI();
    pages.ClearSelection(false);
    pages.SelectByIndex(static_cast<std::uint32_t>(index));
    pages.UnlockGUI();
    return 1;
  }

  TChannelsController choice;
  TChannelsController pages;
  TChannelGridController matrix;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors;
  QComboBox* combo = nullptr;
  QTabBar* tabs = nullptr;
  Qrb_ctrls::TQRBGrid* grid = nullptr;
  // Plain pointers that the frame does not own; the test only compares them.
  std::vector<Bo_ns::IBlockObject*> announced;
};

// Searches depth first and returns the first row with the caption, or an invalid index. Each
// parent is expanded and the events are pumped before its rows are counted. The parent passed in
// is not compared itself.
QModelIndex FindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // Starting from depth 0, this reaches four levels below the first parent and goes no deeper.
    if (depth < 3) {
      const QModelIndex found = FindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// The text field of the editor whose caption reads so.
QLineEdit* FieldOf(Qrbobjedit::TQRBEditorContainer& editors, const QString& caption) {
  // A label and its field are matched through their common parent widget. Hidden labels are
  // skipped, and a matching label without a line edit beside it lets the search go on.
  QScrollArea* host = editors.GetHostFrame();
  if (!host || !host->widget()) return nullptr;
  for (QLabel* label : host->widget()->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
    if (label->text() == caption && label->isVisibleTo(host->widget()) && label->parentWidget())
      if (auto* field = label->parentWidget()->findChild<QLineEdit*>(QStringLiteral("EditorLineEdit")))
        return field;
  return nullptr;
}

// Null means either that the tree has no such row or that the active frame is of another class,
// for example because the test's class was not registered first.
TChannelControlsFrm* OpenChannels(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FindRow(view, view.model()->index(0, 0), QStringLiteral("Fader Channels"));
  if (!row.isValid()) return nullptr;
  view.setCurrentIndex(row);
  QrbTest::Pump();
  return dynamic_cast<TChannelControlsFrm*>(form.GetActiveFrame());
}

TEST(MixplanControlVisualizers, ComboTabsAndGridFollowTheChannelsAndTheChosenChannelsLongLabelIsEdited) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("controls.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // Must come before the row is selected in OpenChannels, since the frame is made from the class
    // registered under this name.
    Mixplan::RegisterFrameClass<TChannelControlsFrm>(L"TFaderChannelFrm");
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    Mpd_ns::IMPProject* project = ActiveProject();
    Mpd_ns::TMPObjectVec* vector = ChannelsOf(project);
    ASSERT_NE(vector, nullptr);
    Bo_ns::TUndoManager* undo = project->GetUndoManager();
    for (int n = 1; n <= 3; ++n) {
      // Each channel is a step of its own: the vector is saved inside the open edit before the
      // insert changes it.
      undo->BeginEdit();
      undo->SaveObject(vector, L"Insert", L"", L"");
      auto* channel = dynamic_cast<Mpd_ns::TFaderCh*>(vector->InsertNew(-1));
      ASSERT_NE(channel, nullptr);
      channel->SetLabel(Platform::FormatW(L"Mic %d", n));
      undo->EndEdit(Platform::FormatW(L"Add fader channel %d", n));
    }
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    QrbTest::Pump();

    TChannelControlsFrm* frame = OpenChannels(form);
    ASSERT_NE(frame, nullptr) << "the Fader Channels row shows the test's frame";
    ASSERT_NE(dynamic_cast<Qrbobjedit::TCBVisualizer*>(frame->choice.GetVisualizer()), nullptr);
    ASSERT_NE(dynamic_cast<Qrbobjedit::TTABVisualizer*>(frame->pages.GetVisualizer()), nullptr);
    ASSERT_NE(dynamic_cast<Qrbobjedit::TGridVisualizer*>(frame->matrix.GetVisualizer()), nullptr);
    QComboBox& combo = *frame->combo;
    QTabBar& tabs = *frame->tabs;
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Mic 2"));
    EXPECT_TRUE(combo.isEnabled());
    ASSERT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.tabText(2), QStringLiteral("Mic 3"));
    EXPECT_EQ(frame->grid->GetRowCount(), 3);
    EXPECT_EQ(frame->grid->GetFixedRows(), 1);

    // The user picks the second channel in the combo box.
    combo.setFocus();
    // Key_Down moves by one from the current entry, so the choice has to stand at 0 for the key to
    // end at 1.
    if (frame->choice.GetSelectedIndex() != 0) {
      frame->choice.SelectByIndex(0);
      QrbTest::Pump();
    }
    QTest::keyClick(&combo, Qt::Key_Down);
    QrbTest::Pump();
    EXPECT_EQ(frame->choice.GetSelectedIndex(), 1);
    ASSERT_FALSE(frame->announced.empty());
    EXPECT_EQ(frame->announced.back(), vector->GetByIndex(1));
    EXPECT_EQ(tabs.currentIndex(), 1) << "the tab follows the announced choice";
    QLineEdit* longLabel = FieldOf(*frame->editors, QStringLiteral("Long label"));
    ASSERT_NE(longLabel, nullptr) << "the editors show the chosen channel's Long label";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-control-visualizers.png")));

    // An edit of the Long label is one step; Ctrl+Z takes it back, the edit is made again.
    auto edit = [&] {
      // Looked up again on every call, so no field pointer is kept across the undo between the two
      // edits.
      QLineEdit* field = FieldOf(*frame->editors, QStringLiteral("Long label"));
      ASSERT_NE(field, nullptr);
      QTest::mouseClick(field, Qt::LeftButton);
      ASSERT_EQ(QApplication::focusWidget(), field);
      // With the whole text selected, the typed word replaces it instead of being added to it.
      field->selectAll();
      QTest::keyClicks(field, QStringLiteral("Presenter"));
      QTest::keyClick(field, Qt::Key_Return);
      QrbTest::Pump();
    };
    edit();
    QAction* undoAction = form.Action("ActnUndo");
    const QString step = undoAction->text();
    EXPECT_TRUE(step.startsWith(QStringLiteral("Undo: Set Fader Channel"))) << step.toStdString();
    form.activateWindow();
    // Sent to the form and not to the line edit, which has a Ctrl+Z of its own for typed text.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_NE(undoAction->text(), step) << "Ctrl+Z ran the step";
    EXPECT_EQ(State(project, 1), L"Mic 2|");
    edit();
    EXPECT_EQ(undoAction->text(), step);
    const std::wstring edited = State(project, 1);
    EXPECT_EQ(edited, L"Mic 2|Presenter") << "the long label is written, the channel keeps its name";

    // A press on the upper right part of a cell runs the region drawn there.
    (void)frame->grid->grab();
    // Column 2, row 1, part 1: the same rectangle that DoDrawElement registered for the second
    // channel's cell, so its centre lies inside the region.
    const Qrbpaint_ns::TQRBRect part =
        dynamic_cast<Qrbobjedit::TGridVisualizer*>(frame->matrix.GetVisualizer())->GetCellPartRect(2, 1, 1);
    frame->matrix.pressed.clear();
    QTest::mouseClick(frame->grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((part.left + part.right) / 2, (part.top + part.bottom) / 2));
    QrbTest::Pump();
    ASSERT_EQ(frame->matrix.pressed.size(), 1u);
    // Row first, then column, as handed to AddArea.
    EXPECT_EQ(frame->matrix.pressed[0], (std::pair<std::int32_t, std::int32_t>{1, 2}));
    EXPECT_EQ(frame->matrix.GetSelectedIndex(), 1);
    EXPECT_TRUE(frame->grid->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-control-grid.png")));

    // Saved and opened again: the Long label stays.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("controls.qp9")));
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    // The project is fetched again here, since the earlier pointer belongs to the project from
    // before New and Open.
    EXPECT_EQ(State(ActiveProject(), 1), edited);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace mixplan_control_visualizers

#include "MixplanControlVisualizersTest.moc"
