#pragma once
// The GPIO logic ports of a unit: inputs ("GPI") provide a logic signal, outputs ("GPO") are
// driven by a logic source. Each stands for one logic element of the unit's part, found by its
// position among the part's elements of the same direction.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class TQRBClassBroker;
}

namespace Mpd_ns {

class TLogicProviderID;

// The provider type of a card's inputs.
constexpr std::uint8_t kGPIProviderType = 2;

// {ADAE070E-E07A-4078-9DE4-DD6F8C9619AB}
inline constexpr Bo_ns::TQRBClassID CLSID_TInputLogic = Bo_ns::MakeClassID(
    0xADAE070E, 0xE07A, 0x4078, {0x9D, 0xE4, 0xDD, 0x6F, 0x8C, 0x96, 0x19, 0xAB});
// {80621B8A-6013-41D2-B65B-3DDA29EE83BB}
inline constexpr Bo_ns::TQRBClassID CLSID_TOutputLogic = Bo_ns::MakeClassID(
    0x80621B8A, 0x6013, 0x41D2, {0xB6, 0x5B, 0x3D, 0xDA, 0x29, 0xEE, 0x83, 0xBB});

class TIOLogic : public TMPObject, public IIOLogic {
 public:
  explicit TIOLogic(Bo_ns::IBlockObject* parent);
  ~TIOLogic() override;

  // IIOLogic
  IMPObject* AsMPO() override { return this; }
  Hwinfo_ns::IHWLogic* GetHWLogic() override;

  // The part element's "Label" ("?" without element); with path the unit's text and "." first.
  std::wstring GetHWLabel(bool withPath);
  std::wstring GetHWLabel() override { return GetHWLabel(false); }
  // The unit's description text, ".", the port's own label.
  std::wstring GetDescription(int flags) override;

 protected:
  // The direction this port looks for in the part: 0 input, 1 output, -1 when it sits in
  // neither vector of its unit.
  int FindPosition(std::uint32_t& index);

 private:
  static bool GetLabelValue(void* self, Bo_ns::TQRBPropertyData& out, const Bo_ns::TQRBVarParam&);
};

class TInputLogic : public TIOLogic, public IInputLogic, public ILogicIDProviding {
 public:
  explicit TInputLogic(Bo_ns::IBlockObject* parent);
  ~TInputLogic() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TInputLogic"; }
  std::wstring GetTypeName() override { return L"GPI"; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  IIOLogic* AsIOLogic() override { return this; }
  IMPObject* AsInputMPO() override { return this; }

  std::uint8_t GetOptionByte() const { return options_; }

  // ILogicIDProviding: the input's own signal.
  std::uint32_t GetLogicProviderCount(std::uint8_t selector) override;
  ILogicProviderID* GetLogicProvider(std::uint32_t index, std::uint8_t selector) override;
  // The logic ID of the input's signal.
  ILogicID* GetLogicID();

 private:
  // The description of "GPIProviderID", which shows this input's own provider.
  Bo_ns::TQRBPropertyInfoTypesEx ProviderDescription();
  std::uint8_t options_ = 0;
  std::unique_ptr<TLogicProviderID> provider_;
};

class TOutputLogic : public TIOLogic {
 public:
  explicit TOutputLogic(Bo_ns::IBlockObject* parent);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TOutputLogic"; }
  std::wstring GetTypeName() override { return L"GPO"; }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  std::uint32_t GetOptionWord() const { return options_; }

 private:
  // The description of "Source", whose type holds this output's project's register.
  Bo_ns::TQRBPropertyInfoTypesEx SourceDescription();
  std::uint32_t options_ = 0;
};

// The class broker's create functions.
Bo_ns::IQRBClass* CreateInputLogic(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);
Bo_ns::IQRBClass* CreateOutputLogic(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
