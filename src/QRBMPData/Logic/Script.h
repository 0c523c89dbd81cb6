#pragma once
// A stored script of a device: its text, the logic signal that starts it, a label, the firmware
// label derived from the block ID and the label, and whether the current text was tested.
#include <cstdint>
#include <string>

#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class TCharFilter;
}

namespace Mpd_ns {

// {950543EF-839C-4341-8FEA-C76E6AB0200C}
inline constexpr Bo_ns::TQRBClassID CLSID_TScript = Bo_ns::MakeClassID(
    0x950543EF, 0x839C, 0x4341, {0x8F, 0xEA, 0xC7, 0x6E, 0x6A, 0xB0, 0x20, 0x0C});

// The characters of a firmware label: "CharFilterScriptName".
extern const Bo_ns::TCharFilter CharFilterScriptName;

class IScript {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IScript() = default;
};

class TScript : public TMPObject, public IScript {
 public:
  explicit TScript(Bo_ns::IBlockObject* owner);
  ~TScript() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TScript"; }

  IMPObject* AsMPO() override { return this; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"SC"; }
  bool IsLogicRelated() override { return true; }
  // The label, then "FWLabel": the block ID in decimal and the label, each character the
  // script-name filter refuses replaced by "_".
  bool SetLabel(const std::wstring& text) override;
  // Source, the flag byte, label, "Script" and "FWLabel" of another script, the firmware label
  // as it stands.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;

  std::uint8_t GetFlagByte() const { return flags_; }

 private:
  static void AfterScriptChange(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                                Bo_ns::TQRBPropertyData&, int kind);

  std::uint8_t flags_ = 0;
};

Bo_ns::IQRBClass* CreateScript(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
