// The small audio list frames as a user reaches them in the running program on a sample
// project: the audio system's "Input Pools", "Switchable Inserts" and "Potentiometer" tabs, the
// device's "OVERRIDES" tab in the developer mode, the "5.1 Downmix" and "Potentiometer Control"
// rows, and the mixer's "PGM Routing Rules" and "Fixed Inserts" tabs. Rows, tabs, buttons, menu
// items and keys are used; what was stored is read back from the model and, after a save and an
// open, from the reopened project.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/AudioSystemPageFrames.h"
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/DownMixFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/LogicListFrames.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/MixerListFrames.h"
#include "Mixplan/PotControlFrame.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/VirtualMixerFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlFixedInsert.h"
#include "QRBMPLogic/CtrlFixedProc.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "QRBMPLogic/CtrlPots.h"
#include "QRBUtil/Sanitizers.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"
#include "support/ThreadCpuClock.h"

// The instrumented builds run each step about ten times slower.
#if defined(QRB_ASAN) || defined(QRB_TSAN)
constexpr int kAlfSlow = 10;
#else
constexpr int kAlfSlow = 1;
#endif

namespace audiolistframes {

using Mixplan::TMPMainForm;
using VTControls::PVirtualNode;

constexpr std::int32_t kAlfSurround = 1, kAlfLFE = 2, kAlfCenter = 3, kAlfLR = 4;

Mpd_ns::IBaseDevice* AlfDevice(TMPMainForm& form, std::uint32_t index = 0) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  Bo_ns::IBOBaseVector* devices = project ? project->GetNetDevices() : nullptr;
  return devices && index < devices->Size() ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(index))
                                            : nullptr;
}

Bo_ns::TUndoManager* AlfUndo(TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
}

std::uint32_t AlfSize(Bo_ns::IBOBaseVector* vector) { return vector ? vector->Size() : 0xFFFFFFFFu; }

Bo_ns::IBOBaseVector* AlfPools(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = AlfDevice(form);
  return device && device->GetAudio() ? device->GetAudio()->GetInputPools() : nullptr;
}

Bo_ns::IBOBaseVector* AlfSwitchInserts(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = AlfDevice(form);
  return device && device->GetAudio() ? device->GetAudio()->GetSwitchInserts() : nullptr;
}

Bo_ns::IBOBaseVector* AlfSoftPots(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = AlfDevice(form);
  return device && device->GetAudio() ? device->GetAudio()->GetSoftPots() : nullptr;
}

Bo_ns::IBOBaseVector* AlfOverrides(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = AlfDevice(form);
  return device ? device->GetOverrideValues() : nullptr;
}

Bo_ns::IBOBaseVector* AlfPotControls(TMPMainForm& form, std::uint32_t device = 0) {
  Mpd_ns::IBaseDevice* at = AlfDevice(form, device);
  return at && at->GetLogic() ? at->GetLogic()->GetPotControls() : nullptr;
}

Bo_ns::IBOBaseVector* AlfDownmixes(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = AlfDevice(form);
  return device && device->GetAudio() ? device->GetAudio()->GetDownmixes() : nullptr;
}

Bo_ns::IQRBPropertyManager* AlfDownmix(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* list = AlfDownmixes(form);
  auto* downmix = list && index < list->Size() ? dynamic_cast<Mpd_ns::IDownmix*>(list->GetByIndex(index)) : nullptr;
  return downmix ? downmix->AsMPO()->AsPM() : nullptr;
}

std::uint32_t AlfDmxValue(TMPMainForm& form, std::uint32_t index, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* downmix = AlfDownmix(form, index);
  return downmix ? downmix->GetPropertyUInt32(name) : 0xFFFFFFFFu;
}

Mpd_ns::IVirtualMixer* AlfMixer(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = AlfDevice(form);
  return device ? device->GetVirtualMixer(0) : nullptr;
}

Bo_ns::IBOBaseVector* AlfRules(TMPMainForm& form) {
  Mpd_ns::IVirtualMixer* mixer = AlfMixer(form);
  return mixer ? mixer->GetPGMRules() : nullptr;
}

Mpd_ns::IPGMRoutingRule* AlfRule(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* rules = AlfRules(form);
  return rules && index < rules->Size() ? dynamic_cast<Mpd_ns::IPGMRoutingRule*>(rules->GetByIndex(index)) : nullptr;
}

std::wstring AlfNameOf(Bo_ns::IBOBaseVector* vector, std::uint32_t index) {
  auto* object = vector && index < vector->Size() ? dynamic_cast<Bo_ns::IQRBEditObject*>(vector->GetByIndex(index))
                                                  : nullptr;
  return object ? object->GetName() : L"(none)";
}

Mpd_ns::ILayer* AlfFirstLayer(TMPMainForm& form) {
  Mpd_ns::IVirtualMixer* mixer = AlfMixer(form);
  if (!mixer) return nullptr;
  Bo_ns::TObjectsList layers(nullptr, L"Layers");
  mixer->FillLayerList(&layers);
  return layers.Count() ? dynamic_cast<Mpd_ns::ILayer*>(layers.GetItem(0).TryGetEditObject()) : nullptr;
}

std::uint32_t AlfInsertValue(Mpd_ns::ILayer* layer) {
  auto* id = layer ? dynamic_cast<Mpd_ns::TAudioID*>(layer->AsMPO()->AsPM()->GetPropertyObject(L"InsertSource", true))
                   : nullptr;
  return id ? id->GetValue() : 0;
}

QModelIndex AlfFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = AlfFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

void AlfClickTreeRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
}

// Clicks the project tree's row with the caption, below the device's row when a device is
// named (-1: the first such row of the project); the main window's frame then.
Mixplan::TBaseFrame* AlfOpenRow(TMPMainForm& form, const QString& caption, int device = -1) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex parent =
      device < 0 ? view.model()->index(0, 0) : QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), device);
  if (!parent.isValid()) return nullptr;
  const QModelIndex row = AlfFindRow(view, parent, caption);
  if (!row.isValid()) return nullptr;
  AlfClickTreeRow(form, row);
  return form.GetActiveFrame();
}

// The device's own row clicked; the device frame it shows.
Mixplan::TBaseFrame* AlfOpenDevice(TMPMainForm& form) {
  const QModelIndex row = QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0);
  if (!row.isValid()) return nullptr;
  AlfClickTreeRow(form, row);
  for (int i = 0; i < 250 && !dynamic_cast<Mixplan::TDeviceFrm*>(form.GetActiveFrame()); ++i) QrbTest::Pump(20);
  return form.GetActiveFrame();
}

void AlfClickRow(QTreeView* tree, int row, Qt::KeyboardModifiers keys = {}) {
  ASSERT_NE(tree, nullptr);
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, keys, tree->visualRect(index).center());
  QrbTest::Pump();
}

QStringList AlfHeaders(QTreeView* tree) {
  QStringList headers;
  for (int column = 0; tree && column < tree->model()->columnCount(); ++column)
    headers << tree->model()->headerData(column, Qt::Horizontal).toString();
  return headers;
}

QString AlfPlain(QString text) { return text.remove(QLatin1Char('&')); }

