// The signal options of the I/O configuration frame on a real network device of the built-in
// sample database, following the frame's signal list: the IO type of channels, GPIs and GPOs and
// the panels the database lists for it (less the wizard's own without a wizard), the input
// headroom's range, the mute logics of a device with three of them and a wizard maximum, and a
// choice that is one undo step.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/IOOptionsFrm.h"
#include "Mixplan/QRBEditorContainer.h"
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
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TIOOptionsFrm;

constexpr std::uint32_t kIOOFDIO8 = 1201;

struct IOOFScope {
  IOOFScope() {
    Qrb_ctrls::RegisterControlTypes();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    QrbTest::InsertSampleUnit(device, kIOOFDIO8, 12, L"Hall digital");
    app.Undo()->ClearHistory();
    frame = Mixplan::CreateFrame<Mixplan::TIOConfigFrm>(nullptr);
    frame->resize(1000, 600);
    frame->show();
    frame->SelectObject(device->AsMPO()->AsBO());
    options = frame->IOOptions();
  }
  ~IOOFScope() { Mixplan::FreeFrame(frame); }
  void SelectUnit(std::uint16_t unit) {
    Mp_ctrls::TQRBEditCtrlIOUnitBrowse* browse = frame->BrowseController();
    Mpd_ns::TBUnitItemIdent ident;
    ident.SetUnit(unit);
    Bo_ns::IQRBEditObject* element = browse->FindIdentElement(ident);
    ASSERT_NE(element, nullptr) << unit;
    browse->ClearSelection(true);
    browse->Select(element, true);
    QrbTest::Pump();
  }
  // The unit's signal with the label selected in the signal list.
  void SelectSignal(std::uint16_t unit, const std::wstring& label) {
    SelectUnit(unit);
    Mp_ctrls::TQRBEditCtrlIOUnitSignals* list = frame->SignalsController();
    for (std::uint32_t i = 0; i < list->GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::IMPObject* signal = Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(list->GetElementAt(nullptr, i));
      if (signal && (signal->AsEO()->GetName() == label || signal->GetHWLabel() == label)) {
        list->ClearSelection(true);
        list->SelectByIndex(i);
        QrbTest::Pump();
        ASSERT_EQ(frame->GetOptionKind(), 4);
        ASSERT_EQ(options->GetCurrentObject(), signal);
        return;
      }
    }
    std::string names;
    for (std::uint32_t i = 0; i < list->GetElementCount(nullptr, false, false); ++i)
      if (Mpd_ns::IMPObject* signal = Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(list->GetElementAt(nullptr, i)))
        names += Platform::ToUtf8(signal->AsEO()->GetName() + L"/" + signal->GetHWLabel()) + " ";
    ADD_FAILURE() << "no signal " << Platform::ToUtf8(label) << " among " << names;
  }
  void SetDeviceValue(const wchar_t* name, std::int32_t value) {
    device->AsMPO()->AsPM()->SetPropertyInt32(name, value);
  }
  void Override(const wchar_t* name, std::int32_t value) {
    Mpd_ns::IMPObject* item = device->GetOverrideValues()->InsertNewObject(-1);
    item->AsPM()->SetPropertyText(L"Label", name);
    item->AsPM()->SetPropertyInt32(L"Value", value);
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mixplan::TIOConfigFrm* frame = nullptr;
  TIOOptionsFrm* options = nullptr;
};

}  // namespace

