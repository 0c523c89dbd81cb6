#pragma once
// TCtrlKeyFunctionTree: the tree of the key-function browser. While a key controller edits the
// keys of a carrier, the tree lists the key-function catalogue below the top-level group that
// fits the carrier, hides the functions the key does not accept, selects the key's present
// function and, on "Select", assigns the chosen function to the keys selected in the key
// controller (its context master). The catalogue's loading and clearing put it to sleep and
// wake it again; the key controller's edit start and stop make and drop it as context master.
//
// The nodes are the catalogue's own: the tree lets go of them before the catalogue is read
// again. Qt-free; its frame is the GUI side's.
#include <cstdint>
#include <functional>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IKey;
class IKeyCarrier;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeKeyFunctionTree = 0x112006B;
inline constexpr std::uint32_t kKFTreeActionDrag = 54;
inline constexpr std::uint32_t kKFTreeActionSelect = 100;
inline constexpr std::uint32_t kKFTreeActionReload = 110;
// The application's messages the tree listens to: catalogue events and key edit start and stop.
inline constexpr std::uint32_t kMsgKeyFunctionCatalogue = 1328;

// The types that choose the catalogue's root: the carrier type (1 central list, 2 channel list,
// 3 a carrier that leaves the type to its key) and the key type (the carrier's panel type).
struct TKFContextTypes {
  std::int32_t CarrierType = 0;
  std::uint16_t KeyType = 0;
};

class TCtrlKeyFunctionTree : public TEditControllerMPBOBase {
 public:
  TCtrlKeyFunctionTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // Leaves the application's messages.
  ~TCtrlKeyFunctionTree() override;

  std::uint32_t GetControllerTypeID() override { return kCtrlTypeKeyFunctionTree; }
  std::wstring GetCaption() override { return L"Key Functions"; }

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // The key's present function, found in the flat list, when it lies below the listed root.
  bool GetSavedSelection(TECIndexSet& indices) override;
  // The two placeholder lines where nothing can be listed.
  void AddExtraMarks(Bo_ns::TObjectsList* list, TECIndexSet& marks) override;
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  bool CanExpandElement(Bo_ns::IQRBEditObject*) override { return true; }
  void DoCreateActions() override;
  // Sleeps while a unit controller changes a unit's mode or type (actions 109 and 113).
  bool HibernatesOnActionState(std::uint32_t actionID, std::uint32_t state,
                               TQRBEditControllerBase* actionController) override;
  // "Select": the chosen function to the keys selected in the context master.
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override;
  // Every source entry holding a catalogue node holds the node's item-ID provider instead.
  void InitDragObject(TQRBEditCtrlDragObject* drag);
  void DoOnDragStart(TQRBEditCtrlDragObject* drag) override { InitDragObject(drag); }
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool GetContextFromMaster(TQRBEditControllerBase* remote, Bo_ns::IBlockObject*& out) override;
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override;
  // The catalogue's nodes may go while the tree sleeps: it lets go of them.
  void DoHibernate() override;

  // ---- carrier and tree mode
  // False when equal to the present mode.
  bool SetTreeMode(std::int32_t value);
  // Without a mode of its own, the key's carrier type becomes the mode.
  std::int32_t GetTreeMode();
  void ApplyTreeMode(TKFContextTypes& types);
  std::int32_t GetCarrierType();
  // The carrier type the catalogue implies for the key's function; 0 when none.
  std::int32_t GetImpliedCarrierType();
  Mpd_ns::IKey* GetKey() const { return FKey; }
  Mpd_ns::IKeyCarrier* GetKeyCarrier() const { return FKeyCarrier; }
  std::int32_t GetRootIndex() const { return FRootIndex; }
  const TKFContextTypes& GetContextTypes() const { return FContextTypes; }

  // Fired when a key edit starts, with the tree as sender.
  std::function<void(TCtrlKeyFunctionTree*)> OnKeyEditStart;

 private:
  void ReleaseDispatching();

  TKFContextTypes FContextTypes;
  Mpd_ns::IKeyCarrier* FKeyCarrier = nullptr;
  Mpd_ns::IKey* FKey = nullptr;
  std::int32_t FRootIndex = -1;
  std::int32_t FTreeMode = 0;
  std::uintptr_t dispatchWindow_ = 0;
};

}  // namespace Qrbobjedit
