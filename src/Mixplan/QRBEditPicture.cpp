/*
 * Shows pictures in two kinds of editor and lets the user pick one of them by its object. The
 * selecting editor fills a combo box whose open list and closed field are both painted by
 * DrawEntry, which asks the editor for its sizes and background and gets the image from the
 * editor's preview cache. A chosen entry's object is written into the bound property, and a failed
 * write fills the list again. The viewing editor reads a stream from its property, decodes it and
 * fits it into a frame of fixed size. Both create their controls once in DoBeginUpdate, and
 * DoUpdate does nothing until that has happened. Options have to be read before the controls are
 * built, because sizes and button visibility are taken over at that moment.
 */
#include "Mixplan/QRBEditPicture.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Platform/Format.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

// The left edge of the view's info text and frame. The colour buttons are placed back from it, and
// while they are shown a list that starts left of it is moved to 154.
inline constexpr std::int32_t kPictureLeft = 150;
inline constexpr std::int32_t kColorButtonSize = 25;
inline constexpr std::int32_t kViewWidth = 150;
inline constexpr std::int32_t kViewHeight = 50;
inline constexpr std::int32_t kViewMaxHeight = 100;

// In these tables the number that ends a row is the length of the child array named before it. It
// is written by hand: a row added to kSelectOptions also needs the 2 in kSelectChildren raised,
// and a row added to kSelectChildren needs the 6 in Describe raised.
const TQRBClassDocInfo kItemID[] = {
    {L"ItemID",
     L"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet werden.",
     nullptr, 0}};
const TQRBClassDocInfo kSelectOptions[] = {
    {L"PickProperty", L"Siehe ...", nullptr, 0},
    {L"LabelSize", L"Definiert die Größe in Pixeln des Textes vor dem ComboBox control.", nullptr, 0}};
const TQRBClassDocInfo kSelectChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kItemID, 1},
    {L"options", L"Unterstüte Options", kSelectOptions, 2},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};
const TQRBClassDocInfo kViewData[] = {
    {L"ItemID",
     L"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet werden.",
     nullptr, 0},
    {L"byte", L"Property vom typ [BYTE] (@ref StaticTypes)", nullptr, 0},
    {L"char", L"Property vom typ [CHAR] (@ref StaticTypes)", nullptr, 0},
    {L"word", L"Property vom typ [WORD] (@ref StaticTypes)", nullptr, 0},
    {L"short", L"Property vom typ [SHORT] (@ref StaticTypes)", nullptr, 0},
    {L"uint", L"Property vom typ [UINT] (@ref StaticTypes)", nullptr, 0},
    {L"int", L"Property vom typ [INT] (@ref StaticTypes)", nullptr, 0}};
const TQRBClassDocInfo kViewOptions[] = {{L"PickProperty", L"Siehe ...", nullptr, 0}};
const TQRBClassDocInfo kViewChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kViewData, 7},
    {L"options", L"Unterstüte Options", kViewOptions, 1},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

// A glyph of 16 x 16: a black-framed square of the colour.
QIcon ColorGlyph(const QColor& colour) {
  QPixmap glyph(16, 16);
  glyph.fill(colour);
  QPainter painter(&glyph);
  painter.setPen(Qt::black);
  // A pen of one pixel paints an outline one pixel wider and higher than the given size, so 15 x
  // 15 puts the black frame exactly on the outermost pixels of the 16 x 16 glyph.
  painter.drawRect(0, 0, 15, 15);
  return QIcon(glyph);
}

// The buttons are children of the panel, which deletes them; the struct receives plain pointers.
// The handler is copied into each connection, so a temporary passed by the caller may end with
// this call. What the handler captures, here the editor, is not kept alive by it.
void MakeColorButtons(QWidget* panel, std::int32_t top, TPictureColorButtons& buttons,
                      const std::function<void(const QColor&)>& clicked) {
  struct TColourButton {
    QPushButton** slot;
    std::int32_t left;
    QColor colour;
    const char* name;
  };
  // The offsets differ by 25, the width of a button, so the three stand side by side without a
  // gap. The white one ends at 145, five pixels before the picture's left edge.
  const TColourButton colourButtons[] = {{&buttons.white, kPictureLeft - 30, QColor(0xFF, 0xFF, 0xFF), "PictureWhite"},
                        {&buttons.grey, kPictureLeft - 55, QColor(0x80, 0x80, 0x80), "PictureGrey"},
                        {&buttons.black, kPictureLeft - 80, QColor(0, 0, 0), "PictureBlack"}};
  for (const TColourButton& entry : colourButtons) {
    auto* button = new QPushButton(panel);
    button->setObjectName(QString::fromLatin1(entry.name));
    button->setGeometry(entry.left, top, kColorButtonSize, kColorButtonSize);
    button->setIcon(ColorGlyph(entry.colour));
    button->setIconSize(QSize(16, 16));
    button->setProperty("pictureColor", entry.colour);
    const QColor colour = entry.colour;
    QObject::connect(button, &QPushButton::clicked, button, [clicked, colour] { clicked(colour); });
    *entry.slot = button;
  }
}

