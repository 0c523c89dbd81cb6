// The Transfer commands in the running program against the device-server simulator in the
// test process: a sample device's configuration sent with the resource container first, the
// progress dialog of the send, the CRC and reload question, the size limit, a declined identity
// question, and Load from Device inside one project-change bracket.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBBaseControl/QRBBaseControl.h"
#include "Mixplan/DeviceTransferInfo.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ProgressDialog.h"
#include "Mixplan/ProgressMonTreeFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBCSLib/CANBlock.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/InProcessSimulator.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBClientComponentGui/QRBConnectionDlgBase.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/MessageBoxPresenter.h"

namespace {

using Mixplan::TMPMainForm;

constexpr std::uint32_t kTooLarge = 0xA002005Bu;
constexpr std::uint32_t kReload = 0x80020074u;
constexpr std::uint32_t kIdentity = 0x60020000u;
constexpr std::uint32_t kReadWarning = 0x2002004Fu;
// The number the sample project gives its first device.
constexpr std::uint32_t kDeviceNumber = 64;

std::string Bytes(const std::vector<std::uint8_t>& bytes) {
  std::string text = "[";
  for (std::size_t i = 0; i < bytes.size(); ++i) text += (i ? "," : "") + std::to_string(bytes[i]);
  return text + "]";
}

void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The simulator with one device of the project's ID and number, answering the information
// request with the given data bytes and the time-stamp block.
std::string Scenario(std::uint32_t did, const std::vector<std::uint8_t>& info) {
  return R"({"version": "99.0.0.0",
    "devices": [{"pid": "QRB9", "did": )" +
         std::to_string(did) +
         R"(, "mac": 11259375, "hardwareName": "CORE-X", "deviceName": "Studio 4",
                 "firmware": "9.2.0.2", "type": 13, "ip": "10.0.0.5"}],
    "blocks": {"answers": [
      {"id": "0x40100106", "data": [], "reply": [{"id": "0x40100106", "data": )" +
         Bytes(info) + R"(}]},
      {"id": "0x40100103", "data": [], "reply": [{"id": "0x40100104", "data": [1]}]}
    ]}})";
}

// The names of the files the device was sent or asked for, in order.
std::vector<std::string> Transfers(CcTest::InProcessSimulator& simulator) {
  std::vector<std::string> names;
  for (const Qrbcslib_ns::QRBCANBlock& block : simulator->SentBlocks())
    if (block.ID == 0x99000000u && block.Len >= 11)
      names.emplace_back(reinterpret_cast<const char*>(block.Data + 11), block.Data[10]);
  return names;
}

// Chooses the first device of the connection dialog once it is up (other waits of the command
// run the event loop before it).
void ChooseFirstDevice() {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries] {
    auto* dialog = qobject_cast<TQRBConnectionDlgBase*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (++*tries > 500) {
        QWidget* modal = QApplication::activeModalWidget();
        ADD_FAILURE() << "no connection dialog; modal: "
                      << (modal ? modal->objectName().toStdString() : std::string("none"));
        timer->deleteLater();
        timer->stop();
      }
      return;
    }
    timer->stop();
    timer->deleteLater();
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("DeviceList"));
    if (!list || list->topLevelItemCount() == 0) {
      ADD_FAILURE() << "no device listed";
      dialog->reject();
      return;
    }
    list->setCurrentItem(list->topLevelItem(0));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
  });
  timer->start(10);
}

Mpd_ns::IMPObject* AddOverride(Mpd_ns::IBaseDevice* device, const wchar_t* name, std::int32_t value) {
  Mpd_ns::IMPObject* item = device->GetOverrideValues()->InsertNewObject(-1);
  if (!item) return nullptr;
  item->AsPM()->SetPropertyText(L"Label", name);
  item->AsPM()->SetPropertyInt32(L"Value", value);
  return item;
}

}  // namespace

