// The device-selection dialogs offscreen over the simulator: their components and captions,
// the rows of both device generations, showing and choosing addresses, the server panel, and
// ShowConnectionDialog of the client with the dialog shown modally.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <functional>
#include <memory>

#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/InProcessSimulator.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBClientComponentGui/QRBConnectionDlg.h"
#include "QRBClientComponentGui/QRBConnectionDlgV6.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;

namespace {

// A project ID is four ASCII characters packed into 32 bits with the first in the highest byte:
// 0x51, 0x52, 0x42, 0x39 reads "QRB9". The simulator's "pid" texts below must match these values
// for a search by address to find their rows.
constexpr std::uint32_t kQRB9 = 0x51524239u;
constexpr std::uint32_t kLM88 = 0x4C4D3838u;
constexpr std::uint32_t kDK01 = 0x444B3031u;

// Three newer devices (two of one project and device ID, one of type 1) and three older
// records: one by IP, one on serial port 3 and one without its valid flag.
const char* const kDevices = R"({
  "devices": [
    {"pid": "QRB9", "did": 7, "mac": 11259375, "hardwareName": "CORE-X", "deviceName": "Studio 4",
     "type": 13, "ip": "10.0.0.5"},
    {"pid": "QRB9", "did": 7, "mac": 1193046, "hardwareName": "CORE-Y", "deviceName": "Studio 5",
     "type": 1, "ip": "10.0.0.6"},
    {"pid": "DK01", "did": 3, "mac": 1911, "hardwareName": "DESK-S", "deviceName": "On Air",
     "type": 8, "ip": "10.0.0.7"}
  ],
  "legacy": [
    {"ip": "10.0.1.5", "mac": 1122867, "did": 2, "pid": "LM88", "name": "Desk A"},
    {"ip": "0.0.0.0", "mac": 3, "did": 4, "pid": "LM88", "name": "Serial B"},
    {"ip": "10.0.1.9", "mac": 4478310, "did": 5, "pid": "LM88", "name": "Gone", "valid": false}
  ]
})";

// Looks a component up by object name and type, at any depth below the dialog. A missing one is
// recorded as a failure without ending the test and comes back as null, so code that goes on to
// use the pointer relies on the component being there.
template <class T>
T* Child(QWidget& dialog, const char* name) {
  T* child = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// The texts of one list row, column by column. A missing list or a row past the end gives an empty
// list, so a comparison fails with a readable difference instead of crashing.
QStringList Row(QWidget& dialog, int row) {
  QTreeWidget* list = dialog.findChild<QTreeWidget*>(QStringLiteral("DeviceList"));
  QStringList texts;
  QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
  for (int column = 0; item && column < list->columnCount(); ++column) texts << item->text(column);
  return texts;
}

// The index of the selected row, or -1 when nothing is selected. The list itself must exist here,
// unlike in Row.
int Selected(QWidget& dialog) {
  QTreeWidget* list = dialog.findChild<QTreeWidget*>(QStringLiteral("DeviceList"));
  const auto items = list->selectedItems();
  return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.front());
}

// Fills just the fields that identify a device; the IP is left for the caller to set where a case
// needs it. With MAC left at 0, a search in the newer dialog takes the first row whose project and
// device ID match.
TDeviceAddr Address(std::int32_t kind, std::uint32_t PID, std::uint32_t DID, std::uint32_t MAC = 0) {
  TDeviceAddr addr;
  addr.CK = kind;
  addr.PID = PID;
  addr.DID = DID;
  addr.MAC = MAC;
  return addr;
}

// Saves a picture of the widget where QRB_GRAB_DIR names a folder, for a look.
void Grab(QWidget& widget, const char* name) {
  // The rendering and its null check run even when no folder is named, so painting the dialog is
  // part of the test in every run.
  const QImage picture = widget.grab().toImage();
  EXPECT_FALSE(picture.isNull());
  if (const char* folder = std::getenv("QRB_GRAB_DIR"))
    picture.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Runs the action on the modal dialog once the client has opened it.
void OnModalDialog(std::function<void(TQRBConnectionDlgBase&)> action) {
  // Must be called before ShowConnectionDialog, which blocks while the dialog is open. The zero
  // timer fires when an event loop next runs, and that is the modal dialog's own loop, so the
  // action finds the dialog as the active modal widget.
  QTimer::singleShot(0, [action] {
    auto* dialog = qobject_cast<TQRBConnectionDlgBase*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    action(*dialog);
    // An action that leaves the dialog open would keep ShowConnectionDialog from returning, so the
    // dialog is cancelled here. An action that has already closed it with OK keeps its result.
    if (dialog->isVisible()) dialog->reject();
  });
}

}  // namespace

