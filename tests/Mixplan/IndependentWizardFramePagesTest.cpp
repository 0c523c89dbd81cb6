// The configuration wizard's pages that show ordinary frames, used as a user uses them: the
// wizard console of the sample is selected in the project tree and its tabs are clicked.
// "Channel Assigment": how the page is laid out, its layer tabs with each layer's channels and
// the layer kept while the wizard is away, assignment by button and by double click with the
// "AutoSelectNext" setting, the next channel chosen, an empty channel list, unassign and the
// buttons. Leaving a page withdraws each of its controllers once. A saved wizard console gets a
// channel and a restriction that are there again after a reopen, and a big mixer fills the page
// quickly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/SnapshotFrames.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/WizardFrms/MPWizardBase.h"
#include "Mixplan/WizardFrms/WizMPChAssignFrm.h"
#include "Mixplan/WizardFrms/WizMPIOConfigFrm.h"
#include "Mixplan/WizardFrms/WizardFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlChAssign.h"
#include "QRBMPLogic/CtrlMixerRestriction.h"
#include "services/MessageWindow.h"
#include "support/LogCapture.h"
#include "support/SampleWizardDevice.h"
#include "support/ThreadCpuClock.h"

namespace WizOverFrames {

using Mixplan::TMPMainForm;
using Mixplan::TWizardFrm;
using Mixplan::TWizMPAuthFrm;
using Mixplan::TWizMPChAssignFrm;
using Mixplan::TWizMPIOConfigFrm;

// The condition is asked before each of at most 250 rounds of pumping and once more at the end, so
// a change made by the last round still counts. A condition that holds at once costs no pumping
// but is still evaluated twice, so it must bear being repeated.
bool Wait(const std::function<bool()>& condition) {
  for (int i = 0; i < 250 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }
// Dereferences the active project without asking, so a project must be open. DeviceAt below is the
// helper that copes with none.
Bo_ns::TUndoManager* Undo(TMPMainForm& form) { return Project(form)->GetUndoManager(); }

// Null when no project is open, when it has no device list, when the index is past its end or when
// the entry is no IBaseDevice. In the sample, index 0 is the ordinary device and index 1 the
// wizard console.
Mpd_ns::IBaseDevice* DeviceAt(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IMPProject* project = Project(form);
  auto* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() > index ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(index)) : nullptr;
}

// The index counts from 0, so Fader(device, 0) is the "fader 1" of the messages. The device must
// exist and have a first mixer, as neither is checked here.
Mpd_ns::IFader* Fader(Mpd_ns::IBaseDevice* device, std::int32_t index) {
  return dynamic_cast<Mpd_ns::IFader*>(device->GetVirtualMixer(0)->GetFaders()->GetItem(index));
}
Mpd_ns::IFaderCh* Channel(Mpd_ns::IBaseDevice* device, std::int32_t index) {
  return dynamic_cast<Mpd_ns::IFaderCh*>(device->GetVirtualMixer(0)->GetFaderChannels()->GetItem(index));
}
// Gives an empty text when the channel is null or has no edit object. An empty cell therefore
// equals NameOf of a missing channel, and a comparison of the two proves something only when the
// channel is known to exist.
QString NameOf(Mpd_ns::IFaderCh* channel) {
  Mpd_ns::IMPObject* object = channel ? channel->AsMPO() : nullptr;
  Bo_ns::IQRBEditObject* edit = object ? object->AsEO() : nullptr;
  return edit ? QString::fromStdWString(edit->GetName()) : QString();
}

// A limit of the device raised by an override value.
void RaiseLimit(Mpd_ns::IBaseDevice* device, const wchar_t* name, std::int32_t value) {
  // When no override entry can be inserted the limit silently stays as it was. MakeWizardProject
  // then reports it through its own counts of channels and faders.
  if (Mpd_ns::IMPObject* limit = device->GetOverrideValues()->InsertNewObject(-1)) {
    limit->AsPM()->SetPropertyText(L"Label", name);
    limit->AsPM()->SetPropertyInt32(L"Value", value);
  }
}

// The sample project (one ordinary device) and the wizard console "Studio" as device 1, whose
// first mixer has at least the channels and faders asked for; with raise the device's channel
// and fader limits are raised to them.
Mpd_ns::IBaseDevice* MakeWizardProject(TMPMainForm& form, std::int32_t channels, std::int32_t faders,
                                       bool raise = false) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  // EXPECT rather than ASSERT throughout this helper: an ASSERT returns without a value, which a
  // function that returns a pointer does not allow. The failures are noted here and the caller
  // stops on the null result.
  EXPECT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
  Bo_ns::TUndoManager* undo = Undo(form);
  // The device, its raised limits, its channels and its faders are all made between this BeginEdit
  // and the EndEdit below, so the whole console belongs to one edit. The tests read their step
  // counts after it.
  undo->BeginEdit();
  Mpd_ns::IBaseDevice* device = QrbTest::AddSampleWizardDevice(manager);
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  // The limits go up before anything is inserted, because the loop below gives up at the first
  // channel that is refused.
  if (mixer && raise) {
    RaiseLimit(device, L"RESOURCE.MAX_FADER_CHS", channels);
    RaiseLimit(device, L"RESOURCE.MAX_FADERS", faders);
  }
  if (mixer) {
    // The body is empty because the insertion is part of the condition. A refused insertion ends
    // the loop, so a limit below the wanted number cannot make it spin for good; the shortfall
    // shows in EXPECT_GE further down. Channels that the console already has are counted in.
    while (mixer->GetFaderChannels()->GetCount() < channels && mixer->InsertFaderChannel(-1)) {
    }
    // The guard keeps the difference positive before it is made unsigned. With 2 faders wanted and
    // 3 present the difference would be -1, which as std::uint32_t is 4294967295 faders.
    if (mixer->GetFaders()->GetCount() < faders)
      mixer->InsertFaders(static_cast<std::uint32_t>(faders - mixer->GetFaders()->GetCount()));
  }
  // The edit is closed before the return for a missing mixer, so that a failed set-up does not
  // leave it open.
  undo->EndEdit(L"Wizard console");
  EXPECT_NE(mixer, nullptr);
  if (!mixer) return nullptr;
  EXPECT_GE(mixer->GetFaderChannels()->GetCount(), channels);
  EXPECT_GE(mixer->GetFaders()->GetCount(), faders);
  if (auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(Project(form)->GetGlobalData()->GetAdministration()))
    admin->InitGroupLabels();
  // The console was added through the project's data, not through the tree. The tree is refreshed
  // here so that ShowWizard can select the new device in it.
  form.TreeFrame()->Refresh();
  QrbTest::Pump();
  return device;
}

