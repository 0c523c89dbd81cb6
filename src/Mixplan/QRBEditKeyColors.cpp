/*
 * Shows the conditional entries of the selected key as rows of a tree, as colours with a flash or,
 * in label mode, as texts, and sends edits back to the data source. DoBeginUpdate has to create
 * the widgets first; DoUpdate then keeps those names of the comma-separated property name that the
 * key really has, and the index in that list is the row number used by the painting, the clicks,
 * the buttons and the drops. Edits leave as property writes or as numbered actions, while the
 * cells are painted from the key's properties and not from what was clicked. DoUpdateEmpty forgets
 * the shown object, which forces the next DoUpdate to rebuild.
 */
#include "Mixplan/QRBEditKeyColors.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/SourceLinkMessages.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Bo_ns {

// {B543A71C-54A8-490F-8791-E768C0B0426B}
const TQRBClassID CLSID_TListObjectC =
    MakeClassID(0xB543A71C, 0x54A8, 0x490F, {0x87, 0x91, 0xE7, 0x68, 0xC0, 0xB0, 0x42, 0x6B});

TListObjectC::TListObjectC(IQRBClass* object) : IQRBClass(&CLSID_TListObjectC), object_(object) {}

// The copy takes over object_ as it is; nothing here clones what it refers to, so the original and
// the copy refer to the same object.
TListObjectC::TListObjectC(const TListObjectC& other)
    : TListObject(other), IQRBClass(&CLSID_TListObjectC), object_(other.object_) {}

TListObjectC::~TListObjectC() = default;

// The class info is set again after the base part has been assigned, so the target still
// identifies itself as a TListObjectC. Assigning an object to itself returns before anything is
// touched.
TListObjectC& TListObjectC::operator=(const TListObjectC& other) {
  if (this == &other) return *this;
  TListObject::operator=(other);
  object_ = other.object_;
  SetClassInfo(&CLSID_TListObjectC);
  return *this;
}

// A null pointer or an object of another class fails the cast; the result is then false and this
// object keeps its old reference.
bool TListObjectC::Assign(IQRBClass* other) {
  auto* list = dynamic_cast<TListObjectC*>(other);
  if (!list) return false;
  *this = *list;
  return true;
}

// Returns a new heap object that nothing here keeps track of, so it is up to the caller to release
// it.
IQRBClass* TListObjectC::Clone() { return new TListObjectC(*this); }

}  // namespace Bo_ns

namespace Qrbobjedit {

namespace {

constexpr int kKeyColorsTreeLeft = 15;
constexpr int kKeyColorsTreeTop = 5;
constexpr int kKeyColorsTreeWidth = 420;
constexpr int kKeyColorsButtonWidth = 80;
constexpr int kKeyColorsNodeHeight = 20;
constexpr int kKeyColorsLabelPanelHeight = 27;
constexpr int kKeyColorsIcon = 16;
// The individual colour columns, the no-colour column among them.
constexpr std::size_t kKeyColorsMaxColumns = 4;
constexpr std::uint32_t kLabelModifiedColor = 0xDDFFC2;
// A byte entry packs both values: 0x85 is colour index 5 with the flash on, 0x05 the same colour
// without it. The two masks must not overlap and together cover the whole byte.
constexpr std::uint32_t kKeyColorsIndexMask = 0x7F;
constexpr std::uint32_t kKeyColorsFlashBit = 0x80;

const TQRBClassDocInfo kKeyColorsDataChildren[] = {
    {L"TColor", L"Propertyvom typ [MP5_COLOR] (@ref XMLClassTypes)", nullptr, 0}};
const TQRBClassDocInfo kKeyColorsOptionChildren[] = {
    {L"EnableAddRemove", L"En-/Disable Buttons at right side (Add, Remove, Up/Down Priority)", nullptr, 0},
    {L"EnableLogic", L"En-/Disable Button at the right side (Select...)", nullptr, 0}};
// The number after a child array is its element count, here 1 for the data types and 2 for the
// options. Nothing derives it from the array, so it has to change together with the array.
const TQRBClassDocInfo kKeyColorsChildren[] = {
    {L"data", L"Eine Liste (kommasepariert) mit folgenden Typen werden unterstützt", kKeyColorsDataChildren, 1},
    {L"options", L"Unterstüte Options", kKeyColorsOptionChildren, 2},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};
const TQRBClassDocInfo kKeyLabelsDataChildren[] = {
    {L"KeyLabel", L"Property vom typ [MP5_KEYLABEL] (@ref StringTypes)", nullptr, 0}};
// Shares the option descriptions with the colour list, since both editors run the same code for
// EnableAddRemove and EnableLogic.
const TQRBClassDocInfo kKeyLabelsChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kKeyLabelsDataChildren, 1},
    {L"options", L"Unterstüte Options", kKeyColorsOptionChildren, 2},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

// Splits at commas, trims blanks and tabs, and drops empty parts: "A, B,,C " gives A, B and C. A
// part of blanks alone is emptied by the first erase, and the second then works on an empty
// string, where npos + 1 wraps to 0. The last part sets start to size + 1, which ends the loop.
std::vector<std::wstring> KeyColorsSplit(const std::wstring& text) {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(L',', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring part = text.substr(start, end - start);
    part.erase(0, part.find_first_not_of(L" \t"));
    part.erase(part.find_last_not_of(L" \t") + 1);
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

// Takes red from bits 16-23, green from bits 8-15 and blue from bits 0-7, so 0xFF8000 becomes 255,
// 128, 0. Higher bits are ignored.
QColor KeyColorsRGB(std::uint32_t rgb) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

// The swatch of a colour: filled with the colour, the no-colour swatch white and crossed; a
// selected cell has a thick frame.
QPixmap KeyColorsSwatch(std::uint32_t id, std::uint32_t rgb, bool selected) {
  QPixmap picture(kKeyColorsIcon, kKeyColorsIcon);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  // The box covers pixels 2 to 12 of the 16. The frame of a selected swatch is one pixel larger on
  // each side, and this margin keeps its 2-wide pen inside the picture.
  const QRect box(2, 2, kKeyColorsIcon - 5, kKeyColorsIcon - 5);
  if (id == 0) {
    painter.fillRect(box, Qt::white);
    painter.setPen(QPen(QColor(200, 0, 0), 1.5));
    painter.drawLine(box.topLeft(), box.bottomRight());
  } else {
    painter.fillRect(box, KeyColorsRGB(rgb));
  }
  painter.setPen(QPen(Qt::black, selected ? 2 : 1));
  painter.drawRect(selected ? box.adjusted(-1, -1, 1, 1) : box);
  return picture;
}

QPixmap KeyColorsFlashIcon(bool on) {
  QPixmap picture(kKeyColorsIcon, kKeyColorsIcon);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(on ? QColor(255, 200, 0) : QColor(220, 220, 220));
  painter.drawEllipse(QRect(3, 3, 9, 9));
  if (on) {
    painter.drawLine(8, 0, 8, 2);
    painter.drawLine(0, 8, 2, 8);
    painter.drawLine(13, 8, 15, 8);
    painter.drawLine(8, 13, 8, 15);
  }
  return picture;
}

// The list's drops: a logic ID dragged from the logic source window onto a row.
class KeyColorsDropFilter : public QObject {
 public:
  KeyColorsDropFilter(TQRBEdit_KeyColors* editor, QObject* parent) : QObject(parent), editor_(editor) {}
  // Sits on the tree's viewport, so event positions are already in the coordinates RowAt expects.
  // The three drag events return true even when they are refused, which keeps the tree's own drag
  // handling from answering them a second time; other events pass through. The actual decision is
  // made by DragOverRow and DropOnRow.
  bool eventFilter(QObject*, QEvent* event) override {
    auto& manager = TQRBDragManager::Instance();
    switch (event->type()) {
      case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (editor_->DragOverRow(editor_->RowAt(drag->position().toPoint()), manager.FromMimeData(drag->mimeData())))
          drag->acceptProposedAction();
        else
          drag->ignore();
        return true;
      }
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (editor_->DragOverRow(editor_->RowAt(drag->position().toPoint()), manager.DragMoved(drag)))
          drag->acceptProposedAction();
        else
          drag->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (editor_->DropOnRow(editor_->RowAt(drop->position().toPoint()), manager.FromMimeData(drop->mimeData())))
          drop->acceptProposedAction();
        else
          drop->ignore();
        return true;
      }
      default: return false;
    }
  }

 private:
  TQRBEdit_KeyColors* editor_;
};

}  // namespace

