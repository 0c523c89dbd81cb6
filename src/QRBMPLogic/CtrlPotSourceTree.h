#pragma once
// TCtrlPotSourceTree: the tree of the pot source browser. While the user edits a property that
// names a pot, it shows the pots of the project that the edited pot ID takes as its source:
// the global pots, then per device its system, ACI, soft and up/down pots and its mixers with
// their module, channel, clean-feed and fader pots. "Assign" (or a double click) hands the
// chosen pot to the pot link control, the tree control or the controller that asked; with
// "Auto Follow" on the node of the edited pot ID is selected whenever the browser is set up.
// Every node is a TPotNodeInfo that the tree owns and frees when it clears its lists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/EditObject.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IBaseDevice;
class IMPObject;
class IPotID;
class IPotProviderID;
class IVirtualMixer;
class TPotID;
struct TIDSourceInfo;
}  // namespace Mpd_ns

namespace Qrbobjedit {

// Enters the class in the controller factory's table.
bool RegisterPotSourceTreeController();

inline constexpr std::uint32_t kCtrlTypePotSourceTree = 0x112006C;
// The application's broadcast to the pot source tree: wParam 2 hibernates it, 6 wakes it.
inline constexpr std::uint32_t kMsgPotSourceHibernation = 1142;

// Node kinds below 100 are pots of that pot type; the group kinds:
inline constexpr std::uint32_t kPotNodeNone = 0;
inline constexpr std::uint32_t kPotNodeGlobal = 101;
inline constexpr std::uint32_t kPotNodeDevices = 102;
inline constexpr std::uint32_t kPotNodeDevice = 103;
inline constexpr std::uint32_t kPotNodeSystem = 104;
inline constexpr std::uint32_t kPotNodeModules = 105;
inline constexpr std::uint32_t kPotNodeACIs = 106;
inline constexpr std::uint32_t kPotNodeSoftPots = 107;
inline constexpr std::uint32_t kPotNodeMixers = 108;
inline constexpr std::uint32_t kPotNodeMixer = 109;
inline constexpr std::uint32_t kPotNodeChannels = 110;
inline constexpr std::uint32_t kPotNodeCleanFeeds = 111;
inline constexpr std::uint32_t kPotNodeFaders = 114;
inline constexpr std::uint32_t kPotNodeUpDown = 115;

// A set of pot types: bit n for pot type n (0 to 25).
using TPotFilter = std::uint32_t;

// One node of the pot source tree. A pot node owns a copy of its pot's ID; the "(None)" node
// carries the empty pot ID. Its name is its caption and cannot be changed.
class TPotNodeInfo : public Bo_ns::TQRBEditObject {
 public:
  TPotNodeInfo(std::uint32_t kind, const std::wstring& name, Bo_ns::IBlockObject* object,
               Mpd_ns::TPotID* pot);
  ~TPotNodeInfo() override;
  TPotNodeInfo(const TPotNodeInfo&) = delete;
  TPotNodeInfo& operator=(const TPotNodeInfo&) = delete;

  std::wstring GetName() override { return name_; }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }

  std::uint32_t GetKind() const { return kind_; }
  bool IsPot() const { return kind_ < 100; }
  Bo_ns::IBlockObject* GetObject() const { return object_; }
  Mpd_ns::IPotID* GetPotID() const;
  Mpd_ns::TIDSourceInfo* GetIDSourceInfo() const { return sourceInfo_; }
  bool IsNode(Bo_ns::IQRBEditObject* element) const { return element == this; }
  // This node, or a node of a former fill that stands for the same pot or group: a refilled
  // tree selects again what was selected.
  bool IsSameObject(Bo_ns::IQRBEditObject* other) override;

 private:
  std::uint32_t kind_;
  std::wstring name_;
  Bo_ns::IBlockObject* object_;
  std::unique_ptr<Mpd_ns::TPotID> pot_;
  Mpd_ns::TIDSourceInfo* sourceInfo_ = nullptr;
};

// A control that takes the chosen pot: its drag-over test at a position and its drop.
class IQRBPotDropControl {
 public:
  // Both handlers assigned.
  virtual bool HasDropHandlers() = 0;
  virtual bool PotDragOver(TQRBEditCtrlDragObject* drag, std::int32_t x, std::int32_t y) = 0;
  virtual void PotDragDrop(TQRBEditCtrlDragObject* drag, std::int32_t x, std::int32_t y) = 0;

