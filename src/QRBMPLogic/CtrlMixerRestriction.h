#pragma once
// TEditControllerMixerRestriction: the user restrictions of one virtual mixer, one row per
// restriction feature (the key terms of a relation keyword of the hardware database), its check
// box showing whether the feature is restricted for the user group selected in the master (the
// user-group list); a tick sets or clears it for every selected group and every selected
// feature in one step.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IVirtualMixer;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeMixerRestriction = 0x1120046;

// Enters the class in the controller factory's table.
bool RegisterMixerRestrictionController();

class TEditControllerMixerRestriction : public TEditControllerMPBOBase {
 public:
  TEditControllerMixerRestriction(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerMixerRestriction() override;

  // "CommonRestrictions" or "CARestrictions"; rebuilds the list unless the controller is off.
  void SetRestrictionKey(const std::wstring& key);
  const std::wstring& GetRestrictionKey() const { return key_; }

  std::wstring GetElementTypeName() override { return L"Restriction"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the feature's text, column 1 the restricted groups' names.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetElementCheckType(Bo_ns::IQRBEditObject*) override { return 2; }
  std::int32_t GetElementCheckState(Bo_ns::IQRBEditObject* element) override;
  void SetElementCheckState(std::int32_t state) { SetRestrictions(state == 2); }
  // For every group selected in the master and every selected feature (a box of a row that is
  // not selected: that feature alone), one step "Update Mixer Restriction"; true when any changed.
  bool SetRestrictions(bool on);
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The master's first selected object when it is a mixer, else the application's current one.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  void DoVisualizerMessage(Platform::WParam wParam) override;
  // The tree's check message names the row whose box was clicked (lParam its index + 1).
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  // The ticks follow the master's selection.
  void DoOnUpdate(TQRBEditControllerBase* master, std::uint32_t reason) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeMixerRestriction); }

  Mpd_ns::IVirtualMixer* GetMixer() const { return mixer_; }
  // The row whose box a check message named; -1 when none.
  void SetClickedRow(std::int32_t row) { clickedRow_ = row; }

 private:
  std::wstring key_;
  Mpd_ns::IVirtualMixer* mixer_ = nullptr;
  std::int32_t clickedRow_ = -1;
};

}  // namespace Qrbobjedit