TQRBEdit_KeyColors::TQRBEdit_KeyColors(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                       TQRBEditControllerBase* dataSource,
                                       const std::wstring& propertyName, bool labelMode)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName), labelMode_(labelMode) {}

TQRBEdit_KeyColors::~TQRBEdit_KeyColors() {
  // The logic source window lets the list go if it follows it.
  if (tree_) SendLinkFieldRelease(kLinkKindLogic, tree_);
}

TQRBEditorBase* TQRBEdit_KeyColors::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                           TQRBEditControllerBase* dataSource,
                                           const std::wstring& propertyName) {
  return new TQRBEdit_KeyColors(guiFrame, parentControl, dataSource, propertyName, false);
}

// The description is a function-local static, so the returned pointer stays valid after the call.
// The 6 is the element count of kKeyColorsChildren.
const TQRBClassDocInfo* TQRBEdit_KeyColors::Describe() {
  static const TQRBClassDocInfo doc(
      L"KeyColorList",
      L"Control zu Hinzufügen oder Entfernen von zusätzlichen Farben in Abhängigkeit zu deren "
      L"zugerdneten Logic Sourcen und/oder das Ändern deren Prioritäten. Unterstützt Drag&Drop für "
      L"LogicSource und Prioritätsänderung (TODO)",
      kKeyColorsChildren, 6);
  return &doc;
}

bool TQRBEdit_KeyColors::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_KeyColorList));
  return true;
}

// The options must be declared under these exact names, because DoUpdate reads them back by name
// to set enableAddRemove_ and enableLogic_.
void TQRBEdit_KeyColors::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  TControlOptions* options = GetControlOptions();
  options->Declare(L"EnableAddRemove", &Bo_ns::ttypBool);
  options->Declare(L"EnableLogic", &Bo_ns::ttypBool);
}

// Asks the data source anew on each call instead of keeping a pointer, so reads and writes follow
// the current selection. The result is null without a data source, without a selection, or when
// the selected block is not a key, and callers have to test for that.
Mpd_ns::IKey* TQRBEdit_KeyColors::SelectedKey() {
  if (!dataSource_) return nullptr;
  Bo_ns::TListObject* selected = dataSource_->GetSelectedLO();
  Bo_ns::IBlockObject* block = selected ? dataSource_->GetBO(selected) : nullptr;
  return block ? dynamic_cast<Mpd_ns::IKey*>(block) : nullptr;
}

Bo_ns::IQRBPropertyManager* TQRBEdit_KeyColors::KeyProperties() {
  Mpd_ns::IKey* key = SelectedKey();
  return key && key->AsMPO() ? key->AsMPO()->AsPM() : nullptr;
}

// The colour codes the object supports, by their IDs.
std::vector<std::uint32_t> EditorSupportedColors(Mpd_ns::IMPObject* object) {
  std::vector<std::uint32_t> ids;
  Mpd_ns::IMPProject* project = object ? object->GetProject() : nullptr;
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  auto* definition =
      broker ? dynamic_cast<Bo_ns::IQRBItemIDDef*>(broker->FindTypeDef(L"MP5_COLORCODE")) : nullptr;
  // With no project or no colour code type there is nothing to ask, and the empty list tells
  // callers that no colour is supported. IsVisibleByDef then hides the colour list.
  if (!project || !project->AsIR() || !definition) return ids;
  Bo_ns::TObjectsList items(nullptr, L"MP5_COLORCODE");
  project->AsIR()->FilterObjectProviderIDs(dynamic_cast<Bo_ns::IQRBClass*>(object), definition, items);
  for (std::uint32_t i = 0; i < items.Count(); ++i)
    ids.push_back(static_cast<std::uint32_t>(items.GetItemConst(i).GetValue()));
  return ids;
}

static std::vector<std::uint32_t> KeyColorsSupported(Mpd_ns::IKey* key) {
  return EditorSupportedColors(key ? key->AsMPO() : nullptr);
}

// The palette the project previews in ("TFTPreviewPalette"), else its first.
static Mpd_ns::IColorPalette* KeyColorsPalette(Mpd_ns::IMPProject* project) {
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  if (!global) return nullptr;
  // The cast also guards against a child that has this name but is no palette; in that case the
  // first palette is used, as if the name had not been found.
  if (auto* preview = dynamic_cast<Mpd_ns::IColorPalette*>(global->FindChildByName(L"TFTPreviewPalette")))
    return preview;
  Bo_ns::IBOBaseVector* palettes = global->GetColorPalettes();
  return palettes && palettes->Size() > 0 ? dynamic_cast<Mpd_ns::IColorPalette*>(palettes->GetByIndex(0))
                                          : nullptr;
}

std::vector<TEditorPaletteColor> EditorPaletteColors(Mpd_ns::IMPProject* project) {
  std::vector<TEditorPaletteColor> sorted;
  Mpd_ns::IColorPalette* palette = KeyColorsPalette(project);
  Bo_ns::IBOBaseVector* codes = palette ? palette->GetColorCodes() : nullptr;
  for (std::uint32_t i = 0; codes && i < codes->Size(); ++i) {
    auto* code = dynamic_cast<Mpd_ns::TColorCode*>(codes->GetByIndex(i));
    Bo_ns::IItemIDProvider* provider = code ? code->GetItemIDProvider() : nullptr;
    // ID 0 stands for no colour and gets its own column in BuildColumns, so it must not turn up
    // here a second time.
    if (!provider || provider->GetID() == 0) continue;
    // Name and preference come from the master code where there is one, but the RGB value below is
    // read from the palette's own code, so the swatch shows the colour as this palette defines it.
    Mpd_ns::TColorCode* master = code->GetMasterColorCode();
    Mpd_ns::TColorCode* named = master ? master : code;
    TEditorPaletteColor colour;
    colour.id = provider->GetID();
    colour.preferred = named->HasProperty(L"Preferred", false) && named->GetPropertyUInt32(L"Preferred") != 0;
    colour.held = palette->IsDefaultColorID(colour.id);
    colour.name = named->GetName();
    colour.rgb = code->GetRGBValue();
    sorted.push_back(colour);
  }
  // Preferred colours come first, and within both groups the IDs ascend: 2, 5 preferred and 9
  // preferred end up as 5, 9, 2. The order matters, because BuildColumns gives the first colours
  // their own columns and puts the rest into the drop-down.
  std::stable_sort(sorted.begin(), sorted.end(), [](const TEditorPaletteColor& a, const TEditorPaletteColor& b) {
    if (a.preferred != b.preferred) return a.preferred;
    return a.id < b.id;
  });
  return sorted;
}