// The device picked in the project tree; the wizard host once the main window shows it.
TWizardFrm* ShowWizard(TMPMainForm& form, Mpd_ns::IBaseDevice* device) {
  // Selecting the device starts the change of frames and the wait then asks for three things
  // together. The wizard host can outlive a visit to another device, so finding it active is not
  // enough: it must also be enabled, and the application's current device must be this one.
  form.TreeFrame()->SelectTreeObject(device->AsMPO()->AsBO());
  Wait([&] {
    auto* frame = dynamic_cast<TWizardFrm*>(form.GetActiveFrame());
    return frame && frame->IsFrameEnabled() && Mpd_ns::GetProcessMP5App()->GetCurrentDevice() == device;
  });
  // The frame is asked for anew and only its type is checked. After a wait that ran out, this can
  // still be a wizard that is not enabled or shows another device.
  return dynamic_cast<TWizardFrm*>(form.GetActiveFrame());
}

// The wizard's tab of the caption clicked; its page once it is current.
template <class TPage>
TPage* OpenTab(TWizardFrm* frame, const QString& caption) {
  // Null comes back for a missing wizard, for a caption that no tab has and for a page of another
  // type. The page belongs to the wizard, which frees it when another tab is opened, so a caller
  // that goes on to another tab must fetch its page again or hold it in a QPointer.
  QTabBar* tabs = frame ? frame->WizardTabs() : nullptr;
  for (int i = 0; tabs && i < tabs->count(); ++i) {
    if (tabs->tabText(i) != caption) continue;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    // The wait asks for the type of the page, not for a new object. If a page of this type is
    // already current it is returned at once, so a test that wants a fresh page has to open a
    // different tab in between.
    Wait([&] { return dynamic_cast<TPage*>(frame->GetManager()->GetCurrentFrame()) != nullptr; });
    return dynamic_cast<TPage*>(frame->GetManager()->GetCurrentFrame());
  }
  return nullptr;
}

// A row that does not exist gives an empty text, just like an empty cell. Tests that expect an
// empty cell therefore make sure first, through rowCount, that the row is there.
QString Cell(QTreeView* tree, int row, int column) { return tree->model()->index(row, column).data().toString(); }

// Only the top-level rows are read; children of a row in the tree would not appear.
QStringList Column(QTreeView* tree, int column) {
  QStringList texts;
  for (int row = 0; row < tree->model()->rowCount(); ++row) texts << Cell(tree, row, column);
  return texts;
}

QStringList TabTexts(QTabBar* tabs) {
  QStringList texts;
  for (int i = 0; tabs && i < tabs->count(); ++i) texts << tabs->tabText(i);
  return texts;
}

// The ASSERT leaves this helper, not the test that called it: a missing row is reported and the
// test goes on without the click. With Ctrl as modifier the row joins the selection, without one
// it replaces it.
void ClickRow(QTreeView* tree, int row, Qt::KeyboardModifiers modifiers = {}) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  // visualRect gives a usable place only for a row inside the viewport, so the row is scrolled
  // into view before its centre is asked for.
  tree->scrollTo(index);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualRect(index).center());
  QrbTest::Pump();
}

// The plain click selects the row before the double click lands on the same point. That point is
// worked out once and the list is not scrolled, so the row must already be visible and must not
// move on the first click.
void DoubleClickRow(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  const QPoint at = tree->visualRect(index).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QrbTest::Pump(20);
}

void ClickTab(QTabBar* tabs, int index) {
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
  QrbTest::Pump();
}

// Ctrl+Z as the user presses it in the main window.
void CtrlZ(TMPMainForm& form, QWidget* focus) {
  // The window is activated and the focus given before the key is sent, and the pump between them
  // lets both take effect. The key goes to the widget that then holds the focus, or to the main
  // window when none does.
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  if (focus) focus->setFocus();
  QrbTest::Pump();
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
  QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump(20);
}

// Null both when nothing is selected and when the selected object is no channel. With several
// channels selected this is the controller's first one.
Mpd_ns::IFaderCh* SelectedChannel(TWizMPChAssignFrm* page) {
  Bo_ns::IQRBEditObject* first = page->ChannelController()->GetFirstSelected();
  return first ? dynamic_cast<Mpd_ns::IFaderCh*>(first) : nullptr;
}

// The binder is updated before the button is read, so that the answer takes in a selection or an
// assignment made just before.
bool ButtonEnabled(TWizMPChAssignFrm* page, QToolButton* button) {
  page->Binder()->Update();
  return button->isEnabled();
}

// A press of the button once it is enabled; false when it stays disabled.
bool Press(TWizMPChAssignFrm* page, QToolButton* button) {
  // True says that an enabled button was clicked, not that the click changed anything; the tests
  // look at the fader for that.
  if (!Wait([&] { return ButtonEnabled(page, button); })) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// The features the device's first mixer restricts for user group 3 (row 4 of the users list).
std::set<std::uint32_t> Restricted(Mpd_ns::IBaseDevice* device) {
  // Features 0 to 63 are asked one by one, and the set is empty when the device or its mixer is
  // missing. Sets compare by content, which lets the reopen test hold the restrictions of two
  // different device objects against each other.
  std::set<std::uint32_t> features;
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  for (std::uint32_t feature = 0; mixer && feature < 64; ++feature) {
    // The group is a variable made anew in each round, so every question starts from 3 even if the
    // call should write to its argument.
    std::int32_t group = 3;
    if (mixer->IsRestricted(feature, group)) features.insert(feature);
  }
  return features;
}

// A row without a check box, or a row that does not exist, reads as Unchecked, because a missing
// value converts to 0. An Unchecked result means something only once the list has been filled.
Qt::CheckState CheckOf(QTreeView* tree, int row) {
  return static_cast<Qt::CheckState>(tree->model()->index(row, 0).data(Qt::CheckStateRole).toInt());
}

// The check box is only a small part of the row, and a click in the middle of the row would miss
// it. Its place is therefore asked of the style, with the same row rectangle and with the features
// that say the row has both a check box and a text.
void ClickCheck(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QStyleOptionViewItem option;
  option.initFrom(tree);
  option.rect = tree->visualRect(index);
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  QrbTest::Pump(20);
}

// The controllers that the application window was told are withdrawn, in order.
struct Withdrawn {
  // This member stands before the window on purpose: it is built first and destroyed last, so the
  // window's handler never writes to a vector that is gone. The handler holds "this", so the
  // struct must stay where it was made and not be copied.
  std::vector<Platform::WParam> order;
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam,
                                      Platform::LParam) -> Platform::LResult {
    if (message == 1227) order.push_back(wParam);
    return 0;
  }};
  // From the entry "from" on: a freed controller's address may come back for a later one.
  int Count(const void* controller, std::size_t from) const {
    // The start is held to the size of the list, so a mark beyond the end gives 0 instead of an
    // iterator out of range. With 5 entries and from = 3, the entries 3 and 4 are looked at. The
    // controller is compared by its address and not accessed, so it may already be freed.
    return static_cast<int>(std::count(order.begin() + static_cast<std::ptrdiff_t>(std::min(from, order.size())),
                                       order.end(), reinterpret_cast<Platform::WParam>(controller)));
  }
};

