/*
 * Builds the downmix page out of two ready-made list pages, one for the downmixes and one for the
 * selected downmix's sources, and adds mode buttons and knobs. Values travel in two directions:
 * ShowDownmix reads the first selected downmix into the controls, and the click and turn handlers
 * write back through the downmix controller. The flag showing_ keeps the first direction from
 * setting off the second. Stored values are attenuations, and a knob's position is the negative of
 * the stored value, so 30 is shown at -30.
 */
#include "Mixplan/DownMixFrame.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/FrameClasses.h"
#include "QRBDSPData/DSPParamInfo.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlAudioSourceMC.h"
#include "QRBMPLogic/CtrlFixedProc.h"

namespace Mixplan {

namespace {

// The Downmix function of the DSP parameter table.
constexpr std::int32_t kDownmixFunction = 0x3A;
constexpr int kDownmixLabelLength = 10;
// The knob tags are the description's record numbers.
constexpr const wchar_t* kDownmixPropertyOfTag[] = {L"TotalMix", L"Surround", L"LFE", L"Center", L"LR"};
// The tags index kDownmixPropertyOfTag, knobs_ and the records in info_->Params alike, so their
// order has to stay the same in all three. Loops run from kTagSurround to kTagLR and count on the
// four being consecutive.
constexpr std::int32_t kTagSurround = 1;
constexpr std::int32_t kTagLFE = 2;
constexpr std::int32_t kTagCenter = 3;
constexpr std::int32_t kTagLR = 4;
// -3 dB: where a knob stands without a downmix, and what "Left total/Right total" gives
// Surround and Center.
constexpr std::int32_t kDownmixThreeDB = 30;

// Walks from the list's element to its property manager and gives null when there is no element,
// when it is not a downmix, or when a step on the way yields nothing. Callers take null as nothing
// to show or edit.
Bo_ns::IQRBPropertyManager* DownmixPropertiesOf(Bo_ns::IQRBEditObject* element) {
  auto* downmix = element ? dynamic_cast<Mpd_ns::IDownmix*>(element) : nullptr;
  Mpd_ns::IMPObject* object = downmix ? downmix->AsMPO() : nullptr;
  return object ? object->AsPM() : nullptr;
}

}  // namespace

TDownMixFrm::TDownMixFrm(QWidget* owner) : TListPagesFrm(owner, L"TDownMixFrm") {
  setObjectName(QStringLiteral("DownMixFrm"));
  info_ = Qrbdspinfo_ns::FindDSPParamInfo(kDownmixFunction);
  TPage* list = PageOfKind(Qrbobjedit::kCtrlTypeDownmix);
  TPage* sources = PageOfKind(Qrbobjedit::kCtrlTypeAudioSourceMC);
  downmixes_ = list ? list->controller : nullptr;
  sources_ = sources ? sources->controller : nullptr;
  // Without both controllers the frame stays as the base class built it; detail_ and the knobs
  // remain null, which ShowDownmix and SetKnobRanges check for.
  if (!downmixes_ || !sources_) return;
  Arrange();
  SetKnobRanges();
  downmixes_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowDownmix(); };
  // An undo or a change through another list shows the selection's values again.
  auto previous = std::move(downmixes_->OnBeforeGUIUpdate);
  // The handler found in the slot is kept and runs first, so its own work on an update still
  // happens before the values are read.
  downmixes_->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    ShowDownmix();
  };
  ShowDownmix();
}

// The handlers capture this, and the knobs are child widgets that go only in the QWidget
// destructor, after this class's members are gone. Clearing them keeps a late call from reaching a
// half-destroyed frame.
TDownMixFrm::~TDownMixFrm() {
  if (downmixes_) {
    downmixes_->FOnMultiSelect = nullptr;
    downmixes_->OnBeforeGUIUpdate = nullptr;
  }
  for (Qrbpotctrl::TQRBPotCtrl* knob : knobs_)
    if (knob) {
      knob->OnChange = nullptr;
      knob->OnGetValueStr = nullptr;
    }
}

Qrbpotctrl::TQRBPotCtrl* TDownMixFrm::Knob(std::int32_t tag) const {
  return tag > 0 && tag < static_cast<std::int32_t>(knobs_.size()) ? knobs_[static_cast<std::size_t>(tag)] : nullptr;
}