// The frame of the class that holds the widget.
template <typename Frame>
Frame* AlfFrameOf(QWidget* widget) {
  for (QWidget* at = widget; at; at = at->parentWidget())
    if (auto* frame = dynamic_cast<Frame*>(at)) return frame;
  return nullptr;
}

// The visible push button inside the widget with the caption or the name, clicked once the idle
// update has set the enabled states; false when there is none or it is disabled.
bool AlfClickButton(QWidget* inside, Mixplan::TListPagesFrm* lists, const QString& caption, const QString& name = {}) {
  if (lists) lists->UpdateActions();
  QrbTest::Pump();
  for (QPushButton* button : inside->findChildren<QPushButton*>()) {
    if (!button->isVisible()) continue;
    const bool byName = !name.isEmpty() && button->objectName() == name;
    const bool byCaption = !caption.isEmpty() && AlfPlain(button->text()) == caption;
    if (!byName && !byCaption) continue;
    if (!button->isEnabled()) {
      ADD_FAILURE() << "button disabled: " << button->objectName().toStdString() << " '" << button->text().toStdString() << "'";
      return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    QrbTest::Pump();
    return true;
  }
  std::string seen;
  for (QPushButton* button : inside->findChildren<QPushButton*>())
    seen += button->objectName().toStdString() + "='" + button->text().toStdString() + "'" +
            (button->isVisible() ? "" : "(hidden)") + " ";
  ADD_FAILURE() << "no button " << caption.toStdString() << "/" << name.toStdString() << " among " << seen;
  return false;
}

// The page's popup menu item with one of the captions ("|" between them, in any case; an item
// whose caption goes on after a space, "Paste \"name\"", counts), picked; false when none is
// there and enabled.
bool AlfPickMenu(Mixplan::TListPagesFrm* lists, Mixplan::TListPagesFrm::TPage& page, const QString& caption) {
  if (lists) lists->UpdateActions();
  QrbTest::Pump();
  if (!page.popup) {
    ADD_FAILURE() << "the page has no popup menu";
    return false;
  }
  std::string seen;
  for (QAction* item : page.popup->actions()) {
    seen += item->objectName().toStdString() + "='" + item->text().toStdString() + "'" +
            (item->isEnabled() ? "" : "(disabled)") + " ";
    bool matches = false;
    for (const QString& one : caption.split(QLatin1Char('|'))) {
      const QString text = AlfPlain(item->text());
      matches = matches || text.compare(one, Qt::CaseInsensitive) == 0 ||
                text.startsWith(one + QLatin1Char(' '), Qt::CaseInsensitive);
    }
    if (!matches || !item->isEnabled()) continue;
    item->trigger();
    QrbTest::Pump();
    return true;
  }
  ADD_FAILURE() << "no enabled menu item " << caption.toStdString() << " among " << seen;
  return false;
}

bool AlfHasTab(QWidget* host, const QString& caption) {
  if (!host) return false;
  for (QTabBar* bar : host->findChildren<QTabBar*>())
    for (int tab = 0; tab < bar->count(); ++tab)
      if (bar->tabText(tab) == caption) return true;
  return false;
}

void AlfKnobKeys(Qrbpotctrl::TQRBPotCtrl* knob, Qt::Key key, int times = 1) {
  knob->setFocus();
  for (int i = 0; i < times; ++i) QTest::keyClick(knob, key);
  QTest::keyClick(knob, Qt::Key_Enter);
  QrbTest::Pump();
}

// Ctrl+Z pressed in the main window, on the widget that has the focus.
void AlfCtrlZ(TMPMainForm& form, QWidget* focus = nullptr) {
  QApplication::setActiveWindow(&form);
  if (focus) focus->setFocus();
  QrbTest::Pump();
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
  QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump(20);
}

void AlfTypeInto(QLineEdit* edit, const char* text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromLatin1(text));
  QTest::keyClick(edit, Qt::Key_Return);
  QrbTest::Pump();
}

void AlfClickBit(Basecontrol::TQRBBitFieldEdit& field, std::int32_t bit) {
  field.repaint();
  QrbTest::Pump();
  const std::vector<std::int32_t> widths = field.GetColumnWidths();
  ASSERT_FALSE(widths.empty());
  const auto columns = static_cast<std::int32_t>(widths.size());
  const std::int32_t margin = 3, box = field.GetBoxSize(), spacing = field.GetSpacing();
  std::int32_t x = margin;
  for (std::int32_t column = 0; column < bit % columns; ++column) x += widths[static_cast<std::size_t>(column)] + spacing;
  const std::int32_t y = margin + (bit / columns) * (box + spacing);
  QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(x + box / 2, y + box / 2));
  QrbTest::Pump();
}

// The virtual mixer frame's tab with the caption, clicked; its page frame then.
Mixplan::TBaseFrame* AlfClickMixerTab(Mixplan::TVirtualMixerFrm& mixer, const QString& caption) {
  QTabBar* bar = mixer.MixerTabControl;
  for (int i = 0; i < bar->count(); ++i) {
    if (bar->tabText(i) != caption) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    QrbTest::Pump();
    return mixer.GetManager()->GetCurrentFrame();
  }
  return nullptr;
}

PVirtualNode AlfFirstUnitInput(QRBSourceFrames::TQRBAudioFrm& frame) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    QRBSourceFrames::TASNodeData* data = frame.NodeData(node);
    if (data->kind != QRBSourceFrames::kASKindIOUnit) continue;
    tree->SetExpanded(node->Parent, true);
    tree->SetExpanded(node, true);
    if (node->Children.empty()) continue;
    PVirtualNode input = node->Children[0].get();
    tree->ScrollIntoView(input, true);
    return input;
  }
  return nullptr;
}

void AlfSave(TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file) {
  dialogs.names.push_back(file);
  form.Action("FileSaveAs")->trigger();
  QrbTest::Pump();
}

void AlfReopen(TMPMainForm& form, const std::wstring& file) {
  form.FileNewExecute(nullptr);
  QrbTest::Pump();
  form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
  for (int i = 0; i < 250 && !AlfDevice(form); ++i) QrbTest::Pump(20);
}

void AlfShot(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

void AlfNoErrorLines(QrbTest::LogCapture& log) {
  for (const std::wstring& line : log.Texts())
    EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
        << Platform::ToUtf8(line);
}

// A sample project of the devices, shown and saved once so that it starts unmodified.
void AlfStart(TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file, int devices = 1) {
  ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), devices, 1));
  form.TreeFrame()->Refresh();
  form.resize(1250, 800);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  AlfSave(form, dialogs, file);
}

struct AlfRun {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes{Qrbinfo_ns::kAnswerNo};
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  std::wstring File(const char* name) const { return Platform::FromUtf8(folders.File(name).string()); }
};

}  // namespace audiolistframes

using namespace audiolistframes;