// The pages are made here through their class names and without a parent, not by clicking tabs.
// Nothing in the loop hands them a device, so the console is selected in the tree beforehand.
TEST(WizardOverFramePages, ThePagesAreMadeByTheirClassNamesLaidOutAsTheirFormsAndTakeNoWizardController) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  // An ASSERT inside this lambda leaves only the lambda. The exit code below is a separate check
  // on how the program itself ended.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.resize(1300, 850);
    form.show();
    Mpd_ns::IBaseDevice* device = MakeWizardProject(form, 3, 2);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(ShowWizard(form, device), nullptr);

    struct Row {
      const wchar_t* name;
      QSize size;
    };
    const Row rows[] = {{L"TWizMPIOConfigFrm", {312, 206}}, {L"TWizMPAuthFrm", {545, 571}}, {L"TWizMPChAssignFrm", {771, 337}}};
    for (const Row& row : rows) {
      const std::string what = Platform::ToUtf8(row.name);
      Mixplan::TFrameClass* frameClass = Mixplan::FindFrameClass(row.name);
      ASSERT_NE(frameClass, nullptr) << what;
      ASSERT_TRUE(frameClass->IsBuilt()) << what << " is registered";
      Mixplan::TBaseFrame* frame = frameClass->Create(nullptr);
      ASSERT_NE(frame, nullptr) << what;
      EXPECT_EQ(dynamic_cast<Mixplan::IMPWizardFrame*>(frame), nullptr) << what << " takes no wizard controller";
      // The size is compared before the frame is shown and enabled, so it is the size the page was
      // made with.
      EXPECT_EQ(frame->size(), row.size) << what;
      // Shown, enabled and pumped in this order before the page is measured, so that the layout of
      // the children has been carried out when their geometry is read.
      frame->show();
      frame->EnableFrame();
      QrbTest::Pump(20);
      // The page's real type chooses the checks that follow. A page that matches none of the three
      // branches gets only the common checks above.
      if (auto* io = dynamic_cast<TWizMPIOConfigFrm*>(frame)) {
        ASSERT_NE(io->IOConfigFrame(), nullptr);
        // A child's geometry is given in its parent's coordinates, so being equal to the parent's
        // rect means that it starts at 0,0 and covers the whole page.
        EXPECT_EQ(io->IOConfigFrame()->geometry(), io->rect()) << "the I/O frame fills the page";
        EXPECT_EQ(io->IOConfigFrame()->GetLayoutKey(), L"TWizMPIOIOCfg");
      } else if (auto* auth = dynamic_cast<TWizMPAuthFrm*>(frame)) {
        ASSERT_NE(auth->Panel1, nullptr);
        ASSERT_NE(auth->RestrictionsFrame(), nullptr);
        EXPECT_EQ(auth->Panel1->geometry(), auth->rect()) << "Panel1 fills the page";
        EXPECT_EQ(auth->RestrictionsFrame()->parentWidget(), auth->Panel1);
        // For a panel of 545 by 571 this is a frame of 535 by 561 placed at 5,5.
        EXPECT_EQ(auth->RestrictionsFrame()->geometry(), auth->Panel1->rect().adjusted(5, 5, -5, -5))
            << "the restrictions inside a border of 5";
      } else if (auto* page = dynamic_cast<TWizMPChAssignFrm*>(frame)) {
        EXPECT_EQ(page->GroupBoxAssignment->title(), QStringLiteral("Fader Assignment"));
        EXPECT_EQ(page->Label4->text(), QStringLiteral("Faders:"));
        EXPECT_EQ(page->Label5->text(), QStringLiteral("Defined Channels:"));
        // Geometries can be compared like this only between children of one parent. The second
        // condition accepts the other arrangement, where the panel lies inside the tab control
        // itself.
        EXPECT_TRUE(page->LayerTabs->geometry().bottom() < page->PanelAssignment->geometry().top() ||
                    page->PanelAssignment->parentWidget() == page->LayerTabs)
            << "the layer tabs above the assignment panel";
        if (page->GroupBoxAssignment->parentWidget() == page->PanelAssignment) {
          EXPECT_EQ(page->GroupBoxAssignment->geometry(), page->PanelAssignment->rect().adjusted(3, 3, -3, -3))
              << "the group inside a border of 3";
        }
        EXPECT_EQ(page->PanelBtns->width(), 40);
        EXPECT_EQ(page->ChAssignBtn->size(), QSize(26, 25));
        EXPECT_EQ(page->ChUnassignBtn->size(), QSize(26, 25));
        // bottom() of a QRect is top + height - 1, so a button 25 high that starts at 10 ends at
        // 34.
        EXPECT_LE(page->ChAssignBtn->geometry().bottom(), page->ChUnassignBtn->geometry().top())
            << "Assign above Unassign";
        struct List {
          VTControls::TVTFilterableStringTree* tree;
          QStringList headers;
          std::vector<int> widths;
        };
        const List lists[] = {{page->FadersList, {QStringLiteral("Fader #"), QStringLiteral("Assigned Channel")}, {55, 160}},
                              {page->ChannelsList, {QStringLiteral("#"), QStringLiteral("Channel")}, {30, 150}}};
        for (const List& list : lists) {
          const std::string name = list.tree->objectName().toStdString();
          ASSERT_GE(list.tree->model()->columnCount(), 2) << name;
          // The expected widths are lower bounds. If the header's least section size were 40, the
          // 30 of the channel list's number column would be raised to 40, while the 55 of the
          // faders' number column would stay.
          for (int column = 0; column < 2; ++column) {
            EXPECT_EQ(list.tree->model()->headerData(column, Qt::Horizontal).toString(), list.headers[column]) << name;
            // The last column takes the rest of the row; no column is narrower than the header allows.
            const int width = std::max(list.widths[column], list.tree->header()->minimumSectionSize());
            if (column == 0) {
              // Decision: the number column keeps the form's width as its least and widens to its
              // text, so that a number such as "1 (#F1)" is read whole rather than cut off.
              EXPECT_GE(list.tree->header()->sectionSize(column), width) << name << " column " << column;
            } else {
              EXPECT_GE(list.tree->header()->sectionSize(column), width) << name << " column " << column;
            }
          }
          EXPECT_EQ(list.tree->header()->font(), page->font()) << name << ": the header in the frame's font";
          EXPECT_EQ(list.tree->selectionBehavior(), QAbstractItemView::SelectRows) << name;
          EXPECT_TRUE(list.tree->FullRowSelect()) << name;
          EXPECT_TRUE(list.tree->acceptDrops()) << name << " takes drops";
          EXPECT_TRUE(list.tree->dragEnabled()) << name << " drags";
          EXPECT_EQ(list.tree->FilterStartDelay(), 500) << name;
        }
      }
      // The frame has no parent that would free it, so it is released here before the next one is
      // made.
      Mixplan::FreeFrame(frame);
    }
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(WizardOverFramePages, LayerTabsShowEachLayersChannelAndTheChosenLayerStaysWhileTheWizardIsAway) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.resize(1300, 850);
    form.show();
    Mpd_ns::IBaseDevice* device = MakeWizardProject(form, 4, 2);
    ASSERT_NE(device, nullptr);
    // Fader 1 shows channel 1 on layer A and channel 2 on layer B.
    Undo(form)->BeginEdit();
    // The fader is saved before its layers are changed, so that the undo manager has its earlier
    // state to go back to. The undo of "Layer D" further down rests on the same order.
    Undo(form)->SaveObject(Fader(device, 0)->AsMPO()->AsBO(), L"Layers", std::wstring(), std::wstring());
    ASSERT_TRUE(Fader(device, 0)->SetLayerChannel(0, Channel(device, 0), nullptr));
    ASSERT_TRUE(Fader(device, 0)->SetLayerChannel(1, Channel(device, 1), nullptr));
    Undo(form)->EndEdit(L"Layers");

    TWizardFrm* wizard = ShowWizard(form, device);
    ASSERT_NE(wizard, nullptr);
    // The QPointer turns null when the page is destroyed. This is how the test can tell later that
    // the very same page survived while another device was shown.
    QPointer<TWizMPChAssignFrm> page = OpenTab<TWizMPChAssignFrm>(wizard, QStringLiteral("Channel Assigment"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetDevice(), device);
    EXPECT_EQ(TabTexts(page->LayerTabs), (QStringList{QStringLiteral("Layer A"), QStringLiteral("Layer B")}))
        << "the smaller of the device's two layer limits";
    EXPECT_EQ(page->GetFrameCaption(), page->FaderController()->GetName());
    EXPECT_NE(page->GetFrameCaption().find(L"Studio"), std::wstring::npos) << Platform::ToUtf8(page->GetFrameCaption());
    ASSERT_TRUE(Wait([&] { return page->FadersList->model()->rowCount() >= 2; }));
    EXPECT_TRUE(Wait([&] { return Cell(page->FadersList, 0, 1) == NameOf(Channel(device, 0)); }))
        << "layer A: " << Cell(page->FadersList, 0, 1).toStdString();
    // The console has 4 channels, one used on layer A and one on layer B. Layer A is the one
    // shown, yet channel 2 is missing from the list too: a channel counts as taken whichever layer
    // holds it.
    EXPECT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == 2; })) << "channels 3 and 4 are free";

    // "Layer B" clicked: the faders show layer B.
    ClickTab(page->LayerTabs, 1);
    EXPECT_EQ(page->FaderController()->GetLayerIndex(), 1u);
    EXPECT_TRUE(Wait([&] { return Cell(page->FadersList, 0, 1) == NameOf(Channel(device, 1)); }))
        << "layer B: " << Cell(page->FadersList, 0, 1).toStdString();
    EXPECT_EQ(Cell(page->FadersList, 1, 1), QString()) << "fader 2 has no channel on layer B";

    // Another device shown, fader 2 given a channel on layer D meanwhile, the wizard again: four
    // tabs, "Layer B" still chosen and shown.
    form.TreeFrame()->SelectTreeObject(DeviceAt(form, 0)->AsMPO()->AsBO());
    // The change of device has to be complete before the layers are edited, since the case is
    // about a change the page does not see while it is away.
    ASSERT_TRUE(Wait([&] { return dynamic_cast<TWizardFrm*>(form.GetActiveFrame()) == nullptr; }));
    Undo(form)->BeginEdit();
    Undo(form)->SaveObject(Fader(device, 1)->AsMPO()->AsBO(), L"Layer D", std::wstring(), std::wstring());
    // Layers count from 0, so 3 is "Layer D". The highest layer in use decides the number of tabs,
    // and "Layer C" appears as well although no fader uses it.
    ASSERT_TRUE(Fader(device, 1)->SetLayerChannel(3, Channel(device, 2), nullptr));
    Undo(form)->EndEdit(L"Layer D");
    // Compared with the earlier pointer: the same wizard host comes back, not a new one.
    ASSERT_EQ(ShowWizard(form, device), wizard);
    ASSERT_FALSE(page.isNull()) << "the current page lives on while the wizard is away";
    EXPECT_EQ(wizard->GetManager()->GetCurrentFrame(), page.data());
    EXPECT_EQ(TabTexts(page->LayerTabs), (QStringList{QStringLiteral("Layer A"), QStringLiteral("Layer B"),
                                                      QStringLiteral("Layer C"), QStringLiteral("Layer D")}))
        << "raised to the layers the faders use";
    EXPECT_EQ(page->GetLayerTabCount(), 4u);
    EXPECT_EQ(page->LayerTabs->currentIndex(), 1) << "the chosen tab is kept";
    EXPECT_EQ(page->FaderController()->GetLayerIndex(), 1u);
    EXPECT_TRUE(Wait([&] { return Cell(page->FadersList, 0, 1) == NameOf(Channel(device, 1)); }));

    // "Layer D" clicked: fader 2's channel; then the layer taken back: "Layer D" is gone, tab 0.
    ClickTab(page->LayerTabs, 3);
    EXPECT_EQ(page->FaderController()->GetLayerIndex(), 3u);
    EXPECT_TRUE(Wait([&] { return Cell(page->FadersList, 1, 1) == NameOf(Channel(device, 2)); }))
        << "layer D: " << Cell(page->FadersList, 1, 1).toStdString();
    form.TreeFrame()->SelectTreeObject(DeviceAt(form, 0)->AsMPO()->AsBO());
    ASSERT_TRUE(Wait([&] { return dynamic_cast<TWizardFrm*>(form.GetActiveFrame()) == nullptr; }));
    // One step is taken back, the last edit "Layer D". The check of the fader in the next line
    // makes sure that no other step was on top of it.
    Undo(form)->Undo();
    ASSERT_EQ(Fader(device, 1)->GetFaderChannel(3), nullptr);
    ASSERT_EQ(ShowWizard(form, device), wizard);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(TabTexts(page->LayerTabs), (QStringList{QStringLiteral("Layer A"), QStringLiteral("Layer B")}));
    // Tab 3 was chosen but only tabs 0 and 1 are left, so the page falls back to 0 and the faders'
    // layer follows. Earlier tab 1 could be kept because it still existed among the four.
    EXPECT_EQ(page->LayerTabs->currentIndex(), 0) << "the chosen tab no longer exists";
    EXPECT_EQ(page->FaderController()->GetLayerIndex(), 0u);
    EXPECT_TRUE(Wait([&] { return Cell(page->FadersList, 0, 1) == NameOf(Channel(device, 0)); }));
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(WizardOverFramePages, AssignPutsTheChannelOnTheFaderOffersTheNextChannelAndFollowsAutoSelectNext) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.resize(1300, 850);
    form.show();
    Mpd_ns::IBaseDevice* device = MakeWizardProject(form, 3, 3);
    ASSERT_NE(device, nullptr);
    TWizardFrm* wizard = ShowWizard(form, device);
    ASSERT_NE(wizard, nullptr);
    auto* config = form.App()->GetConfig().GetPropertyManager();

    // All numbers in a row count from 0 and refer to the state after one press of Assign. Each row
    // starts from the same state, with fader 1 free and all three channels listed, because the
    // Ctrl+Z at the end of the loop undoes its assignment.
    struct Row {
      const char* what;
      std::int32_t autoSelectNext;  // the setting
      int channel;                  // the channel row clicked
      std::int32_t assigned;        // the channel the fader then shows
      std::int32_t offered;         // the channel selected after
      int faderAfter;               // the fader row selected after
    };
    // In the third case channel index 2 has no successor among the three, so the offer wraps round
    // to index 0. In the first two index 0 is taken and index 1 follows; they differ only in the
    // fader that is selected afterwards.
    const Row rows[] = {
        {"setting off, the first channel: the second offered, fader 1 stays", 0, 0, 0, 1, 0},
        {"setting on, the first channel: the second offered, fader 2 chosen", 1, 0, 0, 1, 1},
        {"setting off, the last channel: the first offered", 0, 2, 2, 0, 0},
    };
    for (const Row& row : rows) {
      // The setting is written before the page exists, because the page is expected to pick it up
      // when it is made; changing it under an open page would test something else.
      config->SetPropertyInt32(L"AutoSelectNext", row.autoSelectNext);
      // The page made anew, so that it reads the setting.
      ASSERT_NE(OpenTab<TWizMPIOConfigFrm>(wizard, QStringLiteral("I/O Settings")), nullptr);
      // The page pointer is fetched anew in each round, as the detour over "I/O Settings" has
      // ended the previous page.
      TWizMPChAssignFrm* page = OpenTab<TWizMPChAssignFrm>(wizard, QStringLiteral("Channel Assigment"));
      ASSERT_NE(page, nullptr) << row.what;
      Qrbobjedit::TEditControllerChAssFader* faders = page->FaderController();
      EXPECT_EQ(faders->GetSelectNext(), row.autoSelectNext != 0) << row.what << ": the setting reaches the faders";
      ASSERT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == 3 && page->FadersList->model()->rowCount() >= 3; }))
          << row.what;
      ClickRow(page->FadersList, 0);
      ClickRow(page->ChannelsList, row.channel);
      // The wait makes sure that the click has reached the controller before the button is
      // pressed; otherwise the press could act on the channel offered in the round before.
      ASSERT_TRUE(Wait([&] { return SelectedChannel(page) == Channel(device, row.channel); })) << row.what;
      EXPECT_EQ(Qrbobjedit::ChAssChannelOf(faders->GetSourceChannel()), Channel(device, row.channel))
          << row.what << ": the clicked channel is handed to the faders";
      // Counted just before the press, so that the comparison after it covers the assignment alone
      // and the selection clicks stay out of it.
      const std::size_t steps = Undo(form)->GetStepCount();
      ASSERT_TRUE(Press(page, page->ChAssignBtn)) << row.what;
      EXPECT_EQ(Fader(device, 0)->GetFaderChannel(0), Channel(device, row.assigned)) << row.what;
      EXPECT_EQ(Undo(form)->GetStepCount(), steps + 1) << row.what << ": one undo step";
      EXPECT_TRUE(Wait([&] { return Cell(page->FadersList, 0, 1) == NameOf(Channel(device, row.assigned)); }))
          << row.what << ": the fader row shows " << NameOf(Channel(device, row.assigned)).toStdString() << ", not "
          << Cell(page->FadersList, 0, 1).toStdString();
      EXPECT_TRUE(Wait([&] { return SelectedChannel(page) == Channel(device, row.offered); }))
          << row.what << ": the next channel is selected";
      EXPECT_EQ(Qrbobjedit::ChAssChannelOf(faders->GetSourceChannel()), Channel(device, row.offered)) << row.what;
      EXPECT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == 2; })) << row.what << ": redrawn";
      EXPECT_FALSE(Column(page->ChannelsList, 1).contains(NameOf(Channel(device, row.assigned)))) << row.what;
      // Row 0 with the setting off, row 1 with it on. The assignment itself is on fader 1 in both
      // cases, because the selection moves on only after it.
      EXPECT_EQ(faders->GetSelectedFader(), Fader(device, row.faderAfter)) << row.what << ": the fader chosen after";

      // Ctrl+Z frees the fader again.
      CtrlZ(form, page->FadersList);
      EXPECT_TRUE(Wait([&] { return Fader(device, 0)->GetFaderChannel(0) == nullptr; })) << row.what << ": Ctrl+Z";
      // The step count is back at the value from before the press, so the next row of the table
      // meets the same project.
      EXPECT_EQ(Undo(form)->GetStepCount(), steps) << row.what;
      EXPECT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == 3; })) << row.what;
    }
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(WizardOverFramePages, DoubleClickNeedsOneFaderAnEmptyChannelListOffersNoneAndUnassignRedraws) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.resize(1300, 850);
    form.show();
    Mpd_ns::IBaseDevice* device = MakeWizardProject(form, 2, 3);
    ASSERT_NE(device, nullptr);
    // MakeWizardProject promises at least the number asked for, but the empty list further down is
    // reached only if two assignments use up all channels.
    ASSERT_EQ(device->GetVirtualMixer(0)->GetFaderChannels()->GetCount(), 2) << "the case wants two channels";
    TWizardFrm* wizard = ShowWizard(form, device);
    ASSERT_NE(wizard, nullptr);
    TWizMPChAssignFrm* page = OpenTab<TWizMPChAssignFrm>(wizard, QStringLiteral("Channel Assigment"));
    ASSERT_NE(page, nullptr);
    Qrbobjedit::TEditControllerChAssFader* faders = page->FaderController();
    Qrbobjedit::TEditControllerChAssFCh* channels = page->ChannelController();
    ASSERT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == 2 && page->FadersList->model()->rowCount() >= 3; }));

    // Two channels selected: the first selected one is handed to the faders.
    ClickRow(page->ChannelsList, 0);
    ClickRow(page->ChannelsList, 1, Qt::ControlModifier);
    // The first selected channel is taken from the controller instead of being assumed to be row
    // 0, so the check does not depend on the order in which the rows were clicked. It applies only
    // where Ctrl+click did select both rows.
    if (channels->GetSelectedCount() == 2) {
      EXPECT_EQ(Qrbobjedit::ChAssChannelOf(faders->GetSourceChannel()),
                dynamic_cast<Mpd_ns::IFaderCh*>(channels->GetFirstSelected()))
          << "the first selected channel";
    }

    // Two faders selected: a double click on a channel assigns nothing.
    ClickRow(page->FadersList, 0);
    ClickRow(page->FadersList, 1, Qt::ControlModifier);
    if (faders->GetSelectedCount() == 2) {
      DoubleClickRow(page->ChannelsList, 0);
      // There is nothing to wait for when the expected result is that nothing happens. The extra
      // pumping gives an unwanted assignment time to show before the faders are read.
      QrbTest::Pump(50);
      EXPECT_EQ(Fader(device, 0)->GetFaderChannel(0), nullptr) << "the assign step wants a single fader";
      EXPECT_EQ(Fader(device, 1)->GetFaderChannel(0), nullptr) << "the assign step wants a single fader";
    }

    // One fader: the double click assigns, and the other channel is offered.
    ClickRow(page->FadersList, 0);
    ASSERT_EQ(faders->GetSelectedCount(), 1u);
    DoubleClickRow(page->ChannelsList, 0);
    const bool byDoubleClick = Wait([&] { return Fader(device, 0)->GetFaderChannel(0) == Channel(device, 0); });
    bool byControllerCall = false;
    // This part only refines the failure message: it tells whether the mouse event or the step
    // behind it is at fault. It does not rescue the check, because the EXPECT below looks at
    // byDoubleClick alone.
    if (!byDoubleClick) {
      // Where the double click is lost: the channel list's own double-click step called.
      channels->DoElementDblClick(0, 0);
      QrbTest::Pump(20);
      byControllerCall = Fader(device, 0)->GetFaderChannel(0) == Channel(device, 0);
    }
    EXPECT_TRUE(byDoubleClick) << "a double click on the channel assigns it to the fader; the channel list's "
                               << "double-click step " << (byControllerCall ? "does" : "does not either");
    // Makes sure that fader 1 holds a channel whatever became of the double click, so that the
    // rest of the test starts from the state it needs.
    if (!Fader(device, 0)->GetFaderChannel(0)) {
      ClickRow(page->ChannelsList, 0);
      ASSERT_TRUE(Press(page, page->ChAssignBtn));
    }
    EXPECT_TRUE(Wait([&] { return SelectedChannel(page) == Channel(device, 1); }));

    // The last free channel on fader 2: the list is empty, nothing is offered, Assign is off.
    ClickRow(page->FadersList, 1);
    ASSERT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == 1; }));
    ClickRow(page->ChannelsList, 0);
    // This has to be channel 2, as channel 1 is on fader 1: two channels less one leaves a single
    // row, which is row 0 of the list.
    ASSERT_TRUE(Wait([&] { return SelectedChannel(page) == Channel(device, 1); }));
    ASSERT_TRUE(Press(page, page->ChAssignBtn));
    EXPECT_EQ(Fader(device, 1)->GetFaderChannel(0), Channel(device, 1));
    EXPECT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == 0; })) << "no channel left";
    EXPECT_EQ(channels->GetSelectedCount(), 0u) << "an empty list, no selection";
    EXPECT_EQ(faders->GetSourceChannel(), nullptr) << "channel 0 handed to the faders";
    EXPECT_FALSE(ButtonEnabled(page, page->ChAssignBtn));
    // The button must agree with the fader controller's own answer. This test asks for action 100
    // beside the Assign button and for 102 beside Unassign.
    EXPECT_EQ(ButtonEnabled(page, page->ChAssignBtn), faders->IsActionEnabled(100, nullptr));

    // Unassign on fader 1: its channel is listed again.
    ClickRow(page->FadersList, 0);
    EXPECT_EQ(ButtonEnabled(page, page->ChUnassignBtn), faders->IsActionEnabled(102, nullptr));
    const std::size_t steps = Undo(form)->GetStepCount();
    // Fader 1 and fader 2 each hold a channel here, so after this press one assignment is left.
    // That is the state the last check needs.
    ASSERT_TRUE(Press(page, page->ChUnassignBtn)) << "two assignments: one may go";
    EXPECT_EQ(Fader(device, 0)->GetFaderChannel(0), nullptr);
    EXPECT_EQ(Undo(form)->GetStepCount(), steps + 1);
    EXPECT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == 1; })) << "the channel list is redrawn";
    EXPECT_EQ(Cell(page->ChannelsList, 0, 1), NameOf(Channel(device, 0)));
    EXPECT_TRUE(Wait([&] { return Cell(page->FadersList, 0, 1).isEmpty(); })) << "the fader row is empty again";
    // Fader 2 holds the wizard console's last assignment: Unassign is off, as the faders say.
    ClickRow(page->FadersList, 1);
    // Asked of the controller first and of the button second, so that a failure tells whether the
    // rule or the link between button and rule broke.
    EXPECT_FALSE(faders->IsActionEnabled(102, nullptr)) << "the last assignment of a wizard console stays";
    EXPECT_EQ(ButtonEnabled(page, page->ChUnassignBtn), faders->IsActionEnabled(102, nullptr));
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(WizardOverFramePages, LeavingEachPageWithdrawsEachOfItsControllersOnce) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  // Declared outside RunProgram, so that the window receiving the messages is still there while
  // the program closes its frames.
  Withdrawn withdrawn;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // Registered before the project is made, so withdrawals from earlier frames are collected too.
    // Each check therefore counts from a mark taken while its page is shown.
    ASSERT_TRUE(form.App()->SetMessageDispatching(1227, withdrawn.window.Handle(), true, false));
    form.resize(1300, 850);
    form.show();
    Mpd_ns::IBaseDevice* device = MakeWizardProject(form, 3, 2);
    ASSERT_NE(device, nullptr);
    TWizardFrm* wizard = ShowWizard(form, device);
    ASSERT_NE(wizard, nullptr);

    // "I/O Settings": the device's units in the wizard's mode.
    QPointer<TWizMPIOConfigFrm> io = OpenTab<TWizMPIOConfigFrm>(wizard, QStringLiteral("I/O Settings"));
    ASSERT_FALSE(io.isNull());
    Mixplan::TIOConfigFrm* embedded = io->IOConfigFrame();
    EXPECT_TRUE(embedded->IsFrameEnabled());
    EXPECT_EQ(embedded->GetMode(), 4);
    Qrbobjedit::TQRBEditControllerBase* browse = embedded->BrowseController();
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->GetEditMode(), Qrbobjedit::cmEdit);
    EXPECT_TRUE(Wait([&] { return embedded->VST_CTRL_UNITB->model()->rowCount() > 0; })) << "the units are listed";
    // The mark is taken just before the page is left. Earlier entries that happen to carry the
    // same address are left out of the count.
    const std::size_t ioShown = withdrawn.order.size();

    // To "Channel Assigment": the I/O page has gone and withdrew its browse controller once.
    QPointer<TWizMPChAssignFrm> page = OpenTab<TWizMPChAssignFrm>(wizard, QStringLiteral("Channel Assigment"));
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(io.isNull()) << "the I/O page is freed when left";
    // The pointer is used only as a number here: the page and its controller have already gone.
    EXPECT_EQ(withdrawn.Count(browse, ioShown), 1) << "the browse controller is withdrawn once";
    // Kept as plain addresses, since the controllers must not be used once the page has been left.
    // They have to be read now, while the page can still be asked for them.
    const void* faders = page->FaderController();
    const void* channels = page->ChannelController();
    const std::size_t pageShown = withdrawn.order.size();

    // To "Authorisation": each of the page's two controllers once.
    QPointer<TWizMPAuthFrm> auth = OpenTab<TWizMPAuthFrm>(wizard, QStringLiteral("Authorisation"));
    ASSERT_FALSE(auth.isNull());
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(withdrawn.Count(faders, pageShown), 1);
    EXPECT_EQ(withdrawn.Count(channels, pageShown), 1);

    // The authorisation page: the four features of the wizard's relation, readable, enabled.
    Mixplan::TMixerRestrictionsFrm* restrictions = auth->RestrictionsFrame();
    EXPECT_TRUE(restrictions->IsFrameEnabled());
    EXPECT_EQ(restrictions->GetRestrictionsName(), L"CARestrictions");
    EXPECT_EQ(restrictions->Restrictions()->GetMixer(), device->GetVirtualMixer(0));
    ASSERT_TRUE(Wait([&] { return restrictions->VSTUsers->model()->rowCount() > 0; }));
    // A user has to be selected before the feature list is checked; the last row is taken so that
    // it works for a user list of any length.
    ClickRow(restrictions->VSTUsers, restrictions->VSTUsers->model()->rowCount() - 1);
    EXPECT_TRUE(Wait([&] { return restrictions->VSTDSPRestrict->model()->rowCount() == 4; })) << "four features";
    const QStringList terms = Column(restrictions->VSTDSPRestrict, 0);
    // A set drops duplicates, so equal sizes mean that no two features share a text.
    EXPECT_EQ(static_cast<int>(std::set<QString>(terms.begin(), terms.end()).size()), terms.size()) << terms.join(u'|').toStdString();
    for (const QString& term : terms) {
      bool number = false;
      term.toInt(&number);
      // A text that is empty, a bare number or starts with "urc" counts as unreadable, that is, as
      // a key shown in place of a name.
      EXPECT_FALSE(term.isEmpty() || number || term.startsWith(QStringLiteral("urc"))) << "readable: " << term.toStdString();
    }
    const void* restrictionController = restrictions->Restrictions();
    const void* users = restrictions->Users();
    const std::size_t authShown = withdrawn.order.size();

    // Back to "I/O Settings": the restrictions frame's controllers withdrawn once.
    ASSERT_NE(OpenTab<TWizMPIOConfigFrm>(wizard, QStringLiteral("I/O Settings")), nullptr);
    EXPECT_TRUE(auth.isNull());
    EXPECT_EQ(withdrawn.Count(restrictionController, authShown), 1);
    EXPECT_EQ(withdrawn.Count(users, authShown), 1);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(WizardOverFramePages, ASavedWizardConsoleKeepsItsChannelAndRestrictionAfterAReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("wizard-console.qp9").string());
  // Set inside the program and checked after it has ended. They start as false, so a run that an
  // ASSERT cuts short before the reopen fails on them as well.
  bool assignedAfterReopen = false;
  bool restrictedAfterReopen = false;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.resize(1300, 850);
    form.show();
    // The console is saved and opened again before anything is assigned, so the pages below work
    // on a console read from a file and not on the one just built.
    ASSERT_NE(MakeWizardProject(form, 3, 2), nullptr);
    // The file name is queued before the save that asks for it.
    dialogs.names.push_back(file);
    ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    // Fetched from the reopened project; the device that MakeWizardProject returned belongs to the
    // project that was closed.
    Mpd_ns::IBaseDevice* device = DeviceAt(form, 1);
    ASSERT_NE(device, nullptr);
    TWizardFrm* wizard = ShowWizard(form, device);
    ASSERT_NE(wizard, nullptr) << "the wizard console shows the wizard";

    // "Channel Assigment": channel 1 on fader 1; Ctrl+Z takes it back; assigned again.
    TWizMPChAssignFrm* page = OpenTab<TWizMPChAssignFrm>(wizard, QStringLiteral("Channel Assigment"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == 3 && page->FadersList->model()->rowCount() >= 2; }));
    // Round 0 assigns and is undone by Ctrl+Z, round 1 assigns again and is left in place for the
    // save. The second round also shows that the page still works after an undo.
    for (int round = 0; round < 2; ++round) {
      ClickRow(page->FadersList, 0);
      ClickRow(page->ChannelsList, 0);
      ASSERT_TRUE(Wait([&] { return SelectedChannel(page) == Channel(device, 0); })) << round;
      ASSERT_TRUE(Press(page, page->ChAssignBtn)) << round;
      EXPECT_EQ(Fader(device, 0)->GetFaderChannel(0), Channel(device, 0)) << round;
      EXPECT_TRUE(Wait([&] { return Cell(page->FadersList, 0, 1) == NameOf(Channel(device, 0)); }))
          << round << ": the fader row shows the channel";
      EXPECT_TRUE(Wait([&] { return SelectedChannel(page) == Channel(device, 1); })) << round << ": the next channel";
      if (round == 0) {
        EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/wizard-over-frames-assigned.png")));
        CtrlZ(form, page->ChannelsList);
        EXPECT_TRUE(Wait([&] { return Fader(device, 0)->GetFaderChannel(0) == nullptr; })) << "Ctrl+Z unassigns";
        EXPECT_TRUE(Wait([&] { return Cell(page->FadersList, 0, 1).isEmpty(); })) << "the fader row is empty again";
      }
    }

    // "Authorisation": the first feature ticked for user group 3.
    auto* auth = OpenTab<TWizMPAuthFrm>(wizard, QStringLiteral("Authorisation"));
    ASSERT_NE(auth, nullptr);
    Mixplan::TMixerRestrictionsFrm* restrictions = auth->RestrictionsFrame();
    // Row 4 is clicked next, so at least five rows are needed.
    ASSERT_TRUE(Wait([&] { return restrictions->VSTUsers->model()->rowCount() >= 5; }));
    ClickRow(restrictions->VSTUsers, 4);
    ASSERT_TRUE(Wait([&] { return restrictions->Panel3->isEnabled() && restrictions->VSTDSPRestrict->model()->rowCount() == 4; }));
    // The mixer may already have restrictions for this group, so the tick is judged against this
    // set and not against an empty one.
    const auto before = Restricted(device);
    EXPECT_EQ(CheckOf(restrictions->VSTDSPRestrict, 0), Qt::Unchecked);
    const std::size_t steps = Undo(form)->GetStepCount();
    ClickCheck(restrictions->VSTDSPRestrict, 0);
    EXPECT_TRUE(Wait([&] { return Restricted(device).size() == before.size() + 1; })) << "one restriction ticked";
    EXPECT_TRUE(Wait([&] { return CheckOf(restrictions->VSTDSPRestrict, 0) == Qt::Checked; }));
    EXPECT_EQ(Undo(form)->GetStepCount(), steps + 1);
    // Remembered as feature numbers, not as objects, so it can still be compared after the project
    // has been closed and opened again.
    const auto restricted = Restricted(device);
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/wizard-over-frames-authorisation.png")));

    // "I/O Settings": the device's units in the wizard's mode.
    auto* io = OpenTab<TWizMPIOConfigFrm>(wizard, QStringLiteral("I/O Settings"));
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->IOConfigFrame()->GetMode(), 4);
    EXPECT_TRUE(Wait([&] { return io->IOConfigFrame()->VST_CTRL_UNITB->model()->rowCount() > 0; }));
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/wizard-over-frames-io.png")));

    dialogs.names.push_back(file);
    ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    Mpd_ns::IBaseDevice* again = DeviceAt(form, 1);
    ASSERT_NE(again, nullptr);
    // Both sides come from the reopened project. A comparison with the channel from before the
    // reopen would be between objects of two different projects.
    assignedAfterReopen = Fader(again, 0)->GetFaderChannel(0) == Channel(again, 0);
    // The first condition keeps the result from being true when nothing was ticked, in which case
    // the two sets would be equal as well.
    restrictedAfterReopen = restricted.size() == before.size() + 1 && Restricted(again) == restricted;
    wizard = ShowWizard(form, again);
    ASSERT_NE(wizard, nullptr);
    // The page, the authorisation page and the restrictions frame are all fetched again, because
    // the old pointers lead into the wizard of the closed project.
    page = OpenTab<TWizMPChAssignFrm>(wizard, QStringLiteral("Channel Assigment"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Wait([&] { return page->FadersList->model()->rowCount() >= 1 && Cell(page->FadersList, 0, 1) == NameOf(Channel(again, 0)); }))
        << "the reopened page shows the assignment";
    EXPECT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == 2; }));
    auth = OpenTab<TWizMPAuthFrm>(wizard, QStringLiteral("Authorisation"));
    ASSERT_NE(auth, nullptr);
    restrictions = auth->RestrictionsFrame();
    ASSERT_TRUE(Wait([&] { return restrictions->VSTUsers->model()->rowCount() >= 5; }));
    ClickRow(restrictions->VSTUsers, 4);
    ASSERT_TRUE(Wait([&] { return restrictions->VSTDSPRestrict->model()->rowCount() == 4; }));
    EXPECT_TRUE(Wait([&] { return CheckOf(restrictions->VSTDSPRestrict, 0) == Qt::Checked; }))
        << "the reopened page shows the restriction ticked";
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(assignedAfterReopen);
  EXPECT_TRUE(restrictedAfterReopen);
  // The capture was set up before the program started, so the whole run is searched, both saves
  // and both openings included. The search is for "Error" with a capital E.
  for (const std::wstring& line : log.Texts()) EXPECT_EQ(line.find(L"Error"), std::wstring::npos) << Platform::ToUtf8(line);
}

