#pragma once
// A limit override: one named constant of the hardware database ("RESOURCE.MAX_MUTE_LOGICS") that
// one device uses with a value of its own. Its block-object ID is the CRC-32 of the upper-cased
// name, so the device finds it by name without regard to case.
#include <cstdint>
#include <string>

#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

extern const Platform::Guid CLSID_TOverrideValue;

// The value "BaseValue" answers when no source of the database defines the constant.
inline constexpr std::int32_t kOverrideNoBaseValue = 0x7FFFFFFA;

class IOverrideValue {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IOverrideValue() = default;
};

// The block-object ID of an override named name: the CRC-32 of its upper-cased UTF-16LE code
// units; 0 for an empty name.
std::uint32_t OverrideValueID(const std::wstring& name);

// Counts every override made, destroyed or given another block-object ID in the process: a
// device's index of its overrides by ID is current while the count is what it was built at.
std::uint64_t OverrideValueGeneration();

class TOverrideValue : public TMPXMLObject, public IOverrideValue {
 public:
  explicit TOverrideValue(Bo_ns::IBlockObject* parent);
  ~TOverrideValue() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TOverrideValue"; }

  // "Values" with the property pass ("Label", "Value").
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool SetID(std::uint32_t id, int mode) override;
  // The name is the limit the override names, its "Label": a list's name field shows and sets
  // that. Setting it is recorded in the project's current undo step; a name that another
  // override of the device has already is refused.
  std::wstring GetName() override;
  std::wstring GetDefaultName() override { return L"(Override Value)"; }
  bool SetLabel(const std::wstring& text) override;

  IMPObject* AsMPO() override { return this; }

 private:
  static void BeforeLabelChange(void* self, Bo_ns::IQRBProperty*,
                                const Bo_ns::TQRBPropertyData& oldValue,
                                Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterLabelChange(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                               Bo_ns::TQRBPropertyData& newValue, int eventKind);
  // Whether another override of the same device already has the ID.
  bool IsIDTakenBySibling(std::uint32_t id);
};

Bo_ns::IQRBClass* CreateOverrideValue(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
