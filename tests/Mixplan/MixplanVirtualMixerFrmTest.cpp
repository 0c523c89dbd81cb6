// The virtual mixer frame as a user reaches it, on a kind-7 sample device: the "Mixer 1" row shows
// the mixer's twelve pages behind its tabs with the device and mixer in its caption; objects under
// the mixer bring their page to the front; on "Mixing Functions" a bus is added and taken back
// with Ctrl+Z, the talk attenuation and a talk source are written; on "Operation Mode" options
// are ticked and undone; on "Console illumination" a dim level is chosen and undone; saved and
// reopened, the edits that stayed are there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/LumiFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/MixerOptionsFrm.h"
#include "Mixplan/MixingFrm.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/VirtualMixerFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "QRBMPLogic/CtrlDSPParams.h"
#include "QRBMPLogic/CtrlMixing.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/CtrlVMixers.h"
#include "QRBMPLogic/Ctrlsnapshotlogic.h"
#include "QRBMPLogic/Ctrltimers.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/SampleNetDevice.h"

namespace mixplanvirtualmixerfrm {

using VTControls::PVirtualNode;

using Mixplan::TMPMainForm;

// Tries the device numbers 0 to 255 and takes virtual mixer 0 of the first device that has an IO
// unit 20. Without an active project the loop does not start and the result is null.
Mpd_ns::IVirtualMixer* VmfMixer(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20))
      return device->GetVirtualMixer(0);
  return nullptr;
}

// Needs an active project, as there is no check on the way to its undo manager.
Bo_ns::TUndoManager* VmfUndo(TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
}

// Searches depth first: a row is compared, then the rows below it are searched before its next
// sibling. The start has depth 0 and calls stop going deeper at 3, so rows up to four levels below
// the parent are reached. Each parent is expanded first so that its rows exist, and the rows
// passed stay expanded. A match deep in an early branch wins over one higher up in a later branch.
QModelIndex VmfFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = VmfFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Opens the frame with a real mouse click on the row. The row is scrolled into view first, because
// visualRect gives a place in the viewport and a click outside it would miss the row. Null means
// no such row or an active frame of another type.
Mixplan::TVirtualMixerFrm* VmfOpenMixer(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = VmfFindRow(view, view.model()->index(0, 0), QStringLiteral("Mixer 1"));
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
}

void VmfShowTab(Mixplan::TVirtualMixerFrm& frame, int tab) {
  QTabBar* bar = frame.MixerTabControl;
  bar->setCurrentIndex(tab);
  QrbTest::Pump();
}

// The type asked for doubles as a check: null says that the current page is a different one. The
// tests call this again after an undo or a change of tab instead of going on with the earlier
// pointer.
template <class TPage>
TPage* VmfPage(Mixplan::TVirtualMixerFrm& frame) {
  return dynamic_cast<TPage*>(frame.GetManager()->GetCurrentFrame());
}

// Goes through the main form's undo action, so the menu's own path is tested and not just the undo
// manager. Events are processed afterwards because the tests then look at boxes and knobs that
// have to follow the data.
void VmfUndoOnce(TMPMainForm& form) {
  QAction* undo = form.Action("ActnUndo");
  ASSERT_NE(undo, nullptr);
  undo->trigger();
  QrbTest::Pump(20);
}

std::int32_t VmfInt(Mpd_ns::IVirtualMixer* mixer, const wchar_t* name) {
  return mixer->AsPM()->GetPropertyInt32(name);
}

// Adds one element to the list a controller of the kind shows for the context, as the list's
// "Add" does.
template <class TController>
bool VmfAddThrough(Mixplan::TBaseFrame& frame, Bo_ns::IBlockObject* context) {
  // A null context gives false before a controller is created, so a caller can pass on a lookup
  // that found nothing.
  if (!context) return false;
  Qrbobjedit::TQRBEditCtrlBaseInit init;
  auto* controller = new TController(frame.GetECContainer(), &init);
  controller->Initialize();
  controller->SetEditMode(Qrbobjedit::cmEdit);
  controller->SetContext(context, true, nullptr);
  // The undo manager is asked from the controller's context, so SetContext has to come first.
  // Without this line the added element would have no undo manager set for its step.
  controller->SetUndoManager(controller->GetContextUndoManager());
  const bool added = controller->ExecuteAction(1, nullptr);
  // Editing is switched off before the controller is deleted. It was created here for one action,
  // while the container it was given belongs to the frame and lives on, so it must not outlast
  // this function.
  controller->SetEditMode(Qrbobjedit::cmOff);
  delete controller;
  return added;
}

