/*
 * Builds the option pages of two device frames on a shared base that shows a device's name, number
 * and last change. InitFrame takes the current device and SelectObject a given one; both load it
 * into a property controller, and FillPage then reads the controller's first selected element back
 * into the controls. The same FillPage is chained to the controller's GUI updates, so later
 * changes show too. The clone frame adds a nested XML-defined frame that works on the same
 * controller, which makes the order of destruction matter.
 */
#include "Mixplan/CloneDeviceFrame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECLabelEditBinding.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/DevicePageSupport.h"
#include "Mixplan/XMLGUIFrm.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlDevice.h"
#include "QRBMPLogic/CtrlPropMan.h"

namespace Mixplan {

// The object names are parameters because each derived frame uses different ones for the same
// controls.
TDeviceCommonFrm::TDeviceCommonFrm(QWidget* owner, const char* nameEdit, const char* numberLabel,
                                   const char* nameLabel, const char* changedLabel)
    : TBaseFrame(owner) {
  Qrb_ctrls::RegisterLabelEditBinding();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  DevicePages = new QTabWidget(this);
  DevicePages->setObjectName(QStringLiteral("DevicePages"));
  layout->addWidget(DevicePages);
  Options = new QWidget(DevicePages);
  Options->setObjectName(QStringLiteral("Options"));
  DevicePages->addTab(Options, QStringLiteral("Options"));
  auto* page = new QVBoxLayout(Options);
  GroupBox1 = new QGroupBox(QStringLiteral("Common"), Options);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* grid = new QGridLayout(GroupBox1);
  auto row = [&](int at, const char* labelName, const QString& caption, const char* editName, bool readOnly) {
    auto* label = new QLabel(caption, GroupBox1);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* edit = new QLineEdit(GroupBox1);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setReadOnly(readOnly);
    grid->addWidget(label, at, 0);
    grid->addWidget(edit, at, 1);
    return edit;
  };
  NameEdit = row(0, nameLabel, QStringLiteral("Device Name:"), nameEdit, false);
  // QLineEdit applies this limit to setText as well, so a longer name is shown cut to 16
  // characters.
  NameEdit->setMaxLength(16);
  // This field and the next are read-only, as FillPage writes them and nothing here reads them
  // back.
  DeviceNumber = row(1, numberLabel, QStringLiteral("Device Number:"), "DeviceNumber", true);
  LastChanged = row(2, changedLabel, QStringLiteral("Last changed:"), "LastChanged", true);
  grid->setColumnStretch(1, 1);
  page->addWidget(GroupBox1);
  content_ = Options;

  // The cast gives null for a controller of another type. The page then exists without bindings,
  // and the methods below test controller_ before they use it.
  controller_ = dynamic_cast<Qrbobjedit::TEditControllerPropMan*>(
      MakeDeviceFrameController(this, Qrbobjedit::kCtrlTypePropMan, nullptr));
  if (!controller_) return;
  // Reported as the device controller, so that a rename here renews the device's captions.
  controller_->OnGetControllerTypeID = [](Qrbobjedit::IQRBEditController*, std::uint32_t& id) {
    id = Qrbobjedit::kCtrlTypeDevice;
    return true;
  };
  if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider())
    labels->SetControl(static_cast<QWidget*>(NameEdit));
  // Chained last, when the controls that FillPage writes to exist and the label provider knows the
  // name edit.
  ChainGUIUpdate(controller_, [this] { FillPage(); });
}

TDeviceCommonFrm::~TDeviceCommonFrm() {
  // The name edit is a child widget and lives on until Qt deletes it in the base destructor. The
  // label provider therefore lets go of it first, and the controller is released after that.
  BeforeDestruction();
  if (controller_)
    if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider()) labels->SetControl(nullptr);
  ReleaseDeviceFrameController(controller_);
  controller_ = nullptr;
}

void TDeviceCommonFrm::InitFrame() {
  DevicePages->setCurrentIndex(0);
  Mpd_ns::IBaseDevice* device = DeviceFrameCurrentDevice();
  // Without a current device the controller is given null, and FillPage then finds no properties
  // and leaves the controls as they are.
  Bo_ns::IBlockObject* block = device && device->AsMPO() ? device->AsMPO()->AsBO() : nullptr;
  ShowInController(controller_, block, block);
  FillPage();
}

// A null, an object that fails the block check or one that is not a device leaves the page on the
// device it already shows.
void TDeviceCommonFrm::SelectObject(Bo_ns::IBlockObject* object) {
  if (!object || !Bo_ns::IBlockObject::IsBlockObject(object, "TDeviceCommonFrm::SelectObject")) return;
  if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) {
    Bo_ns::IBlockObject* block = device->AsMPO() ? device->AsMPO()->AsBO() : nullptr;
    ShowInController(controller_, block, block);
    FillPage();
  }
}