// This and the next two functions make the file-local helpers callable from outside without
// exposing the helpers themselves.
QPixmap EditorColorSwatch(std::uint32_t id, std::uint32_t rgb, bool selected) {
  return KeyColorsSwatch(id, rgb, selected);
}

QPixmap EditorFlashIcon(bool on) { return KeyColorsFlashIcon(on); }

std::vector<std::wstring> EditorSplitNames(const std::wstring& text) { return KeyColorsSplit(text); }

// Prefers the ID held by a reference object and falls back to the plain number when the property
// has none. A missing property gives 0, which a caller cannot tell from an entry set to no colour.
std::uint32_t EditorColorOf(Bo_ns::IQRBPropertyManager* properties, const std::wstring& entry) {
  const std::wstring path = entry + L".__color_idx";
  if (!properties || !properties->HasProperty(path.c_str(), false)) return 0;
  Bo_ns::IItemIDRefBase* reference = GetItemIDRef(properties, path);
  return reference ? reference->GetID() : properties->GetPropertyUInt32(path);
}

// Any value other than zero is reduced to 1, so results can be compared with each other, as the
// refresh of the cells does. A missing property counts as not flashing.
std::uint32_t EditorFlashOf(Bo_ns::IQRBPropertyManager* properties, const std::wstring& entry) {
  const std::wstring path = entry + L".flash";
  return properties && properties->HasProperty(path.c_str(), false) && properties->GetPropertyUInt32(path) != 0 ? 1
                                                                                                            : 0;
}

// A refusal by the base class is final, and label mode or a missing provider leaves its answer as
// it is. Otherwise the key has to support at least two colours, because a single one leaves
// nothing to choose: {0} hides the list, {0, 3} shows it.
bool TQRBEdit_KeyColors::IsVisibleByDef(Bo_ns::TObjectsList* properties) {
  const bool visible = TQRBEditorBase::IsVisibleByDef(properties);
  if (!visible || labelMode_ || !dataSource_ || !GetProvider()) return visible;
  Mpd_ns::IKey* key = SelectedKey();
  if (!key || !key->AsMPO() || !key->AsMPO()->GetProject()) return false;
  return KeyColorsSupported(key).size() > 1;
}

// Builds the widgets once; later calls return at the first line. The connections capture this and
// use the emitting widget as context, so they end with the widget, and the editor has to exist as
// long as the widgets can still send signals. The geometry set here is provisional, as Layout
// recomputes it after the rows are known.
void TQRBEdit_KeyColors::DoBeginUpdate() {
  if (tree_) return;
  QWidget* panel = GetPanel();
  screenFactor_ = EditorScreenFactor();
  tree_ = new QTreeWidget(panel);
  tree_->setObjectName(labelMode_ ? QStringLiteral("KeyLabelsTree") : QStringLiteral("KeyColorsTree"));
  tree_->setGeometry(kKeyColorsTreeLeft, kKeyColorsTreeTop, kKeyColorsTreeWidth, 90);
  tree_->setRootIsDecorated(false);
  tree_->setUniformRowHeights(true);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setIconSize(QSize(kKeyColorsIcon, kKeyColorsIcon));
  tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree_->header()->setStretchLastSection(true);
  tree_->header()->setSectionsMovable(false);
  // The colour columns are 20 wide, narrower than the style's least section.
  tree_->header()->setMinimumSectionSize(16);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(tree_, &QTreeWidget::customContextMenuRequested, tree_,
                   [this](const QPoint& at) { ShowPopup(at); });
  QObject::connect(tree_, &QTreeWidget::itemSelectionChanged, tree_, [this] { SelectionChanged(); });
  // The index of the top-level item is also the index into entryNames_, since InitRows adds one
  // item per entry in the same order. Sorting the tree would break this link.
  QObject::connect(tree_, &QTreeWidget::itemClicked, tree_, [this](QTreeWidgetItem* item, int column) {
    ClickCell(tree_->indexOfTopLevelItem(item), column);
  });
  QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, tree_, [this](QTreeWidgetItem*, int column) {
    if (column == sourceColumn_) SourceClick();
  });
  tree_->setAcceptDrops(true);
  tree_->viewport()->setAcceptDrops(true);
  // The filter is parented to the tree and therefore deleted with it.
  tree_->viewport()->installEventFilter(new KeyColorsDropFilter(this, tree_));
  if (QLabel* label = GetLabel()) label->hide();

  buttonPanel_ = new QWidget(panel);
  buttonPanel_->setObjectName(QStringLiteral("KeyColorsButtons"));
  // The caption doubles as the button's key: GetButton and Layout look buttons up by their text,
  // so a changed or translated caption has to be changed there as well.
  auto makeButton = [this](const wchar_t* caption, int x, int y, int w, void (TQRBEdit_KeyColors::*click)()) {
    auto* button = new QPushButton(QString::fromWCharArray(caption), buttonPanel_);
    button->setGeometry(x, y, w, 23);
    QObject::connect(button, &QPushButton::clicked, button, [this, click] { (this->*click)(); });
    buttons_.push_back(button);
  };
  makeButton(L"Up", 0, 2, 38, &TQRBEdit_KeyColors::UpClick);
  makeButton(L"Down", 40, 2, 40, &TQRBEdit_KeyColors::DownClick);
  makeButton(L"Add", 0, 29, kKeyColorsButtonWidth, &TQRBEdit_KeyColors::AddClick);
  makeButton(L"Remove", 0, 54, kKeyColorsButtonWidth, &TQRBEdit_KeyColors::RemoveClick);
  makeButton(L"Source...", 0, 81, kKeyColorsButtonWidth, &TQRBEdit_KeyColors::SourceClick);

  if (labelMode_) {
    labelPanel_ = new QWidget(panel);
    labelPanel_->setObjectName(QStringLiteral("KeyLabelsPanel"));
    labelCaption_ = new QLabel(QStringLiteral("Conditional Label"), labelPanel_);
    labelCaption_->adjustSize();
    labelCaption_->move(kKeyColorsTreeLeft, 5);
    labelEdit_ = new QLineEdit(labelPanel_);
    labelEdit_->setObjectName(QStringLiteral("KeyLabelEdit"));
    labelEdit_->setGeometry(kKeyColorsTreeLeft + labelCaption_->width() + 10, 2, 130, 23);
    labelEdit_->installEventFilter(tree_);
    // textEdited is sent for typing but not for setText, so loading another row's text in
    // SelectionChanged does not mark the field as modified.
    QObject::connect(labelEdit_, &QLineEdit::textEdited, labelEdit_, [this] {
      labelModified_ = true;
      // The colour is formatted as six hexadecimal digits padded with zeros, here #ddffc2; without
      // the padding a colour with a small red part would give an invalid style sheet.
      labelEdit_->setStyleSheet(QStringLiteral("background-color: #%1").arg(kLabelModifiedColor, 6, 16, QLatin1Char('0')));
    });
    QObject::connect(labelEdit_, &QLineEdit::returnPressed, labelEdit_, [this] { LabelKey(Qt::Key_Return); });
    // Return also triggers editingFinished while the field still has the focus. That case is left
    // to the returnPressed handler, and the focus test keeps this one to a field that has been
    // left.
    QObject::connect(labelEdit_, &QLineEdit::editingFinished, labelEdit_, [this] {
      if (!labelEdit_->hasFocus()) LabelExit();
    });
  }
  colorList_ = new QComboBox(panel);
  colorList_->setObjectName(QStringLiteral("KeyColorsList"));
  colorList_->hide();
  colorList_->setEnabled(false);
  // activated comes from a choice of the user and not from setCurrentIndex, so preselecting the
  // current colour in ClickCell writes nothing.
  QObject::connect(colorList_, &QComboBox::activated, colorList_, [this](int index) {
    const std::int32_t row = GetSelectedRow();
    ChooseListColor(row < 0 ? 0 : row, index);
    colorList_->hide();
  });
}

