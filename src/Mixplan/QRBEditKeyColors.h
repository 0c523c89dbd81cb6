#pragma once
// TQRBEdit_KeyColors ("KeyColorList"): the conditional lamp colours of a key as a list, one row
// per colour entry in priority order, with narrow colour columns (the no-colour column among
// them), one drop-down column for the colours beyond four, a flash column and the lamp source;
// buttons add, remove and move entries and open the logic source window on a row's source.
// TQRBEdit_KeyLabels ("ConditionalLabelList") is the same list over the key's conditional
// labels, with a label field below it. Structural changes run the key controller's actions
// 101 to 107; values are written through the data source's property writes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Mixplan/QRBEditorBase.h"
#include "QRBData/DataObjRef.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"

class QComboBox;
class QLabel;
class QPixmap;
class QPoint;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace Mpd_ns {
class IKey;
class ILogicID;
class IMPObject;
class IMPProject;
}  // namespace Mpd_ns

namespace Bo_ns {

class IQRBPropertyManager;

extern const TQRBClassID CLSID_TListObjectC;

// A list entry that carries a data object as a class value: the "NewLogicIDRef" parameter of
// the key controller's action 107.
class TListObjectC : public TListObject, public IQRBClass, public IDataObjRef {
 public:
  explicit TListObjectC(IQRBClass* object);
  TListObjectC(const TListObjectC& other);
  ~TListObjectC() override;
  TListObjectC& operator=(const TListObjectC& other);
  IQRBClass* GetDataObject() const override { return object_; }
  bool Assign(IQRBClass* other) override;
  IQRBClass* Clone() override;

 private:
  IQRBClass* object_ = nullptr;
};

}  // namespace Bo_ns

namespace Qrbobjedit {

class TQRBClassDocInfo;
class TQRBEditCtrlDragObject;

// ---- what the colour lists share: the colours an object may use and their pictures
struct TEditorPaletteColor {
  std::uint32_t id = 0;
  bool preferred = false;
  // The palette holds the colour as one of its own (not a user colour).
  bool held = false;
  std::wstring name;
  std::uint32_t rgb = 0;
};
// The IDs of the colour codes the object supports.
std::vector<std::uint32_t> EditorSupportedColors(Mpd_ns::IMPObject* object);
// The colour codes of the project's preview palette ("TFTPreviewPalette", else its first):
// preferred codes first, then by number; ID 0 left out.
std::vector<TEditorPaletteColor> EditorPaletteColors(Mpd_ns::IMPProject* project);
// A colour's swatch (the no-colour swatch white and crossed), framed thick when selected.
QPixmap EditorColorSwatch(std::uint32_t id, std::uint32_t rgb, bool selected);
QPixmap EditorFlashIcon(bool on);
// The names of a comma-separated list, blanks around them dropped.
std::vector<std::wstring> EditorSplitNames(const std::wstring& text);
// The colour-code ID and the flash (0 or 1) of an object's colour value ("__color_idx",
// "flash"); 0 where the object lacks them.
std::uint32_t EditorColorOf(Bo_ns::IQRBPropertyManager* properties, const std::wstring& entry);
std::uint32_t EditorFlashOf(Bo_ns::IQRBPropertyManager* properties, const std::wstring& entry);

class TQRBEdit_KeyColors : public TQRBEditorBase {
 public:
  TQRBEdit_KeyColors(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                     TQRBEditControllerBase* dataSource, const std::wstring& propertyName,
                     bool labelMode = false);
  ~TQRBEdit_KeyColors() override;

  bool IsPropertyAvailable(const std::wstring&, Bo_ns::TObjectsList*) override { return true; }
  bool IsVisibleByDef(Bo_ns::TObjectsList* properties) override;
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ApplyDefaultSize() override;

  // ---- what a user does, as the list's and buttons' events run it
  // A click on a cell of the row (colour mode): a colour column sets the colour, the flash
  // column toggles the flash of an entry with a colour.
  void ClickCell(std::int32_t row, std::int32_t column);
  // Chooses the colour of the drop-down's entry on the row (colour mode).
  void ChooseListColor(std::int32_t row, std::int32_t listIndex);
  void AddClick();
  void RemoveClick();
  void UpClick();
  void DownClick();
  void SourceClick();
  // Sets the condition source of the row to the logic ID (action 107); false when not allowed.
  bool SetConditionSource(std::int32_t row, Mpd_ns::ILogicID* id);
  // Whether a logic ID dropped on the row would be taken as its source.
  bool AcceptsSource(std::int32_t row, Mpd_ns::ILogicID* id);
  // Moves the dragged row onto the target row (a drag within the list).
  bool MoveRow(std::int32_t from, std::int32_t to);
  // A drag over the row (the selected row for -1): true when it carries exactly one logic ID
  // that the row's condition source takes.
  bool DragOverRow(std::int32_t row, TQRBEditCtrlDragObject* source);
  // Drops the dragged logic ID on the row as its condition source (action 107); false when
  // refused.
  bool DropOnRow(std::int32_t row, TQRBEditCtrlDragObject* source);
  // The popup's "Set lamp source = (Self)": action 107 makes the key itself the selected row's
  // source; false when not offered or no row is selected.
  bool SetSelfSource();
  // Label mode: the field's events.
  void LabelEnter();
  void LabelKey(int key);
  void LabelExit();
  void SelectionChanged();
  // The entries of the list's popup menu, as it is built when it opens.
  std::vector<std::wstring> PopupEntries();

