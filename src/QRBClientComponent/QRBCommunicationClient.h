#pragma once
// The component through which the program talks to devices: every device operation is a call
// into the device server. The client owns the server connection, opens and closes the
// connection to one device at a time and reads the devices' broadcasts. Main thread only; it
// reports failure by its results and log lines, never by an exception.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QRBCSLib/CANBlock.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsg.h"

class IQRBCSIntfV4;
class IQRBCSIntfV5;
class THighResTimer;

namespace Bo_ns {
class TBlockObject;
}

namespace Platform {
class Stream;
class Variant;
}

namespace Qrbcslib_ns {
class IUDPMsgV6;
class TUDPMsgV6;
class TUDPMsgsV6;
}  // namespace Qrbcslib_ns

using Qrbcslib_ns::TQRBConnectionKind;
using Qrbcslib_ns::dckNone;
using Qrbcslib_ns::dckBroadcast;
using Qrbcslib_ns::dckFixedIP;
using Qrbcslib_ns::dckCOMPort;
using Qrbcslib_ns::dckUSB;

enum TConnectionType : std::int32_t { dctUnknown, dctCOM, dctTCP, dctUDP, dctUSB };
enum TQRBDeviceGeneration : std::int32_t { dgLM8800, dgLM9900 };
enum TQRBConnectionCategory : std::int32_t {
  ccMaintainance,
  ccConfig,
  ccConfig88,
  ccConfigPD,
  ccConfigQ7,
  ccQRBOSDevice,
};
enum TQRBClientOption : std::int32_t { dcoRemoteServerAllowed };
using TQRBClientOptions = std::set<TQRBClientOption>;

// Client states.
using TQRBClientStatus = std::int16_t;
inline constexpr TQRBClientStatus dcsCOMInitializationFailed = 8;
inline constexpr TQRBClientStatus dcsDisconnected = 100;
inline constexpr TQRBClientStatus dcsConnected = 101;
inline constexpr TQRBClientStatus dcsReconnect = 102;
inline constexpr TQRBClientStatus dcsInvalidCANBlock = 103;
inline constexpr TQRBClientStatus dcsCOMInterfaceBroken = 104;

// Server result states, 0 to 25.
enum TQRBServerState : std::int32_t {
  dssOK, dssBufferOverrun, dssReserved, dssPortNotOpen, dssGeneralFailure, dssInActive,
  dssInitializationFailed, dssNoNewMessages, dssCOMInitializationFailed, dssReconnectionFailed,
  dssSendFailedTryReconnection, dssRecipientNotConnected, dssRecipientAlreadyConnected,
  dssRecipientUnknown, dssOpenTCPConnectionFailed, dssCreatePoolFailed,
  dssOpenSerialConnectionFailed, dssDeviceNotBroadcasted, dssTCPSendFailed, dssConvertFailure,
  dssInvalidCANBlock, dssNotSupported, dssInvalidCommand, dssReadVariantDataFailed,
  dssAnyExeptionOccurred, dssUDPSendFailed,
};

// The name of a client state; "UNKONWN QRBClientStatus(%i)" for any other value.
std::wstring GetClientStatusName(std::int32_t status);
// The name of a server state; a value outside 0..25 is named as a client state.
std::wstring GetServerStateName(std::int32_t state);

// The message codes the client registers and shows.
inline constexpr std::uint32_t QRBCC_MSG_ACCESS_DENIED = 0xA1010001u;
inline constexpr std::uint32_t QRBCC_MSG_REMOTE_FAILED = 0xA1010002u;
inline constexpr std::uint32_t QRBCC_MSG_NOT_RESPONDING = 0xA1010003u;
inline constexpr std::uint32_t QRBCC_MSG_UPDATE_FAILED = 0xA1010007u;
inline constexpr std::uint32_t QRBCC_MSG_COM_ERROR = 0xA1010008u;