// The rows need the data source only: the key and its project answer every lookup.
void TQRBEdit_KeyColors::DoUpdate() {
  if (!tree_ || !dataSource_) return;
  Mpd_ns::IKey* key = SelectedKey();
  Mpd_ns::IMPObject* object = key ? key->AsMPO() : nullptr;
  Mpd_ns::IMPProject* project = object ? object->GetProject() : nullptr;
  Mpd_ns::IMPObject* projectObject = project ? project->AsMPO() : nullptr;
  // LastChange of the project object serves as a change stamp: together with the shown object it
  // decides whether the rows can stay. It is 0 when there is no project.
  const std::uint32_t change =
      projectObject && projectObject->AsPM() ? projectObject->AsPM()->GetPropertyUInt32(L"LastChange") : 0;
  // A null object never matches, so an empty selection takes the full path below and clears the
  // rows. For an unchanged object it is enough to repaint cells whose values differ, which spares
  // the columns and keeps the selection.
  if (object && object == shownObject_ && change == shownChange_) {
    // The values of the cells follow without a rebuild.
    RefreshCellsLater();
    Layout();
    return;
  }
  shownObject_ = object;
  shownChange_ = change;
  ++rebuildCount_;
  TControlOptions* options = GetControlOptions();
  enableAddRemove_ = options->GetPropertyUInt8(L"EnableAddRemove") != 0;
  enableLogic_ = options->GetPropertyUInt8(L"EnableLogic") != 0;
  // A key type with AllowUserdefColors decides by the value of that property; without it,
  // user-defined colours are allowed just for key type 8.
  if (key && key->GetKeyTypeDef()) {
    auto* type = dynamic_cast<Bo_ns::IQRBPropertyManager*>(key->GetKeyTypeDef());
    userColorsAllowed_ = type && type->HasProperty(L"AllowUserdefColors", false)
                             ? type->GetPropertyUInt32(L"AllowUserdefColors") != 0
                             : key->GetKeyType() == 8;
  }
  // The logic sources of the labels are numbered after those of the colours. With three colours on
  // the key, label row 0 uses source 3, label row 1 source 4. In colour mode the offset is 0.
  labelOffset_ = labelMode_ && key ? static_cast<std::uint8_t>(key->GetColorCount()) : 0;
  entryNames_.clear();
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  if (properties)
    for (const std::wstring& name : KeyColorsSplit(propertyName_))
      if (properties->HasProperty(name.c_str(), false)) entryNames_.push_back(name);
  // With buttons the list is at least 4 * 23 + 8 * 2 = 108 high, or 135 in label mode, so the
  // button column beside it does not tower over a short list.
  minimumHeight_ = 0;
  if (enableAddRemove_) minimumHeight_ += 4 * 23 + 8 * 2 + (labelMode_ ? kKeyColorsLabelPanelHeight : 0);
  // While the tree is cleared and filled, its selection signals would reach SelectionChanged with
  // half-built rows. They are blocked for the rest of the method, and SelectionChanged is called
  // once by hand when the rows are complete.
  const QSignalBlocker block(tree_);
  BuildColumns(key);
  InitRows(key);
  // The row remembered by DoUpdateEmpty is selected again if the new list still has it; otherwise
  // nothing stays selected.
  tree_->clearSelection();
  if (rememberedRow_ >= 0 && rememberedRow_ < static_cast<std::int32_t>(entryNames_.size()))
    SelectRow(rememberedRow_);
  SelectionChanged();
  Layout();
}

// Lays out the columns from left to right and records their positions, with -1 for a column that
// is absent. With the supported palette colours 0 to 5, column 0 is the priority, 1 no colour, 2
// to 4 the first three colours, 5 the drop-down with the other two, 6 the flash and 7 the source.
// In label mode there are just priority, label and source.
void TQRBEdit_KeyColors::BuildColumns(Mpd_ns::IKey* key) {
  flashColumn_ = sourceColumn_ = dropDownColumn_ = lastColorColumn_ = -1;
  columnColors_.clear();
  columnRGB_.clear();
  supportedColors_.clear();
  listColors_.clear();
  colorList_->clear();
  QStringList headers;
  std::vector<int> widths;
  headers << QStringLiteral("Prio.");
  widths.push_back(static_cast<int>(35 * screenFactor_));
  if (labelMode_) {
    headers << QStringLiteral("Label");
    widths.push_back(static_cast<int>(100 * screenFactor_));
  } else {
    supportedColors_ = KeyColorsSupported(key);
    auto supported = [this](std::uint32_t id) {
      return std::find(supportedColors_.begin(), supportedColors_.end(), id) != supportedColors_.end();
    };
    if (supported(0)) {
      headers << QString();
      widths.push_back(20);
      // Colour columns start at 1, so columnColors_[k] belongs to column k + 1. PaintRow and
      // ClickCell both rely on this shift, and columnRGB_ must grow in step.
      columnColors_.push_back(0);
      columnRGB_.push_back(0xFFFFFF);
      lastColorColumn_ = 1;
    }
    Mpd_ns::IMPProject* project = key && key->AsMPO() ? key->AsMPO()->GetProject() : nullptr;
    const std::vector<TEditorPaletteColor> sorted = EditorPaletteColors(project);
    for (const TEditorPaletteColor& code : sorted) {
      const bool held = code.held;
      // A colour the palette counts as a default has to be supported by the key; the others are
      // user-defined and appear when the key type allows them, whether or not they are in the
      // supported list.
      if (held && !supported(code.id)) continue;
      if (!held && !userColorsAllowed_) continue;
      if (columnColors_.size() < kKeyColorsMaxColumns) {
        headers << QString();
        widths.push_back(20);
        columnColors_.push_back(code.id);
        columnRGB_.push_back(code.rgb);
        lastColorColumn_ = static_cast<std::int32_t>(headers.size()) - 1;
        continue;
      }
      if (dropDownColumn_ < 0) {
        headers << QString();
        widths.push_back(60);
        dropDownColumn_ = static_cast<std::int32_t>(headers.size()) - 1;
      }
      // listColors_ and the combo box are filled in the same order, because the index chosen in
      // the box is used directly as an index into listColors_.
      listColors_.push_back({code.id, code.name, code.rgb});
      colorList_->addItem(QIcon(KeyColorsSwatch(code.id, code.rgb, false)), QString::fromStdWString(code.name),
                          code.id);
    }
    // Without a colour to choose there is nothing that could flash, so the column is left out and
    // flashColumn_ stays -1.
    if (!columnColors_.empty() || !listColors_.empty()) {
      headers << QString();
      widths.push_back(20);
      flashColumn_ = static_cast<std::int32_t>(headers.size()) - 1;
    }
  }
  headers << (labelMode_ ? QStringLiteral("Condition Source") : QStringLiteral("Lamp Source"));
  widths.push_back(50);
  sourceColumn_ = static_cast<std::int32_t>(headers.size()) - 1;
  tree_->clear();
  tree_->setColumnCount(static_cast<int>(headers.size()));
  tree_->setHeaderLabels(headers);
  for (int c = 0; c < static_cast<int>(widths.size()); ++c) tree_->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
  // The columns between the priority and the source have a fixed width, while the source column
  // takes the remaining space as the last section.
  for (int c = 1; c < sourceColumn_; ++c) tree_->header()->setSectionResizeMode(c, QHeaderView::Fixed);
}