TEST(MixplanTransfer, LoadToDeviceAndBackAgainstTheSimulator) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  // A device that tells only the fixed fields. The simulator outlives the program's client.
  const std::vector<std::uint8_t> shortInfo{0, 185, 9, 2, 0, 2, 0, 0, 0, 0};
  CcTest::InProcessSimulator simulator(Scenario(kDeviceNumber, shortInfo));
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    // The sample's core with a power supply: a configuration that fits.
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 0));
    Mpd_ns::IMPProject* project = manager.GetActiveProject();
    ASSERT_NE(project, nullptr);
    project->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB9");

    // Before the program has a client, Maintenance reaches no server.
    form.ViewMaintenanceExecute(nullptr);
    EXPECT_EQ(simulator.Calls(L"CSCommand"), 0);
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    tree->Refresh();
    form.show();
    tree->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(*tree->Model(), 0));
    QrbTest::Pump();
    Mpd_ns::IMPObject* selected = form.App()->GetSelectedObject();
    ASSERT_NE(selected, nullptr);
    Mpd_ns::IBaseDevice* device = selected->GetDevice();
    ASSERT_NE(device, nullptr);
    const std::uint32_t did = device->AsMPO()->AsBO()->GetID();
    ASSERT_EQ(did, kDeviceNumber);
    Mpd_ns::IIOUnit* psu = device->InsertIOUnit(1501, 30, 0, 0xFFFFFFFF);
    ASSERT_NE(psu, nullptr);
    Mpd_ns::IMPObject* limit = AddOverride(device, L"RESOURCE.MAX_DEVICE_CONFIG_SIZE", 196608);
    ASSERT_NE(limit, nullptr);

    // Without the container version the resource container goes first.
    std::vector<bool> dialogShown;
    TQRBCommunicationClient* client = form.CommClient();
    ASSERT_NE(client, nullptr);
    // The collected messages of a failed preparation, shown without blocking.
    std::vector<std::wstring> shownMessages;
    form.ProgressDlg()->ExecModal = [&](Mixplan::TProgressFrm& shown) {
      shownMessages.push_back(shown.MonBar()->BuildReport(false));
      shown.show();
      const QImage picture = shown.grab().toImage();
      picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/TransferPreparationMessages.png"));
      shown.hide();
    };

    // With the power supply not connected the configuration cannot be built: the collected
    // messages are shown and no device is asked.
    boxes.Clear();
    form.TransferLoadToDeviceExecute(nullptr);
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_NE(shownMessages[0].find(L"DSP Fitting failed"), std::wstring::npos)
        << Platform::ToUtf8(shownMessages[0]);
    EXPECT_EQ(simulator.Calls(L"OpenConnection"), 0);
    EXPECT_FALSE(form.ProgressDlg()->Form()->isVisible());
    // The messages name what is missing, on the first try and on every one after it, when the
    // device's fitting answers from what it found before.
    form.TransferLoadToDeviceExecute(nullptr);
    ASSERT_EQ(shownMessages.size(), 2u);
    for (const std::wstring& shown : shownMessages) {
      EXPECT_NE(shown.find(L"shortage in"), std::wstring::npos) << Platform::ToUtf8(shown);
      EXPECT_NE(shown.find(L"DSP Fitting failed"), std::wstring::npos) << Platform::ToUtf8(shown);
    }
    EXPECT_EQ(simulator.Calls(L"OpenConnection"), 0);
    shownMessages.clear();
    ASSERT_TRUE(psu->ConnectPart(1, device->GetIOUnit(1), 12, false));
    client->OnProgress = [&](TQRBCommunicationClient* sender, int bytes, int sum, int total) {
      dialogShown.push_back(form.ProgressDlg()->Form()->isVisible());
      // The first report of the send, for a look at the dialog; no second transfer can start.
      if (dialogShown.size() == 1) {
        for (const char* name :
             {"TransferLoadToDevice", "TransferLoadToDeviceForced", "TransferLoadFromDevice"})
          EXPECT_FALSE(form.Action(name)->isEnabled()) << name;
        EXPECT_EQ(TMPMainForm::TransferBusyCount(), 0);
        const QImage picture = form.ProgressDlg()->Form()->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/TransferProgressDialog.png"));
      }
      form.DCCProgress(sender, bytes, sum, total);
    };
    ChooseFirstDevice();
    boxes.Clear();
    form.TransferLoadToDeviceExecute(nullptr);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{}) << Platform::ToUtf8(boxes.texts.empty() ? L"" : boxes.texts[0]);
    EXPECT_TRUE(shownMessages.empty()) << Platform::ToUtf8(shownMessages.empty() ? L"" : shownMessages[0]);
    EXPECT_EQ(Transfers(simulator), (std::vector<std::string>{"/config/data", "#Config"}));
    ASSERT_FALSE(dialogShown.empty());
    EXPECT_TRUE(dialogShown.front());
    EXPECT_FALSE(form.ProgressDlg()->Form()->isVisible());
    EXPECT_EQ(client->GetConnectionCategory(), ccMaintainance);
    std::vector<std::uint8_t> sent;
    ASSERT_TRUE(simulator->DeviceFile(0, "#Config", sent));
    const std::int32_t size = static_cast<std::int32_t>(sent.size());
    EXPECT_GT(size, 0);

    // A device that tells its container version and equal CRCs is sent the configuration alone
    // and asked nothing; forced, the reload question comes.
    std::uint32_t crcs[3] = {};
    ASSERT_TRUE(Mixplan::DeviceConfigCRCs(device, crcs));
    auto* files = dynamic_cast<Mpd_ns::TMPFileManager*>(project->GetExtraData()->GetFileManager());
    ASSERT_NE(files, nullptr);
    std::vector<std::uint8_t> longInfo = shortInfo;
    PutU32(longInfo, files->GetContainerVersion());
    for (std::uint32_t crc : crcs) PutU32(longInfo, crc);
    simulator->SetAnswers({});
    {
      Qrbcssim_ns::TSimScenario answers;
      std::wstring error;
      ASSERT_TRUE(Qrbcssim_ns::ReadScenario(Scenario(did, longInfo), answers, error));
      simulator->SetAnswers(answers.Answers);
    }
    const struct {
      const char* name;
      bool forced;
      std::vector<int> answers;
      std::vector<std::uint32_t> codes;
      bool sent;
    } cases[] = {
        {"equal CRCs", false, {}, {}, true},
        {"forced asks, Yes sends", true, {Qrbinfo_ns::kAnswerYes}, {kReload}, true},
        {"forced asks, Cancel sends nothing", true, {Qrbinfo_ns::kAnswerCancel}, {kReload}, false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      simulator->ClearSent();
      boxes.Clear();
      for (int answer : c.answers) boxes.answers.push_back(answer);
      ChooseFirstDevice();
      if (c.forced) form.TransferLoadToDeviceForcedExecute(nullptr);
      else form.TransferLoadToDeviceExecute(nullptr);
      EXPECT_EQ(boxes.codes, c.codes);
      EXPECT_EQ(Transfers(simulator), c.sent ? std::vector<std::string>{"#Config"} : std::vector<std::string>{});
      EXPECT_EQ(client->GetConnectionCategory(), ccMaintainance);
    }

    // A reply too short for the fixed fields counts as none: nothing is sent.
    const auto answerWith = [&](const std::vector<std::uint8_t>& info) {
      Qrbcssim_ns::TSimScenario answers;
      std::wstring error;
      ASSERT_TRUE(Qrbcssim_ns::ReadScenario(Scenario(kDeviceNumber, info), answers, error));
      simulator->SetAnswers(answers.Answers);
    };
    answerWith(std::vector<std::uint8_t>(shortInfo.begin(), shortInfo.end() - 1));
    simulator->ClearSent();
    boxes.Clear();
    ChooseFirstDevice();
    form.TransferLoadToDeviceExecute(nullptr);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{0xA0020032u});
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(L"The device information could not be read."), std::wstring::npos)
        << Platform::ToUtf8(boxes.texts[0]);
    EXPECT_TRUE(Transfers(simulator).empty());
    EXPECT_EQ(client->GetConnectionCategory(), ccMaintainance);
    answerWith(longInfo);

    // The size limit: exactly the configuration's size is sent, one byte less refuses it.
    const struct {
      std::int32_t limit;
      std::vector<std::uint32_t> codes;
      bool sent;
    } sizes[] = {{size, {}, true}, {size - 1, {kTooLarge}, false}};
    for (const auto& s : sizes) {
      SCOPED_TRACE(s.limit);
      limit->AsPM()->SetPropertyInt32(L"Value", s.limit);
      ASSERT_EQ(device->AsMPO()->GetConst(L"RESOURCE.MAX_DEVICE_CONFIG_SIZE"), s.limit);
      simulator->ClearSent();
      boxes.Clear();
      ChooseFirstDevice();
      form.TransferLoadToDeviceExecute(nullptr);
      EXPECT_EQ(boxes.codes, s.codes);
      if (!s.codes.empty()) {
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(L"possible size for 1 bytes"), std::wstring::npos)
            << Platform::ToUtf8(boxes.texts[0]);
      }
      EXPECT_EQ(Transfers(simulator), s.sent ? std::vector<std::string>{"#Config"} : std::vector<std::string>{});
    }
    limit->AsPM()->SetPropertyInt32(L"Value", 196608);

    // Another project ID asks; No sends nothing and still closes the connection.
    project->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB8");
    simulator->ClearSent();
    boxes.Clear();
    ChooseFirstDevice();
    form.TransferLoadToDeviceExecute(nullptr);
    ASSERT_EQ(boxes.codes, std::vector<std::uint32_t>{kIdentity});
    EXPECT_NE(boxes.texts[0].find(L"Project ID in Mixplan is QRB8, project ID in device is QRB9.\n\n"
                                  L"Save data to device?"),
              std::wstring::npos)
        << Platform::ToUtf8(boxes.texts[0]);
    EXPECT_TRUE(Transfers(simulator).empty());
    EXPECT_GE(simulator.Calls(L"CloseConnection"), 1);
    EXPECT_EQ(client->GetConnectionCategory(), ccMaintainance);
    project->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB9");

    // Maintenance raises the running server through the client's command.
    const int commands = simulator.Calls(L"CSCommand");
    form.ViewMaintenanceExecute(nullptr);
    EXPECT_EQ(simulator.Calls(L"CSCommand"), commands + 1);

    // Load from Device reads "#Config" and replaces the device inside one project-change
    // bracket, also when the replacement is refused. The sent configuration and a device file
    // as the device's configuration replace the device.
    Platform::MemoryStream deviceFile;
    ASSERT_TRUE(manager.ExportDevice(device, &deviceFile));
    std::vector<std::int32_t> changes;
    auto previous = form.App()->OnProjectChangeControl;
    form.App()->OnProjectChangeControl = [&](std::int32_t code) {
      changes.push_back(code);
      return previous(code);
    };
    // The program outlives this block: its event goes back whichever way the block ends.
    struct TRestore {
      Mpd_ns::TMP5App& app;
      std::function<Platform::LResult(std::int32_t)>& previous;
      ~TRestore() { app.OnProjectChangeControl = previous; }
    } restore{*form.App(), previous};
    const struct {
      const char* name;
      std::vector<std::uint8_t> held;
      bool replaced;
    } reads[] = {
        // The configuration carries the program's version record: what the device gives back
        // reads as a device of this program and replaces the device.
        {"the configuration as sent", sent, true},
        // Bytes that are no configuration: the project manager refuses them.
        {"no configuration", std::vector<std::uint8_t>(64, 0x5A), false},
        {"a device file", deviceFile.Bytes(), true},
    };
    for (const auto& r : reads) {
      SCOPED_TRACE(r.name);
      Mpd_ns::IBaseDevice* current = manager.GetActiveProject()->GetDevice(kDeviceNumber);
      ASSERT_NE(current, nullptr);
      current->AsMPO()->AsEO()->SetLabel(L"Changed here");
      ASSERT_EQ(current->AsMPO()->AsEO()->GetName(), L"Changed here");
      simulator->SetDeviceFile(0, "#Config", r.held);
      simulator->ClearSent();
      changes.clear();
      boxes.Clear();
      boxes.answers = {Qrbinfo_ns::kAnswerYes, Qrbinfo_ns::kAnswerYes, Qrbinfo_ns::kAnswerYes};
      ChooseFirstDevice();
      form.TransferLoadFromDeviceExecute(nullptr);
      ASSERT_FALSE(boxes.codes.empty());
      EXPECT_EQ(boxes.codes.front(), kReadWarning);
      EXPECT_EQ(Transfers(simulator), std::vector<std::string>{"#Config"});
      ASSERT_GE(changes.size(), 2u);
      EXPECT_EQ(changes.front(), 1);
      EXPECT_EQ(changes.back(), 3);
      EXPECT_EQ(client->GetConnectionCategory(), ccMaintainance);
      Mpd_ns::IBaseDevice* after = manager.GetActiveProject()->GetDevice(kDeviceNumber);
      ASSERT_NE(after, nullptr);
      // Texts of a device come without the encoding flag: the device file's UTF-16 name reads
      // as another text, but the one changed here is gone.
      EXPECT_EQ(after->AsMPO()->AsEO()->GetName() != L"Changed here", r.replaced);
      // A replace is one undo step, and the status bar says how the read ended.
      const QString status = form.StatusPanelText(0);
      if (r.replaced) {
        EXPECT_TRUE(status.endsWith(QStringLiteral("loaded from the device"))) << status.toStdString();
        EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
        QAction* undo = form.Action("ActnUndo");
        EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Load from Device Changed here")))
            << undo->text().toStdString();
        undo->trigger();
        QrbTest::Pump();
        Mpd_ns::IBaseDevice* back = manager.GetActiveProject()->GetDevice(kDeviceNumber);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->AsMPO()->AsEO()->GetName(), L"Changed here") << "the undo gives it back";
        Mixplan::TTreeFrm* shownTree = form.TreeFrame();
        const std::wstring row =
            QrbTest::TreeText(*shownTree->Model(), QrbTest::TreeDeviceIndex(*shownTree->Model(), 0));
        EXPECT_NE(row.find(L"Changed here"), std::wstring::npos) << Platform::ToUtf8(row);
        form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/TransferLoadFromDeviceUndone.png"));
      } else {
        EXPECT_TRUE(status.startsWith(QStringLiteral("The configuration read from the device did not")))
            << status.toStdString();
      }
      tree->Refresh();
      tree->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(*tree->Model(), 0));
      QrbTest::Pump();
    }

    // The reading warning declined: nothing is asked of the device.
    simulator->ClearSent();
    boxes.Clear();
    boxes.answers = {Qrbinfo_ns::kAnswerNo};
    form.TransferLoadFromDeviceExecute(nullptr);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kReadWarning});
    EXPECT_TRUE(simulator->SentBlocks().empty());
    client->OnProgress = nullptr;
    boxes.answers.clear();
  });
  EXPECT_EQ(exitCode, 0);
}

