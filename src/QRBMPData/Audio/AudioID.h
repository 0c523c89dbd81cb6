#pragma once
// The audio ID: a packed 32-bit address of an audio signal (address bits 0-14, output flag 15,
// phase 16, device number 24-31) with a cached snapshot of what its provider says about it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "QRBData/BlockObjectPool.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PassModelInterfaces.h"
#include "QRBData/Property.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/ValidateData.h"
#include "QRBMPData/Audio/AudioIntf.h"

namespace Mpd_ns {

class IMPObject;
class IMPProject;

// The edit-object and named-data-sink parts name different things by the same operation name;
// each part forwards to an operation of its own.
class TAudioIDEditPart : public Bo_ns::TQRBEditObject {
 public:
  std::wstring GetName() override { return GetEditText(); }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override { return AssignFromEditObject(source); }
  virtual std::wstring GetEditText() = 0;
  virtual bool AssignFromEditObject(Bo_ns::IQRBEditObject* source) = 0;
};

class TAudioIDSinkPart : public Bo_ns::INamedDataSink {
 public:
  void SetName(const std::wstring& label) override { SetIDLabel(label); }
  std::wstring GetName() override { return GetIDLabel(); }
  std::wstring GetDataText() override { return GetProviderText(); }
  int GetDataKind() override { return GetSinkKind(); }
  virtual void SetIDLabel(const std::wstring& label) = 0;
  virtual std::wstring GetIDLabel() = 0;
  virtual std::wstring GetProviderText() = 0;
  virtual int GetSinkKind() = 0;

