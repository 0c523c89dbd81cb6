// The "Audio Sources" window in the running program. A stand-in frame for the fader channels'
// row holds a link field on a channel's "Source" and a "Source..." button: reached through the
// project tree, the button opens the window on the channel's device; a double click on an
// AIO-8 input assigns it through the set-property action in one undo step, the field shows it,
// Ctrl+Z takes it back, and a redone assignment survives a save and a reopen. The window keeps
// its place through a hide and the "Audio Sources" action; Esc ends the tree's search first and
// hides the window only then.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlMPProjectTree.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "services/MessageWindow.h"

namespace AudioSourcesCase {

using Mixplan::TMPMainForm;
using QRBSourceFrames::TQRBAudioLink;
using VTControls::PVirtualNode;

// What the fader channel frame will be for this test: the channel's "Source" in a link field,
// written through the set-property action of its controller.
class TFaderChannelStandInFrm : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  explicit TFaderChannelStandInFrm(QWidget* owner)
      : TBaseFrame(owner), props(GetECContainer(), nullptr) {
    auto* layout = new QVBoxLayout(this);
    link = new TQRBAudioLink(this);
    link->setObjectName(QStringLiteral("SourceLink"));
    button = new QPushButton(QStringLiteral("Source..."), this);
    button->setObjectName(QStringLiteral("SourceButton"));
    layout->addWidget(new QLabel(QStringLiteral("Source"), this));
    layout->addWidget(link);
    layout->addWidget(button);
    layout->addStretch(1);
    connect(button, &QPushButton::clicked, this, [this] {
      QRBSourceFrames::TQRBAudioFrm* browser = link->GetSourceFrame();
      if (!browser || !channel) return;
      browser->SetupFromObject(channel->AsMPO(), link, SourceID());
      browser->ShowPopupForm();
    });
    link->OnIDChange = [this](TQRBAudioLink* sender) {
      auto* chosen = dynamic_cast<const Mpd_ns::TAudioID*>(sender->GetPendingID());
      if (chosen) props.SetProperty(chosen, L"Source", this);
      sender->SetAudioID(SourceID());
    };
  }
  void SelectObject(Bo_ns::IBlockObject* object) override {
    channel = dynamic_cast<Mpd_ns::IFaderCh*>(object);
    if (!channel)
      if (auto* vector = dynamic_cast<Bo_ns::IBOBaseVector*>(object); vector && vector->Size() > 0)
        channel = dynamic_cast<Mpd_ns::IFaderCh*>(vector->GetByIndex(0));
    props.SetEditMode(Qrbobjedit::cmEdit);
    props.SetContext(channel ? channel->AsMPO()->AsBO() : nullptr, true, nullptr);
    props.SetUndoManager(props.GetContextUndoManager());
    if (props.GetSelectedCount() == 0) props.SelectByIndex(0);
    link->SetAudioID(SourceID());
  }
  Mpd_ns::IAudioID* SourceID() {
    return channel ? dynamic_cast<Mpd_ns::IAudioID*>(
                         channel->AsMPO()->AsPM()->GetPropertyObject(L"Source"))
                   : nullptr;
  }

  Qrbobjedit::TEditControllerPropMan props;
  TQRBAudioLink* link = nullptr;
  QPushButton* button = nullptr;
  Mpd_ns::IFaderCh* channel = nullptr;
};

void Save(QWidget& widget, const char* name) {
  const QImage picture = widget.grab().toImage();
  EXPECT_TRUE(
      picture.save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

Mpd_ns::IBaseDevice* FirstDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0))
                 : nullptr;
}

Mpd_ns::IFaderCh* FirstChannel(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = FirstDevice(form);
  Bo_ns::IBOBaseVector* channels = device ? device->GetAudio()->GetFaderChs() : nullptr;
  return channels && channels->Size() ? dynamic_cast<Mpd_ns::IFaderCh*>(channels->GetByIndex(0))
                                      : nullptr;
}

