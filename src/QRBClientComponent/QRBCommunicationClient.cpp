#include "QRBClientComponent/QRBCommunicationClient.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <iterator>
#include <mutex>
#include <random>
#include <thread>

#include <netdb.h>
#include <unistd.h>

#include "Components/Controls/HighResTimer/HighResTimer.h"
#include "Platform/Clock.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "Platform/Variant.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/CSDataConversions.h"
#include "QRBCSLib/CSDataHttp.h"
#include "QRBCSLib/CSFrame.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/QRBCSIntf.h"
#include "QRBInstaller/QRBInstaller.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageTable.h"
#include "QRBUtil/Util.h"
#include "QRBData/BlockObject.h"
#include "QRBUtil/IQRBApp.h"

using namespace Qrbcslib_ns;
using Qrbinfo_ns::InfoFormatter;

namespace {

// Severities in bits 0-3, in the communication category.
constexpr std::uint32_t kLogCategory = 0x00100000u;
constexpr std::uint32_t kLogError = kLogCategory | 2;
constexpr std::uint32_t kLogWarning = kLogCategory | 3;
constexpr std::uint32_t kLogInfo = kLogCategory | 4;

constexpr std::uint32_t kLocationCommand = 0x80000001u;
constexpr std::uint32_t kHttpCommand = 2;

const Qrbinfo_ns::MessageTableEntry kClientMessages[] = {
    {0xA1010001u,
     L"QRBCS program could not be started or initialized: ACCESS DENIED.\nPlease refer to the QRB "
     L"manual and contact your system administrator to check your user rights on this work "
     L"station!\n\nConnections to audio devices are not possible."},
    {0xA1010003u,
     L"The QRBCS program is not responding!\n\nCommunication with QRB devices is not possible "
     L"without the Communication Server. Please save your data and restart this application in "
     L"order to start the server again."},
    {0xA1010002u, L"Couldn't connect to remote QRBCS instance."},
    {0x81010004u, L"The QRBCS program on this system was successfully updated."},
    {0xA1010005u,
     L"QRBCS program could not be installed or initialized.\nPlease refer to the QRB manual and "
     L"contact your system administrator to check your user rights on this workstation!\n\n"
     L"Connections to audio devices are not possible."},
    {0xA1010006u,
     L"On your system a QRBCS instance is running, \nwhich is older than expected by this "
     L"application. \n\nConnections to audio devices are not possible.\n\nPlease close all QRB "
     L"programs and the server in the system tray bar. \nThen start this application again in "
     L"order to install\nthe latest QRBCS program version."},
    {0xA1010008u, L"Server update failed. COM interface could not be initialized."},
    {0xA1010007u,
     L"On your system a QRBCS program is installed,\nwhich is older than expected by this "
     L"application. \nUpdating the QRBCS program failed.\n\nConnections to audio devices are not "
     L"possible.\n\nPlease refer to the QRB manual and contact your system administrator \nto "
     L"check your user rights on this workstation."},
    {0xA1010009u,
     L"QRBCS program could not be installed.\nPossible cause: no write access to server directory "
     L"%s.\nConnections to audio devices are not possible.\n"},
    {0xA101000Au,
     L"QRBCS program could not be installed.\nPossible cause: You are not allowed to create the "
     L"server executable file.\n\nConnections to audio devices are not possible.\n"},
    {0xA101000Bu, L"Device doesn't respond. \n\nCheck the connection and device status, then try again."},
    {0xA101000Cu, L"Data transfer interrupted. \n\nCheck the connection and device status, then try again."},
    {0xA101000Du, L"File transfer end not reached. \n\nCheck the connection and device status, then try again."},
    {0xA101000Eu, L"Checksum not correct.\n\nTry again. If the problem persists, check the connection cables."},
    {0xA101000Fu,
     L"File transferred, but no status received from flash burn operation.\n\nCheck the connection "
     L"and device status, then try again."},
    {0x21010010u,
     L"QRBCS program on this system was successfully updated.\n\nPlease restart the application to "
     L"use the new QRBCS program."},
    {0xA1010011u, L"An general error occured. Please try again later."},
    {0xA1010012u,
     L"Could not update to new QRBCS, found a runnig instance!\n\nPlease stop all running instances "
     L"of QRBCS.exe before try update again."},
};

// The "not responding" box is one per process: its last time (0xFFFFFFFF at start) and
// whether one is open.
std::atomic<std::uint32_t> g_lastPopupTick{0xFFFFFFFFu};
std::atomic<bool> g_popupOpen{false};
// The broadcast lists and the name cache are refreshed at most so often by all clients.
std::atomic<std::uint32_t> g_lastTimeStampRefresh{0};
std::atomic<bool> g_timeStampRefreshed{false};
std::atomic<std::uint32_t> g_lastNameRefresh{0};
std::atomic<bool> g_nameRefreshed{false};

// Handles drawn by the clients of this process, so that no two share one.
std::mutex g_handleMutex;
std::set<std::uint32_t> g_handles;

std::uint32_t DrawHandle() {
  static std::mt19937 generator(static_cast<std::uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ (static_cast<std::uint64_t>(::getpid()) << 16)));
  std::lock_guard lock(g_handleMutex);
  for (;;) {
    const std::uint32_t handle = generator();
    if (handle != 0 && g_handles.insert(handle).second) return handle;
  }
}

