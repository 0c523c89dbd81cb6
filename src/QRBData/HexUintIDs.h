#pragma once
// A block object holding a list of unsigned 32-bit IDs, shown in hexadecimal, with one 32-bit
// tag; a built-in class, so it can be the element class of object vectors.
#include <cstdint>

#include "QRBData/BVVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {

class IUIntIDsTagged {
 public:
  virtual IBVBaseVector* GetIDs() = 0;
  virtual IBlockObject* GetBlockObject() = 0;
  virtual IQRBClass* GetClassPart() = 0;
  // True when the tag changed.
  virtual bool SetTag(std::uint32_t tag) = 0;
  virtual std::uint32_t GetTag() = 0;

 protected:
  ~IUIntIDsTagged() = default;
};

class THexUintIDs : public TBlockObject, public IQRBClass, public IUIntIDsTagged {
 public:
  // The element name is kept, not copied.
  THexUintIDs(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
              std::uint16_t options);
  ~THexUintIDs() override;

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::THexUintIDs"; }
  void DoIOObject(TBlockFilter* filter) override;

  IBVBaseVector* GetIDs() override { return &FIDs; }
  IBlockObject* GetBlockObject() override { return this; }
  bool SetTag(std::uint32_t tag) override;
  std::uint32_t GetTag() override { return FTag; }
  IQRBClass* GetClassPart() override { return this; }

  TBVVector<THexUint>& IDs() { return FIDs; }

 private:
  TBVVector<THexUint> FIDs;
  std::uint32_t FTag = 0;
};

// Registers the class with the broker under its class ID (once).
void RegisterHexUintIDsClass(TQRBClassBroker& broker);

}  // namespace Bo_ns
