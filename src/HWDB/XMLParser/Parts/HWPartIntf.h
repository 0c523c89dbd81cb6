#pragma once
// The interfaces through which the rest of the application holds a part definition, its
// function blocks, modes, patches, bit-field properties, resources and static routings.
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Store/ConstValue.h"

namespace Bo_ns {
class IBlockObject;
}

namespace Hwinfo_ns {

class IHWInfo;
class IHWDBMessageProvider;
class IHWInterface;
class IHWPartCombi;
class IHWPartView;
class IUnitPortManager;

class IHWPartMode {
 public:
  virtual IHWInfo* GetHWInfo() = 0;
  // The first non-empty "altdescription" ("altname") of the mode's active function blocks,
  // lowest block ID first; false when there is none.
  virtual bool GetAltDescription(std::wstring& text) = 0;
  virtual bool GetAltName(std::wstring& text) = 0;

 protected:
  ~IHWPartMode() = default;
};

class IHWPatch {
 public:
  virtual IHWInfo* GetHWInfo() = 0;

 protected:
  ~IHWPatch() = default;
};

class IHWProperty {
 public:
  virtual IHWInfo* GetHWInfo() = 0;
  // "BitSize", or 32 when it is 0.
  virtual std::uint32_t GetBitSize() = 0;

 protected:
  ~IHWProperty() = default;
};

class IHWResource {
 public:
  virtual IHWInfo* GetHWInfo() = 0;
  // The name ID of "Name", computed and kept in "Hash" on first use.
  virtual std::int32_t GetHash() = 0;

 protected:
  ~IHWResource() = default;
};

class IHWRouting {
 public:
  virtual IHWInfo* GetHWInfo() = 0;

 protected:
  ~IHWRouting() = default;
};

class IHWFctBlock {
 public:
  virtual IHWInfo* GetInfo() = 0;
  virtual IHWDBMessageProvider* GetMessageProvider() = 0;
  virtual IHWPartCombi* GetSubPart(std::uint32_t id) = 0;
  virtual IHWPartCombi* GetComponent(std::uint32_t id) = 0;

 protected:
  ~IHWFctBlock() = default;
};

class IHWPartInfo {
 public:
  virtual IHWInfo* GetHWInfo() = 0;
  virtual IHWInfo* GetHWInfoConst() = 0;
  virtual IUnitPortManager* GetUnitPortManager() = 0;
  virtual std::uint32_t GetClass() = 0;
  virtual std::uint32_t GetTypeID() = 0;
  virtual std::uint32_t GetModeBits() = 0;
  virtual std::uint32_t GetFctBlockBits() = 0;
  virtual std::uint32_t GetKeyCount() = 0;
  virtual std::uint32_t GetDisplayCount() = 0;
  virtual std::uint32_t GetEncoderCount() = 0;
  virtual std::uint32_t GetMetaKeyCount() = 0;
  virtual std::uint32_t GetMetaDisplayCount() = 0;
  virtual std::uint32_t GetMetaEncCount() = 0;
  virtual std::uint32_t GetStripCount() = 0;
  virtual std::uint32_t GetStripWidth() = 0;
  virtual std::wstring GetModeName(const std::uint32_t* modeID) = 0;
  virtual std::wstring GetDefaultLabel() = 0;
  virtual std::wstring GetWizardLabel() = 0;
  virtual std::wstring GetModeDescription(const std::uint32_t* modeID) = 0;
  virtual std::uint32_t GetMaxDataDWords() = 0;
  virtual std::uint32_t GetDefaultMode() = 0;
  virtual std::uint32_t GetDefaultModeBits() = 0;
  virtual IHWPartMode* FindModeByBits(std::uint32_t bits) = 0;
  virtual std::int32_t GetKeyAddressOffset() = 0;
  virtual std::int32_t GetKeyAddressCount() = 0;
  virtual IHWInterface* GetInterface(std::uint32_t interfaceID, std::uint32_t modeBits) = 0;
  virtual IHWPartView* GetView(std::uint32_t viewID) = 0;
  virtual TConstValue GetConstValue(const std::wstring& name, std::uint32_t modeBits) = 0;
  virtual bool HasNoInsertConnectInterface() = 0;
  virtual void* ResolveUnit(void* unit) = 0;

 protected:
  ~IHWPartInfo() = default;
};

}  // namespace Hwinfo_ns
