/*
 * Hosts the wizard's pages under a tab bar and picks the set of pages from the current device.
 * PageSetOf reduces the device to a set number, GetSubFrames turns that number into a page list,
 * and InitFrame has the sub-frame manager rebuild when the number changes. The page being
 * activated receives this frame's controller and loses it again on deactivation, so the pages
 * share one controller.
 */
#include "Mixplan/WizardFrms/WizardFrm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/WizardFrms/MPWizardBase.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mixplan {

namespace {

// One tab. The frameClass text is the lookup key for FindFrameClass and must equal the name the
// page was registered under.
struct TWizardPageEntry {
  const wchar_t* caption;
  const wchar_t* frameClass;
};

// The pages of wizard modes 1 and 2, in tab order.
const TWizardPageEntry kWizardPages[] = {
    {L"Hardware", L"TWizMPHardwareFrm"},
    {L"System Settings", L"TWizMPSysSettingsFrm"},
    {L"I/O Settings", L"TWizMPIOConfigFrm"},
    {L"Console", L"TWizMPConsoleFrm"},
    {L"Channel Assigment", L"TWizMPChAssignFrm"},
    {L"Monitoring", L"TWizMPMonitoringFrm"},
    {L"Buses", L"TWizMPTalkbackFrm"},
    {L"On Air Switch", L"TWizTXSwitchFrm"},
    {L"Authorisation", L"TWizMPAuthFrm"},
};

// Null when there is no application object or no current device; PageSetOf treats both as "no
// device".
Mpd_ns::IBaseDevice* WizardCurrentDevice() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->GetCurrentDevice() : nullptr;
}

}  // namespace

TWizardFrm::TWizardFrm(QWidget* owner)
    : TBaseFrame(owner), controller_(GetECContainer(), &init_) {
  resize(740, 464);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  wizardTabs_ = new QTabBar(this);
  wizardTabs_->setObjectName(QStringLiteral("WizardTabs"));
  wizardTabs_->setExpanding(false);
  wizardTabs_->setDocumentMode(true);
  wizardTabs_->setDrawBase(false);
  wizardTabs_->setFixedHeight(30);
  layout->addWidget(wizardTabs_);
  mainPanel_ = new QWidget(this);
  mainPanel_->setObjectName(QStringLiteral("WMainPanel"));
  layout->addWidget(mainPanel_, 1);
  panelHelp_ = new QWidget(this);
  panelHelp_->setObjectName(QStringLiteral("PanelHelp"));
  panelHelp_->setFixedHeight(32);
  auto* help = new QHBoxLayout(panelHelp_);
  help->setContentsMargins(3, 3, 3, 3);
  image1_ = new QLabel(panelHelp_);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setFixedSize(32, 32);
  image1_->setScaledContents(true);
  help->addWidget(image1_);
  scrollBox1_ = new QScrollArea(panelHelp_);
  scrollBox1_->setObjectName(QStringLiteral("ScrollBox1"));
  scrollBox1_->setFrameShape(QFrame::NoFrame);
  scrollBox1_->setWidgetResizable(true);
  auto* hintHolder = new QWidget;
  auto* hintLayout = new QVBoxLayout(hintHolder);
  hintLayout->setContentsMargins(0, 0, 0, 0);
  hintLayout->addStretch(1);
  helperTextEditor_ = new QLineEdit(hintHolder);
  helperTextEditor_->setObjectName(QStringLiteral("HelperTextEditor"));
  helperTextEditor_->setFrame(false);
  helperTextEditor_->setReadOnly(true);
  // Gives the read-only field the button colour as background, so that it blends into the panel
  // instead of looking editable.
  QPalette palette = helperTextEditor_->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  helperTextEditor_->setPalette(palette);
  hintLayout->addWidget(helperTextEditor_);
  scrollBox1_->setWidget(hintHolder);
  help->addWidget(scrollBox1_, 1);
  layout->addWidget(panelHelp_);
  // The page set is decided from the device current now; InitFrame builds it again when a
  // later device needs another.
  manager_ = std::make_unique<TSubFrameManager>(this, L"Wizard", wizardTabs_, mainPanel_);
  // Remembered so that InitFrame can tell whether the set has changed since.
  pageSet_ = PageSetOf(WizardCurrentDevice());
  panelHelp_->hide();
}

TWizardFrm::~TWizardFrm() {
  // The page goes before the controller it holds.
  manager_.reset();
}

