// Independent checks of the signal and unit options of the I/O configuration frame on a real
// network device of the built-in sample database: the fader-channel panel (its short editors, the
// new fader channel's pool, source and label, the free count that disables the box), the two
// selector-list boxes each on its own list, the unit's XML option page following the selected
// unit and sized by its editors, the property rows following a mode chosen in the mode box and
// its undo, and in the running program at its own window size the signal list's columns and the
// fader-channel and selector-list boxes ticked with the mouse and taken back with Ctrl+Z.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/IOOptionsFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/PropertyFrm.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/UnitOptionsFrm.h"
#include "Mixplan/XMLGUIFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

constexpr std::uint32_t kRO3DIO8 = 1201;

// The I/O configuration frame over a sample network device: its AIO-8 "Hall stage" is unit 10, a
// second AIO-8 unit 13 and a DIO-8 unit 12.
struct RO3Scope {
  RO3Scope() {
    Qrb_ctrls::RegisterControlTypes();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    QrbTest::InsertSampleUnit(device, kRO3DIO8, 12, L"Hall digital");
    QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 13, L"Hall second");
    app.Undo()->ClearHistory();
    frame = Mixplan::CreateFrame<Mixplan::TIOConfigFrm>(nullptr);
    frame->resize(1000, 600);
    frame->show();
    frame->SelectObject(device->AsMPO()->AsBO());
    frame->BrowseController()->SetUndoManager(app.Undo());
    signal = frame->IOOptions();
    unit = frame->UnitOptions();
  }
  ~RO3Scope() { Mixplan::FreeFrame(frame); }
  void Browse(std::uint16_t number) {
    Mp_ctrls::TQRBEditCtrlIOUnitBrowse* browse = frame->BrowseController();
    Mpd_ns::TBUnitItemIdent ident;
    ident.SetUnit(number);
    Bo_ns::IQRBEditObject* element = browse->FindIdentElement(ident);
    ASSERT_NE(element, nullptr) << number;
    browse->ClearSelection(true);
    browse->Select(element, true);
    QrbTest::Pump();
  }
  Mpd_ns::IMPChannel* SelectSignal(std::uint16_t number, const std::wstring& label) {
    Browse(number);
    Mp_ctrls::TQRBEditCtrlIOUnitSignals* list = frame->SignalsController();
    for (std::uint32_t i = 0; i < list->GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::IMPObject* one = Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(list->GetElementAt(nullptr, i));
      if (one && (one->AsEO()->GetName() == label || one->GetHWLabel() == label)) {
        list->ClearSelection(true);
        list->SelectByIndex(i);
        QrbTest::Pump();
        if (signal->GetCurrentObject() != one) return nullptr;
        return dynamic_cast<Mpd_ns::IMPChannel*>(one);
      }
    }
    return nullptr;
  }
  Mpd_ns::IMPObject* Override(const wchar_t* name, std::int32_t value) {
    Mpd_ns::IMPObject* item = device->GetOverrideValues()->InsertNewObject(-1);
    item->AsPM()->SetPropertyText(L"Label", name);
    item->AsPM()->SetPropertyInt32(L"Value", value);
    return item;
  }
  QWidget* UnitPanel(const char* name) { return unit->findChild<QWidget*>(QLatin1String(name)); }
  bool Shown(const std::vector<std::wstring>& panels, const wchar_t* name) {
    return std::find(panels.begin(), panels.end(), name) != panels.end();
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mixplan::TIOConfigFrm* frame = nullptr;
  Mixplan::TIOOptionsFrm* signal = nullptr;
  Mixplan::TUnitOptionsFrm* unit = nullptr;
};

// The texts of the property frame's check boxes and the titles of its group boxes.
std::vector<std::wstring> RO3CheckTexts(Mixplan::TPropertyFrm* frame) {
  std::vector<std::wstring> texts;
  for (QCheckBox* box : frame->findChildren<QCheckBox*>()) texts.push_back(box->text().toStdWString());
  return texts;
}

}  // namespace

