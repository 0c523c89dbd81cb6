/*
 * Decodes the UDP messages that the server collected. The payload lies in a block stream; the
 * first getter that needs a decoded form runs DecodeData, which picks the form by the ID in the
 * first four bytes and keeps the result until ClearDecoded. IDs with the top seven bits set are
 * decoded from the bytes after the ID, while older messages first go through LegacySwap on a copy.
 * Whoever changes the stream directly after a decode must call ClearDecoded, or the getters go on
 * returning the old result.
 */
#include "QRBCSLib/UDPMsgV6.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/DebugSink.h"
#include "Platform/Format.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/BCLogic.h"
#include "QRBCSLib/BCRouting.h"
#include "QRBCSLib/CANBlock.h"
#include "QRBCSLib/CSDataConversions.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {
// These are the definitions that the header's extern template lines promise, so that other sources
// using the vector need not instantiate it themselves.
template class TBOVector<Qrbcslib_ns::TUDPMsgV6, 0, 0>;
template class TBaseObjectVector<Qrbcslib_ns::TUDPMsgV6>;
}  // namespace Bo_ns

namespace Qrbcslib_ns {

namespace {

constexpr std::uint32_t kTopSevenBits = 0xFE000000u;
// UDPID_LegacyAnnouncement (0x06061999) with its four bytes reversed.
constexpr std::uint32_t kLegacyAnnouncementSwapped = 0x99190606u;
constexpr std::size_t kMaxAnnouncementEntries = 32;
constexpr std::uint32_t kHolderPort = 0xFFFF;
constexpr std::uint32_t kDataStreamID = 1;

// Words that do not fit whole are left alone: with 32 bytes, offset 28 is swapped and offset 29 is
// not.
void SwapWordAt(std::uint8_t* memory, std::size_t size, std::size_t offset) {
  if (offset + 4 <= size) std::reverse(memory + offset, memory + offset + 4);
}

// The device stream of a message in the plain binary format: block "BO" without a file header,
// as FromBuffer reads it, but through one reader per thread: a filter of its own for
// each message costs more than all the rest of the message's decoding.
std::int16_t ReadDeviceStream(TBCDevice& device, const std::uint8_t* bytes, std::size_t length) {
  thread_local Bo_ns::TBinaryFilter reader(nullptr, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr);
  Platform::MemoryStream stream(std::vector<std::uint8_t>(bytes, bytes + length));
  reader.Open(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr);
  const std::int16_t status = reader.Read(L"BO", &device);
  // The reader outlives this call but the stream does not, so it must be detached before the
  // stream is destroyed.
  reader.Open(nullptr, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr);
  return status;
}

void SwapHalfWordAt(std::uint8_t* memory, std::size_t size, std::size_t offset) {
  if (offset + 2 <= size) std::swap(memory[offset], memory[offset + 1]);
}

}  // namespace

void LegacySwap(std::uint8_t* memory, std::size_t size) {
  if (!memory || size < 4) return;
  SwapWordAt(memory, size, 0);
  std::uint32_t id;
  std::memcpy(&id, memory, 4);
  // The ID was already turned above, so testing both byte orders recognizes an announcement
  // whichever way its ID arrived.
  if (id != kLegacyAnnouncementSwapped && id != UDPID_LegacyAnnouncement) {
    SwapWordAt(memory, size, 4);
    SwapWordAt(memory, size, 10);
    return;
  }
  for (std::size_t offset : {4, 8, 12, 16}) SwapWordAt(memory, size, offset);
  if (size < 32) return;
  // The count must be turned before it is read, as it bounds the loop below. With the cap of 32
  // entries the last one starts at 32 + 4 * 31 = 156; entries beyond a shorter message are skipped
  // by the size check.
  SwapHalfWordAt(memory, size, 30);
  std::uint16_t count;
  std::memcpy(&count, memory + 30, 2);
  const std::size_t entries = std::min<std::size_t>(count, kMaxAnnouncementEntries);
  for (std::size_t i = 0; i < entries; ++i) SwapHalfWordAt(memory, size, 32 + 4 * i);
}

// ---- TUDPMsgV6 ----

TUDPMsgV6::TUDPMsgV6(Bo_ns::IBlockObject* parent)
    : IQRBClass(&CLSID_TUDPMsgV6), TBlockObject(parent, 0, false, 0), data_(this, kDataStreamID) {
  ClearValues();
}

// Defined here because the unique_ptr members need the complete decoded types to delete them.
TUDPMsgV6::~TUDPMsgV6() { ClearDecoded(); }

void TUDPMsgV6::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOUInt32(L"FromIP", &FromIP);
  values->DoIOUInt32(L"FromPort", &FromPort);
  EndIO(values);
  if ((filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) == 0) {
    Bo_ns::IBlockObject* data = &data_;
    filter->DoIONamedBO(L"&Data", &data, data_.GetID());
  }
  // After a read the decoded objects would describe the former payload, so the next getter has to
  // decode again.
  if (filter->GetDirection() != Bo_ns::BF_DIR_WRITE) ClearDecoded();
}