// Members are built in the order they are declared and destroyed in reverse: the framework comes
// first, then the message class, the simulator and the client. The client therefore goes away
// while the simulator it talks to still exists.
class ConnectionDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TQRBCommunicationClient::ResetPopupState();
    InstallQRBConnectionDialogs();
  }
  // Runs before the members are destroyed. It also drops a factory that a test installed itself,
  // which may refer to that test's local variables.
  void TearDown() override { SetConnectionDialogFactory(nullptr); }
  QrbTest::TFrameworkScope framework_;
  QrbTest::MessageBoxRecorder boxes_;
  // The simulator builds its messages as it starts: the message class is registered first.
  struct TRegistered {
    TRegistered() { TUDPMsgV6::RegisterClass(); }
  } registered_;
  CcTest::InProcessSimulator simulator_{kDevices};
  TQRBCommunicationClient client_{nullptr, true};
};

// Both dialogs are checked against one table: what they share is written once in the loop, and
// what differs (size, columns, serial port controls) comes from the table.
TEST_F(ConnectionDlgTest, BothDialogsHaveTheirComponentsCaptionsAndColumns) {
  TQRBConnectionDlg older(&client_);
  TQRBConnectionDlgV6 newer(&client_);
  const struct {
    QWidget* dialog;
    bool comPort;
    std::vector<std::pair<const char*, int>> columns;
    QSize size;
  } cases[] = {
      {&older, true, {{"Project ID", 70}, {"Device ID", 70}, {"Device Name", 85}, {"IP Addr/COM Port", 110}, {"Serial No", 80}},
       QSize(552, 401)},
      {&newer, false,
       {{"Project ID", 60}, {"Device ID", 60}, {"Hardware Name", 90}, {"Device Name", 90}, {"IP Addr", 90}, {"Serial No", 60}},
       QSize(591, 408)},
  };
  for (const auto& c : cases) {
    QWidget& dialog = *c.dialog;
    SCOPED_TRACE(dialog.metaObject()->className());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("QRB Connection Dialog"));
    EXPECT_EQ(dialog.size(), c.size);
    // Here and for the other calls whose result is unused, the lookup is the whole check: Child
    // reports a component that is missing.
    for (const char* name : {"PanelServer", "PanelDevice"}) Child<QWidget>(dialog, name);
    EXPECT_EQ(Child<QGroupBox>(dialog, "GBServer")->title(), QStringLiteral("QRB Communication Server"));
    EXPECT_EQ(Child<QGroupBox>(dialog, "GBDevice")->title(), QStringLiteral("Device Selection"));
    EXPECT_TRUE(Child<QRadioButton>(dialog, "LocalServer")->isChecked());
    EXPECT_EQ(Child<QRadioButton>(dialog, "RemoteServer")->text(), QStringLiteral("Remote:"));
    Child<QLineEdit>(dialog, "RemoteServerName");
    EXPECT_EQ(Child<QPushButton>(dialog, "ConnectBtn")->text(), QStringLiteral("Connect"));
    EXPECT_TRUE(Child<QRadioButton>(dialog, "SelectionRadio")->isChecked());
    EXPECT_EQ(Child<QRadioButton>(dialog, "FixedIPRadio")->text(), QStringLiteral("Fixed IP:"));
    Child<QLineEdit>(dialog, "IPEdit");
    EXPECT_TRUE(Child<QPushButton>(dialog, "OkBtn")->isDefault());
    EXPECT_EQ(Child<QPushButton>(dialog, "CancelBtn")->text(), QStringLiteral("Cancel"));
    Child<QTimer>(dialog, "BroadCastRefreshTimer");
    auto* list = Child<QTreeWidget>(dialog, "DeviceList");
    // Fatal on a mismatch, because the loop below uses the list's column count to index the
    // expected columns.
    ASSERT_EQ(list->columnCount(), static_cast<int>(c.columns.size()));
    for (int i = 0; i < list->columnCount(); ++i) {
      EXPECT_EQ(list->headerItem()->text(i), QString::fromLatin1(c.columns[static_cast<std::size_t>(i)].first));
      EXPECT_EQ(list->columnWidth(i), c.columns[static_cast<std::size_t>(i)].second);
    }
    EXPECT_FALSE(list->header()->sectionsClickable());
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    // Uses findChild directly because the newer dialog must not have this button, and Child would
    // report its absence as a failure.
    EXPECT_EQ(dialog.findChild<QRadioButton*>(QStringLiteral("COMPortRadio")) != nullptr, c.comPort);
    if (c.comPort) {
      auto* combo = Child<QComboBox>(dialog, "COMPortCombo");
      // Entry i stands for port i + 1, so index 0 is COM1 and index 7 is COM8.
      ASSERT_EQ(combo->count(), 8);
      EXPECT_EQ(combo->itemText(0), QStringLiteral("COM1"));
      EXPECT_EQ(combo->itemText(7), QStringLiteral("COM8"));
      EXPECT_EQ(combo->currentIndex(), 0);
      EXPECT_FALSE(Child<QRadioButton>(dialog, "COMPortRadio")->isChecked());
    }
  }
}

