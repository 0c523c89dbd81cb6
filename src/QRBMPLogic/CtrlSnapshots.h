#pragma once
// The controllers of channel and mixer snapshots:
// - TEditControllerChSnap: the project's channel snapshot types (the global data's list), within
//   "RESOURCE.MAX_CHANNEL_SETUP_TYPES"; the built-in type 1 is never removed; 201 sets a type's
//   user groups.
// - TEditControllerChSnapPos: a device's storage positions as a check list, ticked where the
//   chosen type may be stored.
// - TEditControllerChMapping: the device's mixer snapshot channels against its mixers, the label
//   and the mapped fader channels edited in the cells.
// - TEditControllerMxSnap: a device's mixer snapshots with their "AuthGroup" and "LoadableTo".
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Components/Controls/QRBObjectEditor/VSTInplaceEdit.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IBaseDevice;
class IGlobalData;
class TMPObjectVec;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeChSnap = 0x112003C;
inline constexpr std::uint32_t kCtrlTypeChSnapPos = 0x112003D;
inline constexpr std::uint32_t kCtrlTypeChMapping = 0x112003E;
inline constexpr std::uint32_t kCtrlTypeMxSnap = 0x112003F;
// Sets or clears a mixer of the selected snapshots' "LoadableTo".
inline constexpr std::uint32_t kActionSetLoadableTo = 226;
// The most characters of a snapshot channel's label.
inline constexpr std::int32_t kSnapshotChannelLabelLength = 16;

// Enters the four classes in the controller factory's table.
bool RegisterSnapshotControllers();

class TEditControllerChSnap : public TEditControllerMPBOBase {
 public:
  TEditControllerChSnap(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerChSnap() override;

  // A device or the global data gives the global data's snapshot types.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Ch Snapshot Type"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the row number, column 1 the type's caption.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Only snapshot types.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  // Add, Remove, Cut (made, never enabled), Copy and Paste.
  void DoCreateActions() override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The lowest free ID from 2 on: ID 1 stays the built-in type's.
  std::uint32_t GetNewElementID();
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeChSnap); }

  // 201 sets or clears the "Provider"'s group in the selected types' "AuthGroup".
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;

  Bo_ns::IBOBaseVector* GetTypeVector() const { return vector_; }
  std::int32_t GetMaxTypes() const { return maxTypes_; }

 private:
  std::uint32_t TypeCount() const;
  std::uint32_t Maximum() const { return maxTypes_ > 0 ? static_cast<std::uint32_t>(maxTypes_) : 0; }

  Mpd_ns::IGlobalData* global_ = nullptr;
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  std::int32_t maxTypes_ = 0;
};

class TEditControllerChSnapPos : public TEditControllerMPBOBase {
 public:
  TEditControllerChSnapPos(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerChSnapPos() override;

  // A device is its own context.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Ch Snapshot Type"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the row number, column 2 the captions of the types that may use the position.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetElementCheckType(Bo_ns::IQRBEditObject*) override { return 2; }
  std::int32_t GetElementCheckState(Bo_ns::IQRBEditObject* element) override;
  void SetElementCheckState(std::int32_t state);
  bool InitContext(TQRBEditControllerBase* remote) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  void DoVisualizerMessage(Platform::WParam wParam) override;
  // The tree's check message names the row whose box was clicked (lParam its index + 1).
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeChSnapPos); }

  // The type whose positions the boxes show and set.
  void SetSnapshotType(std::uint32_t typeID);
  std::uint32_t GetSnapshotType() const { return snapshotType_; }
  // Allows or forbids the selected positions (a box of a row that is not selected: that
  // position alone) for the type, one step "Modify Ch Snapshot Storage Position"; true when any
  // position changed.
  bool SetPositionsAllowed(bool allowed);
  // The row whose box a check message named; -1 when none.
  void SetClickedRow(std::int32_t row) { clickedRow_ = row; }

  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  std::int32_t GetStoragePositions() const { return storagePositions_; }

 protected:
  // The device's "RESOURCE.MAX_CHANNEL_SETUPS".
  virtual std::int32_t ReadStoragePositions(Mpd_ns::IBaseDevice* device);

 private:
  std::unique_ptr<Mpd_ns::TMPObjectVec> rows_;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  std::int32_t storagePositions_ = 0;
  std::uint32_t snapshotType_ = 0;
  std::int32_t clickedRow_ = -1;
};