// Starts with "Source..." in every row, so a row keeps that text when the key reports no logic
// source for it. Items constructed with the tree as parent add themselves to it and belong to it.
// Columns must already be built, since PaintRow needs their positions.
void TQRBEdit_KeyColors::InitRows(Mpd_ns::IKey* key) {
  sourceTexts_.assign(entryNames_.size(), L"Source...");
  Bo_ns::IQRBPropertyManager* properties = KeyProperties();
  for (std::size_t i = 0; i < entryNames_.size(); ++i) {
    auto* item = new QTreeWidgetItem(tree_);
    item->setText(0, QString::number(static_cast<int>(i) + 1));
    item->setSizeHint(0, QSize(20, kKeyColorsNodeHeight));
    if (labelMode_ && properties)
      item->setText(1, QString::fromStdWString(properties->GetPropertyValueText(entryNames_[i].c_str(), 0, L"")));
    if (enableLogic_ && key) {
      // Kept for the whole key, not for one row: PopupEntries offers the key itself as a source,
      // and SetSelfSource accepts it, when this pointer is set.
      selfSource_ = key->AsLogicIDProviding();
      Mpd_ns::TLogicID id(0u, 0u);
      if (key->GetLogicSourceID(static_cast<std::uint32_t>(i) + labelOffset_, &id))
        sourceTexts_[i] = id.GetDisplayName(true, false);
    } else if (properties) {
      sourceTexts_[i] = properties->GetPropertyValueText(entryNames_[i].c_str(), 0, L"");
    }
    PaintRow(static_cast<std::int32_t>(i));
  }
}

// An entry is a colour value with "__color_idx" and "flash", or the plain byte a key stores
// (the index in bits 0-6, the flash in bit 7).
bool TQRBEdit_KeyColors::IsByteEntry(std::int32_t row) {
  // The missing index property is what marks a byte entry. An entry the key does not have at all
  // is no byte entry either, so callers go on to the lookups that give 0 for it.
  Bo_ns::IQRBPropertyManager* properties = KeyProperties();
  if (!properties || row < 0 || row >= static_cast<std::int32_t>(entryNames_.size())) return false;
  const std::wstring& entry = entryNames_[static_cast<std::size_t>(row)];
  return !properties->HasProperty((entry + L".__color_idx").c_str(), false) &&
         properties->HasProperty(entry.c_str(), false);
}

// Reads the value from the key each time, so it may differ from what is painted. A byte of 0x83
// gives colour 3 here and 1 from RowFlash. A row outside the list gives 0, the same as no colour.
std::uint32_t TQRBEdit_KeyColors::RowColor(std::int32_t row) {
  Bo_ns::IQRBPropertyManager* properties = KeyProperties();
  if (!properties || row < 0 || row >= static_cast<std::int32_t>(entryNames_.size())) return 0;
  const std::wstring& entry = entryNames_[static_cast<std::size_t>(row)];
  if (IsByteEntry(row)) return properties->GetPropertyUInt32(entry) & kKeyColorsIndexMask;
  return EditorColorOf(properties, entry);
}

std::uint32_t TQRBEdit_KeyColors::RowFlash(std::int32_t row) {
  Bo_ns::IQRBPropertyManager* properties = KeyProperties();
  if (!properties || row < 0 || row >= static_cast<std::int32_t>(entryNames_.size())) return 0;
  const std::wstring& entry = entryNames_[static_cast<std::size_t>(row)];
  if (IsByteEntry(row)) return (properties->GetPropertyUInt32(entry) & kKeyColorsFlashBit) != 0 ? 1 : 0;
  return EditorFlashOf(properties, entry);
}

std::wstring TQRBEdit_KeyColors::RowSourceText(std::int32_t row) const {
  return row >= 0 && row < static_cast<std::int32_t>(sourceTexts_.size()) ? sourceTexts_[static_cast<std::size_t>(row)]
                                                                         : std::wstring();
}

// Waits for the event loop, and refreshPosted_ folds several requests into one pass. The flag is
// cleared before the loop, so a request made during the painting is posted again. With tree_ as
// the timer's context nothing runs once the tree is gone. Colour rows are repainted when their
// colour or flash differs from shownCells_; label rows keep no such record and are repainted each
// time.
void TQRBEdit_KeyColors::RefreshCellsLater() {
  if (refreshPosted_ || !tree_) return;
  refreshPosted_ = true;
  QTimer::singleShot(0, tree_, [this] {
    refreshPosted_ = false;
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(entryNames_.size()); ++row)
      if (labelMode_ || row >= static_cast<std::int32_t>(shownCells_.size()) ||
          shownCells_[static_cast<std::size_t>(row)] != std::make_pair(RowColor(row), RowFlash(row)))
        PaintRow(row);
  });
}

// Brings one row in line with the key. A row without an item is skipped, which covers a refresh
// that runs after the tree was emptied.
void TQRBEdit_KeyColors::PaintRow(std::int32_t row) {
  QTreeWidgetItem* item = tree_ ? tree_->topLevelItem(row) : nullptr;
  if (!item) return;
  item->setText(sourceColumn_, QString::fromStdWString(RowSourceText(row)));
  if (labelMode_) {
    if (Bo_ns::IQRBPropertyManager* properties = KeyProperties())
      item->setText(1, QString::fromStdWString(
                           properties->GetPropertyValueText(entryNames_[static_cast<std::size_t>(row)].c_str(), 0, L"")));
    return;
  }
  const std::uint32_t color = RowColor(row);
  // The painted pair is stored so that RefreshCellsLater can compare against it. The vector grows
  // on demand, as rows are first painted one by one from InitRows.
  if (shownCells_.size() <= static_cast<std::size_t>(row)) shownCells_.resize(static_cast<std::size_t>(row) + 1);
  shownCells_[static_cast<std::size_t>(row)] = {color, RowFlash(row)};
  for (std::size_t k = 0; k < columnColors_.size(); ++k)
    item->setIcon(static_cast<int>(k) + 1,
                  QIcon(KeyColorsSwatch(columnColors_[k], columnRGB_[k], columnColors_[k] == color)));
  // The drop-down cell shows a swatch when the row's colour comes from the list; for a colour with
  // its own column it shows the arrow alone.
  if (dropDownColumn_ >= 0) {
    auto found = std::find_if(listColors_.begin(), listColors_.end(),
                              [color](const ListColor& c) { return c.id == color; });
    item->setIcon(dropDownColumn_, found == listColors_.end() ? QIcon()
                                                             : QIcon(KeyColorsSwatch(found->id, found->rgb, true)));
    item->setText(dropDownColumn_, QStringLiteral("\u25BE"));
  }
  if (flashColumn_ >= 0) item->setIcon(flashColumn_, QIcon(KeyColorsFlashIcon(RowFlash(row) != 0)));
}

