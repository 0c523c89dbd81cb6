// The Transfer menu of the main window: the configuration of the selected device to a device
// and back, the check of the device before anything is sent, the progress of the phases, the
// Maintenance command and the reaction to a changed device list.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <cstdint>
#include <ctime>
#include <exception>
#include <string>
#include <thread>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/DeviceTransferInfo.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ProgressDialog.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBCSLib/CANBlock.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBClientComponentGui/QRBConnectionDlgBase.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"

namespace Mixplan {

namespace {

using Qrbinfo_ns::InfoFormatter;
using Qrbcslib_ns::QRBCANBlock;

constexpr std::uint32_t kMsgNoDevice = 0xA0020025u;
constexpr std::uint32_t kMsgNoConnection = 0xA0020010u;
constexpr std::uint32_t kMsgCheck = 0xA0020032u;
constexpr std::uint32_t kMsgWrongKind = 0xA102000Cu;
constexpr std::uint32_t kMsgIdentity = 0x60020000u;
constexpr std::uint32_t kMsgNoConfig = 0xA0020031u;
constexpr std::uint32_t kMsgTooLarge = 0xA002005Bu;
constexpr std::uint32_t kMsgReload = 0x80020074u;
constexpr std::uint32_t kMsgReadWarning = 0x2002004Fu;
constexpr std::uint32_t kMaintenanceCommand = 2026;
constexpr std::uint32_t kRequestOption = 0x30000u;
constexpr std::int32_t kRequestTimeoutMs = 500;
constexpr std::int32_t kCloneKind = 12;

// Depth of event processing started by PumpTransferMessages: 1 while it handles events, 2 when one
// of those events pumps again, back to 0 once all have returned. TransferBusyCount hands it out.
int transferBusyCount = 0;
// Transfer commands under way: their waits run the message loop, and a second one started from
// the menu meanwhile would talk over the first one's connection.
int transferCommands = 0;

// Counts one command for as long as its block lives, so every early return and every exception
// gives the count back. Copying is forbidden because a copy would count down a second time without
// having counted up.
struct TTransferCommandScope {
  TTransferCommandScope() { ++transferCommands; }
  ~TTransferCommandScope() { --transferCommands; }
  TTransferCommandScope(const TTransferCommandScope&) = delete;
  TTransferCommandScope& operator=(const TTransferCommandScope&) = delete;
};

// The key itself stands in when there is no database or the text is empty, so a message never
// comes up blank. Some callers use the result as a format string; a bare key has no placeholders,
// so the numbers then do not appear.
std::wstring HWText(const wchar_t* key) {
  Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
  const std::wstring text = database ? database->GetText(key) : std::wstring();
  return text.empty() ? std::wstring(key) : text;
}

// Yields an empty text when any link from the project to its properties is missing. The result
// serves both the connection address and the comparison with the ID the device reports.
std::wstring ProjectIDText(Mpd_ns::IMPProject* project) {
  Mpd_ns::IMPObject* root = project ? project->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = root ? root->AsPM() : nullptr;
  return properties ? properties->GetPropertyValueText(L"ProjectID", 0, L"") : std::wstring();
}

// The ID of the device's block object, or 0 when there is none. It is the number put into the
// connection address and compared with the one the device reports.
std::uint32_t DeviceNumber(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
  return object && object->AsBO() ? object->AsBO()->GetID() : 0;
}

// The device a clone device carries for the transfer; the device itself otherwise.
Mpd_ns::IBaseDevice* TransferredDevice(Mpd_ns::IBaseDevice* device) {
  // Every missing link on the way from the clone configuration over its Draft reference to a
  // device falls back to the clone itself, so a device that is not null never gives null.
  if (!device || device->GetDeviceKind() != kCloneKind) return device;
  Mpd_ns::ICloneConfig* config = device->GetCloneConfig();
  Mpd_ns::IMPObject* holder = config ? config->AsMPO() : nullptr;
  auto* draft = holder ? dynamic_cast<Mpd_ns::IMPObject*>(holder->GetReferencedObject(L"Draft"))
                       : nullptr;
  Mpd_ns::IBaseDevice* carried = draft ? draft->GetDevice() : nullptr;
  return carried ? carried : device;
}

// The controller type of a device is the part type of its unit 1.
std::uint32_t LogicControllerType(Mpd_ns::IBaseDevice* device) {
  // A missing device, unit or part gives type 0.
  Mpd_ns::IIOUnit* core = device ? device->GetIOUnit(1) : nullptr;
  Hwinfo_ns::IHWPartInfo* part = core ? core->GetPartInfo() : nullptr;
  return part ? part->GetTypeID() : 0;
}

// Asks the hardware database for the LoadableTo options of the part in unit 1, under that unit's
// mode bits, and looks for the given controller type among their values. Without a part or a
// database the answer is no, which CheckDeviceBeforeTransfer turns into a mismatch.
bool LoadableTo(Mpd_ns::IBaseDevice* device, std::uint32_t controller) {
  Mpd_ns::IIOUnit* core = device ? device->GetIOUnit(1) : nullptr;
  Hwinfo_ns::IHWPartInfo* part = core ? core->GetPartInfo() : nullptr;
  Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
  if (!part || !database) return false;
  Bo_ns::TObjectsList list(nullptr, L"LoadableTo");
  database->ListPartOptions(part, core->GetModeBits(), L"LoadableTo", list);
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    if (static_cast<std::uint32_t>(list.GetItemConst(i).GetValue()) == controller) return true;
  return false;
}

// The CRC the device keeps of one part of its configuration: the part written alone by the
// big binary filter, without the 6 bytes of its block header.
std::uint32_t PartCRC(Bo_ns::IBlockObject* object) {
  if (!object) return 0;
  Platform::MemoryStream stream;
  {
    // The filter lives in a block of its own, so that it is gone before the size of the stream is
    // taken below.
    static const Bo_ns::TBlockFilterVersion versions{};
    Bo_ns::TBigBinaryFilter filter(&stream, 1, &versions);
    filter.Write(L"", object);
  }
  // A stream of 6 bytes or fewer holds no content after the header and counts as 0, the same value
  // as a missing part. From a stream of 20 bytes the first 6 are skipped.
  if (stream.Size() <= 6) return 0;
  stream.SetPosition(6);
  return CalcStreamCRC32(stream, 0);
}

// Gives null when the device has no audio part or no child of that name; PartCRC turns that into
// 0.
Bo_ns::IBlockObject* AudioList(Mpd_ns::IBaseDevice* device, const wchar_t* name) {
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBlockObject* block = audio ? audio->AsBO() : nullptr;
  return block ? dynamic_cast<Bo_ns::IBlockObject*>(block->GetChildByElemName(name)) : nullptr;
}

Mpd_ns::IMPFileManager* FileManager(Mpd_ns::IMPProject* project) {
  Mpd_ns::IExtraData* extra = project ? project->GetExtraData() : nullptr;
  return extra ? extra->GetFileManager() : nullptr;
}

// A project without a file manager, or whose manager lacks the property, counts as version 1. The
// lookup before the read keeps a missing property from being read as a number.
std::int32_t ProjectContainerVersion(Mpd_ns::IMPProject* project) {
  Mpd_ns::IMPFileManager* files = FileManager(project);
  Mpd_ns::IMPObject* object = files ? files->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  if (!properties || !properties->GetProperty(L"ContainerVersion", false)) return 1;
  return properties->GetPropertyInt32(L"ContainerVersion");
}

int Show(std::uint32_t code, const wchar_t* buttons, const std::wstring& text) {
  return InfoFormatter().ShowMessageID(code, buttons, text.c_str());
}

// Closes the device connection and leaves the configuration category on every way out.
struct TConnectionScope {
  // The client must already be in the category wanted for the transfer; the scope only sets it
  // back at the end. The caller sets open once ConnectToDevice has succeeded, so a cancelled
  // dialog or a failed opening restores the category without closing anything.
  explicit TConnectionScope(TQRBCommunicationClient* client) : client(client) {}
  ~TConnectionScope() {
    if (!client) return;
    if (open) client->CloseConnection();
    client->SetConnectionCategory(ccMaintainance);
  }
  TConnectionScope(const TConnectionScope&) = delete;
  TConnectionScope& operator=(const TConnectionScope&) = delete;
  TQRBCommunicationClient* client;
  bool open = false;
};

// A replace that did not happen leaves no step: what the open step recorded is dropped.
void DropLoadStep(Bo_ns::IUndoManager* undo) {
  if (!undo) return;
  // Discards until nothing is left, for example 3, 2, 1, 0. If a discard does not lower the count
  // the loop stops, as it would otherwise never end.
  for (std::int32_t count = undo->GetSavedObjectCount(false); count > 0;) {
    undo->DiscardSaved();
    const std::int32_t left = undo->GetSavedObjectCount(false);
    if (left >= count) break;
    count = left;
  }
  // The step is ended even when it is empty, because the BeginEdit of the caller needs its
  // counterpart.
  undo->EndEdit(L"Load from Device");
}

// Qt keeps override cursors on a stack, so this scope may enclose BeginTransferStatus and
// EndTransferStatus, which push and pop one of their own. Each push needs exactly one pop, hence
// no copies.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

// Fills the three values in a fixed order: fitting processor, fader list, fixed processing list.
// CheckDeviceBeforeTransfer compares them by index with the values from the device, so the order
// must stay the same in both. Without a device the array is left untouched and the result is
// false.
bool DeviceConfigCRCs(Mpd_ns::IBaseDevice* device, std::uint32_t crcs[3]) {
  if (!device) return false;
  Mpd_ns::IFittingProcessor* fitting = device->GetFittingProcessor();
  crcs[0] = PartCRC(fitting ? fitting->AsBO() : nullptr);
  crcs[1] = PartCRC(AudioList(device, L"Fader"));
  crcs[2] = PartCRC(AudioList(device, L"FixedProc"));
  return true;
}

int TMPMainForm::TransferBusyCount() { return transferBusyCount; }

// ---- actions

void TMPMainForm::BuildTransferActions() {
  progressDlg_ = new TProgressDlg(this);
  InstallQRBConnectionDialogs();
  QMenu* transfer = menuBar()->addMenu(QStringLiteral("&Transfer"));
  transfer->setObjectName(QStringLiteral("Transfer1"));
  // The action names are also keys: UpdateTransferActions and BeginTransferStatus look the three
  // transfer actions up by them, and an action not found there is silently passed over.
  QAction* load = MakeAction("TransferLoadToDevice", QStringLiteral("&Load to Device"), transfer);
  load->setStatusTip(QStringLiteral("Save Device Configuration in Device"));
  connect(load, &QAction::triggered, this, [this] { TransferLoadToDeviceExecute(sender()); });
  QAction* forced =
      MakeAction("TransferLoadToDeviceForced", QStringLiteral("&Force Load to Device"), transfer);
  forced->setStatusTip(QStringLiteral("Save Device Configuration in Device (may disrupt audio)"));
  connect(forced, &QAction::triggered, this,
          [this] { TransferLoadToDeviceForcedExecute(sender()); });
  QAction* read =
      MakeAction("TransferLoadFromDevice", QStringLiteral("Load from &Device"), transfer);
  read->setStatusTip(QStringLiteral("Load Device Configuration from Device"));
  connect(read, &QAction::triggered, this, [this] { TransferLoadFromDeviceExecute(sender()); });

  // CreateToolFrames finds this menu by its object name and adds the search and XML entries to it,
  // so the menu has to be built before and keep the name.
  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("View1"));
  QAction* maintenance = MakeAction("ViewMaintenance", QStringLiteral("&Maintenance"), view);
  maintenance->setStatusTip(QStringLiteral("Open Maintenance Tool"));
  connect(maintenance, &QAction::triggered, this, [this] { ViewMaintenanceExecute(sender()); });