// Rows follow the order of the simulator's records. The serial number is shown as six hexadecimal
// digits: 1122867 becomes "112233" and 1911 becomes "000777". The older dialog pads the device ID
// to eight digits, the newer one does not pad it.
TEST_F(ConnectionDlgTest, RowsShowTheDevicesOfEachGeneration) {
  TQRBConnectionDlg older(&client_);
  ASSERT_EQ(older.Devices().size(), 2u);  // the record without its valid flag is not listed
  EXPECT_EQ(Row(older, 0), (QStringList{"LM88", "00000002", "Desk A", "10.0.1.5", "112233"}));
  EXPECT_EQ(Row(older, 1), (QStringList{"LM88", "00000004", "Serial B", "COM3", ""}));

  // The category is set before the dialog is built, since the rows are expected right after
  // construction with no refresh in between.
  client_.SetConnectionCategory(ccMaintainance);
  TQRBConnectionDlgV6 all(&client_);
  ASSERT_EQ(all.Devices().Size(), 3u);
  EXPECT_EQ(Row(all, 0), (QStringList{"QRB9", "7", "CORE-X", "Studio 4", "10.0.0.5", "ABCDEF"}));
  EXPECT_EQ(Row(all, 1), (QStringList{"QRB9", "7", "CORE-Y", "Studio 5", "10.0.0.6", "123456"}));
  EXPECT_EQ(Row(all, 2), (QStringList{"DK01", "3", "DESK-S", "On Air", "10.0.0.7", "000777"}));
  // A Q7 configuration leaves out the device of type 1.
  client_.SetConnectionCategory(ccConfigQ7);
  TQRBConnectionDlgV6 q7(&client_);
  ASSERT_EQ(q7.Devices().Size(), 2u);
  // With the type 1 device gone the rows close up, so the third device moves from row 2 to row 1.
  // Column 2 is the hardware name.
  EXPECT_EQ(Row(q7, 1)[2], QStringLiteral("DESK-S"));

  // Without a client the lists stay empty.
  TQRBConnectionDlgV6 alone(nullptr);
  EXPECT_EQ(alone.Devices().Size(), 0u);
  EXPECT_EQ(alone.findChild<QTreeWidget*>(QStringLiteral("DeviceList"))->topLevelItemCount(), 0);
  // A zero byte becomes a space: 0x41, 0x00, 0x42, 0x00 gives "A", space, "B", space, so the text
  // keeps its four characters.
  EXPECT_EQ(PIDAsCharacters(0x41004200u), QStringLiteral("A B "));

  older.show();
  all.show();
  Grab(older, "ConnectionDlg");
  Grab(all, "ConnectionDlgV6");
}

