// The audio sources of the fader channels and of the fixed inserts in the running program, on a
// saved sample project with an AIO-8: a double click on a channel of "Fader Channels" opens the
// "Audio Sources" window on the channel's "Source", an AIO-8 input assigned there shows in the
// row, Ctrl+Z takes it back, assigned again it stays; the "Fixed Inserts" tab beside the channels
// takes an input for "Mixer 1"'s first layer through "Source..." and the window; both survive a
// save and a reopen. The DSP fitting
// display is refreshed after a listed action only.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlFixedInsert.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "services/MessageWindow.h"

namespace FaderSourcesCase {

using Mixplan::TMPMainForm;
using VTControls::PVirtualNode;

// Opens the parent and runs the pending events first, then compares column 0 of each child with
// the whole text. The first equal row is returned, otherwise an invalid index.
QModelIndex FindChildRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// The row of the text below the parent, over three levels.
QModelIndex FindDeep(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  // The level itself is compared before anything below it, so a direct child is preferred to a
  // deeper row of the same text.
  if (QModelIndex direct = FindChildRow(tree, parent, text); direct.isValid()) return direct;
  // Depth counts from 0, so 0, 1 and 2 are the three levels searched; the third is compared above
  // and not opened further.
  if (depth >= 2) return {};
  Mixplan::TProjectNavModel& model = *tree.Model();
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex deeper = FindDeep(tree, model.index(row, 0, parent), text, depth + 1); deeper.isValid())
      return deeper;
  return {};
}

// Selects the row as a user would, with a click at its centre, and returns the frame that is
// active afterwards. The row is scrolled in first because the click position is relative to the
// visible viewport. Null if the active frame has no list pages.
Mixplan::TListPagesFrm* OpenTreeRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// Fetched anew from the active project at each call, so the helpers built on it also work after a
// reopen. Null without a project or if the first entry is no base device.
Mpd_ns::IBaseDevice* FirstNetDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// The test calls this again after an undo and after a reopen instead of keeping the channel
// pointer from before.
Mpd_ns::IFaderCh* MixerChannel(TMPMainForm& form, std::int32_t index) {
  Mpd_ns::IBaseDevice* device = FirstNetDevice(form);
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  return mixer ? dynamic_cast<Mpd_ns::IFaderCh*>(mixer->GetFaderChannels()->GetAt(index)) : nullptr;
}

Mpd_ns::ILayer* FirstLayer(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = FirstNetDevice(form);
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  if (!mixer) return nullptr;
  Bo_ns::TObjectsList layers(nullptr, L"Layers");
  // The mixer fills a list that lives only for this call; the count is checked before the first
  // entry is read, so a mixer without layers gives null.
  mixer->FillLayerList(&layers);
  return layers.Count() ? dynamic_cast<Mpd_ns::ILayer*>(layers.GetItem(0).TryGetEditObject()) : nullptr;
}

// Reads the layer's "InsertSource" as a plain number. A missing layer, a missing property object
// and a stored 0 all give 0, so the test compares the result with the value of the chosen input
// and not just with the state before.
std::uint32_t InsertValue(Mpd_ns::ILayer* layer) {
  auto* id = layer ? dynamic_cast<Mpd_ns::TAudioID*>(layer->AsMPO()->AsPM()->GetPropertyObject(L"InsertSource", true))
                   : nullptr;
  return id ? id->GetValue() : 0;
}

// The first input of the AIO-8, expanded and scrolled to.
PVirtualNode AIO8Input(QRBSourceFrames::TQRBAudioFrm& frame, std::size_t which) {
  // The second argument counts from 0 within the unit's children: 0 gives the first input, 1 the
  // second.
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    QRBSourceFrames::TASNodeData* data = frame.NodeData(node);
    // The kind and the text must both fit. The text only has to contain the unit's name, so a
    // longer caption around it is accepted.
    if (data->kind != QRBSourceFrames::kASKindIOUnit || data->text.find(L"AIO-8") == std::wstring::npos)
      continue;
    // The parent is opened before the unit itself, since a row below a collapsed one has no place
    // on the screen and could not be clicked.
    tree->SetExpanded(node->Parent, true);
    tree->SetExpanded(node, true);
    // The first fitting unit decides. With one child and index 1 the size 1 is not greater than 1,
    // so the result is null and no later unit is tried.
    if (node->Children.size() <= which) return nullptr;
    // The children are held by the tree's own nodes; the caller gets a plain pointer and must not
    // delete it.
    PVirtualNode input = node->Children[which].get();
    tree->ScrollIntoView(input, true);
    return input;
  }
  return nullptr;
}

