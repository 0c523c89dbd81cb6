#pragma once
// TEditControllerConsoleList: the units of a device that may serve as consoles of its web remote
// ("WebEnabled_Consoles" part types), each shown with its web console settings. Selecting a
// unit that has none yet makes its web console configuration in one undo step. The frame makes
// the controller itself: the factory has no entry for its type.
#include <cstdint>
#include <string>

#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IBaseDevice;
class IWebConfig;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeConsoleList = 0x1120083;

// The part types that may serve as web consoles (each item's value a part type) and the
// device's web configuration (null without one).
struct TConsoleListData {
  Bo_ns::TObjectsList partTypes;
  Mpd_ns::IWebConfig* webConfig = nullptr;
};

class TEditControllerConsoleList : public TEditControllerMPBOBase {
 public:
  TEditControllerConsoleList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerConsoleList() override;

  std::wstring GetElementTypeName() override { return L"Console List"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  bool LocateElement(Bo_ns::IQRBEditObject*&) { return true; }
  // Column 0 the unit's name, 1-4 "Enabled", "Caption", "ViewOnly", "AuthGroup" of a
  // configuration (empty for a unit).
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // A listed unit without configuration gets one ("Add Web Unit") and its row shows it.
  bool DoCanSelect(Bo_ns::IQRBEditObject*& element) override;
  // The device's web configuration and the web console part types.
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The device of the project tree's selection, whatever the master is.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  // The device's units in order, reserved units skipped: web console part types only, as their
  // configuration when there is one.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeConsoleList); }
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;

  TConsoleListData* GetData() const { return data_; }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }

 private:
  bool IsWebConsoleType(std::uint32_t partType) const;
  Mpd_ns::IBaseDevice* CurrentDevice();

  TConsoleListData* data_;
  Mpd_ns::IBaseDevice* device_ = nullptr;
};

}  // namespace Qrbobjedit