void ShowColorButtons(const TPictureColorButtons& buttons, bool visible) {
  // A button that was not created yet is skipped, so this may be called on an empty struct.
  for (QPushButton* button : {buttons.white, buttons.grey, buttons.black})
    if (button) button->setVisible(visible);
}

// 0.31 red + 0.59 green + 0.1 blue, truncated, above 136.
bool IsBright(const QColor& colour) {
  // The factors add up to 1, so a grey gives about its own level. The grey button's 0x80 comes to
  // about 128, which is not above 136, and so gets white text; a white background gets the normal
  // window text colour.
  return static_cast<std::int32_t>(0.31 * colour.red() + 0.59 * colour.green() + 0.1 * colour.blue()) > 136;
}

// Draws one entry: its background, its text and its preview.
void DrawEntry(QPainter& painter, QRect rect, bool selected, const QString& text, const QImage& preview,
               TQRBEdit_PictureSelect& editor, const QColor& textColour) {
  // The fill covers the whole rectangle before the margins shrink it, so the background also
  // reaches under the margins.
  painter.fillRect(rect, selected ? QApplication::palette().color(QPalette::Highlight) : editor.GetBackground());
  const auto margins = static_cast<std::int32_t>(editor.GetMarginsOption());
  rect.adjust(margins, margins, -margins, -margins);
  if (editor.IsShowingText()) {
    painter.setPen(selected ? QApplication::palette().color(QPalette::HighlightedText) : textColour);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, text);
  }
  if (preview.isNull()) return;
  // PreviewWidth is the width of a square picture, and other shapes widen or narrow it by their
  // ratio while the height stays fixed. With both options at 16, a picture of 40 x 20 has the
  // ratio 2 and is drawn 32 x 16.
  const double ratio = preview.height() == 0 ? 1.0 : static_cast<double>(preview.width()) / preview.height();
  // The rectangle already starts below the first margin, so the preview follows the text height
  // and a second margin. The text height is 0 when the text is switched off, which moves the
  // preview up.
  const std::int32_t top = rect.top() + editor.GetTextHeight() + margins;
  const QRect target(rect.left(), top, static_cast<std::int32_t>(editor.GetPreviewWidth() * ratio),
                     static_cast<std::int32_t>(editor.GetPreviewHeight()));
  painter.drawImage(target, preview);
}

// Paints and measures the rows of the open list. It is a child of the combo box and goes with it,
// but holds only a reference to the editor, which must therefore exist whenever the list is
// painted.
class TPictureDelegate : public QStyledItemDelegate {
 public:
  TPictureDelegate(TQRBEdit_PictureSelect& editor, QComboBox* box) : QStyledItemDelegate(box), editor_(editor), box_(box) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    Bo_ns::IQRBClass* object = ComboObjectAt(box_, index.row());
    DrawEntry(*painter, option.rect, option.state & QStyle::State_Selected, index.data(Qt::DisplayRole).toString(),
              editor_.PreviewOf(object), editor_, box_->palette().color(QPalette::Text));
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Only the width depends on the entry. The height is the editor's, so all rows are equally
    // high whatever size their pictures have.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), editor_.GetEntryHeight());
  }

 private:
  TQRBEdit_PictureSelect& editor_;
  QComboBox* box_;
};