// The combo box of the editor whose label reads so.
QComboBox* VmfEditorCombo(Mixplan::TLumiFrm& lumi, const QString& caption) {
  // Box and label belong together when the label sits somewhere below the box's parent widget. The
  // first box with an exact match is taken; null is also the answer when the page currently has no
  // editors.
  for (QComboBox* box : lumi.Panel6->findChildren<QComboBox*>()) {
    QWidget* panel = box->parentWidget();
    for (QLabel* label : panel ? panel->findChildren<QLabel*>() : QList<QLabel*>())
      if (label->text() == caption) return box;
  }
  return nullptr;
}

// Makes the start file in a program run of its own: a device named "Hall" is added and the project
// saved. The tests then open that file, so they begin with a project that counts as unmodified.
// EXPECT is used for the exit code because ASSERT needs a function returning void.
std::filesystem::path VmfSavedSample(QrbTest::ProgramFolders& folders) {
  const std::filesystem::path file = folders.File("virtual-mixer.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  EXPECT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall"), nullptr);
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
            }),
            0);
  return file;
}

// Waits until the form is the active window, since shortcuts such as Ctrl+Z reach it only then.
// The fixed size gives the clicks and the grabbed pictures the same layout in each run.
void VmfStart(TMPMainForm& form) {
  form.resize(1100, 780);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QrbTest::Pump();
}