// The fader-channel panel: its editors are those of "SHORT_FRAME" over the fader-channel
// controller on PanelFaderCh with the two info options off; "Add to Mixer 1" makes one fader
// channel whose "Source" is the channel's first audio ID, whose "Label" is the channel's label and
// whose "Pool" is the first input pool, all in one undo step; with the device's fader channels at
// the limit the box of a channel without one is disabled; with the wizard it reads "Add to
// InputPool".
TEST(ReviewIOOptionsFaderPanel, ShortEditorsTheNewChannelsCompletionAndTheFreeCount) {
  RO3Scope s;
  Qrbobjedit::TQRBEditorContainer* editors = s.signal->GetFaderChannelEditors();
  ASSERT_NE(editors, nullptr);
  EXPECT_EQ(editors->GetGUIDefName(), L"SHORT_FRAME");
  EXPECT_EQ(editors->GetInfoOptions() & 3u, 0u) << "options 1 and 2 are off";
  EXPECT_EQ(editors->GetParentControl(), s.signal->PanelFaderCh);
  EXPECT_EQ(editors->GetDataSource(),
            static_cast<Qrbobjedit::TQRBEditControllerBase*>(s.signal->GetFaderChannelController()));

  Mpd_ns::IMPChannel* line = s.SelectSignal(10, L"Line 3");
  ASSERT_NE(line, nullptr);
  Mpd_ns::IAudio* audio = s.device->GetAudio();
  ASSERT_EQ(audio->FindFaderChOfChannel(line), nullptr);
  ASSERT_TRUE(s.signal->ckbAddInputPool->isEnabled());
  EXPECT_EQ(s.signal->ckbAddInputPool->text(), QStringLiteral("Add to Mixer 1"));
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();
  s.signal->ckbAddInputPool->click();
  QrbTest::Pump();
  Mpd_ns::IFaderCh* fader = audio->FindFaderChOfChannel(line);
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(undo->GetStepCount(), steps + 1) << "adding and completing is one step";
  EXPECT_EQ(fader->GetSourceAudioID(), line->GetAudioID(0).GetValue());
  EXPECT_EQ(fader->AsMPO()->AsEO()->GetLabel()->GetText(), line->AsMPO()->AsEO()->GetLabel()->GetText());
  Bo_ns::IBOBaseVector* pools = audio->GetInputPools();
  ASSERT_NE(pools, nullptr);
  if (pools->Size() > 0) {
    EXPECT_EQ(fader->AsMPO()->AsPM()->GetPropertyUInt8(L"Pool"),
              static_cast<std::uint8_t>(pools->GetByIndex(0)->GetID()))
        << "the fader channel joins input pool 1";
  } else {
    EXPECT_NE(fader->AsMPO()->GetReferencedProvider(L"Pool"), nullptr);
  }
  EXPECT_TRUE(editors->IsActive());
  undo->Undo();
  QrbTest::Pump();
  EXPECT_EQ(audio->FindFaderChOfChannel(line), nullptr) << "one undo takes the whole add back";

  // The device at its fader-channel limit: a channel without one cannot be added; a channel that
  // has one can still be taken out.
  const std::uint32_t count = audio->GetFaderChs()->Size();
  Mpd_ns::IMPObject* limit = s.Override(L"RESOURCE.MAX_FADER_CHS", static_cast<std::int32_t>(count));
  ASSERT_NE(s.SelectSignal(10, L"Line 4"), nullptr);
  ASSERT_NE(s.SelectSignal(10, L"Line 3"), nullptr);
  EXPECT_FALSE(s.signal->ckbAddInputPool->isChecked());
  EXPECT_FALSE(s.signal->ckbAddInputPool->isEnabled()) << count << " of " << count << " fader channels used";
  limit->AsPM()->SetPropertyInt32(L"Value", static_cast<std::int32_t>(count + 1));
  ASSERT_NE(s.SelectSignal(10, L"Line 4"), nullptr);
  ASSERT_NE(s.SelectSignal(10, L"Line 3"), nullptr);
  EXPECT_TRUE(s.signal->ckbAddInputPool->isEnabled()) << "one free";
  s.signal->ckbAddInputPool->click();
  QrbTest::Pump();
  ASSERT_NE(audio->FindFaderChOfChannel(line), nullptr);
  EXPECT_TRUE(s.signal->ckbAddInputPool->isChecked());
  EXPECT_TRUE(s.signal->ckbAddInputPool->isEnabled()) << "at the limit a checked box stays enabled";

  s.device->AsMPO()->AsPM()->SetPropertyInt32(L"WizType", 1);
  ASSERT_NE(s.SelectSignal(10, L"Line 4"), nullptr);
  EXPECT_EQ(s.signal->ckbAddInputPool->text(), QStringLiteral("Add to InputPool"));
}