void ReleaseHandle(std::uint32_t handle) {
  std::lock_guard lock(g_handleMutex);
  g_handles.erase(handle);
}

bool Succeeded(std::int32_t result, std::int32_t state) { return result == 0 && state == 0; }

// The file version of the running program, one byte per number.
std::uint32_t OwnProgramVersion() {
  if (Qrbapp::IQRBApp* app = GetProcessQRBApp()) return app->GetAppVersion();
  return 0;
}

bool PackedServerVersion(std::uint32_t& version) {
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  if (!app) return false;
  Qrbapp::IQRBAppService* service = app->GetService(Qrbapp::IID_IQRBInstaller, false);
  auto* installer = dynamic_cast<Inst_ns::IQRBInstaller*>(service);
  bool found = false;
  if (installer) {
    try {
      found = installer->GetItemVersion(1, version);
    } catch (const std::exception&) {
      found = false;
    }
  }
  if (service) app->ReleaseService(service, Qrbapp::IID_IQRBInstaller);
  return found;
}

}  // namespace

std::wstring GetClientStatusName(std::int32_t status) {
  switch (status) {
    case dcsCOMInitializationFailed: return L"dcsCOMInitializationFailed";
    case dcsDisconnected: return L"dcsDisconnected";
    case dcsConnected: return L"dcsConnected";
    case dcsReconnect: return L"dcsReconnect";
    case dcsInvalidCANBlock: return L"dcsInvalidCANBlock";
    case dcsCOMInterfaceBroken: return L"dcsCOMInterfaceBroken";
    default: return Platform::FormatW(L"UNKONWN QRBClientStatus(%i)", status);
  }
}

std::wstring GetServerStateName(std::int32_t state) {
  static const wchar_t* const kNames[] = {
      L"dssOK", L"dssBufferOverrun", L"dssReserved", L"dssPortNotOpen", L"dssGeneralFailure",
      L"dssInActive", L"dssInitializationFailed", L"dssNoNewMessages", L"dssCOMInitializationFailed",
      L"dssReconnectionFailed", L"dssSendFailedTryReconnection", L"dssRecipientNotConnected",
      L"dssRecipientAlreadyConnected", L"dssRecipientUnknown", L"dssOpenTCPConnectionFailed",
      L"dssCreatePoolFailed", L"dssOpenSerialConnectionFailed", L"dssDeviceNotBroadcasted",
      L"dssTCPSendFailed", L"dssConvertFailure", L"dssInvalidCANBlock", L"dssNotSupported",
      L"dssInvalidCommand", L"dssReadVariantDataFailed", L"dssAnyExeptionOccurred",
      L"dssUDPSendFailed"};
  if (state >= 0 && state < static_cast<std::int32_t>(std::size(kNames))) return kNames[state];
  return GetClientStatusName(state);
}