// The tabs, the caption, the switch table over real children of the mixer, and a visit of every
// tab that edits nothing.
TEST(MixplanVirtualMixerFrame, TheTwelveTabsTheCaptionAndThePageOfEachChild) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = VmfSavedSample(folders);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              VmfStart(form);
              Mixplan::TVirtualMixerFrm* frame = VmfOpenMixer(form);
              ASSERT_NE(frame, nullptr) << "the mixer's row shows the virtual mixer frame";
              Mpd_ns::IVirtualMixer* mixer = VmfMixer(form);
              ASSERT_NE(mixer, nullptr);
              Mpd_ns::IBaseDevice* device = mixer->AsMPO()->GetDevice();
              // The expected caption is put together from the device's type text, its quoted name
              // and the mixer's name, so it ends in "Hall" in quotes, a comma and Mixer 1. Taking
              // the type text from the device keeps the test free of a fixed wording for it.
              EXPECT_EQ(frame->GetFrameCaption(), device->GetDeviceTypeText() + L" \"Hall\", " + mixer->GetMixerName());
              EXPECT_EQ(mixer->GetMixerName(), L"Mixer 1");

              // The order counts as much as the texts: the tests address pages by their position
              // here, such as 3 for "Operation Mode", 8 for "Snapshot Logics" and 11 for "Console
              // illumination". A tab inserted in between shifts those numbers.
              const QStringList captions{QStringLiteral("Mixing Functions"), QStringLiteral("Automix"),
                                         QStringLiteral("PGM Routing Rules"), QStringLiteral("Operation Mode"),
                                         QStringLiteral("Snapshot Options"), QStringLiteral("Timers"),
                                         QStringLiteral("Fixed Inserts"), QStringLiteral("Authorisation"),
                                         QStringLiteral("Snapshot Logics"),
                                         QStringLiteral("Channel Parameter Defaults"),
                                         QStringLiteral("Combined Logics"), QStringLiteral("Console illumination")};
              QStringList shown;
              for (int i = 0; i < frame->MixerTabControl->count(); ++i) shown << frame->MixerTabControl->tabText(i);
              EXPECT_EQ(shown, captions);
              EXPECT_EQ(frame->GetSubFrameManager(), static_cast<Mixplan::ISubFrameManager*>(frame->GetManager()));
              EXPECT_EQ(frame->GetManager()->GetName(), L"VMixer");
              EXPECT_NE(VmfPage<Mixplan::TMixingFrm>(*frame), nullptr) << "\"Mixing Functions\" first";
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-vmixer-mixing.png")));

              // Every tab visited: nothing is written.
              Bo_ns::TUndoManager* undo = VmfUndo(form);
              // The step count and the status text are noted before the visits and compared after
              // them. A page that writes a value back while it fills its controls would show up as
              // an extra undo step or a changed status.
              const std::size_t steps = undo->GetStepCount();
              const QString modified = form.StatusPanelText(1);
              for (int tab = 0; tab < frame->MixerTabControl->count(); ++tab) {
                VmfShowTab(*frame, tab);
                EXPECT_EQ(frame->GetManager()->GetCurrentIndex(), tab);
              }
              // Going back to the first tab belongs to the check, as leaving the last page could
              // write something too. It also makes "Mixing Functions" the current page, which the
              // code below expects.
              VmfShowTab(*frame, 0);
              EXPECT_EQ(undo->GetStepCount(), steps) << "visiting the pages edits nothing";
              EXPECT_EQ(form.StatusPanelText(1), modified);
              EXPECT_NE(form.StatusPanelText(1), QStringLiteral("Project modified"));

              // Real children of the mixer: a PGM bus, a clean feed and a snapshot logic added, its
              // timers and automix groups.
              Mixplan::TMixingFrm* mixing = VmfPage<Mixplan::TMixingFrm>(*frame);
              ASSERT_NE(mixing, nullptr);
              for (std::uint32_t action : {Qrbobjedit::kActionAddPGMBus, Qrbobjedit::kActionAddCleanFeed})
                EXPECT_TRUE(mixing->GetMixing()->ExecuteAction(action, nullptr)) << action;
              QrbTest::Pump();
              // The snapshot logics have a page of their own that is not shown now, so a temporary
              // controller adds the element. The table below takes the logic at index 0 and needs
              // this one to exist.
              ASSERT_TRUE(VmfAddThrough<Qrbobjedit::TEditControllerSnapshotLogic>(
                  *frame, Qrbobjedit::SnapshotLogicsContextOf(mixer->AsBO())));
              // The mixer's automix groups come with its part.
              ASSERT_TRUE(mixer->GetAutomixGroups() && mixer->GetAutomixGroups()->Size() > 0);
              QrbTest::Pump();
              Mpd_ns::IMPRedirector* sums = mixer->GetSumBuses();
              Mpd_ns::IMPRedirector* feeds = mixer->GetCleanFeeds();
              // The counts are checked before the table is built, because its rows take item 0 of
              // these lists without looking at their size.
              ASSERT_TRUE(sums && sums->GetCount() > 0);
              ASSERT_TRUE(feeds && feeds->GetCount() > 0);
              ASSERT_TRUE(mixer->GetTimers() && mixer->GetTimers()->Size() > 0) << "the mixer's own timers";
              struct TRow {
                const char* what;
                Bo_ns::IBlockObject* object;
                int tab;
              };
              // The order of the rows matters. The automix group brings tab 1 to the front; the
              // mixer itself and a null object come after it and are expected to leave that page
              // where it is. Moved behind the sum bus, the same two rows would have to expect 0.
              const TRow rows[] = {
                  {"a snapshot logic", mixer->GetSnapshotLogics()->GetByIndex(0), 8},
                  {"a mixer timer", mixer->GetTimers()->GetByIndex(0), 5},
                  {"a clean feed", dynamic_cast<Bo_ns::IBlockObject*>(feeds->GetItem(0)), 0},
                  {"a sum bus", dynamic_cast<Bo_ns::IBlockObject*>(sums->GetItem(0)), 0},
                  {"an automix group", mixer->GetAutomixGroups()->GetByIndex(0), 1},
                  {"the mixer after an automix group", mixer->AsBO(), 1},
                  {"no live object", nullptr, 1},
              };
              for (const TRow& row : rows) {
                frame->SelectObject(row.object);
                QrbTest::Pump();
                // The manager's page and the tab bar are checked separately, as selecting an
                // object has to move both; one without the other would show a page under the wrong
                // tab.
                EXPECT_EQ(frame->GetManager()->GetCurrentIndex(), row.tab) << row.what;
                EXPECT_EQ(frame->MixerTabControl->currentIndex(), row.tab) << row.what;
              }

              // A clean feed shown through the main window: "Mixing Functions".
              VmfShowTab(*frame, 3);
              ASSERT_TRUE(form.ShowFrame(dynamic_cast<Bo_ns::IBlockObject*>(feeds->GetItem(0))));
              QrbTest::Pump();
              EXPECT_EQ(form.GetActiveFrame(), frame);
              EXPECT_EQ(frame->GetManager()->GetCurrentIndex(), 0);
              EXPECT_NE(VmfPage<Mixplan::TMixingFrm>(*frame), nullptr);
              form.FileExitExecute(nullptr);
            }),
            0);
}

