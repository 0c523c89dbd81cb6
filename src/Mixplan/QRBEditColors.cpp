/*
 * Edits several colour properties of one object in a grid, where a property the object has gives a
 * row and a colour on offer gives a cell or a drop-down entry. DoBeginUpdate creates the widgets
 * once. DoUpdate compares the selected object and its project's LastChange with those last shown,
 * and either rebuilds columns, rows and size or queues a repaint of the rows that differ. Clicks
 * end in a SetProperty call on the data source and paint nothing themselves; the cells follow with
 * a later DoUpdate.
 */
#include "Mixplan/QRBEditColors.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/QRBEditKeyColors.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "QRBData/XMLDefined.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "services/EditorContainerProvider.h"

namespace Qrbobjedit {

namespace {

// Feeds both the size hint of an item and the height of the whole tree, so three properties give
// 60 pixels. The two must agree, as the tree has no scroll bars.
constexpr int kColorListNodeHeight = 20;
constexpr int kColorListNameWidth = 100;
// The room beside a caption in the name column: the cell's margins and a gap before the colours.
constexpr int kColorListNamePadding = 16;
constexpr int kColorListCellWidth = 20;
constexpr int kColorListDropDownWidth = 60;
// The individual colour columns, the no-colour column among them.
constexpr std::size_t kColorListMaxColumns = 5;

const TQRBClassDocInfo kColorListDataChildren[] = {
    {L"TColor", L"Propertyvom typ [MP5_COLOR] (@ref XMLClassTypes)", nullptr, 0}};
const TQRBClassDocInfo kColorListOptionChildren[] = {
    {L"EnableFlash", L"Ein-/Ausblenden der Blink-Option für eine Farbe.", nullptr, 0},
    {L"Captions", L"Die Beschriftungen der Zeilen, durch Kommas getrennt, in der Reihenfolge der Properties.", nullptr, 0}};
const TQRBClassDocInfo kColorListChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kColorListDataChildren, 1},
    {L"options", L"Unterstüte Options", kColorListOptionChildren, 2},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

}  // namespace

TQRBEdit_Colors::TQRBEdit_Colors(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                 TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_Colors::~TQRBEdit_Colors() = default;

TQRBEditorBase* TQRBEdit_Colors::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                        TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_Colors(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_Colors::Describe() {
  static const TQRBClassDocInfo doc(
      L"ColorList",
      L"Control um jeden ItemID aus \"data\" eine Farbe zuzuordnen. Die verfügbaren (\"SupportedColors\") "
      L"Farben ergeben sich aus dem Kontext.",
      kColorListChildren, 6);
  return &doc;
}

bool TQRBEdit_Colors::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_ColorList));
  return true;
}

void TQRBEdit_Colors::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  GetControlOptions()->Declare(L"EnableFlash", &Bo_ns::ttypUInt8);
  GetControlOptions()->Declare(L"Captions", &Bo_ns::ttypString127);
}

// Shown when any of the listed properties is there.
bool TQRBEdit_Colors::IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) {
  if (!dataSource_ || !properties) return false;
  // The name is a list of property names. One hit is enough, since DoUpdate later leaves out the
  // rows of those the object lacks.
  for (const std::wstring& part : EditorSplitNames(name))
    if (properties->ContainsCaption(part.c_str())) return true;
  return false;
}

// Null without a data source, without a selection or when the selected object is of another kind,
// so callers have to test the result.
Mpd_ns::IMPObject* TQRBEdit_Colors::SelectedObject() {
  if (!dataSource_) return nullptr;
  Bo_ns::TListObject* selected = dataSource_->GetSelectedLO();
  Bo_ns::IBlockObject* block = selected ? dataSource_->GetBO(selected) : nullptr;
  return block ? dynamic_cast<Mpd_ns::IMPObject*>(block) : nullptr;
}

Bo_ns::IQRBPropertyManager* TQRBEdit_Colors::ObjectProperties() {
  Mpd_ns::IMPObject* object = SelectedObject();
  return object ? object->AsPM() : nullptr;
}

