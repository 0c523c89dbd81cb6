/*
 * Edits the sample rate and the two sync sources of the current audio system's DSP frame.
 * InitFrame, the controller's callbacks and a timer all lead to FillControls, which reads the
 * stored values and redraws every control. User input takes the opposite path: a click or a list
 * choice goes to a small handler that writes one property through controller_. The last fitting
 * state drawn is kept in shownFittingState_, so the timer can tell when the lists need another
 * fill. The widgets must exist before the first fill, because FillControls uses them unchecked.
 */
#include "Mixplan/SynchronisationNetFrm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/QRBMPControls/QRBMpCtrls/GuiUpdate.h"
#include "Mixplan/DevicePageSupport.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFrame.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlPropMan.h"

namespace Mixplan {

namespace {

// One row ties a source list and the property storing its choice to the widgets that show them.
// Pointers to members let the constructor, FillControls and cbSyncSourcesSelect share one loop
// body.
struct TSyncSourceEntry {
  const wchar_t* listName;
  const wchar_t* property;
  QComboBox* TSynchronisationNetFrm::*box;
  QWidget* TSynchronisationNetFrm::*panel;
};

// List names count from 0 and properties from 1. Row order also matters to the constructor, which
// derives object names and captions from the index, so a new row needs a caption there too.
constexpr TSyncSourceEntry kSyncSources[] = {
    {L"SYNC_SOURCE0", L"SyncSource1", &TSynchronisationNetFrm::cbSyncSources1, &TSynchronisationNetFrm::Panel2},
    {L"SYNC_SOURCE1", L"SyncSource2", &TSynchronisationNetFrm::cbSyncSources2, &TSynchronisationNetFrm::Panel3},
};

// A null frame, or one without an IMPObject, gives null, which the callers turn into fitting state
// -1.
Mpd_ns::IBaseDevice* SyncDeviceOf(Mpd_ns::IDSPFrame* frame) {
  Mpd_ns::IMPObject* object = frame ? frame->AsMPO() : nullptr;
  return object ? object->GetDevice() : nullptr;
}

}  // namespace

TSynchronisationNetFrm::TSynchronisationNetFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("SynchronisationNetFrm"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  resize(641, 348);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);

  Panel6 = new QWidget(this);
  Panel6->setObjectName(QStringLiteral("Panel6"));
  auto* hint = new QHBoxLayout(Panel6);
  hint->setContentsMargins(2, 2, 2, 2);
  auto* image = new QLabel(Panel6);
  image->setObjectName(QStringLiteral("Image1"));
  image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
  hint->addWidget(image);
  HintLabel = new QLabel(
      QStringLiteral("Hardware design must be completed before the sync sources  can be enumerated"), Panel6);
  HintLabel->setObjectName(QStringLiteral("Label1"));
  HintLabel->setWordWrap(true);
  hint->addWidget(HintLabel, 1);
  layout->addWidget(Panel6);

