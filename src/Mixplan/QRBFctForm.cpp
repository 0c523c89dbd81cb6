/*
 * Keeps one shared function browser window for the whole program: CreateFctForm builds it hidden
 * on the first call and hands back the same window on later calls, until DestroyFctForm deletes
 * it.
 */
#include "Mixplan/QRBFctForm.h"

#include <QVBoxLayout>

#include "Components/QRBMPControls/QRBPartsTreeGui/FunctionFrm.h"
#include "Mixplan/MP5App.h"

namespace Mixplan {

namespace {

TQRBFctForm* fctForm = nullptr;

}  // namespace

TQRBFctForm::TQRBFctForm(QWidget* owner)
    : SourceToolWindow(owner, QStringLiteral("QRBFctForm"), QStringLiteral("Key Functions")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  frame_ = new Qrbobjedit::TQRBFunctionFrm(this, app ? app->AsMP5App()->GetCtrlFactory() : nullptr);
  layout->addWidget(frame_);
  setMinimumSize(Qrbobjedit::TQRBFunctionFrm::kMinimumWidth, Qrbobjedit::TQRBFunctionFrm::kMinimumHeight);
  // SearchTree() reads frame_, so the watch can start only once the frame exists.
  WatchSearchTree();
}

TQRBFctForm::~TQRBFctForm() {
  // Called while the object is still a TQRBFctForm, so virtual calls made from it still reach this
  // class's overrides.
  FormDestroy();
  if (fctForm == this) fctForm = nullptr;
}

VTControls::TVTFilterableStringTree* TQRBFctForm::SearchTree() { return frame_->TreeControl(); }

TQRBFctForm* GetFctForm() { return fctForm; }

TQRBFctForm* CreateFctForm(QWidget* owner) {
  if (!fctForm) {
    fctForm = new TQRBFctForm(owner);
    fctForm->hide();
  }
  return fctForm;
}

void DestroyFctForm() {
  TQRBFctForm* window = fctForm;
  fctForm = nullptr;
  delete window;
}

}  // namespace Mixplan
