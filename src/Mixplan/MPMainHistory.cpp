// The main window's project diary command: the history window, made at start-up and reused,
// runs modally inside one undo step of the active project.
#include <QAction>
#include <QMenu>

#include "Mixplan/HistoryFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mixplan {

void TMPMainForm::BuildHistoryAction() {
  auto* action = new QAction(QStringLiteral("History ..."), this);
  action->setObjectName(QStringLiteral("ActnShowHistory"));
  projectMenu_->insertAction(lruList_, action);
  connect(action, &QAction::triggered, this, [this] { ActnShowHistoryExecute(sender()); });
}

THistoryFrm* TMPMainForm::GetHistoryFrm() {
  // Made on first use, once the application object and its model exist, then kept.
  if (!historyFrm_ && FMP5App && !shutDown_) historyFrm_ = new THistoryFrm(this);
  return historyFrm_;
}

void TMPMainForm::ActnShowHistoryExecute(QObject*) {
  Mpd_ns::IMPProject* project = FMP5App ? FMP5App->GetActiveProject() : nullptr;
  if (!project || !GetHistoryFrm() || historyFrm_->isVisible()) return;
  Bo_ns::IUndoManager* undo = project->GetUndoManager();
  // The step ends when the window has closed, also when an exception leaves it.
  struct StepScope {
    Bo_ns::IUndoManager* undo;
    ~StepScope() {
      if (undo) undo->EndEdit(L"Edit project diary");
    }
  } step{undo};
  if (undo) undo->BeginEdit();
  historyFrm_->SetProject(project);
  historyFrm_->exec();
}

}  // namespace Mixplan