// The list draws its chosen entry as its entries are drawn.
class TPictureCombo : public QComboBox {
 public:
  TPictureCombo(TQRBEdit_PictureSelect& editor, QWidget* parent) : QComboBox(parent), editor_(editor) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style gets neither text nor icon, because DrawEntry paints the text and the preview into
    // the edit field afterwards.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // With nothing chosen there is no object to draw, and the field stays as the style painted it.
    if (currentIndex() < 0) return;
    // The closed field is always drawn as not selected, so it keeps the chosen background even
    // while the box has the focus.
    DrawEntry(painter, field, false, currentText(), editor_.PreviewOf(ComboObjectAt(this, currentIndex())), editor_,
              palette().color(QPalette::Text));
  }

 private:
  TQRBEdit_PictureSelect& editor_;
};

}  // namespace

QImage DecodePicture(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  // This wraps the caller's bytes without copying them. They have to stay unchanged until the
  // reader is done, which is before this function returns.
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  // No format name is given, so the reader finds the format from the content.
  QImageReader reader(&buffer);
  QImage image = reader.read();
  // The image keeps no reference to the caller's bytes.
  image.detach();
  return image;
}

// The result is a view that owns nothing. It has to be decoded or copied while the object and its
// data still exist.
std::span<const std::uint8_t> PictureBytesOf(Bo_ns::IQRBClass* object) {
  auto* file = dynamic_cast<Mpd_ns::IMPFileRessourceInfo*>(object);
  if (!file)
    if (auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(object))
      file = dynamic_cast<Mpd_ns::IMPFileRessourceInfo*>(provider->GetOwner());
  return file ? file->GetStreamAdapter() : std::span<const std::uint8_t>();
}

// The name follows the format of the decoded image in memory, which need not be the depth stored
// in the file.
std::wstring PictureDepthName(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_Invalid: return L"(Device dependent)";
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return L"Monochrome";
    case QImage::Format_Indexed8:
      // Indexed images use 8 bits per pixel in memory, so the size of the colour table decides: 16
      // colours give 4 bit, 17 give 8 bit. An empty table counts as 8 bit.
      return image.colorCount() > 0 && image.colorCount() <= 16 ? L"4 bit Depth" : L"8 bit Depth";
    case QImage::Format_RGB555: return L"15 bit Depth";
    case QImage::Format_RGB16: return L"16 bit Depth";
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    // RGB32 takes 32 bits per pixel but only 24 of them carry colour, so it is named like the two
    // 24 bit formats.
    case QImage::Format_RGB32: return L"24 bit Depth";
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return L"32 bit Depth";
    default: return L"(custom pixel format)";
  }
}

// ---- TQRBEdit_PictureSelect

TQRBEdit_PictureSelect::TQRBEdit_PictureSelect(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                               TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName),
      background_(QApplication::palette().color(QPalette::Base)) {}

TQRBEdit_PictureSelect::~TQRBEdit_PictureSelect() = default;

TQRBEditorBase* TQRBEdit_PictureSelect::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                               TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_PictureSelect(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_PictureSelect::Describe() {
  // Built on the first call and kept until the program ends, so the returned pointer stays valid
  // between calls.
  static const TQRBClassDocInfo doc(
      L"PictureSelect",
      L"Ist eine ComboBox mit dem der Inhalt einer Property (Variable) dargestellt oder verändert werden kann.",
      kSelectChildren, 6);
  return &doc;
}

bool TQRBEdit_PictureSelect::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_PictureSelect));
  return true;
}

// Adds this editor's options to those the base declares, and does so only where a definition
// exists. ReadDefParams asks for the same names in capitals, so a new option has to be entered in
// both methods.
void TQRBEdit_PictureSelect::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  if (!definition_) return;
  TControlOptions* options = GetControlOptions();
  options->Declare(L"PreviewWidth", &Bo_ns::ttypUInt32);
  options->Declare(L"PreviewHeight", &Bo_ns::ttypUInt32);
  options->Declare(L"ShowText", &Bo_ns::ttypBool);
  options->Declare(L"Margins", &Bo_ns::ttypUInt32);
  options->Declare(L"ImgBGColor", &Bo_ns::ttypUInt32);
}