// Each case starts from a selected row 0 and gives the expected result of SetDeviceAddr, the radio
// button checked afterwards and the selected row. A broadcast address that is not found and a
// fixed IP clear the selection. A serial port leaves it alone, and so does a kind the dialog
// refuses. The case with MAC 0xFF123456 finds 0x123456, so the top byte takes no part in the
// comparison.
TEST_F(ConnectionDlgTest, AddressesAreShownByTheirKind) {
  const struct {
    const char* name;
    bool v6;
    TDeviceAddr addr;
    bool result;
    const char* checked;
    int row;
  } cases[] = {
      {"MAC 0 matches any serial number", true, Address(dckBroadcast, kQRB9, 7), true, "SelectionRadio", 0},
      {"the serial number picks the second", true, Address(dckBroadcast, kQRB9, 7, 0xFF123456u), true, "SelectionRadio", 1},
      {"another serial number matches none", true, Address(dckBroadcast, kQRB9, 7, 0x999999u), false, "SelectionRadio", -1},
      {"a device that no longer broadcasts", true, Address(dckBroadcast, kDK01, 4), false, "SelectionRadio", -1},
      {"an older record by serial number", false, Address(dckBroadcast, kLM88, 4, 3), true, "SelectionRadio", 1},
      {"a fixed IP", true, Address(dckFixedIP, 0, 0), true, "FixedIPRadio", -1},
      {"a serial port", false, Address(dckCOMPort, 0, 0), true, "COMPortRadio", 0},
      {"a serial port in the newer dialog", true, Address(dckCOMPort, 0, 0), false, "SelectionRadio", 0},
      {"no kind", false, Address(dckNone, 0, 0), false, "SelectionRadio", 0},
  };
  // Taken by value, because the table is constant and the address is completed below.
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TQRBConnectionDlgBase> dialog;
    if (c.v6) dialog = std::make_unique<TQRBConnectionDlgV6>(&client_);
    else dialog = std::make_unique<TQRBConnectionDlg>(&client_);
    // Something selected before, which a failed search clears.
    TDeviceAddr first = c.v6 ? Address(dckBroadcast, kQRB9, 7) : Address(dckBroadcast, kLM88, 2);
    // Fatal, since without a selected row 0 the expected rows of the cases would prove nothing.
    ASSERT_TRUE(dialog->SetDeviceAddr(first));
    c.addr.IP = 0x0A000102u;
    if (c.addr.CK == dckCOMPort) c.addr.SetCOMPort(4);
    EXPECT_EQ(dialog->SetDeviceAddr(c.addr), c.result);
    EXPECT_TRUE(Child<QRadioButton>(*dialog, c.checked)->isChecked());
    EXPECT_EQ(Selected(*dialog), c.row);
    if (std::string(c.checked) == "FixedIPRadio") {
      EXPECT_EQ(Child<QLineEdit>(*dialog, "IPEdit")->text(), QStringLiteral("10.0.1.2"));
    }
    if (std::string(c.checked) == "COMPortRadio") {
      EXPECT_EQ(Child<QComboBox>(*dialog, "COMPortCombo")->currentText(), QStringLiteral("COM4"));
    }
  }
  // Without a client there are no rows, so an address that the older list would otherwise contain
  // is neither shown nor returned.
  TQRBConnectionDlg alone(nullptr);
  TDeviceAddr addr = Address(dckBroadcast, kLM88, 2);
  EXPECT_FALSE(alone.SetDeviceAddr(addr));
  EXPECT_FALSE(alone.GetDeviceAddr(addr));
}