 protected:
  ~IQRBPotDropControl() = default;
};

// Where "Assign" hands the chosen pot: a pot link control, a filterable tree control, or the
// action parameters of the controller that opened the browser. At most one is set.
struct TPotLinkSource {
  IQRBPotDropControl* potLink = nullptr;
  IQRBPotDropControl* tree = nullptr;
  TQRBEditCtrlDragObject* parameters = nullptr;
  bool IsSet() const { return potLink || tree || parameters; }
};

class TCtrlPotSourceTree : public TEditControllerMPBOBase {
 public:
  TCtrlPotSourceTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // Frees the nodes and leaves the application's broadcast.
  ~TCtrlPotSourceTree() override;

  // The browser opens for the owner's pot ID; only in edit mode or while off.
  void Setup(Mpd_ns::IMPObject* owner, const TPotLinkSource& linkSource, Mpd_ns::IPotID* current);

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  bool GetContextFromMaster(TQRBEditControllerBase* remote, Bo_ns::IBlockObject*& out) override;
  std::wstring GetCaption() override { return L"Potentiometers/Encoders"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Selects nothing after a context change.
  bool DoAutoSelect() { return true; }
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  void DoCreateActions() override;
  // A double click on a row (argument not -1) assigns.
  void DoElementDblClick(std::int32_t argument);
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The nodes leave the lists and are freed once the lists are filled again.
  void ClearList(Bo_ns::TObjectsList* list) override;
  void UpdateObjectsList() override;
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypePotSourceTree); }

  // The handler of "Assign".
  void AssignPot(TQRBECAction* sender);
  // Selects the node of the current pot ID while auto-follow is on.
  void AutoFollow();

  Mpd_ns::IMPObject* GetOwner() const { return owner_; }
  Mpd_ns::IPotID* GetCurrentPotID() const { return current_; }
  const TPotLinkSource& GetLinkSource() const { return linkSource_; }
  TQRBEditControllerBase* GetSendingController() const { return sender_; }
  const std::wstring& GetDropProperty() const { return dropProperty_; }
  bool GetAutoFollow() const { return autoFollow_; }
  void SetAutoFollow(bool on) { autoFollow_ = on; }
  // Whether the root shows the devices (the owner belongs to no device).
  bool RootShowsDevices() const { return rootShowsDevices_; }

 private:
  struct TGroupEntry {
    std::uint32_t kind;
    const wchar_t* name;
  };

  TPotNodeInfo* AddNode(Bo_ns::TObjectsList* list, std::uint32_t kind, const std::wstring& name,
                        Bo_ns::IBlockObject* object, Mpd_ns::TPotID* pot);
  void CollectPotIDs(Bo_ns::TListObject* parent, Bo_ns::TObjectsList* list, std::uint16_t level);
  Mpd_ns::IBaseDevice* DeviceOfNode(TPotNodeInfo* parent);
  void AddDeviceNodes(Bo_ns::TObjectsList* list, TPotNodeInfo* parent);
  void AddMixers(Bo_ns::TObjectsList* list, TPotNodeInfo* parent);
  void AddMixerNodes(Bo_ns::TObjectsList* list, TPotNodeInfo* parent);
  void AddPots(Bo_ns::TObjectsList* list, TPotNodeInfo* parent, TPotFilter types,
               std::uint32_t mixerID);
  void AddGlobalPots(Bo_ns::TObjectsList* list, TPotNodeInfo* parent, TPotFilter types);
  void AddPotNodes(Bo_ns::TObjectsList* list, TPotNodeInfo* parent, TPotFilter types,
                   std::uint8_t deviceNumber, std::uint32_t mixerID);
  Bo_ns::IBlockObject* OwnerContext();
  void ReleaseDispatching();

  Mpd_ns::IMPObject* owner_ = nullptr;
  TPotLinkSource linkSource_;
  Mpd_ns::IPotID* current_ = nullptr;
  bool rootShowsDevices_ = true;
  TQRBEditControllerBase* sender_ = nullptr;
  std::wstring dropProperty_;
  bool autoFollow_ = true;
  std::uintptr_t dispatchWindow_ = 0;
  // The nodes of the lists last cleared, kept while the selection finds their successors.
  std::vector<std::unique_ptr<TPotNodeInfo>> retired_;
};

}  // namespace Qrbobjedit
