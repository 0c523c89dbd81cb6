#pragma once
// TDeviceLinkFrm: "Linked Devices", the audio links between the devices of the project. "Add ..."
// asks for the link's source output and then its destination input in the "Select link source"
// window, asks before a link whose ends differ in their MADI channel count or in stereo and
// mono, and hands the prepared link to the list; "Remove" removes the selected links. The list
// is the device-link list page of the frame class, with the frame's columns.
#include <cstdint>
#include <memory>
#include <string>

#include "Mixplan/ListPagesFrame.h"

class QAction;
class QMenu;
class QPushButton;

namespace Mpd_ns {
class IDeviceLinks;
class IMPProject;
class TDeviceLink;
}  // namespace Mpd_ns

namespace Qrbobjedit {
class TDeviceLinkParam;
class TQRBEditCtrlDragObject;
}  // namespace Qrbobjedit

namespace Mixplan {

// The messages of a link check, as the frame shows them.
inline constexpr std::uint32_t kDevLinkAsk64To56 = 1627521052;
inline constexpr std::uint32_t kDevLinkAsk56To64 = 1627521053;
inline constexpr std::uint32_t kDevLinkAskStereoToMono = 1627521050;
inline constexpr std::uint32_t kDevLinkAskMonoToStereo = 1627521051;
// A link whose ends are taken already or do not fit together.
inline constexpr std::uint32_t kDevLinkRefused = 0xA0020070;

// The message a port check code asks; 0 for a code that asks nothing.
std::uint32_t DeviceLinkQuestionOf(std::int32_t checkCode);

class TDeviceLinkFrm : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TDeviceLinkFrm(QWidget* owner);
  ~TDeviceLinkFrm() override;

  TPage* LinkPage();
  Mpd_ns::TDeviceLink* PendingLink() const { return pending_.get(); }
  Mpd_ns::IDeviceLinks* GetDeviceLinks() const { return links_; }
  Mpd_ns::IMPProject* GetProject() const { return project_; }
  // The add dialog: true when the Add may go on with the prepared link as "DeviceLink".
  bool QueryAdd(Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  // Whether the list takes the link: neither end linked already and the ends fit together.
  bool AcceptsNewLink(Mpd_ns::TDeviceLink& link);

  void InitFrame() override;
  void ExitFrame() override;
  std::wstring GetFrameCaption() override;

  QPushButton* DLAddBtn = nullptr;
  QPushButton* DLRemoveBtn = nullptr;

 private:
  void ActionState(std::uint32_t actionID, std::uint32_t state);

  Mpd_ns::IMPProject* project_ = nullptr;
  Mpd_ns::IDeviceLinks* links_ = nullptr;
  std::unique_ptr<Mpd_ns::TDeviceLink> pending_;
  // The "DeviceLink" parameter refers to the pending link through this record, which the
  // parameters keep by its address until the action is done.
  std::unique_ptr<Qrbobjedit::TDeviceLinkParam> reference_;
  // The running Add goes on with the pending link.
  bool pendingTaken_ = false;
};

// Enters the frame class "TDeviceLinkFrm" with its factory.
void RegisterDeviceLinkFrame();

}  // namespace Mixplan