  GroupBox1 = new QGroupBox(QStringLiteral("Synchronisation"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* rates = new QHBoxLayout(GroupBox1);
  KHz48 = new QRadioButton(QStringLiteral("48 KHz"), GroupBox1);
  KHz48->setObjectName(QStringLiteral("KHz48"));
  KHz44_1 = new QRadioButton(QStringLiteral("44.1 KHz"), GroupBox1);
  KHz44_1->setObjectName(QStringLiteral("KHz44_1"));
  rates->addWidget(KHz48);
  rates->addWidget(KHz44_1);
  rates->addStretch(1);
  layout->addWidget(GroupBox1);

  const char* captions[] = {"Sync Source", "Sync Source 2"};
  for (std::size_t i = 0; i < std::size(kSyncSources); ++i) {
    auto* panel = new QWidget(this);
    // Row 0 becomes "Panel2" with "cbSyncSources1", row 1 "Panel3" with "cbSyncSources2", matching
    // the member names.
    panel->setObjectName(QStringLiteral("Panel%1").arg(i + 2));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QString::fromLatin1(captions[i]), panel);
    label->setObjectName(QStringLiteral("LabelSyncSource%1").arg(i + 1));
    label->setMinimumWidth(90);
    row->addWidget(label);
    auto* box = new QComboBox(panel);
    box->setObjectName(QStringLiteral("cbSyncSources%1").arg(i + 1));
    // Shows while the current index is -1, so for an empty list and also for a stored source that
    // the list does not hold.
    box->setPlaceholderText(QStringLiteral("(not available - Check \"Hardware\")"));
    box->setMinimumWidth(260);
    row->addWidget(box, 1);
    // Fills the members the table points to; until this has run for both rows, FillControls would
    // meet null widgets.
    this->*kSyncSources[i].panel = panel;
    this->*kSyncSources[i].box = box;
    layout->addWidget(panel);
    // The user's choice only: a fill selects with the signals blocked.
    connect(box, &QComboBox::activated, this, [this, box](int) { cbSyncSourcesSelect(box); });
  }
  layout->addStretch(1);
  // Radio buttons write on the user's click only.
  connect(KHz48, &QRadioButton::clicked, this, [this] { KHz48Click(); });
  connect(KHz44_1, &QRadioButton::clicked, this, [this] { KHz44_1Click(); });

  controller_ = new Qrbobjedit::TEditControllerPropMan(GetECContainer(), nullptr);
  controller_->Initialize();
  if (Qrbobjedit::IQRBEC_Container* container = GetECContainer()) container->OnControllerCreated(controller_);
  // The context is looked up at each request, so it follows a change of the current audio system.
  // Returning false tells the controller there is none.
  controller_->OnGetContext = [](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                 Bo_ns::IBlockObject*& out) {
    Mpd_ns::IDSPFrame* frame = CurrentDSPFrame();
    out = frame && frame->AsMPO() ? frame->AsMPO()->AsBO() : nullptr;
    return out != nullptr;
  };
  // With several objects selected the first one decides. An empty selection, or a first object
  // that is no DSP frame, ends as null and shows the defaults.
  controller_->FOnMultiSelect = [this](const Bo_ns::TObjectsList& selected) {
    Bo_ns::IBlockObject* first = selected.Count() > 0 ? selected.GetItemConst(0).GetBlockObject() : nullptr;
    FillControls(first ? dynamic_cast<Mpd_ns::IDSPFrame*>(first) : nullptr);
  };
  ChainGUIUpdate(controller_, [this] {
    Bo_ns::IQRBEditObject* first = controller_->GetSelectedCount() > 0 ? controller_->GetFirstSelected() : nullptr;
    FillControls(first ? dynamic_cast<Mpd_ns::IDSPFrame*>(first) : nullptr);
  });
  // Puts the page in its defined empty state before any context is known: 48 kHz checked, both
  // lists empty and disabled.
  FillControls(nullptr);
  fittingWatch_ = new QTimer(this);
  fittingWatch_->setInterval(250);
  // A hidden page skips the check without losing a change, since shownFittingState_ stays old and
  // the first tick after showing still sees the difference. A running fitting is passed over, so
  // the lists are not refilled until it has an outcome.
  connect(fittingWatch_, &QTimer::timeout, this, [this] {
    if (!isVisible()) return;
    Mpd_ns::IDSPFrame* frame = CurrentDSPFrame();
    Mpd_ns::IBaseDevice* device = SyncDeviceOf(frame);
    const std::int32_t state = device ? device->GetFittingState() : -1;
    if (state != shownFittingState_ && state != Mpd_ns::FITSTATE_RUNNING) FillControls(frame);
  });
  fittingWatch_->start();
}

// The timer stops first so that no tick reaches a half-destroyed page. Both callbacks are cleared
// before the controller is released, because FOnMultiSelect captures this page.
TSynchronisationNetFrm::~TSynchronisationNetFrm() {
  if (fittingWatch_) fittingWatch_->stop();
  BeforeDestruction();
  if (controller_) {
    controller_->OnGetContext = nullptr;
    controller_->FOnMultiSelect = nullptr;
    ReleaseDeviceFrameController(controller_);
    controller_ = nullptr;
  }
}

Mpd_ns::IDSPFrame* TSynchronisationNetFrm::CurrentDSPFrame() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Bo_ns::IBlockObject* current = app ? app->GetCurrentObject(1) : nullptr;
  // The IAudio cast is purely a type check; the device is reached through IMPObject.
  if (!current || !dynamic_cast<Mpd_ns::IAudio*>(current)) return nullptr;
  auto* object = dynamic_cast<Mpd_ns::IMPObject*>(current);
  Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
  Mpd_ns::IMPObject* frame = device ? device->GetDSPFrame() : nullptr;
  return frame ? dynamic_cast<Mpd_ns::IDSPFrame*>(frame) : nullptr;
}

