// The main window's options command, its Help menu with the about box, and the long hints of
// the menu entries, which a right click copies to the clipboard.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabWidget>

#include "Mixplan/AboutDlg.h"
#include "Mixplan/ConfigDlg.h"
#include "Mixplan/PrintoutDlg.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/QRBPotSources.h"
#include "Platform/Text.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MPConfig.h"

namespace Mixplan {

void TMPMainForm::BuildHelpMenu() {
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Help1"));
  QAction* about = MakeAction("HelpAbout", QStringLiteral("&About ..."), help);
  about->setStatusTip(QStringLiteral("Shows the program's version and its support files"));
  connect(about, &QAction::triggered, this, [this] { HelpAboutExecute(sender()); });
  aboutDlg_ = new TAboutDlg(this);
  aboutDlg_->setObjectName(QStringLiteral("AboutDlg"));
  if (QAction* configuration = Action("OptionsConfiguration"))
    configuration->setStatusTip(QStringLiteral("Edits the program's settings"));
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) menu->installEventFilter(this);
}

bool TMPMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* menu = qobject_cast<QMenu*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (menu && mouse->button() == Qt::RightButton) {
      QAction* entry = menu->actionAt(mouse->position().toPoint());
      if (entry && !entry->isSeparator()) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(entry->statusTip());
        // The entry is not run by the right button.
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMPMainForm::OptionsConfigurationExecute(QObject*) { ShowOptions(0); }

void TMPMainForm::ShowOptions(int page) {
  TConfigDlg* options = GetConfigDlg();
  if (!options || options->isVisible()) return;
  QTabWidget* pages = options->PageControl();
  pages->setCurrentIndex(page >= 0 && page < pages->count() ? page : 0);
  // The source windows drop the choice they were waiting for.
  AudioSourceRelease(nullptr);
  LogicSourceRelease(nullptr);
  PotSourceRelease(nullptr);
  if (options->exec() != 1 || !FMP5App) return;
  FMP5App->GetConfig().Save();
  OnOptionsChanged(options);
}

void TMPMainForm::FilePrintExecute(QObject*) {
  Mpd_ns::TMPProjectManager* manager = FMP5App ? FMP5App->GetProjManager() : nullptr;
  if (!manager || !manager->GetActiveProject()) return;
  if (!printoutDlg_) printoutDlg_ = new TPrintoutDlg(this);
  printoutDlg_->exec();
}

void TMPMainForm::HelpAboutExecute(QObject*) {
  const std::uint32_t version = FMP5App ? FMP5App->GetAppVersion() : 0;
  // The about box makes no client: a client is made, and its server installed, by the first
  // device command only.
  TQRBCommunicationClient* client = FMP5App ? FMP5App->FindCommClient() : nullptr;
  const std::uint32_t dataSpec = client ? client->GetRequiredVersion() : 0;
  aboutDlg_->Execute(Platform::FromUtf8(__DATE__), Platform::FromUtf8(__TIME__), 0, dataSpec,
                     AboutInfoText(version));
}

}  // namespace Mixplan