// The results of the file transfers besides 0 (done) and the statuses a device sends.
inline constexpr std::uint32_t QRBCC_FT_NO_START = 0xA101000Bu;    // no start answer
inline constexpr std::uint32_t QRBCC_FT_DATA = 0xA101000Cu;        // a data block missing or not sent
inline constexpr std::uint32_t QRBCC_FT_NO_END = 0xA101000Du;      // no end answer
inline constexpr std::uint32_t QRBCC_FT_CHECKSUM = 0xA101000Eu;    // wrong CRC-32
inline constexpr std::uint32_t QRBCC_FT_NOT_STORED = 0xA101000Fu;  // no final status after storing
// The device's end answer while it is still storing the file.
inline constexpr std::uint32_t QRBCC_FT_STORING = 0x82010001u;
// The largest file a device may announce for reading; a larger one is refused unallocated.
inline constexpr std::uint32_t QRBCC_FT_MAX_READ_SIZE = 512u * 1024u * 1024u;

// Where an error message came from: the connection's type and its COM port ("COM3"), device
// name or dotted IP address.
struct TMessageSource {
  TConnectionType Type = dctUnknown;
  std::wstring Text;
};

// Flags of the sends, reads and requests.
inline constexpr std::uint32_t QRBCC_RBF_CLEARBUFFER = 0x10000u;  // the outermost read empties the kept blocks
inline constexpr std::uint32_t QRBCC_RBF_NOMESSAGES = 0x80000u;   // no message processing while waiting

class IQRBCommunicationClient {
 public:
  virtual void FreeObject(Bo_ns::TBlockObject* object) = 0;
  virtual std::uint32_t GetDeviceTimeStamp(std::uint32_t PID, std::uint32_t DID) = 0;
  virtual bool SendDeviceCommand(std::uint32_t PID, std::uint8_t DID, std::uint16_t value) = 0;
  virtual bool SendDeviceCommandEx(std::uint32_t PID, std::uint8_t DID, std::uint16_t value, bool flag) = 0;
  virtual bool CloseConnection() = 0;
  virtual std::uint32_t ReadFile(Platform::Stream& stream, const std::string& fileName) = 0;
  virtual std::uint32_t SendFile(Platform::Stream& stream, const std::string& fileName) = 0;
  virtual bool SendBlock(Qrbcslib_ns::QRBCANBlock& block, std::uint32_t flags) = 0;
  virtual bool ReadBlockFiltered(Qrbcslib_ns::QRBCANBlock& block, std::uint32_t idMask, std::uint8_t lengthMask,
                                 std::uint64_t dataMask, std::int32_t timeoutMs, std::uint32_t flags) = 0;
  virtual bool ReadBlockFiltered2(Qrbcslib_ns::QRBCANBlock& block, const Qrbcslib_ns::QRBCANBlock& mask,
                                  std::int32_t timeoutMs, std::uint32_t flags) = 0;
  virtual bool RequestBlockFiltered(Qrbcslib_ns::QRBCANBlock& request, Qrbcslib_ns::QRBCANBlock& answer,
                                    std::uint32_t idMask, std::uint8_t lengthMask, std::uint64_t dataMask,
                                    std::int32_t timeoutMs, std::uint32_t flags) = 0;
  virtual bool RequestBlockFiltered2(Qrbcslib_ns::QRBCANBlock& request, Qrbcslib_ns::QRBCANBlock& answer,
                                     const Qrbcslib_ns::QRBCANBlock& mask, std::int32_t timeoutMs,
                                     std::uint32_t flags) = 0;
  virtual bool RequestHttp(std::wstring& response, const std::wstring& uri, const std::wstring& body,
                           const std::wstring& method) = 0;
  virtual bool CSCMD_TextResult(std::uint32_t code, std::wstring& text) = 0;
  virtual bool GetSessionInfo(std::wstring& out) = 0;

 protected:
  ~IQRBCommunicationClient() = default;
};

class TQRBCommunicationClient : public IQRBCommunicationClient {
 public:
  using TNotifyEvent = std::function<void(TQRBCommunicationClient* sender)>;
  using TLogEvent = std::function<void(TQRBCommunicationClient* sender, std::wstring& msg)>;
  using TCANBlockEvent =
      std::function<void(TQRBCommunicationClient* sender, Qrbcslib_ns::QRBCANBlock& CB, bool& handled)>;
  using TRouteMsgEvent = std::function<void(TQRBCommunicationClient* sender, Qrbcslib_ns::QRBCANBlock& CB)>;
  using TProgressEvent =
      std::function<void(TQRBCommunicationClient* sender, int bytes, int bytesSum, int bytesTotal)>;
  using TNameEvent = std::function<void(TQRBCommunicationClient* sender, int ID, std::wstring& text)>;
  using TErrorMsgEvent = std::function<void(TQRBCommunicationClient* sender, Qrbcslib_ns::QRBCANBlock& CB,
                                            TMessageSource& MS, std::uint32_t UDP_IP)>;
  using TBroadcastEvent = std::function<void(TQRBCommunicationClient* sender, Qrbcslib_ns::TUDPMsg& UDPMsg)>;
  using TUDPV6Event = std::function<void(TQRBCommunicationClient* sender, Qrbcslib_ns::IUDPMsgV6* UDPMsg)>;
  using TTimeStampEvent = std::function<void(TQRBCommunicationClient* sender, std::uint32_t SerNo)>;

