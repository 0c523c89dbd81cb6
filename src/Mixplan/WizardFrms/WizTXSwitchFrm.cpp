/*
 * Builds the page's widgets in the constructor, with the link fields and select buttons taken from
 * one table, and binds them to the wizard data when the page is shown. InitFrame rereads the
 * project values, sets the picture and ends in Refresh, which binds and colours the links and then
 * feeds the property editors in Panel3. Those editors work through the page's own controller,
 * which gets its context, undo manager and selection in that order before its display is updated.
 * Without wizard data, Refresh stops after the links.
 */
#include "Mixplan/WizardFrms/WizTXSwitchFrm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/WizardFrms/WizMPMonitoringFrm.h"
#include "Mixplan/WizardFrms/WizMPTalkbackFrm.h"
#include "Mixplan/WizardFrms/WizardPageParts.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBUtil/IQRBApp.h"

namespace Mixplan {

namespace {

// One link field. The name is the object name of the link widget and, with "btn_" in front, that
// of its select button, so the constructor and FindLinkForButton have to agree on it.
struct TTXLink {
  const char* name;
  const char* caption;
  const char* hint;
  bool logic;
};

// The order matters: the constructor takes entries 0 to 5 as audio links and 6 and 7 as conditions
// by index, so a new entry in the middle would shift both loops.
const TTXLink kTXLinks[] = {
    {"SOURCE1L", "Source 1 L", "STR_TXSWITCH_SOURCE1L", false},
    {"SOURCE1R", "Source 1 R", "STR_TXSWITCH_SOURCE1R", false},
    {"SOURCE2L", "Source 2 L", "STR_TXSWITCH_SOURCE2L", false},
    {"SOURCE2R", "Source 2 R", "STR_TXSWITCH_SOURCE2R", false},
    {"SOURCE3L", "Source 3 L", "STR_TXSWITCH_SOURCE3L", false},
    {"SOURCE3R", "Source 3 R", "STR_TXSWITCH_SOURCE3R", false},
    {"SOURCE2Cond", "", "STR_TXSWITCH_COND2", true},
    {"SOURCE3Cond", "", "STR_TXSWITCH_COND3", true},
};

// Null without an application object; the constructor hands the result on unchecked.
Qrbapp::IQRBEditorContainerProvider* TXEditorProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

// The switch: three stereo inputs, the switch's contacts and the output, black on white.
QPixmap TXSwitchPicture() {
  QPixmap picture(160, 150);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  // Heights of the three inputs. Their contacts are circles of radius 4 around x = 74, so the
  // wires stop at 70 and the switch arm starts at 78; the output contact at 126 likewise spans 122
  // to 130. The middle input and the output share the height 75.
  const int inputs[] = {25, 75, 125};
  for (int y : inputs) {
    painter.drawLine(0, y, 70, y);
    painter.drawEllipse(QPoint(74, y), 4, 4);
  }
  painter.drawEllipse(QPoint(126, 75), 4, 4);
  painter.drawLine(78, 25, 122, 73);
  painter.drawLine(130, 75, 160, 75);
  // The dashed control line starts at the arm's midpoint: halfway from x = 78 to 122 is 100, where
  // the arm, going from 25 to 73, is at height 49.
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.drawLine(100, 50, 100, 140);
  return picture;
}

}  // namespace

// The controller receives the address of init_, so init_ must stay declared before ownController_
// in the class. The body builds the link grid first and creates the editor container last, once
// its host Panel3 exists.
TWizTXSwitchFrm::TWizTXSwitchFrm(QWidget* owner)
    : TMPWizardBase(owner), ownController_(GetECContainer(), &init_) {
  resize(640, 520);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* panel1 = new QWidget(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panel1Layout = new QVBoxLayout(panel1);
  panel1Layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(panel1);
  group->setObjectName(QStringLiteral("GroupBox1"));
  auto* groupLayout = new QVBoxLayout(group);
  auto* scroll = new QScrollArea(group);
  scroll->setObjectName(QStringLiteral("ScrollBox1"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // Created without a parent; the scroll area takes ownership in setWidget below.
  auto* panel2 = new QWidget;
  panel2->setObjectName(QStringLiteral("Panel2"));
  auto* grid = new QGridLayout(panel2);
  grid->setHorizontalSpacing(6);
  auto* title = new QLabel(QStringLiteral("On Air Switch"), panel2);
  title->setObjectName(QStringLiteral("Label11"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  grid->addWidget(title, 0, 0, 1, 4);
  const char* const labelNames[] = {"Label5", "Label8", "Label6", "Label7", "Label9", "Label10"};
  // Row 0 holds the title, so link i sits in row 1 + i: SOURCE2L (i = 2) in row 3 and SOURCE3L (i
  // = 4) in row 5.
  for (int i = 0; i < 6; ++i) {
    const TTXLink& entry = kTXLinks[i];
    auto* caption = new QLabel(QString::fromLatin1(entry.caption), panel2);
    caption->setObjectName(QString::fromLatin1(labelNames[i]));
    grid->addWidget(caption, 1 + i, 0);
    auto* link = WizardAudioLink(panel2, QString::fromLatin1(entry.name), entry.hint);
    auto* button = WizardSelectButton(panel2, QStringLiteral("btn_") + QString::fromLatin1(entry.name), "");
    grid->addWidget(WizardLinkPair(panel2, link, button), 1 + i, 1);
  }
  // The conditions of sources 2 and 3: "= 0" keeps source 1, "= 1 :" switches to the source.
  const char* const conditionLabels[][2] = {{"Label1", "Label3"}, {"Label2", "Label4"}};
  for (int i = 0; i < 2; ++i) {
    const TTXLink& entry = kTXLinks[6 + i];
    // Gives rows 3 and 5, level with the left links of sources 2 and 3, so each condition stands
    // beside the source it switches in.
    const int row = 3 + i * 2;
    auto* off = new QLabel(QStringLiteral("= 0"), panel2);
    off->setObjectName(QString::fromLatin1(conditionLabels[i][0]));
    auto* on = new QLabel(QStringLiteral("= 1 :"), panel2);
    on->setObjectName(QString::fromLatin1(conditionLabels[i][1]));
    auto* link = WizardLogicLink(panel2, QString::fromLatin1(entry.name), entry.hint);
    auto* button = WizardSelectButton(panel2, QStringLiteral("btn_") + QString::fromLatin1(entry.name), "");
    grid->addWidget(WizardLinkPair(panel2, link, button), row, 2);
    auto* states = new QWidget(panel2);
    auto* stateLayout = new QVBoxLayout(states);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    stateLayout->addWidget(off);
    stateLayout->addWidget(on);
    grid->addWidget(states, row, 3);
  }
  Image1 = new QLabel(panel2);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(160, 150);
  // Spans the six link rows in the column to the right of the state labels.
  grid->addWidget(Image1, 1, 4, 6, 1, Qt::AlignTop);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  scroll->setWidget(panel2);
  groupLayout->addWidget(scroll);
  panel1Layout->addWidget(group);
  layout->addWidget(panel1, 1);
  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setMinimumHeight(160);
  auto* panel3Layout = new QVBoxLayout(Panel3);
  panel3Layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel3, 1);

  txEditors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(Qrbobjedit::kCtrlTypePropMan, Panel3,
                                                                  &ownController_, TXEditorProvider());
  txEditors_->SetGUIDefName(L"WIZARD_TX_SWITCH");
}

TWizTXSwitchFrm::~TWizTXSwitchFrm() {
  // The editors go before the controller they show.
  txEditors_.reset();
}

// Compares the button's object name with "btn_" plus each table name, so "btn_SOURCE2Cond" yields
// the link "SOURCE2Cond". A null button gives an empty name, which matches no entry and returns
// null.
QWidget* TWizTXSwitchFrm::FindLinkForButton(QAbstractButton* button) {
  const QString name = button ? button->objectName() : QString();
  for (const TTXLink& entry : kTXLinks)
    if (name == QStringLiteral("btn_") + QString::fromLatin1(entry.name))
      return findChild<QWidget*>(QString::fromLatin1(entry.name));
  return nullptr;
}

void TWizTXSwitchFrm::InitFrame() {
  // The texts follow the keys' labels, which an undo may have put back.
  if (auto* data = dynamic_cast<Mpd_ns::TWizardData*>(GetWizardData())) data->ReadProjectValues();
  QPixmap picture = TXSwitchPicture();
  // Makes the pure white pixels transparent so the page background shows through; the grey edge
  // pixels left by antialiasing stay opaque.
  picture.setMask(picture.createMaskFromColor(QColor(0xFF, 0xFF, 0xFF)));
  Image1->setPixmap(picture);
  Refresh();
}

// Can run repeatedly: the host frame is added to the layout once and the context is set only when
// it differs. The links are bound before they are coloured, because the colour depends on whether
// a link is assigned.
void TWizTXSwitchFrm::Refresh() {
  BindButtons();
  BindLogicLinks();
  BindAudioLinks();
  for (auto* link : findChildren<QRBSourceFrames::TQRBAudioLink*>())
    WizardColourLink(link, !WizardAssigned(link));
  for (auto* link : findChildren<QRBLogicFrame::TQRBLogicLink*>())
    WizardColourLink(link, !WizardAssigned(link));
  Mpd_ns::IWizardData* data = GetWizardData();
  Mpd_ns::IMPObject* object = data ? data->AsMPO() : nullptr;
  Bo_ns::IQRBEditObject* edit = object ? object->AsEO() : nullptr;
  // Without wizard data the links above are still bound and coloured, but the editors keep their
  // earlier state.
  if (!edit) return;
  // indexOf returns -1 while the host is not yet in the layout, which keeps later refreshes from
  // adding it again.
  if (QScrollArea* host = txEditors_->GetHostFrame())
    if (Panel3->layout()->indexOf(host) < 0) Panel3->layout()->addWidget(host);
  txEditors_->SetActive(true);
  // The editors' controller works on the page's device: what the user types in them is one undo
  // step of the device's project.
  Mpd_ns::IBaseDevice* device = GetCurrentDevice();
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  // Without a current device the controller keeps the context it had.
  if (deviceObject && ownController_.GetContext() != deviceObject->AsBO())
    ownController_.SetContext(deviceObject->AsBO(), true, nullptr);
  // Falls back to the wizard data's own block object when there is no device object to look up the
  // undo manager from.
  ownController_.SetUndoManager(Qrbobjedit::TEditControllerMPBOBase::FindUndoManagerOf(
      deviceObject ? deviceObject->AsBO() : object->AsBO()));
  ownController_.Select(edit, true);
  ownController_.UpdateObjectGUI(nullptr, nullptr);
}

// The wizard's tab table finds these pages by the same strings, so a renamed key must change in
// both places, and registration has to come before the page list is built.
void RegisterWizardBusPages() {
  RegisterFrameClass<TWizMPMonitoringFrm>(L"TWizMPMonitoringFrm");
  RegisterFrameClass<TWizMPTalkbackFrm>(L"TWizMPTalkbackFrm");
  RegisterFrameClass<TWizTXSwitchFrm>(L"TWizTXSwitchFrm");
}

}  // namespace Mixplan
