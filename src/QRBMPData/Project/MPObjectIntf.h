#pragma once
// The interface of every project-model object: its place in the project (device, unit,
// project), named constants, its parts for editors and passes, copies through streams and the
// providers it offers. TMPObject implements it; other subsystems hold model objects by it.
#include <cstdint>
#include <string>

namespace Platform {
class Stream;
}

namespace Bo_ns {
class IBlockObject;
class IItemIDProvider;
class IQRBClass;
class IQRBEditObject;
class IQRBPropertyManager;
class IQRBResultInfos;
class IValidateData;
class TBBaseStringIntf;
class TObjectsList;
struct TBlockFilterVersion;
}  // namespace Bo_ns

namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Mpd_ns {

class IAllocProvider;
class IAudioAddr;
class IAudioID;
class IBaseDevice;
class IVirtualMixer;
class IIOUnit;
class ILogicID;
class IMPProject;
class IQRBTaggableObject;
class TBUnitItemIdent;

// Flag bits of GetConst.
constexpr std::uint32_t MPO_CONST_ASK_FITTER = 0x01;   // ask the fitter even before the fitting
constexpr std::uint32_t MPO_CONST_NO_OVERRIDE = 0x02;  // skip the device's override values

// What an acceptance check knows of a source: its device and virtual mixer, and a flag.
struct TIDSourceInfo {
  IBaseDevice* SourceDevice = nullptr;
  IVirtualMixer* SourceMixer = nullptr;
  std::uint8_t Flag = 0;
};

class IMPObject {
 public:
  virtual ~IMPObject() = default;

  virtual IBaseDevice* GetDevice() = 0;
  virtual IAllocProvider* GetAllocProvider() = 0;
  virtual IIOUnit* GetIOUnit() = 0;
  virtual Bo_ns::IBlockObject* FindUnitItem(const TBUnitItemIdent& key) = 0;
  virtual IMPProject* GetProject() = 0;
  virtual std::wstring GetDescriptionText() = 0;
  virtual std::wstring GetHWLabel() = 0;
  // The value of a named constant; context null means this object.
  virtual std::int32_t GetConst(const std::wstring& name, IMPObject* context,
                                std::int32_t defaultValue, std::uint32_t flags) = 0;
  virtual std::int32_t GetConst(const wchar_t* name, IMPObject* context = nullptr,
                                std::int32_t defaultValue = 0, std::uint32_t flags = 0) = 0;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual const Bo_ns::IBlockObject* AsBO() const = 0;
  virtual Bo_ns::IQRBEditObject* AsEO() = 0;
  virtual const Bo_ns::IQRBEditObject* AsEO() const = 0;
  virtual Bo_ns::IQRBPropertyManager* AsPM() = 0;
  virtual Bo_ns::IValidateData* AsVD() = 0;
  virtual const Bo_ns::IQRBPropertyManager* AsPM() const = 0;
  virtual Bo_ns::IQRBClass* AsCO() = 0;
  virtual const Bo_ns::IQRBClass* AsCO() const = 0;
  virtual IQRBTaggableObject* AsTO() = 0;
  virtual bool HWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) = 0;
  virtual std::wstring GetDescription(int flags) = 0;
  virtual Bo_ns::IBlockObject* GetIDProviderFor(IAudioAddr* range) = 0;
  virtual std::uint32_t GetHWConfigUnitID() = 0;
  virtual Hwinfo_ns::IHWInfoDB* GetHWInfoDB() = 0;
  virtual Bo_ns::IBlockObject* GetLogicalParent() = 0;
  virtual Bo_ns::TBBaseStringIntf* GetLabel() = 0;
  virtual std::wstring GetTypeName() = 0;
  virtual bool GetSearchProperties(Bo_ns::TObjectsList& list) = 0;
  virtual Bo_ns::IItemIDProvider* GetReferencedProvider(const std::wstring& propertyName) = 0;
  virtual Bo_ns::IBlockObject* GetReferencedObject(const std::wstring& propertyName) = 0;
  virtual bool ValidData() = 0;
  // Copies the pass's messages into resultInfos when it is given.
  virtual bool FixData(Bo_ns::IQRBResultInfos* resultInfos) = 0;
  virtual bool RunIDLocalizer(std::uint8_t flag) = 0;
  virtual bool AcceptsSource(IAudioID* reference, IAudioID* source, TIDSourceInfo* info) = 0;
  virtual bool AcceptsLogicSource(ILogicID* reference, ILogicID* source) = 0;
  virtual bool AcceptsOtherSource(Bo_ns::IQRBClass* reference, Bo_ns::IQRBClass* source) = 0;
  // Both answer whether the filter succeeded.
  virtual bool ToStream(Platform::Stream* stream, const Bo_ns::TBlockFilterVersion* versions) = 0;
  virtual bool FromStream(Platform::Stream* stream, const Bo_ns::TBlockFilterVersion* versions) = 0;
  // Appends one list item per provider the object offers; the number appended.
  virtual std::uint32_t CollectProvidedIDs(Bo_ns::TObjectsList& list, std::uint8_t selector,
                                           bool recursive) = 0;
};

}  // namespace Mpd_ns
