#pragma once
// TEditControllerSOFInput: the inputs of the super output function selected in its context
// master, the super output function list. It adds inputs within the device's limit, removes,
// cuts, copies and pastes them (a cut is never pasted back into the function it came from), and
// a conditional source selects the input that holds it.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class ISuperOutputFct;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeSOFInput = 0x1120035;

// Enters the class in the controller factory's table.
bool RegisterSOFInputController();

class TEditControllerSOFInput : public TEditControllerMPBOBase {
 public:
  TEditControllerSOFInput(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerSOFInput() override;

  std::wstring GetElementTypeName() override { return L"SOF Input"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // An input, or the input of a conditional source.
  bool IsObjectListed(Bo_ns::IBlockObject* object) override;
  Bo_ns::IBlockObject* FindDefaultContext() override;
  // Column 0 the input's caption.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  void InitOptions() override;
  // The elements are numbered from 0 by position instead of sorted.
  void SortByOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The master's selected super output function as its vector of inputs.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  Bo_ns::IBOBaseVector* GetContextVector() override { return inputs_; }
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeSOFInput); }

  Mpd_ns::ISuperOutputFct* GetSuperOutputFct() const { return function_; }
  std::int32_t GetMaximum() const { return maximum_; }

 private:
  Mpd_ns::ISuperOutputFct* function_ = nullptr;
  Bo_ns::IBOBaseVector* inputs_ = nullptr;
  std::int32_t maximum_ = 0;
};

// The input an object belongs to: itself or the input of a conditional source; null else.
Bo_ns::IBlockObject* SOFInputOf(Bo_ns::IBlockObject* object);

}  // namespace Qrbobjedit