// The message owns the decoded objects, so pointers obtained from the getters dangle after this.
// readResult_ is kept, and GetReadResult can still tell why a device stream was refused.
void TUDPMsgV6::ClearDecoded() {
  device_.reset();
  block_.reset();
  routing_.reset();
  logic_.reset();
  udpID_ = kNotDecoded;
}

void TUDPMsgV6::MakeBlock(std::uint32_t id, const std::uint8_t* bytes, std::size_t length) {
  block_ = std::make_unique<QRBCANBlock>();
  std::memset(block_.get(), 0, sizeof(QRBCANBlock));
  block_->ID = id;
  // Len is a single byte: a length of 300 would wrap to 44, so such a block is marked empty
  // instead of being cut short.
  block_->Len = length < 256 ? static_cast<std::uint8_t>(length) : 0;
  if (block_->Len) std::memcpy(block_->Data, bytes, block_->Len);
}

void TUDPMsgV6::DecodeData() {
  if (udpID_ != kNotDecoded) return;
  // Set before any work, so that a nested call during decoding returns at once and a payload under
  // 4 bytes is not tried again.
  udpID_ = kDecodeFailed;
  Bo_ns::TQRBMemoryStream* stream = data_.GetStream();
  if (!stream || stream->Size() < 4) return;
  const std::uint8_t* memory = stream->Memory();
  const auto size = static_cast<std::size_t>(stream->Size());
  const std::uint32_t id = ReadBigEndian32(memory);
  udpID_ = static_cast<std::int32_t>(id);
  // The mask lets through IDs whose first byte is 0xFE or 0xFF.
  if ((id & kTopSevenBits) == kTopSevenBits) {
    const std::uint8_t* payload = memory + 4;
    const std::size_t length = size - 4;
    if (id == UDPID_DeviceStream) {
      device_ = std::make_unique<TBCDevice>(this);
      readResult_ = device_->GetBinaryFormat() == 0
                        ? ReadDeviceStream(*device_, payload, length)
                        : device_->FromBuffer(payload, length, nullptr);
      // This also sets the message back to undecoded, so the next getter reads the stream again.
      if (readResult_ >= Bo_ns::BF_FIRST_ERROR) ClearDecoded();
    } else if (id >= UDPID_RoutingFirst && id <= UDPID_RoutingLast) {
      auto routing = std::make_unique<TBCRouting>(this);
      // The routing is kept only if its payload was accepted. Otherwise GetRouting returns null,
      // and since the ID is already set there is no second attempt.
      if (routing->FromPayload(payload, length)) routing_ = std::move(routing);
    } else if (id == UDPID_LogicBase0 || id == UDPID_LogicBase2000) {
      auto logic = std::make_unique<TBCLogic>(this, id == UDPID_LogicBase0 ? 0 : 2000);
      if (logic->FromPayload(payload, length)) logic_ = std::move(logic);
    } else {
      MakeBlock(id, payload, length);
    }
    return;
  }
  // The received bytes stay as they came: the swap works on a copy, so that every decode and
  // every text of the message sees the same bytes.
  std::vector<std::uint8_t> swapped(memory, memory + size);
  LegacySwap(swapped.data(), swapped.size());
  if (id == UDPID_LegacyAnnouncement) {
    device_ = std::make_unique<TBCDevice>(this);
    device_->FromAnnouncement(swapped.data(), swapped.size());
  } else {
    // Unlike the blocks made above, this one holds the whole message, so its data starts with the
    // four ID bytes and Len counts them.
    MakeBlock(id, swapped.data(), swapped.size());
  }
}

