// The "Talkback System" row of the running program on a saved project of two sample devices:
// its frame chooses the matrix device in "Process in Device:" (the first choice asks nothing, a
// later one asks and No keeps the device), adds a member with "Add" and gives it a source in its
// source field, each undone with Ctrl+Z and made again; without a single member selected the
// member group is off and empty; the "Talkback Options" page builds the system's editors with
// the key colours in the XML object editor, whose colour list changes the idle colour, and the
// matrix page deactivates them; saved and reopened, all stays. The grabbed windows are saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QImage>
#include <QStringList>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TalkbackFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "QRBMPLogic/CtrlTalkback.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "support/RunningApp.h"

namespace {

using Mixplan::TMPMainForm;

Mpd_ns::IMPProject* TbfProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

Mpd_ns::IBaseDevice* TbfDevice(TMPMainForm& form, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::IBaseDevice*>(TbfProject(form)->GetNetDevices()->GetByIndex(index));
}

Mpd_ns::TTalkbackSystem* TbfSystem(TMPMainForm& form) {
  Mpd_ns::IGlobalData* global = TbfProject(form)->GetGlobalData();
  return global ? dynamic_cast<Mpd_ns::TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
}

std::wstring TbfName(Mpd_ns::IBaseDevice* device) {
  return device ? device->AsMPO()->AsPM()->GetPropertyText(L"Name", nullptr, L"") : L"<none>";
}

QModelIndex TbfRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth < 3)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = TbfRow(tree, model.index(row, 0, parent), text, depth + 1);
      if (found.isValid()) return found;
    }
  return {};
}

// The talkback system's row clicked: its frame.
Mixplan::TTalkbackFrm* TbfShow(TMPMainForm& form) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex row = TbfRow(tree, tree.Model()->index(0, 0), L"Talkback System");
  if (!row.isValid()) return nullptr;
  tree.Tree()->scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TTalkbackFrm*>(form.GetActiveFrame());
}

// The user's choice of a line of "Process in Device:".
void TbfChooseDevice(Mixplan::TTalkbackFrm& frame, const std::wstring& name) {
  const int index = frame.TBDevice->findText(QString::fromStdWString(name));
  ASSERT_GE(index, 0) << "the list holds the device";
  frame.TBDevice->setCurrentIndex(index);
  emit frame.TBDevice->activated(index);
  QrbTest::Pump();
}

void TbfControlZ(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

std::uint32_t TbfSourceOf(Mpd_ns::TTalkbackSystem* system, std::uint32_t index) {
  Mpd_ns::TTalkbackMember* member = system && system->Matrix() ? system->Matrix()->MemberAt(index) : nullptr;
  Mpd_ns::IAudioID* id = member ? Mpd_ns::GetAudioIDProperty(member->AsPM(), L"Source") : nullptr;
  return id ? id->GetValue() : 0;
}

// The grid's selection of member rows (row 0 is the header), as a click on the rows makes it.
void TbfSelectRows(Qrbobjedit::TEditControllerTalkback& controller, const Qrbobjedit::TECIndexSet& rows) {
  controller.ClearSelection(false);
  controller.SelectIndices(rows, true, false);
  QrbTest::Pump();
}

// The colour list of the key colours on the options page, and its drop-down.
QTreeWidget* TbfColourList(Mixplan::TTalkbackFrm& frame) {
  for (QTreeWidget* list : frame.Panel1->findChildren<QTreeWidget*>())
    if (list->isVisibleTo(&frame)) return list;
  return frame.Panel1->findChild<QTreeWidget*>();
}

// The idle row of the colour list as it is drawn; empty without the list or the row.
QImage TbfIdleRowPicture(Mixplan::TTalkbackFrm& frame) {
  QrbTest::Pump();
  QTreeWidget* list = TbfColourList(frame);
  QTreeWidgetItem* row = list ? list->topLevelItem(0) : nullptr;
  if (!row) return QImage();
  return list->viewport()->grab(list->visualItemRect(row)).toImage();
}

void TbfChooseIdleColour(Mixplan::TTalkbackFrm& frame, int index) {
  // The drop-down beside the list shown: the editors are made again when an undo restores.
  QTreeWidget* list = TbfColourList(frame);
  ASSERT_NE(list, nullptr);
  auto* drop = list->parentWidget()->findChild<QComboBox*>();
  ASSERT_NE(drop, nullptr);
  ASSERT_GT(drop->count(), index);
  drop->setProperty("row", 0);
  drop->setCurrentIndex(index);
  emit drop->activated(index);
  QrbTest::Pump();
}

}  // namespace