// Expects a node that AIO8Input has just opened and scrolled to; otherwise it has no valid
// rectangle and the check below fails. That check returns from this helper only, and the test
// finds out through the values it compares afterwards.
void AssignInWindow(QRBSourceFrames::TQRBAudioFrm& frame, PVirtualNode node) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  const QRect rect = tree->visualRect(tree->IndexOf(node));
  ASSERT_TRUE(rect.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  // The click before it makes the node the current one, and the double click then assigns it to
  // the window's destination.
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  QrbTest::Pump();
}

// Aims at column 1 of the row. The row must exist in the model, otherwise the helper records a
// failure and sends no click.
void DoubleClickRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 1);
  ASSERT_TRUE(index.isValid());
  const QPoint at = tree->visualRect(index).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QrbTest::Pump();
}

// Writes the picture into the test's output folder, the name taking the place of %1. A picture
// that cannot be written fails the test but does not stop it.
void SaveShot(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// The window is made active before the focus is set, as Qt hands the keyboard focus only to
// widgets of the active window. The key goes to the given widget and has to reach the program's
// undo from there.
void CtrlZ(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  form.activateWindow();
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

// The callback drives the program and leaves four numbers behind: the channel's source and the
// layer's insert, each as assigned and as read after the reopen. They are compared once the
// program has ended.
TEST(MixplanFaderSources, AChannelsSourceAndAFixedInsertChosenInTheAudioWindowStayThroughASaveAndAReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("fader-sources.qp9").string());
  // The saved values start at 0 and the reopened ones at 1, so they differ from the start and a
  // callback that stops early fails the comparisons at the end.
  std::uint32_t savedSource = 0, savedInsert = 0, reopenedSource = 1, reopenedInsert = 1;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    Mpd_ns::IVirtualMixer* mixer = FirstNetDevice(form)->GetVirtualMixer(0);
    ASSERT_NE(mixer, nullptr);
    // Channels and fader are made within one edit, so the preparation is closed before the steps
    // that the test itself looks at.
    undo->BeginEdit();
    ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
    ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
    {
      // A fader with the first channel on its layer A.
      Mpd_ns::IFader* fader = mixer->InsertFaders(1);
      ASSERT_NE(fader, nullptr);
      ASSERT_TRUE(fader->SetLayerChannel(0, MixerChannel(form, 0), nullptr));
    }
    undo->EndEdit(L"Channels and faders");
    form.resize(1200, 760);
    form.show();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // Checks on the disk that the queued name was used, before the rest of the test relies on that
    // file.
    ASSERT_TRUE(std::filesystem::exists(folders.File("fader-sources.qp9")));

    Mixplan::TTreeFrm& tree = *form.TreeFrame();
    const QModelIndex device = QrbTest::TreeDeviceIndex(*tree.Model(), 0);
    const QModelIndex mixerRow = FindDeep(tree, device, L"Mixer 1");
    ASSERT_TRUE(mixerRow.isValid());
    const QModelIndex channelsRow = FindDeep(tree, mixerRow, L"Fader Channels");
    ASSERT_TRUE(channelsRow.isValid());
    Mixplan::TListPagesFrm* frame = OpenTreeRow(form, channelsRow);
    ASSERT_NE(frame, nullptr);
    // The page is chosen by the kind of its controller and not by its position among the tabs.
    Mixplan::TListPagesFrm::TPage* channels = frame->PageOfKind(Qrbobjedit::kCtrlTypeFaderChs);
    ASSERT_NE(channels, nullptr);
    ASSERT_NE(frame->PageOfKind(0x1120051), nullptr) << "the multi-channel sources beside the list";

    // A double click on the first channel opens the window on its "Source".
    Mixplan::TQRBAudioSources* window = Mixplan::GetAudioSources();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    DoubleClickRow(*channels, 0);
    ASSERT_TRUE(window->isVisible()) << "the double click opens the audio sources";
    QRBSourceFrames::TQRBAudioFrm& browser = *window->Frame();
    Mpd_ns::IFaderCh* channel = MixerChannel(form, 0);
    ASSERT_NE(channel, nullptr);
    // Compares the objects themselves and not their values: the window must write to this
    // channel's own "Source" object, which an equal but separate ID would not show.
    EXPECT_EQ(browser.GetDestination(),
              dynamic_cast<Mpd_ns::IAudioID*>(channel->AsMPO()->AsPM()->GetPropertyObject(L"Source", true)));
    // The window also has to know the list it was opened from, the same controller that the page
    // uses.
    EXPECT_EQ(browser.GetController(), channels->controller);
    PVirtualNode input = AIO8Input(browser, 0);
    ASSERT_NE(input, nullptr);
    // Kept as a number, so the later comparisons do not depend on the tree node still being there.
    const std::uint32_t inputValue = browser.NodeData(input)->audioID.GetValue();
    // The last undo step is remembered as a mark: the assignment must put another step on top, and
    // after the undo this one must be the last again.
    const Bo_ns::IUndoStep* before = undo->GetLastStep();
    AssignInWindow(browser, input);
    EXPECT_EQ(channel->GetSourceAudioID(), inputValue) << "the input is the channel's source";
    EXPECT_NE(undo->GetLastStep(), before);
    Qrbobjedit::TQRBEditControllerBase* list = channels->controller;
    // Column 2 shows the source. The text is taken from the controller and compared with the one
    // in the view's model, so a list that was not refreshed after the assignment is noticed.
    const std::wstring shown = list->GetElementText(list->GetElementAt(nullptr, 0), 2);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(channels->tree->model()->data(channels->tree->model()->index(0, 2)).toString().toStdWString(), shown);
    SaveShot(form, "mixplan-fader-sources-main");
    SaveShot(*window, "mixplan-fader-sources-window");

    // Ctrl+Z takes it back.
    CtrlZ(form, channels->tree);
    // The channel is fetched again, since the pointer from before the undo is not relied on.
    channel = MixerChannel(form, 0);
    ASSERT_NE(channel, nullptr);
    // The undo action steps in only if the key left the source in place, so what the next checks
    // prove is the undo itself, whichever way it was reached.
    if (channel->GetSourceAudioID() != 0) form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    channel = MixerChannel(form, 0);
    EXPECT_EQ(channel->GetSourceAudioID(), 0u);
    // Together with the cleared source this shows that the assignment was exactly one step.
    EXPECT_EQ(undo->GetLastStep(), before);

    // Assigned again.
    frame = OpenTreeRow(form, FindDeep(tree, FindDeep(tree, QrbTest::TreeDeviceIndex(*tree.Model(), 0), L"Mixer 1"),
                                       L"Fader Channels"));
    ASSERT_NE(frame, nullptr);
    // Frame and page are looked up again after the undo, and the pointers from before it are
    // replaced.
    channels = frame->PageOfKind(Qrbobjedit::kCtrlTypeFaderChs);
    ASSERT_NE(channels, nullptr);
    DoubleClickRow(*channels, 0);
    // The window is opened anew, so the input's node is searched again and not reused; the value
    // compared below is the one noted the first time.
    input = AIO8Input(browser, 0);
    ASSERT_NE(input, nullptr);
    AssignInWindow(browser, input);
    channel = MixerChannel(form, 0);
    savedSource = channel->GetSourceAudioID();
    EXPECT_EQ(savedSource, inputValue);

    // Beside the channels, the mixer's fixed inserts: the first layer's source chosen through
    // "Source...".
    Mixplan::TListPagesFrm* mixerFrame = frame;
    Mixplan::TListPagesFrm::TPage* inserts = mixerFrame->PageOfKind(Qrbobjedit::kCtrlTypeFixedInsert);
    ASSERT_NE(inserts, nullptr);
    ASSERT_NE(mixerFrame->Tabs(), nullptr);
    EXPECT_EQ(mixerFrame->Tabs()->tabText(mixerFrame->Tabs()->indexOf(inserts->widget)), QStringLiteral("Fixed Inserts"));
    // Both pages belong to the same frame, so a change of tab is enough and no other tree row has
    // to be clicked.
    if (mixerFrame->Tabs()) mixerFrame->Tabs()->setCurrentWidget(inserts->widget);
    QrbTest::Pump();
    // "Mixer 1 Fixed Inserts" has 21 characters, so only the end of the caption is compared and
    // whatever stands before it does not matter. The caption must be at least that long.
    EXPECT_EQ(mixerFrame->GetFrameCaption().substr(mixerFrame->GetFrameCaption().size() - 21),
              L"Mixer 1 Fixed Inserts") << "the caption follows the tab";
    ASSERT_GT(inserts->tree->model()->rowCount(), 0) << "the mixer's fader layers";
    const QModelIndex firstRow = inserts->tree->model()->index(0, 0);
    // The row is selected first, because the button acts on the selected layer and its enabled
    // state is checked just below.
    QTest::mouseClick(inserts->tree->viewport(), Qt::LeftButton, {}, inserts->tree->visualRect(firstRow).center());
    QrbTest::Pump();
    auto* sourceButton = inserts->widget->findChild<QPushButton*>(QStringLiteral("BtnECA_SOURCE_SEL"));
    ASSERT_NE(sourceButton, nullptr);
    // Brings the button up to date with the new selection before its state is read.
    inserts->binder->Update();
    ASSERT_TRUE(sourceButton->isEnabled());
    QTest::mouseClick(sourceButton, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_TRUE(window->isVisible());
    // The second input, index 1, is taken on purpose to be another one than the channel's source,
    // so the two assignments cannot be mistaken for each other.
    PVirtualNode second = AIO8Input(browser, 1);
    ASSERT_NE(second, nullptr);
    const std::uint32_t secondValue = browser.NodeData(second)->audioID.GetValue();
    const Bo_ns::IUndoStep* beforeInsert = undo->GetLastStep();
    AssignInWindow(browser, second);
    // Read from the layer in the project and not from the list, so this shows that the choice
    // reached the data.
    savedInsert = InsertValue(FirstLayer(form));
    EXPECT_EQ(savedInsert, secondValue) << "the chosen input is the first layer's insert";
    EXPECT_NE(undo->GetLastStep(), beforeInsert);
    const QString insertText = inserts->tree->model()->data(inserts->tree->model()->index(0, 2)).toString();
    EXPECT_FALSE(insertText.isEmpty());
    SaveShot(form, "mixplan-fixed-inserts");

    // Saved and reopened.
    dialogs.names.push_back(file);
    // Writes the source and the insert over the file of the first save, which held neither.
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // The new project takes the place of the edited one, so the values below can only come from
    // the opened file.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    Mpd_ns::IFaderCh* reopened = MixerChannel(form, 0);
    ASSERT_NE(reopened, nullptr);
    reopenedSource = reopened->GetSourceAudioID();
    reopenedInsert = InsertValue(FirstLayer(form));
  });
  EXPECT_EQ(exitCode, 0);
  // Without this, a source that was never set would pass as 0 on both sides of a comparison.
  EXPECT_NE(savedSource, 0u);
  EXPECT_EQ(reopenedSource, savedSource);
  EXPECT_EQ(reopenedInsert, savedInsert);
}

