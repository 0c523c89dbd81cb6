#include "QRBCSSim/CSSimulator.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "Platform/Variant.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/CSDataHttp.h"
#include "QRBCSLib/CSFrame.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/BinaryFilter.h"

using namespace Qrbcslib_ns;

namespace Qrbcssim_ns {

namespace {

// Server states the simulator answers.
constexpr std::int32_t kOK = 0;
constexpr std::int32_t kPortNotOpen = 3;
constexpr std::int32_t kNoNewMessages = 7;
constexpr std::int32_t kRecipientNotConnected = 11;
constexpr std::int32_t kRecipientUnknown = 13;
constexpr std::int32_t kConvertFailure = 19;
constexpr std::int32_t kInvalidCommand = 22;
constexpr std::uint32_t kLocationCommand = 0x80000001u;
constexpr std::uint32_t kHttpCommand = 2;
constexpr std::uint32_t kMaxReadWaitMs = 1000;

void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
}

void FillMessage(TUDPMsgV6& message, std::uint32_t ip, std::uint32_t port, const std::vector<std::uint8_t>& payload) {
  message.FromIP = ip;
  message.FromPort = port;
  Bo_ns::TQRBMemoryStream* stream = message.GetDataStream();
  stream->SetSize(0);
  stream->Seek(0, Platform::SeekOrigin::Begin);
  if (!payload.empty()) stream->Write(payload.data(), payload.size());
}

std::vector<std::uint8_t> DevicePayload(const TSimDevice& device) {
  TBCDevice record(nullptr);
  record.MAC = device.MAC;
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

std::vector<std::uint8_t> LogicPayload(const TSimLogic& logic) {
  std::vector<std::uint8_t> payload;
  PutU32(payload, logic.Base == 0 ? UDPID_LogicBase0 : UDPID_LogicBase2000);
  PutU32(payload, logic.PID);
  payload.push_back(static_cast<std::uint8_t>(logic.DID));
  payload.insert(payload.end(), logic.States.begin(), logic.States.end());
  return payload;
}

std::vector<std::uint8_t> LegacyBytes(const TSimLegacy& legacy) {
  const TUDPMsg record = MakeLegacyBroadcastRecord({legacy.IP, legacy.MAC, static_cast<std::uint8_t>(legacy.DID),
                                                    legacy.PID, legacy.TS, legacy.Name});
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
  return std::vector<std::uint8_t>(bytes, bytes + sizeof record);
}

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

void Answer(std::vector<std::uint8_t>& answer, std::int32_t result, std::int32_t state) {
  TCSFrameWriter writer;
  writer.I32(result).I32(state);
  answer = std::move(writer.Body());
}

void AnswerValue(std::vector<std::uint8_t>& answer, std::int32_t result, std::int32_t state,
                 const Platform::Variant& value) {
  TCSFrameWriter writer;
  writer.I32(result).I32(state).Value(value);
  answer = std::move(writer.Body());
}

}  // namespace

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
}

void TCSSimulator::BuildBroadcastLists() {
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  for (const TSimDevice& device : scenario_.Devices)
    FillMessage(*dynamic_cast<TUDPMsgV6*>(list.InsertNew(-1)), device.IP, device.Port, DevicePayload(device));
  for (const TSimLogic& logic : scenario_.Logic)
    FillMessage(*dynamic_cast<TUDPMsgV6*>(list.InsertNew(-1)), logic.IP, 2009, LogicPayload(logic));
  BlockObjectToBytes(&list, listV6_);
  listLegacy_.clear();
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
  std::lock_guard lock(mutex_);
  return scenario_.Faults.Refuse;
}

std::wstring TCSSimulator::ReceivedText() {
  std::lock_guard lock(mutex_);
  std::wstring text;
  for (const std::wstring& name : received_) text += name + L"\n";
  return text;
}

std::uint32_t TCSSimulator::ReceivedCount() {
  std::lock_guard lock(mutex_);
  return static_cast<std::uint32_t>(received_.size());
}

const TSimDevice* TCSSimulator::FindDevice(const std::vector<std::uint8_t>& bytes) {
  TDeviceAddr address;
  if (!BlockObjectFromBytes(bytes, &address)) return nullptr;
  for (const TSimDevice& device : scenario_.Devices) {
    switch (address.CK) {
      case dckBroadcast:
        if ((device.MAC & 0xFFFFFFu) == (address.MAC & 0xFFFFFFu)) return &device;
        break;
      case dckFixedIP:
        if (device.IP == address.IP) return &device;
        break;
      case dckCOMPort:
      case dckUSB:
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
  TCSFrameReader peek(request);
  std::uint32_t method = 0;
  std::uint32_t handle = 0;
  std::uint32_t timeout = 0;
  // A device read waits outside the lock, so that other connections go on meanwhile.
  if (peek.U32(method) && method == csmReadBlockEx && peek.U32(handle) && peek.U32(timeout)) {
    bool connected = false;
    {
      std::lock_guard lock(mutex_);
      connected = connected_.count(handle) != 0;
    }
    if (connected) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeout, kMaxReadWaitMs)));
  }
  std::lock_guard lock(mutex_);
  return HandleLocked(connection, request, answer);
}