// Only options found in the assigned list change a member; the others keep the value they had, at
// first the defaults from the class. Without a list nothing changes except that the colour buttons
// count as shown again.
void TQRBEdit_PictureSelect::ReadDefParams(Bo_ns::TObjectsList* assigned) {
  colorButtonsShown_ = true;
  if (!assigned) return;
  TControlOptions* options = GetControlOptions();
  // A size of 0 is treated like a missing option and leaves the current size, so the preview
  // cannot vanish through it. The preview height below follows the same rule, whereas margins of 0
  // are accepted.
  if (assigned->ContainsCaption(L"PREVIEWWIDTH") && options->GetPropertyUInt32(L"PREVIEWWIDTH") != 0)
    previewWidth_ = options->GetPropertyUInt32(L"PREVIEWWIDTH");
  if (assigned->ContainsCaption(L"PREVIEWHEIGHT") && options->GetPropertyUInt32(L"PREVIEWHEIGHT") != 0)
    previewHeight_ = options->GetPropertyUInt32(L"PREVIEWHEIGHT");
  if (assigned->ContainsCaption(L"SHOWTEXT")) showText_ = options->GetPropertyBool(L"SHOWTEXT");
  if (assigned->ContainsCaption(L"MARGINS")) margins_ = options->GetPropertyUInt32(L"MARGINS");
  if (assigned->ContainsCaption(L"LABELSIZE")) labelSize_ = options->GetPropertyInt32(L"LABELSIZE");
  // A background fixed by the options takes the three buttons away, so the user cannot switch it.
  if (assigned->ContainsCaption(L"IMGBGCOLOR")) {
    background_ = ColorOfBGR(options->GetPropertyUInt32(L"IMGBGCOLOR"));
    colorButtonsShown_ = false;
  }
}

std::int32_t TQRBEdit_PictureSelect::GetEntryHeight() const {
  // Three margins are counted: above the text, between text and preview, and below the preview.
  // With the default preview of 16, margins of 2 and a text 13 high this is 13 + 16 + 6 = 35, or
  // 22 without text. DrawEntry relies on the same layout, so both must change together.
  return textHeight_ * (showText_ ? 1 : 0) + static_cast<std::int32_t>(previewHeight_ + 3 * margins_);
}

void TQRBEdit_PictureSelect::DoBeginUpdate() {
  // The controls are made once; later calls keep the list, its connections and its position.
  if (list_) return;
  QLabel* label = GetLabel();
  label->move(label->x(), kEdLabelTop);
  auto* box = new TPictureCombo(*this, GetPanel());
  list_ = box;
  list_->setObjectName(QStringLiteral("EditorPictureList"));
  // This has to come before the first use of GetEntryHeight below, which would otherwise count a
  // text height of 0.
  textHeight_ = showText_ ? QFontMetrics(list_->font()).boundingRect(QStringLiteral("X")).height() : 0;
  list_->setItemDelegate(new TPictureDelegate(*this, list_));
  const std::int32_t height = std::max(GetEntryHeight() + 6, kEdControlHeight);
  list_->setGeometry(label->x() + label->width(), kEdControlTop, kEdControlWidth, height);
  // The signal activated comes from the user's choice and not from changes made by code, so
  // filling the list in DoUpdate does not lead to OnChange.
  QObject::connect(list_, &QComboBox::activated, list_, [this](int index) { OnChange(index); });
  MakeColorButtons(GetPanel(), kEdControlTop, buttons_, [this](const QColor& colour) { SetBackground(colour); });
  ShowColorButtons(buttons_, colorButtonsShown_);
  // The initial -1 means that no label size was given. A size of 0 is valid and moves the list to
  // the place of the label.
  if (labelSize_ >= 0) {
    label->resize(labelSize_, label->height());
    list_->move(label->width(), list_->y());
  }
  // The buttons sit before the list; a list that would cover them moves right of them.
  if (colorButtonsShown_ && list_->x() < kPictureLeft) list_->move(kPictureLeft + 4, list_->y());
  list_->show();
}

// DoUpdate derives the text colour and the palette from the new background, but returns early when
// the editor is disabled or nothing is selected. The extra repaint still shows the colour then,
// because DrawEntry reads the background each time it paints.
void TQRBEdit_PictureSelect::SetBackground(const QColor& colour) {
  background_ = colour;
  DoUpdate();
  if (list_) list_->update();
}

// Painting calls this for every visible entry, so the decoded image is kept per object. The
// returned reference holds until DoUpdate or DoUpdateEmpty clears the cache.
const QImage& TQRBEdit_PictureSelect::PreviewOf(Bo_ns::IQRBClass* object) {
  static const QImage none;
  if (!object) return none;
  auto found = previews_.find(object);
  if (found != previews_.end()) return found->second;
  const std::span<const std::uint8_t> bytes = PictureBytesOf(object);
  QImage image = DecodePicture(bytes);
  // An object without bytes simply has no picture and gives no message. Bytes that fail to decode
  // are reported once in the life of the editor, not once per entry.
  if (image.isNull() && !bytes.empty() && !warned_) {
    warned_ = true;
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x20003, L"TQRBEdit_PictureSelect::PreviewOf - an entry's picture cannot be decoded and is not shown");
  }
  // A null image is stored as well, so a picture that failed is not decoded again at each repaint.
  return previews_.emplace(object, std::move(image)).first->second;
}