// The IO type of each kind of signal and the panels the database lists for it: a GPI is 8, a GPO
// (logic output of type 0) 9, a relay keeps its type, which lists nothing ("IOP_NoOptions").
TEST(IOOptionsFrm, TheIOTypeAndPanelsOfSampleSignals) {
  IOOFScope s;
  struct Case {
    std::uint16_t unit;
    const wchar_t* label;
    std::uint8_t ioType;
    std::vector<std::wstring> panels;
  };
  const std::vector<Case> cases{
      {10, L"Line 1", 3, {L"IOP_Info", L"IOP_Label", L"IOP_Headroom250", L"IOP_FaderChannel", L"IOP_WizardView"}},
      // Without a wizard the mute logics, the wizard's own panel, do not appear.
      {10, L"Out 1", 4, {L"IOP_Info", L"IOP_Label", L"IOP_Source", L"IOP_Headroom250"}},
      {10, L"GPI 1", 8, {L"IOP_Info", L"IOP_Label", L"IOP_PullUp"}},
      {10, L"GPO 1", 9, {L"IOP_Info", L"IOP_Label", L"IOP_GPOSource", L"IOP_GPO_SENDTRAP"}},
      {10, L"Relay 1", 128, {L"IOP_NoOptions"}},
      {12, L"AES in 1", 1, {L"IOP_Info", L"IOP_Label", L"IOP_SRC", L"IOP_DigiMode", L"IOP_Dither", L"IOP_DigiOutMode"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.label));
    s.SelectSignal(c.unit, c.label);
    EXPECT_EQ(s.options->GetIOType(), c.ioType);
    EXPECT_EQ(s.options->ShownPanelNames(), c.panels);
    if (c.panels.size() > 1) {
      EXPECT_EQ(s.options->LabelEdit->text(), QString::fromStdWString(s.options->GetCurrentObject()->AsEO()->GetName()));
    }
    EXPECT_EQ(s.options->GroupBox1->title().isEmpty(), false);
  }
  // The AES input's converter choices from "IOP_SRCOptions", the signal's value selected.
  s.SelectSignal(12, L"AES in 1");
  ASSERT_EQ(s.options->cbSrc->count(), 2);
  EXPECT_EQ(s.options->cbSrc->itemText(0), QStringLiteral("SRC off"));
  EXPECT_EQ(s.options->cbSrc->itemText(1), QStringLiteral("SRC on"));
  EXPECT_EQ(s.options->cbSrc->currentData().toInt(),
            s.options->GetCurrentObject()->AsPM()->GetPropertyInt32(L"SRC"));
  EXPECT_EQ(s.options->InfoLabel->text(), QStringLiteral("AES/EBU audio"));
  EXPECT_EQ(s.options->ckbAddInputPool->text(), QStringLiteral("Add to Mixer 1"));
}

// A converter choice of the AES input goes through the signal list, one undo step.
TEST(IOOptionsFrm, AConverterChoiceIsOneUndoStep) {
  IOOFScope s;
  s.SelectSignal(12, L"AES in 1");
  Mpd_ns::IMPObject* signal = s.options->GetCurrentObject();
  const std::int32_t before = signal->AsPM()->GetPropertyInt32(L"SRC");
  const int other = s.options->cbSrc->findData(before == 0 ? 1 : 0);
  ASSERT_GE(other, 0);
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();
  s.options->cbSrc->setCurrentIndex(other);
  emit s.options->cbSrc->activated(other);
  QrbTest::Pump();
  EXPECT_EQ(signal->AsPM()->GetPropertyInt32(L"SRC"), before == 0 ? 1 : 0);
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  undo->Undo();
  EXPECT_EQ(signal->AsPM()->GetPropertyInt32(L"SRC"), before);
}

// The input headroom runs from -6 to MAX - M below M + 24, else to M + 24; an output -30 to 0.
TEST(IOOptionsFrm, TheInputHeadroomRange) {
  struct Case {
    bool output;
    std::int32_t maxDbu;
    std::int32_t maxLevelIn;
    std::int32_t first;
    std::int32_t last;
  };
  const std::vector<Case> cases{
      {false, 24, 6, -6, 18}, {false, 40, 6, -6, 30}, {false, 24, 24, -6, 0}, {true, 24, 6, -30, 0}};
  for (const Case& c : cases) {
    std::int32_t first = 0;
    std::int32_t last = 0;
    TIOOptionsFrm::Headroom250Range(c.output, c.maxDbu, c.maxLevelIn, first, last);
    EXPECT_EQ(first, c.first) << c.maxDbu << "/" << c.maxLevelIn;
    EXPECT_EQ(last, c.last) << c.maxDbu << "/" << c.maxLevelIn;
  }
  // On the sample AIO-8 (MAX_DBU 24): "MaxLevelIn" 6 offers -6 to 18, 24 offers -6 to 0, and with
  // the device's MAX_DBU 40 and 6 it offers -6 to 30.
  IOOFScope s;
  Mpd_ns::IIOUnit* aio = s.device->GetIOUnit(10);
  struct Sample {
    std::int32_t maxLevelIn;
    bool wideDbu;
    int items;
  };
  for (const Sample& sample : {Sample{6, false, 25}, Sample{24, false, 7}, Sample{6, true, 37}}) {
    SCOPED_TRACE(sample.maxLevelIn);
    if (sample.wideDbu) s.Override(L"RESOURCE.MAX_DBU", 40);
    aio->AsMPO()->AsPM()->SetPropertyInt32(L"MaxLevelIn", sample.maxLevelIn);
    s.SelectUnit(12);
    s.SelectSignal(10, L"Line 1");
    EXPECT_EQ(s.options->cbHeadroom250->count(), sample.items);
    EXPECT_EQ(s.options->cbHeadroom250->itemData(0).toInt(), -6);
  }
}