 protected:
  ~TAudioIDSinkPart() = default;
};

class TAudioID : public Bo_ns::IQRBClass,
                 public Bo_ns::THexNumRegistered<std::uint32_t>,
                 public TAudioIDEditPart,
                 public IAudioID,
                 public TAudioIDSinkPart,
                 public Bo_ns::IQRBPropertyCache,
                 public Bo_ns::IQRBPropertyNotify,
                 public Bo_ns::IIDLocalize,
                 public Bo_ns::IDataID,
                 public Bo_ns::IValidateData {
 public:
  // The class broker's form: type parameter 0 the register, 1 the label, 2 the preferred
  // sub-channel, 3 the options (default 1).
  TAudioID(Bo_ns::IBlockObject* owner, Bo_ns::TQRBClassInfo* info);
  TAudioID(Bo_ns::IBlockObject* owner, Bo_ns::TRegisteredValues* registry,
           const std::wstring& label, std::uint8_t preferredSubChannel, std::uint32_t options);
  TAudioID(IMPProject* project, std::uint32_t value);
  TAudioID(IMPProject* project, IAudioIDProvider* provider, std::uint32_t options);
  TAudioID(std::uint32_t value, std::uint32_t options);
  // Empty, with the broker's default options; the form a list reads its values into.
  TAudioID() : TAudioID(0u, 1u) {}
  // Registered with the source's owner and register; label empty, preferred sub-channel 0.
  TAudioID(const TAudioID& source);
  // From another audio ID: its owner, no register.
  explicit TAudioID(IAudioID* source);
  // Value and owner, project, device kind, provider context and options; no notification.
  TAudioID& operator=(const TAudioID& source);
  ~TAudioID() override;

  // A property's audio ID lies on the pool beside the object that holds it, as the IDs of a
  // list do; the sized delete of the virtual destructor hands back the complete size.
  static void* operator new(std::size_t size) { return Bo_ns::AllocateBlockObject(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    Bo_ns::FreeBlockObject(memory, size);
  }

  static int GetLiveCount();

  // IQRBClass
  bool Assign(Bo_ns::IQRBClass* source) override;
  Bo_ns::IQRBClass* Clone() override;
  bool IsValueType() override { return true; }

  // IBlockValue
  void Clear() override;
  void Reset() override;
  bool SetValue(std::uint32_t value) override;
  std::uint32_t GetValue() override { return *GetValueAddress(); }
  std::uint32_t* GetValueRef() { return GetValueAddress(); }

  // IAudioID
  Bo_ns::IQRBClass* AsClass() override { return this; }
  const Bo_ns::IQRBClass* AsClass() const override { return this; }
  Bo_ns::TQRBEditObject* AsEditObject() override { return this; }
  Bo_ns::IBlockValue* AsBlockValue() override { return this; }
  Bo_ns::IRegisteredValue* AsRegisteredValue() override { return this; }
  void UpdateProviderInfo(IAudioIDProvider* provider, std::uint32_t value) override;
  std::wstring GetName(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) override;
  std::wstring GetPairText(std::uint8_t a, std::uint8_t b, std::uint8_t d) override;
  std::uint16_t GetAddress() override {
    return static_cast<std::uint16_t>(GetValue() & AUDIOID_ADDRESS_MASK);
  }
  Bo_ns::IBlockObject* GetProviderObject() override { return providingObject_; }
  bool SetDeviceID(std::uint8_t number) override;
  std::uint8_t GetDeviceID() override {
    return static_cast<std::uint8_t>(GetValue() >> AUDIOID_DEVICE_SHIFT);
  }
  IBaseDevice* GetOwnerDevice() override;
  IBaseDevice* GetDevice() override;
  IVirtualMixer* GetVirtualMixer() override;
  std::uint8_t GetFormat() override {
    return static_cast<std::uint8_t>((providerBase_ >> AUDIOID_FORMAT_SHIFT) & 3);
  }
  bool IsAssigned() override { return GetValue() != 0; }
  bool IsReservedType() override { return false; }
  bool IsMADIChannel() override;
  bool IsInterlinkChannel() override;
  bool IsIOType37Channel() override;
  bool IsIOType5Or17Input() override;
  bool IsEmpty() override { return GetValue() == 0; }
  std::uint8_t GetProviderType() override {
    return IsEmpty() ? 0 : static_cast<std::uint8_t>(providerInfo_ >> 16);
  }
  bool IsOutput() override { return (GetValue() & AUDIOID_OUTPUT_BIT) != 0; }
  bool SetOutput(const std::uint8_t& flag) override;
  std::uint32_t GetSubChannel() override {
    return (GetValue() - providerBase_) & AUDIOID_ADDRESS_MASK;
  }
  bool IsAcceptedFrom(IAudioID* source) override;
  bool Accepts(IAudioID* source, TIDSourceInfo* info) override;
  std::uint32_t GetOptions() override { return options_; }
  bool HasOption(std::uint32_t mask) override { return (options_ & mask) != 0; }
  bool AddOptions(std::uint32_t mask) override;
  IAudioIDProvider* GetProvider() override;
  bool GetPhase() override { return (GetValue() & AUDIOID_PHASE_BIT) != 0; }
  bool SetPhase(bool phase) override;
  bool SetPreferredSubChannel(std::uint8_t subChannel) override;
  bool SetAddress(std::uint16_t address) override;
  void SetSubChannel(std::uint32_t subChannel) override;
  bool AssignFrom(IAudioID* source) override;
  bool IsSameProvider(IAudioID* other) override;
  bool IsSameSignal(IAudioID* other) override;
  bool IsSameAddress(IAudioID* other) override;

  // Edit object: the name with options (1, 1, 0, 0); a text is never taken.
  std::wstring GetEditText() override { return GetName(1, 1, 0, 0); }
  bool AssignFromEditObject(Bo_ns::IQRBEditObject* source) override;

  // Named data sink.
  void SetIDLabel(const std::wstring& label) override { label_ = label; }
  std::wstring GetIDLabel() override { return label_; }
  std::wstring GetProviderText() override;
  int GetSinkKind() override { return 3; }

  // IQRBPropertyCache
  void AttachProperty(Bo_ns::IQRBProperty* property) override { SetPropertyCache(property); }
  void SetPropertyCache(Bo_ns::IQRBProperty* property);

  // IQRBPropertyNotify
  void NotifyChanging(Bo_ns::TQRBPropertyData& data) override { BeforeUpdate(data); }
  void NotifyChanged(Bo_ns::TQRBPropertyData& data) override { AfterUpdate(data); }
  void BeforeUpdate(Bo_ns::TQRBPropertyData& data);
  void AfterUpdate(Bo_ns::TQRBPropertyData& data);

  // IIDLocalize: refreshes the device kind and provider context.
  std::int32_t CheckLocalizeID(std::int32_t) override { return 0; }
  std::int32_t LocalizeID(std::int32_t) override;

  // IValidateData: 1 valid; -1 its device is a dummy, -2 no provider, -3 not accepted by its
  // holder, -4 its device is not in the project. A repair clears the ID.
  int IsDataValid() override;
  int FixDataValue(Bo_ns::IQRBResultInfo* info, int code) override;
  Bo_ns::IDataID* AsDataID() override { return this; }

  // IDataID: the UID of the owner object.
  bool GetUID(Bo_ns::IUID* uid) override;
  bool GetUIDAsTUID(Bo_ns::TUID* uid) override;

  std::uint32_t GetLastSubChannel();
  // Out becomes the partner channel of a signal that comes as two mono halves; true when the
  // device rules applied.
  bool GetPartner(TAudioID& out);
  std::wstring GetChannelName();
  std::wstring GetOwnerText();
  std::uint32_t GetDeviceKind() const { return deviceKind_; }
  std::uint32_t GetProviderInfo() const { return providerInfo_; }
  std::uint32_t GetProviderBase() const { return providerBase_; }
  std::uint8_t GetPreferredSubChannel() const { return preferredSubChannel_; }
  IMPProject* GetProject() const { return project_; }
  Bo_ns::IBlockObject* GetIDOwner() { return GetOwner(); }

  bool operator==(const TAudioID& other) const { return value() == other.value(); }
  bool operator!=(const TAudioID& other) const { return value() != other.value(); }

 private:
  std::uint32_t value() const { return *GetValueAddress(); }
  void StoreRaw(std::uint32_t value) { *GetValueAddress() = value; }
  void RefreshContext(IAudioIDProvider* provider);
  void SaveOwner(const wchar_t* label, const std::wstring& propertyText,
                 const std::wstring& valueText);
  IMPObject* HoldingModelObject();
  Bo_ns::IBlockObject* ProviderChannelObject();
  std::int32_t ProviderChannelIOType(bool viaProvider);
  // The forms of GetName by provider type; unitLevel tells that no channel suffix follows.
  std::wstring BusName(IBaseDevice* device, std::uint8_t d);
  std::wstring AudioSystemSignalName(IBaseDevice* device, std::uint8_t type);
  std::wstring LayerSignalName(IBaseDevice* device, std::uint8_t d);
  std::wstring UnitSignalName(IBaseDevice* device, std::uint8_t a, std::uint8_t b, bool& unitLevel);

  std::uint32_t providerInfo_ = 0;
  std::uint32_t providerBase_ = 0;
  Bo_ns::IBlockObject* providingObject_ = nullptr;
  std::wstring label_;
  Bo_ns::IQRBProperty* propertyCache_ = nullptr;
  std::uint32_t deviceKind_ = 0;
  std::uint32_t options_ = 1;
  IMPProject* project_ = nullptr;
  std::uint8_t preferredSubChannel_ = 0;
};

// Creates an audio ID for the class broker.
Bo_ns::IQRBClass* CreateAudioID(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
