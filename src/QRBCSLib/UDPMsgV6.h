#pragma once
// A UDP message that a device broadcast and the communication server collected: the sender and
// the payload, decoded on first use into a device description, a routing state, a logic state or
// a plain CAN block; and the vector into which the client reads the server's list of them.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/BlockStream.h"
#include "QRBData/QrbClassBroker.h"

namespace Qrbcslib_ns {

class IBCDevice;
class IBCLogic;
class TBCDevice;
class TBCLogic;
class TBCRouting;
struct QRBCANBlock;

inline constexpr Bo_ns::TQRBClassID CLSID_TUDPMsgV6 = Bo_ns::MakeClassID(
    0xF3689A0A, 0x40B1, 0x4A5F, {0x94, 0xFC, 0x8C, 0xD6, 0xB6, 0x08, 0xEA, 0x7A});

// The UDP IDs that decode into records; any other ID with the top 7 bits set is a CAN block.
inline constexpr std::uint32_t UDPID_LegacyAnnouncement = 0x06061999u;
inline constexpr std::uint32_t UDPID_DeviceStream = 0xFE062005u;
inline constexpr std::uint32_t UDPID_RoutingFirst = 0xFE100100u;
inline constexpr std::uint32_t UDPID_RoutingLast = 0xFE100103u;
inline constexpr std::uint32_t UDPID_LogicBase0 = 0xFE062023u;
inline constexpr std::uint32_t UDPID_LogicBase2000 = 0xFE062024u;

class IUDPMsgV6 {
 public:
  virtual Bo_ns::IBlockObject* GetBlockObject() = 0;
  // The first 4 payload bytes big-endian, without decoding; FE FF FF FF gives -2; 0 (logged)
  // without 4 bytes.
  virtual std::int32_t GetUDPID() = 0;
  virtual IBCLogic* GetLogic() = 0;
  // A device of a message from port 0xFFFF gets the holder value 0xFFFFFFFF and the holder flag.
  virtual IBCDevice* GetDevice() = 0;
  virtual TBCRouting* GetRouting() = 0;
  // "0x%08X %3d " with the UDP ID and the payload size after the ID; with data the payload bytes
  // after the ID in hexadecimal and as characters in braces.
  virtual std::wstring GetText(bool withData) = 0;
  virtual std::uint32_t GetFromIP() = 0;
  // The client writes the received bytes here.
  virtual Bo_ns::TQRBMemoryStream* GetDataStream() = 0;
  virtual QRBCANBlock* GetCB() = 0;

 protected:
  ~IUDPMsgV6() = default;
};

class TUDPMsgV6 : public Bo_ns::IQRBClass, public Bo_ns::TBlockObject, public IUDPMsgV6 {
 public:
  static constexpr std::int32_t kNotDecoded = -1;
  static constexpr std::int32_t kDecodeFailed = -2;

  explicit TUDPMsgV6(Bo_ns::IBlockObject* parent);
  ~TUDPMsgV6() override;
  TUDPMsgV6(const TUDPMsgV6&) = delete;
  TUDPMsgV6& operator=(const TUDPMsgV6&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Qrbcslib_ns::TUDPMsgV6"; }
  // "FromIP", "FromPort" in "Values", then the payload as the child block "&Data" (unless child
  // blocks are skipped); any direction but writing makes the message undecoded.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // Runs only while the message is undecoded.
  void DecodeData();
  void ClearDecoded();

  // Enters the class with the class broker under its class ID, once.
  static void RegisterClass();
  static Bo_ns::IQRBClass* CreateInstance(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

  Bo_ns::IBlockObject* GetBlockObject() override { return this; }
  std::int32_t GetUDPID() override;
  IBCLogic* GetLogic() override;
  IBCDevice* GetDevice() override;
  TBCRouting* GetRouting() override;
  std::wstring GetText(bool withData) override;
  std::uint32_t GetFromIP() override { return FromIP; }
  Bo_ns::TQRBMemoryStream* GetDataStream() override { return data_.GetStream(); }
  QRBCANBlock* GetCB() override;

  // The UDP ID as decoded: -1 not yet, -2 failed or under way.
  std::int32_t GetDecodedUDPID() const { return udpID_; }
  // The status word of the last device-stream read.
  std::int16_t GetReadResult() const { return readResult_; }

  std::uint32_t FromIP = 0;
  std::uint32_t FromPort = 0;

 private:
  // A new zeroed block with the ID and at most 255 payload bytes (Len 0 for 256 and more).
  void MakeBlock(std::uint32_t id, const std::uint8_t* bytes, std::size_t length);

  Bo_ns::TBlockStream data_;
  std::int16_t readResult_ = 0;
  std::int32_t udpID_ = kNotDecoded;
  std::unique_ptr<TBCDevice> device_;
  std::unique_ptr<TBCRouting> routing_;
  std::unique_ptr<TBCLogic> logic_;
  std::unique_ptr<QRBCANBlock> block_;
};

// The legacy swap on a copy of a legacy message: the ID and, for an announcement, its words, its
// entry count and the first half-word of each entry (at most 32) into host order; for any other
// ID the words at 4 and 10. Only words inside the message are touched.
void LegacySwap(std::uint8_t* memory, std::size_t size);

class TUDPMsgsV6 : public Bo_ns::TBaseObjectVector<TUDPMsgV6> {
 public:
  TUDPMsgsV6(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
             std::uint16_t options);
  const wchar_t* GetQualifiedClassName() override { return L"Qrbcslib_ns::TUDPMsgsV6"; }
};

}  // namespace Qrbcslib_ns

namespace Bo_ns {
extern template class TBOVector<Qrbcslib_ns::TUDPMsgV6, 0, 0>;
extern template class TBaseObjectVector<Qrbcslib_ns::TUDPMsgV6>;
}  // namespace Bo_ns
