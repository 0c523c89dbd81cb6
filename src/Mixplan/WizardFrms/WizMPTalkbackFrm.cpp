/*
 * Shows the first mixer's sum buses and clean feeds in a fixed table of rows and turns each change
 * by the user into a wizard action or a property write. InitFrame shares out the rows and fills
 * the limiter lists, then UpdateFrame reads the model, stores the buses in rows_ and has ShowRow
 * fill every row. A bus handler asks GetBusByTag for its bus, packs the new value into action
 * parameters and hands them to RunAction. While updating_ is set the handlers return at once, so
 * filling the controls writes nothing back. The talk sources and the attenuation belong to the
 * wizard data and are set through the controller.
 */
#include "Mixplan/WizardFrms/WizMPTalkbackFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/WizardFrms/WizardPageParts.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemID.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UID.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBMPLogic/CtrlWizard.h"
#include "QRBUtil/IQRBApp.h"

namespace Mixplan {

namespace {

// UpdateFrame leaves out buses of this type, and InitFrame takes one off the sum bus count for it.
constexpr std::int32_t kBusKindPFL = 2;
// Only rows with this bus type show the source list and the "Use Select" box.
constexpr std::int32_t kBusKindCleanFeed = 3;
// The ID that the bus's SelectorList reference holds while "Use Select" is ticked; clearing the
// box writes 0.
constexpr std::uint8_t kSelectorListUsed = 2;

// The updating flag for the length of a scope.
class TBusesUpdating {
 public:
  // The earlier value is restored rather than cleared, so a nested scope does not end the outer
  // one's protection. Copying is ruled out because a second destructor would restore the flag once
  // more.
  explicit TBusesUpdating(std::uint8_t& flag) : flag_(flag), before_(flag) { flag_ = 1; }
  ~TBusesUpdating() { flag_ = before_; }
  TBusesUpdating(const TBusesUpdating&) = delete;
  TBusesUpdating& operator=(const TBusesUpdating&) = delete;