  QTreeWidget* GetTree() const { return tree_; }
  QComboBox* GetColorList() const { return colorList_; }
  QLineEdit* GetLabelEdit() const { return labelEdit_; }
  QWidget* GetButtonPanel() const { return buttonPanel_; }
  QWidget* GetLabelPanel() const { return labelPanel_; }
  QPushButton* GetButton(const wchar_t* caption) const;
  bool IsLabelMode() const { return labelMode_; }
  const std::vector<std::wstring>& GetEntryNames() const { return entryNames_; }
  // The colour-code IDs of the individual colour columns, in column order.
  const std::vector<std::uint32_t>& GetColumnColors() const { return columnColors_; }
  std::int32_t GetFlashColumn() const { return flashColumn_; }
  std::int32_t GetSourceColumn() const { return sourceColumn_; }
  std::int32_t GetDropDownColumn() const { return dropDownColumn_; }
  std::int32_t GetLastColorColumn() const { return lastColorColumn_; }
  std::uint8_t GetLabelOffset() const { return labelOffset_; }
  bool GetUserColorsAllowed() const { return userColorsAllowed_; }
  std::int32_t GetSelectedRow() const;
  // The row under a point of the list's viewport, -1 where there is none.
  std::int32_t RowAt(const QPoint& at) const;
  bool SelectRow(std::int32_t row);
  // How many times the rows were built.
  std::int32_t GetRebuildCount() const { return rebuildCount_; }
  // The colour ID the row's entry holds and its flash, as the cells show them.
  std::uint32_t RowColor(std::int32_t row);
  std::uint32_t RowFlash(std::int32_t row);
  bool IsByteEntry(std::int32_t row);
  std::wstring RowSourceText(std::int32_t row) const;

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 protected:
  Mpd_ns::IKey* SelectedKey();
  Bo_ns::IQRBPropertyManager* KeyProperties();
  void BuildColumns(Mpd_ns::IKey* key);
  void InitRows(Mpd_ns::IKey* key);
  void PaintRow(std::int32_t row);
  // Paints, once the event loop runs, the rows whose values changed without a rebuild.
  void RefreshCellsLater();
  void Layout();
  bool RunAction(std::uint32_t action, std::int32_t index, std::int32_t offset, bool withIndex,
                 bool withOffset);
  bool WriteColor(std::int32_t row, std::uint32_t id);
  void CommitLabel();
  void ShowPopup(const QPoint& at);
  std::wstring SourcePropertyName(std::int32_t row);

  // The key's own source, known when the key provides logic signals itself: the popup offers
  // it as "(Self)".
  void* selfSource_ = nullptr;
  bool labelMode_ = false;
  bool enableAddRemove_ = false;
  bool enableLogic_ = false;
  bool userColorsAllowed_ = false;
  bool labelModified_ = false;
  std::uint8_t labelOffset_ = 0;
  double screenFactor_ = 1.0;
  std::int32_t minimumHeight_ = 0;
  std::int32_t flashColumn_ = -1;
  std::int32_t sourceColumn_ = -1;
  std::int32_t dropDownColumn_ = -1;
  std::int32_t lastColorColumn_ = -1;
  std::int32_t rememberedRow_ = -1;
  std::int32_t rebuildCount_ = 0;
  Mpd_ns::IMPObject* shownObject_ = nullptr;
  std::uint32_t shownChange_ = 0;
  std::vector<std::wstring> entryNames_;
  std::vector<std::wstring> sourceTexts_;
  std::vector<std::uint32_t> supportedColors_;
  std::vector<std::uint32_t> columnColors_;
  // The colour and flash each row's cells show: an unchanged update paints only what differs.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> shownCells_;
  // A refresh of the cells is waiting in the event loop.
  bool refreshPosted_ = false;
  // The drop-down's colours: ID, name and RGB.
  struct ListColor {
    std::uint32_t id = 0;
    std::wstring name;
    std::uint32_t rgb = 0;
  };
  std::vector<ListColor> listColors_;
  std::vector<std::uint32_t> columnRGB_;

  QTreeWidget* tree_ = nullptr;
  QWidget* buttonPanel_ = nullptr;
  QWidget* labelPanel_ = nullptr;
  QLabel* labelCaption_ = nullptr;
  QLineEdit* labelEdit_ = nullptr;
  QComboBox* colorList_ = nullptr;
  std::vector<QPushButton*> buttons_;
};

class TQRBEdit_KeyLabels : public TQRBEdit_KeyColors {
 public:
  TQRBEdit_KeyLabels(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                     TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_KeyLabels() override;

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();
};

}  // namespace Qrbobjedit