// The height follows the rows: three of them need 3 * 20 + 4 plus the header, but never less than
// minimumHeight_. The button column takes its 80 from the tree, which leaves 340 of 420. The panel
// is kept at least 110 high because the last button ends at 81 + 23 = 104.
void TQRBEdit_KeyColors::Layout() {
  if (!tree_) return;
  const int header = tree_->header()->isVisible() ? tree_->header()->sizeHint().height() : 0;
  int h = static_cast<int>(entryNames_.size()) * kKeyColorsNodeHeight + header + 4;
  h = std::max(h, minimumHeight_);
  const int width = kKeyColorsTreeWidth - (enableAddRemove_ ? kKeyColorsButtonWidth : 0);
  tree_->setGeometry(kKeyColorsTreeLeft, kKeyColorsTreeTop, width, h);
  buttonPanel_->setGeometry(tree_->x() + width + 2, kKeyColorsTreeTop, kKeyColorsButtonWidth, std::max(h, 110));
  buttonPanel_->setVisible(enableAddRemove_);
  if (labelPanel_) {
    labelPanel_->setGeometry(0, tree_->y() + h + 2, kKeyColorsTreeLeft + kKeyColorsTreeWidth, kKeyColorsLabelPanelHeight);
    labelPanel_->setVisible(true);
  }
  for (QPushButton* button : buttons_)
    if (button->text() == QStringLiteral("Source...")) button->setEnabled(enableLogic_);
}

void TQRBEdit_KeyColors::DoUpdateEmpty() {
  shownObject_ = nullptr;
  shownChange_ = 0;
  // The selection has to be read before the tree is cleared below; afterwards it would be -1 and
  // DoUpdate could not restore it.
  rememberedRow_ = GetSelectedRow();
  if (tree_) {
    const QSignalBlocker block(tree_);
    tree_->clear();
  }
  entryNames_.clear();
  sourceTexts_.clear();
  shownCells_.clear();
  listColors_.clear();
  if (colorList_) colorList_->clear();
}

// Layout goes first so that the control handed on has its final geometry. When the buttons are
// shown, their panel and not the tree forms the right edge. The extra height is 8, or 8 + 27 + 2 =
// 37 with the label panel below the list.
void TQRBEdit_KeyColors::ApplyDefaultSize() {
  if (!tree_) return;
  Layout();
  const int extraHeight = 2 * 4 + (labelMode_ ? kKeyColorsLabelPanelHeight + 2 : 0);
  FitSizeToControl(enableAddRemove_ ? buttonPanel_ : tree_, 0, extraHeight);
}

// Compares the visible text exactly, including the dots of "Source...", and returns null when no
// button has it or the buttons do not exist yet.
QPushButton* TQRBEdit_KeyColors::GetButton(const wchar_t* caption) const {
  for (QPushButton* button : buttons_)
    if (button->text() == QString::fromWCharArray(caption)) return button;
  return nullptr;
}

std::int32_t TQRBEdit_KeyColors::GetSelectedRow() const {
  if (!tree_) return -1;
  const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  return selected.isEmpty() ? -1 : tree_->indexOfTopLevelItem(selected.first());
}

// Returns false for a row without an item, so callers may pass the last index of an empty list,
// which is -1. Selecting a row also triggers SelectionChanged, which loads its label into the edit
// field.
bool TQRBEdit_KeyColors::SelectRow(std::int32_t row) {
  QTreeWidgetItem* item = tree_ ? tree_->topLevelItem(row) : nullptr;
  if (!item) return false;
  tree_->setCurrentItem(item);
  item->setSelected(true);
  return true;
}

bool TQRBEdit_KeyColors::WriteColor(std::int32_t row, std::uint32_t id) {
  if (!dataSource_ || row < 0 || row >= static_cast<std::int32_t>(entryNames_.size())) return false;
  const std::wstring& entry = entryNames_[static_cast<std::size_t>(row)];
  Bo_ns::IQRBPropertyManager* properties = KeyProperties();
  // A byte entry takes the colour with its flash in one write; no colour clears the flash.
  if (IsByteEntry(row)) {
    // For a flashing entry, ID 5 is written as 0x85 and ID 0 as 0x00. Two separate writes would
    // pass through a state with the new colour and the wrong flash.
    const std::uint32_t flash = id != 0 && RowFlash(row) != 0 ? kKeyColorsFlashBit : 0u;
    return dataSource_->SetProperty<std::uint8_t>(static_cast<std::uint8_t>((id & kKeyColorsIndexMask) | flash),
                                                  entry.c_str(), nullptr, L"");
  }
  const std::wstring data = entry + L".__color_data";
  // No colour on a flashing entry clears the flash with it, in one write.
  if (id == 0 && RowFlash(row) != 0 && properties && properties->HasProperty(data.c_str(), false))
    return dataSource_->SetProperty<std::uint32_t>(0u, data.c_str(), nullptr, L"");
  // The index is sent as decimal text, ID 12 as "12", wrapped in a string object that lives until
  // the call returns.
  Bo_ns::TBVarString2 number(std::to_wstring(id), 16, 0);
  return dataSource_->SetProperty<Bo_ns::IQRBClass*>(&number, (entry + L".__color_idx").c_str(), nullptr, L"");
}

// Turns a click into a write according to the column: a colour column sets its colour, the flash
// column toggles the flash, and the drop-down column opens the list. The priority column is
// excluded by column < 1, which also means that an absent column, stored as -1, can never match.
void TQRBEdit_KeyColors::ClickCell(std::int32_t row, std::int32_t column) {
  if (labelMode_ || !dataSource_ || row < 0 || row >= static_cast<std::int32_t>(entryNames_.size()) || column < 1)
    return;
  if (column <= lastColorColumn_ && static_cast<std::size_t>(column - 1) < columnColors_.size()) {
    WriteColor(row, columnColors_[static_cast<std::size_t>(column - 1)]);
    return;
  }
  if (column == flashColumn_) {
    // An entry without a colour cannot flash, so the click is ignored. Otherwise the flash is
    // toggled; a byte of 0x05 becomes 0x85 and goes back to 0x05 on the next click, with the
    // colour kept in the same write.
    if (RowColor(row) == 0) return;
    const std::uint32_t next = RowFlash(row) == 0 ? 1u : 0u;
    if (IsByteEntry(row)) {
      dataSource_->SetProperty<std::uint8_t>(
          static_cast<std::uint8_t>(RowColor(row) | (next != 0 ? kKeyColorsFlashBit : 0u)),
          entryNames_[static_cast<std::size_t>(row)].c_str(), nullptr, L"");
      return;
    }
    Bo_ns::TBVarString2 number(std::to_wstring(next), 16, 0);
    dataSource_->SetProperty<Bo_ns::IQRBClass*>(
        &number, (entryNames_[static_cast<std::size_t>(row)] + L".flash").c_str(), nullptr, L"");
    return;
  }
  // The clicked row is selected first, because the handler of the combo box finds the row to write
  // through GetSelectedRow.
  if (column == dropDownColumn_ && colorList_ && colorList_->count() > 0) {
    // The drop-down opens over the cell.
    SelectRow(row);
    const QRect cell = tree_->visualRect(tree_->model()->index(row, column));
    // The box is moved into the viewport so that the cell's rectangle can be used as its position.
    // setParent hides a widget, so show has to come later. A colour that is not in the list gives
    // -1 from findData, and the first entry is preselected instead.
    colorList_->setParent(tree_->viewport());
    colorList_->setGeometry(cell.x(), cell.y(), std::max(cell.width(), 120), cell.height());
    const std::uint32_t color = RowColor(row);
    const int current = colorList_->findData(color);
    colorList_->setCurrentIndex(current < 0 ? 0 : current);
    colorList_->setEnabled(true);
    colorList_->show();
    colorList_->showPopup();
  }
}

