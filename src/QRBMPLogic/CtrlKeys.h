#pragma once
// TEditControllerKeys: the keys of one key carrier that its remote controller shows selected
// (the keys of a unit, the key elements of a TFT view or the carriers of virtual keys). Listing
// a selected key position that has no key yet makes the key; when the selection moves on, the
// keys left behind are deleted again where the carrier allows it, so that only keys someone
// set up stay. While it edits keys it tells the application window, so that other windows can
// follow. Its rows are shown by the remote controller's view and the key property editors.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IKeyCarrier;
}

namespace Qrbobjedit {

// Enters the class in the controller factory's table.
bool RegisterKeysController();

inline constexpr std::uint32_t kCtrlTypeKeys = 0x112006A;
inline constexpr std::uint32_t kCtrlTypeIOUnitTree = 0x1120058;
inline constexpr std::uint32_t kCtrlTypeConsoleUnit = 0x112004F;
// To the application window: key editing starts (wParam 1) or stops (2), lParam the controller.
inline constexpr std::uint32_t QRB_WM_MP5APP_KEY_EC_EDIT_EVENT = 1329;
inline constexpr std::uint32_t eke_KeyEdit_Start = 1;
inline constexpr std::uint32_t eke_KeyEdit_Stop = 2;
// To the key controller's own window: announce the key editing again.
inline constexpr std::uint32_t kMsgKeyEditReannounce = 1330;
// To the key controller's own window: delete the keys left behind by the last context changes.
inline constexpr std::uint32_t kMsgKeysDeleteLeftBehind = 1331;
// To the remote controller's window: which key carrier it shows (wParam a TKeyCarrierRequest).
inline constexpr std::uint32_t kMsgKeyCarrierRequest = 1332;

struct TKeyCarrierRequest {
  TQRBEditControllerBase* asking = nullptr;
  Mpd_ns::IKeyCarrier* carrier = nullptr;
};

// The key-carrier type: 0 for a carrier that does not hold the keys itself, so that the
// controller that shows it must be asked for the real one.
std::uint8_t GetKeyCarrierType(Mpd_ns::IKeyCarrier* carrier);
// The carrier whose keys the remote controller shows; null when none.
Mpd_ns::IKeyCarrier* GetKeyCarrierContextFromEC(TQRBEditControllerBase* remote,
                                                TQRBEditControllerBase* asking);
// Appends one value entry (the key ID) per key the remote controller has selected.
void ECKeys_FilterKeys(TQRBEditControllerBase* remote, Bo_ns::TObjectsList* keys);

class TEditControllerKeys : public TEditControllerMPBOBase {
 public:
  TEditControllerKeys(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerKeys() override;

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override { return L"KeyFunctions"; }
  std::wstring GetElementTypeName() override { return L"KeyFunctions"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Sleeps while the unit controllers change a unit's mode or type.
  bool HibernatesOnActionState(std::uint32_t actionID, std::uint32_t state,
                               TQRBEditControllerBase* actionController) override;
  std::wstring GetElementPropertyText(std::uint32_t index, const std::wstring& name) override;
  // A key's row reads as its name: its label, or its type and number.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // A key's new name is its label text: the key type's "LABEL" where it has one, else "Label".
  bool SetElementLabel(Bo_ns::IQRBEditObject* element, const std::wstring& text) override;
  // A listed key is its own object: its entry's value is its number, no object of the context.
  Bo_ns::IBlockObject* GetElementObject(Bo_ns::IQRBEditObject* element, std::uint32_t actionID) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // Entering cmEdit from off (a frame enabled again, e.g. after an undo) starts the key edit:
  // the context was set while the mode was still restoring, which sends nothing.
  void DoEditModeChange(std::uint8_t& newMode, std::uint8_t oldMode) override;
  bool GetContextFromMaster(TQRBEditControllerBase* remote, Bo_ns::IBlockObject*& out) override;
  void DoAfterContextChanged(TQRBEditControllerBase* remote) override;
  bool DeleteElementFromContext(TListObjectInfo& entry) override;
  // Delete (7) removes the parameters' keys from their carriers; with "Makedefault" set a key
  // of its own returns to the carrier's default instead.
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  // Action 100: the one source, an item-ID provider of a key function, set on every hit key or
  // key position (a missing key is made); true when any hit changed. In check mode true only
  // when every hit would take the function, and nothing changes.
  bool SetKeyFunction(TQRBEditCtrlDragObject* parameters, bool check);
  // The drag-over check of a key function: sets the drag's action to 100 and its accept flag.
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  // Executes action 100 with the drag as parameters.
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  void DoCreateActions() override;
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeKeys); }

  Mpd_ns::IKeyCarrier* GetKeyCarrier() const { return carrier_; }
  const Bo_ns::TObjectsList& GetKeyList() const { return keys_; }

 private:
  void SendKeyEditEvent(std::uint32_t kind);
  bool DeleteKeys(TQRBEditCtrlDragObject* parameters);
  // Actions 101 to 107 on every source key.
  bool RunKeyEntryAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);
  bool MakeKeysIndependent(TQRBEditCtrlDragObject* parameters);
  bool MakeKeysDefault(TQRBEditCtrlDragObject* parameters);
  // Deletes the keys queued as left behind that are still there, unlisted and not set up.
  void DeleteLeftBehindKeys();

  struct TLeftBehindKeys;

  Mpd_ns::IKeyCarrier* carrier_ = nullptr;
  Bo_ns::TObjectsList keys_;
  Mpd_ns::IKeyCarrier* previousCarrier_ = nullptr;
  Bo_ns::TObjectsList previousKeys_;
  // The keys left behind, by their carrier's UID and their number, until the posted
  // kMsgKeysDeleteLeftBehind deletes them.
  std::unique_ptr<TLeftBehindKeys> leftBehind_;
};

}  // namespace Qrbobjedit