 private:
  std::uint8_t& flag_;
  std::uint8_t before_;
};

// This helper and the three after it accept a null bus and pass null on, so callers can chain them
// and test only the final result.
Bo_ns::IQRBPropertyManager* BusProperties(Mpd_ns::ISumBus* bus) {
  Mpd_ns::IMPObject* object = bus ? bus->AsMPO() : nullptr;
  return object ? object->AsPM() : nullptr;
}

Mpd_ns::IAudioID* BusAudioID(Mpd_ns::ISumBus* bus) {
  Mpd_ns::ISignalProvidingObject* provider = bus ? bus->AsSignalProvider() : nullptr;
  return provider ? provider->GetAudioID(0, 0) : nullptr;
}

// The cast gives null when the property is missing or holds another kind of object, and the row's
// link then shows no condition.
Mpd_ns::ILogicID* BusLogic(Mpd_ns::ISumBus* bus, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* properties = BusProperties(bus);
  return properties ? dynamic_cast<Mpd_ns::ILogicID*>(properties->GetPropertyObject(name)) : nullptr;
}

Bo_ns::IItemIDRefBase* BusSelectorList(Mpd_ns::ISumBus* bus) {
  Bo_ns::IQRBPropertyManager* properties = BusProperties(bus);
  return properties ? dynamic_cast<Bo_ns::IItemIDRefBase*>(properties->GetPropertyObject(L"SelectorList"))
                    : nullptr;
}

// Mixer 1 is tried only when the device has no mixer 0. InitFrame counts the buses and UpdateFrame
// places them, so both have to pick the mixer through this function.
Mpd_ns::IVirtualMixer* FirstMixer(Mpd_ns::IBaseDevice* device) {
  if (!device) return nullptr;
  if (Mpd_ns::IVirtualMixer* mixer = device->GetVirtualMixer(0)) return mixer;
  return device->GetVirtualMixer(1);
}

Qrbapp::IQRBEditorContainerProvider* BusesEditorProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

QLabel* BusHeading(QWidget* owner, const QString& text) {
  auto* label = new QLabel(text, owner);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// rows_ gets its size at the very end. Until then it is empty, and GetBusByTag answers null for
// every row.
TWizMPTalkbackFrm::TWizMPTalkbackFrm(QWidget* owner) : TMPWizardBase(owner) {
  resize(900, 520);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);

  auto* upper = new QWidget(this);
  upper->setObjectName(QStringLiteral("PanelTop"));
  auto* top = new QHBoxLayout(upper);
  top->setContentsMargins(0, 0, 0, 0);
  // Builds one caption, link and button group and returns the link and button for the members. The
  // local lambda may capture by reference, but the handlers inside it outlive the constructor and
  // therefore copy this and talk.
  auto sourceRow = [&](const char* caption, const char* link, const char* button, int talk) {
    top->addWidget(new QLabel(QString::fromLatin1(caption), upper));
    auto* field = WizardAudioLink(upper, QString::fromLatin1(link), "");
    auto* select = WizardSelectButton(upper, QString::fromLatin1(button), "");
    top->addWidget(WizardLinkPair(upper, field, select), 1);
    connect(select, &QPushButton::clicked, this, [this, talk] { actnSetTBSourceExecute(talk); });
    field->OnIDChange = [this, talk](QRBSourceFrames::TQRBAudioLink*) { qrbTBSrcLinkIDChange(talk); };
    return std::make_pair(field, select);
  };
  std::tie(qrbTB1SrcLink, btnTB1SrcSelect) = sourceRow("Talk 1 Source", "qrbTB1SrcLink", "btnTB1SrcSelect", 1);
  std::tie(qrbTB2SrcLink, btnTB2SrcSelect) = sourceRow("Talk 2 Source", "qrbTB2SrcLink", "btnTB2SrcSelect", 2);
  TalkAttenuation = new Qrbpotctrl::TQRBPotCtrl(upper);
  TalkAttenuation->setObjectName(QStringLiteral("TalkAttenuation"));
  TalkAttenuation->SetCaption(L"Talk Attenuation:");
  TalkAttenuation->SetUnits(L"dB");
  // The upper limit of 100 holds only until InitFrame lowers it to 0.
  TalkAttenuation->SetMin(-101);
  TalkAttenuation->SetMax(100);
  TalkAttenuation->setFixedSize(110, 110);
  TalkAttenuation->OnChange = [this](Qrbpotctrl::TQRBPotCtrl*) { TalkAttenuationChange(); };
  // The lowest position reads as "Off"; for the others the text is left as it was passed in.
  TalkAttenuation->OnGetValueStr = [](Qrbpotctrl::TQRBPotCtrl* sender, std::wstring& text) {
    if (sender->GetPosition() == -101) text = L"Off";
  };
  top->addWidget(TalkAttenuation);
  layout->addWidget(upper);

  auto* table = new QWidget(this);
  table->setObjectName(QStringLiteral("PanelBuses"));
  auto* grid = new QGridLayout(table);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  const QString headings[] = {QStringLiteral("Bus-\nname"),      QStringLiteral("Output"),
                              QStringLiteral("Talk 1 Condition"), QStringLiteral("Talk 2 Condition"),
                              QStringLiteral("Limiter"),          QStringLiteral("Stereo"),
                              QStringLiteral("CF Source"),        QStringLiteral("Use\nSelect"),
                              QStringLiteral("Add to\nSelector List\n1      2")};
  // Nine headings cover ten columns: "Limiter" spans columns 4 and 5, the check box and its
  // threshold list, so "Stereo" follows in column 6.
  const int headingColumns[] = {0, 1, 2, 3, 4, 6, 7, 8, 9};
  for (int i = 0; i < 9; ++i) grid->addWidget(BusHeading(table, headings[i]), 0, headingColumns[i], 1, i == 4 ? 2 : 1);
  for (int row = 0; row < kRowCount; ++row) BuildRow(table, grid, row);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(3, 1);
  layout->addWidget(table);
  layout->addStretch(1);
  rows_.resize(kRowCount);
}

TWizMPTalkbackFrm::~TWizMPTalkbackFrm() = default;

// Each control's object name ends in the row number, which is how RowControl finds it later. The
// check boxes and lists are connected through clicked and activated, which Qt emits only for the
// user's own actions and not when code sets a value.
void TWizMPTalkbackFrm::BuildRow(QWidget* owner, QGridLayout* grid, int row) {
  const int line = row + 1;
  const QString n = QString::number(row);
  // Returns the control so that tagging can sit inside the addWidget call.
  auto tagged = [row](QWidget* control) {
    control->setProperty("Tag", row);
    return control;
  };
  auto* label = new QLabel(owner);
  label->setObjectName(QStringLiteral("BusLabel") + n);
  grid->addWidget(tagged(label), line, 0);
  auto* output = new QLabel(owner);
  output->setObjectName(QStringLiteral("BusOutput") + n);
  grid->addWidget(tagged(output), line, 1);
  for (int talk = 1; talk <= 2; ++talk) {
    auto* link = WizardLogicLink(owner, QStringLiteral("qrbTB%1Logic").arg(talk) + n, "");
    auto* button = WizardSelectButton(owner, QStringLiteral("btnTB%1Condition").arg(talk) + n, "");
    tagged(link);
    tagged(button);
    // Talk 1 goes to column 2 and talk 2 to column 3, under their condition headings.
    grid->addWidget(WizardLinkPair(owner, link, button), line, 1 + talk);
    // The link reports through a plain callback and not through a Qt signal, so a signal blocker
    // has no hold on it; the handler checks updating_ instead.
    link->OnIDChange = [this, row, talk](QRBLogicFrame::TQRBLogicLink*) { qrbTBLogicChange(row, talk); };
    connect(button, &QPushButton::clicked, this, [this, row, talk] { actnSetTBConditionExecute(row, talk); });
  }
  auto* limiter = new QCheckBox(QStringLiteral("On"), owner);
  limiter->setObjectName(QStringLiteral("ckbEnableLimiter") + n);
  grid->addWidget(tagged(limiter), line, 4);
  connect(limiter, &QCheckBox::clicked, this, [this, row] { ckbEnableBusLimiter(row); });
  auto* threshold = new QComboBox(owner);
  threshold->setObjectName(QStringLiteral("cbLimiterValue") + n);
  threshold->setMinimumWidth(70);
  grid->addWidget(tagged(threshold), line, 5);
  connect(threshold, qOverload<int>(&QComboBox::activated), this, [this, row](int) { cbBusLimiterValueChange(row); });
  auto* stereo = new QCheckBox(owner);
  stereo->setObjectName(QStringLiteral("ckbStereo") + n);
  grid->addWidget(tagged(stereo), line, 6, Qt::AlignCenter);
  connect(stereo, &QCheckBox::clicked, this, [this, row] { ckbSetAudioFormat(row); });
  auto* source = new QComboBox(owner);
  source->setObjectName(QStringLiteral("cbCFSource") + n);
  source->setMinimumWidth(110);
  grid->addWidget(tagged(source), line, 7);
  connect(source, qOverload<int>(&QComboBox::activated), this, [this, row](int) { cbCFSourceChange(row); });
  auto* useSelect = new QCheckBox(owner);
  useSelect->setObjectName(QStringLiteral("ckbSelSourceBus") + n);
  grid->addWidget(tagged(useSelect), line, 8, Qt::AlignCenter);
  connect(useSelect, &QCheckBox::clicked, this, [this, row] { ckbSelSourceBusClick(row); });
  auto* lists = new QWidget(owner);
  auto* listLayout = new QHBoxLayout(lists);
  listLayout->setContentsMargins(0, 0, 0, 0);
  // The name counts the lists from 1, the handler from 0: in row 4 the second box is
  // ckbSelSrcList2Bus4 and calls ckbSelSrcListClick with 4 and 1.
  for (int list = 1; list <= 2; ++list) {
    auto* box = new QCheckBox(lists);
    box->setObjectName(QStringLiteral("ckbSelSrcList%1Bus").arg(list) + n);
    listLayout->addWidget(tagged(box));
    connect(box, &QCheckBox::clicked, this, [this, row, list] { ckbSelSrcListClick(row, list - 1); });
  }
  grid->addWidget(lists, line, 9, Qt::AlignCenter);
}

template <typename T>
T* TWizMPTalkbackFrm::RowControl(const char* name, int row) const {
  // The whole name must match, so row 1 never picks up row 10. A missing control, or one of
  // another type, gives null, which callers have to test.
  return findChild<T*>(QString::fromLatin1(name) + QString::number(row));
}

// rows_ dates from the last UpdateFrame, and a bus may have gone since then. The stored block is
// therefore checked before the bus pointer is handed out, and an entry that fails is emptied. Call
// this anew in each handler instead of keeping the pointer.
Mpd_ns::ISumBus* TWizMPTalkbackFrm::GetBusByTag(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  TRowBus& entry = rows_[static_cast<std::size_t>(row)];
  if (!entry.bus || !Bo_ns::IBlockObject::IsBlockObject(entry.block, "TWizMPTalkbackFrm::GetBusByTag")) {
    entry = TRowBus{};
    return nullptr;
  }
  return entry.bus;
}

Mpd_ns::IBaseDevice* TWizMPTalkbackFrm::LiveDevice() {
  // The wizard data's look-up takes the current device again when an undo replaced it.
  GetWizardData();
  // Can be null; callers test it or pass it to FirstMixer, which accepts null.
  return GetCurrentDevice();
}

// The order matters: project values are read before they are shown, the row counts are set before
// UpdateFrame places buses by them, and the limiter lists are filled before ShowRow looks up an
// entry in them.
void TWizMPTalkbackFrm::InitFrame() {
  // The talk attenuation follows the mixer's, which an undo may have put back.
  if (auto* data = dynamic_cast<Mpd_ns::TWizardData*>(GetWizardData())) data->ReadProjectValues();
  Mpd_ns::IBaseDevice* device = LiveDevice();
  if (!device)
    if (Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App()) device = app->GetCurrentDevice();
  Mpd_ns::IVirtualMixer* mixer = FirstMixer(device);
  Mpd_ns::IMPRedirector* sums = mixer ? mixer->GetSumBuses() : nullptr;
  Mpd_ns::IMPRedirector* feeds = mixer ? mixer->GetCleanFeeds() : nullptr;
  cleanFeedRows_ = feeds ? std::max(0, feeds->GetCount()) : 0;
  // One sum bus is taken off for the PFL bus, which gets no row; the lower bound of 0 covers an
  // empty list.
  sumRows_ = sums ? std::max(0, sums->GetCount() - 1) : 0;
  // The form has eleven rows: sum buses first, clean feeds in what is left.
  sumRows_ = std::min(sumRows_, kRowCount);
  // Sum buses have priority. With eleven rows, 9 sum buses and 6 clean feeds, the sum buses take 8
  // rows and the first 3 clean feeds the rest.
  cleanFeedRows_ = std::min(cleanFeedRows_, kRowCount - sumRows_);
  {
    TBusesUpdating updating(updating_);
    for (int row = 0; row < GetRowCount(); ++row) {
      auto* list = RowControl<QComboBox>("cbLimiterValue", row);
      if (!list) continue;
      list->clear();
      // Offers 51 values from 20 down to -30. The item data is the value as an unsigned byte, so
      // -5 is kept as 251; ShowRow converts the stored threshold in the same way, or findData
      // would miss the negative values.
      for (int value = 20; value >= -30; --value)
        list->addItem(QStringLiteral("%1dB").arg(value), static_cast<int>(static_cast<std::uint8_t>(value)));
    }
  }
  UpdateFrame();
  // The position set by UpdateFrame is a negated unsigned byte and so never above 0, which means
  // this limit cuts nothing off.
  TalkAttenuation->SetMax(0);
}

// Reads everything from the model again, so after an action the page shows what was really stored,
// even if the action changed nothing. The guard spans the whole method, including the ShowRow
// calls.
void TWizMPTalkbackFrm::UpdateFrame() {
  TBusesUpdating updating(updating_);
  Mpd_ns::IWizardData* data = GetWizardData();
  Mpd_ns::IMPObject* dataObject = data ? data->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* values = dataObject ? dataObject->AsPM() : nullptr;
  // Gives null without wizard data or when the property is no audio ID, and the link is then set
  // to no source.
  auto talkSource = [&](const wchar_t* name) {
    return values ? dynamic_cast<Mpd_ns::IAudioID*>(values->GetPropertyObject(name)) : nullptr;
  };
  qrbTB1SrcLink->SetAudioID(talkSource(L"TalkSource1"));
  qrbTB2SrcLink->SetAudioID(talkSource(L"TalkSource2"));
  // The property holds the attenuation as a positive number while the knob runs downwards: 12 is
  // shown as -12, and 101 as "Off".
  TalkAttenuation->SetPosition(values ? -static_cast<int>(values->GetPropertyUInt8(L"TalkAttenuation")) : 0);

  // Old entries are dropped first, so a row that gets no bus this time shows as empty. The full
  // size is needed because place writes by index.
  rows_.assign(kRowCount, TRowBus{});
  Mpd_ns::IBaseDevice* device = LiveDevice();
  Mpd_ns::IVirtualMixer* mixer = FirstMixer(device);
  Mpd_ns::IMPRedirector* sums = mixer ? mixer->GetSumBuses() : nullptr;
  Mpd_ns::IMPRedirector* feeds = mixer ? mixer->GetCleanFeeds() : nullptr;
  int row = 0;
  // Keeps the block object beside the bus, since GetBusByTag needs it for its check. The row moves
  // on even for a bus without one.
  auto place = [&](Mpd_ns::ISumBus* bus) {
    Mpd_ns::IMPObject* object = bus ? bus->AsMPO() : nullptr;
    rows_[static_cast<std::size_t>(row)] = TRowBus{bus, object ? object->AsBO() : nullptr};
    ++row;
  };
  // Sum buses without the PFL bus, then the clean feeds, each in the next row.
  for (std::int32_t i = 0, placed = 0; sums && i < sums->GetCount() && placed < sumRows_; ++i) {
    auto* bus = dynamic_cast<Mpd_ns::ISumBus*>(sums->GetItem(i));
    // A skipped bus does not count as placed, so the PFL bus leaves no gap wherever it stands in
    // the list.
    if (!bus || bus->GetBusType() == kBusKindPFL) continue;
    place(bus);
    ++placed;
  }
  // Clean feeds start at a fixed row even if fewer sum buses were placed than counted; the rows
  // between stay empty.
  row = sumRows_;
  for (std::int32_t i = 0, placed = 0; feeds && i < feeds->GetCount() && placed < cleanFeedRows_; ++i) {
    auto* bus = dynamic_cast<Mpd_ns::ISumBus*>(feeds->GetItem(i));
    if (!bus) continue;
    place(bus);
    ++placed;
  }
  // Goes over all rows and not just the used ones, so that left-over rows are cleared and
  // disabled.
  for (int r = 0; r < kRowCount; ++r) ShowRow(r, GetBusByTag(r));
}

// Works in three steps: enable or disable the row, clear it and leave if there is no bus, else
// fill it from the bus. It relies on the caller's updating_ guard, because the two condition links
// are set without any blocking.
void TWizMPTalkbackFrm::ShowRow(int row, Mpd_ns::ISumBus* bus) {
  const bool has = bus != nullptr;
  Bo_ns::IQRBPropertyManager* properties = BusProperties(bus);
  auto* label = RowControl<QLabel>("BusLabel", row);
  auto* talk1 = RowControl<QRBLogicFrame::TQRBLogicLink>("qrbTB1Logic", row);
  auto* talk2 = RowControl<QRBLogicFrame::TQRBLogicLink>("qrbTB2Logic", row);
  auto* limiter = RowControl<QCheckBox>("ckbEnableLimiter", row);
  auto* threshold = RowControl<QComboBox>("cbLimiterValue", row);
  auto* stereo = RowControl<QCheckBox>("ckbStereo", row);
  auto* list1 = RowControl<QCheckBox>("ckbSelSrcList1Bus", row);
  auto* list2 = RowControl<QCheckBox>("ckbSelSrcList2Bus", row);
  auto* useSelect = RowControl<QCheckBox>("ckbSelSourceBus", row);
  auto* source = RowControl<QComboBox>("cbCFSource", row);
  // The source list and the "Use Select" box are not part of this test; the code below checks them
  // where it uses them.
  if (!label || !talk1 || !talk2 || !limiter || !threshold || !stereo || !list1 || !list2) return;
  for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(talk1),
                           static_cast<QWidget*>(talk2), static_cast<QWidget*>(limiter),
                           static_cast<QWidget*>(stereo), static_cast<QWidget*>(list1),
                           static_cast<QWidget*>(list2)})
    control->setEnabled(has);
  for (const char* name : {"btnTB1Condition", "btnTB2Condition"})
    if (auto* button = RowControl<QPushButton>(name, row)) button->setEnabled(has);
  if (auto* output = RowControl<QLabel>("BusOutput", row)) {
    Mpd_ns::IAudioID* id = BusAudioID(bus);
    // An unassigned ID gives an empty text, so no placeholder name appears.
    output->setText(id && id->IsAssigned() ? QString::fromStdWString(id->GetName(1, 0, 0, 0)) : QString());
  }
  // The blockers stay in force to the end of the method and so cover both the cleared and the
  // filled row.
  const QSignalBlocker blockLimiter(limiter);
  const QSignalBlocker blockStereo(stereo);
  const QSignalBlocker blockList1(list1);
  const QSignalBlocker blockList2(list2);
  if (!has) {
    // A row without a bus shows nothing that could be mistaken for a bus's values.
    label->clear();
    talk1->SetLogicID(nullptr);
    talk2->SetLogicID(nullptr);
    limiter->setChecked(false);
    // Selects the 0dB entry. In a list that holds no entries findData returns -1, which leaves the
    // box without a selection.
    threshold->setCurrentIndex(threshold->findData(0));
    threshold->setEnabled(false);
    stereo->setChecked(false);
    list1->setChecked(false);
    list2->setChecked(false);
    if (useSelect) useSelect->hide();
    if (source) source->hide();
    return;
  }
  Mpd_ns::IMPObject* object = bus->AsMPO();
  // A bus without a label of its own reads as its source name.
  std::wstring text = object && object->GetLabel() ? object->GetLabel()->GetText() : std::wstring();
  // Applies both to a bus without a label object and to one whose label text is empty.
  if (text.empty()) text = bus->GetSourceLabel();
  label->setText(QString::fromStdWString(text));
  talk1->SetLogicID(BusLogic(bus, L"Talk1"));
  talk2->SetLogicID(BusLogic(bus, L"Talk2"));
  const bool on = properties && properties->GetPropertyBool(L"LimiterOn");
  limiter->setChecked(on);
  // With the limiter off the list shows 0dB, whatever threshold is stored. A threshold of -6
  // becomes 250 and so finds the "-6dB" entry. The pointer needs no test of its own here, as "on"
  // is true only with properties.
  const int shown = on ? static_cast<int>(static_cast<std::uint8_t>(properties->GetPropertyInt8(L"Threshold"))) : 0;
  threshold->setCurrentIndex(threshold->findData(shown));
  threshold->setEnabled(on);
  stereo->setChecked(bus->GetBusFormat() == Mpd_ns::AUDIOFMT_STEREO);
  Mpd_ns::IBaseDevice* device = LiveDevice();
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* lists = audio ? audio->GetSelectorSourceLists() : nullptr;
  Mpd_ns::IAudioID* id = BusAudioID(bus);
  // A position beyond the existing lists, or a bus without an audio ID, counts as not listed, so a
  // device with a single list shows the second box cleared.
  auto inList = [&](std::uint32_t position) {
    if (!lists || !id || position >= lists->Size()) return false;
    auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(lists->GetByIndex(position));
    return list && list->FindSource(id) != nullptr;
  };
  list1->setChecked(inList(0));
  list2->setChecked(inList(1));
  // The source list and the "Use Select" box appear for clean feeds only and are hidden for sum
  // buses.
  if (bus->GetBusType() == kBusKindCleanFeed && useSelect && source) {
    Bo_ns::IItemIDRefBase* reference = BusSelectorList(bus);
    const QSignalBlocker blockUse(useSelect);
    const QSignalBlocker blockSource(source);
    // Without a SelectorList reference there is nothing to switch, so the box is shown but
    // disabled and cleared.
    useSelect->setEnabled(reference != nullptr);
    useSelect->setChecked(reference && reference->GetID() == kSelectorListUsed);
    useSelect->show();
    source->setEnabled(true);
    source->show();
    if (properties) Qrbobjedit::FillGUIControl(source, properties, BusesEditorProvider(), L"CFSource");
  } else {
    if (useSelect) useSelect->hide();
    if (source) source->hide();
  }
}