TEST(MixplanTalkbackFrame, AMatrixDeviceAndASourceAreUndoneAndMadeAgainAKeyColourSetAllSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("talkbackframe.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A bus of the first device's mixer: its signal is the source a member gets.
    Mpd_ns::IAudioID* source = nullptr;
    {
      auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(TbfDevice(form, 0)->GetVirtualMixers()->GetByIndex(0));
      ASSERT_NE(mixer, nullptr);
      Bo_ns::IUndoManager* undo = TbfProject(form)->GetUndoManager();
      undo->BeginEdit();
      Mpd_ns::ISumBus* bus = mixer->InsertBus();
      undo->EndEdit(L"Add bus");
      Mpd_ns::ISignalProvidingObject* busSignals = bus ? bus->AsSignalProvider() : nullptr;
      ASSERT_TRUE(busSignals && busSignals->GetAudioIDProviderCount() > 0);
      source = busSignals->GetAudioID(0, 0);
      ASSERT_NE(source, nullptr);
    }
    const std::wstring first = TbfName(TbfDevice(form, 0));
    const std::wstring second = TbfName(TbfDevice(form, 1));

    Mixplan::TTalkbackFrm* frame = TbfShow(form);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFrameCaption(), L"Talkback System");
    EXPECT_EQ(frame->PagesTS->currentIndex(), 0);
    EXPECT_EQ(frame->PagesTS->tabText(0), QStringLiteral("Talkback Member Matrix"));
    EXPECT_EQ(frame->PagesTS->tabText(1), QStringLiteral("Talkback Options"));
    // The member group's texts: its source buttons, its links without a member.
    EXPECT_EQ(frame->TBMSourceSelect->text(), QStringLiteral("Select ..."));
    EXPECT_EQ(frame->Button1->text(), QStringLiteral("Select..."));
    EXPECT_EQ(frame->TBMemberSource->text(), QStringLiteral("(not assigned)"));
    EXPECT_EQ(frame->BlockLogic->text(), QStringLiteral("(not assigned)"));
    EXPECT_TRUE(frame->LabelNoTBMatrixDevice->isVisibleTo(frame)) << "no matrix device yet";
    EXPECT_EQ(frame->mnuListUnassigned->text(), QStringLiteral("List not assiged Destinations"));
    EXPECT_FALSE(frame->GBTalkbackMember->isEnabled()) << "no member";

    // The first matrix device asks nothing; Ctrl+Z takes it back, chosen again it asks nothing.
    boxes.Clear();
    TbfChooseDevice(*frame, first);
    EXPECT_TRUE(boxes.codes.empty());
    EXPECT_EQ(TbfSystem(form)->GetMatrixDevice(), TbfDevice(form, 0));
    EXPECT_FALSE(frame->LabelNoTBMatrixDevice->isVisibleTo(frame));
    TbfControlZ(form, frame->TBDevice);
    frame = dynamic_cast<Mixplan::TTalkbackFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(TbfSystem(form)->GetMatrixDevice(), nullptr) << "Ctrl+Z took the device back";
    EXPECT_TRUE(frame->LabelNoTBMatrixDevice->isVisibleTo(frame));
    TbfChooseDevice(*frame, first);
    EXPECT_TRUE(boxes.codes.empty());
    ASSERT_EQ(TbfSystem(form)->GetMatrixDevice(), TbfDevice(form, 0));

    // A later change asks; No keeps the device and the list shows it again.
    TbfChooseDevice(*frame, second);
    ASSERT_EQ(boxes.codes.size(), 1u);
    EXPECT_EQ(boxes.codes[0], 0x60020062u);
    EXPECT_EQ(TbfSystem(form)->GetMatrixDevice(), TbfDevice(form, 0));
    EXPECT_EQ(frame->TBDevice->currentText(), QString::fromStdWString(first));

    // Two members from "Add"; the last added is the selected one, its group on with its label.
    for (int n = 0; n < 2; ++n) {
      frame->UpdateActions();
      ASSERT_TRUE(frame->AddMember->isEnabled());
      QTest::mouseClick(frame->AddMember, Qt::LeftButton);
      QrbTest::Pump();
    }
    Mpd_ns::TTalkbackMatrix* matrix = TbfSystem(form)->Matrix();
    ASSERT_EQ(matrix->Members().Size(), 2u);
    Qrbobjedit::TEditControllerTalkback* controller = frame->Controller();
    ASSERT_NE(controller, nullptr);
    TbfSelectRows(*controller, {2});
    ASSERT_TRUE(frame->GBTalkbackMember->isEnabled());
    EXPECT_EQ(frame->TBMemberLabel->text().toStdWString(), matrix->MemberAt(1)->AsEO()->GetName());
    EXPECT_EQ(frame->TBMemberLabel->maxLength(), 16);

    // The second member's source, as a choice in the audio sources window gives it to the field;
    // Ctrl+Z takes it back and it is given again.
    const std::uint32_t sourceValue = source->GetValue();
    frame->TBMemberSource->AssignAudioID(source, true);
    QrbTest::Pump();
    EXPECT_EQ(TbfSourceOf(TbfSystem(form), 1), sourceValue);
    TbfControlZ(form, frame->Grid());
    frame = dynamic_cast<Mixplan::TTalkbackFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(TbfSourceOf(TbfSystem(form), 1), sourceValue) << "Ctrl+Z took the source back";
    ASSERT_EQ(TbfSystem(form)->Matrix()->Members().Size(), 2u) << "the members stay";
    TbfSelectRows(*frame->Controller(), {2});
    frame->TBMemberSource->AssignAudioID(source, true);
    QrbTest::Pump();
    EXPECT_EQ(TbfSourceOf(TbfSystem(form), 1), sourceValue);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-talkbackframe-matrix.png")));

    // No single member selected: the group is off and empty.
    frame->Controller()->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_FALSE(frame->GBTalkbackMember->isEnabled());
    EXPECT_TRUE(frame->TBMemberLabel->text().isEmpty());
    Mpd_ns::IAudioID* shown = frame->TBMemberSource->GetAudioID();
    EXPECT_TRUE(!shown || shown->GetValue() == 0) << "the source field shows no source";

    // The options page builds the system's editors, the key colours among them, where a colour
    // is chosen for "Idle"; the matrix page deactivates them.
    Qrbobjedit::TQRBEditorContainer* options = frame->OptionsEditors();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->IsActive());
    frame->PagesTS->setCurrentIndex(1);
    QrbTest::Pump();
    EXPECT_TRUE(options->IsActive());
    QTreeWidget* colours = TbfColourList(*frame);
    ASSERT_NE(colours, nullptr) << "the key colours on the options page";
    EXPECT_EQ(colours->topLevelItemCount(), 5);
    // The rows read as the captions of the sample's GUI definition, each whole in its column.
    const QStringList captions{QStringLiteral("Idle"), QStringLiteral("Talk"), QStringLiteral("Listen"),
                               QStringLiteral("Incoming"), QStringLiteral("Busy")};
    for (int row = 0; row < std::min(colours->topLevelItemCount(), 5); ++row) {
      const QString text = colours->topLevelItem(row)->text(0);
      EXPECT_EQ(text, captions[row]);
      EXPECT_LE(colours->fontMetrics().horizontalAdvance(text) + 8, colours->columnWidth(0)) << text.toStdString();
    }
    EXPECT_TRUE(colours->isVisibleTo(frame));
    // Readable where it is: no widget between the list and the frame is without an extent.
    for (QWidget* at = colours; at && at != frame; at = at->parentWidget())
      EXPECT_FALSE(at->size().isEmpty()) << at->objectName().toStdString();
    const std::uint8_t idle = TbfSystem(form)->GetKeyColor(0);
    auto* drop = frame->Panel1->findChild<QComboBox*>();
    ASSERT_NE(drop, nullptr);
    const int choice = drop->count() - 1;
    TbfChooseIdleColour(*frame, choice);
    const std::uint8_t chosen = TbfSystem(form)->GetKeyColor(0);
    EXPECT_NE(chosen, idle) << "the idle colour changed";
    // Ctrl+Z takes the colour back. The frame, enabled again after the undo, shows the matrix
    // page; on the options page the list's row shows the colour taken back. Chosen again, it
    // holds.
    const QImage chosenRow = TbfIdleRowPicture(*frame);
    TbfControlZ(form, colours);
    EXPECT_EQ(TbfSystem(form)->GetKeyColor(0), idle) << "Ctrl+Z took the idle colour back";
    frame = dynamic_cast<Mixplan::TTalkbackFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->PagesTS->currentIndex(), 0);
    frame->PagesTS->setCurrentIndex(1);
    QrbTest::Pump();
    EXPECT_NE(TbfIdleRowPicture(*frame), chosenRow) << "the list shows the colour taken back";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-talkbackframe-colour-undone.png")));
    TbfChooseIdleColour(*frame, choice);
    EXPECT_EQ(TbfSystem(form)->GetKeyColor(0), chosen);
    EXPECT_EQ(TbfIdleRowPicture(*frame), chosenRow) << "the list shows the colour chosen again";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-talkbackframe-options.png")));
    frame->PagesTS->setCurrentIndex(0);
    QrbTest::Pump();
    EXPECT_FALSE(frame->OptionsEditors()->IsActive());

    // Saved and opened again: the device, the members, the source and the colour.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    Mpd_ns::TTalkbackSystem* system = TbfSystem(form);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(TbfName(system->GetMatrixDevice()), first);
    ASSERT_EQ(system->Matrix()->Members().Size(), 2u);
    EXPECT_EQ(TbfSourceOf(system, 1), sourceValue);
    EXPECT_EQ(system->GetKeyColor(0), chosen);
    frame = TbfShow(form);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->TBDevice->currentText(), QString::fromStdWString(first));
    EXPECT_EQ(frame->Grid()->GetRowCount(), 3);
  });
  EXPECT_EQ(exitCode, 0);
}
