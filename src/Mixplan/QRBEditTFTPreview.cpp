/*
 * Displays the TFT view behind the bound property in a fixed-size control at the top of the
 * editor's panel. DoBeginUpdate must run first, because it creates the widget that the updates
 * need. DoUpdate then goes from the selected list object to its block object, reads the property
 * object and resolves it to a view through ReferencedTFTView. The result, null included, is passed
 * on by ShowView, so a selection without a view clears the previous picture. Nothing is written
 * back to the data.
 */
#include "Mixplan/QRBEditTFTPreview.h"

#include <QWidget>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/TFTConfigCtrlCreator.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Qrbobjedit {

namespace {

constexpr int kTftPreviewWidth = 300;
constexpr int kTftPreviewHeight = 200;

const TQRBClassDocInfo kTftPreviewDocChildren[] = {
    {L"data", L"Zur Zeit nicht unterstützt", nullptr, 0},
    {L"options", L"Zur Zeit nicht unterstützt", nullptr, 0},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

// The view a property object stands for: the view itself, or a view reference, looked up in the
// scheme of the object that holds it (an element's view's scheme, a view's own); null for a
// reference that is not set or names no view of that scheme.
Mpd_ns::ITFTView* ReferencedTFTView(Bo_ns::IBlockObject* holder, Bo_ns::IQRBClass* object) {
  // The direct case comes first: a view needs no lookup, and so the holder is not consulted for
  // it.
  if (auto* view = dynamic_cast<Mpd_ns::ITFTView*>(object)) return view;
  auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(object);
  // ID 0 is treated like a reference that was not set.
  if (!reference || !reference->IsSet() || reference->GetID() == 0) return nullptr;
  Mpd_ns::ITFTView* own = dynamic_cast<Mpd_ns::ITFTView*>(holder);
  // When the holder is not itself a view, it is tried as an element, and its view leads to the
  // scheme. An ID is resolved within that one scheme, so a holder of another kind gives null.
  if (!own)
    if (auto* element = dynamic_cast<Mpd_ns::ITFTControl*>(holder)) own = element->GetView();
  Mpd_ns::ITFTScheme* scheme = own ? own->GetScheme() : nullptr;
  return scheme ? scheme->GetView(reference->GetID()) : nullptr;
}

}  // namespace

TQRBEdit_TFTPreview::TQRBEdit_TFTPreview(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                         TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

// The widget is deleted here, before the base class destructor runs. config_ is cleared without a
// delete of its own, so no pointer to the control outlasts the widget.
TQRBEdit_TFTPreview::~TQRBEdit_TFTPreview() {
  config_ = nullptr;
  delete widget_;
  widget_ = nullptr;
}

TQRBEditorBase* TQRBEdit_TFTPreview::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                            TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_TFTPreview(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_TFTPreview::Describe() {
  static const TQRBClassDocInfo doc(L"TFTPreview", L"Control um einen TFT View zu visualisiseren.",
                                    kTftPreviewDocChildren, 6);
  return &doc;
}

bool TQRBEdit_TFTPreview::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_TFTPreview));
  return true;
}

void TQRBEdit_TFTPreview::DoBeginUpdate() {
  // Later calls keep the existing widget, so the control is built once per editor.
  if (widget_) return;
  QWidget* panel = GetPanel();
  config_ = CreateTFTConfigCtrl(panel);
  widget_ = config_ ? config_->GetConfigWidget() : nullptr;
  // Covers both a missing control and a control without a widget. config_ is reset in the second
  // case as well, so ShowView does nothing and the plain widget holds the space.
  if (!widget_) {
    config_ = nullptr;
    widget_ = new QWidget(panel);
  }
  if (widget_->parentWidget() != panel) widget_->setParent(panel);
  widget_->setObjectName(QStringLiteral("TFTPreview"));
  // Held at the preview's size: the designer control would take the extent of each view shown.
  widget_->setFixedSize(kTftPreviewWidth, kTftPreviewHeight);
  Place();
  widget_->show();
}

// Centred in the panel, at its top.
void TQRBEdit_TFTPreview::Place() {
  QWidget* panel = GetPanel();
  if (!widget_ || !panel) return;
  // A panel 380 px wide puts the 300 px widget at (380 - 300) / 2 = 40. A panel of 300 px or less
  // gives 0 rather than a negative offset, so the left edge stays in view.
  const int left = panel->width() > widget_->width() ? (panel->width() - widget_->width()) / 2 : 0;
  widget_->move(left, 0);
}

void TQRBEdit_TFTPreview::ShowView(Mpd_ns::ITFTView* view) {
  if (config_) config_->SetTFTView(view);
}

void TQRBEdit_TFTPreview::DoUpdate() {
  if (!dataSource_ || !widget_) return;
  Bo_ns::TListObject* selected = dataSource_->GetSelectedLO();
  Bo_ns::IBlockObject* block = selected ? dataSource_->GetBO(selected) : nullptr;
  auto* properties = dynamic_cast<Bo_ns::IQRBPropertyManager*>(block);
  // Stays null when there is no selection, no property manager, no bound name or no such property;
  // each of these empties the preview.
  Mpd_ns::ITFTView* view = nullptr;
  if (properties && !propertyName_.empty() && properties->GetProperty(propertyName_.c_str(), true))
    view = ReferencedTFTView(block, properties->GetPropertyObject(propertyName_));
  ShowView(view);
  Place();
  if (QWidget* panel = GetPanel()) panel->update();
}

void TQRBEdit_TFTPreview::DoUpdateEmpty() { ShowView(nullptr); }

void TQRBEdit_TFTPreview::ApplyDefaultSize() {
  FitSizeToControl(widget_, 4, 0);
  // Centres again after the fitting, since the offset depends on the panel's width.
  Place();
}

}  // namespace Qrbobjedit