// The action gets the bus by its UID text and not by pointer. Null comes back if there is no
// controller, block object, UID or parameter object, and callers must stop then. They add their
// own values before calling RunAction.
Qrbobjedit::TQRBEditCtrlDragObject* TWizMPTalkbackFrm::BusParams(std::uint32_t action, Mpd_ns::ISumBus* bus) {
  Qrbobjedit::TEditControllerWizard* controller = GetController();
  Mpd_ns::IMPObject* object = bus ? bus->AsMPO() : nullptr;
  Bo_ns::IBlockObject* block = object ? object->AsBO() : nullptr;
  if (!controller || !block) return nullptr;
  Bo_ns::TUID uid;
  if (!block->GetUIDAsTUID(&uid)) return nullptr;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = controller->CreateActionParams(action, nullptr, false, true);
  if (parameters) parameters->SetParam(L"StrBusUID", uid.GetAsName());
  return parameters;
}

// Does nothing without a controller or parameters, so callers get no sign of whether the action
// ran.
void TWizMPTalkbackFrm::RunAction(std::uint32_t action, Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  if (Qrbobjedit::TEditControllerWizard* controller = GetController(); controller && parameters)
    controller->ExecuteAction(action, parameters);
}

// Sends 1 for stereo and 0 otherwise. The UpdateFrame that follows sets the box from the bus's
// format, so it ends up showing the model and not the click.
void TWizMPTalkbackFrm::ckbSetAudioFormat(int row) {
  auto* box = RowControl<QCheckBox>("ckbStereo", row);
  if (updating_ || !box) return;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = BusParams(Qrbobjedit::kWizardActionBusEnabled, GetBusByTag(row));
  if (!parameters) return;
  parameters->SetParam(L"Value", static_cast<std::uint8_t>(box->isChecked() ? 1 : 0));
  RunAction(Qrbobjedit::kWizardActionBusEnabled, parameters);
  UpdateFrame();
}