// ---- construction

TQRBCommunicationClient::TQRBCommunicationClient(void* owner, bool internal)
    : owner_(owner), internal_(internal) {
  deviceAddr_ = std::make_unique<TDeviceAddr>();
  broadcastsV6_ = std::make_unique<TUDPMsgsV6>(nullptr, 0, L"Vector", 0);
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::TQRBCommunicationClient");
  InfoFormatter().RegisterMessages(kClientMessages, static_cast<int>(std::size(kClientMessages)));
  statusTexts_[dcsCOMInitializationFailed] = L"QRBCS program init failed";
  statusTexts_[dcsDisconnected] = L"Not connected";
  statusTexts_[dcsConnected] = L"Connected";
  statusTexts_[dcsReconnect] = L"Trying Reconnect";
  statusTexts_[dcsCOMInterfaceBroken] = L"QRBCS program not responding. Restart the software.";

  handle_ = DrawHandle();
  comPort_ = 1;
  udpPort_ = 2009;
  tcpPort_ = 2008;
  SetHostIP(0);
  SetHostname(L"127.0.0.1");
  status_ = dcsDisconnected;
  timerInterval_ = 20;
  useInternalTimer_ = true;
  periodicReadBroadcasts_ = true;
  periodicReadTimestamps_ = true;
  deviceGeneration_ = dgLM8800;

  if (!internal_) {
    if (!PackedServerVersion(requiredVersion_))
      Log(kLogWarning, Platform::FormatW(L"QRBCC(0x%08x)::Construct - Got no version for packed QRBCS.", handle_));
    timer_ = std::make_unique<THighResTimer>(this, [] { return std::wstring(L"QRB_CCPoll_TIMER"); });
    timer_->SetOnTimer([this](THighResTimer* sender) { OnTimer(sender); });
  } else {
    requiredVersion_ = OwnProgramVersion();
  }
  Log(kLogInfo, Platform::FormatW(L"QRBCC(0x%08x)::Construct - connect server.", handle_));
  ConnectServer();
  if (timer_) {
    timer_->SetInterval(timerInterval_);
    timer_->SetEnabled(true);
  }

  categories_[ccMaintainance] = {};
  categories_[ccConfig] = {0, 1, 2, 8, 9, 10, 13, 14, 15, 17};
  categories_[ccConfig88] = {1};
  categories_[ccConfigPD] = {2};
  categories_[ccConfigQ7] = {8, 9, 10, 13, 14, 15};
  categories_[ccQRBOSDevice] = {4, 5};
}

TQRBCommunicationClient::~TQRBCommunicationClient() {
  if (timer_) {
    timer_->SetEnabled(false);
    timer_.reset();
  }
  DisconnectServer();
  ReleaseHandle(handle_);
}

void TQRBCommunicationClient::Log(std::uint32_t level, const std::wstring& text) {
  InfoFormatter().PrintMessage(level, L"%s", text.c_str());
  if (OnLog) {
    std::wstring message = text;
    OnLog(this, message);
  }
}

std::wstring TQRBCommunicationClient::Prefix() const { return Platform::FormatW(L"QRBCC(0x%08x)::", handle_); }

// ---- properties

void TQRBCommunicationClient::SetHostname(const std::wstring& text) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::SetHostname");
  hostname_ = text;
  hostIP_ = Qrbutil_ns::ParseIPAddress(text);
}

void TQRBCommunicationClient::SetHostIP(std::uint32_t ip) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::SetHostIP");
  hostIP_ = ip;
  hostname_ = Qrbutil_ns::FormatIPAddress(ip);
}

std::wstring TQRBCommunicationClient::GetStatusText() const {
  auto found = statusTexts_.find(status_);
  return found == statusTexts_.end() ? std::wstring() : found->second;
}