void TQRBEdit_Colors::DoBeginUpdate() {
  // The tree doubles as the mark that the widgets exist; returning here keeps a second call from
  // connecting the signals twice.
  if (tree_) return;
  QWidget* panel = GetPanel();
  tree_ = new QTreeWidget(panel);
  tree_->setObjectName(QStringLiteral("ColorListTree"));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(false);
  tree_->setIndentation(0);
  tree_->setUniformRowHeights(true);
  tree_->setSelectionMode(QAbstractItemView::NoSelection);
  tree_->setFocusPolicy(Qt::NoFocus);
  tree_->setIconSize(QSize(16, 16));
  tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree_->setFrameShape(QFrame::NoFrame);
  tree_->header()->setStretchLastSection(false);
  // The colour columns are 20 wide, narrower than the style's least section.
  tree_->header()->setMinimumSectionSize(16);
  tree_->setGeometry(150, 0, 150, kColorListNodeHeight);
  QObject::connect(tree_, &QTreeWidget::itemClicked, tree_, [this](QTreeWidgetItem* item, int column) {
    ClickCell(tree_->indexOfTopLevelItem(item), column);
  });
  if (QLabel* label = GetLabel()) {
    label->move(15, 8);
    label->setVisible(true);
  }
  // One combo box serves all the rows. ClickCell lays it over a cell and stores that cell's row in
  // the "row" property, which the handler reads back. The activated signal comes from a user's
  // choice and not from setCurrentIndex, so preselecting an entry writes no colour.
  colorList_ = new QComboBox(panel);
  colorList_->setObjectName(QStringLiteral("ColorListDropDown"));
  colorList_->setMaxVisibleItems(20);
  colorList_->hide();
  QObject::connect(colorList_, &QComboBox::activated, colorList_, [this](int index) {
    ChooseListColor(colorList_->property("row").toInt(), index);
    colorList_->hide();
  });
  enableFlash_ = GetControlOptions()->GetPropertyUInt8(L"EnableFlash") != 0;
}

// The rows need the data source only: the object and its project answer every lookup.
void TQRBEdit_Colors::DoUpdate() {
  if (!tree_ || !dataSource_) return;
  Mpd_ns::IMPObject* object = SelectedObject();
  userColorsAllowed_ = object && (dynamic_cast<Mpd_ns::ITFTControl*>(object->AsBO()) ||
                                  dynamic_cast<Mpd_ns::IFaderCh*>(object->AsBO()));
  if (!object) return;
  Mpd_ns::IMPProject* project = object->GetProject();
  Mpd_ns::IMPObject* projectObject = project ? project->AsMPO() : nullptr;
  const std::uint32_t change =
      projectObject && projectObject->AsPM() ? projectObject->AsPM()->GetPropertyUInt32(L"LastChange") : 0;
  if (object == shownObject_ && change == shownChange_) {
    // The values of the cells follow without a rebuild.
    RefreshCellsLater();
    return;
  }
  shownObject_ = object;
  shownChange_ = change;
  ++rebuildCount_;
  colorItems_.clear();
  Bo_ns::IQRBPropertyManager* properties = object->AsPM();
  // Keeps the order of propertyName_ but drops names the object has no property for, so a row
  // number is an index into colorItems_, not into the definition's list.
  if (properties)
    for (const std::wstring& name : EditorSplitNames(propertyName_))
      if (properties->HasProperty(name.c_str(), false)) colorItems_.push_back(name);
  // Silences the tree until the function returns. BuildColumns has to run first, because it clears
  // the tree and sets the columns InitRows paints into; UpdateControlHeight comes last, as it adds
  // up the final column widths.
  const QSignalBlocker block(tree_);
  BuildColumns(object);
  InitRows(object);
  UpdateControlHeight();
}