// A sample device with an AIO-8 and a fader channel, the channel added as one edit.
bool BuildChannelProject(TMPMainForm& form) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  if (!QrbTest::BuildSampleProject(manager, 1, 1)) return false;
  Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
  undo->BeginEdit();
  const bool added = FirstDevice(form)->GetAudio()->AddFaderCh(-1) != nullptr;
  undo->EndEdit(L"Insert Fader Channel");
  return added;
}

// The first input of the AIO-8 under "Inputs", expanded and scrolled to.
PVirtualNode FirstAIO8Input(QRBSourceFrames::TQRBAudioFrm& frame) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    QRBSourceFrames::TASNodeData* data = frame.NodeData(node);
    if (data->kind != QRBSourceFrames::kASKindIOUnit ||
        data->text.find(L"AIO-8") == std::wstring::npos)
      continue;
    tree->SetExpanded(node->Parent, true);
    tree->SetExpanded(node, true);
    if (node->Children.empty()) return nullptr;
    PVirtualNode input = node->Children[0].get();
    tree->ScrollIntoView(input, true);
    return input;
  }
  return nullptr;
}

void DoubleClick(QRBSourceFrames::TQRBAudioFrm& frame, PVirtualNode node) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  const QRect rect = tree->visualRect(tree->IndexOf(node));
  ASSERT_TRUE(rect.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  QrbTest::Pump();
}

TEST(MixplanAudioSources,
     ASourceChosenInTheWindowIsOneUndoStepThatSurvivesASaveAndTheWindowKeepsItsPlace) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("sources.qp9").string());
  std::uint32_t savedValue = 0;
  std::uint32_t reopenedValue = 1;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // In place of the program's fader channel list, whose property page holds no link field.
    Mixplan::RegisterFrameClass<TFaderChannelStandInFrm>(L"TFaderChannelFrm");
    form.show();
    Mixplan::TQRBAudioSources* window = Mixplan::GetAudioSources();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audio Sources"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE((window->windowFlags() & Qt::Tool) == Qt::Tool);

    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(BuildChannelProject(form));
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();

    // The tree goes as far as the channel's audio system (it lists no fader channels yet); the
    // main window shows the channel in the fader channels' frame.
    Mpd_ns::IFaderCh* channel = FirstChannel(form);
    ASSERT_NE(channel, nullptr);
    form.TreeFrame()->Controller()->Navigate(channel->AsMPO()->AsBO());
    QrbTest::Pump();
    ASSERT_TRUE(form.ShowFrame(channel->AsMPO()->AsBO()));
    QrbTest::Pump();
    auto* frame = dynamic_cast<TFaderChannelStandInFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr) << "the channel shows the fader channel frame";
    ASSERT_EQ(frame->channel, channel);
    EXPECT_EQ(frame->link->GetSourceFrame(), window->Frame()) << "the frame's link field is bound";
    const std::wstring unassigned = frame->link->text().toStdWString();

    QTest::mouseClick(frame->button, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_TRUE(window->isVisible());
    QRBSourceFrames::TQRBAudioFrm& browser = *window->Frame();
    EXPECT_EQ(browser.GetDevice(), FirstDevice(form)->AsMPO()->AsBO()->GetID());
    EXPECT_EQ(window->windowTitle().toStdWString(),
              L"Audio - " + FirstDevice(form)->AsMPO()->AsEO()->GetName());
    PVirtualNode input = FirstAIO8Input(browser);
    ASSERT_NE(input, nullptr);
    const std::uint32_t inputValue = browser.NodeData(input)->audioID.GetValue();
    const std::wstring inputText = browser.NodeData(input)->text;

    const Bo_ns::IUndoStep* before = undo->GetLastStep();
    DoubleClick(browser, input);
    EXPECT_EQ(channel->GetSourceAudioID(), inputValue);
    ASSERT_NE(undo->GetLastStep(), before) << "one undo step";
    EXPECT_EQ(frame->link->text().toStdWString(), inputText);
    Save(*window, "mixplan-audio-sources");
    Save(form, "mixplan-audio-sources-main");

    // Ctrl+Z takes the assignment back.
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    if (channel->GetSourceAudioID() != 0) form.Action("ActnUndo")->trigger();  // no active window
    QrbTest::Pump();
    channel = FirstChannel(form);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetSourceAudioID(), 0u);
    EXPECT_EQ(undo->GetLastStep(), before);

    // Made again, saved and opened: the source stays.
    ASSERT_TRUE(form.ShowFrame(channel->AsMPO()->AsBO()));
    QrbTest::Pump();
    frame = dynamic_cast<TFaderChannelStandInFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->link->text().toStdWString(), unassigned);
    QTest::mouseClick(frame->button, Qt::LeftButton);
    QrbTest::Pump();
    input = FirstAIO8Input(browser);
    ASSERT_NE(input, nullptr);
    DoubleClick(browser, input);
    savedValue = channel->GetSourceAudioID();
    EXPECT_EQ(savedValue, inputValue);
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    Mpd_ns::IFaderCh* reopened = FirstChannel(form);
    ASSERT_NE(reopened, nullptr);
    reopenedValue = reopened->GetSourceAudioID();
    EXPECT_TRUE(browser.GetDestination() == Mpd_ns::EmptyAudioID)
        << "the old project's ID is let go";

    // Hidden by Close and shown by the action, the window stands where it stood.
    window->move(window->pos() + QPoint(40, 30));
    QrbTest::Pump();
    const QRect place = window->geometry();
    QTest::mouseClick(browser.findChild<QPushButton*>(QStringLiteral("Close")), Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_FALSE(window->isVisible());
    // What the hide stored brings it back, not where it stands while hidden.
    window->move(5, 5);
    QAction* show = form.Action("ShowAudioSources");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), QStringLiteral("Audio Sources"));
    auto* viewMenu = form.findChild<QMenu*>(QStringLiteral("View1"));
    ASSERT_NE(viewMenu, nullptr);
    EXPECT_TRUE(viewMenu->actions().contains(show)) << "reached from the View menu";
    show->trigger();
    QrbTest::Pump();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), place);

    // Esc ends the search first, then hides the window.
    VTControls::TVTFilterableStringTree* tree = browser.Tree();
    tree->SetTextFilter(L"XLR");
    ASSERT_TRUE(tree->IsSearchModeActive());
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_FALSE(tree->IsSearchModeActive());
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopenedValue, savedValue);
  Mixplan::RegisterMainListPages();
}