  // A client that is not internal takes the required server version from the installer
  // service and polls through its timer "QRB_CCPoll_TIMER"; an internal one has no timer.
  TQRBCommunicationClient(void* owner, bool internal);
  virtual ~TQRBCommunicationClient();
  TQRBCommunicationClient(const TQRBCommunicationClient&) = delete;
  TQRBCommunicationClient& operator=(const TQRBCommunicationClient&) = delete;

  // ---- published properties
  std::uint32_t GetFileTransferID() const { return fileTransferID_; }
  void SetFileTransferID(std::uint32_t id) { fileTransferID_ = id & 0xFF; }
  int GetCOMPort() const { return comPort_; }
  void SetCOMPort(int port) { comPort_ = port; }
  int GetUDPPort() const { return udpPort_; }
  void SetUDPPort(int port) { udpPort_ = port; }
  int GetTCPPort() const { return tcpPort_; }
  void SetTCPPort(int port) { tcpPort_ = port; }
  std::uint32_t GetSerialNr() const { return serialNr_; }
  const std::wstring& GetHostname() const { return hostname_; }
  void SetHostname(const std::wstring& text);
  std::uint32_t GetHostIP() const { return hostIP_; }
  void SetHostIP(std::uint32_t ip);
  const std::wstring& GetErrorMsg() const { return errorMsg_; }
  std::wstring GetStatusText() const;
  std::uint32_t GetFilter() const { return filter_; }
  void SetFilter(std::uint32_t value);
  std::uint32_t GetFilterMask() const { return filterMask_; }
  void SetFilterMask(std::uint32_t value);
  TQRBConnectionKind GetConnectionKind() const { return connectionKind_; }
  void SetConnectionKind(TQRBConnectionKind kind) { connectionKind_ = kind; }
  TConnectionType GetConnectionType() const;
  std::uint32_t GetRetries() const { return retries_; }
  void SetRetries(std::uint32_t retries);
  std::uint32_t GetTicksSend() const { return ticksSend_; }
  void SetTicksSend(std::uint32_t ms) { ticksSend_ = ms; }
  std::uint32_t GetTicksSendFailed() const { return ticksSendFailed_; }
  void SetTicksSendFailed(std::uint32_t ms) { ticksSendFailed_ = ms; }
  std::uint32_t GetTicksRead() const { return ticksRead_; }
  void SetTicksRead(std::uint32_t ms) { ticksRead_ = ms; }
  std::uint32_t GetTicksNoCANReceived() const { return ticksNoCANReceived_; }
  void SetTicksNoCANReceived(std::uint32_t ms) { ticksNoCANReceived_ = ms; }
  std::uint32_t GetTicksPopupMessage() const { return ticksPopupMessage_; }
  void SetTicksPopupMessage(std::uint32_t ms) { ticksPopupMessage_ = ms; }
  std::uint32_t GetTimerInterval() const { return timerInterval_; }
  void SetTimerInterval(std::uint32_t ms);
  bool GetTransferActive() const { return transferActive_; }
  void SetTransferActive(bool on);
  std::uint32_t GetBytesSum() const { return bytesSum_; }
  void SetBytesSum(std::uint32_t bytes) { bytesSum_ = bytes; }
  const std::wstring& GetServerMachine() const { return serverMachine_; }
  void SetServerMachine(const std::wstring& name);
  const TQRBClientOptions& GetOptions() const { return options_; }
  void SetOptions(const TQRBClientOptions& options);
  const std::wstring& GetShortClient() const { return shortClient_; }
  void SetShortClient(const std::wstring& name) { shortClient_ = name; }
  bool GetUseInternalTimer() const { return useInternalTimer_; }
  void SetUseInternalTimer(bool on) { useInternalTimer_ = on; }
  TQRBDeviceGeneration GetDeviceGeneration() const { return deviceGeneration_; }
  void SetDeviceGeneration(TQRBDeviceGeneration generation) { deviceGeneration_ = generation; }
  bool GetPeriodicReadBroadcasts() const { return periodicReadBroadcasts_; }
  void SetPeriodicReadBroadcasts(bool on) { periodicReadBroadcasts_ = on; }
  bool GetPeriodicReadTimestamps() const { return periodicReadTimestamps_; }
  void SetPeriodicReadTimestamps(bool on) { periodicReadTimestamps_ = on; }
  bool GetPeriodicEventSynced() const { return periodicEventSynced_; }
  void SetPeriodicEventSynced(bool on);
  TQRBConnectionCategory GetConnectionCategory() const { return connectionCategory_; }
  void SetConnectionCategory(TQRBConnectionCategory category) { connectionCategory_ = category; }

