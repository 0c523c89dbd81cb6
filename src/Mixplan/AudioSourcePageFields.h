#pragma once
// The pieces of a list page whose controller chooses audio sources in the "Audio Sources"
// window: the init record that hands the controller the window as its picker, and the page's
// audio link field, which takes the source chosen or dropped there.
#include <memory>

class QString;
class QWidget;

namespace Qrbobjedit {
struct TQRBEditCtrlBaseInit;
}

namespace Mixplan {

std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> MakeAudioSourcePageInit();
// The field, named name, as a child of the page; the init record's link is set to it.
QWidget* MakeAudioSourcePageField(QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init, const QString& name);

}  // namespace Mixplan