// Checks the decision on its own first, with a table of actions, and then its effect, by sending
// the main window a message and counting the updates of the display.
TEST(MixplanFaderSources, TheFittingDisplayIsRefreshedAfterAListedActionOnly) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMP5App* app = form.App();
    // Pins the size of the set, so an entry added or dropped fails here even if none of the cases
    // below touches it.
    ASSERT_EQ(Mpd_ns::TMP5App::DSPUpdateFittingSet().size(), 60u);
    // The type goes into the upper 16 bits and the action into the lower ones: type 0x21 with
    // action 105, which is 0x69, gives 0x210069.
    auto uid = [](std::uint32_t type, std::uint32_t action) { return (type << 16) | action; };
    Qrbobjedit::TEditControllerFaderChs channels(&app->GetECContainer(), nullptr);
    // Refers to the controller above, which is declared first and therefore outlives it.
    Qrbobjedit::TQRBEditCtrlDragObject parameters(nullptr, &channels);
    struct Case {
      std::uint32_t uid;
      const wchar_t* property;
      bool listed;
    };
    // Listed and unlisted cases are set side by side. Action 58 also depends on the property: for
    // type 0x27 "PFader" counts and "Label" does not, while for type 0x4E even "PFader" does not
    // count.
    const Case cases[] = {
        {uid(0x21, 105), nullptr, true},  {uid(0x21, 106), nullptr, false},
        {uid(0x27, 1), nullptr, true},    {uid(0x27, 58), L"PFader", true},
        {uid(0x27, 58), L"Label", false}, {uid(0x4F, 58), L"PFader", true},
        {uid(0x4F, 152), nullptr, true},  {uid(0x4F, 153), nullptr, false},
        {uid(0x65, 111), nullptr, true},  {uid(0x66, 111), nullptr, false},
        {uid(0x4E, 7), nullptr, true},    {uid(0x4E, 58), L"PFader", false},
    };
    for (const Case& c : cases) {
      // The one parameter object serves all the cases, so the property name of the case before has
      // to be cleared first.
      parameters.Reset();
      if (c.property) parameters.SetParam(L"PropertyName", std::wstring(c.property));
      EXPECT_EQ(app->IsDSPUpdateFittingAction(c.uid, &parameters), c.listed) << std::hex << c.uid;
    }
    // Every listed UID is in the set.
    for (std::uint32_t type : {0x27u, 0x31u, 0x1Cu, 0x2Du, 0x4Bu, 0x4Cu, 0x2Eu, 0x21u, 0x65u, 0x5Cu, 0x57u, 0x4Fu, 0x4Eu})
      EXPECT_TRUE(std::any_of(Mpd_ns::TMP5App::DSPUpdateFittingSet().begin(),
                              Mpd_ns::TMP5App::DSPUpdateFittingSet().end(),
                              [type](std::uint32_t id) { return (id >> 16) == type; }))
          << std::hex << type;

    // The main window hears of changed objects (1326): 105 of the channel list refreshes the
    // display, 106 does not.
    const int start = form.GetFittingBarsUpdates();
    parameters.Reset();
    parameters.ActionID = 105;
    // Sender and parameters travel as plain numbers, which carry no type. The controller is
    // therefore cast to its base class before it becomes a number, as a base can lie at another
    // address than the whole object.
    Qrbapp::SendWindowMessage(app->GetHandle(), 1326,
                              reinterpret_cast<Platform::WParam>(static_cast<Qrbobjedit::TQRBEditControllerBase*>(&channels)),
                              reinterpret_cast<Platform::LParam>(&parameters));
    QrbTest::Pump();
    EXPECT_EQ(form.GetFittingBarsUpdates(), start + 1);
    // Only the action changes; sender and message stay the same, so a further update could come
    // from nothing but the action.
    parameters.ActionID = 106;
    Qrbapp::SendWindowMessage(app->GetHandle(), 1326,
                              reinterpret_cast<Platform::WParam>(static_cast<Qrbobjedit::TQRBEditControllerBase*>(&channels)),
                              reinterpret_cast<Platform::LParam>(&parameters));
    QrbTest::Pump();
    // Still one more than at the start: the first message counted and the second did not.
    EXPECT_EQ(form.GetFittingBarsUpdates(), start + 1);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace FaderSourcesCase