void TWizMPTalkbackFrm::qrbTBLogicChange(int row, int talk) {
  auto* link = RowControl<QRBLogicFrame::TQRBLogicLink>(talk == 1 ? "qrbTB1Logic" : "qrbTB2Logic", row);
  if (updating_ || !link) return;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = BusParams(Qrbobjedit::kWizardActionBusLogic, GetBusByTag(row));
  if (!parameters) return;
  // The newly assigned ID goes before the one the link had so far. With neither, 0 is sent as the
  // value.
  Mpd_ns::ILogicID* id = link->GetAssignedID() ? link->GetAssignedID() : link->GetLogicID();
  parameters->SetParam(L"LogicID", id ? id->GetValue() : 0u);
  parameters->SetParam(L"PName", std::wstring(talk == 1 ? L"Talk1" : L"Talk2"));
  parameters->SetParam(L"PTagID", static_cast<std::uint32_t>(row));
  RunAction(Qrbobjedit::kWizardActionBusLogic, parameters);
  // This sets the links again, and the flag that UpdateFrame raises stops such a change from
  // coming back into this handler.
  UpdateFrame();
}

// A list without a selection is ignored, since its item data would read as 0 and be written as a
// threshold of 0dB.
void TWizMPTalkbackFrm::cbBusLimiterValueChange(int row) {
  auto* list = RowControl<QComboBox>("cbLimiterValue", row);
  if (updating_ || !list || list->currentIndex() < 0) return;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = BusParams(Qrbobjedit::kWizardActionBusValue, GetBusByTag(row));
  if (!parameters) return;
  // The item data already is the byte pattern: choosing "-10dB" sends 246, which ShowRow matches
  // again by the same conversion.
  parameters->SetParam(L"Value", static_cast<std::uint8_t>(list->currentData().toInt()));
  parameters->SetParam(L"PName", std::wstring(L"Threshold"));
  RunAction(Qrbobjedit::kWizardActionBusValue, parameters);
  UpdateFrame();
}