// The cell editor the mapping asks of the GUI side: a text edit or a drop-down list.
struct TChMappingCellEditor {
  bool list = false;
  std::int32_t maxLength = 0;
  std::wstring text;
  // Caption and fader-channel ID of each entry, "(none)" first with ID 0.
  std::vector<std::pair<std::wstring, std::uint32_t>> items;
  std::int32_t selected = -1;
};

// The widgets of the mapping's cell editors, installed by the GUI side.
class IChMappingEditorGUI {
 public:
  virtual ~IChMappingEditorGUI() = default;
  // A hidden editor parented to the tree, wrapped in the tree's edit link.
  virtual void MakeEditor(VTControls::TVTFilterableStringTree* tree, const TChMappingCellEditor& editor,
                          std::shared_ptr<VTControls::IVTEditLink>& link) = 0;
  // The text of a text edit; false for another control.
  virtual bool EditorText(QWidget* control, std::wstring& text) = 0;
  // The ID of a list's selected entry; false for another control or without a selection.
  virtual bool EditorItem(QWidget* control, std::uint32_t& id) = 0;
};
void SetChMappingEditorGUI(IChMappingEditorGUI* gui);
IChMappingEditorGUI* GetChMappingEditorGUI();

class TEditControllerChMapping : public TEditControllerMPBOBase, public IVSTInplaceEdit {
 public:
  TEditControllerChMapping(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerChMapping() override;

  // A device gives its mixer snapshot channels.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Channel Mapping"; }
  // Column 0 the row number, 1 and -1 the label, c from 2 the fader channel mapped in mixer
  // c - 2: its caption, "(none)" for 0, "(unknown)" for an ID no fader channel has.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void InitOptions() override {}
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeChMapping); }

  // The cell's editor through the installed GUI side; an empty link without one.
  virtual void CreateCellEditor(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element,
                                std::int32_t column, std::shared_ptr<VTControls::IVTEditLink>& link);
  // Every column but 0.
  virtual void CanEditCell(Bo_ns::IQRBEditObject* element, std::int32_t column, bool& mayEdit);
  // Column 1 renames the channel, a mixer's column maps the selected entry's channel.
  virtual void CellEdited(Bo_ns::IQRBEditObject* element, std::int32_t column, QWidget* control);

  // What the cell's editor holds: column 1 the label (at most 16 characters); a mixer's column
  // "(none)" and the mixer's fader channels that no other snapshot channel maps there.
  TChMappingCellEditor DescribeCellEditor(Bo_ns::IQRBEditObject* element, std::int32_t column);
  // One step "Rename MX Snapshot Channel Mapping"; a label over 16 characters is refused.
  bool RenameChannel(Bo_ns::IQRBEditObject* element, const std::wstring& text);
  // Maps the fader channel (value) in the mixer at index: a channel to the edited row alone
  // (the first selected one when no cell is edited), 0 ("(none)") to every selected row; one
  // step "Set MX Snapshot Channel Mapping", nothing written where the value stands already.
  bool SetMapping(std::uint32_t index, std::uint16_t value);

  Bo_ns::IBOBaseVector* GetChannelVector() const { return vector_; }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }

  // IVSTInplaceEdit
  void CreateEditor(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element,
                    std::int32_t column, std::shared_ptr<VTControls::IVTEditLink>& link) override;
  void Editing(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element,
               std::int32_t column, bool& allowed) override;
  void EditChanged(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element,
                   std::int32_t column, QWidget* control) override;

 private:
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  Bo_ns::IQRBEditObject* editedElement_ = nullptr;
};

class TEditControllerMxSnap : public TEditControllerMPBOBase {
 public:
  TEditControllerMxSnap(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerMxSnap() override;

  // A device, or a snapshot's device, gives the device's mixer snapshots.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Mx Snapshot"; }
  // Column 0 the row number, 1 the name, 2 the "AuthGroup" and 3 the "LoadableTo" texts.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void InitOptions() override {}
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeMxSnap); }

  // 201 on "AuthGroup", 226 on "LoadableTo".
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;

  Bo_ns::IBOBaseVector* GetSnapshotVector() const { return vector_; }

 private:
  Bo_ns::IBOBaseVector* vector_ = nullptr;
};

}  // namespace Qrbobjedit
