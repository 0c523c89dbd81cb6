#pragma once
// TEditControllerDeviceLinks: the audio links between the devices of the open project, each row
// with the device and channel at both ends. "Add ..." adds only a link that its owner prepared
// and hands as the object parameter "DeviceLink" (the device-link frame chooses both ends);
// "Remove" removes the selected links in one step.
#include <cstdint>
#include <string>

#include "QRBData/DataObjRef.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IDeviceLinks;
class IMPProject;
class TDeviceLink;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeDeviceLinks = 0x112006F;

// Enters the class in the controller factory's table.
bool RegisterDeviceLinksController();

// The project's device links of the object (the project, its global data or the links); null
// when there are none.
Bo_ns::IBlockObject* DeviceLinksContextOf(Bo_ns::IBlockObject* object);

// The "DeviceLink" parameter of Add: a reference to the prepared link, which its owner keeps
// until the parameters are reset (a parameter object is otherwise taken as a copy of its text).
class TDeviceLinkParam final : public Bo_ns::IQRBClass, public Bo_ns::IDataObjRef {
 public:
  explicit TDeviceLinkParam(Mpd_ns::TDeviceLink* link);
  TDeviceLinkParam(const TDeviceLinkParam& other);
  ~TDeviceLinkParam() override;
  Bo_ns::IQRBClass* GetDataObject() const override;
  bool Assign(Bo_ns::IQRBClass* other) override;
  Bo_ns::IQRBClass* Clone() override { return new TDeviceLinkParam(*this); }
  Mpd_ns::TDeviceLink* GetLink() const { return link_; }

 private:
  Mpd_ns::TDeviceLink* link_ = nullptr;
};

class TEditControllerDeviceLinks : public TEditControllerMPBOBase {
 public:
  TEditControllerDeviceLinks(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerDeviceLinks() override;

  // The device links of the open project.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // Appends a copy of the parameters' "DeviceLink" (the link or a TDeviceLinkParam of it);
  // nothing without it.
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  Bo_ns::IBOBaseVector* GetContextVector() override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeDeviceLinks); }

  Mpd_ns::IDeviceLinks* GetDeviceLinks() const { return deviceLinks_; }
  Mpd_ns::IMPProject* GetProject() const { return project_; }

 private:
  Mpd_ns::IDeviceLinks* deviceLinks_ = nullptr;
  Mpd_ns::IMPProject* project_ = nullptr;
};

}  // namespace Qrbobjedit