// The audio system's "Input Pools" tab: pools added by the button, named in the seven-character
// label field, copied and pasted by the menu, one deleted with the Delete key and brought back
// with Ctrl+Z; saved and opened again, the pools and the name stay.
TEST(IndependentAudioListFrames, InputPoolsAreAddedNamedPastedDeletedAndUndoneAndStayAfterReopen) {
  AlfRun run;
  Mixplan::RegisterAudioSystemPageFrames();
  const std::wstring file = run.File("alf-pools.qp9");
  std::uint32_t before = 0;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NO_FATAL_FAILURE(AlfStart(form, run.dialogs, file));
    Mixplan::TBaseFrame* host = AlfOpenRow(form, QStringLiteral("Audio"));
    ASSERT_NE(host, nullptr);
    Mixplan::TListPagesFrm::TPage* page =
        QrbTest::ShowHostTabPage(host, QStringLiteral("Input Pools"), Qrbobjedit::kCtrlTypeInputPool);
    ASSERT_TRUE(page && page->tree && page->controller);
    auto* frame = AlfFrameOf<Mixplan::TInputPoolFrm>(page->widget);
    ASSERT_NE(frame, nullptr) << "the tab shows the input pool frame";
    EXPECT_EQ(page->tree->objectName(), QStringLiteral("PoolList"));
    EXPECT_EQ(AlfHeaders(page->tree), (QStringList{QStringLiteral("#"), QStringLiteral("Label")}));
    ASSERT_NE(frame->ListGroup(), nullptr);
    EXPECT_EQ(frame->ListGroup()->title(), QStringLiteral("Input Pools"));
    ASSERT_NE(frame->DetailGroup(), nullptr);
    EXPECT_EQ(frame->DetailGroup()->title(), QStringLiteral("Edit Pool"));
    ASSERT_NE(frame->LabelEdit(), nullptr);
    EXPECT_EQ(frame->LabelEdit()->maxLength(), 7);
    if (page->controller->GetSelectedCount() == 0) {
      EXPECT_FALSE(frame->DetailGroup()->isEnabled()) << "no pool selected";
    }

    before = AlfSize(AlfPools(form));
    ASSERT_NE(before, 0xFFFFFFFFu);
    ASSERT_TRUE(AlfClickButton(frame, frame, QStringLiteral("Add"), QStringLiteral("Button1")));
    ASSERT_TRUE(AlfClickButton(frame, frame, QStringLiteral("Add"), QStringLiteral("Button1")));
    ASSERT_EQ(AlfSize(AlfPools(form)), before + 2);
    for (int i = 0; i < 250 && page->tree->model()->rowCount() < static_cast<int>(before + 2); ++i) QrbTest::Pump(20);
    ASSERT_EQ(page->tree->model()->rowCount(), static_cast<int>(before + 2));

    // The first new pool named: seven characters are kept.
    AlfClickRow(page->tree, static_cast<int>(before));
    EXPECT_TRUE(frame->DetailGroup()->isEnabled());
    AlfTypeInto(frame->LabelEdit(), "Percussion");
    for (int i = 0; i < 250 && AlfNameOf(AlfPools(form), before) != L"Percuss"; ++i) QrbTest::Pump(20);
    EXPECT_EQ(AlfNameOf(AlfPools(form), before), L"Percuss");
    // The other pool shows its own label.
    AlfClickRow(page->tree, static_cast<int>(before + 1));
    EXPECT_NE(frame->LabelEdit()->text(), QStringLiteral("Percuss"));
    AlfClickRow(page->tree, static_cast<int>(before));
    EXPECT_EQ(frame->LabelEdit()->text(), QStringLiteral("Percuss"));

    // Copied and pasted by the menu: one more pool.
    ASSERT_TRUE(AlfPickMenu(frame, *page, QStringLiteral("Copy")));
    ASSERT_TRUE(AlfPickMenu(frame, *page, QStringLiteral("Paste")));
    for (int i = 0; i < 250 && AlfSize(AlfPools(form)) != before + 3; ++i) QrbTest::Pump(20);
    EXPECT_EQ(AlfSize(AlfPools(form)), before + 3) << "pasted";

    // The last pool deleted with the Delete key, then brought back with Ctrl+Z.
    const std::uint32_t beforeDelete = AlfSize(AlfPools(form));
    for (int i = 0; i < 250 && page->tree->model()->rowCount() < static_cast<int>(beforeDelete); ++i) QrbTest::Pump(20);
    AlfClickRow(page->tree, static_cast<int>(beforeDelete - 1));
    page->tree->setFocus();
    QTest::keyClick(page->tree, Qt::Key_Delete);
    for (int i = 0; i < 250 && AlfSize(AlfPools(form)) != beforeDelete - 1; ++i) QrbTest::Pump(20);
    EXPECT_EQ(AlfSize(AlfPools(form)), beforeDelete - 1) << "Delete removes the selected pool";
    AlfCtrlZ(form, page->tree);
    for (int i = 0; i < 250 && AlfSize(AlfPools(form)) != beforeDelete; ++i) QrbTest::Pump(20);
    EXPECT_EQ(AlfSize(AlfPools(form)), beforeDelete) << "Ctrl+Z brings it back";
    AlfShot(form, "independent-input-pools");

    const std::uint32_t kept = AlfSize(AlfPools(form));
    AlfSave(form, run.dialogs, file);
    AlfReopen(form, file);
    ASSERT_NE(AlfDevice(form), nullptr);
    EXPECT_EQ(AlfSize(AlfPools(form)), kept);
    EXPECT_EQ(AlfNameOf(AlfPools(form), before), L"Percuss");
    AlfNoErrorLines(run.log);
  });
  EXPECT_EQ(exitCode, 0);
}

