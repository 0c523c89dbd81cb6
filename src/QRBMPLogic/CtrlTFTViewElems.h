#pragma once
// TEditControllerTFTViewElems: the elements of one TFT view, shown in the TFT view designer. It
// removes, cuts, copies and pastes elements within the view's limit, reorders them, fits them to
// their container type, zooms the designer, switches it to the click-order mode and opens the
// view an element links to. In the designer it places new elements, moves and resizes elements
// by mouse and arrow keys, takes logic signals and key functions dropped from other controls and
// selects the neighbour of an element in an arrow's direction. Logic source trees ask it for the
// destination logic ID of the view's intention.
#include <cstdint>
#include <memory>
#include <string>

#include "Components/Controls/QRBVisualizers/TFTDesignerIntf.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/LogicTreeDest.h"

namespace Mpd_ns {
class ITFTControl;
class ITFTView;
class TLogicID;
class TTFTElementTypeDef;
class TBUnitItemIdent;
struct TTFTRect;
}  // namespace Mpd_ns

namespace Qrbobjedit {

class TQRBTFTCtrlDragObject;

inline constexpr std::uint32_t kCtrlTypeTFTViewElems = 0x1120025;
// The messages of the controller's own window.
inline constexpr std::uint32_t kMsgTFTElemsReorder = 1335;
inline constexpr std::uint32_t kMsgTFTElemsFit = 1337;
inline constexpr std::uint32_t kMsgTFTElemsOpenLinkedView = 1338;
// The application selects the object of a TUID (wParam; lParam 1: the application deletes it).
inline constexpr std::uint32_t kMsgSelectObjectOfUID = 1080;
// Arrow keys, the system's key codes.
inline constexpr std::uint16_t kTFTKeyLeft = 37;
inline constexpr std::uint16_t kTFTKeyUp = 38;
inline constexpr std::uint16_t kTFTKeyRight = 39;
inline constexpr std::uint16_t kTFTKeyDown = 40;

// Enters the class in the controller factory's table.
bool RegisterTFTViewElemsController();

class TEditControllerTFTViewElems : public TEditControllerMPBOBase,
                                    public IQRBLogicTreeDest,
                                    public IEditControllerTFTViewElems {
 public:
  TEditControllerTFTViewElems(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerTFTViewElems() override;

  void* GetInterface(const Platform::Guid& id) override;
  std::wstring GetElementTypeName() override { return L"TFT View Element"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // An element is replaced by its edit object; anything else gives none.
  bool ContainsObject(Bo_ns::IQRBEditObject*& object);
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender, std::uint32_t actionID,
                             std::uint32_t state, TQRBEditCtrlDragObject* parameters) override;
  // Only elements, from a view of the same type, the same intention, or a free view into a
  // central view.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  // The clipboard's objects, highest index in their view first.
  bool GetSortedClipboardObjects(Bo_ns::TObjectsList& list);
  void DoReplaceReferences(Bo_ns::IQRBEditObject* source, Bo_ns::IQRBEditObject* copy) override;
  void DoCreateActions() override;
  Bo_ns::IBBaseContainer* GetSortableContainer(std::int32_t level) override;
  // "CONTAINERSIZEINFO": the container type's "%u x %u", "-" without one.
  std::wstring GetElementPropertyText(std::uint32_t index, const std::wstring& name) override;
  // 4 pastes in the sorted order, 103 reorders, 104 fits to the container type, 105 switches the
  // click order.
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled, bool& refresh) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // A new element of the designer's drag, of an "ElemType" with its rectangle, or of a paste.
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  Bo_ns::IBOBaseVector* GetContextVector() override;
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeTFTViewElems); }

  // IQRBLogicTreeDest: a logic ID made for the view's intention, owned by the view.
  Mpd_ns::ILogicID* GetLogicID() override;
  void ReleaseLogicID();

  // The designer's drag.
  bool CanStartDragTFT();
  void OnDragOverTFT(TQRBEditCtrlDragObject* parameters);
  void OnDragDropTFT(TQRBEditCtrlDragObject* parameters);
  // Arrow keys: Ctrl moves, Shift resizes, alone selects the neighbour in the direction.
  bool MoveSelectedElements(std::uint16_t key) override;
  bool ResizeSelectedElements(std::uint16_t key) override;
  bool SelectElementInDirection(std::uint16_t key);
  // Appends each element type of the selection once; answers how many it appended.
  std::uint32_t GetSelectedElementTypes(Bo_ns::TObjectsList* list);

  // IEditControllerTFTViewElems
  bool SelectNeighbourElement(std::uint16_t key) override { return SelectElementInDirection(key); }
  void DoTFTDragOver(TQRBEditCtrlDragObject* drag) override { OnDragOverTFT(drag); }
  void DoTFTDragDrop(TQRBEditCtrlDragObject* drag) override { OnDragDropTFT(drag); }

  // The designer control the zoom and click-order actions act on; not owned.
  void SetDesignerControl(ITFTConfigCtrl* control) { designer_ = control; }
  ITFTConfigCtrl* GetDesignerControl() const { return designer_; }
  Mpd_ns::ITFTView* GetView() const { return view_; }
  std::uint32_t GetElementLimit() const { return limit_; }
  bool GetClickOrder() const { return clickOrder_; }

 private:
  std::uint32_t ElementCount() const;
  bool IsReadOnly();
  // Moves every selected element by (dx, dy) on the side the mode names (7 move, 8 resize).
  bool StepSelectedElements(std::uint16_t key, std::int32_t mode);
  bool ApplyDrag(TQRBTFTCtrlDragObject* drag, bool resize);
  bool PasteSorted(TQRBEditCtrlDragObject* parameters);
  // The element type of an entry of "MP5_TFT_CONTROLTYPE", as the designer's definition.
  Bo_ns::IBlockObject* ControlTypeEntry(std::uint32_t entry, std::uint32_t& width, std::uint32_t& height);
  // The element type that a drag from the list of element types carries, with its number and
  // default size; null for any other drag.
  Bo_ns::IBlockObject* DraggedElementType(TQRBEditCtrlDragObject* drag, std::uint32_t& number, std::uint32_t& width,
                                          std::uint32_t& height);
  Mpd_ns::ITFTControl* ElementAt(std::int32_t x, std::int32_t y);
  void SelectOnly(Mpd_ns::ITFTControl* element);

  Mpd_ns::ITFTView* view_ = nullptr;
  Bo_ns::IBOBaseVector* elements_ = nullptr;
  std::uint32_t limit_ = 0;
  bool clickOrder_ = false;
  Mpd_ns::TLogicID* destination_ = nullptr;
  std::uint8_t destinationIntention_ = 255;
  ITFTConfigCtrl* designer_ = nullptr;
  // The definitions of the types that drops from other controls insert, by entry.
  std::unique_ptr<Mpd_ns::TTFTElementTypeDef> dropTypes_[3];
  std::unique_ptr<Mpd_ns::TTFTElementTypeDef> draggedType_;
  // The key ident of the last key function dropped, handed to the key controller as the hit.
  std::unique_ptr<Mpd_ns::TBUnitItemIdent> droppedKey_;
};

}  // namespace Qrbobjedit
