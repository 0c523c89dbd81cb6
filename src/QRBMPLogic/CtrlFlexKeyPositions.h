#pragma once
// TEditControllerFlexKeyPositions: all flexible key positions of a TFT view in a grid, one row
// per slot (30 for a view of no container type, 10 otherwise). Slots that the view stores show
// its positions, the others placeholders of the controller's own. Selecting a placeholder makes
// the position in the view (an undo step); leaving a position that is bound to no element deletes
// it again, so that the view keeps only the positions in use. Column 1 binds a position to an
// element of the view, column 2 to a button of a view container.
#include <cstdint>
#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/VSTInplaceEdit.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
class TListObject;
class TObjectsList;
}  // namespace Bo_ns
namespace Mpd_ns {
class ITFTControl;
class ITFTView;
class TMPObjectVec;
}  // namespace Mpd_ns

namespace Qrbobjedit {

struct TCellChoiceList;

// The controller's type ID. The frames construct it directly: the controller factory makes no
// controller of this kind.
inline constexpr std::uint32_t kCtrlTypeFlexKeyPositions = 0x112007B;

class TEditControllerFlexKeyPositions : public TEditControllerMPBOBase, public IVSTInplaceEdit {
 public:
  TEditControllerFlexKeyPositions(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerFlexKeyPositions() override;

  // Column 0 the slot number (1 .. n), 1 the bound element, 2 the container button.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Makes the position of a placeholder about to be selected and puts it in the row; refuses
  // only without a view.
  bool CanSelectElement(Bo_ns::IQRBEditObject*& element);
  // Deletes a position left bound to no element and hands back the row's placeholder.
  bool DoDeselectElement(Bo_ns::IQRBEditObject*& element) override;
  // 7 deletes the positions of the source objects; the others as the base.
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  std::wstring GetUndoCaption(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
  // Takes the context as view; a new view gets new placeholders.
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override;
  Mpd_ns::IMPObject* ListObjectToMPObject(const Bo_ns::TListObject* entry) override;
  // The position that owns the element's "TftElemID"; null without that property.
  Mpd_ns::IMPObject* EditObjectToMPObject(Bo_ns::IQRBEditObject* element) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeFlexKeyPositions); }

  // In-place editing of the tree.
  void CreateEditor(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element, std::int32_t column,
                    std::shared_ptr<VTControls::IVTEditLink>& editLink) override;
  void Editing(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element, std::int32_t column,
               bool& allowed) override;
  void EditChanged(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element, std::int32_t column,
                   QWidget* editorControl) override;

  // Column 0 never, column 1 always, column 2 only for a position bound to a view container.
  bool CanEdit(Bo_ns::IQRBEditObject* element, std::int32_t column);
  // The choices of a cell's drop-down list: column 1 the elements "TftElemID" may refer to,
  // column 2 "NONE" and the ten buttons; false for the other columns.
  bool GetCellChoices(Bo_ns::IQRBEditObject* element, std::int32_t column, TCellChoiceList& choices);
  // Applies the chosen value, each an undo step: column 1 binds the element (a position left
  // unbound is deleted), column 2 sets the container button.
  bool SetValue(Bo_ns::IQRBEditObject* element, std::int32_t column, std::int64_t value);

  // Appends one entry per selected row that is bound to an element of the view, with that
  // element; answers how many it appended.
  std::uint32_t GetSelectedTFTElements(Bo_ns::TObjectsList* list);

  Mpd_ns::ITFTView* GetView() const { return view_; }
  // The number of slots of the view: 30 for "viewtype" 255 or none, else 10; 0 without a view.
  std::uint32_t GetSlotCount() const;
  static std::uint32_t SlotCountOf(Mpd_ns::ITFTView* view);
  // The view's position with the ID, else the placeholder; null outside the slots.
  Mpd_ns::IMPObject* GetPositionOfSlot(std::uint32_t slot);

 protected:
  bool DoCanSelect(Bo_ns::IQRBEditObject*& element) override { return CanSelectElement(element); }

 private:
  Bo_ns::IBOBaseVector* ViewPositions() const;
  // True when the element is a position of the view's own (not a placeholder).
  bool IsViewPosition(Bo_ns::IQRBEditObject* element) const;
  // The element that a position's "TftElemID" refers to; null when none.
  Mpd_ns::ITFTControl* BoundElement(Bo_ns::IQRBEditObject* element) const;
  std::int32_t RowOf(Bo_ns::IQRBEditObject* element);
  void RunDelete(Bo_ns::IQRBEditObject* element);
  Bo_ns::IUndoManager* ViewUndo() const;

  std::unique_ptr<Mpd_ns::TMPObjectVec> placeholders_;
  Mpd_ns::ITFTView* view_ = nullptr;
  // Set while the delete deselects rows itself: no automatic deletion then.
  bool deselectingInternally_ = false;
  // The row whose cell editor is about to open.
  Bo_ns::IQRBEditObject* editedElement_ = nullptr;
};

}  // namespace Qrbobjedit