// Collects the widths in column order, so a new column's index is the size of widths after its
// push, less one. With two properties, a supported no-colour and seven accepted palette entries,
// the name is column 0, no-colour 1, four palette colours 2 to 5, the drop-down 6 with the other
// three, and the flash, if enabled, 7.
void TQRBEdit_Colors::BuildColumns(Mpd_ns::IMPObject* object) {
  supportedColors_ = EditorSupportedColors(object);
  columnColors_.clear();
  columnRGB_.clear();
  listColors_.clear();
  colorList_->clear();
  nameColumn_ = 0;
  // Negative numbers match no real column, so an absent drop-down or flash column cannot equal a
  // clicked one.
  dropDownColumn_ = lastColorColumn_ = -1;
  flashColumn_ = -2;
  std::vector<int> widths;
  if (colorItems_.size() > 1) {
    widths.push_back(kColorListNameWidth);
    // Also the number of columns before the colours: colour k stands in column k + nameColumn_,
    // which PaintRow and ClickCell rely on.
    nameColumn_ = 1;
  }
  auto supported = [this](std::uint32_t id) {
    return std::find(supportedColors_.begin(), supportedColors_.end(), id) != supportedColors_.end();
  };
  if (supported(0)) {
    widths.push_back(kColorListCellWidth);
    columnColors_.push_back(0);
    columnRGB_.push_back(0xFFFFFF);
    lastColorColumn_ = static_cast<std::int32_t>(widths.size()) - 1;
  }
  for (const TEditorPaletteColor& code : EditorPaletteColors(object->GetProject())) {
    // A held entry has to be among the object's supported colours; one that is not held depends on
    // the flag DoUpdate sets for TFT controls and fader channels.
    if (code.held && !supported(code.id)) continue;
    if (!code.held && !userColorsAllowed_) continue;
    if (columnColors_.size() < kColorListMaxColumns) {
      widths.push_back(kColorListCellWidth);
      columnColors_.push_back(code.id);
      columnRGB_.push_back(code.rgb);
      lastColorColumn_ = static_cast<std::int32_t>(widths.size()) - 1;
      continue;
    }
    // Made by the first colour that finds the individual columns full. columnColors_ no longer
    // grows from then on, so the drop-down stands right behind the last colour column.
    if (dropDownColumn_ < 0) {
      widths.push_back(kColorListDropDownWidth);
      dropDownColumn_ = static_cast<std::int32_t>(widths.size()) - 1;
    }
    // Both lists grow together, so a combo box index is also an index into listColors_, as
    // ChooseListColor needs. The ID goes along as item data for the lookup in ClickCell.
    listColors_.push_back({code.id, code.name, code.rgb});
    colorList_->addItem(QIcon(EditorColorSwatch(code.id, code.rgb, false)), QString::fromStdWString(code.name),
                        code.id);
  }
  if (enableFlash_) {
    widths.push_back(kColorListCellWidth);
    flashColumn_ = static_cast<std::int32_t>(widths.size()) - 1;
  }
  tree_->clear();
  tree_->setColumnCount(std::max<int>(1, static_cast<int>(widths.size())));
  for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
    tree_->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    tree_->header()->setSectionResizeMode(c, QHeaderView::Fixed);
  }
}

void TQRBEdit_Colors::InitRows(Mpd_ns::IMPObject* object) {
  rowTexts_.clear();
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
  auto* xml = object ? dynamic_cast<Bo_ns::IQRBXMLDefined*>(object->AsBO()) : nullptr;
  const std::wstring className = xml ? xml->GetXMLClassName() : std::wstring();
  // The rows' captions of the GUI definition, in the order of the properties; a row without one
  // reads as its property's name.
  // The list is quoted in the definition, so that its commas stay in the one option.
  std::wstring captionsText = GetControlOptions()->GetPropertyText(L"CAPTIONS", nullptr, L"");
  // Strips one pair of quotes: 'Off,On' becomes Off,On and gives two captions. The length test
  // keeps a lone quote from counting as both ends.
  if (captionsText.size() >= 2 && captionsText.front() == L'\'' && captionsText.back() == L'\'')
    captionsText = captionsText.substr(1, captionsText.size() - 2);
  const std::vector<std::wstring> captions = EditorSplitNames(captionsText);
  int widest = 0;
  for (std::size_t i = 0; i < colorItems_.size(); ++i) {
    // The row reads as its caption or its property's label, as the frame's labels are translated.
    std::wstring text = i < captions.size() && !captions[i].empty() ? captions[i] : colorItems_[i];
    if (provider) {
      const std::wstring translated = provider->TranslateLabel(text, className);
      if (!translated.empty()) text = translated;
    }
    rowTexts_.push_back(text);
    // Constructing the item with the tree appends it and hands over its ownership. PaintRow looks
    // it up by row number, so it has to be there before that call.
    auto* item = new QTreeWidgetItem(tree_);
    item->setSizeHint(0, QSize(20, kColorListNodeHeight));
    if (nameColumn_ > 0) item->setText(0, QString::fromStdWString(text));
    // A widest caption of 130 pixels makes the name column 146 wide, while one of 60 leaves it at
    // 100.
    widest = std::max(widest, tree_->fontMetrics().horizontalAdvance(QString::fromStdWString(text)));
    if (properties) PaintRow(static_cast<std::int32_t>(i));
  }
  // The name column is as wide as its longest caption, so that none is cut.
  if (nameColumn_ > 0) tree_->setColumnWidth(0, std::max(kColorListNameWidth, widest + kColorListNamePadding));
}

