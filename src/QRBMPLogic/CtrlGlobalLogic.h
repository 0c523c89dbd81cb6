#pragma once
// TEditControllerGlobalLogic: the fixed table of the 200 global logics of the project, one row
// per number whether or not the global data holds a logic for it. Selecting an empty row makes
// its logic and leaving it while it has no label, source or tag deletes it again, neither of
// them an undo step; a label or a source set on the selected rows is one step each.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlGlobalControls.h"

namespace Mpd_ns {
class ILogicID;
}

namespace Qrbobjedit {

class IQRBLogicSourcePicker;

inline constexpr std::uint32_t kCtrlTypeGlobalLogic = 0x1120033;
inline constexpr std::uint32_t kGlobalLogicCount = 200;

class TEditControllerGlobalLogic : public TEditControllerGlobalSlots {
 public:
  TEditControllerGlobalLogic(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // Tells the logic source window to let go first when it was opened.
  ~TEditControllerGlobalLogic() override;

  std::wstring GetCaption() override { return L"Global Logics"; }
  std::wstring GetElementTypeName() override { return L"Global Logic"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Columns: the number, the label, the display name of "Source" with both prefixes.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  // Switched off: the selection is cleared with notification, which removes the empty logics.
  void DoEditModeChange(std::uint8_t& newMode, std::uint8_t oldMode) override;
  // A label edit (action 8) sets the label of the selected rows.
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  // The global logics vector: what the undo-recorded actions save.
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID) override;
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return CanAcceptDrop(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return HandleDrop(drag); }
  bool DoElementDblClick(std::int32_t index, std::int32_t column);
  // The list's double click.
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override {
    DoElementDblClick(flatIndex, column);
  }
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeGlobalLogic); }

  // The label of every selected row (an empty logic left without label removed in the same
  // step "Set Global Logic label"); whether anything changed.
  bool RenameSelection(const std::wstring& label);
  // The "Source" of every selected row, one step "Set Global Logic Source".
  bool SetSource(Mpd_ns::ILogicID* id);
  // The logic source window on the first selected row's "Source", shown as a popup.
  void OnSelectSource(TQRBECAction* sender);
  // The global logic of the number, else its placeholder.
  Bo_ns::IBlockObject* FindGlobalLogic(std::uint32_t number) { return GetObjectOfNumber(number); }
  IQRBLogicSourcePicker* GetLogicSourceWindow() const { return logicFrame_; }
  void* GetSourceLinkField() const { return sourceField_; }

 protected:
  Bo_ns::IBOBaseVector* StoredVector() override;
  std::uint32_t NumberRange() override { return kGlobalLogicCount; }
  Mpd_ns::TMPObjectVec* MakePlaceholders() override { return nullptr; }
  Bo_ns::IBlockObject* MakeStored(std::uint32_t number) override;
  bool IsUnused(std::uint32_t number) override;
  // A window opened on the logic's "Source" lets go before the logic goes.
  bool DeleteStored(std::uint32_t number) override;
  const wchar_t* AddCaption() const override { return L"Add Global Logic"; }
  bool RecordsSlotSteps() const override { return false; }
  bool RunAction100(TQRBEditCtrlDragObject* parameters) override;
  bool OtherAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                   bool& refresh) override;

 private:
  // Sets each selected row through the setter in one step; empty logics left are deleted.
  template <typename Setter>
  bool ChangeSelectedRows(const wchar_t* caption, Setter set);
  // The row a drag names: its hit row, or the first selected row whose "Source" the logic
  // source window names by address.
  Bo_ns::IQRBEditObject* HitRowOf(TQRBEditCtrlDragObject* drag);
  void ReleaseSourceWindowFor(Mpd_ns::ILogicID* source);

  IQRBLogicSourcePicker* logicFrame_ = nullptr;
  void* sourceField_ = nullptr;
  bool windowOpened_ = false;
};

}  // namespace Qrbobjedit