void TQRBCommunicationClient::SetFilter(std::uint32_t value) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::SetFilter");
  filter_ = value;
  if (!ServerRefused() && intfV5_) {
    std::int32_t state = 0;
    intfV5_->SetFilter(handle_, filter_, filterMask_, state);
  }
}

void TQRBCommunicationClient::SetFilterMask(std::uint32_t value) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::SetFilterMask");
  filterMask_ = value;
  if (!ServerRefused() && intfV5_) {
    std::int32_t state = 0;
    intfV5_->SetFilter(handle_, filter_, filterMask_, state);
  }
}

TConnectionType TQRBCommunicationClient::GetConnectionType() const {
  switch (connectionKind_) {
    case dckBroadcast: return serialNr_ > 255 ? dctTCP : dctCOM;
    case dckFixedIP: return dctTCP;
    case dckCOMPort: return dctCOM;
    default: return dctUnknown;
  }
}

void TQRBCommunicationClient::SetRetries(std::uint32_t retries) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::SetRetries");
  if (retries == retries_) return;
  Log(kLogInfo, Platform::FormatW(L"QRBCC(0x%08x)::SetRetries - value changed old(%u) new(%u)", handle_,
                                  retries_, retries));
  retries_ = retries;
}

void TQRBCommunicationClient::SetTimerInterval(std::uint32_t ms) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::SetTimerInterval");
  timerInterval_ = ms;
  if (timer_) timer_->SetInterval(ms);
}

void TQRBCommunicationClient::SetTransferActive(bool on) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::SetTransferActive");
  if (on == transferActive_) return;
  if (on) {
    static std::mt19937 generator(static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    const double fraction = std::uniform_real_distribution<double>(0.0, 1.0)(generator);
    fileTransferID_ = static_cast<std::uint32_t>(fraction * 255.0);
    if (fileTransferID_ > 254) fileTransferID_ = 254;
  } else {
    fileTransferID_ = 0;
  }
  transferActive_ = on;
  DoStatusChanged();
}

void TQRBCommunicationClient::SetOptions(const TQRBClientOptions& options) {
  if (options != options_) options_ = options;
}

void TQRBCommunicationClient::SetPeriodicEventSynced(bool on) {
  periodicEventSynced_ = on;
  if (timer_) timer_->SetSynced(on);
}

const std::set<std::uint8_t>& TQRBCommunicationClient::GetCategoryTypes(TQRBConnectionCategory category) const {
  static const std::set<std::uint8_t> kNone;
  auto found = categories_.find(category);
  return found == categories_.end() ? kNone : found->second;
}

bool TQRBCommunicationClient::IsDeviceTypeExcluded(std::uint8_t type) const {
  const std::set<std::uint8_t>& types = GetCategoryTypes(connectionCategory_);
  return !types.empty() && types.count(type) == 0;
}

// ---- state

void TQRBCommunicationClient::ResetPopupState() {
  g_lastPopupTick.store(0xFFFFFFFFu);
  g_popupOpen.store(false);
  g_timeStampRefreshed.store(false);
  g_nameRefreshed.store(false);
  ResetTimeStampCheck();
}

void TQRBCommunicationClient::ShowNotRespondingBox() {
  if (ticksPopupMessage_ == 0) return;
  const std::uint32_t now = Platform::TickCountMs();
  if (now - g_lastPopupTick.load() <= ticksPopupMessage_) return;
  bool expected = false;
  if (g_popupOpen.compare_exchange_strong(expected, true)) {
    InfoFormatter().ShowMessageID(QRBCC_MSG_NOT_RESPONDING, L"");
    g_popupOpen.store(false);
  }
  // Counted from the moment the box was closed.
  g_lastPopupTick.store(Platform::TickCountMs());
}