// Needs the list page's container to sit in the frame's layout; if it is not found there, the
// method returns before changing anything and detail_ stays null.
void TDownMixFrm::Arrange() {
  TPage& list = *PageOfKind(Qrbobjedit::kCtrlTypeDownmix);
  TPage& sources = *PageOfKind(Qrbobjedit::kCtrlTypeAudioSourceMC);
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  QWidget* besides = list.widget->parentWidget();
  if (!box || !besides || box->indexOf(besides) < 0) return;

  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("DownMixSides"));
  // replaceWidget hands back the layout item of the old widget, which the caller has to delete.
  // The widget itself lives on, as the list page inside it is still to be moved out.
  delete box->replaceWidget(besides, sides);

  auto* listGroup = new QGroupBox(QStringLiteral("Downmixes"), sides);
  listGroup->setObjectName(QStringLiteral("GroupBoxLVList"));
  auto* listLayout = new QVBoxLayout(listGroup);
  listLayout->setContentsMargins(4, 4, 4, 4);
  listLayout->addWidget(list.widget);
  list.tree->setObjectName(QStringLiteral("VSTDMX"));
  list.tree->header()->setFont(font());
  list.popup->setObjectName(QStringLiteral("DMXListPopup"));
  // The menu's items under the form's names and captions.
  struct {
    std::uint32_t action;
    const char* name;
    const char* caption;
  } items[] = {{1, "mnuAdd", "Add"}, {7, "mnuRemove", "Remove"}, {3, "COPY1", "COPY"},
               {4, "PASTE1", "PASTE"}, {5, "CUT1", "CUT"}};
  for (const auto& item : items)
    if (QAction* action = list.binder ? list.binder->ActionOf(item.action) : nullptr) {
      action->setObjectName(QString::fromLatin1(item.name));
      action->setText(QString::fromLatin1(item.caption));
      if (item.action == 7) action->setShortcut(QKeySequence(Qt::Key_Delete));
    }

  detail_ = new QGroupBox(QStringLiteral("Edit Downmix"), sides);
  detail_->setObjectName(QStringLiteral("GroupBoxLVDetail"));
  auto* grid = new QGridLayout(detail_);
  label_ = list.label;
  label_->setObjectName(QStringLiteral("DMXLabel"));
  label_->setMaxLength(kDownmixLabelLength);
  label_->setPlaceholderText(QString());
  if (auto* caption = list.widget->findChild<QLabel*>(QStringLiteral("LabelCaptionDownmixes"))) caption->hide();
  grid->addWidget(new QLabel(QStringLiteral("Label:"), detail_), 0, 0);
  grid->addWidget(label_, 0, 1, 1, 3);

  grid->addWidget(new QLabel(QStringLiteral("Mix Mode"), detail_), 1, 0);
  rbMixTotal_ = new QRadioButton(QStringLiteral("Left total/Right total"), detail_);
  rbMixTotal_->setObjectName(QStringLiteral("rbMixTotal"));
  rbMixLR_ = new QRadioButton(QStringLiteral("ITU 775-3 Downmix (mono compatible)"), detail_);
  rbMixLR_->setObjectName(QStringLiteral("rbMixLR"));
  grid->addWidget(rbMixTotal_, 1, 1, 1, 3);
  grid->addWidget(rbMixLR_, 2, 1, 1, 3);
  // Only a user's click applies a mode: the fill sets the buttons without signals.
  connect(rbMixTotal_, &QRadioButton::clicked, this, [this] { rbMixTotalClick(); });
  connect(rbMixLR_, &QRadioButton::clicked, this, [this] { rbMixLRClick(); });
  auto* note = new QLabel(QStringLiteral("Defaults: L/R 0 dB, Center -3 dB, LFE Off, Surround -3 dB"), detail_);
  note->setObjectName(QStringLiteral("LabelDefaults"));
  note->setEnabled(false);
  grid->addWidget(note, 3, 0, 1, 4);

  struct {
    std::int32_t tag;
    const char* name;
    const wchar_t* caption;
    int row;
    int column;
  } pots[] = {{kTagLFE, "PotLFE", L"LFE", 4, 0},
              {kTagSurround, "PotSurround", L"Surround", 4, 2},
              {kTagCenter, "PotCenter", L"Center", 5, 0},
              {kTagLR, "PotLR", L"Left/Right", 5, 2}};
  for (const auto& pot : pots) {
    auto* knob = new Qrbpotctrl::TQRBPotCtrl(detail_);
    knob->setObjectName(QString::fromLatin1(pot.name));
    knob->setProperty("Tag", pot.tag);
    knob->SetCaption(pot.caption);
    knob->SetUnits(L"dB");
    knob->SetScaling(2);
    knob->SetPotSize(20);
    knob->SetScalaSize(24);
    knob->SetPotX(110);
    knob->SetPotY(26);
    knob->SetValueFieldLength(80);
    knob->setFixedSize(240, 56);
    knob->OnChange = [this](Qrbpotctrl::TQRBPotCtrl* sender) { PotChange(sender); };
    knob->OnGetValueStr = [this](Qrbpotctrl::TQRBPotCtrl* sender, std::wstring& text) {
      const auto tag = static_cast<std::int32_t>(sender->property("Tag").toInt());
      // The lowest position is the largest attenuation and reads Off. Otherwise the position is
      // negated back to the stored value, -30 to 30, and formatted by the record; without a record
      // that step is skipped.
      if (sender->GetPosition() == sender->GetMin()) text = L"Off";
      else if (info_ && tag < info_->ParamCount)
        text = Qrbdspinfo_ns::FormatDSPParamValue(info_->Params[tag], -sender->GetPosition(), false, false);
      // A value of 0 scaled by a negative factor would read "-0.0 dB".
      if (text.size() > 1 && text[0] == L'-' && text.find_first_of(L"123456789") == std::wstring::npos)
        text.erase(0, 1);
    };
    knobs_[static_cast<std::size_t>(pot.tag)] = knob;
    grid->addWidget(knob, pot.row, pot.column, 1, 2);
  }

  sources.tree->setObjectName(QStringLiteral("VSTMultiChannel"));
  sources.tree->header()->setFont(font());
  if (auto* link = sources.widget->findChild<QWidget*>(QStringLiteral("AudioLinkDownmixSources"))) {
    link->setObjectName(QStringLiteral("MCAudioLink"));
    // The link's second text form: "(not assigned)" for a source without a signal.
    if (auto* audio = dynamic_cast<QRBSourceFrames::TQRBAudioLink*>(link)) audio->SetTextStyle(1);
  }
  if (!sources.buttons.empty()) {
    sources.buttons.front()->setText(QStringLiteral("Select ..."));
  }
  if (auto* caption = sources.widget->findChild<QLabel*>(QStringLiteral("LabelCaptionDownmixSources"))) caption->hide();
  sources.label->hide();
  grid->addWidget(sources.widget, 6, 0, 1, 4);
  grid->setRowStretch(6, 1);
  grid->setColumnStretch(3, 1);

  sides->addWidget(listGroup);
  sides->addWidget(detail_);
  // Index 0 is the list and 1 the detail box, so of 90 pixels of added width about 30 go to the
  // list and 60 to the detail.
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 2);
  // Both page widgets have new parents by now, so the container's deletion no longer takes them
  // with it.
  besides->hide();
  besides->deleteLater();
}