// The audio system's "Switchable Inserts" and "Potentiometer" tabs: each shows its own frame
// with its list and columns, shows the selected element in the editors of its GUI definition,
// adds by its button, removes by its menu's "Remove", takes that back with Ctrl+Z; saved and
// opened again, what was added stays.
TEST(IndependentAudioListFrames, SwitchableInsertsAndPotentiometersEditTheSelectionInTheirOwnEditors) {
  AlfRun run;
  Mixplan::RegisterAudioSystemPageFrames();
  const std::wstring file = run.File("alf-inserts-pots.qp9");
  struct Row {
    const char* tab;
    std::uint32_t kind;
    const char* frameClass;
    const char* listName;
    QStringList headers;
    const char* listCaption;
    const char* detailCaption;  // null: no detail group of its own
    const wchar_t* guiDef;
    const char* addCaption;
    const char* addName;
    Bo_ns::IBOBaseVector* (*vector)(TMPMainForm&);
  };
  const Row rows[] = {
      {"Switchable Inserts", Qrbobjedit::kCtrlTypeSwInserts, "Mixplan::TSwitchInsertFrm", "SIList",
       {QStringLiteral("#"), QStringLiteral("Label")}, "Switchable Insert Points", "Edit Switchable Insert",
       L"GENERIC_GUI_FRAME", "Add", "Button5", &AlfSwitchInserts},
      {"Potentiometer", Qrbobjedit::kCtrlTypePotentiometer, "Mixplan::TPotentiometerFrm", "Potis",
       {QStringLiteral("#"), QStringLiteral("Type"), QStringLiteral("Source"), QStringLiteral("Original Label"),
        QStringLiteral("Label")},
       "Potentiometer List", nullptr, L"GUI_POT_CONFIG", "Add", "Button1", &AlfSoftPots},
  };
  std::vector<std::uint32_t> kept;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NO_FATAL_FAILURE(AlfStart(form, run.dialogs, file));
    for (const Row& row : rows) {
      SCOPED_TRACE(row.tab);
      Mixplan::TBaseFrame* host = AlfOpenRow(form, QStringLiteral("Audio"));
      ASSERT_NE(host, nullptr);
      Mixplan::TListPagesFrm::TPage* page = QrbTest::ShowHostTabPage(host, QString::fromLatin1(row.tab), row.kind);
      ASSERT_TRUE(page && page->tree && page->controller);
      auto* frame = AlfFrameOf<Mixplan::TLogicListFrm>(page->widget);
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(std::string(frame->metaObject()->className()), row.frameClass);
      EXPECT_EQ(page->tree->objectName(), QString::fromLatin1(row.listName));
      EXPECT_EQ(AlfHeaders(page->tree), row.headers);
      ASSERT_NE(frame->ListGroup(), nullptr);
      EXPECT_EQ(frame->ListGroup()->title(), QString::fromLatin1(row.listCaption));
      if (row.detailCaption) {
        ASSERT_NE(frame->DetailGroup(), nullptr);
        EXPECT_EQ(frame->DetailGroup()->title(), QString::fromLatin1(row.detailCaption));
      }
      Qrbobjedit::TQRBEditorContainer* editors = frame->Editors();
      ASSERT_NE(editors, nullptr) << "an editor container beside the list";
      EXPECT_EQ(editors->GetGUIDefName(), row.guiDef);

      Bo_ns::IBOBaseVector* vector = row.vector(form);
      ASSERT_NE(vector, nullptr);
      const std::uint32_t before = vector->Size();
      ASSERT_TRUE(AlfClickButton(frame, frame, QString::fromLatin1(row.addCaption), QString::fromLatin1(row.addName)));
      ASSERT_TRUE(AlfClickButton(frame, frame, QString::fromLatin1(row.addCaption), QString::fromLatin1(row.addName)));
      ASSERT_EQ(row.vector(form)->Size(), before + 2);
      for (int i = 0; i < 250 && page->tree->model()->rowCount() < static_cast<int>(before + 2); ++i) QrbTest::Pump(20);
      ASSERT_EQ(page->tree->model()->rowCount(), static_cast<int>(before + 2));

      // The selection in the editors: the container is active and shows a frame of editors.
      AlfClickRow(page->tree, static_cast<int>(before + 1));
      for (int i = 0; i < 250 && !editors->GetCurrentFrame(); ++i) QrbTest::Pump(20);
      EXPECT_TRUE(editors->IsActive());
      AlfShot(form, row.kind == Qrbobjedit::kCtrlTypeSwInserts ? "independent-switch-inserts"
                                                                : "independent-potentiometers");
      EXPECT_NE(editors->GetCurrentFrame(), nullptr)
          << "the selection's editors; frames " << editors->GetFrameCount() << ", set up " << editors->IsSetUp();

      // Removed by the menu, then brought back with Ctrl+Z.
      ASSERT_TRUE(AlfPickMenu(frame, *page, QStringLiteral("Remove")));
      for (int i = 0; i < 250 && row.vector(form)->Size() != before + 1; ++i) QrbTest::Pump(20);
      EXPECT_EQ(row.vector(form)->Size(), before + 1) << "the menu's Remove";
      AlfCtrlZ(form, page->tree);
      for (int i = 0; i < 250 && row.vector(form)->Size() != before + 2; ++i) QrbTest::Pump(20);
      EXPECT_EQ(row.vector(form)->Size(), before + 2) << "Ctrl+Z";
      kept.push_back(row.vector(form)->Size());
    }
    AlfSave(form, run.dialogs, file);
    AlfReopen(form, file);
    ASSERT_NE(AlfDevice(form), nullptr);
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(AlfSize(rows[i].vector(form)), kept[i]) << rows[i].tab;
    AlfNoErrorLines(run.log);
  });
  EXPECT_EQ(exitCode, 0);
}

// The device's "OVERRIDES" tab exists only while the developer mode is on; there it lists the
// device's override values with four columns, adds and removes by its two buttons and takes a
// removal back with Ctrl+Z. Its list is the device's: an object that is no device gives none.
TEST(IndependentAudioListFrames, OverridesTabOnlyInDeveloperModeListsAndEditsTheDeviceOverrides) {
  AlfRun run;
  Mixplan::RegisterAudioSystemPageFrames();
  const std::wstring file = run.File("alf-overrides.qp9");
  std::uint32_t kept = 0;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NO_FATAL_FAILURE(AlfStart(form, run.dialogs, file));
    Mpd_ns::IBaseDevice* device = AlfDevice(form);
    ASSERT_NE(device, nullptr);
    // Only a device gives the list.
    EXPECT_NE(Mixplan::OverridesContextOf(device->AsMPO()->AsBO()), nullptr) << "a device";
    EXPECT_EQ(Mixplan::OverridesContextOf(device->GetAudio()->AsMPO()->AsBO()), nullptr) << "an audio system";
    ASSERT_NE(AlfMixer(form), nullptr);
    EXPECT_EQ(Mixplan::OverridesContextOf(dynamic_cast<Bo_ns::IBlockObject*>(AlfMixer(form))), nullptr) << "a mixer";
    EXPECT_EQ(Mixplan::OverridesContextOf(nullptr), nullptr);

    {
      form.App()->SetQRBMode(0);
      Mixplan::TBaseFrame* host = AlfOpenDevice(form);
      ASSERT_NE(host, nullptr);
      EXPECT_FALSE(AlfHasTab(host, QStringLiteral("OVERRIDES"))) << "not without the developer mode";
    }
    ASSERT_TRUE(form.App()->SetQRBMode(1));
    AlfOpenRow(form, QStringLiteral("Audio"));
    Mixplan::TBaseFrame* host = AlfOpenDevice(form);
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(AlfHasTab(host, QStringLiteral("OVERRIDES"))) << "in the developer mode";
    Mixplan::TListPagesFrm::TPage* page =
        QrbTest::ShowHostTabPage(host, QStringLiteral("OVERRIDES"), Qrbobjedit::kCtrlTypeOverrides);
    ASSERT_TRUE(page && page->tree && page->controller);
    auto* frame = AlfFrameOf<Mixplan::TOverridesFrm>(page->widget);
    ASSERT_NE(frame, nullptr) << "the tab shows the overrides frame";
    EXPECT_EQ(page->tree->objectName(), QStringLiteral("VSTOverrides"));
    EXPECT_EQ(AlfHeaders(page->tree), (QStringList{QStringLiteral("#"), QStringLiteral("Label"),
                                                   QStringLiteral("Standard"), QStringLiteral("Override")}));
    ASSERT_NE(frame->ListGroup(), nullptr);
    EXPECT_EQ(frame->ListGroup()->title(), QStringLiteral("Overrides"));
    ASSERT_NE(frame->Editors(), nullptr);
    EXPECT_EQ(frame->CurrentContext(), Mixplan::OverridesContextOf(device->AsMPO()->AsBO()))
        << "the device's override values";

    const std::uint32_t before = AlfSize(AlfOverrides(form));
    ASSERT_NE(before, 0xFFFFFFFFu);
    ASSERT_TRUE(AlfClickButton(frame, frame, QString(), QStringLiteral("DetectAddButton")));
    ASSERT_TRUE(AlfClickButton(frame, frame, QString(), QStringLiteral("DetectAddButton")));
    ASSERT_EQ(AlfSize(AlfOverrides(form)), before + 2);
    for (int i = 0; i < 250 && page->tree->model()->rowCount() < static_cast<int>(before + 2); ++i) QrbTest::Pump(20);
    ASSERT_EQ(page->tree->model()->rowCount(), static_cast<int>(before + 2));
    AlfClickRow(page->tree, static_cast<int>(before + 1));
    ASSERT_TRUE(AlfClickButton(frame, frame, QString(), QStringLiteral("DetectRemoveButton")));
    for (int i = 0; i < 250 && AlfSize(AlfOverrides(form)) != before + 1; ++i) QrbTest::Pump(20);
    EXPECT_EQ(AlfSize(AlfOverrides(form)), before + 1) << "removed";
    AlfCtrlZ(form, page->tree);
    for (int i = 0; i < 250 && AlfSize(AlfOverrides(form)) != before + 2; ++i) QrbTest::Pump(20);
    EXPECT_EQ(AlfSize(AlfOverrides(form)), before + 2) << "Ctrl+Z";
    kept = AlfSize(AlfOverrides(form));
    AlfShot(form, "independent-overrides");

    // Out of the developer mode again, the device shows no such tab.
    ASSERT_TRUE(form.App()->SetQRBMode(0));
    AlfOpenRow(form, QStringLiteral("Audio"));
    host = AlfOpenDevice(form);
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(AlfHasTab(host, QStringLiteral("OVERRIDES")));

    AlfSave(form, run.dialogs, file);
    AlfReopen(form, file);
    ASSERT_NE(AlfDevice(form), nullptr);
    EXPECT_EQ(AlfSize(AlfOverrides(form)), kept);
    AlfNoErrorLines(run.log);
  });
  EXPECT_EQ(exitCode, 0);
}

