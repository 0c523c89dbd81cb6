/*
 * Binds the child controls of a wizard page to a device's wizard data by their object names.
 * SetController comes first, as it takes the controller and the current device; BindControls then
 * connects buttons, links and check boxes and loads their state. A change by the user runs from
 * the control's handler through RunElementAction to the controller, after which the control is
 * read back from the wizard data. The shared updating flag keeps check boxes set by the program
 * from being written as if they had been clicked.
 */
#include "Mixplan/WizardFrms/MPWizardBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBLogicSources.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/CtrlWizard.h"
#include "QRBUtil/IQRBApp.h"

namespace Mixplan {

namespace {

// The updating flag for the length of a scope, cleared on every way out.
class TWizardPageUpdating {
 public:
  // The flag is not a counter: the end of an inner scope clears it for the outer one too. Code
  // that changes a box therefore opens its own scope right around the change, as ReadCheckBox does
  // within ReadCheckBoxes.
  explicit TWizardPageUpdating(std::uint8_t& flag) : flag_(flag) { flag_ = 1; }
  ~TWizardPageUpdating() { flag_ = 0; }
  TWizardPageUpdating(const TWizardPageUpdating&) = delete;
  TWizardPageUpdating& operator=(const TWizardPageUpdating&) = delete;

 private:
  std::uint8_t& flag_;
};

Qrbapp::IQRBEditorContainerProvider* WizardPageEditorProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

std::wstring WizardPageName(const QObject* control) {
  return control ? control->objectName().toStdWString() : std::wstring();
}

// The text before the first "_" of a name (the whole name without one).
std::wstring WizardTalkGroup(const std::wstring& name) {
  const std::size_t bar = name.find(L'_');
  return bar == std::wstring::npos ? name : name.substr(0, bar);
}

}  // namespace

TMPWizardBase::TMPWizardBase(QWidget* owner) : TBaseFrame(owner) { resize(304, 202); }

TMPWizardBase::~TMPWizardBase() {
  // The container's editors live on the page: they go before the page's children.
  editors_.reset();
}

// The prefix P and a control named A_TALK1 give P_A_TALK1. Reading and writing both use this id,
// so renaming a control in a page binds it to another element.
std::wstring TMPWizardBase::GetElementID(const QObject* control) {
  return GetElementPrefix() + L"_" + WizardPageName(control);
}

// Both pointers are cleared first, so a failure on the way leaves null and not the previous
// device. The block object is kept beside the device because it is what GetWizardData can test for
// being alive.
void TMPWizardBase::TakeCurrentDevice() {
  device_ = nullptr;
  deviceBlock_ = nullptr;
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  device_ = app ? app->GetCurrentDevice() : nullptr;
  Mpd_ns::IMPObject* object = device_ ? device_->AsMPO() : nullptr;
  deviceBlock_ = object ? object->AsBO() : nullptr;
}

Mpd_ns::IWizardData* TMPWizardBase::GetWizardData() {
  // The test comes before device_ is used. If the device has gone, the application's current one
  // takes its place, which may be another or none. A page that has no device does not look for one
  // here; that takes a new SetController.
  if (device_ && !Bo_ns::IBlockObject::IsBlockObject(deviceBlock_, "TMPWizardBase::GetWizardData"))
    TakeCurrentDevice();
  return device_ ? device_->GetWizardData() : nullptr;
}

std::uint8_t TMPWizardBase::SetController(Qrbobjedit::TEditControllerWizard* controller) {
  device_ = nullptr;
  deviceBlock_ = nullptr;
  controller_ = controller;
  if (controller_) {
    TakeCurrentDevice();
    // The container is made once, for the first controller that is not null, and reused by later
    // calls.
    if (!editors_) {
      editors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
          Qrbobjedit::kCtrlTypePropMan, GetEditorParent(), nullptr, WizardPageEditorProvider());
      if (QScrollArea* host = editors_->GetHostFrame()) host->hide();
    }
  }
  // PrepareEditors lets the page decide whether it wants the editors. If it declines, or the
  // controller is null, the container is switched off and hidden but kept for a later call.
  if (controller_ && editors_ && PrepareEditors(editors_.get())) {
    QWidget* parent = GetEditorParent();
    editors_->SetParentControl(parent);
    editors_->SetDataSource(controller_);
    // Activation comes after the parent and the data source, so the container already has both
    // when it becomes active.
    editors_->SetActive(true);
    if (QScrollArea* host = editors_->GetHostFrame()) {
      // The index test keeps the host from being added to the layout again when another controller
      // is set.
      if (parent && parent->layout() && parent->layout()->indexOf(host) < 0) parent->layout()->addWidget(host);
      host->show();
    }
  } else if (editors_) {
    editors_->SetActive(false);
    if (QScrollArea* host = editors_->GetHostFrame()) host->hide();
  }
  return 1;
}