  TQRBClientStatus GetStatus() const { return status_; }
  void SetStatus(TQRBClientStatus status);
  std::uint32_t GetClientHandle() const { return handle_; }
  std::uint32_t GetRequiredVersion() const { return requiredVersion_; }
  bool IsInternal() const { return internal_; }
  THighResTimer* GetTimer() const { return timer_.get(); }
  // The set of device types a category offers (empty: all).
  const std::set<std::uint8_t>& GetCategoryTypes(TQRBConnectionCategory category) const;
  const std::wstring& GetDialogCaption() const { return dialogCaption_; }
  void SetDialogCaption(const std::wstring& caption) { dialogCaption_ = caption; }

  // ---- events (each tested before it is called)
  TCANBlockEvent OnCANBlockReceived;
  TRouteMsgEvent OnRouteMsgReceived;
  TNotifyEvent OnNoCANBlockReceived;
  TNotifyEvent OnStatusChanged;
  TProgressEvent OnProgress;
  TNameEvent OnChSetupNameReceived;
  TNameEvent OnMxSetupNameReceived;
  TNameEvent OnFaderChNameReceived;
  TErrorMsgEvent OnErrorMsgReceived;
  TErrorMsgEvent OnErrorMsgReceivedV6;
  TBroadcastEvent OnBroadcastReceived;
  TUDPV6Event OnUDPV6Received;
  TTimeStampEvent OnTimeStampChanged;
  TLogEvent OnLog;

  // ---- operations
  virtual void ConnectServer();
  void DisconnectServer();
  // True while the client is in state 8. A client that lost its server there (its reconnect
  // found none) first tries again, quietly while the server does not listen, so that a server
  // started anew is used without a restart of the program.
  bool ServerRefused();
  // Creates both server interfaces and checks the server's version, installing or updating
  // the server where needed; state 100 or 8.
  bool CheckAndEnsureInstalledVersion();
  // Start the server's program with its registration switch, at the registered place or the
  // program's folder; false (state 8, a message shown) when no place gives a running server.
  virtual bool InstallServer();
  virtual bool UpdateServer(bool forceKill);
  // Closes this user's server instances of the path (every one for an empty path); true when
  // none of them runs afterwards.
  bool StopQRBCS(const std::wstring& path);
  // False when the result is access denied (state 8 and the message shown).
  bool CheckCOMAccessDenied(std::int32_t result);

  bool OpenConnection(Qrbcslib_ns::TDeviceAddr& addr);
  bool CloseConnection() override;
  // The device-selection dialog of the device generation, with the address shown and, on OK,
  // chosen; the modal result (1 OK, 2 Cancel, 7 in state 8 without a dialog).
  int ShowConnectionDialog(Qrbcslib_ns::TDeviceAddr& addr, bool fallBack);
  // The address of the last device connected or chosen in the dialog.
  const Qrbcslib_ns::TDeviceAddr& GetCurrentDeviceAddr() const { return *deviceAddr_; }
  void FreeObject(Bo_ns::TBlockObject* object) override;
  bool GetServerLocation(std::wstring& path);
  bool CSCMD_TextResult(std::uint32_t code, std::wstring& text) override;
  bool RequestHttp(std::wstring& response, const std::wstring& uri, const std::wstring& body,
                   const std::wstring& method) override;
  bool GetSessionInfo(std::wstring& out) override;
  std::uint32_t GetDeviceTimeStamp(std::uint32_t PID, std::uint32_t DID) override;
  bool FindBroadcastDevice(std::uint32_t PID, std::uint32_t DID, Qrbcslib_ns::TDeviceAddr& addr);
  std::wstring GetDeviceNameByIP(std::uint32_t ip);
  bool IsDeviceTypeExcluded(std::uint8_t type) const;