void TQRBCommunicationClient::SetStatus(TQRBClientStatus status) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::SetStatus");
  if (status != dcsCOMInterfaceBroken) {
    if (status != status_) {
      status_ = status;
      DoStatusChanged();
    }
    return;
  }
  if (reconnectCounter_ < 1 && !reconnecting_) {
    reconnectCounter_ = 1;
    reconnecting_ = true;
    DisconnectServer();
    Log(kLogWarning, Prefix() + L"SetStatus - retry to connect server.");
    ConnectServer();
    reconnecting_ = false;
    // The server is usable again (100), a read inside the reconnect broke it (104), or the
    // reconnect reached no server (8): that state stays until a call needs the server again.
    if (status_ == dcsCOMInitializationFailed) serverLost_ = true;
    return;
  }
  status_ = dcsCOMInterfaceBroken;
  DoStatusChanged();
  ShowNotRespondingBox();
}

// ---- server connection

bool TQRBCommunicationClient::ServerRefused() {
  if (status_ != dcsCOMInitializationFailed) return false;
  if (!serverLost_ || reconnecting_) return true;
  // A server that does not listen yet is no reason for an install or a box.
  {
    std::shared_ptr<IQRBCSIntfV4> probe;
    if (CreateQRBCSIntfV4(probe) < 0) return true;
  }
  Log(kLogWarning, Prefix() + L"ServerRefused - the server answers again, connecting it.");
  reconnecting_ = true;
  // The connection's own calls are refused in state 8.
  status_ = dcsDisconnected;
  DisconnectServer();
  ConnectServer();
  reconnecting_ = false;
  if (status_ == dcsCOMInitializationFailed) return true;
  serverLost_ = false;
  DoStatusChanged();
  return false;
}

void TQRBCommunicationClient::DisconnectServer() {
  if (intfV5_) {
    std::int32_t state = 0;
    intfV5_->CloseConnection(handle_, state);
    intfV5_.reset();
  }
  intfV4_.reset();
}

void TQRBCommunicationClient::SetServerMachine(const std::wstring& name) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::SetServerMachine");
  if (name == serverMachine_) return;
  serverMachine_ = name;
  const bool remote = !IsLocalServerMachine(name) && options_.count(dcoRemoteServerAllowed) != 0;
  DisconnectServer();
  if (remote) {
    // A server on another computer is never reached (it would take calls without any
    // authentication): the name counts as a failed remote activation and the local server
    // takes its place.
    Log(kLogWarning, Platform::FormatW(L"%sSetServerMachine - remote server(%s) is not used, falling back to the local one",
                                       Prefix().c_str(), name.c_str()));
    serverMachine_.clear();
  }
  if (CreateQRBCSIntfV5(intfV5_) < 0) {
    intfV5_.reset();
    SetStatus(dcsCOMInitializationFailed);
    return;
  }
  // The device connection went with the old interface.
  if (remote || status_ == dcsConnected) SetStatus(dcsDisconnected);
}

// ---- device connection

bool TQRBCommunicationClient::OpenConnection(TDeviceAddr& addr) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::OpenConnection");
  if (ServerRefused()) return false;
  addr.Client.SetText(shortClient_);
  Platform::Variant value;
  std::vector<std::uint8_t> bytes;
  if (BlockObjectToBytes(&addr, bytes)) value.SetBytes(std::move(bytes));
  std::int32_t state = 0;
  const std::int32_t result = intfV5_ ? intfV5_->OpenConnection(handle_, value, state) : CS_E_FAIL;
  const bool success = Succeeded(result, state);
  if (success) {
    SetHostIP(addr.IP);
    comPort_ = addr.GetCOMPort();
    connectionKind_ = static_cast<TQRBConnectionKind>(addr.CK);
    serialNr_ = addr.MAC & 0xFFFFFFu;
    deviceAddr_->CopyFrom(&addr, nullptr);
  } else {
    Log(kLogWarning, Platform::FormatW(L"%sOpenConnection - failed, result(0x%08x) state(%s)", Prefix().c_str(),
                                       static_cast<std::uint32_t>(result), GetServerStateName(state).c_str()));
  }
  SetStatus(success ? dcsConnected : dcsDisconnected);
  if (timer_) timer_->SetEnabled(result >= 0);
  return success;
}

