#pragma once
// The project's talkback system, kept in its global data: the device that runs the talkback
// matrix, the matrix with its members, the limiter and the indication time-out of incoming
// talk, and the colours of the talkback keys.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/TreeObject.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

class TTalkbackMatrix;

inline constexpr Bo_ns::TQRBClassID CLSID_TTalkbackSystem = Bo_ns::MakeClassID(
    0xE0AE1541, 0x31DD, 0x4932, {0x99, 0x94, 0x61, 0xA2, 0xBB, 0x4F, 0x1B, 0x82});

// The members a matrix device holds when its part names no limit.
constexpr std::int32_t TB_DEFAULT_MAX_MEMBERS = 64;
constexpr std::uint32_t TB_KEY_COLOR_COUNT = 5;
// Messages of a change of the matrix device.
constexpr std::uint32_t TB_MSG_NO_LOGIC_ADDRESSES = 553779237;
constexpr std::uint32_t TB_MSG_REDUCE_MEMBERS = 1627521071;

class TTalkbackSystem : public TMPXMLObject, public Bo_ns::TTreeObject, public ITalkbackSystem {
 public:
  explicit TTalkbackSystem(Bo_ns::IBlockObject* parent);
  ~TTalkbackSystem() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TTalkbackSystem"; }

  // ITalkbackSystem
  void RefreshMatrixDevice() override { Reinit(); }
  IMPObject* AsMPO() override { return this; }
  IBaseDevice* GetMatrixDevice() override;
  ITalkbackMatrix* GetMatrix() override;
  std::uint32_t GetKeyColorCount() override { return TB_KEY_COLOR_COUNT; }
  // The property ID is the colour's place among the key-colour object's properties.
  std::uint8_t GetKeyColor(std::uint32_t propertyID) override;
  // With the matrix device's "RESOURCE.MAX_TALKBACK_SIZE"; 64 when it names none.
  std::int32_t GetMaxMembers() override { return MaxMembersOf(GetMatrixDevice()); }
  void SetKeyColor(std::uint32_t propertyID, std::uint8_t color) override;
  IMPObject* GetKeyColors() override;
  std::uint32_t ImportMembers(ITalkbackSystem* other, std::wstring& messages) override;
  void Reinit() override;
  void Import(ITalkbackSystem* other, std::wstring& text) override { ImportMembers(other, text); }
  void ListMemberIDs(std::vector<std::uint32_t>& ids) override;

  // "Values" with the five settings, then "&KeyColors" and "&Matrix" unless children are
  // skipped.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  IBaseDevice* GetDevice() override { return GetMatrixDevice(); }
  std::wstring GetDescriptionText() override { return L"Talkback System"; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return true; }
  void BeforeDelete() override;

  TTalkbackMatrix* Matrix() { return matrix_.get(); }
  // Attaches every member to device.
  void AttachMembers(bool recreate, IBaseDevice* device);
  static std::int32_t MaxMembersOf(IBaseDevice* device);

 private:
  // The project's device with that number, as the "MatrixDeviceID" reference names it.
  IBaseDevice* DeviceOf(std::uint32_t number);
  Bo_ns::IQRBPropertyManager* KeyColorEntry(std::uint32_t propertyID);
  static void BeforeMatrixDeviceChange(void* self, Bo_ns::IQRBProperty*,
                                       const Bo_ns::TQRBPropertyData& oldValue,
                                       Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterMatrixDeviceChange(void* self, Bo_ns::IQRBProperty*,
                                      const Bo_ns::TQRBPropertyData&, Bo_ns::TQRBPropertyData&,
                                      int eventKind);

  std::unique_ptr<TTalkbackMatrix> matrix_;
  std::unique_ptr<TMPXMLObject> keyColors_;
  std::uint8_t options_ = 0;
};

Bo_ns::IQRBClass* CreateTalkbackSystem(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