// AfterBind runs last, so a derived page finds the controls connected and loaded.
void TMPWizardBase::BindControls() {
  BindButtons();
  BindLogicLinks();
  BindAudioLinks();
  ReadCheckBoxes();
  AfterBind();
}

void TMPWizardBase::BindButtons() {
  for (QPushButton* button : findChildren<QPushButton*>()) {
    // The null method drops whatever this page had connected to the button's click, so binding
    // again does not run ButtonClick twice. Click connections a derived page makes to itself are
    // dropped as well, unless made in AfterBind.
    disconnect(button, &QPushButton::clicked, this, nullptr);
    connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
  }
}

void TMPWizardBase::BindLogicLinks() {
  Mpd_ns::IWizardData* data = GetWizardData();
  for (auto* link : findChildren<QRBLogicFrame::TQRBLogicLink*>()) {
    link->OnIDChange = [this](QRBLogicFrame::TQRBLogicLink* sender) { LogicLinkChanged(sender); };
    // Without wizard data the link is set to null, so it does not go on showing an id of an
    // earlier device.
    link->SetLogicID(data ? data->GetLogicIDAtDefinition(GetElementID(link)) : nullptr);
  }
}

void TMPWizardBase::BindAudioLinks() {
  Mpd_ns::IWizardData* data = GetWizardData();
  for (auto* link : findChildren<QRBSourceFrames::TQRBAudioLink*>()) {
    link->OnIDChange = [this](QRBSourceFrames::TQRBAudioLink* sender) { AudioLinkChanged(sender); };
    link->SetAudioID(data ? data->GetAudioIDAtDefinition(GetElementID(link)) : nullptr);
  }
}

void TMPWizardBase::ReadCheckBoxes() {
  TWizardPageUpdating updating(updating_);
  for (QCheckBox* box : findChildren<QCheckBox*>()) ReadCheckBox(box);
}

void TMPWizardBase::ReadCheckBox(QCheckBox* box) {
  if (!box) return;
  TWizardPageUpdating updating(updating_);
  // A box changed by the program runs its handler as a click does; the flag keeps this one
  // from writing.
  disconnect(box, &QCheckBox::toggled, this, nullptr);
  connect(box, &QCheckBox::toggled, this, [this, box] { CheckBoxClick(box); });
  Mpd_ns::IWizardData* data = GetWizardData();
  // Without wizard data the box is shown unchecked.
  box->setChecked(data && data->IsLogicIDAtDefinition(GetElementID(box)));
}

void TMPWizardBase::CheckBoxClick(QCheckBox* box) {
  if (!box || updating_) return;
  const std::wstring name = WizardPageName(box);
  const std::size_t bar = name.find(L'_');
  // The group keeps its bar: A_CUETO gives A_ and the partner A_CUESPLIT, while A_CUESPLIT gives
  // the partner A_CUETO. A name without a bar has an empty group.
  const std::wstring group = bar == std::wstring::npos ? std::wstring() : name.substr(0, bar + 1);
  const std::wstring partnerName =
      group + (name.find(L"_CUESPLIT") != std::wstring::npos ? L"CUETO" : L"CUESPLIT");
  auto* partner = findChild<QCheckBox*>(QString::fromStdWString(partnerName));
  // A box named just CUESPLIT has no bar before the word and so finds itself as partner, which the
  // comparison with box rules out. When a box is switched on, its checked partner is switched off
  // and written first; the flag keeps that change from entering this handler again.
  if (partner && partner != box && partner->isChecked()) {
    TWizardPageUpdating updating(updating_);
    partner->setChecked(!box->isChecked());
    WriteCheckBox(partner);
  }
  WriteCheckBox(box);
  // Reading back makes the box show what the wizard data holds after the action, even if that is
  // not what was clicked.
  ReadCheckBox(box);
}

void TMPWizardBase::WriteCheckBox(QCheckBox* box) {
  if (!box) return;
  RunElementAction(kActionCheckBox, GetElementID(box), box->isChecked(), 0);
}

