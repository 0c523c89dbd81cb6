#include "Mixplan/WizardFrms/WizardPageParts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>

#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"

namespace Mixplan {

namespace {

void WizardNameControl(QWidget* control, const QString& name, const char* hint) {
  control->setObjectName(name);
  // The hint's text ID; the host's hint line shows texts, not IDs.
  control->setProperty("HintID", QString::fromLatin1(hint));
}

}  // namespace

QRBSourceFrames::TQRBAudioLink* WizardAudioLink(QWidget* owner, const QString& name, const char* hint) {
  auto* link = new QRBSourceFrames::TQRBAudioLink(owner);
  WizardNameControl(link, name, hint);
  link->setMinimumWidth(120);
  return link;
}

QRBLogicFrame::TQRBLogicLink* WizardLogicLink(QWidget* owner, const QString& name, const char* hint) {
  auto* link = new QRBLogicFrame::TQRBLogicLink(owner);
  WizardNameControl(link, name, hint);
  link->setMinimumWidth(120);
  return link;
}

QPushButton* WizardSelectButton(QWidget* owner, const QString& name, const char* hint) {
  auto* button = new QPushButton(QStringLiteral("..."), owner);
  WizardNameControl(button, name, hint);
  button->setFixedWidth(24);
  return button;
}

QWidget* WizardLinkPair(QWidget* owner, QWidget* link, QPushButton* button) {
  auto* pair = new QWidget(owner);
  auto* layout = new QHBoxLayout(pair);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  link->setParent(pair);
  button->setParent(pair);
  layout->addWidget(link, 1);
  layout->addWidget(button);
  return pair;
}

void WizardColourLink(QWidget* link, bool marked) {
  if (!link) return;
  QPalette palette = link->palette();
  palette.setColor(QPalette::Base,
                   QApplication::palette().color(marked ? QPalette::ToolTipBase : QPalette::Button));
  link->setPalette(palette);
  link->setAutoFillBackground(true);
}

bool WizardLinkMarked(const QWidget* link) {
  return link && link->palette().color(QPalette::Base) ==
                     QApplication::palette().color(QPalette::ToolTipBase);
}

bool WizardAssigned(QRBLogicFrame::TQRBLogicLink* link) {
  Mpd_ns::ILogicID* id = link ? link->GetLogicID() : nullptr;
  return id && id->IsAssigned();
}

bool WizardAssigned(QRBSourceFrames::TQRBAudioLink* link) {
  Mpd_ns::IAudioID* id = link ? link->GetAudioID() : nullptr;
  return id && id->IsAssigned();
}

}  // namespace Mixplan
