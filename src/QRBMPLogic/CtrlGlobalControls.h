#pragma once
// The global control lists: every number of the global pots (1 .. "GLOBAL_POT_COUNT") and of
// the global labels (1 .. 500) is a row. A number the global data holds no object for shows a
// placeholder the controller keeps; selecting its row makes the stored object in one undo step,
// and leaving a row whose object the global data finds unused deletes it again, so that only
// numbers in use are stored. The placeholders are never children of the project.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/LogicTreeDest.h"

namespace Mpd_ns {
class IGlobalData;
class IPotID;
class TMPObjectVec;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeGlobalPot = 0x112003B;
inline constexpr std::uint32_t kCtrlTypeGlobalLabel = 0x112007A;
// To the application window: choose the "SourcePot" of a global pot (wParam the action's
// parameters, lParam the pot's current "SourcePot"), and a global-pot controller going (wParam
// a TGlobalPotRelease, the source windows' release record naming the controller, lParam 3, the
// pot window's kind).
inline constexpr std::uint32_t kMsgGlobalPotChooseSource = 1140;
inline constexpr std::uint32_t kMsgGlobalPotReleased = kMsgReleaseSourceWindow;
inline constexpr std::uint32_t kGlobalLabelCount = 500;

using TGlobalPotRelease = TSourceWindowRelease;

// Enters the global-pot class in the controller factory's table (the label controller is
// built by its frames).
bool RegisterGlobalPotController();

// The pattern both lists share: one row per number, placeholders, made on selection, removed
// when left unused.
class TEditControllerGlobalSlots : public TEditControllerMPBOBase {
 public:
  TEditControllerGlobalSlots(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerGlobalSlots() override;

  // The open project's global data; false without a project.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  // A placeholder row selected: the stored object of its number is made and takes its row.
  bool DoCanSelect(Bo_ns::IQRBEditObject*& element) override;
  // A stored row left while the global data finds it unused: deleted through action 7.
  bool DoDeselectElement(Bo_ns::IQRBEditObject*& element) override;
  void DoEditModeChange(std::uint8_t& newMode, std::uint8_t oldMode) override;
  // No row is chosen by itself: a chosen placeholder makes a stored object.
  void InitOptions() override;
  // The refresh queued after a placeholder's row took its stored object.
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;

  Mpd_ns::IGlobalData* GetGlobalData() const { return global_; }
  // The number of rows: 0 without global data.
  std::uint32_t GetRowCount() const;
  // The stored object of the number, else its placeholder; null beyond the range.
  Bo_ns::IBlockObject* GetObjectOfNumber(std::uint32_t number);
  bool IsStored(Bo_ns::IQRBEditObject* element);
  Mpd_ns::TMPObjectVec* GetPlaceholders() const { return placeholders_.get(); }

 protected:
  // The stored objects' vector of the global data.
  virtual Bo_ns::IBOBaseVector* StoredVector() = 0;
  virtual std::uint32_t NumberRange() = 0;
  // A new placeholder vector for the context; null keeps the one there is.
  virtual Mpd_ns::TMPObjectVec* MakePlaceholders() = 0;
  // The global data's operations by number.
  virtual Bo_ns::IBlockObject* MakeStored(std::uint32_t number) = 0;
  virtual bool IsUnused(std::uint32_t number) = 0;
  virtual bool DeleteStored(std::uint32_t number) = 0;
  virtual const wchar_t* AddCaption() const = 0;
  // Whether making an object on selection and deleting it on leaving are undo steps.
  virtual bool RecordsSlotSteps() const { return true; }
  // Action 100.
  virtual bool RunAction100(TQRBEditCtrlDragObject* parameters) = 0;
  // Other actions than 7 and 100; the pot controller leaves them to the base's second chance.
  virtual bool OtherAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                           bool& handled, bool& refresh) = 0;
  // Action 7: the stored source objects deleted, their rows given back to their placeholders.
  bool DeleteObjects(TQRBEditCtrlDragObject* parameters);
  Bo_ns::IUndoManager* FindUndo();

  std::unique_ptr<Mpd_ns::TMPObjectVec> placeholders_;

 private:
  std::int32_t RowOf(Bo_ns::IQRBEditObject* element);
  Bo_ns::TListObject EntryOfNumber(std::uint32_t number);

  Mpd_ns::IGlobalData* global_ = nullptr;
  Bo_ns::IBOBaseVector* stored_ = nullptr;
};

class TEditControllerGlobalPot : public TEditControllerGlobalSlots {
 public:
  TEditControllerGlobalPot(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // Tells the application window first (1141, lParam 3).
  ~TEditControllerGlobalPot() override;

  std::wstring GetCaption() override { return L"Global Potentiometer"; }
  std::wstring GetElementTypeName() override { return L"Global Pot."; }
  // Columns: the number, the caption, the valid "SourcePot" of a stored pot.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Action 100 with "DropProperty" "SourcePot", when enabled.
  void OnElementDblClick(Bo_ns::IQRBEditObject* element);
  // Exactly one pot ID dragged onto exactly one row.
  bool CheckDragAccept(TQRBEditCtrlDragObject* drag);
  // The hit row selected and a copy of the dragged pot ID written to its "SourcePot" (one
  // undoable set-property action); false when the drag is not accepted.
  bool DoDropObject(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override;
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override;
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override;
  // The global pots vector: what every undo-recorded action saves.
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeGlobalPot); }

  // The one pot ID a drag carries (a pot browser node's or a bare ID); null otherwise.
  static Mpd_ns::IPotID* DraggedPotID(TQRBEditCtrlDragObject* drag);

 protected:
  Bo_ns::IBOBaseVector* StoredVector() override;
  std::uint32_t NumberRange() override;
  Mpd_ns::TMPObjectVec* MakePlaceholders() override { return nullptr; }
  Bo_ns::IBlockObject* MakeStored(std::uint32_t number) override;
  bool IsUnused(std::uint32_t number) override;
  bool DeleteStored(std::uint32_t number) override;
  const wchar_t* AddCaption() const override { return L"Add Global Potentiometer"; }
  bool RunAction100(TQRBEditCtrlDragObject* parameters) override;
  bool OtherAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                   bool& refresh) override;
};

class TEditControllerGlobalLabel : public TEditControllerGlobalSlots {
 public:
  TEditControllerGlobalLabel(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerGlobalLabel() override;

  std::wstring GetCaption() override { return L"Global Labels"; }
  std::wstring GetElementTypeName() override { return L"Global Label."; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Columns: the number, "Name", "Value", "MasterDevice", the labels of its users.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeGlobalLabel); }

 protected:
  Bo_ns::IBOBaseVector* StoredVector() override;
  std::uint32_t NumberRange() override { return kGlobalLabelCount; }
  Mpd_ns::TMPObjectVec* MakePlaceholders() override;
  Bo_ns::IBlockObject* MakeStored(std::uint32_t number) override;
  bool IsUnused(std::uint32_t number) override;
  bool DeleteStored(std::uint32_t number) override;
  const wchar_t* AddCaption() const override { return L"Add Global Label"; }
  // Clears "Name", "Value", "MasterDevice" and the users of the source labels, then deletes
  // them through action 7 keeping the rows selected.
  bool RunAction100(TQRBEditCtrlDragObject* parameters) override;
  bool OtherAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                   bool& refresh) override;
};

}  // namespace Qrbobjedit