// "Mixing Functions": a bus added and taken back, the attenuation and a talk source written and
// undone, column 3 captioned by the controller.
TEST(MixplanVirtualMixerFrame, BusesTalkAttenuationAndTalkSourcesAreWrittenAndUndone) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = VmfSavedSample(folders);
  const std::wstring path = Platform::FromUtf8(file.string());
  // Declared outside both runs, so that the number of rows counted before saving can be compared
  // in the second program.
  int busRows = 0;
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              VmfStart(form);
              Mixplan::TVirtualMixerFrm* frame = VmfOpenMixer(form);
              ASSERT_NE(frame, nullptr);
              Mixplan::TMixingFrm* mixing = VmfPage<Mixplan::TMixingFrm>(*frame);
              ASSERT_NE(mixing, nullptr);
              Mpd_ns::IVirtualMixer* mixer = VmfMixer(form);
              ASSERT_EQ(mixing->GetMixer(), mixer);
              EXPECT_EQ(mixing->GetMixing()->GetContext(), mixer->AsBO());
              QAbstractItemModel* buses = mixing->Buses->model();
              // The rows the sample starts with are the base: one more is expected after "+ PGM"
              // and the same number again after the undo.
              const int rows = buses->rowCount();

              // "+ PGM": a row more; Ctrl+Z takes it away.
              mixing->UpdateActions();
              ASSERT_TRUE(mixing->btnAddPgm->isEnabled());
              QTest::mouseClick(mixing->btnAddPgm, Qt::LeftButton);
              QrbTest::Pump();
              EXPECT_EQ(buses->rowCount(), rows + 1);
              EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-vmixer-bus-added.png")));
              QApplication::setActiveWindow(&form);
              mixing->Buses->setFocus();
              QTest::keyClick(mixing->Buses, Qt::Key_Z, Qt::ControlModifier);
              QrbTest::Pump(20);
              // The page is fetched again after the undo instead of relying on the pointer from
              // before it, and its model is asked anew for the same reason.
              mixing = VmfPage<Mixplan::TMixingFrm>(*frame);
              ASSERT_NE(mixing, nullptr);
              EXPECT_EQ(mixing->Buses->model()->rowCount(), rows);

              // The knob's positions as the stored attenuation.
              Bo_ns::TUndoManager* undo = VmfUndo(form);
              // The knob counts downwards from 0 while the property holds the amount as a positive
              // number, so the stored value is the negated position: -20 gives 20 and -101 gives
              // 101. Each position differs from the one before, so each must add exactly one undo
              // step. The last pair leaves the value at 0, the state to which the undo below has
              // to return.
              for (auto [position, stored] : {std::pair{-20, 20}, std::pair{-101, 101}, std::pair{0, 0}}) {
                const std::size_t steps = undo->GetStepCount();
                mixing->TalkAttenuation->SetPosition(position);
                QrbTest::Pump();
                EXPECT_EQ(VmfInt(mixer, L"TalkAttenuation"), stored) << position;
                EXPECT_EQ(undo->GetStepCount(), steps + 1) << "one step per change";
              }
              mixing->TalkAttenuation->SetPosition(-20);
              QrbTest::Pump();
              EXPECT_EQ(VmfInt(mixer, L"TalkAttenuation"), 20);
              VmfUndoOnce(form);
              EXPECT_EQ(VmfInt(mixer, L"TalkAttenuation"), 0);
              mixing = VmfPage<Mixplan::TMixingFrm>(*frame);
              ASSERT_NE(mixing, nullptr);
              EXPECT_EQ(mixing->TalkAttenuation->GetPosition(), 0) << "the knob follows the undo";

              // Talk source 3 through "Select ..." and the audio source window.
              mixing->UpdateActions();
              ASSERT_TRUE(mixing->Talk3SrcSelect->isEnabled());
              QTest::mouseClick(mixing->Talk3SrcSelect, Qt::LeftButton);
              QrbTest::Pump();
              // The click on "Select ..." has to make the third talk field the one that the audio
              // source window serves; a window following another field would assign the source
              // there.
              EXPECT_EQ(Mixplan::GetFollowedAudioField(), mixing->Talk3Src);
              Mixplan::TQRBAudioSources* window = Mixplan::GetAudioSources();
              ASSERT_NE(window, nullptr);
              QRBSourceFrames::TQRBAudioFrm& audio = *window->Frame();
              PVirtualNode input = nullptr;
              VTControls::TVTFilterableStringTree* tree = audio.Tree();
              // Goes through the nodes in tree order and skips those that are not IO units. A unit
              // is expanded before its children are read, as they may be filled in on expanding.
              // The first unit that has a child ends the loop, and that child is the input; if no
              // unit has one, the check below fails.
              for (PVirtualNode node = tree->GetFirst(); node && !input; node = tree->GetNext(node)) {
                QRBSourceFrames::TASNodeData* data = audio.NodeData(node);
                if (data->kind != QRBSourceFrames::kASKindIOUnit) continue;
                tree->SetExpanded(node, true);
                if (!node->Children.empty()) input = node->Children[0].get();
              }
              ASSERT_NE(input, nullptr) << "an input of the device";
              Mpd_ns::TAudioID chosen(0u, Mpd_ns::AUDIOID_OPT_QUIET);
              chosen.AssignFrom(&audio.NodeData(input)->audioID);
              // The id must not be 0, because the run after reopening recognises the kept talk
              // source by a value other than 0.
              ASSERT_NE(chosen.GetValue(), 0u);
              // Noted before the assignment to show that writing talk source 3 leaves talk source
              // 1 as it was.
              const std::uint32_t talk1 = Mpd_ns::GetAudioIDProperty(mixer->AsPM(), L"TalkSource1")->GetValue();
              mixing->Talk3Src->AssignAudioID(&chosen, true);
              QrbTest::Pump();
              EXPECT_EQ(Mpd_ns::GetAudioIDProperty(mixer->AsPM(), L"TalkSource3")->GetValue(), chosen.GetValue());
              EXPECT_EQ(Mpd_ns::GetAudioIDProperty(mixer->AsPM(), L"TalkSource1")->GetValue(), talk1);
              EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")));

              // Column 3 shows the header text the controller passed last.
              EXPECT_EQ(mixing->Buses->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Info"));
              mixing->GetMixing()->SetPickedProperty(1, L"Colour");
              mixing->GetMixing()->SetPickedProperty(2, L"Bus Width");
              QrbTest::Pump();
              EXPECT_EQ(mixing->Buses->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Bus Width"));

              // Edits that stay: a PGM bus and -20 dB.
              QTest::mouseClick(mixing->btnAddPgm, Qt::LeftButton);
              QrbTest::Pump();
              mixing->TalkAttenuation->SetPosition(-20);
              QrbTest::Pump();
              busRows = mixing->Buses->model()->rowCount();
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
              form.FileExitExecute(nullptr);
            }),
            0);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              VmfStart(form);
              Mpd_ns::IVirtualMixer* mixer = VmfMixer(form);
              ASSERT_NE(mixer, nullptr);
              // The property is read before the mixer's frame is opened and once more after the
              // page is shown. The first reading checks the file, the second that filling the knob
              // with -20 does not write the value back changed.
              EXPECT_EQ(VmfInt(mixer, L"TalkAttenuation"), 20);
              EXPECT_NE(Mpd_ns::GetAudioIDProperty(mixer->AsPM(), L"TalkSource3")->GetValue(), 0u);
              Mixplan::TVirtualMixerFrm* frame = VmfOpenMixer(form);
              ASSERT_NE(frame, nullptr);
              Mixplan::TMixingFrm* mixing = VmfPage<Mixplan::TMixingFrm>(*frame);
              ASSERT_NE(mixing, nullptr);
              EXPECT_EQ(mixing->Buses->model()->rowCount(), busRows) << "rows before saving";
              EXPECT_EQ(mixing->TalkAttenuation->GetPosition(), -20);
              EXPECT_EQ(VmfInt(mixer, L"TalkAttenuation"), 20) << "showing the page writes nothing";
              EXPECT_NE(mixing->Talk3Src->text(), QStringLiteral("(not assigned)"));
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-vmixer-reopened.png")));
              form.FileExitExecute(nullptr);
            }),
            0);
}