// Takes each knob's limits from its record, negated and swapped: a record from 0 to 100 gives
// positions from -100 to 0, so turning up means less attenuation. With no info_ the knobs keep
// their own limits.
void TDownMixFrm::SetKnobRanges() {
  if (!info_) return;
  for (std::int32_t tag = kTagSurround; tag <= kTagLR; ++tag) {
    Qrbpotctrl::TQRBPotCtrl* knob = Knob(tag);
    if (!knob || tag >= info_->ParamCount) continue;
    const Qrbdspinfo_ns::TDSPParamInfo& record = info_->Params[tag];
    // Set without a write: the knobs only report a user's turn.
    const bool was = showing_;
    showing_ = true;
    knob->SetMin(-record.Max);
    knob->SetMax(-record.Min);
    showing_ = was;
  }
}

void TDownMixFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  SetKnobRanges();
  ShowDownmix();
}

// Fills the detail box from the first selected downmix, or puts it into a disabled resting state
// when there is none. It does nothing while showing_ is set, so an update raised by its own fill
// cannot start it again.
void TDownMixFrm::ShowDownmix() {
  if (!downmixes_ || showing_ || !detail_) return;
  showing_ = true;
  Bo_ns::IQRBPropertyManager* properties = DownmixPropertiesOf(downmixes_->GetFirstSelected());
  // Enables or disables the box as a whole; the lines for Center and Surround at the end refine
  // that and so have to come later.
  SetControlsEnabled(detail_, properties != nullptr);
  // Only 1 means the total mix; another value counts as ITU, and without a downmix both flags are
  // false.
  const bool total = properties && properties->GetPropertyUInt32(L"TotalMix") == 1;
  const bool itu = properties && !total;
  {
    const QSignalBlocker blockTotal(rbMixTotal_);
    const QSignalBlocker blockITU(rbMixLR_);
    // Both clear needs the pair out of its exclusive group for a moment.
    rbMixTotal_->setAutoExclusive(false);
    rbMixLR_->setAutoExclusive(false);
    rbMixTotal_->setChecked(total);
    rbMixLR_->setChecked(itu);
    rbMixTotal_->setAutoExclusive(true);
    rbMixLR_->setAutoExclusive(true);
  }
  for (std::int32_t tag = kTagSurround; tag <= kTagLR; ++tag) {
    Qrbpotctrl::TQRBPotCtrl* knob = Knob(tag);
    if (!knob) continue;
    const auto value = properties ? static_cast<std::int32_t>(properties->GetPropertyUInt32(kDownmixPropertyOfTag[tag]))
                                  : kDownmixThreeDB;
    knob->SetPosition(-value);
    knob->update();
  }
  // Center and Surround are the ITU mix's own; in the total mix they show "-".
  for (std::int32_t tag : {kTagCenter, kTagSurround})
    if (Qrbpotctrl::TQRBPotCtrl* knob = Knob(tag)) {
      knob->SetEnabled(itu);
      knob->SetDisableHideValue(itu);
    }
  showing_ = false;
}