void TMPWizardBase::LogicLinkChanged(QRBLogicFrame::TQRBLogicLink* link) {
  if (!link) return;
  // An id just assigned goes before the one the link shows. With neither, the action is sent with
  // the number 0.
  Mpd_ns::ILogicID* id = link->GetAssignedID() ? link->GetAssignedID() : link->GetLogicID();
  const std::uint32_t value = id ? id->GetValue() : 0;
  bool assigned = id && id->IsAssigned();
  RunElementAction(kActionLogicLink, GetElementID(link), false, value);
  const std::wstring name = WizardPageName(link);
  // For A_TALK2 the number is 2 and the group A, so the boxes A_TALK2_DIM1 and A_TALK2_DIM2 are
  // cleared. Just the last character is read as the number.
  if (!name.empty() && name.back() >= L'0' && name.back() <= L'9') {
    const int number = name.back() - L'0';
    const std::wstring group = WizardTalkGroup(name);
    for (int dim = 1; dim <= 2; ++dim) {
      const QString boxName = QString::fromStdWString(group) +
                              QStringLiteral("_TALK%1_DIM%2").arg(number).arg(dim);
      auto* box = findChild<QCheckBox*>(boxName);
      // The updating flag is not set here, so the toggled signal reaches CheckBoxClick and the
      // cleared state is written too.
      if (box && box->isChecked()) box->setChecked(false);
    }
  }
  // The field shows what the wizard data holds now.
  if (Mpd_ns::IWizardData* data = GetWizardData()) {
    link->SetLogicID(data->GetLogicIDAtDefinition(GetElementID(link)));
    // The state computed before the action is replaced by what the data now holds; it stands just
    // when there is no wizard data.
    assigned = link->GetLogicID() && link->GetLogicID()->IsAssigned();
  }
  ColourLink(link, assigned);
  AfterLogicLinkChanged(link);
}

void TMPWizardBase::AudioLinkChanged(QRBSourceFrames::TQRBAudioLink* link) {
  if (!link) return;
  // As with logic links, the pending id goes before the one shown, and 0 is sent when there is
  // neither.
  Mpd_ns::IAudioID* id = link->GetPendingID() ? link->GetPendingID() : link->GetAudioID();
  const std::uint32_t value = id ? id->GetValue() : 0;
  bool assigned = id && id->IsAssigned();
  RunElementAction(kActionAudioLink, GetElementID(link), false, value);
  if (Mpd_ns::IWizardData* data = GetWizardData()) {
    link->SetAudioID(data->GetAudioIDAtDefinition(GetElementID(link)));
    assigned = link->GetAudioID() && link->GetAudioID()->IsAssigned();
  }
  ColourLink(link, assigned);
  AfterAudioLinkChanged(link);
}

void TMPWizardBase::ButtonClick(QAbstractButton* button) {
  QWidget* link = FindLinkForButton(button);
  // GetWizardData is called first for a second reason: it may replace a device that has gone, and
  // device_ is used right after. A button without a link matches neither cast below and does
  // nothing.
  if (!GetWizardData() && !device_) return;
  Mpd_ns::IMPObject* device = device_ ? device_->AsMPO() : nullptr;
  if (auto* logic = qobject_cast<QRBLogicFrame::TQRBLogicLink*>(link)) {
    QRBLogicFrame::TQRBLogicFrame* picker = GetLogicSourceFrame();
    if (!picker || !device) return;
    picker->SetupFromObject(device, logic, logic->GetLogicID());
    picker->ShowPopupForm();
  } else if (auto* audio = qobject_cast<QRBSourceFrames::TQRBAudioLink*>(link)) {
    QRBSourceFrames::TQRBAudioFrm* picker = GetAudioSourceFrame();
    if (!picker || !device) return;
    picker->SetupFromObject(device, audio, audio->GetAudioID());
    picker->ShowPopupForm();
  }
}

void TMPWizardBase::RunElementAction(std::uint32_t action, const std::wstring& element, bool flag,
                                     std::uint32_t number) {
  if (!controller_) return;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters =
      controller_->CreateActionParams(action, nullptr, false, true);
  if (!parameters) return;
  parameters->SetParam(L"ElementID", element);
  // The type of Value depends on the action: a check box sends the flag and ignores the number,
  // the link actions send the number and ignore the flag.
  if (action == kActionCheckBox) parameters->SetParam(L"Value", flag);
  else parameters->SetParam(L"Value", number);
  controller_->ExecuteAction(action, parameters);
}

void TMPWizardBase::ColourLink(QWidget* link, bool assigned) {
  // The link's own palette is copied and one role changed, so its other colours stay. The new
  // colour is taken from the application palette at this moment: the button colour for an assigned
  // link, the tool tip background for an unassigned one.
  QPalette palette = link->palette();
  palette.setColor(QPalette::Base, QApplication::palette().color(assigned ? QPalette::Button
                                                                          : QPalette::ToolTipBase));
  link->setPalette(palette);
  link->setAutoFillBackground(true);
}

}  // namespace Mixplan