void TDeviceCommonFrm::FillPage() {
  Bo_ns::IQRBEditObject* first = controller_ ? controller_->GetFirstSelected() : nullptr;
  auto* device = first ? dynamic_cast<Mpd_ns::IBaseDevice*>(first) : nullptr;
  Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  if (!properties) return;
  SetFrameCaption(DeviceFrameCaptionOf(device));
  // setText emits textChanged; with the signals blocked, filling the field does not look like an
  // edit to whoever listens.
  const QSignalBlocker block(NameEdit);
  Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider();
  const bool named = NameAlways() || properties->HasProperty(L"Name", false);
  // A GUI update can arrive while the user is typing. The stored name is written just when the
  // label provider reports no pending edit, so the typed text survives.
  if (named && (!labels || !labels->IsModified()))
    NameEdit->setText(QString::fromStdWString(properties->GetPropertyText(L"Name", nullptr, L"")));
  // The number is the ID of the device's block object, or 0 when it has none.
  DeviceNumber->setText(QString::number(object->AsBO() ? object->AsBO()->GetID() : 0));
  LastChanged->setText(DeviceLastChangeText(properties));
}

// ---- TCloneDeviceFrm

TCloneDeviceFrm::TCloneDeviceFrm(QWidget* owner)
    : TDeviceCommonFrm(owner, "Edit1", "Label6", "Label2", "Label3") {
  setObjectName(QStringLiteral("CloneDeviceFrm"));
  XMLFramePanel = new QWidget(PageContent());
  XMLFramePanel->setObjectName(QStringLiteral("XMLFramePanel"));
  auto* panel = new QVBoxLayout(XMLFramePanel);
  panel->setContentsMargins(0, 0, 0, 0);
  PageContent()->layout()->addWidget(XMLFramePanel);
  // The base class lays the page out with a QVBoxLayout, which this cast relies on. The stretch
  // gives the spare height to the XML panel and leaves the common group at its natural size.
  static_cast<QVBoxLayout*>(PageContent()->layout())->setStretchFactor(XMLFramePanel, 1);
  // The nested frame is built on the controller, so without one the panel stays empty and
  // xmlFrame_ stays null, which the other methods check.
  if (!controller_) return;
  xmlFrame_ = new TXMLGUIFrm(XMLFramePanel, L"", controller_);
  xmlFrame_->AfterConstruction();
  panel->addWidget(xmlFrame_);
}

TCloneDeviceFrm::~TCloneDeviceFrm() {
  BeforeDestruction();
  // The nested frame was built on controller_, which the base destructor releases after this one,
  // so it has to be freed here first.
  if (xmlFrame_) FreeFrame(xmlFrame_);
  xmlFrame_ = nullptr;
}

void TCloneDeviceFrm::InitFrame() {
  // The base loads the current device into the controller before the nested frame starts up on it.
  TDeviceCommonFrm::InitFrame();
  if (xmlFrame_) xmlFrame_->InitFrame();
}

void TCloneDeviceFrm::ExitFrame() {
  if (xmlFrame_) xmlFrame_->ExitFrame();
}

// After the common fields, the nested frame is pointed at the device's clone configuration. The
// definition name is set before the context object, so the object meets the right form. A device
// without such a configuration passes null, which drops the one shown before.
void TCloneDeviceFrm::FillPage() {
  TDeviceCommonFrm::FillPage();
  Bo_ns::IQRBEditObject* first = controller_ ? controller_->GetFirstSelected() : nullptr;
  auto* device = first ? dynamic_cast<Mpd_ns::IBaseDevice*>(first) : nullptr;
  if (!device || !xmlFrame_) return;
  xmlFrame_->SetGUIDefName(L"GUI_CLONEDEVICE_CFG");
  Mpd_ns::ICloneConfig* clone = device->GetCloneConfig();
  xmlFrame_->SetContextObject(clone ? clone->AsMPO() : nullptr, true);
}

// ---- TDummyDeviceFrm

TDummyDeviceFrm::TDummyDeviceFrm(QWidget* owner)
    : TDeviceCommonFrm(owner, "DeviceName", "Label4", "Label1", "Label5") {
  setObjectName(QStringLiteral("DummyDeviceFrm"));
  // No panel follows the common group here, so a stretch takes the spare height and keeps the
  // group at the top.
  if (auto* page = static_cast<QVBoxLayout*>(PageContent()->layout())) page->addStretch(1);
}

}  // namespace Mixplan