// The two selector-list boxes: box 2 puts the channel's source into the second list and leaves
// the first alone; shown again the boxes read the lists; unticked, the source leaves that list;
// each click is one undo step and undo restores the list.
TEST(ReviewIOOptionsSelectorLists, EachBoxKeepsToItsOwnListBothWays) {
  RO3Scope s;
  Bo_ns::IBOBaseVector* lists = s.device->GetAudio()->GetSelSourceLists();
  ASSERT_NE(lists, nullptr);
  while (lists->Size() < 2) lists->InsertNew(-1);
  s.app.Undo()->ClearHistory();
  Mpd_ns::IMPChannel* line = s.SelectSignal(10, L"Line 2");
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(s.Shown(s.signal->ShownPanelNames(), L"IOP_WizardView"));
  auto* first = dynamic_cast<Mpd_ns::ISelSourceList*>(lists->GetByIndex(0));
  auto* second = dynamic_cast<Mpd_ns::ISelSourceList*>(lists->GetByIndex(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  Mpd_ns::TAudioID source = line->GetAudioID(0);
  ASSERT_EQ(first->FindSource(&source), nullptr);
  ASSERT_EQ(second->FindSource(&source), nullptr);
  EXPECT_EQ(s.signal->ckbAddToSelectorList1->text(), QStringLiteral("Selector List 1"));
  EXPECT_EQ(s.signal->ckbAddToSelectorList2->text(), QStringLiteral("Selector List 2"));
  ASSERT_TRUE(s.signal->ckbAddToSelectorList2->isEnabled());
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();

  s.signal->ckbAddToSelectorList2->click();
  QrbTest::Pump();
  EXPECT_NE(second->FindSource(&source), nullptr);
  EXPECT_EQ(first->FindSource(&source), nullptr) << "box 2 writes list 2 only";
  EXPECT_EQ(undo->GetStepCount(), steps + 1);

  ASSERT_NE(s.SelectSignal(10, L"Line 1"), nullptr);
  EXPECT_FALSE(s.signal->ckbAddToSelectorList2->isChecked()) << "another channel";
  ASSERT_NE(s.SelectSignal(10, L"Line 2"), nullptr);
  EXPECT_FALSE(s.signal->ckbAddToSelectorList1->isChecked());
  EXPECT_TRUE(s.signal->ckbAddToSelectorList2->isChecked()) << "the fill reads list 2";
  EXPECT_EQ(undo->GetStepCount(), steps + 1) << "a fill wrote";

  // Unticked: the source leaves list 2, one step; undone it is back.
  s.signal->ckbAddToSelectorList2->click();
  QrbTest::Pump();
  EXPECT_EQ(second->FindSource(&source), nullptr);
  EXPECT_EQ(undo->GetStepCount(), steps + 2);
  undo->Undo();
  QrbTest::Pump();
  EXPECT_NE(second->FindSource(&source), nullptr);
  undo->Undo();
  QrbTest::Pump();
  EXPECT_EQ(second->FindSource(&source), nullptr);
  EXPECT_EQ(first->FindSource(&source), nullptr);
}

// The GPO's source link: a GPI of the unit assigned, one undo step through the signal list; a
// second one replaces it; each undo brings the GPO's source back and its link shows the source
// before, with the panels of IO type 9.
TEST(ReviewIOOptionsGPOSource, AssignedTwiceAndUndoneTheLinkFollows) {
  RO3Scope s;
  EXPECT_EQ(s.SelectSignal(10, L"GPO 1"), nullptr) << "a GPO is no channel";
  Mpd_ns::IMPObject* gpo = s.signal->GetCurrentObject();
  ASSERT_NE(gpo, nullptr);
  ASSERT_TRUE(gpo->GetHWLabel() == L"GPO 1" || gpo->AsEO()->GetName() == L"GPO 1");
  ASSERT_EQ(s.signal->GetIOType(), 9);
  ASSERT_TRUE(s.Shown(s.signal->ShownPanelNames(), L"IOP_GPOSource"));
  Mpd_ns::IIOUnit* aio = s.device->GetIOUnit(10);
  ASSERT_NE(aio, nullptr);
  ASSERT_GE(aio->GetGPIs()->Size(), 2u);
  auto* gpi1 = dynamic_cast<Mpd_ns::TInputLogic*>(aio->GetGPIs()->GetByIndex(0));
  auto* gpi2 = dynamic_cast<Mpd_ns::TInputLogic*>(aio->GetGPIs()->GetByIndex(1));
  ASSERT_NE(gpi1, nullptr);
  ASSERT_NE(gpi2, nullptr);
  auto sourceOf = [&] { return Mpd_ns::GetLogicIDProperty(gpo->AsPM(), L"Source")->GetValue(); };
  auto shown = [&]() -> std::uint32_t {
    Mpd_ns::ILogicID* id = s.signal->GPOSource->GetLogicID();
    return id ? id->GetValue() : 0xFFFFFFFFu;
  };
  const std::uint32_t before = sourceOf();
  const QString beforeText = s.signal->GPOSource->text();
  ASSERT_EQ(shown(), before);
  ASSERT_NE(gpi1->GetLogicID()->GetValue(), before);
  ASSERT_NE(gpi2->GetLogicID()->GetValue(), gpi1->GetLogicID()->GetValue());
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();

  s.signal->GPOSource->AssignLogicID(gpi1->GetLogicID(), true);
  QrbTest::Pump();
  EXPECT_EQ(sourceOf(), gpi1->GetLogicID()->GetValue());
  EXPECT_EQ(shown(), gpi1->GetLogicID()->GetValue());
  const QString firstText = s.signal->GPOSource->text();
  EXPECT_NE(firstText.toStdString(), beforeText.toStdString());
  s.signal->GPOSource->AssignLogicID(gpi2->GetLogicID(), true);
  QrbTest::Pump();
  EXPECT_EQ(sourceOf(), gpi2->GetLogicID()->GetValue());
  EXPECT_EQ(undo->GetStepCount(), steps + 2) << "each assignment is one step";

  // Each undo: the source before, on the GPO and in its link.
  auto afterUndo = [&](std::uint32_t expected, const QString& text) {
    undo->Undo();
    QrbTest::Pump();
    EXPECT_EQ(sourceOf(), expected);
    // The bare undo manager lets the signal list's selection go (the program's Ctrl+Z keeps it:
    // see the program case).
    if (s.signal->GetCurrentObject() == gpo) {
      EXPECT_EQ(shown(), expected) << "the link follows the undo";
    } else {
      s.SelectSignal(10, L"GPO 1");
      ASSERT_EQ(s.signal->GetCurrentObject(), gpo);
      EXPECT_EQ(shown(), expected) << "the link reads the undone source";
    }
    EXPECT_EQ(s.signal->GPOSource->text().toStdString(), text.toStdString());
    EXPECT_EQ(s.signal->GetIOType(), 9);
    EXPECT_TRUE(s.Shown(s.signal->ShownPanelNames(), L"IOP_GPOSource"));
  };
  afterUndo(gpi1->GetLogicID()->GetValue(), firstText);
  afterUndo(before, beforeText);
}

// The unit's XML option page: made once, with the definition "GUI_FRAME_UNITOPTIONS" and an empty
// title, placed in "UOP_XMLOpt", which is as high as its editors + 10; a unit whose part lists no
// such page leaves its editors inactive; another AIO-8 and the first again reuse the page. (The
// editors themselves come from the program's provider: see the program case.)
TEST(ReviewIOOptionsUnitXMLPage, MadeOnceFollowsTheUnitAndIsSizedByItsEditors) {
  RO3Scope s;
  Mpd_ns::IIOUnit* stage = s.device->GetIOUnit(10);
  Mpd_ns::IIOUnit* second = s.device->GetIOUnit(13);
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(second, nullptr);
  s.Browse(10);
  ASSERT_EQ(s.frame->GetOptionKind(), 2);
  ASSERT_TRUE(s.unit->isVisible());
  ASSERT_TRUE(s.Shown(s.unit->ShownPanelNames(), L"UOP_XMLOpt"));
  Mixplan::TXMLGUIFrm* page = s.unit->XMLOptions;
  ASSERT_NE(page, nullptr);
  QWidget* panel = s.UnitPanel("UOP_XMLOpt");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isAncestorOf(page));
  EXPECT_EQ(page->GetEditorContainer()->GetGUIDefName(), L"GUI_FRAME_UNITOPTIONS");
  EXPECT_EQ(page->GetTitle(), L"");
  EXPECT_TRUE(page->GetEditorContainer()->IsActive());
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(panel->height(), page->GetEditorContainer()->GetContentHeight() + 10);


  // The DIO-8 lists no XML page: the editors are let go.
  s.Browse(12);
  ASSERT_EQ(s.frame->GetOptionKind(), 2);
  EXPECT_FALSE(s.Shown(s.unit->ShownPanelNames(), L"UOP_XMLOpt"));
  EXPECT_FALSE(page->GetEditorContainer()->IsActive());

  // The second AIO-8, then the first again: the same page, each time over the unit shown.
  s.Browse(13);
  EXPECT_EQ(s.unit->XMLOptions, page) << "made on first use only";
  EXPECT_TRUE(page->GetEditorContainer()->IsActive());
  s.Browse(10);
  EXPECT_TRUE(page->GetEditorContainer()->IsActive());
  EXPECT_EQ(s.UnitPanel("UOP_XMLOpt")->height(), page->GetEditorContainer()->GetContentHeight() + 10);
}

// The property rows follow the mode chosen in the mode box with the keyboard: in "Line" the AIO-8
// has no "Phantom power" row; "Mic" chosen (one undo step) adds it; undone, the unit is in "Line"
// again and the row is gone, and the mode box shows "Line". Shown anew, both modes show their rows.
TEST(ReviewIOOptionsUnitModeRows, AModeChosenInTheBoxAndItsUndo) {
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerYes);
  RO3Scope s;
  Mpd_ns::IIOUnit* stage = s.device->GetIOUnit(10);
  ASSERT_NE(stage, nullptr);
  s.Browse(10);
  ASSERT_TRUE(s.Shown(s.unit->ShownPanelNames(), L"UOP_Props"));
  ASSERT_TRUE(s.Shown(s.unit->ShownPanelNames(), L"UOP_Mode"));
  const std::uint32_t lineBits = stage->GetModeBits();
  std::vector<std::wstring> checks = RO3CheckTexts(s.unit->PropertyFrm);
  EXPECT_EQ(std::count(checks.begin(), checks.end(), L"Phantom power"), 0);
  QComboBox* modes = s.unit->cbModes;
  ASSERT_NE(modes, nullptr);
  const int line = modes->currentIndex();
  ASSERT_GE(line, 0);
  ASSERT_EQ(modes->count(), 2);
  const int mic = 1 - line;

  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();
  modes->setFocus();
  QTest::keyClick(modes, mic > line ? Qt::Key_Down : Qt::Key_Up);
  QrbTest::Pump();
  EXPECT_NE(stage->GetModeBits(), lineBits);
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  checks = RO3CheckTexts(s.unit->PropertyFrm);
  EXPECT_EQ(std::count(checks.begin(), checks.end(), L"Phantom power"), 1) << "the Mic block's property";
  EXPECT_EQ(s.unit->cbModes->currentIndex(), mic);
  const int micHeight = s.UnitPanel("UOP_Props")->height();

  undo->Undo();
  QrbTest::Pump();
  EXPECT_EQ(stage->GetModeBits(), lineBits);
  checks = RO3CheckTexts(s.unit->PropertyFrm);
  EXPECT_EQ(std::count(checks.begin(), checks.end(), L"Phantom power"), 0) << "the rows follow the undone mode";
  EXPECT_EQ(s.unit->cbModes->currentIndex(), line) << "the box follows the undone mode";
  EXPECT_LT(s.UnitPanel("UOP_Props")->height(), micHeight);

  // The unit shown anew: box and rows read the undone mode; Mic chosen again from there, and the
  // unit shown anew once more, the rows are those of Mic.
  s.Browse(12);
  s.Browse(10);
  EXPECT_EQ(s.unit->cbModes->currentIndex(), line) << "shown anew in Line";
  checks = RO3CheckTexts(s.unit->PropertyFrm);
  EXPECT_EQ(std::count(checks.begin(), checks.end(), L"Phantom power"), 0) << "shown anew in Line";
  s.unit->cbModes->setFocus();
  QTest::keyClick(s.unit->cbModes, mic > line ? Qt::Key_Down : Qt::Key_Up);
  QrbTest::Pump();
  ASSERT_NE(stage->GetModeBits(), lineBits);
  s.Browse(12);
  s.Browse(10);
  checks = RO3CheckTexts(s.unit->PropertyFrm);
  EXPECT_EQ(std::count(checks.begin(), checks.end(), L"Phantom power"), 1) << "shown anew in Mic";
  EXPECT_EQ(s.unit->cbModes->currentIndex(), mic);
}