// Writes a turned knob back: position -30 becomes 30 under the property its tag names. The call is
// ignored while a fill runs, for a tag outside 1 to 4, and without a selected downmix.
void TDownMixFrm::PotChange(Qrbpotctrl::TQRBPotCtrl* knob) {
  if (showing_ || !downmixes_ || !knob) return;
  const auto tag = static_cast<std::int32_t>(knob->property("Tag").toInt());
  if (tag < kTagSurround || tag > kTagLR) return;
  Bo_ns::IQRBPropertyManager* properties = DownmixPropertiesOf(downmixes_->GetFirstSelected());
  const auto value = static_cast<std::uint32_t>(-knob->GetPosition());
  // A knob that leaves the focus reports its position again: an unchanged value is no edit.
  if (!properties || properties->GetPropertyUInt32(kDownmixPropertyOfTag[tag]) == value) return;
  downmixes_->SetProperty(value, kDownmixPropertyOfTag[tag], this, L"");
}

// Writes the two attenuations first and the mode last. Neither click touches LFE or LR.
void TDownMixFrm::rbMixTotalClick() {
  if (showing_ || !downmixes_ || !DownmixPropertiesOf(downmixes_->GetFirstSelected())) return;
  downmixes_->SetProperty(static_cast<std::uint32_t>(kDownmixThreeDB), L"Surround", this, L"");
  downmixes_->SetProperty(static_cast<std::uint32_t>(kDownmixThreeDB), L"Center", this, L"");
  downmixes_->SetProperty(static_cast<std::uint32_t>(1), L"TotalMix", this, L"");
}

// Changes the mode alone, so Surround and Center keep their stored values, which are 30 each right
// after a total mix click.
void TDownMixFrm::rbMixLRClick() {
  if (showing_ || !downmixes_ || !DownmixPropertiesOf(downmixes_->GetFirstSelected())) return;
  downmixes_->SetProperty(static_cast<std::uint32_t>(0), L"TotalMix", this, L"");
}

void RegisterDownMixFrame() {
  RegisterFrameClass(L"TDownMixFrm", [](QWidget* owner) -> TBaseFrame* { return new TDownMixFrm(owner); });
}

}  // namespace Mixplan