// The downmix frame on stored attenuations away from the defaults: the knobs' positions and
// texts, a "Left total/Right total" downmix whose Surround and Center are not 30 left as stored
// by viewing it, the selection change timed, the ten-character label, and COPY, PASTE and CUT
// and Remove of the list's menu; the six multichannel sources beside.
TEST(IndependentAudioListFrames, DownmixShowsStoredAttenuationsWithoutWritingAndCopiesPastesAndCuts) {
  AlfRun run;
  Mixplan::RegisterDownMixFrame();
  const std::wstring file = run.File("alf-downmix.qp9");
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NO_FATAL_FAILURE(AlfStart(form, run.dialogs, file));
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    auto* frame = dynamic_cast<Mixplan::TDownMixFrm*>(AlfOpenRow(form, QStringLiteral("5.1 Downmix")));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* page = frame->PageOfKind(Qrbobjedit::kCtrlTypeDownmix);
    ASSERT_TRUE(page && page->tree);
    ASSERT_TRUE(AlfClickButton(frame, frame, QStringLiteral("Add")));
    ASSERT_TRUE(AlfClickButton(frame, frame, QStringLiteral("Add")));
    ASSERT_EQ(AlfSize(AlfDownmixes(form)), 2u);

    // Stored values: the first in the ITU mode at the ends of its ranges, the second in
    // "Left total/Right total" with Surround and Center that are not the mode's defaults.
    struct Stored {
      std::uint32_t totalMix, surround, lfe, center, lr;
    } stored[] = {{0, 0, 250, 121, 61}, {1, 100, 501, 50, 20}};
    AlfUndo(form)->BeginEdit();
    for (std::uint32_t i = 0; i < 2; ++i) {
      Bo_ns::IQRBPropertyManager* pm = AlfDownmix(form, i);
      ASSERT_NE(pm, nullptr);
      pm->SetPropertyUInt32(L"TotalMix", stored[i].totalMix);
      pm->SetPropertyUInt32(L"Surround", stored[i].surround);
      pm->SetPropertyUInt32(L"LFE", stored[i].lfe);
      pm->SetPropertyUInt32(L"Center", stored[i].center);
      pm->SetPropertyUInt32(L"LR", stored[i].lr);
    }
    AlfUndo(form)->EndEdit(L"Stored values");
    ASSERT_EQ(AlfDmxValue(form, 1, L"Surround"), 100u);
    ASSERT_EQ(AlfDmxValue(form, 1, L"TotalMix"), 1u);
    ASSERT_EQ(AlfDmxValue(form, 0, L"LR"), 61u);
    AlfOpenRow(form, QStringLiteral("Audio"));
    frame = dynamic_cast<Mixplan::TDownMixFrm*>(AlfOpenRow(form, QStringLiteral("5.1 Downmix")));
    ASSERT_NE(frame, nullptr);
    page = frame->PageOfKind(Qrbobjedit::kCtrlTypeDownmix);
    ASSERT_TRUE(page && page->tree);
    AlfSave(form, run.dialogs, file);
    ASSERT_FALSE(manager.IsModified());
    const std::size_t steps = AlfUndo(form)->GetStepCount();

    struct Shown {
      int row;
      std::int32_t tag;
      std::int32_t position;
      bool enabled;
      const wchar_t* text;
    } const shown[] = {
        {0, kAlfLR, -61, true, L"Off"},          {0, kAlfCenter, -121, true, L"Off"},
        {0, kAlfLFE, -250, true, L"-25.0 dB"},  {0, kAlfSurround, 0, true, L"0.0 dB"},
        {1, kAlfLR, -20, true, L"-2.0 dB"},     {1, kAlfLFE, -501, true, L"Off"},
        {1, kAlfCenter, -50, false, L"-"},      {1, kAlfSurround, -100, false, L"-"},
    };
    for (int pass = 0; pass < 2; ++pass)
      for (int row : {0, 1}) {
        AlfClickRow(page->tree, row);
        EXPECT_EQ(frame->ITUButton()->isChecked(), row == 0) << row;
        EXPECT_EQ(frame->TotalButton()->isChecked(), row == 1) << row;
        for (const Shown& want : shown) {
          if (want.row != row) continue;
          EXPECT_EQ(frame->Knob(want.tag)->GetPosition(), want.position) << row << "/" << want.tag;
          EXPECT_EQ(frame->Knob(want.tag)->GetEnabled(), want.enabled) << row << "/" << want.tag;
          EXPECT_EQ(frame->Knob(want.tag)->ValueText(), want.text) << row << "/" << want.tag;
        }
      }
    EXPECT_EQ(AlfDmxValue(form, 1, L"Surround"), 100u) << "viewing writes nothing";
    EXPECT_EQ(AlfDmxValue(form, 1, L"Center"), 50u) << "viewing writes nothing";
    EXPECT_EQ(AlfUndo(form)->GetStepCount(), steps) << "viewing adds no undo step";
    EXPECT_FALSE(manager.IsModified()) << "viewing leaves the project unmodified";

    // A selection change, the median of nine.
    std::vector<qint64> times;
    for (int i = 0; i < 9; ++i) {
      // Timed on the thread's CPU clock: a loaded machine's other programs do not count.
      const auto timer = QrbTest::ThreadCpuClock::now();
      AlfClickRow(page->tree, i % 2);
      times.push_back(QrbTest::CpuMsSince(timer));
    }
    std::sort(times.begin(), times.end());
    EXPECT_LT(times[4], 10 * kAlfSlow) << "a selection change in the downmix list, ms";

    // The six multichannel sources of the selected downmix, unassigned.
    QTreeView* sources = nullptr;
    for (QTreeView* tree : frame->findChildren<QTreeView*>())
      if (AlfHeaders(tree) == QStringList{QStringLiteral("Channel"), QStringLiteral("Source")}) sources = tree;
    ASSERT_NE(sources, nullptr) << "the multichannel sources";
    for (int i = 0; i < 250 && sources->model()->rowCount() != 6; ++i) QrbTest::Pump(20);
    EXPECT_EQ(sources->model()->rowCount(), 6);

    // The label: ten characters.
    AlfClickRow(page->tree, 0);
    ASSERT_NE(frame->LabelEdit(), nullptr);
    EXPECT_EQ(frame->LabelEdit()->maxLength(), 10);
    AlfTypeInto(frame->LabelEdit(), "Stage Left Mix");
    for (int i = 0; i < 250 && AlfNameOf(AlfDownmixes(form), 0) != L"Stage Left"; ++i) QrbTest::Pump(20);
    EXPECT_EQ(AlfNameOf(AlfDownmixes(form), 0), L"Stage Left");

    // COPY and PASTE: a third downmix with the first one's values; CUT keeps it until a paste,
    // "Remove" takes it away.
    AlfClickRow(page->tree, 0);
    ASSERT_TRUE(AlfPickMenu(frame, *page, QStringLiteral("COPY")));
    ASSERT_TRUE(AlfPickMenu(frame, *page, QStringLiteral("PASTE")));
    for (int i = 0; i < 250 && AlfSize(AlfDownmixes(form)) != 3u; ++i) QrbTest::Pump(20);
    ASSERT_EQ(AlfSize(AlfDownmixes(form)), 3u) << "pasted";
    EXPECT_EQ(AlfDmxValue(form, 2, L"LR"), 61u);
    EXPECT_EQ(AlfDmxValue(form, 2, L"Center"), 121u);
    EXPECT_EQ(AlfDmxValue(form, 2, L"LFE"), 250u);
    for (int i = 0; i < 250 && page->tree->model()->rowCount() != 3; ++i) QrbTest::Pump(20);
    AlfClickRow(page->tree, 2);
    ASSERT_TRUE(AlfPickMenu(frame, *page, QStringLiteral("CUT")));
    QrbTest::Pump(100);
    EXPECT_EQ(AlfSize(AlfDownmixes(form)), 3u) << "a cut removes nothing until it is pasted";
    ASSERT_TRUE(AlfPickMenu(frame, *page, QStringLiteral("Remove")));
    for (int i = 0; i < 250 && AlfSize(AlfDownmixes(form)) != 2u; ++i) QrbTest::Pump(20);
    EXPECT_EQ(AlfSize(AlfDownmixes(form)), 2u) << "removed by the menu";
    AlfShot(form, "independent-downmix-stored");

    AlfSave(form, run.dialogs, file);
    AlfReopen(form, file);
    EXPECT_EQ(AlfSize(AlfDownmixes(form)), 2u);
    EXPECT_EQ(AlfDmxValue(form, 1, L"Surround"), 100u);
    EXPECT_EQ(AlfDmxValue(form, 1, L"TotalMix"), 1u);
    EXPECT_EQ(AlfNameOf(AlfDownmixes(form), 0), L"Stage Left");
    AlfNoErrorLines(run.log);
  });
  EXPECT_EQ(exitCode, 0);
}