bool TQRBCommunicationClient::CloseConnection() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::CloseConnection");
  if (ServerRefused()) return false;
  std::int32_t state = 0;
  const std::int32_t result = intfV5_ ? intfV5_->CloseConnection(handle_, state) : CS_E_FAIL;
  const bool success = Succeeded(result, state);
  if (!success)
    Log(kLogWarning, Prefix() + L"CloseConnection - failed, set client disconnected!");
  SetStatus(dcsDisconnected);
  // Broadcast polling goes on while the server answers.
  if (timer_) timer_->SetEnabled(result >= 0);
  return success;
}

void TQRBCommunicationClient::FreeObject(Bo_ns::TBlockObject* object) { delete object; }

// ---- server commands

bool TQRBCommunicationClient::CSCMD_TextResult(std::uint32_t code, std::wstring& text) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::CSCMD_TextResult");
  if (ServerRefused() || !intfV5_) return false;
  Platform::Variant data;
  std::int32_t state = 0;
  const std::int32_t result = intfV5_->CSCommand(code, handle_, data, state);
  bool copied = false;
  if (Succeeded(result, state) && data.Text()) {
    text = *data.Text();
    copied = true;
  }
  data.Clear();
  return copied;
}

bool TQRBCommunicationClient::GetServerLocation(std::wstring& path) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::GetServerLocation");
  return CSCMD_TextResult(kLocationCommand, path);
}

bool TQRBCommunicationClient::RequestHttp(std::wstring& response, const std::wstring& uri,
                                          const std::wstring& body, const std::wstring& method) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::RequestHttp");
  if (ServerRefused() || !intfV5_) return false;
  TCSDataHttpReq request(nullptr);
  request.SetPropertyText(L"HttpUri", uri);
  request.SetPropertyText(L"HttpBody", body);
  request.SetPropertyText(L"HttpCmd", method);
  std::vector<std::uint8_t> bytes;
  if (!BlockObjectToBytes(&request, bytes)) return false;
  Platform::Variant data = Platform::Variant::FromBytes(std::move(bytes));
  std::int32_t state = 0;
  const std::int32_t result = intfV5_->CSCommand(kHttpCommand, handle_, data, state);
  if (!Succeeded(result, state) || !data.Bytes()) {
    Log(kLogWarning, Platform::FormatW(L"%sRequestHttp - failed, result(0x%08x) state(%s)", Prefix().c_str(),
                                       static_cast<std::uint32_t>(result), GetServerStateName(state).c_str()));
    return false;
  }
  TCSDataHttpRes answer(nullptr);
  if (!BlockObjectFromBytes(*data.Bytes(), &answer)) return false;
  answer.GetPropertyUInt32(L"HttpResCode");
  response = answer.GetPropertyValueText(L"HttpResData", 0, L"");
  return true;
}

namespace {

// The fully qualified name of this computer as the resolver gives it (the host name itself
// when it knows no domain for it).
std::wstring FullyQualifiedHostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  std::string full = name;
  if (::getaddrinfo(name, nullptr, &hints, &found) == 0 && found) {
    if (found->ai_canonname && found->ai_canonname[0]) full = found->ai_canonname;
    ::freeaddrinfo(found);
  }
  return Platform::FromUtf8(full);
}

}  // namespace

bool TQRBCommunicationClient::GetSessionInfo(std::wstring& out) {
  const std::wstring computer = FullyQualifiedHostName();
  out += Platform::FormatW(L"%s|%s|", Qrbutil_ns::GetCurrentUserName().c_str(), computer.c_str());
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  if (ReadUDPBroadCastsV6(list)) {
    bool first = true;
    for (std::uint32_t i = 0; i < list.Size(); ++i) {
      TUDPMsgV6* message = list[i];
      IBCDevice* device = message ? message->GetDevice() : nullptr;
      if (!device) continue;
      out += Platform::FormatW(L"%s%x", first ? L"" : L";", device->GetMAC());
      first = false;
    }
  }
  return false;
}