// One dialog is taken through its ways of choosing in turn, reading the address after most steps.
// The same addr is reused, so each read must replace the kind left by the one before.
TEST_F(ConnectionDlgTest, TheChoiceBecomesAnAddress) {
  TQRBConnectionDlg older(&client_);
  older.show();
  TDeviceAddr addr;
  // Nothing selected: no choice.
  EXPECT_FALSE(older.GetDeviceAddr(addr));
  auto* list = Child<QTreeWidget>(older, "DeviceList");
  // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to the
  // list. The dialog is shown beforehand so that the rows are laid out.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
  ASSERT_EQ(Selected(older), 0);
  ASSERT_TRUE(older.GetDeviceAddr(addr));
  EXPECT_EQ(addr.CK, dckBroadcast);
  EXPECT_EQ(addr.PID, kLM88);
  EXPECT_EQ(addr.DID, 2u);
  EXPECT_EQ(addr.IP, 0x0A000105u);
  EXPECT_EQ(addr.MAC, 1122867u);
  EXPECT_EQ(addr.Name.GetText(), L"Desk A");
  // The selection survives a refresh by its index.
  older.BroadCastRefreshTimerTimer();
  EXPECT_EQ(Selected(older), 0);

  // Choosing "COM3" checks the serial port and clears the selection.
  auto* combo = Child<QComboBox>(older, "COMPortCombo");
  // Setting the index from code does not emit activated, which Qt sends for a choice by the user;
  // the next line therefore emits it by hand. Index 2 is COM3.
  combo->setCurrentIndex(2);
  emit combo->activated(2);
  EXPECT_TRUE(Child<QRadioButton>(older, "COMPortRadio")->isChecked());
  EXPECT_EQ(Selected(older), -1);
  ASSERT_TRUE(older.GetDeviceAddr(addr));
  EXPECT_EQ(addr.CK, dckCOMPort);
  EXPECT_EQ(addr.GetCOMPort(), 3);

  // Typing an address checks the fixed IP.
  auto* edit = Child<QLineEdit>(older, "IPEdit");
  QTest::keyClicks(edit, "10.1.2.3");
  EXPECT_TRUE(Child<QRadioButton>(older, "FixedIPRadio")->isChecked());
  ASSERT_TRUE(older.GetDeviceAddr(addr));
  EXPECT_EQ(addr.CK, dckFixedIP);
  EXPECT_EQ(addr.IP, 0x0A010203u);

  // A click into the list goes back to the selection.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
  EXPECT_TRUE(Child<QRadioButton>(older, "SelectionRadio")->isChecked());

  // The newer dialog rebuilds the address from the message.
  client_.SetShortClient(L"MXP");
  TQRBConnectionDlgV6 newer(&client_);
  TDeviceAddr chosen = Address(dckBroadcast, kQRB9, 7, 0x123456u);
  ASSERT_TRUE(newer.SetDeviceAddr(chosen));
  TDeviceAddr out;
  ASSERT_TRUE(newer.GetDeviceAddr(out));
  EXPECT_EQ(out.CK, dckBroadcast);
  EXPECT_EQ(out.MAC, 1193046u);
  EXPECT_EQ(out.IP, 0x0A000006u);
  EXPECT_EQ(out.Client.GetText(), L"MXP");
}

TEST_F(ConnectionDlgTest, TheServerPanelNeedsRemoteServersAndARemoteNameFallsBack) {
  {
    // A child counts as visible only when its window is shown, so both panels are checked after
    // show(). The block ends this dialog before the option changes.
    TQRBConnectionDlgV6 dialog(&client_);
    dialog.show();
    EXPECT_FALSE(Child<QWidget>(dialog, "PanelServer")->isVisible());
    EXPECT_TRUE(Child<QWidget>(dialog, "PanelDevice")->isVisible());
    Grab(dialog, "ConnectionDlgV6WithoutServer");
  }
  client_.SetOptions({dcoRemoteServerAllowed});
  TQRBConnectionDlg dialog(&client_);
  dialog.show();
  EXPECT_TRUE(Child<QWidget>(dialog, "PanelServer")->isVisible());
  auto* name = Child<QLineEdit>(dialog, "RemoteServerName");
  // Clicking into the name field is enough to switch to the remote server; the radio button itself
  // is not clicked.
  QTest::mouseClick(name, Qt::LeftButton);
  EXPECT_TRUE(Child<QRadioButton>(dialog, "RemoteServer")->isChecked());
  name->setText(QStringLiteral("studio-pc"));
  QTest::mouseClick(Child<QPushButton>(dialog, "ConnectBtn"), Qt::LeftButton);
  // Exactly one message is expected for the failed connection. Afterwards the dialog is back on
  // the local server and the client's machine name is empty again.
  EXPECT_EQ(boxes_.codes, (std::vector<std::uint32_t>{QRBCC_MSG_REMOTE_FAILED}));
  EXPECT_TRUE(Child<QRadioButton>(dialog, "LocalServer")->isChecked());
  EXPECT_EQ(client_.GetServerMachine(), L"");
  // The local server still answers: the list is read again.
  dialog.RefreshList();
  EXPECT_EQ(dialog.Devices().size(), 2u);
  Grab(dialog, "ConnectionDlgWithServer");
}