// Uses the same action as the threshold; PName tells it which property to write. The row is not
// read again here, only the threshold list is enabled or disabled with the box.
void TWizMPTalkbackFrm::ckbEnableBusLimiter(int row) {
  auto* box = RowControl<QCheckBox>("ckbEnableLimiter", row);
  if (updating_ || !box) return;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = BusParams(Qrbobjedit::kWizardActionBusValue, GetBusByTag(row));
  if (!parameters) return;
  parameters->SetParam(L"Value", static_cast<std::uint8_t>(box->isChecked() ? 1 : 0));
  parameters->SetParam(L"PName", std::wstring(L"LimiterOn"));
  RunAction(Qrbobjedit::kWizardActionBusValue, parameters);
  if (auto* list = RowControl<QComboBox>("cbLimiterValue", row)) list->setEnabled(box->isChecked());
}

// The bus type is checked again because the source belongs to clean feeds alone. The page is then
// rebuilt through InitFrame and not just UpdateFrame, so the project values and the row counts are
// taken anew as well.
void TWizMPTalkbackFrm::cbCFSourceChange(int row) {
  auto* list = RowControl<QComboBox>("cbCFSource", row);
  Mpd_ns::ISumBus* bus = GetBusByTag(row);
  if (updating_ || !list || !bus || bus->GetBusType() != kBusKindCleanFeed) return;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = BusParams(Qrbobjedit::kWizardActionBusObject, bus);
  if (!parameters) return;
  parameters->SetParam(L"Value", Qrbobjedit::ComboObjectAt(list, list->currentIndex()));
  parameters->SetParam(L"PName", std::wstring(L"CFSource"));
  RunAction(Qrbobjedit::kWizardActionBusObject, parameters);
  InitFrame();
}

