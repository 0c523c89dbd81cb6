/*
 * Shows a property that refers to an object as a drop-down list of objects. DoBeginUpdate creates
 * the box once; DoUpdate fills it from the selected object's property manager and then has
 * InitImages build one picture per item, which the line delegate reads back by row number. A
 * user's choice runs OnChange, which writes the object and, if that fails, fills the box again.
 * images_ has to stay in step with the box's items, so a refill must be followed by InitImages.
 */
#include "Mixplan/QRBEditComboBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

const TQRBClassDocInfo kComboItemID[] = {
    {L"ItemID",
     L"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet werden.",
     nullptr, 0}};
const TQRBClassDocInfo kComboOptions[] = {
    {L"PickProperty", L"Siehe ...", nullptr, 0},
    {L"LabelSize", L"Definiert die Größe in Pixeln des Textes vor dem ComboBox control.", nullptr, 0}};
// The number behind a child array is its length, counted by hand: 1 for data, 2 for options, and 6
// for this array in Describe. An added entry needs its number raised.
const TQRBClassDocInfo kComboChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kComboItemID, 1},
    {L"options", L"Unterstüte Options", kComboOptions, 2},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

constexpr int kPictureSize = 16;

// Draws a line of the list: its background, its picture one pixel below the top and its text
// behind the picture.
class TComboLineDelegate : public QStyledItemDelegate {
 public:
  TComboLineDelegate(TQRBEdit_ComboBox* editor, QObject* parent) : QStyledItemDelegate(parent), editor_(editor) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!editor_->ShowsImages()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The painter is shared with the other rows of the view, so the pen set here must not outlast
    // the call.
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    int textLeft = option.rect.left();
    const auto& images = editor_->GetImages();
    if (index.row() < static_cast<int>(images.size())) {
      painter->drawPixmap(option.rect.left(), option.rect.top() + 1, images[static_cast<std::size_t>(index.row())]);
      textLeft += kPictureSize + 3;
    }
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect textRect(textLeft + 1, option.rect.top() + 1, option.rect.right() - textLeft, option.rect.height() - 1);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // At least 18 pixels: the picture's 16, the one that paint leaves above it and one below.
    if (editor_->ShowsImages()) size.setHeight(std::max(size.height(), kPictureSize + 2));
    return size;
  }

 private:
  TQRBEdit_ComboBox* editor_;
};

}  // namespace

TQRBEdit_ComboBox::TQRBEdit_ComboBox(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                     TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_ComboBox::~TQRBEdit_ComboBox() = default;

TQRBEditorBase* TQRBEdit_ComboBox::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                          TQRBEditControllerBase* dataSource,
                                          const std::wstring& propertyName) {
  return new TQRBEdit_ComboBox(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_ComboBox::Describe() {
  static const TQRBClassDocInfo doc(
      L"ComboBox",
      L"Ist eine ComboBox mit dem der Inhalt einer Property (Variable) dargestellt oder verändert werden kann.",
      kComboChildren, 6);
  return &doc;
}

bool TQRBEdit_ComboBox::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_ComboBox));
  return true;
}

void TQRBEdit_ComboBox::DoBeginUpdate() {
  if (box_) return;
  QLabel* label = GetLabel();
  box_ = new QComboBox(GetPanel());
  box_->setObjectName(QStringLiteral("EditorComboBox"));
  box_->setEditable(false);
  box_->setGeometry(label->width(), kEdControlTop, kEdControlWidth, kEdControlHeight);
  box_->setItemDelegate(new TComboLineDelegate(this, box_));
  // The activated signal is sent for a user's choice and not for changes made by code, so filling
  // the box in DoUpdate does not write anything back.
  QObject::connect(box_, qOverload<int>(&QComboBox::activated), box_, [this](int index) { OnChange(index); });
  label->move(label->x(), kEdLabelTop);
  box_->show();
}

void TQRBEdit_ComboBox::DoUpdate() {
  if (!enabled_ || !dataSource_ || !box_) return;
  Qrbinfo_ns::TFunctionProf profile(L"TQRBEdit_ComboBox::DoUpdate", this, 0, true);
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  profile.AddCheckpoint(L"PM = dynamic_cast<IQRBPropertyManager *>(DataSource->GetBO(DataSource->GetSelectedLO()))", false);
  if (!manager) return;
  FillGUIControl(box_, manager, GetProvider(), propertyName_);
  profile.AddCheckpoint(L"FillGUIControl(FCBox, PM, *Container->ECProvider, Property.c_str())", false);
  InitImages(box_);
  profile.AddCheckpoint(L"InitImages(FCBox)", false);
}