  if (auto* tools = findChild<QToolBar*>(QStringLiteral("ToolBar1"))) {
    auto* button = new QToolButton(tools);
    button->setObjectName(QStringLiteral("tbSaveConfigIntoDevice"));
    // As the button's default action, the menu entry lends it text and enabled state, so disabling
    // the action disables the button too.
    button->setDefaultAction(load);
    tools->addWidget(button);
  }
}

void TMPMainForm::UpdateTransferActions() {
  // The entries need a selected device and no transfer, device command or file command under way.
  // wiredClient_ is read directly instead of calling CommClient, so that a mere refresh of the
  // menu does not ask the application for a client.
  const bool enabled = !transferActive_ && transferCommands == 0 && !IsFileCommandRunning() &&
                       SelectedDevice() &&
                       !(wiredClient_ && wiredClient_->GetTransferActive());
  for (const char* name :
       {"TransferLoadToDevice", "TransferLoadToDeviceForced", "TransferLoadFromDevice"})
    if (QAction* action = Action(name)) action->setEnabled(enabled);
}

void TMPMainForm::TransferLoadToDeviceExecute(QObject*) { LoadToDevice(false); }
void TMPMainForm::TransferLoadToDeviceForcedExecute(QObject*) { LoadToDevice(true); }

TQRBCommunicationClient* TMPMainForm::CommClient() {
  TQRBCommunicationClient* client = FMP5App ? FMP5App->GetCommClient() : nullptr;
  // The progress callback is set once for each client object. If the application hands out a
  // different client later, that one is wired in turn and takes the place of the remembered one.
  if (client && client != wiredClient_) {
    wiredClient_ = client;
    client->OnProgress = [this](TQRBCommunicationClient* sender, int bytes, int sum, int total) {
      DCCProgress(sender, bytes, sum, total);
    };
  }
  return client;
}

Mpd_ns::IBaseDevice* TMPMainForm::SelectedDevice() {
  Mpd_ns::IMPObject* selected = FMP5App ? FMP5App->GetSelectedObject() : nullptr;
  return selected ? selected->GetDevice() : nullptr;
}

// Lets the window repaint and react during a transfer that runs on this thread. Exceptions from
// event handlers are reported and swallowed here, so they do not unwind through the client that
// called back with its progress, and the count below still goes down.
void TMPMainForm::PumpTransferMessages() {
  ++transferBusyCount;
  try {
    QApplication::processEvents();
  } catch (const std::exception&) {
    InfoFormatter().PrintMessage(0x4002, L"Exception caught while Application->ProcessMessages()!");
  } catch (...) {
    InfoFormatter().PrintMessage(0x4002, L"Exception caught while Application->ProcessMessages()!");
  }
  --transferBusyCount;
  std::this_thread::yield();
}

// ---- progress

void TMPMainForm::BeginTransferStatus(const std::wstring& text, std::int32_t delayed) {
  // Only the first call of a phase pushes the cursor and starts the dialog; a further call while
  // the phase is active changes the status text alone. One EndTransferStatus therefore ends it,
  // however many calls came before. A non-zero delayed passes 1000 to the dialog instead of 0.
  if (!transferActive_) {
    transferActive_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (progressDlg_) progressDlg_->StartProgress(text, true, false, false, delayed ? 1000 : 0);
  }
  statusPanels_[0]->setText(QString::fromStdWString(text));
  for (const char* name :
       {"TransferLoadToDevice", "TransferLoadToDeviceForced", "TransferLoadFromDevice"})
    if (QAction* action = Action(name)) action->setEnabled(false);
}

// Does nothing when no phase is active, so the cursor stack is popped only for a push that was
// made. The transfer actions stay disabled here; UpdateTransferActions is what enables them again.
void TMPMainForm::EndTransferStatus() {
  if (!transferActive_) return;
  transferActive_ = false;
  if (progressDlg_) progressDlg_->StopProgress();
  QApplication::restoreOverrideCursor();
  statusPanels_[0]->setText(QString());
}

// Called by the client while it sends or reads. The dialog takes the total first and the current
// bytes second, the reverse of the callback's order. Pumping here is what lets menu commands
// arrive in the middle of a transfer, which the transferCommands count then turns away.
void TMPMainForm::DCCProgress(TQRBCommunicationClient*, int bytes, int, int bytesTotal) {
  if (progressDlg_) progressDlg_->SetProgress(bytesTotal, bytes);
  PumpTransferMessages();
}

// ---- Load to Device

void TMPMainForm::LoadToDevice(bool forced) {
  // A command that arrives through the message pump of a running one is dropped, not queued.
  if (transferCommands > 0) return;
  TQRBCommunicationClient* client = CommClient();
  if (!client) return;
  TTransferCommandScope running;
  Platform::MemoryStream config;
  Platform::MemoryStream container;
  TDeviceTransferInfo info;
  Mpd_ns::IBaseDevice* device = SelectedDevice();
  if (!device) {
    InfoFormatter().ShowMessageID(kMsgNoDevice, L"");
    return;
  }
  TWaitCursor wait;
  Mpd_ns::IMPProject* project = device->AsMPO() ? device->AsMPO()->GetProject() : nullptr;

  // Configuration and container are both written to memory before any connection is made, so a
  // project that cannot be written ends the command without the device being contacted.
  BeginTransferStatus(L"Prepare device config", 0);
  if (!device->WriteConfigStream(&config, nullptr, 0, forced)) {
    progressDlg_->ShowMessagesModal(0);
    EndTransferStatus();
    return;
  }
  Mpd_ns::IMPFileManager* files = FileManager(project);
  if (!files || !files->WriteContainer(&container, nullptr)) {
    progressDlg_->ShowMessagesModal(0);
    EndTransferStatus();
    return;
  }
  EndTransferStatus();

  // The category is set before the scope exists and before the dialog is shown. The scope is
  // declared after the streams and the command count, so the connection is closed while the
  // command still counts as running.
  client->SetConnectionCategory(ccConfig);
  TConnectionScope connection(client);
  if (!ConnectToDevice(L"Select destination device")) return;
  connection.open = true;
  if (!CheckDeviceBeforeTransfer(device, false, forced, info)) return;
  PumpTransferMessages();

  // The kind check: what the device accepts against what the configuration is.
  Mpd_ns::IBaseDevice* transferred = TransferredDevice(device);
  // The expected kind is that of the carried device, while the accepted kind starts with that of
  // the selected one. For an ordinary device both are equal, so a missing reply lets the transfer
  // go on. For a clone carrying another kind the accepted value stays 12 without a reply, and the
  // transfer ends at the comparison.
  const std::int32_t expected = transferred->GetDeviceKind();
  std::int32_t accepted = device->GetDeviceKind();
  const std::wstring projectID = ProjectIDText(project);
  std::wstring deviceProjectID = projectID;
  std::uint32_t deviceID = DeviceNumber(device);
  {
    QRBCANBlock request{};
    request.ID = 0x9A000004u;
    QRBCANBlock reply = request;
    TDeviceIdentity identity;
    // Only a reply that can be read replaces the defaults. Otherwise the project and device IDs
    // remain those of the project, and no question about them arises.
    if (client->RequestBlockFiltered(request, reply, 0xFFFFFFFFu, 0, 0, -1, kRequestOption) &&
        ReadV6Description(reply, identity)) {
      accepted = AcceptedConfigKind(identity.deviceType);
      deviceProjectID = identity.projectID;
      deviceID = identity.deviceID;
    }
  }
  if (accepted != expected) {
    InfoFormatter().ShowMessageID(kMsgWrongKind, L"");
    return;
  }

  // Both differences are gathered into a single question. With device ID 3 in the project and 5 in
  // the device, and equal project IDs, only the second line appears; with no difference nothing is
  // asked.
  std::wstring question;
  if (projectID != deviceProjectID)
    question += Platform::FormatW(L"Project ID in Mixplan is %s, project ID in device is %s.\n",
                                  projectID.c_str(), deviceProjectID.c_str());
  if (DeviceNumber(device) != deviceID)
    question += Platform::FormatW(L"Device ID in Mixplan is %d, device ID in device is %d.\n",
                                  static_cast<int>(DeviceNumber(device)),
                                  static_cast<int>(deviceID));
  if (!question.empty()) {
    question += L"\nSave data to device?";
    if (Show(kMsgIdentity, L"YN", question) != Qrbinfo_ns::kAnswerYes) return;
  }

  client->SetBytesSum(0);
  BeginTransferStatus(L"Sending Data to Device", 0);
  std::uint32_t result = 0;
  bool sendable = true;
  if (config.Size() == 0) {
    InfoFormatter().ShowMessageID(kMsgNoConfig, L"");
    sendable = false;
  } else {
    Mpd_ns::IMPObject* object = device->AsMPO();
    const std::int64_t limit =
        object ? object->GetConst(L"RESOURCE.MAX_DEVICE_CONFIG_SIZE") : 0;
    // The message gets the number of bytes over the limit: 66000 bytes against a limit of 65536
    // give 464. A size equal to the limit still passes.
    const std::int64_t excess = config.Size() - limit;
    if (excess > 0) {
      InfoFormatter().ShowMessageID(kMsgTooLarge, L"", static_cast<int>(excess));
      sendable = false;
    }
  }
  if (sendable) {
    // The container goes only when the device reports another container version than the project
    // has. It goes first, and an error there keeps the configuration from being sent.
    if (info.ContainerVersion != ProjectContainerVersion(project)) {
      container.SetPosition(0);
      result = client->SendFile(container, "/config/data");
    }
    if (result == 0) {
      // Writing left the position behind the data, so each stream is rewound before it is sent.
      config.SetPosition(0);
      result = client->SendFile(config, "#Config");
    }
  }
  EndTransferStatus();
  // The error text is fetched while the connection is still open; the scope closes it only when
  // the function returns.
  if (result != 0) InfoFormatter().ShowMessageBox(result, client->GetErrorMsg(), L"");
}

// ---- the check before a transfer

bool TMPMainForm::ReadDeviceInfo(Mpd_ns::IBaseDevice* device, TDeviceTransferInfo& info) {
  TQRBCommunicationClient* client = CommClient();
  if (!client) return false;
  QRBCANBlock request{};
  request.ID = kDeviceInfoBlockID;
  QRBCANBlock reply = request;
  if (!client->RequestBlockFiltered(request, reply, 0xFFFFFFFFu, 0, 0, kRequestTimeoutMs,
                                    kRequestOption))
    return false;
  // A reply too short for its fixed fields counts as none.
  if (!ReadDeviceInfoReply(reply, info)) return false;
  const std::uint32_t controller = LogicControllerType(device);
  // For these two controller types the device must also answer a time stamp block. Then the
  // controller type of the project and the version of the program take the place of the reported
  // values, so the version and controller comparisons of CheckDeviceBeforeTransfer find them
  // equal. Without an answer the reported values stay, and the function still succeeds.
  if (controller == 185 || controller == 186) {
    QRBCANBlock stamp = TimeStampBlock(static_cast<std::int64_t>(std::time(nullptr)));
    QRBCANBlock answer{};
    answer.ID = kTimeStampReplyID;
    if (client->RequestBlockFiltered(stamp, answer, 0xFFFFFFFFu, 0, 0, kRequestTimeoutMs,
                                     kRequestOption)) {
      info.LogicController = controller;
      info.FirmwareVersion = FMP5App ? FMP5App->GetAppVersion() : info.FirmwareVersion;
    }
  }
  return true;
}

// Runs from the cheapest condition to the question for the user, and fills info for the caller on
// the way. An unreadable device, a controller that is not ready or does not fit, unsupported
// modules and a declined reload stop the transfer; a differing firmware version is only reported.
bool TMPMainForm::CheckDeviceBeforeTransfer(Mpd_ns::IBaseDevice* device, bool readOnly,
                                            bool forced, TDeviceTransferInfo& info) {
  device = TransferredDevice(device);
  if (!ReadDeviceInfo(device, info)) {
    Show(kMsgCheck, L"A", HWText(L"MSGID_DEVICEINFO_READ_FAILED"));
    return false;
  }
  // For reading it is enough that the device answered; what it can run does not matter then.
  if (readOnly) return true;

  const std::uint32_t program = FMP5App ? FMP5App->GetAppVersion() : 0;
  const std::uint32_t kind = info.FirmwareVersion & 0xFF;
  // Only the upper 16 bits are compared, and only when the lowest byte is 0 or 1. A device with
  // 0x03050001 against a program with 0x03060000 differs, as 0x0305 is not 0x0306, and the message
  // names 3 and 5. The check goes on afterwards.
  if ((kind == 0 || kind == 1) && (info.FirmwareVersion >> 16) != (program >> 16)) {
    if (info.FirmwareVersion == 0)
      Show(kMsgCheck, L"", HWText(L"MSGID_FW_VERSION_NOTGIVEN"));
    else
      Show(kMsgCheck, L"",
           Platform::FormatW(HWText(L"MSGID_FW_VERSION_MISMATCH").c_str(),
                             std::to_wstring(info.FirmwareVersion >> 24).c_str(),
                             std::to_wstring((info.FirmwareVersion >> 16) & 0xFF).c_str()));
  }
  if (info.LogicController == 0) {
    Show(kMsgCheck, L"", HWText(L"MSGID_LOGIC_CTRL_NOTREADY"));
    return false;
  }
  const std::uint32_t controller = LogicControllerType(device);
  // A different controller is accepted when the database lists it as one the project's part can be
  // loaded to; the database is asked only if the types differ.
  if (info.LogicController != controller && !LoadableTo(device, info.LogicController)) {
    Show(kMsgCheck, L"",
         Platform::FormatW(HWText(L"MSGID_LOGIC_CTRL_MISMATCH").c_str(),
                           std::to_wstring(controller).c_str(),
                           std::to_wstring(info.LogicController).c_str()));
    return false;
  }

  Bo_ns::TObjectsList unsupported(nullptr, L"ListUnsptdMods");
  if (device->ListUnsupportedModules(info.FirmwareVersion, &unsupported) > 0) {
    std::wstring text;
    std::wstring separator;
    for (std::uint32_t i = 0; i < unsupported.Count(); ++i) {
      if (i == 6) {
        text += Platform::FormatW(L"%s...", separator.c_str());
        break;
      }
      const Bo_ns::TListObject& entry = unsupported.GetItemConst(i);
      const std::wstring caption = entry.GetCaption();
      // A caption holds the module name, a line break and the reason. Without a break, find gives
      // npos, so the whole caption becomes the name and the reason stays empty.
      const std::size_t split = caption.find(L'\n');
      const std::wstring name = caption.substr(0, split);
      const std::wstring reason = split == std::wstring::npos ? L"" : caption.substr(split + 1);
      text += Platform::FormatW(L"%sModule: %s, Type: %u, ID: %u ->\n%s", separator.c_str(),
                                name.c_str(), static_cast<unsigned>(entry.GetValue()),
                                static_cast<unsigned>(entry.GetSubValue()), reason.c_str());
      // Empty for the first entry and set from then on, so blank lines stand only between entries.
      separator = L"\n\n";
      if (i == 5) {
        text += Platform::FormatW(L"%s...", separator.c_str());
        break;
      }
    }
    Show(kMsgCheck, L"", text);
    return false;
  }

  // Three zeros from the device skip the comparison and also the question of a forced load. If one
  // of them is set, all three are compared, and a part missing in the project counts as 0.
  if (info.FittingCRC != 0 || info.FaderCRC != 0 || info.FixedProcCRC != 0) {
    std::uint32_t crcs[3] = {};
    DeviceConfigCRCs(device, crcs);
    const bool differs = crcs[0] != info.FittingCRC || crcs[1] != info.FaderCRC ||
                         crcs[2] != info.FixedProcCRC;
    // A forced load asks even when all values agree. Any answer but yes ends the transfer before
    // data is sent.
    if ((differs || forced) &&
        InfoFormatter().ShowMessageID(kMsgReload, L"CY") != Qrbinfo_ns::kAnswerYes)
      return false;
  }
  return true;
}

bool TMPMainForm::ConnectToDevice(const std::wstring& caption) {
  Mpd_ns::IBaseDevice* device = SelectedDevice();
  TQRBCommunicationClient* client = CommClient();
  if (!device || !client) {
    InfoFormatter().ShowMessageID(kMsgNoDevice, L"");
    return false;
  }
  Mpd_ns::IMPProject* project = device->AsMPO() ? device->AsMPO()->GetProject() : nullptr;
  // The project and device IDs of the selected device go into the address given to the dialog, and
  // the same address object is then opened. A cancelled dialog ends quietly, while a failed
  // opening shows a message.
  Qrbcslib_ns::TDeviceAddr address;
  address.CK = 1;
  address.PID = ProjectIDNumber(ProjectIDText(project));
  address.DID = DeviceNumber(device);
  client->SetDialogCaption(caption);
  // Only a chosen device goes on: a dialog that was cancelled or never shown ends here.
  if (client->ShowConnectionDialog(address, false) != 1) return false;
  if (!client->OpenConnection(address)) {
    InfoFormatter().ShowMessageID(kMsgNoConnection, L"");
    return false;
  }
  return true;
}

// ---- Load from Device

void TMPMainForm::TransferLoadFromDeviceExecute(QObject*) {
  if (transferCommands > 0) return;
  TTransferCommandScope running;
  Mpd_ns::IBaseDevice* device = SelectedDevice();
  TQRBCommunicationClient* client = device ? CommClient() : nullptr;
  if (!device || !client) {
    InfoFormatter().ShowMessageID(kMsgNoDevice, L"");
    return;
  }
  // Asked before the connection is made, so declining leaves both the device and the project as
  // they are.
  if (InfoFormatter().ShowMessageID(kMsgReadWarning, L"YNT9") != Qrbinfo_ns::kAnswerYes) return;
  client->SetConnectionCategory(ccConfig);
  TConnectionScope connection(client);
  if (!ConnectToDevice(L"Select source device")) return;
  connection.open = true;
  TDeviceTransferInfo info;
  if (!CheckDeviceBeforeTransfer(device, true, false, info)) return;
  PumpTransferMessages();

  TWaitCursor wait;
  Platform::MemoryStream stream;
  client->SetBytesSum(0);
  BeginTransferStatus(L"Reading Data from Device", 0);
  // The whole configuration is read into memory first. A read that breaks off returns below,
  // before the undo step and the replace begin, so the project stays unchanged.
  const std::uint32_t result = client->ReadFile(stream, "#Config");
  EndTransferStatus();
  if (result != 0) {
    InfoFormatter().ShowMessageBox(result, client->GetErrorMsg(), L"");
    return;
  }
  // Only the low 24 bits of the serial number are shown, as six hexadecimal digits: 0x12345678
  // gives 345678 and 0x2A gives 00002a.
  const std::wstring label =
      Platform::FormatW(L"net: MAC: %06x", client->GetSerialNr() & 0xFFFFFFu);
  Mpd_ns::TMPProjectManager* manager = FMP5App ? FMP5App->GetProjManager() : nullptr;
  Mpd_ns::IMPProject* project = device->AsMPO() ? device->AsMPO()->GetProject() : nullptr;
  // The replace is one edit: the project as it was is the step's record, so that the undo
  // gives the device back with whatever the replace took over into the project.
  Bo_ns::IUndoManager* undo = project ? project->GetUndoManager() : nullptr;
  // The name is taken before the replace, because the old device is not to be used after it; the
  // undo text and the status line need it later.
  const std::wstring name = device->AsMPO() && device->AsMPO()->AsEO()
                                ? device->AsMPO()->AsEO()->GetName()
                                : std::wstring();
  bool replaced = false;
  // The value 1 opens the project change and 3 closes it. Every way out from here on sends the 3,
  // after the undo step has been ended, also when the replace throws.
  SendToApp(Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, 1);
  if (undo) {
    undo->BeginEdit();
    undo->SaveObject(project->AsMPO()->AsBO(), L"Load from Device", std::wstring(), std::wstring());
  }
  try {
    stream.SetPosition(0);
    replaced = manager && manager->ReplaceDevice(&stream, device, true, label, 0, true);
  } catch (...) {
    // The exception is passed on, but first the step is emptied and ended and the project change
    // closed, in the same order as on the normal way.
    DropLoadStep(undo);
    SendToApp(Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, 3);
    throw;
  }
  // Only a successful replace keeps its step, under a text with the device name. DropLoadStep
  // accepts a null manager, so a project without undo needs no case of its own.
  if (replaced && undo) undo->EndEdit(L"Load from Device " + name);
  else DropLoadStep(undo);
  SendToApp(Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, 3);
  if (replaced && manager) manager->SetModified();
  UpdateStatus();
  statusPanels_[0]->setText(
      replaced ? QString::fromStdWString(L"Device " + name + L" loaded from the device")
               : QString::fromStdWString(L"The configuration read from the device did not replace " +
                                         name));
}

// ---- Maintenance and the device list

void TMPMainForm::ViewMaintenanceExecute(QObject*) {
  // Only a client that reaches a running server raises it; none is started for this.
  TQRBCommunicationClient* client = wiredClient_;
  // wiredClient_ is set by CommClient, so nothing happens here until a transfer command has
  // obtained a client. The text that comes back is not used.
  if (!client || client->GetStatus() == dcsCOMInitializationFailed) return;
  std::wstring answer;
  client->CSCMD_TextResult(kMaintenanceCommand, answer);
}

// The active frame is told first, then the project's root is shown, or nothing without a project,
// and the views are freed. Last, the navigator, search, clipboard and the other tool windows let
// go of their objects; InitNoneControllerGUIControls is the counterpart that hands the project
// back to them.
void TMPMainForm::DevicesChange() {
  if (ActiveFrame) ActiveFrame->DevicesChanged();
  Mpd_ns::IMPProject* project = FMP5App ? FMP5App->GetActiveProject() : nullptr;
  Mpd_ns::IMPObject* root = project ? project->AsMPO() : nullptr;
  ShowFrame(root ? root->AsBO() : nullptr);
  FreeViews(true);
  DeinitNoneControllerGUIControls();
}

}  // namespace Mixplan