// The new state goes into a separate item ID that copies the reference's options and definition,
// so this method leaves the bus's own reference untouched. The action receives it both as an
// object and as a number.
void TWizMPTalkbackFrm::ckbSelSourceBusClick(int row) {
  auto* box = RowControl<QCheckBox>("ckbSelSourceBus", row);
  Mpd_ns::ISumBus* bus = GetBusByTag(row);
  Bo_ns::IItemIDRefBase* reference = BusSelectorList(bus);
  if (updating_ || !box || !reference) return;
  // The reference's own kind with the state to write.
  Bo_ns::TItemID state(nullptr, nullptr, reference->GetOptions(), reference->GetDefinition(), true);
  state.SetID(box->isChecked() ? kSelectorListUsed : 0, false);
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = BusParams(Qrbobjedit::kWizardActionBusObject, bus);
  if (!parameters) return;
  // Passes on the local object itself, so state has to live until RunAction has returned.
  parameters->SetParam(L"Value", state.AsClass());
  parameters->SetParam(L"State", static_cast<std::uint32_t>(box->isChecked() ? kSelectorListUsed : 0));
  parameters->SetParam(L"PName", std::wstring(L"SelectorList"));
  RunAction(Qrbobjedit::kWizardActionBusObject, parameters);
  UpdateFrame();
}