  // The server's broadcast reads; a negative COM result sets state 104.
  bool ReadUDPBroadCast(Qrbcslib_ns::TUDPMsg& record);
  bool ReadUDPBroadCasts(std::vector<Qrbcslib_ns::TUDPMsg>& records);
  bool ReadUDPV6(Qrbcslib_ns::TUDPMsgV6& message);
  bool ReadUDPBroadCastsV6(Qrbcslib_ns::TUDPMsgsV6& list);

  // ---- file transfer with the device: 0 or a result code, ErrorMsg its text
  std::uint32_t ReadFile(Platform::Stream& stream, const std::string& fileName) override;
  std::uint32_t SendFile(Platform::Stream& stream, const std::string& fileName) override;

  // ---- block exchange with the device
  bool SendBlock(Qrbcslib_ns::QRBCANBlock& block, std::uint32_t flags) override;
  bool ReadBlock(Qrbcslib_ns::QRBCANBlock& block);
  bool ReadBlockEx(Qrbcslib_ns::QRBCANBlock& block, std::uint32_t timeoutMs);
  // The expected block in, the block found out; a negative time-out means TicksRead.
  bool ReadBlockFiltered(Qrbcslib_ns::QRBCANBlock& block, std::uint32_t idMask, std::uint8_t lengthMask,
                         std::uint64_t dataMask, std::int32_t timeoutMs, std::uint32_t flags) override;
  bool ReadBlockFiltered2(Qrbcslib_ns::QRBCANBlock& block, const Qrbcslib_ns::QRBCANBlock& mask,
                          std::int32_t timeoutMs, std::uint32_t flags) override;
  bool RequestBlockFiltered(Qrbcslib_ns::QRBCANBlock& request, Qrbcslib_ns::QRBCANBlock& answer,
                            std::uint32_t idMask, std::uint8_t lengthMask, std::uint64_t dataMask,
                            std::int32_t timeoutMs, std::uint32_t flags) override;
  bool RequestBlockFiltered2(Qrbcslib_ns::QRBCANBlock& request, Qrbcslib_ns::QRBCANBlock& answer,
                             const Qrbcslib_ns::QRBCANBlock& mask, std::int32_t timeoutMs,
                             std::uint32_t flags) override;
  bool SendUDPMsg(const Qrbcslib_ns::TUDPMsg& record);
  bool SendUDPV6(Qrbcslib_ns::TUDPMsgV6& message);
  // Device commands by UDP to every device (255.255.255.255, port 2009); the send's result.
  bool SendDeviceCommand(std::uint32_t PID, std::uint8_t DID, std::uint16_t value) override;
  bool SendDeviceCommandEx(std::uint32_t PID, std::uint8_t DID, std::uint16_t value, bool flag) override;
  // The connected device's description (block 0x9A000004) into the message's data stream.
  bool ReadDeviceInfoBlock(Qrbcslib_ns::IUDPMsgV6& message);

  // ---- polling and events
  // The polling timer's call: a polling round unless a filtered read waits, the main window
  // is minimized or there is no server.
  void OnTimer(THighResTimer* sender);
  virtual void DoTimerProc();
  // An unsolicited block: route messages and names to their events, the rest to
  // OnCANBlockReceived.
  void ProcessBlock(Qrbcslib_ns::QRBCANBlock& block);
  bool ProcessChSetupName(Qrbcslib_ns::QRBCANBlock& block);
  bool ProcessMxSetupName(Qrbcslib_ns::QRBCANBlock& block);
  bool ProcessFaderChName(Qrbcslib_ns::QRBCANBlock& block);
  void DoCANBlockReceived(Qrbcslib_ns::QRBCANBlock& block);
  void DoErrorMsgReceived(const Qrbcslib_ns::QRBCANBlock& block, TConnectionType source, std::uint32_t udpIP);
  void DoErrorMsgReceivedV6(const Qrbcslib_ns::QRBCANBlock& block, TConnectionType source, std::uint32_t udpIP);
  void DoNoCANBlockReceived();
  void DoTimeStampChanged(std::uint32_t serialNr);
  void DoStatusChanged();
  void DoProgress(int done, int total);

