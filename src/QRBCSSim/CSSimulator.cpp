/*
 * Plays the device server from a scenario: Handle takes one request frame and fills in the answer.
 * A connection has to greet first, and its kind then decides whether it gets control calls, the
 * version query or the device and broadcast calls. Opening a handle ties it to a device and to the
 * connection; sent blocks go through scripted answers, file transfers or the device description,
 * and the replies wait in the handle's inbox_, sorted by due time, until a read takes them. All
 * connections share this state under mutex_; the public entry points take the lock, and the
 * helpers they call expect it to be held.
 */
#include "QRBCSSim/CSSimulator.h"

#include <algorithm>
#include <deque>
#include <chrono>
#include <cstring>
#include <thread>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "Platform/Variant.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/CSDataConversions.h"
#include "QRBCSLib/CSDataHttp.h"
#include "QRBCSLib/CSFrame.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/BinaryFilter.h"
#include "QRBUtil/Crc32.h"

using namespace Qrbcslib_ns;

namespace Qrbcssim_ns {

namespace {

// Server states the simulator answers.
constexpr std::int32_t kOK = 0;
constexpr std::int32_t kPortNotOpen = 3;
constexpr std::int32_t kInvalidCANBlock = 20;
constexpr std::int32_t kNoNewMessages = 7;
constexpr std::int32_t kRecipientNotConnected = 11;
constexpr std::int32_t kRecipientAlreadyConnected = 12;
constexpr std::int32_t kRecipientUnknown = 13;
constexpr std::int32_t kConvertFailure = 19;
constexpr std::int32_t kInvalidCommand = 22;
constexpr std::uint32_t kLocationCommand = 0x80000001u;
constexpr std::uint32_t kHttpCommand = 2;
// Upper limit of the wait in a device read, whatever timeout the client asks for.
constexpr std::uint32_t kMaxReadWaitMs = 1000;
// A block with this identifier is answered with the connected device's description.
constexpr std::uint32_t kDeviceInfoID = 0x9A000004u;
// More than a test needs, so that a client that never reads cannot make the server grow.
constexpr std::size_t kMaxQueuedBlocks = 100000;
// When this many are kept, later sent blocks and messages are still answered but no longer
// recorded. The list of received calls does the opposite and drops its oldest entry.
constexpr std::size_t kMaxSentKept = 100000;
constexpr std::size_t kMaxReceivedKept = 100000;

// The file transfer's blocks and the statuses the simulated devices answer with.
constexpr std::uint32_t kTransferStartID = 0x99000000u;
constexpr std::uint32_t kTransferDataID = 0x98000000u;
constexpr std::uint32_t kTransferEndID = 0x99000001u;
constexpr std::uint8_t kTransferRead = 0x72;
constexpr std::uint8_t kTransferWrite = 0x77;
// File bytes in one data block: with the 4-byte offset and the tag before them they fill a block's
// 255 bytes.
constexpr std::uint32_t kTransferChunk = 250;
constexpr std::uint32_t kStatusStoring = 0x82010001u;
constexpr std::uint32_t kStatusNotFound = 0x82010002u;
constexpr std::uint32_t kStatusTooLarge = 0x82010003u;
constexpr std::uint32_t kStatusChecksum = 0x82010004u;
constexpr std::uint32_t kStatusDirection = 0x82010005u;
// A device stores files up to this size; a larger one it refuses at the start.
constexpr std::uint32_t kMaxStoredFile = 64u * 1024u * 1024u;
// An endless storing sends so many "still storing" answers.
constexpr std::uint32_t kEndlessStoring = 2000;

std::uint64_t NowMs() { return TCSSocket::NowMs(); }

// Reads four bytes, highest first. The caller must have checked that the block's Len covers at +
// 3. The casts come before the shifts because a byte would otherwise be promoted to a signed int,
// and a shift by 24 could reach its sign bit.
std::uint32_t BlockU32(const QRBCANBlock& block, int at) {
  return static_cast<std::uint32_t>(block.Data[at]) << 24 | static_cast<std::uint32_t>(block.Data[at + 1]) << 16 |
         static_cast<std::uint32_t>(block.Data[at + 2]) << 8 | block.Data[at + 3];
}

// A start or end answer: status, tag, for a start the direction and size, then the text.
TSimBlock TransferAnswer(std::uint32_t id, std::uint32_t status, std::uint8_t tag, std::uint8_t direction,
                         std::uint32_t size, const std::string& text) {
  TSimBlock block;
  block.ID = id;
  // Layout: status in bytes 0 to 3, tag in 4, direction in 5, size in 6 to 9, text length in 10,
  // text from 11. Numbers go highest byte first, so status 0x82010002 becomes 82 01 00 02.
  block.Data.resize(11);
  for (int i = 0; i < 4; ++i) block.Data[i] = static_cast<std::uint8_t>(status >> (24 - 8 * i));
  block.Data[4] = tag;
  block.Data[5] = direction;
  for (int i = 0; i < 4; ++i) block.Data[6 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
  // Text beyond 244 bytes is cut, so that the answer fits a block and the length fits its one
  // byte.
  const std::size_t length = std::min<std::size_t>(text.size(), 255 - 11);
  block.Data[10] = static_cast<std::uint8_t>(length);
  block.Data.insert(block.Data.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  return block;
}

// Appends the highest byte first, the order BlockU32 reads.
void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
}

void FillMessage(TUDPMsgV6& message, std::uint32_t ip, std::uint32_t port, const std::vector<std::uint8_t>& payload) {
  message.FromIP = ip;
  message.FromPort = port;
  Bo_ns::TQRBMemoryStream* stream = message.GetDataStream();
  // The stream is emptied first, so that a shorter payload leaves no old bytes behind it. An empty
  // payload is not written at all, as its data pointer may be null.
  stream->SetSize(0);
  stream->Seek(0, Platform::SeekOrigin::Begin);
  if (!payload.empty()) stream->Write(payload.data(), payload.size());
}

}  // namespace

// Serialises the device as a TBCDevice behind a four-byte message identifier. The broadcast list,
// the pending V6 messages and the answer to a device information block all take their bytes from
// here, so a change shows in all three.
std::vector<std::uint8_t> DevicePayload(const TSimDevice& device) {
  TBCDevice record(nullptr);
  record.MAC = device.MAC;
  // Only the low eight bits go out: a DID of 0x123 is sent as 0x23.
  record.DID = static_cast<std::uint8_t>(device.DID);
  record.PID = device.PID;
  record.TS = device.TS;
  record.HardwareName.SetText(device.HardwareName);
  record.DeviceName.SetText(device.DeviceName);
  record.FirmwareVersion = device.Firmware;
  record.DeviceType = static_cast<TBCDeviceType>(device.Type);
  std::vector<std::uint8_t> stream;
  BlockObjectToBytes(&record, stream);
  std::vector<std::uint8_t> payload;
  PutU32(payload, UDPID_DeviceStream);
  payload.insert(payload.end(), stream.begin(), stream.end());
  return payload;
}

namespace {

// Identifier, PID, one byte of DID, then the states. A Base other than 0 is sent under the
// identifier for 2000.
std::vector<std::uint8_t> LogicPayload(const TSimLogic& logic) {
  std::vector<std::uint8_t> payload;
  PutU32(payload, logic.Base == 0 ? UDPID_LogicBase0 : UDPID_LogicBase2000);
  PutU32(payload, logic.PID);
  payload.push_back(static_cast<std::uint8_t>(logic.DID));
  payload.insert(payload.end(), logic.States.begin(), logic.States.end());
  return payload;
}

std::vector<std::uint8_t> LegacyBytes(const TSimLegacy& legacy) {
  TUDPMsg record = MakeLegacyBroadcastRecord({legacy.IP, legacy.MAC, static_cast<std::uint8_t>(legacy.DID),
                                              legacy.PID, legacy.TS, legacy.Name});
  if (legacy.HasBlock) {
    // The sender's address stays in the first word; a CAN block from byte 16 takes the place
    // of the announcement.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
    // The announcement is cleared first, so that none of it shows behind a short block.
    std::memset(record.Data, 0, sizeof record.Data);
    QRBCANBlock block;
    std::memset(&block, 0, sizeof block);
    block.ID = legacy.BlockID;
    block.Len = static_cast<std::uint8_t>(legacy.BlockData.size());
    std::memcpy(block.Data, legacy.BlockData.data(), legacy.BlockData.size());
    // The 6 bytes are the block's fields ahead of its data; only these and the given data bytes
    // are copied, not the whole structure.
    std::memcpy(bytes + 16, &block, 6 + legacy.BlockData.size());
    // Counts 8 bytes ahead of the block, its 6 bytes of fields and the data: a block with 3 data
    // bytes gives 17.
    record.DataLen = static_cast<std::uint32_t>(8 + 6 + legacy.BlockData.size());
    return std::vector<std::uint8_t>(bytes, bytes + sizeof record);
  }
  // The announcement's valid flag follows its name (16 bits).
  const std::uint16_t valid = legacy.Valid ? 1 : 0;
  // Copied with memcpy, so the flag's place in the record needs no alignment.
  std::memcpy(record.Data + 30, &valid, sizeof valid);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
  return std::vector<std::uint8_t>(bytes, bytes + sizeof record);
}

// Picks the calls that count as reads for the FailReads fault. A read call added to HandleLocked
// has to be added here too, or it cannot be made to fail.
bool IsRead(std::uint32_t method) {
  switch (method) {
    case csmReadUDPBroadCast:
    case csmReadUDPBroadCasts:
    case csmReadBlock2:
    case csmReadBlockEx:
    case csmReadUDPV6:
    case csmReadUDPBroadCastsV6:
      return true;
    default:
      return false;
  }
}

// The body is the call's result followed by the server state. A call can succeed (CS_S_OK) and
// still report a refusal in the state, as an open of an unknown device does.
void Answer(std::vector<std::uint8_t>& answer, std::int32_t result, std::int32_t state) {
  TCSFrameWriter writer;
  writer.I32(result).I32(state);
  answer = std::move(writer.Body());
}

// Like Answer, with a value as the third field; reads with nothing to deliver send an empty one.
void AnswerValue(std::vector<std::uint8_t>& answer, std::int32_t result, std::int32_t state,
                 const Platform::Variant& value) {
  TCSFrameWriter writer;
  writer.I32(result).I32(state).Value(value);
  answer = std::move(writer.Body());
}

}  // namespace

// Wraps the device's payload in a whole V6 message with its sender address and port, in the form a
// client gets from a single V6 read.
std::vector<std::uint8_t> DeviceMessageBytes(const TSimDevice& device) {
  TUDPMsgV6 message(nullptr);
  FillMessage(message, device.IP, device.Port, DevicePayload(device));
  std::vector<std::uint8_t> bytes;
  BlockObjectToBytes(&message, bytes);
  return bytes;
}

TCSSimulator::TCSSimulator(TSimScenario scenario, bool controlChannel)
    : scenario_(std::move(scenario)), controlChannel_(controlChannel) {
  BuildBroadcastLists();
  for (const TSimDevice& device : scenario_.Devices) {
    // files_ runs parallel to scenario_.Devices: the same index names the device in both.
    // Transfers change this copy, not the scenario's files.
    files_.push_back(device.Files);
    // try_emplace leaves a "#Config" from the scenario alone and adds an empty one otherwise.
    files_.back().try_emplace("#Config");
  }
}

// Builds the bytes of both broadcast lists once, in the constructor; list reads then send them
// unchanged. A later change to Devices, Logic or Legacy would not show without another call. In
// the V6 list the devices come first, then the logic states.
void TCSSimulator::BuildBroadcastLists() {
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  for (const TSimDevice& device : scenario_.Devices)
    FillMessage(*dynamic_cast<TUDPMsgV6*>(list.InsertNew(-1)), device.IP, device.Port, DevicePayload(device));
  for (const TSimLogic& logic : scenario_.Logic)
    FillMessage(*dynamic_cast<TUDPMsgV6*>(list.InsertNew(-1)), logic.IP, 2009, LogicPayload(logic));
  BlockObjectToBytes(&list, listV6_);
  listLegacy_.clear();
  // The old list opens with the size of one record, 16 bits with the high byte first, and two zero
  // bytes; the records follow without separators.
  const std::uint32_t size = sizeof(TUDPMsg);
  listLegacy_.push_back(static_cast<std::uint8_t>(size >> 8));
  listLegacy_.push_back(static_cast<std::uint8_t>(size));
  listLegacy_.push_back(0);
  listLegacy_.push_back(0);
  for (const TSimLegacy& legacy : scenario_.Legacy) {
    const std::vector<std::uint8_t> record = LegacyBytes(legacy);
    listLegacy_.insert(listLegacy_.end(), record.begin(), record.end());
  }
}

bool TCSSimulator::RefusesConnections() {
  // The lock is needed because the faults can be replaced while the accept thread asks.
  std::lock_guard lock(mutex_);
  return scenario_.Faults.Refuse;
}

std::wstring TCSSimulator::ReceivedText() {
  std::lock_guard lock(mutex_);
  std::wstring text;
  for (const std::wstring& name : received_) text += name + L"\n";
  return text;
}

// Counts the names still kept, so it stops growing at kMaxReceivedKept.
std::uint32_t TCSSimulator::ReceivedCount() {
  std::lock_guard lock(mutex_);
  return static_cast<std::uint32_t>(received_.size());
}

// Looks the device up by the kind of the serialised address; the first match in scenario order
// wins. Null means unreadable bytes or no match. The result points into scenario_.Devices, and the
// open call relies on that to work out the index.
const TSimDevice* TCSSimulator::FindDevice(const std::vector<std::uint8_t>& bytes) {
  TDeviceAddr address;
  if (!BlockObjectFromBytes(bytes, &address)) return nullptr;
  for (const TSimDevice& device : scenario_.Devices) {
    switch (address.CK) {
      case dckBroadcast:
        // Only the low 24 bits of the MAC count, so 0x12ABCDEF and 0x00ABCDEF name the same
        // device.
        if ((device.MAC & 0xFFFFFFu) == (address.MAC & 0xFFFFFFu)) return &device;
        break;
      case dckFixedIP:
        if (device.IP == address.IP) return &device;
        break;
      case dckCOMPort:
      case dckUSB:
        // The check for 0 or more keeps a device without a port (-1) from matching an address
        // whose port is also -1.
        if (device.COMPort >= 0 && device.COMPort == address.GetCOMPort()) return &device;
        break;
      default:
        break;
    }
  }
  return nullptr;
}

bool TCSSimulator::Handle(TSimConnection& connection, const std::vector<std::uint8_t>& request,
                          std::vector<std::uint8_t>& answer) {
  // A reader of its own, so that HandleLocked can read the same request again from its start.
  TCSFrameReader peek(request);
  std::uint32_t method = 0;
  std::uint32_t handle = 0;
  std::uint32_t timeout = 0;
  std::unique_lock lock(mutex_);
  // A device read waits for a block of its device; the wait lets go of the lock, so that
  // other connections go on meanwhile (and may queue the block it waits for).
  if (connection.Greeted && !connection.Control && peek.U32(method) && method == csmReadBlockEx &&
      peek.U32(handle) && peek.U32(timeout) && scenario_.Faults.ReadStates.empty()) {
    // A timeout of 5000 ms waits at most 1000 ms, one of 200 ms waits 200.
    const std::uint64_t deadline = NowMs() + std::min(timeout, kMaxReadWaitMs);
    // Tested again after each wake-up: the condition is shared by all handles, and the handle may
    // have been closed or taken over while the lock was free.
    while (connected_.count(handle) != 0 && !OwnedElsewhere(handle, connection)) {
      const std::uint64_t now = NowMs();
      const std::uint64_t due = NextDue(handle);
      if ((due != 0 && due <= now) || now >= deadline) break;
      // Sleeps until the queued block falls due or the deadline, whichever is first: with a block
      // due in 200 ms and a deadline in 1000 ms it sleeps 200. A due time of 0 means nothing is
      // queued.
      const std::uint64_t until = due != 0 ? std::min(due, deadline) : deadline;
      blockQueued_.wait_for(lock, std::chrono::milliseconds(until - now));
    }
  }
  return HandleLocked(connection, request, answer);
}

std::vector<QRBCANBlock> TCSSimulator::SentBlocks() {
  std::lock_guard lock(mutex_);
  return sentBlocks_;
}

std::vector<TSimRawMessage> TCSSimulator::SentMessages() {
  std::lock_guard lock(mutex_);
  return sentMessages_;
}

void TCSSimulator::ClearSent() {
  std::lock_guard lock(mutex_);
  sentBlocks_.clear();
  sentMessages_.clear();
}

// Puts the blocks into the inbox of every open handle, with tag 0 where a block names none. False
// means that no handle was open and nothing was queued.
bool TCSSimulator::QueueBlocks(const std::vector<TSimBlock>& blocks) {
  std::lock_guard lock(mutex_);
  for (const auto& entry : connected_)
    for (const TSimBlock& block : blocks) QueueLocked(entry.first, block, 0);
  return !connected_.empty();
}

void TCSSimulator::QueueMessage(const TSimRawMessage& message) {
  std::lock_guard lock(mutex_);
  // Delivered by single V6 reads once the scenario's PendingV6 messages are used up.
  scenario_.PendingRaw.push_back(message);
}

void TCSSimulator::QueueLegacyRecord(const TUDPMsg& record) {
  std::lock_guard lock(mutex_);
  // Delivered by single broadcast reads once the scenario's PendingLegacy records are used up.
  pendingRecords_.push_back(record);
}

void TCSSimulator::SetFaults(const TSimFaults& faults) {
  std::lock_guard lock(mutex_);
  scenario_.Faults = faults;
  // The counters start again, so that "the n-th call" or "the first reads" count from the moment
  // the new faults apply.
  calls_ = 0;
  reads_ = 0;
  versionQueries_ = 0;
}

void TCSSimulator::SetAnswers(std::vector<TSimBlockAnswer> answers) {
  std::lock_guard lock(mutex_);
  scenario_.Answers = std::move(answers);
}

// False for an unknown device index or file name; data is then left as it was.
bool TCSSimulator::DeviceFile(std::size_t device, const std::string& name, std::vector<std::uint8_t>& data) {
  std::lock_guard lock(mutex_);
  if (device >= files_.size()) return false;
  auto found = files_[device].find(name);
  if (found == files_[device].end()) return false;
  data = found->second;
  return true;
}

void TCSSimulator::SetDeviceFile(std::size_t device, const std::string& name, std::vector<std::uint8_t> data) {
  std::lock_guard lock(mutex_);
  // Replaces the file or creates it; an index without a device is ignored.
  if (device < files_.size()) files_[device][name] = std::move(data);
}

// Forgets everything held for the handle: its device, owner, waiting blocks and running transfer.
// Later sends answer kPortNotOpen and reads kRecipientNotConnected until it is opened again. The
// caller holds the lock.
void TCSSimulator::HangUp(std::uint32_t handle) {
  connected_.erase(handle);
  owners_.erase(handle);
  inbox_.erase(handle);
  transfers_.erase(handle);
}

// A handle without an owner belongs to nobody and is therefore free to open.
bool TCSSimulator::OwnedElsewhere(std::uint32_t handle, const TSimConnection& connection) const {
  auto owner = owners_.find(handle);
  return owner != owners_.end() && owner->second != connection.Id;
}

void TCSSimulator::ConnectionEnded(const TSimConnection& connection) {
  std::lock_guard lock(mutex_);
  // The handles are collected first, because HangUp erases from owners_ and would invalidate the
  // loop's iterator.
  std::vector<std::uint32_t> handles;
  for (const auto& [handle, owner] : owners_)
    if (owner == connection.Id) handles.push_back(handle);
  for (std::uint32_t handle : handles) HangUp(handle);
}

// Sorts a transfer block by its identifier. A start needs no running transfer; data and end blocks
// have to carry the tag of the handle's transfer in byte 4 and are otherwise ignored without an
// answer.
void TCSSimulator::TransferBlock(std::uint32_t handle, const QRBCANBlock& block) {
  if (block.ID == kTransferStartID) {
    TransferStart(handle, block);
    return;
  }
  auto found = transfers_.find(handle);
  if (found == transfers_.end() || block.Len < 5 || block.Data[4] != found->second.tag) return;
  TTransfer& transfer = found->second;
  if (block.ID == kTransferEndID) {
    TransferEnd(handle, block);
    return;
  }
  // In a read the device sends the data, so data blocks from the client are ignored.
  if (!transfer.writing) return;
  // The dropped block is counted as well, so exactly one block is lost; a DropBlock of 0 loses
  // none.
  if (++transfer.blocks == scenario_.Faults.Transfer.DropBlock) return;
  const std::uint32_t offset = BlockU32(block, 0);
  const std::uint32_t chunk = block.Len - 5u;
  // Written as a subtraction so that offset + chunk cannot overflow. With size 1000 and offset
  // 900, a chunk of 250 is more than the 100 bytes left and is ignored.
  if (offset > transfer.size || chunk > transfer.size - offset) return;
  // Pieces are kept by offset, so they may come in any order, and a repeated block replaces the
  // earlier one.
  transfer.pieces[offset].assign(block.Data + 5, block.Data + 5 + chunk);
}

// Opens a transfer and answers the request. For a write it registers the transfer and waits for
// the client's blocks; for a read it queues the whole file at once: start answer, data blocks and
// end block.
void TCSSimulator::TransferStart(std::uint32_t handle, const QRBCANBlock& block) {
  const TSimTransferFaults& faults = scenario_.Faults.Transfer;
  // A new start ends the handle's running transfer, even if the start itself turns out malformed.
  transfers_.erase(handle);
  // Byte 10 holds the length of the name that follows, and the name has to lie inside the block:
  // "#Config" with its 7 characters needs a Len of at least 18.
  if (block.Len < 11 || 11 + block.Data[10] > block.Len) return;
  if (faults.NoStartAnswer) {
    if (faults.HangUp) HangUp(handle);
    return;
  }
  auto device = connected_.find(handle);
  if (device == connected_.end() || device->second >= files_.size()) return;
  const std::uint8_t direction = block.Data[5];
  const std::string name(reinterpret_cast<const char*>(block.Data + 11), block.Data[10]);
  // The scripted status is answered with tag 0, and no transfer is opened.
  if (faults.StartStatus != 0) {
    QueueLocked(handle, TransferAnswer(kTransferStartID, faults.StartStatus, 0, direction, 0, faults.StartText), block.H);
    return;
  }
  // Each start that gets this far takes a new tag, so that late blocks of the previous transfer do
  // not match. A tag that wraps to 0 becomes 1.
  if (++lastTag_ == 0) lastTag_ = 1;
  TTransfer transfer;
  transfer.tag = lastTag_;
  transfer.name = name;
  std::map<std::string, std::vector<std::uint8_t>>& files = files_[device->second];
  if (direction == kTransferWrite) {
    transfer.writing = true;
    transfer.size = BlockU32(block, 6);
    // Refused before the transfer is registered, so data blocks that follow find none and are
    // ignored.
    if (transfer.size > kMaxStoredFile) {
      QueueLocked(handle, TransferAnswer(kTransferStartID, kStatusTooLarge, transfer.tag, direction, 0, "File too large"),
                  block.H);
      return;
    }
    QueueLocked(handle, TransferAnswer(kTransferStartID, 0, transfer.tag, direction, 0, ""), block.H);
    // The stored file stays as it is until TransferEnd has checked the new one.
    transfers_[handle] = std::move(transfer);
    return;
  }
  if (direction != kTransferRead) {
    QueueLocked(handle, TransferAnswer(kTransferStartID, kStatusDirection, transfer.tag, direction, 0, "Unknown direction"),
                block.H);
    return;
  }
  auto file = files.find(name);
  if (file == files.end()) {
    QueueLocked(handle, TransferAnswer(kTransferStartID, kStatusNotFound, transfer.tag, direction, 0, "File not found"),
                block.H);
    return;
  }
  const std::vector<std::uint8_t>& data = file->second;
  const auto size = static_cast<std::uint32_t>(data.size());
  // Tells the client the size ahead of the data. These blocks carry no delay, so the inbox keeps
  // them in the order queued here.
  QueueLocked(handle, TransferAnswer(kTransferStartID, 0, transfer.tag, direction, size, ""), block.H);
  std::uint32_t count = 0;
  // A file of 600 bytes goes out as blocks at offsets 0, 250 and 500 with 250, 250 and 100 bytes;
  // an empty file has none.
  for (std::uint32_t offset = 0; offset < size; offset += kTransferChunk) {
    // The left-out block keeps its number and offset, so the client sees a gap and not a shorter
    // file.
    if (++count == faults.DropBlock) continue;
    TSimBlock chunk;
    chunk.ID = kTransferDataID;
    for (int i = 0; i < 4; ++i) chunk.Data.push_back(static_cast<std::uint8_t>(offset >> (24 - 8 * i)));
    chunk.Data.push_back(transfer.tag);
    const std::uint32_t length = std::min(kTransferChunk, size - offset);
    chunk.Data.insert(chunk.Data.end(), data.begin() + offset, data.begin() + offset + length);
    QueueLocked(handle, chunk, block.H);
  }
  if (faults.NoEndAnswer) {
    // HangUp also discards the inbox, and with it the blocks queued above that have not been read.
    if (faults.HangUp) HangUp(handle);
    return;
  }
  // An empty file has the checksum 0, and CalcCrc32 is not called with a pointer that may be null.
  std::uint32_t crc = data.empty() ? 0 : Qrbutil_ns::CalcCrc32(data.data(), data.size());
  if (faults.WrongCrc) crc = ~crc;
  TSimBlock end;
  end.ID = kTransferEndID;
  // Four zero bytes stand before the tag, which keeps it in byte 4 as in data blocks; the checksum
  // follows in bytes 5 to 8, where TransferEnd expects it for writes.
  end.Data = {0, 0, 0, 0, transfer.tag};
  for (int i = 0; i < 4; ++i) end.Data.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
  QueueLocked(handle, end, block.H);
  // Stays registered after the last block so that the client's own end block still finds its tag;
  // TransferEnd then removes it.
  transfers_[handle] = std::move(transfer);
}

void TCSSimulator::TransferEnd(std::uint32_t handle, const QRBCANBlock& block) {
  // Taken out of the map first, so that the transfer is over whichever way this method returns.
  // TransferBlock has already made sure that the entry exists.
  TTransfer transfer = std::move(transfers_[handle]);
  transfers_.erase(handle);
  // The end of a read is the program's verdict: nothing to answer.
  if (!transfer.writing || block.Len < 9) return;
  const TSimTransferFaults& faults = scenario_.Faults.Transfer;
  if (faults.NoEndAnswer) {
    if (faults.HangUp) HangUp(handle);
    return;
  }
  // The file is whole when its blocks leave no gap; a later block over an earlier one wins.
  std::vector<std::uint8_t> data;
  bool gap = false;
  for (const auto& [offset, bytes] : transfer.pieces) {
    // The map goes through the pieces by rising offset. With pieces of 250 bytes at 0 and 500, the
    // second starts beyond the 250 bytes gathered so far, which is a gap.
    if (offset > data.size()) {
      gap = true;
      break;
    }
    // Grows the buffer only; a piece that lies inside what is already there must not shorten it.
    if (data.size() < offset + bytes.size()) data.resize(offset + bytes.size());
    std::memcpy(data.data() + offset, bytes.data(), bytes.size());
  }
  transfer.pieces.clear();
  const std::uint32_t crc = data.empty() ? 0 : Qrbutil_ns::CalcCrc32(data.data(), data.size());
  // The file must have no gap, the size announced at the start and the checksum given in bytes 5
  // to 8 of the end block.
  const bool whole = !gap && data.size() == transfer.size && crc == BlockU32(block, 5);
  const std::uint32_t storing = faults.StoringEndless ? kEndlessStoring : faults.Storing;
  for (std::uint32_t i = 0; i < storing; ++i) {
    TSimBlock answer = TransferAnswer(kTransferEndID, kStatusStoring, transfer.tag, 0, 0, "");
    // With three "still storing" answers and a StoringDelay of 20 they fall due after 0, 20 and 40
    // ms and the final status after 60. No delay exceeds 60 seconds.
    answer.Delay = std::min<std::uint32_t>(i * faults.StoringDelay, 60000);
    QueueLocked(handle, answer, block.H);
  }
  // Returns before the file is stored, so an endless storing leaves the device's old file in
  // place.
  if (faults.StoringEndless) return;
  TSimBlock last = whole ? TransferAnswer(kTransferEndID, 0, transfer.tag, 0, 0, "")
                          : TransferAnswer(kTransferEndID, kStatusChecksum, transfer.tag, 0, 0, "Checksum error");
  last.Delay = std::min<std::uint32_t>(storing * faults.StoringDelay, 60000);
  QueueLocked(handle, last, block.H);
  // The file is replaced now, even if the final status is still waiting for its delay. After a
  // checksum error the old file remains.
  auto device = connected_.find(handle);
  if (whole && device != connected_.end() && device->second < files_.size())
    files_[device->second][transfer.name] = std::move(data);
}

void TCSSimulator::QueueLocked(std::uint32_t handle, const TSimBlock& source, std::uint8_t requestTag) {
  std::deque<TQueuedBlock>& queue = inbox_[handle];
  // A full inbox drops the new block without telling the sender.
  if (queue.size() >= kMaxQueuedBlocks) return;
  TQueuedBlock queued;
  // Clears the data beyond what is copied, so that a Len larger than the given data reads as zeros
  // there.
  std::memset(&queued.block, 0, sizeof queued.block);
  queued.block.ID = source.ID;
  const std::size_t count = std::min<std::size_t>(source.Data.size(), sizeof queued.block.Data);
  if (count) std::memcpy(queued.block.Data, source.Data.data(), count);
  // A Len from the scenario is taken as given and may differ from the data: Len 8 with 3 data
  // bytes sends those 3 and five zeros. Without one, the number of copied bytes counts.
  queued.block.Len = static_cast<std::uint8_t>(source.Len >= 0 ? static_cast<std::size_t>(source.Len)
                                                               : std::min<std::size_t>(count, 255));
  queued.block.H = static_cast<std::uint8_t>(source.Tag >= 0 ? source.Tag : requestTag);
  queued.due = NowMs() + source.Delay;
  // Blocks due at the same time keep the order in which they were queued.
  auto at = std::upper_bound(queue.begin(), queue.end(), queued.due,
                             [](std::uint64_t due, const TQueuedBlock& entry) { return due < entry.due; });
  // Sorting by due time keeps the next block to deliver at the front, which is all that
  // TakeDueBlock and NextDue look at.
  queue.insert(at, queued);
  // Wakes every waiting read, since readers of different handles share the condition; each checks
  // its own inbox again.
  blockQueued_.notify_all();
}

// Removes and returns the front block if its time has come; false leaves the inbox unchanged.
bool TCSSimulator::TakeDueBlock(std::uint32_t handle, QRBCANBlock& block) {
  auto found = inbox_.find(handle);
  if (found == inbox_.end() || found->second.empty() || found->second.front().due > NowMs()) return false;
  block = found->second.front().block;
  found->second.pop_front();
  return true;
}

// 0 stands for an empty or missing inbox.
std::uint64_t TCSSimulator::NextDue(std::uint32_t handle) {
  auto found = inbox_.find(handle);
  return found == inbox_.end() || found->second.empty() ? 0 : found->second.front().due;
}

// Scripted answers come first, in scenario order, and the first match ends the search, so a
// scenario can override file transfers and the device information. Other blocks are taken without
// a reply; the sender still gets kOK.
void TCSSimulator::AnswerSentBlock(std::uint32_t handle, const QRBCANBlock& block) {
  for (const TSimBlockAnswer& entry : scenario_.Answers) {
    // Entry data 01 02 match a block starting 01 02 03 but not a block of just 01; empty entry
    // data match every block with the identifier. The length test comes first, so that the
    // comparison stays within Len.
    if (entry.ID != block.ID || entry.Data.size() > block.Len ||
        !std::equal(entry.Data.begin(), entry.Data.end(), block.Data))
      continue;
    if (entry.Drop) return;
    for (const TSimBlock& reply : entry.Reply) QueueLocked(handle, reply, block.H);
    return;
  }
  if (block.ID == kTransferStartID || block.ID == kTransferDataID || block.ID == kTransferEndID) {
    TransferBlock(handle, block);
    return;
  }
  if (block.ID != kDeviceInfoID) return;
  auto device = connected_.find(handle);
  if (device == connected_.end() || device->second >= scenario_.Devices.size()) return;
  TSimBlock reply;
  reply.ID = kDeviceInfoID;
  reply.Data = DevicePayload(scenario_.Devices[device->second]);
  // A description longer than a block's 255 bytes cannot be told; it comes cut.
  if (reply.Data.size() > 255) reply.Data.resize(255);
  QueueLocked(handle, reply, block.H);
}

// Answers one request with the lock held. False ends the connection without an answer; refusals
// the client should see return true with an error in the answer.
bool TCSSimulator::HandleLocked(TSimConnection& connection, const std::vector<std::uint8_t>& request,
                                std::vector<std::uint8_t>& answer) {
  TCSFrameReader reader(request);
  std::uint32_t method = 0;
  if (!reader.U32(method)) return false;

  if (!connection.Greeted) {
    std::uint32_t kind = 0;
    // The greeting holds exactly the method and the kind; anything else as the first request ends
    // the connection.
    if (method != csmHello || !reader.U32(kind) || !reader.AtEnd()) return false;
    // Kind 0 is accepted only if the simulator was made with a control channel. It is tested
    // before AccessDenied, so that a control client can still lift that fault.
    if (kind == 0 && controlChannel_) {
      connection.Control = true;
    } else if (kind != 4 && kind != 5) {
      return false;
    } else if (scenario_.Faults.AccessDenied) {
      // Greeted stays false, so the client may greet again on the same connection.
      Answer(answer, CS_E_ACCESSDENIED, 0);
      return true;
    }
    connection.Kind = kind;
    connection.Greeted = true;
    // The number marks the device handles this connection opens, so that others cannot use them
    // and ConnectionEnded can find them.
    connection.Id = ++nextConnectionId_;
    Answer(answer, CS_S_OK, 0);
    return true;
  }

  // Control calls return before the bookkeeping below, so they are not listed as received and do
  // not advance the fault counters.
  if (connection.Control) {
    switch (method) {
      case csmControlSetFaults: {
        Platform::Variant text;
        std::wstring error;
        // Read into a local object first, so that bad text leaves the current faults and counters
        // untouched.
        TSimFaults faults;
        if (!reader.Value(text) || !text.Text() || !ReadFaults(Platform::ToUtf8(*text.Text()), faults, error)) {
          AnswerValue(answer, CS_E_INVALIDARG, 0, Platform::Variant::FromText(error));
          return true;
        }
        // Does the work of SetFaults in place, because that method would take the lock already
        // held here.
        scenario_.Faults = std::move(faults);
        calls_ = 0;
        reads_ = 0;
        versionQueries_ = 0;
        Answer(answer, CS_S_OK, 0);
        return true;
      }
      case csmControlReceived: {
        std::wstring text;
        for (const std::wstring& name : received_) text += name + L"\n";
        AnswerValue(answer, CS_S_OK, 0, Platform::Variant::FromText(text));
        return true;
      }
      case csmControlClearReceived:
        received_.clear();
        Answer(answer, CS_S_OK, 0);
        return true;
      default:
        Answer(answer, CS_E_NOTIMPL, 0);
        return true;
    }
  }

  if (received_.size() >= kMaxReceivedKept) received_.pop_front();
  // Recorded before any check, so calls that are refused or dropped appear as well.
  received_.push_back(CSMethodName(method));
  ++calls_;
  // Counts over all connections and fires once: with DropAfter 3 the third call ends its
  // connection, and the fourth is served as usual.
  if (scenario_.Faults.DropAfter != 0 && calls_ == scenario_.Faults.DropAfter) return false;
  if (IsRead(method)) {
    // Reads have a count of their own, starting at 1: FailReads holding 2 fails the second read,
    // however many other calls came between.
    ++reads_;
    const auto& fail = scenario_.Faults.FailReads;
    if (std::find(fail.begin(), fail.end(), reads_) != fail.end()) {
      AnswerValue(answer, CS_E_FAIL, 0, Platform::Variant());
      return true;
    }
  }

  if (connection.Kind == 4) {
    if (method != csmGetVersion || !reader.AtEnd()) {
      Answer(answer, CS_E_NOTIMPL, 0);
      return true;
    }
    TCSFrameWriter writer;
    // Compared before counting up: with VersionZero 2 the first two queries answer 0 and the third
    // the real version.
    const bool zero = versionQueries_++ < scenario_.Faults.VersionZero;
    writer.I32(CS_S_OK).I32(kOK).U32(zero ? 0 : scenario_.Version);
    answer = std::move(writer.Body());
    return true;
  }

  std::uint32_t handle = 0;
  // Handled ahead of the other methods because here the command comes before the handle.
  if (method == csmCSCommand) {
    std::uint32_t command = 0;
    Platform::Variant data;
    if (!reader.U32(command) || !reader.U32(handle) || !reader.Value(data) || !reader.AtEnd()) {
      Answer(answer, CS_E_INVALIDARG, 0);
      return true;
    }
    if (command == kLocationCommand) {
      AnswerValue(answer, CS_S_OK, kOK, Platform::Variant::FromText(scenario_.Location));
    } else if (command == kHttpCommand) {
      TCSDataHttpReq httpRequest(nullptr);
      if (!data.Bytes() || !BlockObjectFromBytes(*data.Bytes(), &httpRequest)) {
        // The call itself succeeds; that the request could not be read shows in the server state.
        AnswerValue(answer, CS_S_OK, kConvertFailure, Platform::Variant());
        return true;
      }
      const std::wstring uri = httpRequest.GetPropertyValueText(L"HttpUri", 0, L"");
      const std::wstring cmd = httpRequest.GetPropertyValueText(L"HttpCmd", 0, L"");
      TCSDataHttpRes response(nullptr);
      response.SetPropertyText(L"HttpReqUri", uri);
      response.SetPropertyText(L"HttpReqCmd", cmd);
      // 404 stands unless an entry matches. The first entry with the same Uri and a fitting method
      // sets code and data.
      response.SetPropertyUInt32(L"HttpResCode", 404);
      for (const TSimHttp& entry : scenario_.Http) {
        if (entry.Uri != uri || (!entry.Method.empty() && entry.Method != cmd)) continue;
        response.SetPropertyUInt32(L"HttpResCode", entry.Code);
        response.SetPropertyText(L"HttpResData", entry.Data);
        break;
      }
      std::vector<std::uint8_t> bytes;
      BlockObjectToBytes(&response, bytes);
      AnswerValue(answer, CS_S_OK, kOK, Platform::Variant::FromBytes(std::move(bytes)));
    } else {
      auto found = scenario_.Commands.find(command);
      if (found == scenario_.Commands.end())
        AnswerValue(answer, CS_S_OK, kInvalidCommand, Platform::Variant());
      else
        AnswerValue(answer, CS_S_OK, kOK, Platform::Variant::FromText(found->second));
    }
    return true;
  }

  // All remaining methods start with a handle, including the broadcast reads, which make no use of
  // it.
  if (!reader.U32(handle)) {
    Answer(answer, CS_E_INVALIDARG, 0);
    return true;
  }
  // Another connection's device handle is not this one's to use: it answers as a handle that
  // is not open, and an open of it is refused.
  const bool foreign = OwnedElsewhere(handle, connection);
  switch (method) {
    case csmCloseConnection:
      // Closing another connection's handle reports success but leaves that handle open.
      if (!foreign) HangUp(handle);
      Answer(answer, CS_S_OK, kOK);
      return true;
    case csmSetFilter: {
      std::uint32_t filter = 0;
      std::uint32_t mask = 0;
      // Checks that both values are there; they do not influence which blocks are delivered.
      const bool ok = reader.U32(filter) && reader.U32(mask);
      Answer(answer, ok ? CS_S_OK : CS_E_INVALIDARG, kOK);
      return true;
    }
    case csmOpenConnection: {
      Platform::Variant address;
      if (!reader.Value(address) || !address.Bytes()) {
        Answer(answer, CS_E_INVALIDARG, 0);
        return true;
      }
      if (foreign) {
        Answer(answer, CS_S_OK, kRecipientAlreadyConnected);
        return true;
      }
      const TSimDevice* device = FindDevice(*address.Bytes());
      if (!device) {
        // An open that finds no device also closes what the handle was connected to before.
        HangUp(handle);
        Answer(answer, CS_S_OK, kRecipientUnknown);
        return true;
      }
      // The index is the pointer's distance from the start of the list, and it also selects the
      // device's files in files_.
      connected_[handle] = static_cast<std::uint32_t>(device - scenario_.Devices.data());
      owners_[handle] = connection.Id;
      // Opening again starts afresh: blocks and a transfer left from the earlier opening are gone
      // before the unsolicited blocks are queued.
      inbox_[handle].clear();
      transfers_.erase(handle);
      for (const TSimBlock& block : scenario_.Unsolicited) QueueLocked(handle, block, 0);
      Answer(answer, CS_S_OK, kOK);
      return true;
    }
    case csmSendBlock: {
      Platform::Variant value;
      if (!reader.Value(value)) {
        Answer(answer, CS_E_INVALIDARG, 0);
        return true;
      }
      std::vector<std::int32_t>& script = scenario_.Faults.SendStates;
      if (!script.empty()) {
        // Each send uses up one scripted state, even on a handle that is not open. With the states
        // 0 and 7 the first send runs as usual and the second answers 7 without reaching the
        // device.
        const std::int32_t state = script.front();
        script.erase(script.begin());
        if (state != kOK) {
          Answer(answer, CS_S_OK, state);
          return true;
        }
      }
      if (foreign || connected_.count(handle) == 0) {
        Answer(answer, CS_S_OK, kPortNotOpen);
        return true;
      }
      QRBCANBlock block;
      std::memset(&block, 0, sizeof block);
      if (!Variant2CANBlock(value, block)) {
        Answer(answer, CS_S_OK, kInvalidCANBlock);
        return true;
      }
      if (sentBlocks_.size() < kMaxSentKept) sentBlocks_.push_back(block);
      // Replies are queued before the send is answered, so a read that follows at once finds those
      // without a delay.
      AnswerSentBlock(handle, block);
      Answer(answer, CS_S_OK, kOK);
      return true;
    }
    case csmSendUDPMsg: {
      Platform::Variant message;
      // Checks the form only; the old message is neither recorded nor answered by a device.
      const bool ok = reader.Value(message) && message.Bytes();
      Answer(answer, ok ? CS_S_OK : CS_E_INVALIDARG, kOK);
      return true;
    }
    case csmSendUDPV6: {
      Platform::Variant value;
      if (!reader.Value(value) || !value.Bytes()) {
        Answer(answer, CS_E_INVALIDARG, kOK);
        return true;
      }
      TUDPMsgV6 message(nullptr);
      if (!BlockObjectFromBytes(*value.Bytes(), &message)) {
        Answer(answer, CS_S_OK, kConvertFailure);
        return true;
      }
      TSimRawMessage sent;
      sent.IP = message.FromIP;
      sent.Port = message.FromPort;
      const Bo_ns::TQRBMemoryStream* stream = message.GetDataStream();
      // A message without data is recorded with an empty payload.
      if (stream && stream->Size() > 0) sent.Payload.assign(stream->Memory(), stream->Memory() + stream->Size());
      if (sentMessages_.size() < kMaxSentKept) sentMessages_.push_back(std::move(sent));
      Answer(answer, CS_S_OK, kOK);
      return true;
    }
    case csmReadBlock2:
    case csmReadBlockEx: {
      // Works like the script for sends. While it has entries, Handle skips the wait, so scripted
      // states are answered at once.
      std::vector<std::int32_t>& script = scenario_.Faults.ReadStates;
      if (!script.empty()) {
        const std::int32_t state = script.front();
        script.erase(script.begin());
        if (state != kOK) {
          AnswerValue(answer, CS_S_OK, state, Platform::Variant());
          return true;
        }
      }
      if (foreign || connected_.count(handle) == 0) {
        AnswerValue(answer, CS_S_OK, kRecipientNotConnected, Platform::Variant());
        return true;
      }
      QRBCANBlock block;
      Platform::Variant value;
      // The waiting has been done in Handle; here a block is either due or the read reports no new
      // messages.
      if (TakeDueBlock(handle, block) && CANBlock2Variant(block, value))
        AnswerValue(answer, CS_S_OK, kOK, value);
      else
        AnswerValue(answer, CS_S_OK, kNoNewMessages, Platform::Variant());
      return true;
    }
    case csmReadUDPBroadCast:
      // The scenario's records go first, then those queued while running; each read removes one.
      if (scenario_.PendingLegacy.empty() && !pendingRecords_.empty()) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&pendingRecords_.front());
        AnswerValue(answer, CS_S_OK, kOK,
                    Platform::Variant::FromBytes(std::vector<std::uint8_t>(bytes, bytes + sizeof(TUDPMsg))));
        pendingRecords_.pop_front();
      } else if (scenario_.PendingLegacy.empty()) {
        AnswerValue(answer, CS_S_OK, kNoNewMessages, Platform::Variant());
      } else {
        AnswerValue(answer, CS_S_OK, kOK, Platform::Variant::FromBytes(LegacyBytes(scenario_.PendingLegacy.front())));
        scenario_.PendingLegacy.erase(scenario_.PendingLegacy.begin());
      }
      return true;
    case csmReadUDPBroadCasts:
      // The list is not used up; every read gets the same bytes.
      AnswerValue(answer, CS_S_OK, kOK, Platform::Variant::FromBytes(listLegacy_));
      return true;
    case csmReadUDPV6:
      if (scenario_.PendingV6.empty() && !scenario_.PendingRaw.empty()) {
        TUDPMsgV6 message(nullptr);
        // A reference into the list, so the message is built and serialised before the entry is
        // erased.
        const TSimRawMessage& raw = scenario_.PendingRaw.front();
        FillMessage(message, raw.IP, raw.Port, raw.Payload);
        std::vector<std::uint8_t> bytes;
        BlockObjectToBytes(&message, bytes);
        AnswerValue(answer, CS_S_OK, kOK, Platform::Variant::FromBytes(std::move(bytes)));
        scenario_.PendingRaw.erase(scenario_.PendingRaw.begin());
      } else if (scenario_.PendingV6.empty()) {
        AnswerValue(answer, CS_S_OK, kNoNewMessages, Platform::Variant());
      } else {
        // As with the older records, the scenario's device messages are delivered before the raw
        // ones.
        AnswerValue(answer, CS_S_OK, kOK, Platform::Variant::FromBytes(DeviceMessageBytes(scenario_.PendingV6.front())));
        scenario_.PendingV6.erase(scenario_.PendingV6.begin());
      }
      return true;
    case csmReadUDPBroadCastsV6:
      AnswerValue(answer, CS_S_OK, kOK, Platform::Variant::FromBytes(listV6_));
      return true;
    default:
      Answer(answer, CS_E_NOTIMPL, 0);
      return true;
  }
}

}  // namespace Qrbcssim_ns