// This action names the source by its audio ID value and the list by index, so it builds its
// parameters directly instead of using BusParams. A row without a bus has no audio ID and ends at
// the check below.
void TWizMPTalkbackFrm::ckbSelSrcListClick(int row, int list) {
  auto* box = RowControl<QCheckBox>(list == 0 ? "ckbSelSrcList1Bus" : "ckbSelSrcList2Bus", row);
  Mpd_ns::IAudioID* id = BusAudioID(GetBusByTag(row));
  Qrbobjedit::TEditControllerWizard* controller = GetController();
  if (updating_ || !box || !id || !controller) return;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters =
      controller->CreateActionParams(Qrbobjedit::kWizardActionSourceList, nullptr, false, true);
  if (!parameters) return;
  parameters->SetParam(L"Add", box->isChecked());
  parameters->SetParam(L"AudioID", id->GetValue());
  parameters->SetParam(L"IdxSrcList", static_cast<std::uint32_t>(list));
  RunAction(Qrbobjedit::kWizardActionSourceList, parameters);
  UpdateFrame();
}

// Only opens the picker on the row's link, starting from its present condition. The choice is
// stored by qrbTBLogicChange once the link reports a new ID.
void TWizMPTalkbackFrm::actnSetTBConditionExecute(int row, int talk) {
  auto* link = RowControl<QRBLogicFrame::TQRBLogicLink>(talk == 1 ? "qrbTB1Logic" : "qrbTB2Logic", row);
  Mpd_ns::IBaseDevice* device = LiveDevice();
  QRBLogicFrame::TQRBLogicFrame* picker = GetLogicSourceFrame();
  if (!link || !device || !picker) return;
  picker->SetupFromObject(device->AsMPO(), link, link->GetLogicID());
  picker->ShowPopupForm();
}