void TQRBEdit_ComboBox::InitImages(QComboBox* box) {
  images_.clear();
  if (!box) return;
  images_.reserve(static_cast<std::size_t>(box->count()));
  QPixmap picture(kPictureSize, kPictureSize);
  picture.fill(Qt::transparent);
  int loaded = 0;
  for (int i = 0; i < box->count(); ++i) {
    auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(ComboObjectAt(box, i));
    if (provider) {
      auto* owner = dynamic_cast<Bo_ns::IQRBPropertyManager*>(provider->GetOwner());
      const std::wstring name =
          owner && owner->HasProperty(L"RESOURCE_BITMAP", false) ? owner->GetPropertyText(L"RESOURCE_BITMAP", nullptr, L"") : L"";
      if (!name.empty()) {
        QPixmap bitmap(QString::fromLatin1(kBitmapResourcePrefix) + QString::fromStdWString(name));
        if (bitmap.isNull()) {
          // A name the program holds no bitmap for shows no picture.
          Qrbinfo_ns::InfoFormatter().PrintMessage(0x20003, L"%s - no bitmap resource \"%s\"",
                                                   L"TQRBEdit_ComboBox::InitImages", name.c_str());
          picture = QPixmap(kPictureSize, kPictureSize);
          picture.fill(Qt::transparent);
        } else {
          // The format has an alpha channel, so a pixel set to 0 becomes fully transparent. The
          // mask drops alpha before the comparison: 0xFFFF00FF counts as 0xFF00FF. Scaling then
          // ignores the proportions, so a 32 by 16 bitmap is squeezed to 16 by 16.
          QImage image = bitmap.toImage().convertToFormat(QImage::Format_ARGB32);
          // Magenta is the transparent colour of the program's bitmaps.
          for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
              if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) image.setPixel(x, y, 0);
          picture = QPixmap::fromImage(image.scaled(kPictureSize, kPictureSize));
          ++loaded;
        }
      } else {
        picture = QPixmap(kPictureSize, kPictureSize);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // An item whose owner names no bitmap gets a plain square in the box's background colour;
        // it covers pixels 0 to 14, so the last row and column stay transparent.
        painter.fillRect(0, 0, 15, 15, box->palette().color(QPalette::Base));
      }
    }
    images_.push_back(picture);
  }
  // If no bitmap was loaded, the delegate falls back to the standard drawing, although images_
  // still holds an entry per item.
  showImages_ = loaded > 0;
  box->setIconSize(QSize(kPictureSize, kPictureSize));
  // The delegate draws the lines of the opened list, while the closed box shows the item's own
  // icon, so both need the picture. An empty icon clears one set earlier.
  for (int i = 0; i < box->count(); ++i)
    box->setItemIcon(i, showImages_ ? QIcon(images_[static_cast<std::size_t>(i)]) : QIcon());
}

void TQRBEdit_ComboBox::OnChange(int index) {
  // Ignored while the editor is updating or the data source runs action 58. An index without an
  // object counts as not written, just like a refused write.
  if (!dataSource_ || !box_ || inUpdate_ || dataSource_->IsActionRunning(58)) return;
  Bo_ns::IQRBClass* object = ComboObjectAt(box_, index);
  const bool written = object && WriteItemObject(dataSource_, SelectedManager(dataSource_), propertyName_, object);
  // A refused choice shows the stored reference again.
  if (!written) DoUpdate();
}

void TQRBEdit_ComboBox::DoUpdateEmpty() {
  if (HasLabel()) GetLabel()->setText(QStringLiteral("<empty>"));
  if (box_) {
    // Keeps the clearing from sending signals. The former state is put back rather than false, so
    // a block set by a caller survives.
    const bool blocked = box_->blockSignals(true);
    box_->clear();
    box_->blockSignals(blocked);
    images_.clear();
  }
}

std::wstring TQRBEdit_ComboBox::GetInfoText() {
  return TQRBEditorBase::GetInfoText() + ControlInfoText(layoutFlags_ & kEdGUIInit, box_, panel_);
}

void TQRBEdit_ComboBox::ApplyDefaultSize() {
  if (controlOptions_ && controlOptions_->IsDeclared(L"LABELSIZE")) {
    // A negative size leaves label and box as they are. Otherwise the box takes its left edge from
    // the width the label ends up with: a size of 120 puts it at x 120.
    const std::int32_t size = controlOptions_->GetPropertyInt32(L"LABELSIZE");
    if (size >= 0 && box_) {
      QLabel* label = GetLabel();
      label->resize(size, label->height());
      box_->move(label->width(), box_->y());
    }
  }
  FitSizeToControl(box_, 0, 4);
}

}  // namespace Qrbobjedit