void TQRBEdit_KeyColors::ChooseListColor(std::int32_t row, std::int32_t listIndex) {
  if (labelMode_ || listIndex < 0 || listIndex >= static_cast<std::int32_t>(listColors_.size())) return;
  WriteColor(row, listColors_[static_cast<std::size_t>(listIndex)].id);
}

// Gets a parameter object from the data source, fills in what the action needs, and resets it
// after the run whether or not the action succeeded. The index goes as an unsigned byte and the
// offset as a signed step, in exactly these types. False means that no parameters could be
// obtained or that the action failed.
bool TQRBEdit_KeyColors::RunAction(std::uint32_t action, std::int32_t index, std::int32_t offset,
                                   bool withIndex, bool withOffset) {
  if (!dataSource_) return false;
  TQRBEditCtrlDragObject* parameters = dataSource_->CreateActionParams(action, tree_, true, false);
  if (!parameters) return false;
  if (withIndex) parameters->SetParam(L"Index", static_cast<std::uint8_t>(index));
  if (withOffset) parameters->SetParam(L"NewPrioOffset", static_cast<char>(offset));
  const bool done = dataSource_->ExecuteAction(action, parameters);
  parameters->Reset();
  return done;
}

// Colours and labels have separate action numbers: 101 and 103 add, 102 and 104 remove, 105 and
// 106 move. The update comes before the selection, because the new entry is expected as the last
// row of the refreshed list.
void TQRBEdit_KeyColors::AddClick() {
  if (!enableAddRemove_) return;
  if (RunAction(labelMode_ ? 103 : 101, 0, 0, false, false)) {
    Update();
    SelectRow(static_cast<std::int32_t>(entryNames_.size()) - 1);
  }
}

// Without a selected row the buttons do nothing.
void TQRBEdit_KeyColors::RemoveClick() {
  const std::int32_t row = GetSelectedRow();
  if (!enableAddRemove_ || row < 0) return;
  RunAction(labelMode_ ? 104 : 102, row, 0, true, false);
}

// The selection moves along with the entry, so repeated clicks carry it further up: row 2 is moved
// by -1 and row 1 is selected afterwards. On row 0 the selection stays where it is.
void TQRBEdit_KeyColors::UpClick() {
  const std::int32_t row = GetSelectedRow();
  if (!enableAddRemove_ || row < 0) return;
  RunAction(labelMode_ ? 106 : 105, row, -1, true, true);
  Update();
  SelectRow(row > 0 ? row - 1 : row);
}

// Mirrors UpClick with an offset of 1. In a list of three, row 1 leads to row 2 being selected,
// and the last row stays selected.
void TQRBEdit_KeyColors::DownClick() {
  const std::int32_t row = GetSelectedRow();
  if (!enableAddRemove_ || row < 0) return;
  RunAction(labelMode_ ? 106 : 105, row, 1, true, true);
  Update();
  SelectRow(row + 1 < static_cast<std::int32_t>(entryNames_.size()) ? row + 1 : row);
}

// The distance is passed as a signed offset, so moving row 4 to row 1 gives -3. Both options have
// to be on, and a move onto the same row or outside the list is refused before any action runs.
bool TQRBEdit_KeyColors::MoveRow(std::int32_t from, std::int32_t to) {
  if (!enableLogic_ || !enableAddRemove_ || from < 0 || to < 0 || from == to ||
      from >= static_cast<std::int32_t>(entryNames_.size()) || to >= static_cast<std::int32_t>(entryNames_.size()))
    return false;
  return RunAction(labelMode_ ? 106 : 105, from, to - from, true, true);
}

// Row 1 gives KeyLogic1 in colour mode; for labels on a key with three colours it gives KeyLogic4.
std::wstring TQRBEdit_KeyColors::SourcePropertyName(std::int32_t row) {
  return Platform::FormatW(L"KeyLogic%i", static_cast<int>(row + labelOffset_));
}

// Asks the logic source window to show the source of the selected row, with the tree as the
// requesting field. The destructor releases the same tree, so the window does not keep following a
// field that is gone.
void TQRBEdit_KeyColors::SourceClick() {
  const std::int32_t row = GetSelectedRow();
  Bo_ns::IQRBPropertyManager* properties = KeyProperties();
  if (!enableLogic_ || row < 0 || !properties) return;
  const std::wstring name = SourcePropertyName(row);
  if (!properties->HasProperty(name.c_str(), false)) return;
  auto* id = dynamic_cast<Mpd_ns::ILogicID*>(properties->GetPropertyObject(name));
  if (id) SendLinkFieldRequest(kMsgLogicLinkShow, kLinkKindLogic, tree_, id);
}

// The logic ID object already present in the row decides whether it takes the new one. Both the
// feedback during a drag and SetConditionSource go through this test, so a row that shows itself
// as a target does not refuse the drop for another reason.
bool TQRBEdit_KeyColors::AcceptsSource(std::int32_t row, Mpd_ns::ILogicID* id) {
  Bo_ns::IQRBPropertyManager* properties = KeyProperties();
  if (!enableLogic_ || !id || !properties || row < 0 || row >= static_cast<std::int32_t>(entryNames_.size()))
    return false;
  const std::wstring name = SourcePropertyName(row);
  auto* own = properties->HasProperty(name.c_str(), false)
                  ? dynamic_cast<Mpd_ns::ILogicID*>(properties->GetPropertyObject(name))
                  : nullptr;
  return own && own->IsAcceptedFrom(id, false);
}

// Action 107 takes the index with labelOffset_ added and as a 32-bit value, unlike the byte that
// RunAction passes. The reference is a local wrapper around the ID, so it has to live until the
// action has run; the parameters are reset before it goes out of scope.
bool TQRBEdit_KeyColors::SetConditionSource(std::int32_t row, Mpd_ns::ILogicID* id) {
  if (!AcceptsSource(row, id) || !dataSource_) return false;
  TQRBEditCtrlDragObject* parameters = dataSource_->CreateActionParams(107, tree_, true, false);
  if (!parameters) return false;
  Bo_ns::TListObjectC reference(id->AsClass());
  parameters->SetParam(L"Index", static_cast<std::int32_t>(row + labelOffset_));
  parameters->SetParam(L"NewLogicIDRef", static_cast<Bo_ns::IQRBClass*>(&reference));
  const bool done = dataSource_->ExecuteAction(107, parameters);
  parameters->Reset();
  Update();
  return done;
}

// Expects viewport coordinates and gives -1 for the empty space below the rows, which the drag
// methods then replace by the selected row.
std::int32_t TQRBEdit_KeyColors::RowAt(const QPoint& at) const {
  QTreeWidgetItem* item = tree_ ? tree_->itemAt(at) : nullptr;
  return item ? tree_->indexOfTopLevelItem(item) : -1;
}

