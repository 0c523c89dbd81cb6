#pragma once
// TEditControllerVirtualKey: the virtual keys of one mixer, each a carrier of one key in the
// device's vector of virtual-key carriers, as the mixer's key-carrier collection presents them.
// It adds a carrier after asking the device for a free logic address and within the device's
// limit, removes, cuts, copies and pastes them, and refreshes a carrier's row when the key
// controller behind it gives its key a function or a label.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAllocProvider;
class IKeyCarrier;
class IKeyCarrierCollector;
}  // namespace Mpd_ns

namespace Qrbobjedit {

// Enters the class in the controller factory's table.
bool RegisterVirtualKeyController();

inline constexpr std::uint32_t kCtrlTypeVirtualKey = 0x1120048;
// "This object cannot be inserted. There are no more logic addresses available."
inline constexpr std::uint32_t kMsgVirtualKeyNoLogicAddress = 553779237;

// The mixer's key-carrier collection that lists an object: a collection itself, or the
// collection of the mixer of a virtual-key carrier or of a key on one; null for anything else.
Bo_ns::IBlockObject* VirtualKeysContextOf(Bo_ns::IBlockObject* object);

class TEditControllerVirtualKey : public TEditControllerMPBOBase {
 public:
  TEditControllerVirtualKey(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerVirtualKey() override;

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Virtual Key"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Maps the object to the carrier row that stands for it: a virtual-key carrier of the
  // collection, or a key on one, becomes the carrier's block object; anything else none.
  bool ContainsObject(Bo_ns::IBlockObject*& object);
  // A key controller's finished function or label edit refreshes the rows of the carriers of
  // the keys it changed; other controllers' states are not passed on.
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  // Column 0 the carrier's ID, column 1 its name.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Keys, key elements of TFT views and virtual-key carriers, when the device has room for
  // their ID ranges.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  // The handler of "Add": the logic-address check, then Add.
  void OnAdd(TQRBECAction* sender);
  void InitOptions() override {}
  bool InitContext(TQRBEditControllerBase* remote) override;
  // A new carrier of the collection, in the collection's mixer.
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  // Removes the carrier from the device's vector; the vector is saved for the undo step.
  bool DeleteElementFromContext(TListObjectInfo& entry) override;
  Bo_ns::IBOBaseVector* GetContextVector() override;
  // The model saves what Add changes; Delete saves the vector itself.
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t) override { return nullptr; }
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeVirtualKey); }

  Mpd_ns::IKeyCarrierCollector* GetCollection() const { return collection_; }
  std::uint32_t GetMaximum() const { return maximum_; }

 protected:
  // The allocation provider the address check asks: the device's.
  virtual Mpd_ns::IAllocProvider* FindAllocProvider();
  // Queues the rows (flat indices) for the view's refresh.
  virtual void RefreshRows(const TECIndexSet& rows) { RequestGUIUpdate(rows); }

 private:
  std::uint32_t CarrierCount();
  // The carrier of the collection that holds the key; null when none does.
  Mpd_ns::IKeyCarrier* CarrierOfKey(Bo_ns::IQRBEditObject* element);

  Mpd_ns::IKeyCarrierCollector* collection_ = nullptr;
  std::uint32_t maximum_ = 0;
};

}  // namespace Qrbobjedit
