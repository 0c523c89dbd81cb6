#pragma once
// TEditControllerDevice: one device as the single element of a list, so that the device's frame
// shows its property editors and renames it through the label editor, which admits only the
// characters a device name may hold.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IMPObject;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeDevice = 0x1120056;

// Enters the class in the controller factory's table.
bool RegisterDeviceController();

class TEditControllerDevice : public TEditControllerMPBOBase {
 public:
  TEditControllerDevice(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerDevice() override;

  std::wstring GetElementTypeName() override { return L"Device"; }
  // Every column the device's name, so that the one row reads as the device.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Writes the text into the device's "Name"; true only when the device took it, so that a
  // refused name (one another device holds) does not look accepted.
  bool SetElementLabel(Bo_ns::IQRBEditObject* element, const std::wstring& text) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // With a context, the context's edit object, valued with the object's ID.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeDevice); }

  Mpd_ns::IMPObject* GetContextObject() const { return contextObject_; }

 private:
  Mpd_ns::IMPObject* contextObject_ = nullptr;
};

}  // namespace Qrbobjedit
