// The factory through which the communication client shows the dialog of its device
// generation, centred on the active window.
#include <QApplication>

#include "QRBClientComponentGui/QRBConnectionDlg.h"
#include "QRBClientComponentGui/QRBConnectionDlgV6.h"

void InstallQRBConnectionDialogs() {
  SetConnectionDialogFactory([](TQRBCommunicationClient* owner,
                                TQRBDeviceGeneration generation) -> std::unique_ptr<IQRBConnectionDialog> {
    QWidget* parent = QApplication::activeWindow();
    if (generation == dgLM9900) return std::make_unique<TQRBConnectionDlgV6>(owner, parent);
    return std::make_unique<TQRBConnectionDlg>(owner, parent);
  });
}