  // Counts of blocks passed to ProcessBlock, handled there, passed on to OnCANBlockReceived.
  std::uint64_t GetProcessedBlockCount() const { return processedBlocks_; }
  std::uint64_t GetHandledBlockCount() const { return handledBlocks_; }
  std::uint64_t GetPassedBlockCount() const { return passedBlocks_; }
  // Filtered reads in progress and the blocks they keep.
  std::uint32_t GetReadDepth() const { return readDepth_; }
  std::size_t GetKeptBlockCount() const { return keptBlocks_.size(); }
  void ClearKeptBlocks() { keptBlocks_.clear(); }

  // Lists the client keeps from its last reads.
  Qrbcslib_ns::TUDPMsgsV6& BroadcastsV6() { return *broadcastsV6_; }
  const std::vector<Qrbcslib_ns::TUDPMsg>& BroadcastRecords() const { return broadcastRecords_; }

  // Process-wide state of the "not responding" box, for tests that start afresh.
  static void ResetPopupState();
  // The time-stamp check of all clients runs at the next polling round.
  static void ResetTimeStampCheck();
  // How many message-queue runs of waiting clients are under way in the process.
  static std::int32_t GetProcessMessagesDepth();

 protected:
  void Log(std::uint32_t level, const std::wstring& text);

 private:
  void RefreshBroadcastLists();
  void ShowNotRespondingBox();
  std::wstring Prefix() const;
  // One run of the message queue while waiting, guarded and counted; then the thread yields.
  void ProcessMessagesOnce();
  void RaiseReadErrorEvents(const Qrbcslib_ns::QRBCANBlock& block);
  void RaiseErrorEvent(const TErrorMsgEvent& event, const Qrbcslib_ns::QRBCANBlock& block,
                       TConnectionType source, std::uint32_t udpIP);
  // The round of a filtered read; the test decides whether a received block is the one.
  template <class Match>
  bool ReadFilteredRounds(Qrbcslib_ns::QRBCANBlock& block, std::int32_t timeoutMs, std::uint32_t flags,
                          bool queueFirst, const wchar_t* name, std::uint32_t logMask, Match&& matches);
  bool SendV6Variant(const Platform::Variant& value, bool v6);
  // The tries of one converted block; first, when given, is the outcome of a try already made
  // (a block sent ahead of its answer), which counts as the first.
  bool SendBlockTries(Platform::Variant& value, std::uint32_t flags, const std::int32_t* firstResult,
                      const std::int32_t* firstState);
  // The blocks sent ahead of their answers, then the answers checked in order; a block whose
  // answer failed goes through SendBlock's tries again. The number of blocks that went, up to
  // the first that did not.
  std::size_t SendBlocksAhead(Qrbcslib_ns::QRBCANBlock* blocks, std::size_t count, std::uint32_t flags);
  void PollOlderBroadcasts();
  void PollV6Messages();
  void PollTimeStamps();
  // The shared part of the two setup-name decoders.
  bool ProcessSetupName(Qrbcslib_ns::QRBCANBlock& block, const TNameEvent& event, std::uint8_t& currentID,
                        int& lastPart, std::wstring& text, const char* function, const wchar_t* label);

  // The component's owner, as given; the client itself asks nothing of it.
  [[maybe_unused]] void* owner_;
  bool internal_;
  std::uint32_t fileTransferID_ = 0;
  int comPort_ = 0;
  int udpPort_ = 0;
  int tcpPort_ = 0;
  std::uint32_t serialNr_ = 0;
  std::wstring hostname_;
  std::uint32_t hostIP_ = 0;
  std::wstring errorMsg_;
  std::uint32_t filter_ = 0;
  std::uint32_t filterMask_ = 0;
  TQRBConnectionKind connectionKind_ = dckNone;
  std::uint32_t retries_ = 5;
  std::uint32_t ticksSend_ = 10;
  std::uint32_t ticksSendFailed_ = 200;
  std::uint32_t ticksRead_ = 300;
  std::uint32_t ticksNoCANReceived_ = 300;
  std::uint32_t ticksPopupMessage_ = 60000;
  std::uint32_t timerInterval_ = 20;
  bool transferActive_ = false;
  std::uint32_t bytesSum_ = 0;
  std::wstring serverMachine_;
  TQRBClientOptions options_;
  std::wstring shortClient_;
  bool useInternalTimer_ = true;
  TQRBDeviceGeneration deviceGeneration_ = dgLM8800;
  bool periodicReadBroadcasts_ = false;
  bool periodicReadTimestamps_ = false;
  bool periodicEventSynced_ = false;
  TQRBConnectionCategory connectionCategory_ = ccMaintainance;
  std::wstring dialogCaption_;
  int lastProgress_ = 0;

