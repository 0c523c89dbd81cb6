#pragma once
// The name of an audio-network stream that an object subscribes, held as a property value. It
// stands where audio IDs stand (editors, acceptance, the project's register), answering the
// audio-ID questions as a "Unit I/O" signal without device or address.
#include <cstdint>
#include <string>

#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"

namespace Mpd_ns {

class IMPProject;

class TStreamNameID : public Bo_ns::TBVarString2,
                      public Bo_ns::TQRBEditObject,
                      public Bo_ns::IRegisteredValue,
                      public IStreamNameID,
                      public IAudioID,
                      public Bo_ns::IQRBPropertyCache,
                      public Bo_ns::IQRBPropertyNotify {
 public:
  // The class broker's form: the type parameters give the text, maximum length, options and
  // character filter.
  TStreamNameID(Bo_ns::IBlockObject* owner, Bo_ns::TQRBClassInfo* info);
  ~TStreamNameID() override;
  TStreamNameID(const TStreamNameID&) = delete;
  TStreamNameID& operator=(const TStreamNameID&) = delete;

  // IQRBClass
  bool Assign(Bo_ns::IQRBClass* source) override { return TBVarString2::Assign(source); }
  Bo_ns::IQRBClass* Clone() override;
  bool IsValueType() override { return true; }

  // IRegisteredValue
  Bo_ns::IBlockObject* GetOwner() override { return TBVarString2::GetOwner(); }
  std::int32_t GetIndexInRegistry() override;
  void Register() override;
  void Unregister() override;
  Bo_ns::TRegisteredValues* GetRegistry() override { return register_; }
  Bo_ns::IBlockObject* GetParent() override { return TBVarString2::GetOwner(); }
  bool SetParent(Bo_ns::IBlockObject*) override { return false; }

  // IStreamNameID
  const Bo_ns::TCharFilter* GetCharFilter() override;
  Bo_ns::TBBaseStringIntf* AsStringIntf() override { return this; }
  std::wstring GetText() override { return TBVarString2::GetText(); }
  // 0 (false) for an equal text; otherwise the change is announced, stored and logged.
  bool SetText(const std::wstring& text) override;

  // IAudioID
  Bo_ns::IQRBClass* AsClass() override { return this; }
  const Bo_ns::IQRBClass* AsClass() const override { return this; }
  Bo_ns::TQRBEditObject* AsEditObject() override { return this; }
  Bo_ns::IBlockValue* AsBlockValue() override { return this; }
  Bo_ns::IRegisteredValue* AsRegisteredValue() override { return this; }
  void UpdateProviderInfo(IAudioIDProvider*, std::uint32_t) override {}
  std::wstring GetName(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) override {
    return GetText();
  }
  std::wstring GetPairText(std::uint8_t, std::uint8_t, std::uint8_t) override { return GetText(); }
  std::uint16_t GetAddress() override { return 0; }
  Bo_ns::IBlockObject* GetProviderObject() override { return nullptr; }
  bool SetDeviceID(std::uint8_t) override { return false; }
  std::uint8_t GetDeviceID() override { return 0; }
  IBaseDevice* GetOwnerDevice() override;
  IBaseDevice* GetDevice() override { return nullptr; }
  IVirtualMixer* GetVirtualMixer() override { return nullptr; }
  std::uint8_t GetFormat() override { return 0; }
  bool IsAssigned() override { return !GetText().empty(); }
  bool IsReservedType() override { return false; }
  bool IsMADIChannel() override { return false; }
  bool IsInterlinkChannel() override { return true; }
  bool IsIOType37Channel() override { return false; }
  bool IsIOType5Or17Input() override { return false; }
  bool IsEmpty() override { return GetText().empty(); }
  std::uint32_t GetValue() override { return 0; }
  std::uint8_t GetProviderType() override { return AUDIO_PROVIDER_CARD_IO; }
  bool IsOutput() override { return false; }
  bool SetOutput(const std::uint8_t&) override { return false; }
  std::uint32_t GetSubChannel() override { return 0; }
  bool IsAcceptedFrom(IAudioID* source) override;
  bool Accepts(IAudioID* source, TIDSourceInfo* info) override;
  std::uint32_t GetOptions() override { return 20; }
  bool HasOption(std::uint32_t mask) override { return mask == 4 || mask == 16; }
  bool AddOptions(std::uint32_t) override { return false; }
  IAudioIDProvider* GetProvider() override { return nullptr; }
  bool GetPhase() override { return false; }
  bool SetPhase(bool) override { return false; }
  bool SetPreferredSubChannel(std::uint8_t) override { return false; }
  // A stream name has no address: clearing empties its text, the address operations change
  // nothing.
  void Clear() override { TBVarString2::Clear(); }
  bool SetAddress(std::uint16_t) override { return false; }
  void SetSubChannel(std::uint32_t) override {}
  bool AssignFrom(IAudioID* other) override;
  bool IsSameProvider(IAudioID*) override { return false; }
  bool IsSameSignal(IAudioID*) override { return false; }
  bool IsSameAddress(IAudioID*) override { return false; }

  // Edit object: the text; a text typed in is refused, another accepted stream name is taken.
  std::wstring GetName() override { return GetText(); }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;

  // The other value's text.
  bool SetTextFromValue(Bo_ns::IBlockValue* value);
  void SetPropertyCache(Bo_ns::IQRBProperty* cache);
  void AttachProperty(Bo_ns::IQRBProperty* property) override { SetPropertyCache(property); }
  void NotifyChanging(Bo_ns::TQRBPropertyData& data) override { BeforeUpdate(data); }
  void NotifyChanged(Bo_ns::TQRBPropertyData& data) override { AfterUpdate(data); }
  void BeforeUpdate(Bo_ns::TQRBPropertyData& data);
  void AfterUpdate(Bo_ns::TQRBPropertyData& data);

  IMPProject* GetProject() const { return project_; }

 private:
  IMPObject* HoldingModelObject();

  IMPProject* project_ = nullptr;
  Bo_ns::IQRBProperty* propertyCache_ = nullptr;
  Bo_ns::TRegisteredValues* register_ = nullptr;
  // The text before the change, for the log.
  std::wstring previous_;
};

Bo_ns::IQRBClass* CreateStreamNameID(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
