#pragma once
// TEditControllerOutputFctConds: the conditions of one output function in a grid, the default
// condition (ID 0) first. It adds conditions within the limit (and asks the logic source window
// for the new one's condition at once), removes, cuts, copies and pastes them, sets levels to
// "Off" or 0 dB over the selection as one step, asks the source windows for a cell's logic,
// audio or pot source, and takes sources dropped onto a cell or onto the drop row, which adds
// a condition that takes the dropped source.
// TEditControllerCondListBase holds what it shares with the conditional-source grid of a super
// output function's input.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IOutputFct;
class TAudioID;
class TLogicID;
class TPotID;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeOutputFctConds = 0x112001D;
// The level written by "Off".
inline constexpr std::int8_t kConditionLevelOff = -101;

// Enters the class in the controller factory's table.
bool RegisterOutputFctCondsController();

// The kinds of source a cell takes, by the window that offers them.
enum class TCondSourceKind { none, logic, audio, pot };

class TEditControllerCondListBase : public TEditControllerMPBOBase {
 public:
  TEditControllerCondListBase(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // Tells the three source windows to let go of the controller.
  ~TEditControllerCondListBase() override;

  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  void DoCreateActions() override;
  void InitOptions() override;
  // The elements are numbered from 0 by position instead of sorted.
  void SortByOptions() override;
  // The cell edit of a double click: the pick of the column's property.
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override;
  // Sets the drag's Accept; always answered.
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override;
  // Own rows reorder; a dropped source goes to the target's property.
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override;
  // The base's new condition, which then takes a dropped source.
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  Bo_ns::IBOBaseVector* GetContextVector() override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;

  // The handler of "Add...": Add, then the pick of the new condition's logic condition.
  void OnAdd(TQRBECAction* sender);
  std::int32_t GetMaximum() const { return maximum_; }
  std::uint32_t ConditionCount();
  // The level text: "Off" or "%d dB", then " + " and the pot's name when a pot is set.
  static std::wstring LevelText(std::int32_t level, Mpd_ns::TPotID* pot);

 protected:
  struct TLevelEntry {
    std::uint32_t id;
    const wchar_t* name;
    const wchar_t* caption;
    const wchar_t* property;
    std::int8_t value;
  };
  // The conditions listed, null without a context.
  virtual Bo_ns::IBOBaseVector* Conditions() = 0;
  virtual bool HasOwner() = 0;
  virtual const Bo_ns::TQRBClassID& ElementClass() = 0;
  // The property that a pick action fills and the kind of its source; null when the action
  // picks nothing.
  virtual const wchar_t* PickProperty(std::uint32_t actionID, TCondSourceKind& kind) = 0;
  // The pick action of a double-clicked cell; 0 for none.
  virtual std::uint32_t CellAction(std::int32_t row, std::int32_t column) = 0;
  // The property behind a column (drops and new conditions), null for none.
  virtual const wchar_t* ColumnProperty(std::int32_t column) = 0;
  virtual const TLevelEntry* LevelEntries(std::size_t& count) = 0;
  // "AssignDirect" alone sends a drop to "DropProperty", or only with "DropProperty" too.
  virtual bool DirectNeedsDropProperty() = 0;
  // The property of a new condition that takes a dropped source of the kind, by the drop
  // column where that decides.
  virtual const wchar_t* NewElementProperty(TCondSourceKind kind, std::int32_t column) = 0;
  // Action 107 over the dragged objects or the first selected one.
  virtual bool SetPhase(TQRBEditCtrlDragObject* parameters) = 0;
  // The enabling of the controller's own actions past the shared ones; false when it has none
  // of its own for the id.
  virtual bool OwnEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& enabled) = 0;

  // The cell texts both grids share: "(Default)" on row 0, else the logic condition (its device
  // named when it is another's); the audio source's name; the phase mark.
  std::wstring ConditionText(Bo_ns::IQRBEditObject* element, std::int32_t index, const wchar_t* property);
  static std::wstring SourceText(Bo_ns::IQRBEditObject* element, const wchar_t* property);
  static std::wstring PhaseText(Bo_ns::IQRBEditObject* element, const wchar_t* property);

  bool SelectionHoldsDefault();
  std::int32_t IndexOf(Bo_ns::IQRBEditObject* element);
  bool IsOwnDrag(TQRBEditCtrlDragObject* drag);
  // The source windows' messages: 1128 logic, 1138 audio, 1140 pot.
  bool Pick(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);
  Bo_ns::IQRBEditObject* DropTarget(TQRBEditCtrlDragObject* drag);

  std::int32_t maximum_ = 0;
};

class TEditControllerOutputFctConds : public TEditControllerCondListBase {
 public:
  TEditControllerOutputFctConds(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerOutputFctConds() override;

  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"OF Condition"; }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The master's selected output function as its condition vector.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeOutputFctConds); }

  Mpd_ns::IOutputFct* GetOutputFct() const { return outputFct_; }

 protected:
  Bo_ns::IBOBaseVector* Conditions() override;
  bool HasOwner() override { return outputFct_ != nullptr; }
  const Bo_ns::TQRBClassID& ElementClass() override;
  const wchar_t* PickProperty(std::uint32_t actionID, TCondSourceKind& kind) override;
  std::uint32_t CellAction(std::int32_t row, std::int32_t column) override;
  const wchar_t* ColumnProperty(std::int32_t column) override;
  const TLevelEntry* LevelEntries(std::size_t& count) override;
  bool DirectNeedsDropProperty() override { return true; }
  const wchar_t* NewElementProperty(TCondSourceKind kind, std::int32_t column) override;
  bool SetPhase(TQRBEditCtrlDragObject* parameters) override;
  bool OwnEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& enabled) override;

 private:
  Mpd_ns::IOutputFct* outputFct_ = nullptr;
};

}  // namespace Qrbobjedit
