#pragma once
// TEditControllerDisplay: the one display of a unit that the keys view of the console or unit
// frame shows selected, with the action that gives the unit an own copy of the display
// (independent) or lets the default display apply again. TEditControllerDisplayLine: the lines
// of that display in a grid whose cells "LineMode", "LineParm" and "LineLayer" are edited in
// place with choice lists of the hardware database.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/VSTInplaceEdit.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IDisplay;
class IDisplayLine;
class IIOUnit;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeDisplay = 0x112005D;
inline constexpr std::uint32_t kCtrlTypeDisplayLine = 0x112005E;

// Enter the two classes in the controller factory's table.
bool RegisterDisplayControllers();

class TEditControllerDisplay : public TEditControllerMPBOBase {
 public:
  TEditControllerDisplay(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerDisplay() override;

  std::wstring GetCaption() override { return L"Display"; }
  std::wstring GetElementTypeName() override { return L"Display"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  void InitOptions() override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool GetContextFromMaster(TQRBEditControllerBase* master, Bo_ns::IBlockObject*& out) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeDisplay); }

  // The display frame's check box: ignored while the controller is busy (state flags 0x8030);
  // with a unit runs action 100 and sets the context again.
  void SetDisplayIndependent(bool independent);

  Mpd_ns::IIOUnit* GetUnit() const { return unit_; }
  std::int32_t GetDisplayID() const { return displayID_; }
  // The listed display, null without one.
  Mpd_ns::IDisplay* GetDisplay() const;
  // Whether the unit holds an own copy of the listed display.
  bool IsDisplayIndependent() const;

 private:
  bool SwitchIndependent(TQRBEditCtrlDragObject* parameters);

  Mpd_ns::IIOUnit* unit_ = nullptr;
  std::int32_t displayID_ = -1;
};

class TEditControllerDisplayLine : public TEditControllerMPBOBase, public IVSTInplaceEdit {
 public:
  // The GUI's side of the grid editors: makes the combo box editor of a cell from the entries of
  // the named list, and reads the chosen entry's value back from the editor. Installed by the
  // program; without it a cell gets the grid's plain editor and no value is written.
  struct TEditorFactory {
    std::function<void(VTControls::TVTFilterableStringTree* tree, const Bo_ns::TObjectsList& items,
                       std::int32_t value, std::shared_ptr<VTControls::IVTEditLink>& link)>
        create;
    std::function<bool(QWidget* editor, std::int32_t& value)> read;
  };
  static void SetEditorFactory(TEditorFactory factory);

  TEditControllerDisplayLine(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerDisplayLine() override;

  std::wstring GetCaption() override { return L"DisplayLine"; }
  std::wstring GetElementTypeName() override { return L"Display"; }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeDisplayLine); }
  // The lines of the context display.
  Bo_ns::IBOBaseVector* GetContextVector() override;

  // IVSTInplaceEdit
  void CreateEditor(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element,
                    std::int32_t column, std::shared_ptr<VTControls::IVTEditLink>& editLink) override;
  void Editing(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element,
               std::int32_t column, bool& allowed) override;
  void EditChanged(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element,
                   std::int32_t column, QWidget* editorControl) override;

  // The cell rules without a grid: whether the cell may be edited, the entries of its choice
  // list (the database's "DLM_LIST_MODES", "DLM_LIST_ENCODERS" or "DLM_LIST_LAYERS" for the
  // line), and the write of a chosen value through the set-property action (true when written).
  bool CanEdit(Bo_ns::IQRBEditObject* element, std::int32_t column);
  std::int32_t FillEditorItems(Bo_ns::IQRBEditObject* element, std::int32_t column,
                               Bo_ns::TObjectsList& items);
  bool SetValue(Bo_ns::IQRBEditObject* element, std::int32_t column, std::int32_t value);
  // The entries of "DLM_USES_ENCODER" for the line; "LineParm" is shown only when there are any.
  std::uint32_t CountEncoderModes(Bo_ns::IQRBEditObject* element);

  // The cell's value as the caption of its choice list entry, else as the property's text.
  std::wstring CellText(Bo_ns::IQRBEditObject* element, std::int32_t column);

  static const wchar_t* PropertyOfColumn(std::int32_t column);
  static const wchar_t* ListOfColumn(std::int32_t column);
};

}  // namespace Qrbobjedit