// The running program's shared client polls every 10 ms, reads the broadcasts and passes its
// messages and progress on; the owner-drawn controls' cursors were loaded at the start.
TEST(MixplanTransfer, TheProgramsClientAndCursorsAreSetUpAtTheStart) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  const std::vector<std::uint8_t> shortInfo{0, 185, 9, 2, 0, 2, 0, 0, 0, 0};
  CcTest::InProcessSimulator simulator(Scenario(kDeviceNumber, shortInfo));
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    for (std::int32_t index : {10, 11, 12, 13})
      EXPECT_EQ(Basecontrol::GetScreenCursor(index).shape(), Qt::BitmapCursor) << index;
    TQRBCommunicationClient* client = form.CommClient();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->GetTimerInterval(), 10u);
    EXPECT_TRUE(client->GetPeriodicReadBroadcasts());
    EXPECT_EQ(client->GetDeviceGeneration(), dgLM9900);
    EXPECT_EQ(client->GetShortClient(), L"MP5");
    int heard = 0;
    form.App()->OnCommUDPReceived = [&](TQRBCommunicationClient*, Qrbcslib_ns::IUDPMsgV6*) { ++heard; };
    ASSERT_TRUE(client->OnUDPV6Received);
    Qrbcslib_ns::TUDPMsgV6 message(nullptr);
    client->OnUDPV6Received(client, &message);
    EXPECT_EQ(heard, 1);
    form.App()->OnCommUDPReceived = nullptr;
    EXPECT_TRUE(client->OnProgress);
  });
  EXPECT_EQ(exitCode, 0);
}