bool TCSSimulator::HandleLocked(TSimConnection& connection, const std::vector<std::uint8_t>& request,
                                std::vector<std::uint8_t>& answer) {
  TCSFrameReader reader(request);
  std::uint32_t method = 0;
  if (!reader.U32(method)) return false;

  if (!connection.Greeted) {
    std::uint32_t kind = 0;
    if (method != csmHello || !reader.U32(kind) || !reader.AtEnd()) return false;
    if (kind == 0 && controlChannel_) {
      connection.Control = true;
    } else if (kind != 4 && kind != 5) {
      return false;
    } else if (scenario_.Faults.AccessDenied) {
      Answer(answer, CS_E_ACCESSDENIED, 0);
      return true;
    }
    connection.Kind = kind;
    connection.Greeted = true;
    Answer(answer, CS_S_OK, 0);
    return true;
  }

  if (connection.Control) {
    switch (method) {
      case csmControlSetFaults: {
        Platform::Variant text;
        std::wstring error;
        TSimFaults faults;
        if (!reader.Value(text) || !text.Text() || !ReadFaults(Platform::ToUtf8(*text.Text()), faults, error)) {
          AnswerValue(answer, CS_E_INVALIDARG, 0, Platform::Variant::FromText(error));
          return true;
        }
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

  received_.push_back(CSMethodName(method));
  ++calls_;
  if (scenario_.Faults.DropAfter != 0 && calls_ == scenario_.Faults.DropAfter) return false;
  if (IsRead(method)) {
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
    const bool zero = versionQueries_++ < scenario_.Faults.VersionZero;
    writer.I32(CS_S_OK).I32(kOK).U32(zero ? 0 : scenario_.Version);
    answer = std::move(writer.Body());
    return true;
  }

  std::uint32_t handle = 0;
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
        AnswerValue(answer, CS_S_OK, kConvertFailure, Platform::Variant());
        return true;
      }
      const std::wstring uri = httpRequest.GetPropertyValueText(L"HttpUri", 0, L"");
      const std::wstring cmd = httpRequest.GetPropertyValueText(L"HttpCmd", 0, L"");
      TCSDataHttpRes response(nullptr);
      response.SetPropertyText(L"HttpReqUri", uri);
      response.SetPropertyText(L"HttpReqCmd", cmd);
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

  if (!reader.U32(handle)) {
    Answer(answer, CS_E_INVALIDARG, 0);
    return true;
  }
  switch (method) {
    case csmCloseConnection:
      connected_.erase(handle);
      Answer(answer, CS_S_OK, kOK);
      return true;
    case csmSetFilter: {
      std::uint32_t filter = 0;
      std::uint32_t mask = 0;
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
      const TSimDevice* device = FindDevice(*address.Bytes());
      if (!device) {
        connected_.erase(handle);
        Answer(answer, CS_S_OK, kRecipientUnknown);
        return true;
      }
      connected_[handle] = static_cast<std::uint32_t>(device - scenario_.Devices.data());
      Answer(answer, CS_S_OK, kOK);
      return true;
    }
    case csmSendBlock: {
      Platform::Variant block;
      if (!reader.Value(block)) {
        Answer(answer, CS_E_INVALIDARG, 0);
        return true;
      }
      Answer(answer, CS_S_OK, connected_.count(handle) ? kOK : kPortNotOpen);
      return true;
    }
    case csmSendUDPMsg:
    case csmSendUDPV6: {
      Platform::Variant message;
      const bool ok = reader.Value(message) && message.Bytes();
      Answer(answer, ok ? CS_S_OK : CS_E_INVALIDARG, kOK);
      return true;
    }
    case csmReadBlock2:
    case csmReadBlockEx:
      AnswerValue(answer, CS_S_OK, connected_.count(handle) ? kNoNewMessages : kRecipientNotConnected,
                  Platform::Variant());
      return true;
    case csmReadUDPBroadCast:
      if (scenario_.PendingLegacy.empty()) {
        AnswerValue(answer, CS_S_OK, kNoNewMessages, Platform::Variant());
      } else {
        AnswerValue(answer, CS_S_OK, kOK, Platform::Variant::FromBytes(LegacyBytes(scenario_.PendingLegacy.front())));
        scenario_.PendingLegacy.erase(scenario_.PendingLegacy.begin());
      }
      return true;
    case csmReadUDPBroadCasts:
      AnswerValue(answer, CS_S_OK, kOK, Platform::Variant::FromBytes(listLegacy_));
      return true;
    case csmReadUDPV6:
      if (scenario_.PendingV6.empty()) {
        AnswerValue(answer, CS_S_OK, kNoNewMessages, Platform::Variant());
      } else {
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