// The client picks the dialog by its device generation, and each part below queues its action
// before the blocking call. The result is 1 for OK and 2 for Cancel.
TEST_F(ConnectionDlgTest, ShowConnectionDialogCarriesTheChoiceIntoTheClient) {
  // The client's current address: the second newer device.
  client_.SetDeviceGeneration(dgLM9900);
  client_.SetDialogCaption(L"Send configuration");
  TDeviceAddr connected = Address(dckBroadcast, kQRB9, 7, 0x123456u);
  connected.IP = 0x0A000006u;
  // The open connection gives the client the current address that the fall-back below needs.
  ASSERT_TRUE(client_.OpenConnection(connected));

  // A device that vanished: the fall-back shows the client's last one.
  TDeviceAddr gone = Address(dckBroadcast, kDK01, 9);
  OnModalDialog([](TQRBConnectionDlgBase& dialog) {
    EXPECT_NE(qobject_cast<TQRBConnectionDlgV6*>(&dialog), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Send configuration"));
    // The simulator has DK01 with device ID 3 but not 9, so the requested address is not found and
    // row 1, the connected device, is selected instead.
    EXPECT_EQ(Selected(dialog), 1);
    Grab(dialog, "ShowConnectionDialog");
    QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn"), Qt::LeftButton);
  });
  EXPECT_EQ(client_.ShowConnectionDialog(gone, true), 1);
  // The caller's address is overwritten with the accepted one, here the fall-back device and not
  // the one asked for.
  EXPECT_EQ(gone.PID, kQRB9);
  EXPECT_EQ(gone.MAC, 0x123456u);
  EXPECT_EQ(client_.GetCurrentDeviceAddr().MAC, 0x123456u);

  // Without the fall-back nothing is selected; Cancel changes nothing.
  TDeviceAddr other = Address(dckBroadcast, kDK01, 9);
  // This action only looks; OnModalDialog then rejects the dialog, which gives the 2 expected
  // below and leaves the caller's address as it was.
  OnModalDialog([](TQRBConnectionDlgBase& dialog) { EXPECT_EQ(Selected(dialog), -1); });
  EXPECT_EQ(client_.ShowConnectionDialog(other, false), 2);
  EXPECT_EQ(other.PID, kDK01);

  // A double click on a row closes with OK and that row's address.
  client_.SetDeviceGeneration(dgLM8800);
  TDeviceAddr picked;
  OnModalDialog([](TQRBConnectionDlgBase& dialog) {
    EXPECT_NE(qobject_cast<TQRBConnectionDlg*>(&dialog), nullptr);
    auto* list = Child<QTreeWidget>(dialog, "DeviceList");
    // Worked out once while the dialog is open, so that both clicks land on the same row: the
    // first selects it, the double click accepts it.
    const QPoint at = list->visualItemRect(list->topLevelItem(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  });
  EXPECT_EQ(client_.ShowConnectionDialog(picked, false), 1);
  // Row 1 is the record on serial port 3, yet choosing it in the list gives a broadcast address;
  // the serial port kind comes from the port controls.
  EXPECT_EQ(picked.CK, dckBroadcast);
  EXPECT_EQ(picked.PID, kLM88);
  EXPECT_EQ(picked.DID, 4u);
  EXPECT_EQ(client_.GetCurrentDeviceAddr().DID, 4u);

  // Without a dialog factory nothing is shown.
  SetConnectionDialogFactory(nullptr);
  // The same result as Cancel, so a caller cannot tell the two apart by it.
  EXPECT_EQ(client_.ShowConnectionDialog(picked, false), 2);
}

// The refusal comes before the factory is asked: the result is 7, distinct from OK and Cancel, and
// the count of dialogs made stays 0.
TEST_F(ConnectionDlgTest, AClientInState8ShowsNoDialog) {
  int made = 0;
  // Replaces the factory installed in SetUp with one that counts its calls and makes no dialog.
  SetConnectionDialogFactory([&](TQRBCommunicationClient*, TQRBDeviceGeneration) -> std::unique_ptr<IQRBConnectionDialog> {
    ++made;
    return nullptr;
  });
  client_.SetStatus(dcsCOMInitializationFailed);
  TDeviceAddr addr;
  EXPECT_EQ(client_.ShowConnectionDialog(addr, true), 7);
  EXPECT_EQ(made, 0);
}
