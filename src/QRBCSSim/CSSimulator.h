#pragma once
// The device server the simulator plays: it answers one request frame at a time from its
// scenario, for any number of connections at once, and keeps the names of the calls it
// received. A connected device answers sent blocks from the scenario's table (the device
// description for 0x9A000004 when the table has no entry), sends the scenario's blocks of its
// own when a connection opens, and a device read waits up to its time-out for them. Faults of
// the scenario (or set through the control channel, when that is on) make
// it refuse, deny access, answer version 0, fail reads or drop a connection.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "QRBCSLib/CANBlock.h"
#include "QRBCSLib/UDPMsg.h"
#include "QRBCSSim/CSSimScenario.h"

namespace Qrbcssim_ns {

using Qrbcslib_ns::QRBCANBlock;
using Qrbcslib_ns::TUDPMsg;

// What the server knows of one connection.
struct TSimConnection {
  std::uint32_t Kind = 0;  // 4 or 5 after the greeting; 0 before it (or a control connection)
  bool Greeted = false;
  bool Control = false;
  std::uint64_t Id = 0;  // given at the greeting; the device handles it opened are its own
};

class TCSSimulator {
 public:
  TCSSimulator(TSimScenario scenario, bool controlChannel);

  // Whether a new connection is closed at once.
  bool RefusesConnections();
  // The answer to one request; false when the connection is to be closed without one.
  bool Handle(TSimConnection& connection, const std::vector<std::uint8_t>& request,
              std::vector<std::uint8_t>& answer);

  // The connection has ended: the device handles it opened are closed.
  void ConnectionEnded(const TSimConnection& connection);

  // The names of the calls received, one a line (the latest ones, when there were very many).
  std::wstring ReceivedText();
  std::uint32_t ReceivedCount();

  // What the tests watch and play: the blocks the devices were sent, the V6 messages sent
  // (device commands), blocks a connected device sends on its own, pending V6 messages.
  std::vector<QRBCANBlock> SentBlocks();
  std::vector<TSimRawMessage> SentMessages();
  void ClearSent();
  // Queued for every connected handle; false when none is connected.
  bool QueueBlocks(const std::vector<TSimBlock>& blocks);
  void QueueMessage(const TSimRawMessage& message);
  void QueueLegacyRecord(const TUDPMsg& record);
  // Replaces the faults (as the control channel does).
  void SetFaults(const TSimFaults& faults);
  // Replaces the table of answers to sent blocks (which comes before the devices' transfers).
  void SetAnswers(std::vector<TSimBlockAnswer> answers);
  // A file of the device (by its index in the scenario); false when it has none of the name.
  bool DeviceFile(std::size_t device, const std::string& name, std::vector<std::uint8_t>& data);
  void SetDeviceFile(std::size_t device, const std::string& name, std::vector<std::uint8_t> data);

 private:
  struct TQueuedBlock {
    std::uint64_t due = 0;  // monotonic milliseconds
    QRBCANBlock block;
  };
  void QueueLocked(std::uint32_t handle, const TSimBlock& block, std::uint8_t requestTag);
  // The next block of the handle whose time has come; false when there is none (yet).
  bool TakeDueBlock(std::uint32_t handle, QRBCANBlock& block);
  // When the handle's next block is due; 0 when none is queued.
  std::uint64_t NextDue(std::uint32_t handle);
  void AnswerSentBlock(std::uint32_t handle, const QRBCANBlock& block);
  // The start, data and end blocks of a file transfer with the handle's device.
  void TransferBlock(std::uint32_t handle, const QRBCANBlock& block);
  void TransferStart(std::uint32_t handle, const QRBCANBlock& block);
  void TransferEnd(std::uint32_t handle, const QRBCANBlock& block);
  void HangUp(std::uint32_t handle);
  // The handle is open on a device for another connection than this one.
  bool OwnedElsewhere(std::uint32_t handle, const TSimConnection& connection) const;

  bool HandleLocked(TSimConnection& connection, const std::vector<std::uint8_t>& request,
                    std::vector<std::uint8_t>& answer);
  void BuildBroadcastLists();
  const TSimDevice* FindDevice(const std::vector<std::uint8_t>& address);

  std::mutex mutex_;
  std::condition_variable blockQueued_;
  TSimScenario scenario_;
  bool controlChannel_;
  std::deque<std::wstring> received_;
  std::uint32_t calls_ = 0;
  std::uint32_t reads_ = 0;
  std::uint32_t versionQueries_ = 0;
  std::map<std::uint32_t, std::uint32_t> connected_;  // handle -> index of the device
  std::map<std::uint32_t, std::uint64_t> owners_;     // handle -> the connection that opened it
  std::uint64_t nextConnectionId_ = 0;
  std::vector<std::uint8_t> listV6_;
  std::vector<std::uint8_t> listLegacy_;
  std::map<std::uint32_t, std::deque<TQueuedBlock>> inbox_;  // handle -> blocks, by due time
  std::vector<QRBCANBlock> sentBlocks_;
  std::vector<TSimRawMessage> sentMessages_;
  std::deque<TUDPMsg> pendingRecords_;
  // The file transfer of each handle, the files of each device, the last tag handed out.
  struct TTransfer {
    bool writing = false;
    std::uint8_t tag = 0;
    std::string name;
    std::uint32_t size = 0;
    // The data blocks by their offset: the store holds what was sent, never the declared size
    // ahead of it.
    std::map<std::uint32_t, std::vector<std::uint8_t>> pieces;
    std::uint32_t blocks = 0;  // data blocks seen
  };
  std::map<std::uint32_t, TTransfer> transfers_;
  std::vector<std::map<std::string, std::vector<std::uint8_t>>> files_;
  std::uint8_t lastTag_ = 0;
};

// The bytes of a device's V6 broadcast message (serialised as the server lists it).
std::vector<std::uint8_t> DeviceMessageBytes(const TSimDevice& device);
// A device description as its V6 payload: UDP ID 0xFE062005 and the description's stream.
std::vector<std::uint8_t> DevicePayload(const TSimDevice& device);

}  // namespace Qrbcssim_ns