TEST(WizardOverFramePages, ABigMixerFillsThePageAndSwitchesLayersQuickly) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.resize(1300, 850);
    form.show();
    // With the last argument the device's limits are raised to 512 channels and 128 faders, so
    // that they do not stop the insertions.
    Mpd_ns::IBaseDevice* device = MakeWizardProject(form, 512, 128, true);
    ASSERT_NE(device, nullptr);
    // The counts are read back because the mixer may have more than was asked for, while the row
    // counts below are compared for equality.
    const std::int32_t faders = device->GetVirtualMixer(0)->GetFaders()->GetCount();
    const std::int32_t channels = device->GetVirtualMixer(0)->GetFaderChannels()->GetCount();
    ASSERT_GE(faders, 128);
    ASSERT_GE(channels, 512);
    ASSERT_NE(ShowWizard(form, device), nullptr);

    // Decision: the bounds are taken on the page's own thread's CPU time: the case also runs on a
    // core shared with other busy programs, whose turns the wall clock would count as the page's.
    using Clock = QrbTest::ThreadCpuClock;
    // Start values above any real time, so that the first measurement replaces them.
    double fill = 1e9;
    double layer = 1e9;
    // Made without the wizard around it, so the times are those of the page alone and not of the
    // tab change.
    auto* page = Mixplan::CreateFrame<TWizMPChAssignFrm>(nullptr);
    page->resize(771, 600);
    page->show();
    // The best of three rounds is kept, so work that is done only the first time does not decide
    // the result.
    for (int round = 0; round < 3; ++round) {
      // The page is disabled so that EnableFrame has to fill it again. The events are processed
      // before the clock starts, which keeps the work of disabling out of the measured time.
      page->DisableFrame();
      QApplication::processEvents();
      const Clock::time_point start = Clock::now();
      page->EnableFrame();
      QApplication::processEvents();
      // Read right after one round of events: a page that put off part of its filling would fail
      // here and not merely look fast.
      const bool filled = page->FadersList->model()->rowCount() == faders &&
                          page->ChannelsList->model()->rowCount() == channels;
      fill = std::min(fill, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      EXPECT_TRUE(filled) << page->FadersList->model()->rowCount() << " faders, "
                          << page->ChannelsList->model()->rowCount() << " channels";
      for (int i = 0; i < 2; ++i) {
        const Clock::time_point switchStart = Clock::now();
        // 1 - index swaps tabs 0 and 1, so the page needs at least these two layers. Two switches,
        // 0 to 1 and back to 0, leave each round on the tab it started with.
        page->LayerTabs->setCurrentIndex(1 - page->LayerTabs->currentIndex());
        QApplication::processEvents();
        layer = std::min(layer, std::chrono::duration<double, std::milli>(Clock::now() - switchStart).count());
        // Checked after the time has been taken. It makes sure that the measured switch really
        // reached the faders.
        EXPECT_EQ(page->FaderController()->GetLayerIndex(), static_cast<std::uint32_t>(page->LayerTabs->currentIndex()));
      }
    }
    Mixplan::FreeFrame(page);
    EXPECT_LT(fill, 100.0) << "the page filled in " << fill << " ms";
    EXPECT_LT(layer, 30.0) << "a layer switch took " << layer << " ms";
    // Printed on success too, so that a slow drift towards the bounds of 100 ms and 30 ms can be
    // seen before a check fails.
    std::printf("[ wizard page ] filled in %.1f ms, layer switch %.1f ms\n", fill, layer);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace WizOverFrames