// A device with three mute logics: with a wizard whose maximum is 2, ML1 and ML2 are shown and ML3
// hidden; with the maximum 4 all three; the boxes beyond the device's three stay hidden.
TEST(IOOptionsFrm, TheMuteLogicsOfAThreeLogicDevice) {
  IOOFScope s;
  s.Override(L"RESOURCE.MAX_MUTE_LOGICS", 3);
  s.SetDeviceValue(L"WizType", 1);
  struct Case {
    std::int32_t wizMode;
    std::vector<bool> visible;
  };
  for (const Case& c : {Case{2, {true, true, false, false, false}}, Case{1, {true, true, true, false, false}}}) {
    SCOPED_TRACE(c.wizMode);
    s.SetDeviceValue(L"WizMode", c.wizMode);
    s.SelectUnit(12);
    s.SelectSignal(10, L"Out 1");
    const std::vector<std::wstring> panels = s.options->ShownPanelNames();
    ASSERT_NE(std::find(panels.begin(), panels.end(), L"IOP_MuteLogic"), panels.end()) << "a wizard shows them";
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(!s.options->ML[i]->isHidden(), c.visible[i]) << i;
      if (!c.visible[i]) {
        EXPECT_FALSE(s.options->ML[i]->isEnabled()) << i;
      }
    }
    EXPECT_EQ(s.options->ckbAddInputPool->text(), QStringLiteral("Add to InputPool"));
  }
}


// "Add to Mixer 1" on a line input adds a fader channel with the channel as its source and its
// label, one undo step; the channel's editors ("SHORT_FRAME") then show in the panel. Untick
// removes it again, also one step.
TEST(IOOptionsFrm, AddToMixerIsOneUndoStepAndShowsTheFaderChannelsEditors) {
  IOOFScope s;
  s.SelectSignal(10, L"Line 1");
  const std::vector<std::wstring> shown = s.options->ShownPanelNames();
  ASSERT_NE(std::find(shown.begin(), shown.end(), L"IOP_FaderChannel"), shown.end());
  auto* channel = dynamic_cast<Mpd_ns::IMPChannel*>(s.options->GetCurrentObject());
  ASSERT_NE(channel, nullptr);
  Mpd_ns::IAudio* audio = s.device->GetAudio();
  ASSERT_EQ(audio->FindFaderChOfChannel(channel), nullptr);
  EXPECT_FALSE(s.options->ckbAddInputPool->isChecked());
  ASSERT_TRUE(s.options->ckbAddInputPool->isEnabled());
  EXPECT_FALSE(s.options->GetFaderChannelEditors()->IsActive());
  const std::uint32_t faders = audio->GetFaderChs()->Size();
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();

  s.options->ckbAddInputPool->click();
  QrbTest::Pump();
  Mpd_ns::IFaderCh* fader = audio->FindFaderChOfChannel(channel);
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(audio->GetFaderChs()->Size(), faders + 1);
  EXPECT_EQ(fader->AsMPO()->AsEO()->GetLabel()->GetText(), s.options->GetCurrentObject()->AsEO()->GetLabel()->GetText());
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  EXPECT_EQ(s.options->GetCurrentFaderChannel(), fader);
  EXPECT_TRUE(s.options->ckbAddInputPool->isChecked());
  EXPECT_TRUE(s.options->ckbAddInputPool->isEnabled());
  // Active over the new channel; the editors themselves come from the program's provider (see
  // the program case).
  EXPECT_TRUE(s.options->GetFaderChannelEditors()->IsActive());
  EXPECT_EQ(s.options->GetFaderChannelController()->GetFirstSelected(), fader->AsMPO()->AsEO());

  undo->Undo();
  QrbTest::Pump();
  s.SelectSignal(10, L"Line 1");
  EXPECT_EQ(audio->FindFaderChOfChannel(channel), nullptr);
  EXPECT_EQ(audio->GetFaderChs()->Size(), faders);
  EXPECT_FALSE(s.options->ckbAddInputPool->isChecked());
  EXPECT_FALSE(s.options->GetFaderChannelEditors()->IsActive());

  // Added again and then unticked: the fader channel goes, one step.
  s.options->ckbAddInputPool->click();
  QrbTest::Pump();
  ASSERT_NE(audio->FindFaderChOfChannel(channel), nullptr);
  const std::size_t added = undo->GetStepCount();
  s.options->ckbAddInputPool->click();
  QrbTest::Pump();
  EXPECT_EQ(audio->FindFaderChOfChannel(channel), nullptr);
  EXPECT_EQ(undo->GetStepCount(), added + 1);
  EXPECT_FALSE(s.options->ckbAddInputPool->isChecked());
}