void TQRBEdit_PictureSelect::DoUpdate() {
  if (!enabled_ || !dataSource_ || !list_) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  if (!manager) return;
  QPalette palette = list_->palette();
  // The text colour is chosen against the background, not taken from the system alone: a dark
  // background gets white text.
  const QColor text = IsBright(background_) ? QApplication::palette().color(QPalette::WindowText) : QColor(Qt::white);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::Base, background_);
  list_->setPalette(palette);
  // The cache is keyed by object address. It is emptied before the list is filled again, so a
  // picture that has changed is decoded anew and no entry stays for an object that has left the
  // list.
  previews_.clear();
  FillGUIControl(list_, manager, GetProvider(), propertyName_);
  list_->update();
}

void TQRBEdit_PictureSelect::DoUpdateEmpty() {
  if (HasLabel()) GetLabel()->setText(QStringLiteral("<empty>"));
  if (list_) {
    // Clearing changes the current index, and listeners must not take that for a choice. The
    // former blocking state is put back instead of plain false, so a block set by a caller stays
    // in force.
    const bool blocked = list_->blockSignals(true);
    list_->clear();
    list_->blockSignals(blocked);
  }
  previews_.clear();
}

// Changes are ignored while the editor itself is updating or while the data source runs action 58,
// so that only a choice made by the user is written.
void TQRBEdit_PictureSelect::OnChange(int index) {
  if (!dataSource_ || !list_ || inUpdate_ || dataSource_->IsActionRunning(58)) return;
  Bo_ns::IQRBClass* object = ComboObjectAt(list_, index);
  // An entry without an object counts as not written, just like a write that fails.
  const bool written = object && WriteItemObject(dataSource_, SelectedManager(dataSource_), propertyName_, object);
  // A refused choice shows the stored one again.
  if (!written) DoUpdate();
}

std::wstring TQRBEdit_PictureSelect::GetInfoText() {
  return TQRBEditorBase::GetInfoText() + ControlInfoText(layoutFlags_ & kEdGUIInit, list_, panel_);
}

void TQRBEdit_PictureSelect::ApplyDefaultSize() { FitSizeToControl(list_, 0, 4); }

// ---- TQRBEdit_PictureView

TQRBEdit_PictureView::TQRBEdit_PictureView(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                           TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_PictureView::~TQRBEdit_PictureView() = default;

TQRBEditorBase* TQRBEdit_PictureView::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                             TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_PictureView(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_PictureView::Describe() {
  static const TQRBClassDocInfo doc(L"PictureView", L"(TODO)", kViewChildren, 6);
  return &doc;
}

bool TQRBEdit_PictureView::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_PictureView));
  return true;
}

void TQRBEdit_PictureView::DoBeginUpdate() {
  // The image label marks the controls as built. Info text, frame and label are made in one pass,
  // so DoUpdate can test the label alone and then use all three.
  if (image_) return;
  QWidget* panel = GetPanel();
  info_ = new QLabel(panel);
  info_->setObjectName(QStringLiteral("EditorPictureInfo"));
  info_->move(kPictureLeft, kEdControlTop);
  info_->resize(kViewWidth + 100, info_->sizeHint().height());
  info_->show();
  frame_ = new QWidget(panel);
  frame_->setObjectName(QStringLiteral("EditorPictureFrame"));
  // A child widget does not paint its palette's window colour by itself. Without this setting
  // neither the grey nor the colours of the buttons would appear.
  frame_->setAutoFillBackground(true);
  QPalette palette = frame_->palette();
  palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
  frame_->setPalette(palette);
  frame_->setGeometry(kPictureLeft, info_->y() + 5 + 30, kViewWidth, kViewHeight);
  frame_->show();
  image_ = new QLabel(frame_);
  image_->setObjectName(QStringLiteral("EditorPicture"));
  // The label paints no background of its own, so the frame's colour shows through the transparent
  // parts of a picture.
  image_->setAttribute(Qt::WA_TranslucentBackground);
  image_->setGeometry(0, 0, kViewWidth, kViewHeight);
  image_->show();
  // Only the frame's palette changes here. The picture is neither read nor decoded again, unlike
  // in the selecting editor, where a click refills the list.
  MakeColorButtons(panel, frame_->y(), buttons_, [this](const QColor& colour) {
    QPalette shown = frame_->palette();
    shown.setColor(QPalette::Window, colour);
    frame_->setPalette(shown);
  });
  ShowColorButtons(buttons_, true);
}