// The mixer's "PGM Routing Rules" tab: a stored mask shown without writing, the sixteen-character
// rule name, PGM48 ticked under its undo label; a full list of rules shown quickly. Its "Fixed
// Inserts" tab: viewing a layer writes nothing, "Source ..." gives it a source, Ctrl+Z takes it
// back. Saved and opened again, the rule keeps its name and mask.
TEST(IndependentAudioListFrames, PGMRulesShowStoredMasksWithoutWritingAndFixedInsertsTakeASource) {
  AlfRun run;
  const std::wstring file = run.File("alf-rules.qp9");
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    {
      // A fader whose layer A carries the mixer's first channel, without an insert source.
      Mpd_ns::IVirtualMixer* mixer = AlfMixer(form);
      ASSERT_NE(mixer, nullptr);
      AlfUndo(form)->BeginEdit();
      ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
      Mpd_ns::IFader* fader = mixer->InsertFaders(1);
      ASSERT_NE(fader, nullptr);
      auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(mixer->GetFaderChannels()->GetAt(0));
      ASSERT_TRUE(fader->SetLayerChannel(0, channel, nullptr));
      Mpd_ns::ILayer* layer = AlfFirstLayer(form);
      ASSERT_NE(layer, nullptr);
      auto* insert = dynamic_cast<Mpd_ns::IAudioID*>(layer->AsMPO()->AsPM()->GetPropertyObject(L"InsertSource", true));
      ASSERT_NE(insert, nullptr);
      insert->Clear();
      AlfUndo(form)->EndEdit(L"Channels and faders");
    }
    form.TreeFrame()->Refresh();
    form.resize(1250, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    AlfSave(form, run.dialogs, file);

    auto* vmixer = dynamic_cast<Mixplan::TVirtualMixerFrm*>(AlfOpenRow(form, QStringLiteral("Mixer 1")));
    ASSERT_NE(vmixer, nullptr);
    auto* rules = dynamic_cast<Mixplan::TPGMRoutingFrm*>(AlfClickMixerTab(*vmixer, QStringLiteral("PGM Routing Rules")));
    ASSERT_NE(rules, nullptr);
    Mixplan::TListPagesFrm::TPage* page = rules->PageOfKind(Qrbobjedit::kCtrlTypePGMRules);
    ASSERT_TRUE(page && page->tree && page->controller);
    EXPECT_EQ(AlfHeaders(page->tree), (QStringList{QStringLiteral("#"), QStringLiteral("Rule Name")}));
    ASSERT_NE(rules->RuleNameEdit(), nullptr);
    EXPECT_EQ(rules->RuleNameEdit()->maxLength(), 16);

    // Rules: two by the menu's "Add Rule", the rest by the button.
    ASSERT_TRUE(AlfPickMenu(rules, *page, QStringLiteral("Add Rule|Add")));
    ASSERT_TRUE(AlfPickMenu(rules, *page, QStringLiteral("Add Rule|Add")));
    ASSERT_EQ(AlfSize(AlfRules(form)), 2u) << "the menu's Add Rule";
    // Up to a hundred, or to the mixer's limit, where the button turns off.
    auto addEnabled = [&]() {
      rules->UpdateActions();
      QrbTest::Pump();
      auto* add = rules->findChild<QPushButton*>(QStringLiteral("Button1"));
      return add && add->isEnabled();
    };
    while (AlfSize(AlfRules(form)) < 100u && addEnabled()) {
      const std::uint32_t was = AlfSize(AlfRules(form));
      ASSERT_TRUE(AlfClickButton(rules, rules, QStringLiteral("Add Rule"), QStringLiteral("Button1")));
      ASSERT_EQ(AlfSize(AlfRules(form)), was + 1) << "one rule per click";
    }
    const std::uint32_t count = AlfSize(AlfRules(form));
    ASSERT_GE(count, 2u);
    // A stored mask on the second rule.
    const std::uint64_t mask = (std::uint64_t{1} << 47) | (std::uint64_t{1} << 2);
    AlfUndo(form)->BeginEdit();
    ASSERT_TRUE(AlfRule(form, 1)->SetDenyMask(mask));
    AlfUndo(form)->EndEdit(L"Stored mask");
    // Shown again, the rules timed from the tab's click.
    ASSERT_NE(AlfClickMixerTab(*vmixer, QStringLiteral("Fixed Inserts")), nullptr);
    {
      QElapsedTimer timer;
      timer.start();
      // Timed on the thread's CPU clock (the wall clock bounds the wait only).
      const auto cpu = QrbTest::ThreadCpuClock::now();
      rules = dynamic_cast<Mixplan::TPGMRoutingFrm*>(AlfClickMixerTab(*vmixer, QStringLiteral("PGM Routing Rules")));
      ASSERT_NE(rules, nullptr);
      page = rules->PageOfKind(Qrbobjedit::kCtrlTypePGMRules);
      ASSERT_TRUE(page && page->tree);
      while (page->tree->model()->rowCount() < static_cast<int>(count) && timer.elapsed() < 5000) QrbTest::Pump(1);
      const qint64 listed = QrbTest::CpuMsSince(cpu);
      EXPECT_EQ(page->tree->model()->rowCount(), static_cast<int>(count));
      EXPECT_LT(listed, 50 * kAlfSlow) << count << " rules shown, ms";
    }
    AlfSave(form, run.dialogs, file);
    ASSERT_FALSE(manager.IsModified());
    const std::size_t steps = AlfUndo(form)->GetStepCount();
    for (int row : {1, 0, 1}) {
      AlfClickRow(page->tree, row);
      EXPECT_TRUE(rules->EditGroup()->isEnabled());
      EXPECT_EQ(rules->BitField()->GetDataBits(), row == 1 ? mask : 0u) << row;
    }
    EXPECT_EQ(AlfUndo(form)->GetStepCount(), steps) << "viewing rules adds no undo step";
    EXPECT_FALSE(manager.IsModified()) << "viewing rules leaves the project unmodified";
    EXPECT_EQ(AlfRule(form, 1)->GetDenyMask(), mask);

    // The first rule named (sixteen characters kept) and PGM48 ticked on it.
    AlfClickRow(page->tree, 0);
    AlfTypeInto(rules->RuleNameEdit(), "No PGM on talkback bus");
    for (int i = 0; i < 250 && AlfNameOf(AlfRules(form), 0) != L"No PGM on talkba"; ++i) QrbTest::Pump(20);
    EXPECT_EQ(AlfNameOf(AlfRules(form), 0), L"No PGM on talkba");
    AlfClickRow(page->tree, 0);
    ASSERT_NO_FATAL_FAILURE(AlfClickBit(*rules->BitField(), 47));
    EXPECT_EQ(AlfRule(form, 0)->GetDenyMask(), std::uint64_t{1} << 47) << "PGM48";
    EXPECT_EQ(form.Action("ActnUndo")->text(), QStringLiteral("Undo: Modify PGM Routing Rule"));
    EXPECT_EQ(AlfRule(form, 1)->GetDenyMask(), mask) << "the other rule as it was";
    AlfShot(form, "independent-pgm-rules");

    // "Fixed Inserts": viewing the layer writes nothing; "Source ..." and a double click in the
    // audio sources window give it a source; Ctrl+Z takes it back.
    auto* inserts = dynamic_cast<Mixplan::TFixedInsertFrm*>(AlfClickMixerTab(*vmixer, QStringLiteral("Fixed Inserts")));
    ASSERT_NE(inserts, nullptr);
    Mixplan::TListPagesFrm::TPage* insertsPage = inserts->PageOfKind(Qrbobjedit::kCtrlTypeFixedInsert);
    ASSERT_TRUE(insertsPage && insertsPage->tree);
    EXPECT_EQ(AlfHeaders(insertsPage->tree), (QStringList{QStringLiteral("Fader"), QStringLiteral("Assigned Channel"),
                                                          QStringLiteral("Prefader Source")}));
    for (int i = 0; i < 250 && insertsPage->tree->model()->rowCount() == 0; ++i) QrbTest::Pump(20);
    ASSERT_GT(insertsPage->tree->model()->rowCount(), 0);
    const std::size_t beforeView = AlfUndo(form)->GetStepCount();
    const QString undoText = form.Action("ActnUndo")->text();
    AlfClickRow(insertsPage->tree, 0);
    EXPECT_TRUE(inserts->EditPanel()->isEnabled());
    ASSERT_NE(inserts->SourceLink(), nullptr);
    EXPECT_EQ(inserts->SourceLink()->text(), QStringLiteral("(not assigned)"));
    EXPECT_EQ(AlfUndo(form)->GetStepCount(), beforeView) << "viewing a layer adds no undo step";
    EXPECT_EQ(form.Action("ActnUndo")->text(), undoText);
    ASSERT_TRUE(AlfClickButton(inserts, inserts, QStringLiteral("Source ...")));
    Mixplan::TQRBAudioSources* window = Mixplan::GetAudioSources();
    ASSERT_TRUE(window && window->isVisible());
    PVirtualNode input = AlfFirstUnitInput(*window->Frame());
    ASSERT_NE(input, nullptr);
    {
      VTControls::TVTFilterableStringTree* tree = window->Frame()->Tree();
      const QRect rect = tree->visualRect(tree->IndexOf(input));
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
      QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
      QrbTest::Pump();
    }
    window->hide();
    for (int i = 0; i < 250 && AlfInsertValue(AlfFirstLayer(form)) == 0; ++i) QrbTest::Pump(20);
    EXPECT_NE(AlfInsertValue(AlfFirstLayer(form)), 0u) << "the layer's insert source";
    EXPECT_NE(inserts->SourceLink()->text(), QStringLiteral("(not assigned)"));
    AlfCtrlZ(form, insertsPage->tree);
    for (int i = 0; i < 250 && AlfInsertValue(AlfFirstLayer(form)) != 0; ++i) QrbTest::Pump(20);
    EXPECT_EQ(AlfInsertValue(AlfFirstLayer(form)), 0u) << "Ctrl+Z";
    AlfClickRow(insertsPage->tree, 0);
    EXPECT_EQ(inserts->SourceLink()->text(), QStringLiteral("(not assigned)"));

    AlfSave(form, run.dialogs, file);
    AlfReopen(form, file);
    ASSERT_NE(AlfRule(form, 0), nullptr);
    EXPECT_EQ(AlfSize(AlfRules(form)), count);
    EXPECT_EQ(AlfNameOf(AlfRules(form), 0), L"No PGM on talkba");
    EXPECT_EQ(AlfRule(form, 0)->GetDenyMask(), std::uint64_t{1} << 47);
    EXPECT_EQ(AlfRule(form, 1)->GetDenyMask(), mask);
    AlfNoErrorLines(run.log);
  });
  EXPECT_EQ(exitCode, 0);
}