void TSynchronisationNetFrm::InitFrame() {
  Mpd_ns::IDSPFrame* frame = CurrentDSPFrame();
  Bo_ns::IBlockObject* context = frame && frame->AsMPO() ? frame->AsMPO()->AsBO() : nullptr;
  // The DSP frame itself serves as both context arguments; without one, null is passed and the
  // fill below shows the defaults.
  ShowInController(controller_, context, context);
  FillControls(frame);
}

void TSynchronisationNetFrm::FillControls(Mpd_ns::IDSPFrame* frame) {
  Bo_ns::IQRBPropertyManager* values = frame && frame->AsMPO() ? frame->AsMPO()->AsPM() : nullptr;
  {
    // Any nonzero value counts as 44.1 kHz; a missing frame counts as 48 kHz.
    const bool at44 = values && values->GetPropertyInt32(L"Sync44kHz") != 0;
    const QSignalBlocker block48(KHz48);
    const QSignalBlocker block44(KHz44_1);
    KHz48->setChecked(!at44);
    KHz44_1->setChecked(at44);
  }
  // While the hardware design is not complete the sources cannot be enumerated: the hint
  // shows and both lists stay empty and off; the rate stays editable.
  Mpd_ns::IBaseDevice* device = SyncDeviceOf(frame);
  // Recorded on every fill, whoever asked for it, so the timer compares against what is really on
  // screen.
  shownFittingState_ = device ? device->GetFittingState() : -1;
  const bool unfitted = shownFittingState_ == Mpd_ns::FITSTATE_FAILED;
  for (const TSyncSourceEntry& entry : kSyncSources) {
    QComboBox* box = this->*entry.box;
    Bo_ns::TObjectsList list;
    if (frame && !unfitted) frame->GetSyncSourceList(entry.listName, &list);
    const QSignalBlocker block(box);
    box->clear();
    Mp_ctrls::FillStringsFromList(box, list, 0, std::wstring(), 0);
    // The stored value is matched against the item data, not the position, and the first match
    // wins. With item data 0, 3 and 7, a stored 3 selects index 1, while a stored 5 leaves -1,
    // which clears whatever the fill had selected.
    int index = -1;
    if (values) {
      const std::int32_t stored = values->GetPropertyInt32(entry.property);
      for (int i = 0; i < box->count() && index < 0; ++i)
        if (box->itemData(i).toInt() == stored) index = i;
    }
    box->setCurrentIndex(index);
    // Disabling the panel greys the caption together with its list.
    SetControlsEnabled(this->*entry.panel, box->count() > 0);
  }
  Panel6->setVisible(unfitted);
  // Acts when the hint is not the layout's first item; it is taken out before being inserted so
  // that the layout does not hold it twice.
  if (auto* box = qobject_cast<QVBoxLayout*>(layout()); box && box->indexOf(Panel6) != 0) {
    box->removeWidget(Panel6);
    box->insertWidget(0, Panel6);
  }
}

// Writes 0, which FillControls reads back as 48 kHz; KHz44_1Click writes 1 to the same property.
void TSynchronisationNetFrm::KHz48Click() {
  if (controller_) controller_->SetProperty<std::int32_t>(0, L"Sync44kHz", KHz48);
}

void TSynchronisationNetFrm::KHz44_1Click() {
  if (controller_) controller_->SetProperty<std::int32_t>(1, L"Sync44kHz", KHz44_1);
}

void TSynchronisationNetFrm::cbSyncSourcesSelect(QComboBox* sender) {
  // Without a current item the data would convert to 0 and be stored as if it were a chosen
  // source.
  if (!controller_ || !sender || sender->currentIndex() < 0) return;
  // The sending box identifies its row and thus the property; the item data written is the same
  // value FillControls later searches for.
  for (const TSyncSourceEntry& entry : kSyncSources)
    if (this->*entry.box == sender)
      controller_->SetProperty<std::int32_t>(sender->currentData().toInt(), entry.property, sender);
}

// The registered name is a plain string, so renaming the class does not change it.
void RegisterSynchronisationFrame() { RegisterFrameClass<TSynchronisationNetFrm>(L"TSynchronisationNetFrm"); }

}  // namespace Mixplan
