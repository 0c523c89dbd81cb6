#pragma once
// The ports tree of the "Select link source" dialog: per device of the project its linkable
// units and per unit its two ports (input first). The controller decides which ports can be
// chosen: outputs not yet a link's source while the source is chosen; inputs of other devices
// that are no link's target and that the device links accept for the chosen source while the
// destination is chosen. Every node is a TCtrlPortNodeData that the tree owns.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/EditObject.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAudioID;
class IDeviceLinks;
class IMPProject;
}  // namespace Mpd_ns

namespace Mp_ctrls {

// {907B2004-AE83-43DD-8F53-939683FD69D6}
inline constexpr Bo_ns::TQRBClassID CLSID_TCtrlPortNodeData = Bo_ns::MakeClassID(
    0x907B2004, 0xAE83, 0x43DD, {0x8F, 0x53, 0x93, 0x96, 0x83, 0xFD, 0x69, 0xD6});

// Node kinds: below 98 a port of that port kind; 98 (other ports) is never listed.
inline constexpr std::int32_t kPortNodeOther = 98;
inline constexpr std::int32_t kPortNodeDevice = 100;
inline constexpr std::int32_t kPortNodeLinkObject = 101;

// A port as the dialog hands it on: text, audio ID value (device number in bits 24-31, output
// flag in bit 15) and kind.
struct TPortNodeData {
  std::wstring text;
  std::uint32_t audioID = 0;
  std::int32_t kind = kPortNodeOther;
};

class TCtrlPortNodeData final : public Bo_ns::IQRBClass, public TPortNodeData, public Bo_ns::TQRBEditObject {
 public:
  TCtrlPortNodeData();
  explicit TCtrlPortNodeData(const TPortNodeData& data);

  std::wstring GetText() const { return text; }
  std::wstring GetName() override { return text; }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }
  // The held model object: the device or the unit.
  Bo_ns::IBlockObject* GetObject() const { return object_; }
  void SetObject(Bo_ns::IBlockObject* object) { object_ = object; }
  void CopyFrom(const TCtrlPortNodeData& other);
  bool IsSameObject(Bo_ns::IQRBEditObject* other) override;

  bool Assign(Bo_ns::IQRBClass* other) override;
  Bo_ns::IQRBClass* Clone() override;
  bool IsValueType() override { return true; }

  bool IsPort() const { return kind < kPortNodeOther; }

 private:
  Bo_ns::IBlockObject* object_ = nullptr;
};

}  // namespace Mp_ctrls

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeDeviceLinkPortsTree = 0x1120070;
// What the tree offers: outputs (2) or inputs (4).
inline constexpr std::uint32_t kPortsChooseOutput = 2;
inline constexpr std::uint32_t kPortsChooseInput = 4;

bool RegisterDeviceLinkPortsTreeController();

struct TEditControllerDeviceLinkPortsTreeData {
  std::uint32_t kind = 0;
  std::uint32_t excludedDevice = 0;
  std::int32_t linkKind = Mp_ctrls::kPortNodeOther;
  Mpd_ns::IAudioID* chosen = nullptr;
  Mpd_ns::IDeviceLinks* deviceLinks = nullptr;
  Mpd_ns::IMPProject* project = nullptr;
};

class TEditControllerDeviceLinkPortsTree : public TEditControllerMPBOBase {
 public:
  TEditControllerDeviceLinkPortsTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerDeviceLinkPortsTree() override;

  // Only in edit mode; true when kind, excluded device or link kind changed, or force is set.
  bool Setup(std::uint32_t kind, std::uint32_t excludedDevice, std::int32_t linkKind,
             Mpd_ns::IAudioID* chosen, bool force);

  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeDeviceLinkPortsTree); }
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  // The tree always lists the active project, whoever asks.
  bool GetContextFromMaster(TQRBEditControllerBase* remote, Bo_ns::IBlockObject*& out) override {
    return GetDefaultContext(out, remote);
  }
  bool InitContext(TQRBEditControllerBase* remote) override;
  void InitOptions() override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  void ClearList(Bo_ns::TObjectsList* list) override;
  void UpdateObjectsList() override;
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  void DoOnSelectChange() override {
    if (OnSelectionChange) OnSelectionChange();
  }

  // Whether a port is linked both ways already: its output side is a link's source and its
  // input side a link's target.
  bool IsLinkedBothWays(std::uint32_t audioID);

  const TEditControllerDeviceLinkPortsTreeData& Data() const { return *data_; }
  std::function<void()> OnSelectionChange;

 private:
  bool UpdateContextData();
  void ReleaseDispatching();

  std::unique_ptr<TEditControllerDeviceLinkPortsTreeData> data_;
  std::uintptr_t dispatchWindow_ = 0;
  // The nodes of the lists last cleared, kept while the selection finds their successors.
  std::vector<std::unique_ptr<Mp_ctrls::TCtrlPortNodeData>> retired_;
};

}  // namespace Qrbobjedit