// The counterpart for the two talk sources; here qrbTBSrcLinkIDChange does the storing.
void TWizMPTalkbackFrm::actnSetTBSourceExecute(int talk) {
  QRBSourceFrames::TQRBAudioLink* link = talk == 1 ? qrbTB1SrcLink : qrbTB2SrcLink;
  Mpd_ns::IBaseDevice* device = LiveDevice();
  QRBSourceFrames::TQRBAudioFrm* picker = GetAudioSourceFrame();
  if (!device || !picker) return;
  picker->SetupFromObject(device->AsMPO(), link, link->GetAudioID());
  picker->ShowPopupForm();
}

void TWizMPTalkbackFrm::qrbTBSrcLinkIDChange(int talk) {
  QRBSourceFrames::TQRBAudioLink* link = talk == 1 ? qrbTB1SrcLink : qrbTB2SrcLink;
  Qrbobjedit::TEditControllerWizard* controller = GetController();
  if (updating_ || !controller) return;
  // A pending choice goes before the ID the link already shows.
  Mpd_ns::IAudioID* chosen = link->GetPendingID() ? link->GetPendingID() : link->GetAudioID();
  // The property call gets the address of this local copy, not the link's own ID object, and the
  // copy lasts until the method ends.
  Mpd_ns::TAudioID id(chosen);
  controller->SetProperty<const Mpd_ns::TAudioID*>(&id, talk == 1 ? L"TalkSource1" : L"TalkSource2", link, L"");
  UpdateFrame();
}

void TWizMPTalkbackFrm::TalkAttenuationChange() {
  Qrbobjedit::TEditControllerWizard* controller = GetController();
  if (updating_ || !controller) return;
  // Turns the sign back for storing, so -12 is written as 12 and "Off" as 101. This depends on the
  // upper limit of 0 set in InitFrame: a position of 5 would wrap round to 251.
  controller->SetProperty<std::uint8_t>(static_cast<std::uint8_t>(-TalkAttenuation->GetPosition()),
                                       L"TalkAttenuation", TalkAttenuation, L"");
}

}  // namespace Mixplan