// ---- broadcasts

bool TQRBCommunicationClient::ReadUDPBroadCast(TUDPMsg& record) {
  if (ServerRefused() || !intfV5_) return false;
  Platform::Variant value;
  std::int32_t state = 0;
  const std::int32_t result = intfV5_->ReadUDPBroadCast(handle_, value, state);
  if (result < 0) {
    SetStatus(dcsCOMInterfaceBroken);
    return false;
  }
  return Succeeded(result, state) && Variant2UDPMsg(value, record);
}

bool TQRBCommunicationClient::ReadUDPBroadCasts(std::vector<TUDPMsg>& records) {
  if (ServerRefused() || !intfV5_) return false;
  Platform::Variant value;
  std::int32_t state = 0;
  const std::int32_t result = intfV5_->ReadUDPBroadCasts(0, value, state);
  if (result < 0) {
    SetStatus(dcsCOMInterfaceBroken);
    return false;
  }
  const bool success = Succeeded(result, state) && Variant2UDPMsgVector(value, records);
  value.Clear();
  return success;
}

bool TQRBCommunicationClient::ReadUDPV6(TUDPMsgV6& message) {
  if (ServerRefused() || !intfV5_) return false;
  Platform::Variant value;
  std::int32_t state = 0;
  const std::int32_t result = intfV5_->ReadUDPV6(handle_, value, state);
  if (result < 0) {
    InfoFormatter().PrintWin32Error(kLogError, (Prefix() + L"ReadUDPV6").c_str(), static_cast<std::uint32_t>(result));
    SetStatus(dcsCOMInterfaceBroken);
    return false;
  }
  return Succeeded(result, state) && value.Bytes() && BlockObjectFromBytes(*value.Bytes(), &message);
}

bool TQRBCommunicationClient::ReadUDPBroadCastsV6(TUDPMsgsV6& list) {
  if (ServerRefused() || !intfV5_) return false;
  Platform::Variant value;
  std::int32_t state = 0;
  const std::int32_t result = intfV5_->ReadUDPBroadCastsV6(0, value, state);
  bool success = Succeeded(result, state) && value.Bytes();
  if (success) {
    list.Clear();
    success = BlockObjectFromBytes(*value.Bytes(), &list);
  }
  if (!success)
    Log(kLogError, Platform::FormatW(
                       L"QRBCC(0x%08x)::ReadUDPBroadCastsV6 - failed, state-result(%s), result(%s), device connection state(%s)!",
                       handle_, GetServerStateName(state).c_str(), result < 0 ? L"ERR" : L"OK",
                       GetClientStatusName(status_).c_str()));
  if (result < 0) SetStatus(dcsCOMInterfaceBroken);
  return success;
}

void TQRBCommunicationClient::RefreshBroadcastLists() {
  ReadUDPBroadCastsV6(*broadcastsV6_);
  std::vector<TUDPMsg> records;
  if (ReadUDPBroadCasts(records)) broadcastRecords_ = std::move(records);
}

std::uint32_t TQRBCommunicationClient::GetDeviceTimeStamp(std::uint32_t PID, std::uint32_t DID) {
  if (ServerRefused()) return 0;
  const std::uint32_t now = Platform::TickCountMs();
  // A client that has not read the lists yet reads them, whatever another client read lately.
  if (!listsRead_ || !g_timeStampRefreshed.load() || now - g_lastTimeStampRefresh.load() >= 5000) {
    g_lastTimeStampRefresh.store(now);
    g_timeStampRefreshed.store(true);
    listsRead_ = true;
    RefreshBroadcastLists();
  }
  for (std::uint32_t i = 0; i < broadcastsV6_->Size(); ++i) {
    TUDPMsgV6* message = (*broadcastsV6_)[i];
    IBCDevice* device = message ? message->GetDevice() : nullptr;
    if (device && device->GetPID() == PID && device->GetDID() == DID) return device->GetTS();
  }
  for (const TUDPMsg& record : broadcastRecords_) {
    TBCDevice device(nullptr);
    LegacyRecordToDevice(record, device);
    if (device.DID == DID && device.PID == PID) return device.TS;
  }
  return 0;
}