// The device server stops under the running program and starts again: the client's reconnect
// finds no server, and the next Load from Device reaches the new one without a restart.
TEST(MixplanTransfer, LoadFromDeviceWorksAgainOnceTheServerIsBack) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  const std::vector<std::uint8_t> shortInfo{0, 185, 9, 2, 0, 2, 0, 0, 0, 0};
  auto simulator = std::make_unique<CcTest::InProcessSimulator>(Scenario(kDeviceNumber, shortInfo));
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 0));
    Mpd_ns::IMPProject* project = manager.GetActiveProject();
    ASSERT_NE(project, nullptr);
    project->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB9");
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    tree->Refresh();
    form.show();
    auto selectDevice = [&] {
      tree->Refresh();
      tree->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(*tree->Model(), 0));
      QrbTest::Pump();
    };
    selectDevice();
    Mpd_ns::IBaseDevice* device = manager.GetActiveProject()->GetDevice(kDeviceNumber);
    ASSERT_NE(device, nullptr);
    Platform::MemoryStream deviceFile;
    ASSERT_TRUE(manager.ExportDevice(device, &deviceFile));
    TQRBCommunicationClient* client = form.CommClient();
    ASSERT_NE(client, nullptr);
    auto loadFromDevice = [&](CcTest::InProcessSimulator& server, const char* round) {
      SCOPED_TRACE(round);
      server->SetDeviceFile(0, "#Config", deviceFile.Bytes());
      server->ClearSent();
      boxes.Clear();
      boxes.answers = {Qrbinfo_ns::kAnswerYes, Qrbinfo_ns::kAnswerYes, Qrbinfo_ns::kAnswerYes};
      ChooseFirstDevice();
      form.TransferLoadFromDeviceExecute(nullptr);
      ASSERT_FALSE(boxes.codes.empty());
      EXPECT_EQ(boxes.codes.front(), kReadWarning);
      EXPECT_EQ(Transfers(server), std::vector<std::string>{"#Config"});
      boxes.answers.clear();
      selectDevice();
    };
    loadFromDevice(*simulator, "first server");

    // The server goes: the client's next read reconnects, finds none and says so.
    simulator.reset();
    Qrbcslib_ns::TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
    EXPECT_FALSE(client->ReadUDPBroadCastsV6(list));
    EXPECT_EQ(client->GetStatus(), dcsCOMInitializationFailed);
    EXPECT_EQ(client->GetStatusText(), L"QRBCS program init failed");

    simulator = std::make_unique<CcTest::InProcessSimulator>(Scenario(kDeviceNumber, shortInfo));
    loadFromDevice(*simulator, "the server started again");
    EXPECT_NE(client->GetStatus(), dcsCOMInitializationFailed);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanTransfer, TheProjectIDNumberAndTheStreamCRC) {
  const struct {
    const wchar_t* id;
    std::uint32_t number;
  } ids[] = {{L"XY", 0x58590000u}, {L"QRB9", 0x51524239u}, {L"QRB9LONG", 0x51524239u}, {L"", 0u}};
  for (const auto& c : ids) EXPECT_EQ(Mixplan::ProjectIDNumber(c.id), c.number) << c.id;

  std::vector<std::uint8_t> bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  Platform::MemoryStream stream(bytes);
  const struct {
    std::int64_t from;
    std::uint32_t length;
    std::size_t count;  // bytes the CRC covers
  } cases[] = {{0, 0, 1000}, {6, 0, 994}, {0, 257, 257}, {990, 100, 10}, {1000, 0, 0}};
  for (const auto& c : cases) {
    stream.SetPosition(c.from);
    const std::uint32_t expected =
        c.count ? Qrbutil_ns::CalcCrc32(bytes.data() + c.from, c.count) : 0u;
    EXPECT_EQ(Mixplan::CalcStreamCRC32(stream, c.length), expected) << c.from << " " << c.length;
  }
  Platform::MemoryStream check(std::vector<std::uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  EXPECT_EQ(Mixplan::CalcStreamCRC32(check, 0), 0xCBF43926u);

  // The time stamp: whole days since 1970, high byte first, then 2.
  const Qrbcslib_ns::QRBCANBlock stamp = Mixplan::TimeStampBlock(20000LL * 86400 + 86399);
  // The block is packed: its fields are copied before they are compared.
  const std::uint32_t stampID = stamp.ID;
  const int stampLength = stamp.Len;
  EXPECT_EQ(stampID, 0x40100103u);
  EXPECT_EQ(stampLength, 3);
  EXPECT_EQ(stamp.Data[0], 20000 >> 8);
  EXPECT_EQ(stamp.Data[1], 20000 & 0xFF);
  EXPECT_EQ(stamp.Data[2], 2);
}

TEST(MixplanTransfer, TheInformationBlockFieldsFollowTheDataLength) {
  const struct {
    std::uint8_t length;
    bool read;
    std::int32_t container;
    std::uint32_t fitting, fader, fixed;
  } cases[] = {
      {9, false, 0, 0, 0, 0},  {10, true, -1, 0, 0, 0}, {13, true, -1, 0, 0, 0},
      {14, true, 0x01020304, 0, 0, 0}, {18, true, 0x01020304, 0x05060708, 0, 0},
      {22, true, 0x01020304, 0x05060708, 0x090A0B0C, 0},
      {26, true, 0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.length));
    Qrbcslib_ns::QRBCANBlock reply;
    std::memset(&reply, 0, sizeof reply);
    reply.ID = Mixplan::kDeviceInfoBlockID;
    reply.Len = c.length;
    const std::uint8_t data[26] = {0x00, 0xB9, 9, 2, 1, 2, 0xAA, 0xBB, 0xCC, 0xDD, 1, 2, 3, 4, 5, 6, 7, 8,
                                   9, 10, 11, 12, 13, 14, 15, 16};
    std::memcpy(reply.Data, data, sizeof data);
    Mixplan::TDeviceTransferInfo info;
    info.ContainerVersion = 0;
    EXPECT_EQ(Mixplan::ReadDeviceInfoReply(reply, info), c.read);
    if (!c.read) continue;
    EXPECT_EQ(info.Size, 32u);
    EXPECT_EQ(info.LogicController, 185u);
    EXPECT_EQ(info.FirmwareVersion, 0x09020102u);
    EXPECT_EQ(info.DeviceWord, 0xAABBCCDDu);
    EXPECT_EQ(info.ContainerVersion, c.container);
    EXPECT_EQ(info.FittingCRC, c.fitting);
    EXPECT_EQ(info.FaderCRC, c.fader);
    EXPECT_EQ(info.FixedProcCRC, c.fixed);
  }
  const struct {
    std::uint32_t type;
    std::int32_t kind;
  } kinds[] = {{2, 3}, {8, 7}, {13, 7}, {17, 7}, {16, 2}, {1, 2}, {0, 2}};
  for (const auto& k : kinds) EXPECT_EQ(Mixplan::AcceptedConfigKind(k.type), k.kind) << k.type;
}
