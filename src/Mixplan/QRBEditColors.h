#pragma once
// TQRBEdit_Colors ("ColorList"): one colour code for each of several colour properties of an
// object (the state colours of a TFT element, a fader channel or the talkback keys), one row
// per property, the colours the object may use as narrow icon columns, the rest in one
// drop-down column, and an optional flash column. A click on a cell writes the colour or
// toggles the flash through the data source's property writes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Mixplan/QRBEditorBase.h"

class QComboBox;
class QTreeWidget;

namespace Mpd_ns {
class IMPObject;
}  // namespace Mpd_ns

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_Colors : public TQRBEditorBase {
 public:
  TQRBEdit_Colors(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl, TQRBEditControllerBase* dataSource,
                  const std::wstring& propertyName);
  ~TQRBEdit_Colors() override;

  bool IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) override;
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ApplyDefaultSize() override;

  // ---- what a user does, as the list's events run it
  // A click on a cell: a colour column sets the row's colour, the flash column toggles its
  // flash, the drop-down column opens the list of the further colours.
  void ClickCell(std::int32_t row, std::int32_t column);
  // Chooses the drop-down's colour of the list index for the row.
  void ChooseListColor(std::int32_t row, std::int32_t listIndex);

  QTreeWidget* GetTree() const { return tree_; }
  QComboBox* GetColorList() const { return colorList_; }
  const std::vector<std::wstring>& GetColorItems() const { return colorItems_; }
  // The colour-code IDs of the individual colour columns, in column order.
  const std::vector<std::uint32_t>& GetColumnColors() const { return columnColors_; }
  std::int32_t GetNameColumn() const { return nameColumn_; }
  std::int32_t GetFlashColumn() const { return flashColumn_; }
  std::int32_t GetDropDownColumn() const { return dropDownColumn_; }
  std::int32_t GetLastColorColumn() const { return lastColorColumn_; }
  bool GetEnableFlash() const { return enableFlash_; }
  bool GetUserColorsAllowed() const { return userColorsAllowed_; }
  std::int32_t GetRebuildCount() const { return rebuildCount_; }
  // The colour ID and the flash the row's property holds, as the cells show them.
  std::uint32_t RowColor(std::int32_t row);
  std::uint32_t RowFlash(std::int32_t row);
  std::wstring RowText(std::int32_t row) const;

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  Mpd_ns::IMPObject* SelectedObject();
  Bo_ns::IQRBPropertyManager* ObjectProperties();
  void BuildColumns(Mpd_ns::IMPObject* object);
  void InitRows(Mpd_ns::IMPObject* object);
  void PaintRow(std::int32_t row);
  // Paints, once the event loop runs, the rows whose values changed without a rebuild.
  void RefreshCellsLater();
  void UpdateControlHeight();
  bool WriteColor(std::int32_t row, std::uint32_t id);

  struct ListColor {
    std::uint32_t id = 0;
    std::wstring name;
    std::uint32_t rgb = 0;
  };

  bool enableFlash_ = false;
  bool userColorsAllowed_ = false;
  std::int32_t nameColumn_ = 0;
  std::int32_t flashColumn_ = -2;
  std::int32_t dropDownColumn_ = -1;
  std::int32_t lastColorColumn_ = -1;
  std::int32_t rebuildCount_ = 0;
  Mpd_ns::IMPObject* shownObject_ = nullptr;
  std::uint32_t shownChange_ = 0;
  std::vector<std::wstring> colorItems_;
  std::vector<std::wstring> rowTexts_;
  std::vector<std::uint32_t> supportedColors_;
  std::vector<std::uint32_t> columnColors_;
  // The colour and flash each row's cells show: an unchanged update paints only what differs.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> shownCells_;
  // A refresh of the cells is waiting in the event loop.
  bool refreshPosted_ = false;
  std::vector<std::uint32_t> columnRGB_;
  std::vector<ListColor> listColors_;
  QTreeWidget* tree_ = nullptr;
  QComboBox* colorList_ = nullptr;
};

}  // namespace Qrbobjedit
