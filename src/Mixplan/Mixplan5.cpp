/*
 * Runs the whole program from one function, from thread setup to teardown. wWinMain makes sure a
 * QApplication exists, hands the command line to the fitter and the main window, starts that
 * window, creates the other forms and then stays in the Qt event loop. While the loop runs, a
 * TerminateWatch turns SIGTERM into an ordinary exit: the signal handler writes a byte to a pipe,
 * and a socket notifier reads it on the GUI side. Teardown runs backwards: the watch, the
 * remaining forms, the main window, the GUI services and last a QApplication created here.
 */
#include "Mixplan/Mixplan5.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <memory>
#include <vector>

#include "Components/Controls/QRBBaseControl/QRBBaseControl.h"
#include "HWDB/XMLParser/Fitter/HWFitChart.h"
#include "HWDB/XMLParser/Fitter/HWFitter.h"
#include "Mixplan/ConfigDlg.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/SplashScreen.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBFctForm.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/QRBPorts.h"
#include "Mixplan/QRBPotSources.h"
#include "Platform/Dispatcher.h"
#include "Platform/Text.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProcessTools.h"
#include "QRBUtilGui/QtUtilServices.h"
#include "services/AppMessageTable.h"
#include "services/ParserMsgs.h"

namespace Mixplan {

namespace {

// Read end first, write end second. It is global because a signal handler receives no context
// pointer; -1 means that no pipe is open.
int terminatePipe[2] = {-1, -1};

void OnTerminate(int) {
  const char byte = 1;
  // Only an async-signal-safe write here; the loop picks it up.
  [[maybe_unused]] const ssize_t written = ::write(terminatePipe[1], &byte, 1);
}

// SIGTERM closes the main window as the Exit command does.
class TerminateWatch {
 public:
  // If the pipe can't be created, SIGTERM keeps its existing action and the destructor has nothing
  // to undo. The handler is installed last, so the pipe and notifier already exist when the first
  // signal arrives.
  explicit TerminateWatch(TMPMainForm& form) {
    if (::pipe2(terminatePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(terminatePipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &form, [&form] {
      // O_NONBLOCK makes read return -1 once the pipe is empty, which ends the loop instead of
      // freezing the GUI. Three signals waiting together are drained in one pass and cause one
      // exit call.
      char buffer[16];
      while (::read(terminatePipe[0], buffer, sizeof buffer) > 0) {
      }
      form.FileExitExecute(nullptr);
    });
    struct sigaction action {};
    action.sa_handler = &OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previous_);
  }
  ~TerminateWatch() {
    if (terminatePipe[0] < 0) return;
    // The previous action comes back before the pipe closes, so that OnTerminate can't write to a
    // closed or reused descriptor. The notifier also goes before its descriptor does.
    sigaction(SIGTERM, &previous_, nullptr);
    notifier_.reset();
    ::close(terminatePipe[0]);
    ::close(terminatePipe[1]);
    terminatePipe[0] = terminatePipe[1] = -1;
  }

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction previous_ {};
};

}  // namespace

int wWinMain(int argc, char** argv, const TMixplanHooks& hooks) {
  Platform::Dispatcher::Instance().SetMainThread();
  Qrbutil_ns::SetThreadName(L"MAIN_MP5");
  Qrbparser::RegisterParserMessages();
  Qrbapp::RegisterAppMessageTable(kDownloadDomain);

  // Stays empty when the caller already has a QApplication, which is then left alive at the end.
  // The argument count and array are static because QApplication keeps referring to them.
  std::unique_ptr<QApplication> ownApplication;
  static int qtArgc = 1;
  static char qtName[] = "mixplan";
  static char* qtArgv[] = {qtName, nullptr};
  if (!QApplication::instance()) ownApplication = std::make_unique<QApplication>(qtArgc, qtArgv);
  // Hiding the splash screen or closing a window therefore doesn't end the loop; something has to
  // quit it explicitly.
  QApplication::setQuitOnLastWindowClosed(false);
  // The owner-drawn controls' cursors, once for the program's life.
  Basecontrol::QRBResourceLoad();
  int result = 0;
  {
    Qrbutil_ns::QtUtilServices services;
    if (hooks.beforeStart) hooks.beforeStart();
    std::vector<std::wstring> arguments;
    // A null entry becomes an empty string, so the positions of later arguments don't shift. The
    // fitter gets the list before it is moved into the form.
    for (int i = 0; i < argc; ++i) arguments.push_back(Platform::FromUtf8(argv[i] ? argv[i] : ""));
    Hwinfo_ns::SetFitterArguments(arguments);
    // The fitting chart's picture opens in the desktop's viewer.
    Hwinfo_ns::SetFitChartOpener([](const std::filesystem::path& picture) {
      // The error code overload reports a failed path lookup as false instead of throwing.
      std::error_code ec;
      const std::filesystem::path full = std::filesystem::absolute(picture, ec);
      return !ec && QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(full.string())));
    });
    auto* form = new TMPMainForm();
    form->SetCommandLine(std::move(arguments));
    // The splash screen stands on top while the program starts and lists its tasks.
    std::unique_ptr<TSplashScreenForm> splash;
    if (hooks.showSplash) {
      splash = std::make_unique<TSplashScreenForm>();
      splash->setWindowFlag(Qt::WindowStaysOnTopHint, true);
      splash->show();
      // The event loop isn't running yet, so this call lets the splash screen paint before startup
      // occupies the thread.
      QApplication::processEvents();
    }
    form->StartMixplan();
    CreateConfigDlg(form);
    CreateLogicSources(form);
    CreateAudioSources(form);
    CreatePotSources(form);
    CreateFctForm(form);
    CreatePorts(form);
    if (splash) splash->hide();
    splash.reset();
    form->show();
    form->raise();
    form->activateWindow();
    {
      // The handler stands before the line is logged: whoever waits for the line may send
      // SIGTERM at once, and the default action would kill the program without its shutdown.
      TerminateWatch terminate(*form);
      Qrbinfo_ns::InfoFormatter().PrintMessage(0x105, L"APP -> Enter Main Loop ...");
      // A zero timer fires only when events are processed, so the hook runs inside exec. Capturing
      // hooks by reference works because this function doesn't return before the loop ends.
      if (hooks.inLoop) QTimer::singleShot(0, form, [form, &hooks] { hooks.inLoop(*form); });
      try {
        QRB_GUARDED(L"Application->Run()", [] { return QApplication::exec(); });
      } catch (const std::exception& error) {
        // An exception that gets this far is logged and ends the loop, but the teardown below
        // still runs.
        Qrbinfo_ns::InfoFormatter().PrintMessage(0x4002, L"wWinMain - %s",
                                                 Platform::FromUtf8(error.what()).c_str());
      } catch (...) {
        Qrbinfo_ns::InfoFormatter().PrintMessage(0x4002, L"wWinMain - unknown exception");
      }
    }
    FreeRemainingForms();
    delete form;
    // With the loop over, pending deleteLater calls would otherwise not be delivered here. They
    // run while the services and the application still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ownApplication.reset();
  return result;
}

}  // namespace Mixplan