// Reads the stream afresh and leaves the decoded state alone. The bytes FE 06 20 05 give
// 0xFE062005, returned as a negative number.
std::int32_t TUDPMsgV6::GetUDPID() {
  Bo_ns::TQRBMemoryStream* stream = data_.GetStream();
  if (!stream || stream->Size() < 4) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x8003, L"TUDPMsgV6::GetUDPID: data stream not valid");
    return 0;
  }
  const std::uint8_t* memory = stream->Memory();
  if (memory[0] == 0xFE && memory[1] == 0xFF && memory[2] == 0xFF && memory[3] == 0xFF)
    return kDecodeFailed;
  return static_cast<std::int32_t>(ReadBigEndian32(memory));
}

IBCLogic* TUDPMsgV6::GetLogic() {
  DecodeData();
  return logic_.get();
}

IBCDevice* TUDPMsgV6::GetDevice() {
  if (!device_) DecodeData();
  // Marked on each call and not while decoding, so a FromPort set after the decode still counts.
  if (device_ && FromPort == kHolderPort) {
    device_->SetHolderValue(0xFFFFFFFFu);
    device_->SetHolderFlag(true);
  }
  return device_.get();
}

TBCRouting* TUDPMsgV6::GetRouting() {
  DecodeData();
  return routing_.get();
}

QRBCANBlock* TUDPMsgV6::GetCB() {
  DecodeData();
  return block_.get();
}

// For a message of 12 bytes with the ID 0xFE062005 the text begins "0xFE062005   8 ", since the
// size leaves out the ID.
std::wstring TUDPMsgV6::GetText(bool withData) {
  Bo_ns::TQRBMemoryStream* stream = data_.GetStream();
  const std::int64_t size = stream ? stream->Size() : 0;
  std::wstring text = Platform::FormatW(L"0x%08X %3d ", static_cast<std::uint32_t>(GetUDPID()),
                                        static_cast<int>(size - 4));
  if (!withData) return text;
  const std::uint8_t* payload = size > 4 ? stream->Memory() + 4 : nullptr;
  const std::size_t length = size > 4 ? static_cast<std::size_t>(size - 4) : 0;
  for (std::size_t i = 0; i < length; ++i) text += Platform::FormatW(L"%02X ", payload[i]);
  text += L"{";
  if (payload) text += BytesAsCharacters(payload, length);
  text += L"}";
  return text;
}

void TUDPMsgV6::RegisterClass() {
  if (!Bo_ns::FindQRBClassBroker()) Platform::DebugOutput(L"Class Broker not initialized!");
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  // Asked of the broker itself, so that a broker made again later gets the class too.
  if (broker && !broker->IsRegistered(&CLSID_TUDPMsgV6))
    broker->Register(&CLSID_TUDPMsgV6, &TUDPMsgV6::CreateInstance, "Qrbcslib_ns::TUDPMsgV6");
}

Bo_ns::IQRBClass* TUDPMsgV6::CreateInstance(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  auto* message = new TUDPMsgV6(parent);
  message->SetClassInfo(&CLSID_TUDPMsgV6);
  return message;
}

// ---- TUDPMsgsV6 ----

TUDPMsgsV6::TUDPMsgsV6(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                       std::uint16_t options)
    : TBaseObjectVector<TUDPMsgV6>(&CLSID_TUDPMsgV6, parent, id, elemName, options) {}

}  // namespace Qrbcslib_ns