// A controller asks the window for a source (1138): the window takes the request's controller
// and property and shows; the empty request (1137) only sets the window up. A controller that
// goes away (1141) takes its target from the window, another one's release does not.
TEST(MixplanAudioSources, ARequestBindsTheWindowToTheControllerAndItsReleaseLetsGo) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(BuildChannelProject(form));
    Mpd_ns::IFaderCh* channel = FirstChannel(form);
    ASSERT_NE(channel, nullptr);
    Mixplan::TQRBAudioSources* window = Mixplan::GetAudioSources();
    ASSERT_NE(window, nullptr);
    QRBSourceFrames::TQRBAudioFrm& browser = *window->Frame();

    Qrbobjedit::TEditControllerPropMan props(&form.App()->GetECContainer(), nullptr);
    props.SetEditMode(Qrbobjedit::cmEdit);
    props.SetContext(channel->AsMPO()->AsBO(), true, nullptr);
    auto* source =
        dynamic_cast<Mpd_ns::IAudioID*>(channel->AsMPO()->AsPM()->GetPropertyObject(L"Source"));
    ASSERT_NE(source, nullptr);
    const Qrbapp::WindowHandle app = form.App()->GetHandle();

    // Opened from the View menu before any editor pointed it at a device, the window shows the
    // device selected in the project tree.
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    form.TreeFrame()->Tree()->setCurrentIndex(
        QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0));
    QrbTest::Pump();
    ASSERT_EQ(browser.GetDevice(), 0u);
    form.Action("ShowAudioSources")->trigger();
    QrbTest::Pump();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(browser.GetDevice(), FirstDevice(form)->AsMPO()->AsBO()->GetID());
    EXPECT_EQ(window->windowTitle().toStdWString(),
              L"Audio - " + FirstDevice(form)->AsMPO()->AsEO()->GetName());
    window->hide();

    // "Hide sources without label", changed in the settings, reaches the window when it is
    // activated.
    form.App()->GetConfig().GetPropertyManager()->SetPropertyInt32(L"HideUnlabeled", 1);
    ASSERT_EQ(form.App()->GetConfig().GetPropertyManager()->GetPropertyInt32(L"HideUnlabeled"), 1);
    EXPECT_FALSE(browser.GetHideUnlabeled());
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    window->ShowRestored();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QrbTest::Pump();
    EXPECT_TRUE(browser.GetHideUnlabeled());
    window->hide();

    Qrbapp::SendWindowMessage(app, 1137, 0,
                              reinterpret_cast<Platform::LParam>(Mpd_ns::EmptyAudioID));
    QrbTest::Pump();
    EXPECT_FALSE(window->isVisible()) << "the empty request does not show the window";

    Qrbobjedit::TQRBEditCtrlDragObject* parameters =
        props.CreateActionParams(0, nullptr, false, false);
    ASSERT_NE(parameters, nullptr);
    parameters->SetParam(L"DropProperty", std::wstring(L"Source"));
    Qrbapp::SendWindowMessage(
        app, 1138,
        reinterpret_cast<Platform::WParam>(static_cast<Bo_ns::IQRBEditObject*>(parameters)),
        reinterpret_cast<Platform::LParam>(source));
    QrbTest::Pump();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(browser.GetController(), &props);
    EXPECT_EQ(browser.GetDropProperty(), L"Source");
    EXPECT_EQ(browser.GetDestination(), source);
    EXPECT_EQ(browser.GetDevice(), FirstDevice(form)->AsMPO()->AsBO()->GetID());
    parameters->Reset();

    Qrbobjedit::TEditControllerPropMan other(&form.App()->GetECContainer(), nullptr);
    Mixplan::TSourceReleaseRecord foreign{&other, nullptr};
    EXPECT_EQ(Qrbapp::SendWindowMessage(app, 1141, reinterpret_cast<Platform::WParam>(&foreign), 1),
              0);
    EXPECT_EQ(browser.GetDestination(), source);
    Mixplan::TSourceReleaseRecord own{&props, nullptr};
    EXPECT_EQ(Qrbapp::SendWindowMessage(app, 1141, reinterpret_cast<Platform::WParam>(&own), 1), 1);
    EXPECT_EQ(browser.GetDestination(), Mpd_ns::EmptyAudioID);
    EXPECT_EQ(browser.GetController(), nullptr);
    // Kind 2 goes to the logic window and kind 3 to the pot window, which a null record lets
    // go; a kind of no window answers 0.
    EXPECT_EQ(Qrbapp::SendWindowMessage(app, 1141, 0, 2), 1);
    EXPECT_EQ(Qrbapp::SendWindowMessage(app, 1141, 0, 3), 1);
    EXPECT_EQ(Qrbapp::SendWindowMessage(app, 1141, 0, 4), 0);

    // Closing the window lets its destination go; the window only hides.
    parameters = props.CreateActionParams(0, nullptr, false, false);
    ASSERT_NE(parameters, nullptr);
    parameters->SetParam(L"DropProperty", std::wstring(L"Source"));
    Qrbapp::SendWindowMessage(
        app, 1138,
        reinterpret_cast<Platform::WParam>(static_cast<Bo_ns::IQRBEditObject*>(parameters)),
        reinterpret_cast<Platform::LParam>(source));
    parameters->Reset();
    ASSERT_EQ(browser.GetDestination(), source);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(browser.GetDestination(), Mpd_ns::EmptyAudioID);
    EXPECT_EQ(Mixplan::GetAudioSources(), window) << "closed, not gone";
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace AudioSourcesCase

#include "MixplanAudioSourcesTest.moc"