// The pot control frame on two devices: it lists the pot controls of the device whose row was
// clicked, one "Add" (button or menu) adds one control however often the frame was shown, the
// Delete key removes one; a device full of controls is listed quickly; saved and opened again,
// the counts stay.
TEST(IndependentAudioListFrames, PotControlFrameFollowsTheDeviceAndAddsOneControlPerClick) {
  AlfRun run;
  Mixplan::RegisterPotControlFrame();
  const std::wstring file = run.File("alf-potcontrols.qp9");
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NO_FATAL_FAILURE(AlfStart(form, run.dialogs, file, 2));
    ASSERT_NE(AlfDevice(form, 1), nullptr);
    const std::uint32_t first = AlfSize(AlfPotControls(form, 0)), second = AlfSize(AlfPotControls(form, 1));
    ASSERT_NE(first, 0xFFFFFFFFu);
    ASSERT_NE(second, 0xFFFFFFFFu);
    auto open = [&](int device) -> Mixplan::TPotControlFrm* {
      AlfOpenRow(form, QStringLiteral("Audio"), device);
      auto* frame = dynamic_cast<Mixplan::TPotControlFrm*>(AlfOpenRow(form, QStringLiteral("Potentiometer Control"), device));
      return frame;
    };

    Mixplan::TPotControlFrm* frame = open(0);
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* page = frame->PageOfKind(Qrbobjedit::kCtrlTypePotCtrl);
    ASSERT_TRUE(page && page->tree);
    EXPECT_EQ(AlfHeaders(page->tree), (QStringList{QStringLiteral("#"), QStringLiteral("Label")}));
    ASSERT_TRUE(AlfClickButton(frame, frame, QStringLiteral("Add")));
    EXPECT_EQ(AlfSize(AlfPotControls(form, 0)), first + 1);

    // The second device's row: its own list; the menu's "Add" adds to it only.
    frame = open(1);
    ASSERT_NE(frame, nullptr);
    page = frame->PageOfKind(Qrbobjedit::kCtrlTypePotCtrl);
    ASSERT_TRUE(page && page->tree);
    for (int i = 0; i < 250 && page->tree->model()->rowCount() != static_cast<int>(second); ++i) QrbTest::Pump(20);
    EXPECT_EQ(page->tree->model()->rowCount(), static_cast<int>(second)) << "the second device's controls";
    ASSERT_TRUE(AlfPickMenu(frame, *page, QStringLiteral("Add")));
    EXPECT_EQ(AlfSize(AlfPotControls(form, 1)), second + 1);
    EXPECT_EQ(AlfSize(AlfPotControls(form, 0)), first + 1) << "the first device as it was";

    // Back on the first device (the frame shown a third time): one click, one control.
    frame = open(0);
    ASSERT_NE(frame, nullptr);
    page = frame->PageOfKind(Qrbobjedit::kCtrlTypePotCtrl);
    ASSERT_TRUE(page && page->tree);
    for (int i = 0; i < 250 && page->tree->model()->rowCount() != static_cast<int>(first + 1); ++i) QrbTest::Pump(20);
    EXPECT_EQ(page->tree->model()->rowCount(), static_cast<int>(first + 1)) << "the first device's controls";
    ASSERT_TRUE(AlfClickButton(frame, frame, QStringLiteral("Add")));
    EXPECT_EQ(AlfSize(AlfPotControls(form, 0)), first + 2) << "one Add, one control";
    EXPECT_EQ(AlfSize(AlfPotControls(form, 1)), second + 1);

    // The Delete key removes the selected control.
    for (int i = 0; i < 250 && page->tree->model()->rowCount() != static_cast<int>(first + 2); ++i) QrbTest::Pump(20);
    AlfClickRow(page->tree, static_cast<int>(first + 1));
    page->tree->setFocus();
    QTest::keyClick(page->tree, Qt::Key_Delete);
    for (int i = 0; i < 250 && AlfSize(AlfPotControls(form, 0)) != first + 1; ++i) QrbTest::Pump(20);
    EXPECT_EQ(AlfSize(AlfPotControls(form, 0)), first + 1) << "Delete";

    // The first device filled up to its limit, where "Add" turns off (the sample device takes
    // fewer than sixty-four), each click one control; listed under 50 ms from the row's click.
    auto addEnabled = [&]() {
      frame->UpdateActions();
      QrbTest::Pump();
      QPushButton* add = QrbTest::PageButtonOf(*page, "ECA_ADD");
      return add && add->isEnabled();
    };
    for (int guard = 0; guard < 64 && addEnabled(); ++guard) {
      const std::uint32_t was = AlfSize(AlfPotControls(form, 0));
      ASSERT_TRUE(AlfClickButton(frame, frame, QStringLiteral("Add")));
      ASSERT_EQ(AlfSize(AlfPotControls(form, 0)), was + 1) << "one control per click";
    }
    const std::uint32_t filled = AlfSize(AlfPotControls(form, 0));
    AlfOpenRow(form, QStringLiteral("Audio"), 0);
    {
      QTreeView& view = *form.TreeFrame()->Tree();
      const QModelIndex row =
          AlfFindRow(view, QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0), QStringLiteral("Potentiometer Control"));
      ASSERT_TRUE(row.isValid());
      view.scrollTo(row);
      QrbTest::Pump();
      QElapsedTimer timer;
      timer.start();
      // Timed on the thread's CPU clock (the wall clock bounds the wait only).
      const auto cpu = QrbTest::ThreadCpuClock::now();
      QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
      QrbTest::Pump();
      frame = dynamic_cast<Mixplan::TPotControlFrm*>(form.GetActiveFrame());
      ASSERT_NE(frame, nullptr);
      page = frame->PageOfKind(Qrbobjedit::kCtrlTypePotCtrl);
      ASSERT_TRUE(page && page->tree);
      while (page->tree->model()->rowCount() < static_cast<int>(filled) && timer.elapsed() < 5000) QrbTest::Pump(1);
      const qint64 listed = QrbTest::CpuMsSince(cpu);
      EXPECT_EQ(page->tree->model()->rowCount(), static_cast<int>(filled));
      EXPECT_LT(listed, 50 * kAlfSlow) << filled << " pot controls shown, ms";
    }
    AlfShot(form, "independent-pot-controls");

    AlfSave(form, run.dialogs, file);
    AlfReopen(form, file);
    ASSERT_NE(AlfDevice(form, 1), nullptr);
    EXPECT_EQ(AlfSize(AlfPotControls(form, 0)), filled);
    EXPECT_EQ(AlfSize(AlfPotControls(form, 1)), second + 1);
    AlfNoErrorLines(run.log);
  });
  EXPECT_EQ(exitCode, 0);
}
