#pragma once
// The small parts the wizard's link pages share: a link field with its "..." button, the link
// colours, and the assigned state of a link.
#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace QRBLogicFrame {
class TQRBLogicLink;
}
namespace QRBSourceFrames {
class TQRBAudioLink;
}

namespace Mixplan {

QRBSourceFrames::TQRBAudioLink* WizardAudioLink(QWidget* owner, const QString& name, const char* hint);
QRBLogicFrame::TQRBLogicLink* WizardLogicLink(QWidget* owner, const QString& name, const char* hint);
// The "..." select button.
QPushButton* WizardSelectButton(QWidget* owner, const QString& name, const char* hint);
// A link and its button side by side in a widget of their own.
QWidget* WizardLinkPair(QWidget* owner, QWidget* link, QPushButton* button);
// The link's background: info background (clInfoBk) when marked, button face (clBtnFace) else.
void WizardColourLink(QWidget* link, bool marked);
bool WizardLinkMarked(const QWidget* link);
bool WizardAssigned(QRBLogicFrame::TQRBLogicLink* link);
bool WizardAssigned(QRBSourceFrames::TQRBAudioLink* link);

}  // namespace Mixplan