std::wstring TQRBEdit_Colors::RowText(std::int32_t row) const {
  return row >= 0 && row < static_cast<std::int32_t>(rowTexts_.size()) ? rowTexts_[static_cast<std::size_t>(row)]
                                                                      : std::wstring();
}

// Reads the property afresh on each call. A row outside the list gives 0, the same number as the
// no-colour cell.
std::uint32_t TQRBEdit_Colors::RowColor(std::int32_t row) {
  if (row < 0 || row >= static_cast<std::int32_t>(colorItems_.size())) return 0;
  return EditorColorOf(ObjectProperties(), colorItems_[static_cast<std::size_t>(row)]);
}

std::uint32_t TQRBEdit_Colors::RowFlash(std::int32_t row) {
  if (row < 0 || row >= static_cast<std::int32_t>(colorItems_.size())) return 0;
  return EditorFlashOf(ObjectProperties(), colorItems_[static_cast<std::size_t>(row)]);
}

// Several updates before the event loop runs lead to one pass, as the flag blocks further timers.
// It is reset before the painting, so an update during the pass can queue the next one. The values
// are read when the timer fires, and destroying the tree cancels the call.
void TQRBEdit_Colors::RefreshCellsLater() {
  if (refreshPosted_ || !tree_) return;
  refreshPosted_ = true;
  QTimer::singleShot(0, tree_, [this] {
    refreshPosted_ = false;
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(colorItems_.size()); ++row)
      if (row >= static_cast<std::int32_t>(shownCells_.size()) ||
          shownCells_[static_cast<std::size_t>(row)] != std::make_pair(RowColor(row), RowFlash(row)))
        PaintRow(row);
  });
}

void TQRBEdit_Colors::PaintRow(std::int32_t row) {
  QTreeWidgetItem* item = tree_ ? tree_->topLevelItem(row) : nullptr;
  if (!item) return;
  const std::uint32_t color = RowColor(row);
  // DoUpdateEmpty leaves this cache empty, so it grows here to reach the row. RefreshCellsLater
  // compares against the stored pair to skip unchanged rows.
  if (shownCells_.size() <= static_cast<std::size_t>(row)) shownCells_.resize(static_cast<std::size_t>(row) + 1);
  shownCells_[static_cast<std::size_t>(row)] = {color, RowFlash(row)};
  for (std::size_t k = 0; k < columnColors_.size(); ++k)
    item->setIcon(static_cast<int>(k) + nameColumn_,
                  QIcon(EditorColorSwatch(columnColors_[k], columnRGB_[k], columnColors_[k] == color)));
  if (dropDownColumn_ >= 0) {
    auto found = std::find_if(listColors_.begin(), listColors_.end(),
                              [color](const ListColor& c) { return c.id == color; });
    item->setIcon(dropDownColumn_,
                  found == listColors_.end() ? QIcon() : QIcon(EditorColorSwatch(found->id, found->rgb, true)));
    item->setText(dropDownColumn_, QStringLiteral("\u25BE"));
  }
  if (flashColumn_ >= 0) item->setIcon(flashColumn_, QIcon(EditorFlashIcon(RowFlash(row) != 0)));
}