bool TQRBCommunicationClient::FindBroadcastDevice(std::uint32_t PID, std::uint32_t DID, TDeviceAddr& addr) {
  if (ServerRefused()) return false;
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  if (!ReadUDPBroadCastsV6(list)) return false;
  for (std::uint32_t i = 0; i < list.Size(); ++i) {
    TUDPMsgV6* message = list[i];
    IBCDevice* device = message ? message->GetDevice() : nullptr;
    if (!device || device->GetPID() != PID || device->GetDID() != DID) continue;
    addr.IP = message->GetFromIP();
    addr.MAC = device->GetMAC() & 0xFFFFFFu;
    addr.PID = PID;
    addr.DID = DID;
    addr.CK = dckBroadcast;
    addr.FirmwareVersion = device->GetFirmwareVersion();
    addr.Name.SetText(device->GetName());
    return true;
  }
  return false;
}

std::wstring TQRBCommunicationClient::GetDeviceNameByIP(std::uint32_t ip) {
  const std::uint32_t now = Platform::TickCountMs();
  const std::uint32_t last = g_lastNameRefresh.load();
  if (!ServerRefused() &&
      (!namesRead_ || !g_nameRefreshed.load() || now - last >= 1000 || now < last)) {
    g_lastNameRefresh.store(now);
    g_nameRefreshed.store(true);
    namesRead_ = true;
    std::vector<TUDPMsg> records;
    if (ReadUDPBroadCasts(records)) {
      for (const TUDPMsg& record : records) nameCache_[LegacyRecordSenderIP(record)] = LegacyRecordName(record);
    }
    TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
    if (ReadUDPBroadCastsV6(list)) {
      for (std::uint32_t i = 0; i < list.Size(); ++i) {
        TUDPMsgV6* message = list[i];
        if (IBCDevice* device = message ? message->GetDevice() : nullptr)
          nameCache_[message->GetFromIP()] = device->GetHardwareName();
      }
    }
  }
  auto found = nameCache_.find(ip);
  if (found != nameCache_.end() && !found->second.empty()) return found->second;
  return Qrbutil_ns::FormatIPAddress(ip);
}

// ---- the device-selection dialog

namespace {

std::mutex g_dialogFactoryMutex;
TConnectionDialogFactory g_dialogFactory;

}  // namespace

void SetConnectionDialogFactory(TConnectionDialogFactory factory) {
  std::lock_guard lock(g_dialogFactoryMutex);
  g_dialogFactory = std::move(factory);
}

int TQRBCommunicationClient::ShowConnectionDialog(TDeviceAddr& addr, bool fallBack) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::ShowConnectionDialog");
  constexpr int kResultOK = 1;
  constexpr int kResultCancel = 2;
  constexpr int kResultNo = 7;
  if (ServerRefused()) return kResultNo;
  TConnectionDialogFactory factory;
  {
    std::lock_guard lock(g_dialogFactoryMutex);
    factory = g_dialogFactory;
  }
  std::unique_ptr<IQRBConnectionDialog> dialog = factory ? factory(this, deviceGeneration_) : nullptr;
  if (!dialog) {
    Log(kLogWarning, Prefix() + L"ShowConnectionDialog - no dialog to show, nothing chosen");
    return kResultCancel;
  }
  if (!dialogCaption_.empty()) dialog->SetCaption(dialogCaption_);
  if (!dialog->SetDeviceAddr(addr) && fallBack) dialog->SetDeviceAddr(*deviceAddr_);
  const int result = dialog->ShowModal();
  if (result == kResultOK) {
    dialog->GetDeviceAddr(addr);
    deviceAddr_->CopyFrom(&addr, nullptr);
  }
  return result;
}
