// The main window's "Test coverage" command of the Expert Tools menu.
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ValidationForm.h"

namespace Mixplan {

void TMPMainForm::Action1Execute(QObject*) {
  if (!validationForm_) validationForm_ = new TValidationForm(this);
  validationForm_->SetProject(FMP5App ? FMP5App->GetActiveProject() : nullptr);
  validationForm_->showNormal();
  validationForm_->raise();
  validationForm_->RefreshClick();
}

}  // namespace Mixplan