// Sizes the tree to its contents. Two rows with a 100-pixel name and five colour columns give 200
// by 40 pixels, at x 150 beside a label or x 15 without one.
void TQRBEdit_Colors::UpdateControlHeight() {
  if (!tree_) return;
  QLabel* label = GetLabel();
  const bool labelled = !GetLabelText().empty() || (label && !label->text().isEmpty());
  if (label) label->setVisible(labelled);
  const int left = labelled ? 150 : 15;
  int width = 0;
  for (int c = 0; c < tree_->columnCount(); ++c) width += tree_->isColumnHidden(c) ? 1 : tree_->columnWidth(c);
  const int height = static_cast<int>(colorItems_.size()) * kColorListNodeHeight;
  tree_->setGeometry(left, 3, std::max(width, 1), std::max(height, 1));
  tree_->update();
}

void TQRBEdit_Colors::DoUpdateEmpty() {
  // Forgetting the object makes the next DoUpdate rebuild even if the same object is selected
  // again.
  shownObject_ = nullptr;
  shownChange_ = 0;
  if (tree_) {
    const QSignalBlocker block(tree_);
    tree_->clear();
    tree_->setColumnCount(1);
  }
  if (colorList_) colorList_->clear();
  colorItems_.clear();
  rowTexts_.clear();
  shownCells_.clear();
  columnColors_.clear();
  columnRGB_.clear();
  listColors_.clear();
}

void TQRBEdit_Colors::ApplyDefaultSize() {
  if (tree_) FitSizeToControl(tree_, 4, 0);
}

// Sends the ID as decimal text to the property's __color_idx member, so ID 12 goes out as "12". A
// missing data source or a row out of range gives false; otherwise the data source's answer is
// passed on.
bool TQRBEdit_Colors::WriteColor(std::int32_t row, std::uint32_t id) {
  if (!dataSource_ || row < 0 || row >= static_cast<std::int32_t>(colorItems_.size())) return false;
  Bo_ns::TBVarString2 number(std::to_wstring(id), 16, 0);
  return dataSource_->SetProperty<Bo_ns::IQRBClass*>(
      &number, (colorItems_[static_cast<std::size_t>(row)] + L".__color_idx").c_str(), nullptr, L"");
}

void TQRBEdit_Colors::ClickCell(std::int32_t row, std::int32_t column) {
  if (!dataSource_ || row < 0 || row >= static_cast<std::int32_t>(colorItems_.size()) || column < nameColumn_)
    return;
  // Counts from the first colour cell: with a name column, a click on column 3 gives k = 2, the
  // third colour.
  const std::int32_t k = column - nameColumn_;
  if (column <= lastColorColumn_ && static_cast<std::size_t>(k) < columnColors_.size()) {
    WriteColor(row, columnColors_[static_cast<std::size_t>(k)]);
    return;
  }
  if (column == flashColumn_ && enableFlash_) {
    Bo_ns::TBVarString2 next(RowFlash(row) == 0 ? L"1" : L"0", 16, 0);
    dataSource_->SetProperty<Bo_ns::IQRBClass*>(
        &next, (colorItems_[static_cast<std::size_t>(row)] + L".flash").c_str(), nullptr, L"");
    return;
  }
  if (column == dropDownColumn_ && colorList_ && colorList_->count() > 0) {
    // The drop-down opens over the cell.
    const QRect cell = tree_->visualRect(tree_->model()->index(row, column));
    // visualRect answers in viewport coordinates, so the box has to be a child of the viewport for
    // the rectangle to fit. setParent hides a widget, which is why show has to follow.
    colorList_->setParent(tree_->viewport());
    colorList_->setProperty("row", row);
    colorList_->setGeometry(cell.x(), cell.y(), std::max(cell.width(), 120), cell.height());
    // findData gives -1 when the row's colour is not in the list, for instance because it has its
    // own column; the first entry is then preselected without being written.
    const int current = colorList_->findData(RowColor(row));
    colorList_->setCurrentIndex(current < 0 ? 0 : current);
    colorList_->show();
    colorList_->showPopup();
  }
}

void TQRBEdit_Colors::ChooseListColor(std::int32_t row, std::int32_t listIndex) {
  if (listIndex < 0 || listIndex >= static_cast<std::int32_t>(listColors_.size())) return;
  WriteColor(row, listColors_[static_cast<std::size_t>(listIndex)].id);
}

}  // namespace Qrbobjedit