// A missing selection, property or stream ends the update and leaves the display as it is, while
// bytes that cannot be decoded clear both the picture and its text.
void TQRBEdit_PictureView::DoUpdate() {
  if (!image_ || !dataSource_) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  if (!manager) return;
  Bo_ns::IQRBProperty* property = manager->GetProperty(propertyName_.c_str(), false);
  if (!property) return;
  Bo_ns::TQRBPropertyData value;
  property->GetValue(value);
  auto* stream = dynamic_cast<Bo_ns::TBlockStream*>(value.GetObject());
  if (!stream || !stream->GetStream()) return;
  Bo_ns::TQRBMemoryStream* memory = stream->GetStream();
  // The span looks straight into the stream's memory. The property value declared above stays in
  // scope until the end of the method and so outlasts the decoding.
  const std::span<const std::uint8_t> bytes(memory->Memory(), static_cast<std::size_t>(memory->Size()));
  const QImage picture = DecodePicture(bytes);
  if (picture.isNull()) {
    image_->clear();
    info_->clear();
    // An empty stream means no picture and is not reported. A picture that cannot be decoded is
    // reported once per editor, even if later updates fail again.
    if (!warned_ && !bytes.empty())
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          0x20003, L"TQRBEdit_PictureView::DoUpdate - the picture of '%s' cannot be decoded and is not shown",
          propertyName_.c_str());
    warned_ = warned_ || !bytes.empty();
    return;
  }
  // Each side is limited for itself: a picture of 300 x 80 becomes 150 x 80, half as wide and
  // equally high.
  const std::int32_t width = std::min(picture.width(), kViewWidth);
  const std::int32_t height = std::min(picture.height(), kViewMaxHeight);
  QImage shown = picture;
  // A picture beyond 150 x 100 is stretched into the rectangle of its width and height, each
  // held at its limit; the grey frame keeps its size.
  if (picture.width() > kViewWidth || picture.height() > kViewMaxHeight)
    shown = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Both tests mean at most 24 pixels. Such a small picture is centred in the frame, a 16 x 16 one
  // at (150 - 16) / 2 = 67 and (50 - 16) / 2 = 17; a larger one starts at the frame's top left
  // corner.
  const bool centred = picture.width() <= 24 && picture.height() < 25;
  frame_->resize(kViewWidth, kViewHeight);
  if (centred)
    image_->setGeometry((frame_->width() - shown.width()) / 2, (frame_->height() - shown.height()) / 2, shown.width(),
                        shown.height());
  else
    image_->setGeometry(0, 0, shown.width(), shown.height());
  image_->setPixmap(QPixmap::fromImage(shown));
  // The text gives the size and depth of the decoded picture, not of the scaled one on display.
  info_->setText(QString::fromStdWString(Platform::FormatW(L"%u x %u Pixels, %s", static_cast<unsigned>(picture.width()),
                                                           static_cast<unsigned>(picture.height()),
                                                           PictureDepthName(picture).c_str())));
  // ApplyDefaultSize measures this label, so its width has to follow the new text.
  info_->adjustSize();
}

void TQRBEdit_PictureView::DoUpdateEmpty() {
  if (HasLabel()) GetLabel()->setText(QStringLiteral("<empty>"));
}

// Makes room for a long info text. The frame ends at 150 + 150 = 300, so a text 180 wide, reaching
// 330, adds an overhang of 30; a text that ends before the frame adds nothing.
void TQRBEdit_PictureView::ApplyDefaultSize() {
  // The info text above the frame may reach further right than the frame.
  const std::int32_t overhang =
      info_ && frame_ ? std::max(0, info_->x() + info_->width() - (frame_->x() + frame_->width())) : 0;
  FitSizeToControl(frame_, overhang, 0);
}

}  // namespace Qrbobjedit