// "Operation Mode" and "Console illumination": ticks and a dim level written and undone, the
// backpress box following "InvertFader", the extend logic cleared, the editors rebuilt.
TEST(MixplanVirtualMixerFrame, OperationModeAndIlluminationAreWrittenAndUndone) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = VmfSavedSample(folders);
  const std::wstring path = Platform::FromUtf8(file.string());
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              VmfStart(form);
              Mixplan::TVirtualMixerFrm* frame = VmfOpenMixer(form);
              ASSERT_NE(frame, nullptr);
              Mpd_ns::IVirtualMixer* mixer = VmfMixer(form);
              VmfShowTab(*frame, 3);
              Mixplan::TMixerOptionsFrm* options = VmfPage<Mixplan::TMixerOptionsFrm>(*frame);
              ASSERT_NE(options, nullptr);
              EXPECT_EQ(options->ShownMixer(), mixer);
              EXPECT_EQ(options->ckChOnFader0dB->text(), QStringLiteral("Channel  On Sets Fader to 0 dB"));
              EXPECT_EQ(options->BlockOffAirOffBox->text(),
                        QStringLiteral("\"Fader Start On\" blocks \"Off Air\" switch off"));
              EXPECT_EQ(options->GroupBoxes.size(), 8u);

              // "Reset" ticked: one step, named, the project modified; undone.
              const std::int32_t reset = VmfInt(mixer, L"PFL1Reset");
              EXPECT_EQ(options->ckbCueReset->isChecked(), reset != 0);
              // The box may lie outside the visible part of the scroll area, so it is scrolled
              // into view first. The click goes near the left edge at half height, because a check
              // box reacts on its mark and text, and the middle of a wide one can lie to the right
              // of both.
              options->ScrollBox->ensureWidgetVisible(options->ckbCueReset);
              QTest::mouseClick(options->ckbCueReset, Qt::LeftButton, {}, QPoint(8, options->ckbCueReset->height() / 2));
              QrbTest::Pump();
              EXPECT_EQ(VmfInt(mixer, L"PFL1Reset"), reset == 0 ? 1 : 0);
              EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")))
                  << form.Action("ActnUndo")->text().toStdString();
              EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-vmixer-options.png")));
              VmfUndoOnce(form);
              EXPECT_EQ(VmfInt(mixer, L"PFL1Reset"), reset);
              options = VmfPage<Mixplan::TMixerOptionsFrm>(*frame);
              ASSERT_NE(options, nullptr);
              EXPECT_EQ(options->ckbCueReset->isChecked(), reset != 0) << "the box follows the undo";

              // "DJ PFL" of the PFL2 group writes "DJ_PFL".
              const std::int32_t pfl1dj = VmfInt(mixer, L"PFL1_DJ_PFL");
              const std::int32_t dj = VmfInt(mixer, L"DJ_PFL");
              options->DJ_PFL->click();
              QrbTest::Pump();
              EXPECT_EQ(VmfInt(mixer, L"DJ_PFL"), dj == 0 ? 1 : 0);
              EXPECT_EQ(VmfInt(mixer, L"PFL1_DJ_PFL"), pfl1dj);

              // "InvertFader" on: the backpress box is disabled and still shows its value.
              ASSERT_TRUE(options->GetController()->SetProperty<std::int32_t>(1, L"EnableBackpress", nullptr, L""));
              ASSERT_TRUE(options->GetController()->SetProperty<std::int32_t>(1, L"InvertFader", nullptr, L""));
              options->Fill(options->GetController()->GetCurrentSelectionList());
              EXPECT_FALSE(options->ckEnableBackPress->isEnabled());
              EXPECT_TRUE(options->ckEnableBackPress->isChecked());
              ASSERT_TRUE(options->GetController()->SetProperty<std::int32_t>(0, L"InvertFader", nullptr, L""));
              options->Fill(options->GetController()->GetCurrentSelectionList());
              EXPECT_TRUE(options->ckEnableBackPress->isEnabled());

              // The extend logic: a GPI of the stage unit, then cleared.
              Mpd_ns::IIOUnit* stage = mixer->AsMPO()->GetDevice()->GetIOUnit(10);
              ASSERT_NE(stage, nullptr);
              Bo_ns::IBOBaseVector* gpis = stage->GetGPIs();
              ASSERT_TRUE(gpis && gpis->Size() > 0);
              auto* gpi = dynamic_cast<Mpd_ns::TInputLogic*>(gpis->GetByIndex(0));
              ASSERT_NE(gpi, nullptr);
              options->ExtendLogic->AssignLogicID(gpi->GetLogicID(), true);
              QrbTest::Pump();
              EXPECT_EQ(Mpd_ns::GetLogicIDProperty(mixer->AsPM(), L"ExtendChOn")->GetValue(), gpi->GetLogicID()->GetValue());
              options = VmfPage<Mixplan::TMixerOptionsFrm>(*frame);
              // A null id stands for no logic. The property has to read 0 afterwards, which
              // differs from the value of the GPI just assigned.
              options->ExtendLogic->AssignLogicID(nullptr, true);
              QrbTest::Pump();
              EXPECT_EQ(Mpd_ns::GetLogicIDProperty(mixer->AsPM(), L"ExtendChOn")->GetValue(), 0u);

              // "Console illumination": the dim level chosen, undone.
              VmfShowTab(*frame, 11);
              Mixplan::TLumiFrm* lumi = VmfPage<Mixplan::TLumiFrm>(*frame);
              ASSERT_NE(lumi, nullptr);
              QComboBox* level = VmfEditorCombo(*lumi, QStringLiteral("Dim level"));
              ASSERT_NE(level, nullptr) << "the editors of GUI_CONSOLE_ILLUMINATION";
              // Two choices are needed because the code below switches to entry 0 or 1, whichever
              // is not the current one.
              ASSERT_GE(level->count(), 2);
              // Every choice reads as a text, none as the identifier of its value.
              for (QComboBox* box : lumi->Panel6->findChildren<QComboBox*>())
                for (int item = 0; item < box->count(); ++item) {
                  const QString text = box->itemText(item);
                  EXPECT_FALSE(text.isEmpty());
                  EXPECT_FALSE(text.contains(QLatin1Char('.')) || text.contains(QLatin1Char('_'))) << text.toStdString();
                }
              EXPECT_NE(level->findText(QStringLiteral("Dimmed")), -1);
              const std::int32_t dim = VmfInt(mixer, L"DefaultDimLevel");
              const int other = level->currentIndex() == 0 ? 1 : 0;
              level->setCurrentIndex(other);
              // Changing a combo box's index from code does not emit activated, which Qt keeps for
              // a choice made by the user. The test emits it itself, so an editor that listens to
              // that signal takes the new level.
              emit level->activated(other);
              QrbTest::Pump(20);
              EXPECT_NE(VmfInt(mixer, L"DefaultDimLevel"), dim);
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-vmixer-lumi.png")));
              VmfUndoOnce(form);
              EXPECT_EQ(VmfInt(mixer, L"DefaultDimLevel"), dim);

              // Disabling and enabling the host clears and rebuilds the editors; none without
              // the edit mode.
              lumi = VmfPage<Mixplan::TLumiFrm>(*frame);
              ASSERT_NE(lumi, nullptr);
              EXPECT_TRUE(lumi->GetEditors()->IsActive());
              // The combo boxes are looked up right after the call, without processing events in
              // between. The editors therefore have to be destroyed during DisableFrame; a
              // deletion put off to the event loop would still find them here.
              frame->DisableFrame();
              EXPECT_TRUE(lumi->Panel6->findChildren<QComboBox*>().isEmpty()) << "cleared";
              frame->EnableFrame();
              lumi = VmfPage<Mixplan::TLumiFrm>(*frame);
              ASSERT_NE(lumi, nullptr);
              EXPECT_FALSE(lumi->Panel6->findChildren<QComboBox*>().isEmpty()) << "rebuilt";
              // Here the page itself is disabled, not its host. With its controller in cmSleep,
              // InitFrame must build no editors; with the mode back at cmOff, EnableFrame has to
              // bring them back. The mode is changed while the page is disabled, so the next start
              // of the page meets it.
              lumi->DisableFrame();
              lumi->GetController()->SetEditMode(Qrbobjedit::cmSleep);
              lumi->InitFrame();
              EXPECT_FALSE(lumi->GetEditors()->IsActive());
              EXPECT_TRUE(lumi->Panel6->findChildren<QComboBox*>().isEmpty()) << "none outside the edit mode";
              lumi->GetController()->SetEditMode(Qrbobjedit::cmOff);
              lumi->EnableFrame();
              EXPECT_TRUE(lumi->GetEditors()->IsActive());

              // An edit that stays: "Reset" ticked.
              VmfShowTab(*frame, 3);
              options = VmfPage<Mixplan::TMixerOptionsFrm>(*frame);
              ASSERT_NE(options, nullptr);
              // Clicks when the box still shows the start value, so the saved value is its
              // opposite either way. With a start value of 0 the box is unticked, the comparison
              // holds and the click writes 1; a box that already differs is left alone.
              if (options->ckbCueReset->isChecked() == (reset != 0)) options->ckbCueReset->click();
              QrbTest::Pump();
              EXPECT_EQ(VmfInt(mixer, L"PFL1Reset"), reset == 0 ? 1 : 0);
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
              form.FileExitExecute(nullptr);
            }),
            0);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              VmfStart(form);
              Mpd_ns::IVirtualMixer* mixer = VmfMixer(form);
              ASSERT_NE(mixer, nullptr);
              // The first run's start value is not known here. The check expects a tick and so
              // rests on a sample whose "PFL1Reset" starts at 0 and was saved as 1. The property
              // is read before the page opens, the box afterwards.
              EXPECT_NE(VmfInt(mixer, L"PFL1Reset"), 0);
              Mixplan::TVirtualMixerFrm* frame = VmfOpenMixer(form);
              ASSERT_NE(frame, nullptr);
              VmfShowTab(*frame, 3);
              Mixplan::TMixerOptionsFrm* options = VmfPage<Mixplan::TMixerOptionsFrm>(*frame);
              ASSERT_NE(options, nullptr);
              EXPECT_TRUE(options->ckbCueReset->isChecked());
              form.FileExitExecute(nullptr);
            }),
            0);
}

}  // namespace mixplanvirtualmixerfrm
