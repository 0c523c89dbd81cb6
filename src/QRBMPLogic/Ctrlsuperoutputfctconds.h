#pragma once
// TEditControllerSOFConds: the conditional sources of one input of a super output function, as
// the output function's condition grid shows its conditions: a logic condition, one audio source
// with its level and a pot, within the device's limit of sources per input. Its context master
// is the input list.
#include <cstdint>
#include <string>

#include "QRBMPLogic/Ctrloutputfctconds.h"

namespace Mpd_ns {
class ISOFSources;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeSOFConds = 0x1120036;

// Enters the class in the controller factory's table.
bool RegisterSOFCondsController();

class TEditControllerSOFConds : public TEditControllerCondListBase {
 public:
  TEditControllerSOFConds(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerSOFConds() override;

  std::wstring GetCaption() override { return L"(TODO)"; }
  std::wstring GetElementTypeName() override { return L"SOF Conditional Source"; }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // A conditional source is taken as itself.
  bool IsObjectListed(Bo_ns::IBlockObject* object) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeSOFConds); }

  Mpd_ns::ISOFSources* GetInput() const { return input_; }

 protected:
  Bo_ns::IBOBaseVector* Conditions() override;
  bool HasOwner() override { return input_ != nullptr && maximum_ > 0; }
  const Bo_ns::TQRBClassID& ElementClass() override;
  const wchar_t* PickProperty(std::uint32_t actionID, TCondSourceKind& kind) override;
  std::uint32_t CellAction(std::int32_t row, std::int32_t column) override;
  const wchar_t* ColumnProperty(std::int32_t column) override;
  const TLevelEntry* LevelEntries(std::size_t& count) override;
  bool DirectNeedsDropProperty() override { return false; }
  const wchar_t* NewElementProperty(TCondSourceKind kind, std::int32_t column) override;
  bool SetPhase(TQRBEditCtrlDragObject* parameters) override;
  bool OwnEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& enabled) override;

 private:
  Mpd_ns::ISOFSources* input_ = nullptr;
  Bo_ns::IBOBaseVector* sources_ = nullptr;
};

}  // namespace Qrbobjedit