namespace {

QModelIndex RO3TreeRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text,
                            int depth = 2) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth > 1)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = RO3TreeRowBelow(tree, model.index(row, 0, parent), text, depth - 1);
      if (found.isValid()) return found;
    }
  return {};
}

QModelIndex RO3ViewRow(QTreeView* view, const QString& text, const QModelIndex& parent = {}) {
  QAbstractItemModel* model = view->model();
  if (parent.isValid()) view->expand(parent);
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == text) return index;
    view->expand(index);
    const QModelIndex below = RO3ViewRow(view, text, index);
    if (below.isValid()) return below;
  }
  return {};
}

void RO3Click(QTreeView* view, const QModelIndex& index) {
  ASSERT_TRUE(index.isValid());
  view->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
  QrbTest::Pump();
}

void RO3Tick(QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
  QrbTest::Pump();
}

void RO3CtrlZ(Mixplan::TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

Mpd_ns::IBaseDevice* RO3Device(Mixplan::TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Unit 30's channel "Line 1"; null without it.
Mpd_ns::IMPChannel* RO3Line1(Mixplan::TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = RO3Device(form);
  Mpd_ns::IIOUnit* unit = device ? device->GetIOUnit(30) : nullptr;
  if (!unit) return nullptr;
  Bo_ns::TObjectsList channels(nullptr, L"RO3Channels");
  unit->ListPortSignals(0, 0x40000001u, channels);
  for (std::uint32_t i = 0; i < channels.Count(); ++i)
    if (channels.GetItem(i).GetMPObject()->GetHWLabel() == L"Line 1")
      return dynamic_cast<Mpd_ns::IMPChannel*>(channels.GetItem(i).GetMPObject());
  return nullptr;
}

bool RO3InFirstList(Mixplan::TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = RO3Device(form);
  Mpd_ns::IMPChannel* line = RO3Line1(form);
  if (!device || !line) return false;
  auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(device->GetAudio()->GetSelSourceLists()->GetByIndex(0));
  Mpd_ns::TAudioID source = line->GetAudioID(0);
  return list && list->FindSource(&source) != nullptr;
}

}  // namespace

// In the running program at its own window size: the device's "I/O Overview", the AIO-8, its
// "Line 1": the signal list's label columns and the options' boxes can be read; "Add to Mixer 1"
// ticked with the mouse shows the fader channel's "Long label" editor, Ctrl+Z takes the fader
// channel back and the box follows; "Selector List 1" ticked is undone by Ctrl+Z, ticked again it
// stays through a save and an open.
TEST(ReviewIOOptionsProgram, ColumnsAtTheOwnSizeFaderAndSelectorBoxesUndoneAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("review-signal-options.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IBaseDevice* device = RO3Device(form);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 30, L"Stage"), nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 31, L"Second"), nullptr);
    Bo_ns::IBOBaseVector* lists = device->GetAudio()->GetSelSourceLists();
    ASSERT_NE(lists, nullptr);
    while (lists->Size() < 2) lists->InsertNew(-1);
    tree->Refresh();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_NE(form.StatusPanelText(1), QStringLiteral("Project modified"));

    const QModelIndex overview = RO3TreeRowBelow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"I/O Overview");
    ASSERT_TRUE(overview.isValid());
    RO3Click(tree->Tree(), overview);
    auto* frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    QTreeView* units = frame->VST_CTRL_UNITB;
    auto selectLine1 = [&] {
      RO3Click(units, RO3ViewRow(units, QStringLiteral("Stage")));
      Mp_ctrls::TQRBEditCtrlIOUnitSignals* list = frame->SignalsController();
      std::int32_t row = -1;
      for (std::uint32_t i = 0; i < list->GetElementCount(nullptr, false, false) && row < 0; ++i) {
        Mpd_ns::IMPObject* one = Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(list->GetElementAt(nullptr, i));
        if (one && one->GetHWLabel() == L"Line 1") row = static_cast<std::int32_t>(i);
      }
      ASSERT_GE(row, 0);
      RO3Click(frame->VST_CTRL_SIGNALS, frame->VST_CTRL_SIGNALS->model()->index(row, 0));
      ASSERT_EQ(frame->GetOptionKind(), 4);
    };
    selectLine1();
    Mixplan::TIOOptionsFrm* options = frame->IOOptions();
    ASSERT_TRUE(options->isVisible());
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-signal-options-own-size.png")));

    // The signal list at the program's own size: each column wide enough for its caption, and the
    // "Label" column of the selected row inside the visible part of the list.
    QTreeView* signalView = frame->VST_CTRL_SIGNALS;
    QHeaderView* header = signalView->header();
    QAbstractItemModel* model = signalView->model();
    const QFontMetrics headerMetrics(header->font());
    for (int column = 0; column < model->columnCount(); ++column) {
      if (header->isSectionHidden(column)) continue;
      const QString caption = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
      EXPECT_GE(header->sectionSize(column), headerMetrics.horizontalAdvance(caption))
          << "column \"" << caption.toStdString() << "\" is cut";
    }
    int labelColumn = -1;
    for (int column = 0; column < model->columnCount(); ++column)
      if (model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == QStringLiteral("Label"))
        labelColumn = column;
    ASSERT_GE(labelColumn, 0);
    const QModelIndex current = signalView->currentIndex();
    ASSERT_TRUE(current.isValid());
    const QRect labelCell = signalView->visualRect(model->index(current.row(), labelColumn, current.parent()));
    EXPECT_GE(labelCell.left(), 0);
    EXPECT_LE(labelCell.right(), signalView->viewport()->width())
        << "the label of the selected signal lies outside the list: viewport " << signalView->viewport()->width()
        << ", column " << labelCell.left() << "-" << labelCell.right();

    // The boxes of the options: visible and wide enough for their captions.
    QCheckBox* add = options->ckbAddInputPool;
    QCheckBox* selector = options->ckbAddToSelectorList1;
    for (QCheckBox* box : {add, selector}) {
      ASSERT_TRUE(box->isVisible()) << box->text().toStdString();
      EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->text()) + 16) << box->text().toStdString();
      EXPECT_FALSE(box->visibleRegion().isEmpty()) << box->text().toStdString();
    }
    EXPECT_EQ(add->text(), QStringLiteral("Add to Mixer 1"));
    ASSERT_FALSE(add->isChecked());

    // "Add to Mixer 1": the fader channel and its short editors; Ctrl+Z takes it back.
    RO3Tick(add);
    Mpd_ns::IMPChannel* line = RO3Line1(form);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(RO3Device(form)->GetAudio()->FindFaderChOfChannel(line), nullptr);
    EXPECT_TRUE(add->isChecked());
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    bool longLabel = false;
    for (QLabel* label : options->PanelFaderCh->findChildren<QLabel*>())
      if (label->isVisible() && label->text().contains(QStringLiteral("Long label"))) longLabel = true;
    EXPECT_TRUE(longLabel) << "the fader channel's \"SHORT_FRAME\" editors stand under the box";
    // The editors fit the panel: their edit field can be read without scrolling sideways.
    QScrollArea* host = options->GetFaderChannelEditors()->GetHostFrame();
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(host->horizontalScrollBar()->isVisible())
        << "the short editors need " << options->GetFaderChannelEditors()->GetContentWidth() << " px, the panel shows "
        << host->viewport()->width();
    for (QLineEdit* edit : options->PanelFaderCh->findChildren<QLineEdit*>()) {
      if (!edit->isVisible()) continue;
      EXPECT_GE(edit->visibleRegion().boundingRect().width(), edit->width() - 2)
          << "the fader channel's label field is cut: " << edit->visibleRegion().boundingRect().width() << " of "
          << edit->width();
    }
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-signal-options-fader.png")));
    RO3CtrlZ(form, units);
    EXPECT_EQ(RO3Device(form)->GetAudio()->FindFaderChOfChannel(RO3Line1(form)), nullptr);
    EXPECT_EQ(frame->GetOptionKind(), 4) << "the signal stays on show after Ctrl+Z";
    EXPECT_TRUE(frame->IOOptions()->isVisible()) << "the signal stays on show after Ctrl+Z";
    EXPECT_FALSE(frame->IOOptions()->ckbAddInputPool->isChecked()) << "the box follows the undo";
    EXPECT_NE(form.StatusPanelText(1), QStringLiteral("Project modified"));

    // "Selector List 1": ticked, undone, ticked again, saved and opened.
    selectLine1();
    selector = frame->IOOptions()->ckbAddToSelectorList1;
    ASSERT_FALSE(selector->isChecked());
    RO3Tick(selector);
    EXPECT_TRUE(RO3InFirstList(form));
    EXPECT_TRUE(selector->isChecked());
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    RO3CtrlZ(form, units);
    EXPECT_FALSE(RO3InFirstList(form));
    EXPECT_EQ(frame->GetOptionKind(), 4) << "the signal stays on show after Ctrl+Z";
    EXPECT_FALSE(frame->IOOptions()->ckbAddToSelectorList1->isChecked()) << "the box follows the undo";
    selectLine1();
    selector = frame->IOOptions()->ckbAddToSelectorList1;
    ASSERT_FALSE(selector->isChecked());
    RO3Tick(selector);
    ASSERT_TRUE(RO3InFirstList(form));

    // "GPO 1": a GPI of the unit dropped on its source link (as the logic source window gives
    // it), then Ctrl+Z: the GPO stays on show and its link shows the source before.
    {
      RO3Click(units, RO3ViewRow(units, QStringLiteral("Stage")));
      Mp_ctrls::TQRBEditCtrlIOUnitSignals* list = frame->SignalsController();
      std::int32_t row = -1;
      for (std::uint32_t i = 0; i < list->GetElementCount(nullptr, false, false) && row < 0; ++i) {
        Mpd_ns::IMPObject* one = Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(list->GetElementAt(nullptr, i));
        if (one && one->GetHWLabel() == L"GPO 1") row = static_cast<std::int32_t>(i);
      }
      ASSERT_GE(row, 0);
      RO3Click(frame->VST_CTRL_SIGNALS, frame->VST_CTRL_SIGNALS->model()->index(row, 0));
      ASSERT_EQ(frame->GetOptionKind(), 4);
      Mixplan::TIOOptionsFrm* gpoOptions = frame->IOOptions();
      Mpd_ns::IMPObject* gpo = gpoOptions->GetCurrentObject();
      ASSERT_NE(gpo, nullptr);
      ASSERT_EQ(gpoOptions->GetIOType(), 9);
      ASSERT_TRUE(gpoOptions->GPOSource->isVisible());
      const QString beforeText = gpoOptions->GPOSource->text();
      auto* gpi = dynamic_cast<Mpd_ns::TInputLogic*>(RO3Device(form)->GetIOUnit(30)->GetGPIs()->GetByIndex(0));
      ASSERT_NE(gpi, nullptr);
      gpoOptions->GPOSource->AssignLogicID(gpi->GetLogicID(), true);
      QrbTest::Pump();
      EXPECT_EQ(Mpd_ns::GetLogicIDProperty(gpo->AsPM(), L"Source")->GetValue(), gpi->GetLogicID()->GetValue());
      EXPECT_NE(gpoOptions->GPOSource->text().toStdString(), beforeText.toStdString());
      EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
      RO3CtrlZ(form, units);
      EXPECT_EQ(frame->GetOptionKind(), 4) << "the GPO stays on show after Ctrl+Z";
      EXPECT_EQ(frame->IOOptions()->GetCurrentObject(), gpo) << "the GPO stays on show after Ctrl+Z";
      EXPECT_EQ(frame->IOOptions()->GPOSource->text().toStdString(), beforeText.toStdString());
    }

    // The unit's XML option page follows the unit: "Stage", then "Second", each its own name.
    Mixplan::TUnitOptionsFrm* unitOptions = frame->UnitOptions();
    auto xmlName = [&]() -> QString {
      if (!unitOptions->XMLOptions) return QStringLiteral("<no page>");
      for (QLineEdit* edit : unitOptions->XMLOptions->findChildren<QLineEdit*>())
        if (edit->isVisible()) return edit->text();
      return QStringLiteral("<no edit>");
    };
    RO3Click(units, RO3ViewRow(units, QStringLiteral("Stage")));
    ASSERT_EQ(frame->GetOptionKind(), 2);
    ASSERT_TRUE(unitOptions->isVisible());
    EXPECT_EQ(xmlName(), QStringLiteral("Stage"));
    RO3Click(units, RO3ViewRow(units, QStringLiteral("Second")));
    EXPECT_EQ(xmlName(), QStringLiteral("Second")) << "the XML page shows the unit selected";
    QWidget* xmlPanel = unitOptions->findChild<QWidget*>(QStringLiteral("UOP_XMLOpt"));
    ASSERT_NE(xmlPanel, nullptr);
    ASSERT_NE(unitOptions->XMLOptions, nullptr);
    EXPECT_EQ(xmlPanel->height(), unitOptions->XMLOptions->GetEditorContainer()->GetContentHeight() + 10);
    // The page's name field can be read at the program's own size.
    for (QLineEdit* edit : unitOptions->XMLOptions->findChildren<QLineEdit*>()) {
      if (!edit->isVisible()) continue;
      EXPECT_GE(edit->visibleRegion().boundingRect().width(), edit->width() - 2)
          << "the XML page's name field is cut: " << edit->visibleRegion().boundingRect().width() << " of "
          << edit->width();
    }
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-signal-options-xmlpage.png")));
    RO3Click(units, RO3ViewRow(units, QStringLiteral("Stage")));
    EXPECT_EQ(xmlName(), QStringLiteral("Stage"));

    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_NE(RO3Device(form), nullptr);
    EXPECT_TRUE(RO3InFirstList(form)) << "the selector list keeps the source through a save and an open";
  });
  EXPECT_EQ(exitCode, 0);
}