// Returns 2 without a device (the information page), 1 for wizard modes 1 and 2 (the full page
// list) and 0 for the rest (no pages). A device with WizMode 2 gives 1, one with WizMode 3 gives
// 0; a device without a property manager counts as mode 0 and also gives 0.
std::int32_t TWizardFrm::PageSetOf(Mpd_ns::IBaseDevice* device) {
  if (!device) return 2;
  Mpd_ns::IMPObject* object = device->AsMPO();
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  const std::uint8_t mode = properties ? properties->GetPropertyUInt8(L"WizMode", true) : 0;
  return mode == 1 || mode == 2 ? 1 : 0;
}

// Works out the set from the current device again instead of reading pageSet_. For set 0 nothing
// is added to the list.
void TWizardFrm::GetSubFrames(Bo_ns::TObjectsList& list) {
  const std::int32_t set = PageSetOf(WizardCurrentDevice());
  if (set == 1) {
    for (const TWizardPageEntry& page : kWizardPages)
      list.Add(Bo_ns::TListObject(static_cast<Qrbapp::FrameClass*>(FindFrameClass(page.frameClass)),
                                  0, page.caption));
  } else if (set == 2) {
    list.Add(Bo_ns::TListObject(static_cast<Qrbapp::FrameClass*>(FindFrameClass(L"TWizInfoFrame")), 0,
                                L"Information"));
  }
}

// Compares sets, not devices: changing from a mode 1 device to a mode 2 device keeps the existing
// pages, since both are set 1, while losing the device moves to set 2 and rebuilds. The caption is
// renewed each time either way.
void TWizardFrm::InitFrame() {
  device_ = WizardCurrentDevice();
  const std::int32_t set = PageSetOf(device_);
  if (set != pageSet_) {
    pageSet_ = set;
    manager_->Rebuild();
  }
  // Stays empty without a device. Otherwise it is the type text followed by the description in
  // quotes, as in Type "Name"; a device without an object shows empty quotes.
  std::wstring caption;
  if (device_) {
    Mpd_ns::IMPObject* object = device_->AsMPO();
    caption = device_->GetDeviceTypeText() + L" \"" + (object ? object->GetDescription(0) : std::wstring()) +
              L"\"";
  }
  SetFrameCaption(caption);
}

QWidget* TWizardFrm::GetHintControl() { return helperTextEditor_; }

// A frame that does not implement IMPWizardFrame is left alone, as is a null frame, for which the
// cast gives null.
void TWizardFrm::ActivateSubFrame(TBaseFrame* frame) {
  if (auto* page = dynamic_cast<IMPWizardFrame*>(frame)) page->SetController(&controller_);
}

// Takes the controller away before disabling the frame, so DisableFrame runs on a page that has
// already been told to let go of it. Frames that are not wizard pages are only disabled.
void TWizardFrm::DeactivateSubFrame(TBaseFrame* frame) {
  if (!frame) return;
  if (auto* page = dynamic_cast<IMPWizardFrame*>(frame)) page->SetController(nullptr);
  frame->DisableFrame();
}

// A page of fixed text without controls to bind; GetSubFrames lists it as the single tab when
// there is no current device.
TWizInfoFrame::TWizInfoFrame(QWidget* owner) : TBaseFrame(owner) {
  resize(513, 297);
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("GroupBox1"));
  auto* texts = new QVBoxLayout(group);
  auto* label1 = new QLabel(
      QStringLiteral("This Mixplan does currently not support CA / CV Wizard-based devices."), group);
  label1->setObjectName(QStringLiteral("Label1"));
  QFont bold = label1->font();
  bold.setBold(true);
  bold.setPointSize(10);
  label1->setFont(bold);
  texts->addWidget(label1);
  auto* label2 = new QLabel(QStringLiteral("The feature will be reenabled with later versions."), group);
  label2->setObjectName(QStringLiteral("Label2"));
  texts->addWidget(label2);
  layout->addWidget(group);
  layout->addStretch(1);
}

// Has to run before GetSubFrames looks up "TWizInfoFrame"; the string there and the one here must
// stay the same.
void RegisterWizardFrames() {
  RegisterFrameClass<TWizardFrm>(L"TWizardFrm");
  RegisterFrameClass<TWizInfoFrame>(L"TWizInfoFrame");
}

}  // namespace Mixplan
