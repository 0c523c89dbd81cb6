// Feeds arbitrary bytes as the data of a drag that enters one of our drop targets (another
// program may have started it): the drag manager must name no object for it, whatever it holds,
// while a drag of its own is registered. Nothing may crash or hang.
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "FuzzTarget.h"

namespace {

// The application lives to the end of the process: destroying it from an exit handler, after
// Qt's own statics are gone, would crash.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "DragDataFuzz";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnsureApplication();
  auto& manager = Qrbobjedit::TQRBDragManager::Instance();
  Qrbobjedit::TQRBEditCtrlDragObject ours(nullptr, nullptr);
  std::unique_ptr<QMimeData> registered(manager.CreateMimeData(&ours));
  FuzzCheck(registered != nullptr);
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QMimeData foreign;
  foreign.setData(QString::fromLatin1(Qrbobjedit::kEditCtrlDragMimeType), bytes);
  foreign.setData(QStringLiteral("text/plain"), bytes);
  // A made-up token cannot be guessed: the random part of ours is not in the input.
  FuzzCheck(manager.FromMimeData(&foreign) == nullptr);
  QDragMoveEvent move(QPoint(1, 1), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::ShiftModifier);
  FuzzCheck(manager.DragMoved(&move) == nullptr);
  FuzzCheck(ours.ShiftState == 0);
  FuzzCheck(manager.FromMimeData(registered.get()) == &ours);
  return 0;
}

// A token of the right form from another process, one of the right length with no process, and
// plain text.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  return {{"seed-other-process", "1:{0F1E2D3C-4B5A-4697-8877-665544332211}"},
          {"seed-no-process", "{0F1E2D3C-4B5A-4697-8877-665544332211}"},
          {"seed-text", "Mic 1"}};
}