// A selector-list box ticks the channel's source into the device's list of that index, one undo
// step; without such a list the box is disabled.
TEST(IOOptionsFrm, ASelectorListTickIsOneUndoStep) {
  IOOFScope s;
  s.SelectSignal(10, L"Line 1");
  auto* channel = dynamic_cast<Mpd_ns::IMPChannel*>(s.options->GetCurrentObject());
  ASSERT_NE(channel, nullptr);
  Bo_ns::IBOBaseVector* lists = s.device->GetAudio()->GetSelSourceLists();
  ASSERT_NE(lists, nullptr);
  if (lists->Size() == 0) lists->InsertNew(-1);
  s.SelectSignal(10, L"Relay 1");
  s.SelectSignal(10, L"Line 1");
  auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(lists->GetByIndex(0));
  ASSERT_NE(list, nullptr);
  Mpd_ns::TAudioID source = channel->GetAudioID(0);
  ASSERT_EQ(list->FindSource(&source), nullptr);
  EXPECT_TRUE(s.options->ckbAddToSelectorList1->isEnabled());
  EXPECT_FALSE(s.options->ckbAddToSelectorList1->isChecked());
  EXPECT_EQ(s.options->ckbAddToSelectorList2->isEnabled(), lists->Size() > 1);
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();
  s.options->ckbAddToSelectorList1->click();
  QrbTest::Pump();
  EXPECT_NE(list->FindSource(&source), nullptr);
  EXPECT_TRUE(s.options->ckbAddToSelectorList1->isChecked());
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  undo->Undo();
  QrbTest::Pump();
  EXPECT_EQ(list->FindSource(&source), nullptr);
}

// The GPO's source link shows its "Source"; a logic ID assigned to the link (as the logic source
// window or a drop gives it) becomes the GPO's source, one undo step.
TEST(IOOptionsFrm, AGPOSourceAssignedThroughTheLinkIsOneUndoStep) {
  IOOFScope s;
  s.SelectSignal(10, L"GPO 1");
  Mpd_ns::IIOUnit* unit = s.device->GetIOUnit(10);
  Mpd_ns::IMPObject* gpo = s.options->GetCurrentObject();
  ASSERT_NE(gpo, nullptr);
  Mpd_ns::TLogicID* source = Mpd_ns::GetLogicIDProperty(gpo->AsPM(), L"Source");
  ASSERT_NE(source, nullptr);
  const std::uint32_t before = source->GetValue();
  EXPECT_EQ(s.options->GPOSource->GetLogicID(), static_cast<Mpd_ns::ILogicID*>(source));
  auto* input = dynamic_cast<Mpd_ns::TInputLogic*>(unit->GetGPIs()->GetByIndex(1));
  ASSERT_NE(input, nullptr);
  Mpd_ns::ILogicID* chosen = input->GetLogicID();
  ASSERT_NE(chosen->GetValue(), before);
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();
  s.options->GPOSource->AssignLogicID(chosen, true);
  QrbTest::Pump();
  source = Mpd_ns::GetLogicIDProperty(gpo->AsPM(), L"Source");
  EXPECT_EQ(source->GetValue(), chosen->GetValue());
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  undo->Undo();
  QrbTest::Pump();
  EXPECT_EQ(Mpd_ns::GetLogicIDProperty(gpo->AsPM(), L"Source")->GetValue(), before);
}