// In the running program: the AIO-8 "Stage" chosen in the unit tree, "Mic" chosen in its
// "Operation Mode" box with the keyboard: its "Phantom power" row appears and the project is
// modified; Ctrl+Z puts the unit back in "Line", the row goes and the box shows the first mode;
// saved and opened again in "Mic", the row is there.
TEST(ReviewIOOptionsProgram, AModeChosenShowsItsPropertyRowsAndCtrlZTakesThemBack) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerYes);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("review-unit-mode.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IBaseDevice* device = RO3Device(form);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 30, L"Stage"), nullptr);
    tree->Refresh();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();

    const QModelIndex overview = RO3TreeRowBelow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"I/O Overview");
    ASSERT_TRUE(overview.isValid());
    RO3Click(tree->Tree(), overview);
    auto* frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    QTreeView* units = frame->VST_CTRL_UNITB;
    RO3Click(units, RO3ViewRow(units, QStringLiteral("Stage")));
    ASSERT_EQ(frame->GetOptionKind(), 2);
    Mixplan::TUnitOptionsFrm* options = frame->UnitOptions();
    ASSERT_TRUE(options->isVisible());
    auto rows = [&] { return RO3CheckTexts(options->PropertyFrm); };
    auto has = [](const std::vector<std::wstring>& texts, const wchar_t* text) {
      return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    const std::uint32_t lineBits = RO3Device(form)->GetIOUnit(30)->GetModeBits();
    EXPECT_FALSE(has(rows(), L"Phantom power"));
    QComboBox* modes = options->cbModes;
    ASSERT_TRUE(modes->isVisible());
    ASSERT_EQ(modes->count(), 2);
    const int line = modes->currentIndex();
    ASSERT_GE(line, 0);

    QApplication::setActiveWindow(&form);
    modes->setFocus();
    QTest::keyClick(modes, line == 0 ? Qt::Key_Down : Qt::Key_Up);
    QrbTest::Pump();
    ASSERT_NE(RO3Device(form)->GetIOUnit(30)->GetModeBits(), lineBits);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    if (frame->GetOptionKind() == 2 && options->isVisible()) {
      EXPECT_TRUE(has(rows(), L"Phantom power")) << "the rows follow the chosen mode";
      EXPECT_EQ(options->cbModes->currentIndex(), 1 - line);
    } else {
      ADD_FAILURE() << "the unit's options left the screen after a mode choice, option kind "
                    << frame->GetOptionKind();
    }
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-unit-mode-mic.png")));

    RO3CtrlZ(form, units);
    EXPECT_EQ(RO3Device(form)->GetIOUnit(30)->GetModeBits(), lineBits);
    EXPECT_NE(form.StatusPanelText(1), QStringLiteral("Project modified"));
    if (frame->GetOptionKind() == 2 && options->isVisible()) {
      EXPECT_FALSE(has(rows(), L"Phantom power")) << "the rows follow the undone mode";
      EXPECT_EQ(options->cbModes->currentIndex(), line) << "the box follows the undone mode";
    }

    // Chosen again from a fresh view, saved and opened: the Mic rows.
    RO3Click(units, RO3ViewRow(units, QStringLiteral("Stage")));
    modes = options->cbModes;
    ASSERT_EQ(modes->currentIndex(), line);
    modes->setFocus();
    QTest::keyClick(modes, line == 0 ? Qt::Key_Down : Qt::Key_Up);
    QrbTest::Pump();
    ASSERT_NE(RO3Device(form)->GetIOUnit(30)->GetModeBits(), lineBits);
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_NE(RO3Device(form), nullptr);
    EXPECT_NE(RO3Device(form)->GetIOUnit(30)->GetModeBits(), lineBits) << "the mode stays through a save and an open";
    const QModelIndex again = RO3TreeRowBelow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"I/O Overview");
    ASSERT_TRUE(again.isValid());
    RO3Click(tree->Tree(), again);
    frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    RO3Click(frame->VST_CTRL_UNITB, RO3ViewRow(frame->VST_CTRL_UNITB, QStringLiteral("Stage")));
    ASSERT_EQ(frame->GetOptionKind(), 2);
    EXPECT_TRUE(has(RO3CheckTexts(frame->UnitOptions()->PropertyFrm), L"Phantom power"));
  });
  EXPECT_EQ(exitCode, 0);
}