  TQRBClientStatus status_ = dcsDisconnected;
  std::map<TQRBClientStatus, std::wstring> statusTexts_;
  std::uint32_t handle_ = 0;
  std::uint32_t requiredVersion_ = 0;
  std::uint32_t reconnectCounter_ = 0;
  bool reconnecting_ = false;
  // State 8 came from a reconnect that found no server, not from a refusal at start.
  bool serverLost_ = false;
  std::shared_ptr<IQRBCSIntfV5> intfV5_;
  std::shared_ptr<IQRBCSIntfV4> intfV4_;
  std::unique_ptr<Qrbcslib_ns::TDeviceAddr> deviceAddr_;
  std::unique_ptr<THighResTimer> timer_;
  std::int64_t lastReceived_ = 0;
  std::int64_t lastSend_ = 0;
  std::unique_ptr<Qrbcslib_ns::TUDPMsgsV6> broadcastsV6_;
  std::vector<Qrbcslib_ns::TUDPMsg> broadcastRecords_;
  bool listsRead_ = false;
  bool namesRead_ = false;
  std::map<std::uint32_t, std::wstring> nameCache_;
  std::map<std::uint32_t, std::uint32_t> timeStamps_;
  std::map<TQRBConnectionCategory, std::set<std::uint8_t>> categories_;

  std::deque<Qrbcslib_ns::QRBCANBlock> keptBlocks_;
  std::uint64_t keptRemovals_ = 0;  // blocks taken out of the queue, for the scans of nested reads
  std::uint32_t readDepth_ = 0;
  std::uint64_t processedBlocks_ = 0;
  std::uint64_t handledBlocks_ = 0;
  std::uint64_t passedBlocks_ = 0;
  // The names that arrive in parts; each client gathers its own.
  // The last part taken, -2 when no name is open: a part continues only the name it belongs to.
  std::uint8_t chSetupID_ = 0;
  int chSetupPart_ = -2;
  std::wstring chSetupText_;
  std::uint8_t mxSetupID_ = 0;
  int mxSetupPart_ = -2;
  std::wstring mxSetupText_;
  std::uint16_t faderID_ = 0;
  int faderPart_ = -2;
  std::wstring faderText_;
  std::int32_t progressBaseline_ = 1 << 30;
};

// Whether the program's main window is minimized, asked before each polling round; the GUI
// installs its question, headless nothing is ever minimized. Null removes it.
using TMainWindowMinimizedQuery = std::function<bool()>;
void SetMainWindowMinimizedQuery(TMainWindowMinimizedQuery query);

// A device-selection dialog as the client drives it; the GUI side makes them.
class IQRBConnectionDialog {
 public:
  virtual ~IQRBConnectionDialog() = default;
  virtual bool SetDeviceAddr(Qrbcslib_ns::TDeviceAddr& addr) = 0;
  virtual bool GetDeviceAddr(Qrbcslib_ns::TDeviceAddr& addr) = 0;
  virtual void SetCaption(const std::wstring& caption) = 0;
  // The modal result: 1 OK, 2 Cancel.
  virtual int ShowModal() = 0;
};
// Makes the dialog of a device generation, owned by the client. Headless none is installed and
// ShowConnectionDialog shows nothing (Cancel). Null removes it.
using TConnectionDialogFactory = std::function<std::unique_ptr<IQRBConnectionDialog>(
    TQRBCommunicationClient* owner, TQRBDeviceGeneration generation)>;
void SetConnectionDialogFactory(TConnectionDialogFactory factory);

// The device's answer to the description request, its data bytes as the message's payload.
bool DeviceInfoAnswerToMessage(const Qrbcslib_ns::QRBCANBlock& answer, Qrbcslib_ns::IUDPMsgV6& message);