// Over empty space the selected row is the target. Besides a logic ID in the dragged object this
// needs a selected key, and AcceptsSource still refuses when no row is selected either.
bool TQRBEdit_KeyColors::DragOverRow(std::int32_t row, TQRBEditCtrlDragObject* source) {
  if (row < 0) row = GetSelectedRow();
  Mpd_ns::ILogicID* id = QRBLogicFrame::TQRBLogicLink::DraggedID(source);
  return id && SelectedKey() && AcceptsSource(row, id);
}

bool TQRBEdit_KeyColors::DropOnRow(std::int32_t row, TQRBEditCtrlDragObject* source) {
  if (row < 0) row = GetSelectedRow();
  // The test is repeated at the drop, since the selection or the dragged object may differ from
  // the last move event.
  if (!DragOverRow(row, source)) return false;
  // Taken: the key controller's action says no more than that.
  SetConditionSource(row, QRBLogicFrame::TQRBLogicLink::DraggedID(source));
  return true;
}

// The key itself as the row's lamp source: the logic ID 0xFFFFFFFF with the flags 0x31.
bool TQRBEdit_KeyColors::SetSelfSource() {
  const std::int32_t row = GetSelectedRow();
  if (!enableLogic_ || !selfSource_ || row < 0 || !dataSource_) return false;
  TQRBEditCtrlDragObject* parameters = dataSource_->CreateActionParams(107, tree_, true, false);
  if (!parameters) return false;
  Mpd_ns::TLogicID self(0xFFFFFFFFu, 0x31u);
  // The wrapper refers to the local ID, so both must exist until ExecuteAction returns. There is
  // no AcceptsSource test here; the checks at the top, selfSource_ among them, take its place.
  Bo_ns::TListObjectC reference(self.AsClass());
  parameters->SetParam(L"Index", static_cast<std::int32_t>(row + labelOffset_));
  parameters->SetParam(L"NewLogicIDRef", static_cast<Bo_ns::IQRBClass*>(&reference));
  dataSource_->ExecuteAction(107, parameters);
  parameters->Reset();
  Update();
  return true;
}

// The texts are also the keys by which ShowPopup picks the handler, and "-" stands for a
// separator. With both options on and a self source, the list is Source..., Set lamp source =
// (Self), a separator, Add and Remove. A new text needs its own branch there, as unknown ones end
// up in RemoveClick.
std::vector<std::wstring> TQRBEdit_KeyColors::PopupEntries() {
  std::vector<std::wstring> entries;
  if (enableLogic_) {
    entries.push_back(L"Source...");
    if (selfSource_) entries.push_back(L"Set lamp source = (Self)");
    entries.push_back(L"-");
  }
  if (enableAddRemove_) {
    entries.push_back(L"Add");
    entries.push_back(L"Remove");
  }
  return entries;
}

// The menu lives on the stack, which works because exec returns after the menu has closed. The
// entry is captured by value, since the loop variable is gone by the time an action fires. Nothing
// opens when both options are off.
void TQRBEdit_KeyColors::ShowPopup(const QPoint& at) {
  QMenu menu(tree_);
  for (const std::wstring& entry : PopupEntries()) {
    if (entry == L"-") {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(QString::fromStdWString(entry));
    QObject::connect(action, &QAction::triggered, tree_, [this, entry] {
      if (entry == L"Source...") SourceClick();
      else if (entry == L"Set lamp source = (Self)") SetSelfSource();
      else if (entry == L"Add") AddClick();
      else RemoveClick();
    });
  }
  if (!menu.isEmpty()) menu.exec(tree_->viewport()->mapToGlobal(at));
}

// Loads the selected row's label into the edit field and drops typed text that was not committed.
// Without a row the panel is disabled and the field emptied. The maximum length is set before the
// text, because QLineEdit cuts text to the limit in force, which would still be that of the
// previous row.
void TQRBEdit_KeyColors::SelectionChanged() {
  if (!labelMode_ || !labelPanel_) return;
  const std::int32_t row = GetSelectedRow();
  labelPanel_->setEnabled(row >= 0);
  Bo_ns::IQRBPropertyManager* properties = KeyProperties();
  std::wstring text;
  if (row >= 0 && properties) {
    const std::wstring& name = entryNames_[static_cast<std::size_t>(row)];
    text = properties->GetPropertyValueText(name.c_str(), 0, L"");
    if (auto* label = dynamic_cast<Bo_ns::TBVarString2*>(properties->GetPropertyObject(name)))
      labelEdit_->setMaxLength(std::max<int>(1, static_cast<int>(label->GetMaxLength())));
  }
  labelEdit_->setText(QString::fromStdWString(text));
  labelModified_ = false;
  labelEdit_->setStyleSheet(QString());
}

void TQRBEdit_KeyColors::LabelEnter() {
  labelModified_ = false;
  if (labelEdit_) labelEdit_->setStyleSheet(QString());
}

// Return and Enter commit a modified text and do nothing for an unchanged one; any other key just
// marks the text as modified.
void TQRBEdit_KeyColors::LabelKey(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (labelModified_) CommitLabel();
    return;
  }
  labelModified_ = true;
}

void TQRBEdit_KeyColors::LabelExit() {
  if (labelModified_) CommitLabel();
}

// Writes to the property named after the row, KeyLabel2 for row 2. The flag is cleared before the
// update, so that a loss of focus or a second Return does not send the same text again. The row is
// selected once more at the end, since a rebuild of the tree drops the selection.
void TQRBEdit_KeyColors::CommitLabel() {
  const std::int32_t row = GetSelectedRow();
  Bo_ns::IQRBPropertyManager* properties = KeyProperties();
  if (!labelEdit_ || !dataSource_ || row < 0 || !properties) return;
  const std::wstring name = Platform::FormatW(L"KeyLabel%i", static_cast<int>(row));
  // The label goes as a copy of the key's own label object with the typed text.
  auto* own = dynamic_cast<Bo_ns::TBVarString2*>(properties->GetPropertyObject(name));
  // Without a label object of its own the property offers nothing to copy, so the typed text stays
  // in the field and is still marked as modified.
  if (!own) return;
  Bo_ns::TBVarString2 text(*own);
  text.SetText(labelEdit_->text().toStdWString());
  dataSource_->SetProperty<Bo_ns::IQRBClass*>(&text, name.c_str(), nullptr, L"");
  labelModified_ = false;
  labelEdit_->setStyleSheet(QString());
  Update();
  SelectRow(row);
}

// ---- the label editor

TQRBEdit_KeyLabels::TQRBEdit_KeyLabels(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                       TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEdit_KeyColors(guiFrame, parentControl, dataSource, propertyName, true) {}

TQRBEdit_KeyLabels::~TQRBEdit_KeyLabels() = default;

TQRBEditorBase* TQRBEdit_KeyLabels::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                           TQRBEditControllerBase* dataSource,
                                           const std::wstring& propertyName) {
  return new TQRBEdit_KeyLabels(guiFrame, parentControl, dataSource, propertyName);
}

// Like the description of the colour list this is a function-local static, with 6 as the element
// count of kKeyLabelsChildren.
const TQRBClassDocInfo* TQRBEdit_KeyLabels::Describe() {
  static const TQRBClassDocInfo doc(
      L"ConditionalLabelList",
      L"Control zu Hinzufügen oder Entfernen von Conditional Labels (Label und Logic Source), oder "
      L"zum Ändern deren Priorität. Unterstützt Drag&Drop für LogicSource und Prioritätsänerung (TODO)",
      kKeyLabelsChildren, 6);
  return &doc;
}

}  // namespace Qrbobjedit
