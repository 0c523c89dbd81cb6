/*
 * Connects choice controls to the reference properties of an edited object. A fill starts from a
 * property manager and a property name: the reference found there gives the class ID, the provider
 * lists the objects, the lines are updated by position, and the current object is looked up among
 * them by pointer. Combo boxes and radio groups share this path through IGCItems. The lines hold
 * plain object pointers and own nothing, so a list has to be refilled before its objects are
 * deleted. Colour and list width live as dynamic properties on the widgets themselves.
 */
#include "Mixplan/GuiUpdateControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Platform/Format.h"
#include "Platform/Guid.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "QRBUtil/IQRBApp.h"
#include "services/EditorContainerProvider.h"

namespace Qrbobjedit {

namespace {

// Where a combo box keeps the width of its list.
const char* const kDropWidthProperty = "qrbDropDownWidth";

std::wstring Translated(Qrbapp::IQRBEditorContainerProvider* provider, const std::wstring& text) {
  return provider ? provider->TranslateLabel(text, L"") : text;
}

}  // namespace

// The lowest byte is red, the reverse of the usual RGB order: 0xDDFFC2 gives red 0xC2 (194), green
// 0xFF (255) and blue 0xDD (221). The top byte is ignored.
QColor ColorOfBGR(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

void SetControlColor(QWidget* control, std::uint32_t bgr) {
  if (!control) return;
  QPalette palette = control->palette();
  // The window marker is no colour of its own, so the base colour comes from the application
  // palette; decoding it like the others would give white under every theme.
  const QColor colour = bgr == kEdColorWindow ? QApplication::palette(control).color(QPalette::Base)
                                              : ColorOfBGR(bgr);
  // Both must match before the work is skipped: a typed colour may equal the theme's base, and
  // then the recorded value still has to change for GetControlColor to answer correctly.
  if (palette.color(QPalette::Base) == colour && control->property("qrbColor").toUInt() == bgr) return;
  palette.setColor(QPalette::Base, colour);
  control->setPalette(palette);
  control->setProperty("qrbColor", bgr);
}

// Answers what SetControlColor recorded, not what the palette holds; a control it never painted
// has no record and counts as showing the window colour.
std::uint32_t GetControlColor(QWidget* control) {
  if (!control) return kEdColorWindow;
  const QVariant kept = control->property("qrbColor");
  return kept.isValid() ? kept.toUInt() : kEdColorWindow;
}

double EditorScreenFactor() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  const double factor = app ? app->GetDisplayScale() : 1.0;
  // A zero or negative scale would collapse or mirror the sizes passed through ScaledBy, so it is
  // replaced by 1.0.
  return factor > 0.0 ? factor : 1.0;
}

std::wstring ControlInfoText(bool begun, QWidget* control, QWidget* panel) {
  auto yesNo = [](bool on) { return on ? L"YES" : L"NO"; };
  // isHidden looks at the control's own flag, so a control on a hidden page still reads YES,
  // whereas isEnabled also turns NO when a parent is disabled. A null control or panel reads NO.
  return Platform::FormatW(L", GUI-Init(%s) Visible(%s) Enabled(%s/Panel(%s))", yesNo(begun),
                           yesNo(control && !control->isHidden()), yesNo(control && control->isEnabled()),
                           yesNo(panel && panel->isEnabled()));
}

Bo_ns::IQRBPropertyManager* SelectedManager(TQRBEditControllerBase* controller) {
  if (!controller) return nullptr;
  Bo_ns::TListObject* selected = controller->GetSelectedLO();
  if (!selected) return nullptr;
  return dynamic_cast<Bo_ns::IQRBPropertyManager*>(controller->GetBO(selected));
}

// ---- combo box lines

void TComboBoxItems::BeginUpdate() { wasBlocked_ = box_->blockSignals(true); }
// Puts back the state BeginUpdate found, so signals a caller had blocked stay blocked. There is
// one saved flag, so the calls must not nest: a second BeginUpdate would save true and leave the
// box silent.
void TComboBoxItems::EndUpdate() { box_->blockSignals(wasBlocked_); }
std::int32_t TComboBoxItems::Count() { return box_->count(); }
std::wstring TComboBoxItems::TextAt(std::int32_t index) { return box_->itemText(index).toStdWString(); }
Bo_ns::IQRBClass* TComboBoxItems::ObjectAt(std::int32_t index) { return ComboObjectAt(box_, index); }

// The text is compared first to spare the box a needless change, but the object is stored each
// time, since two objects may share a caption.
void TComboBoxItems::Set(std::int32_t index, const std::wstring& text, Bo_ns::IQRBClass* object) {
  const QString shown = QString::fromStdWString(text);
  if (box_->itemText(index) != shown) box_->setItemText(index, shown);
  box_->setItemData(index, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
}

void TComboBoxItems::Insert(std::int32_t index, const std::wstring& text, Bo_ns::IQRBClass* object) {
  box_->insertItem(index, QString::fromStdWString(text), QVariant::fromValue(reinterpret_cast<quintptr>(object)));
}

void TComboBoxItems::Delete(std::int32_t index) { box_->removeItem(index); }

Bo_ns::IQRBClass* ComboObjectAt(QComboBox* box, std::int32_t index) {
  // The range check lets callers pass a current index of -1 directly. A line without item data
  // converts to 0 and so also answers null.
  if (!box || index < 0 || index >= box->count()) return nullptr;
  return reinterpret_cast<Bo_ns::IQRBClass*>(box->itemData(index).value<quintptr>());
}

// ---- references

Bo_ns::IItemIDRefBase* GetItemIDRef(Bo_ns::IQRBPropertyManager* manager, const std::wstring& name) {
  if (!manager || name.empty()) return nullptr;
  Bo_ns::IQRBProperty* property = manager->GetProperty(name.c_str(), false);
  Bo_ns::TQRBPropertyData value;
  // A missing property, an unreadable value and a value of another type all end as null, so
  // callers need a single check for "not a reference".
  if (!property || !property->GetValue(value) || value.GetType() != Bo_ns::VT_USERDEFINED) return nullptr;
  return dynamic_cast<Bo_ns::IItemIDRefBase*>(value.GetObject());
}

Bo_ns::TItemIDRefBase* GetItemIDRefObject(Bo_ns::IQRBPropertyManager* manager, const std::wstring& name) {
  return dynamic_cast<Bo_ns::TItemIDRefBase*>(GetItemIDRef(manager, name));
}

bool WriteItemObject(TQRBEditControllerBase* controller, Bo_ns::IQRBPropertyManager* manager,
                     const std::wstring& name, Bo_ns::IQRBClass* item) {
  if (!controller || !item) return false;
  // A number is sent only when both sides fit: the item can give its ID and the property holds a
  // reference. For example, an item with ID 12 is written as the text "12". A null item is refused
  // above with false, so a reference cannot be cleared through here.
  auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(item);
  if (!provider || !GetItemIDRef(manager, name))
    return controller->SetProperty<Bo_ns::IQRBClass*>(item, name.c_str(), nullptr, L"");
  // An object parameter of the action carries a text; a reference takes an item's number as one.
  Bo_ns::TBVarString2 number(std::to_wstring(provider->GetID()), 16, 0);
  return controller->SetProperty<Bo_ns::IQRBClass*>(&number, name.c_str(), nullptr, L"");
}

// ---- filling

void FillGC_Items(IGCItems& strings, Bo_ns::IQRBClass* object,
                  Qrbapp::IQRBEditorContainerProvider* provider, const Platform::Guid& classID) {
  FillGC_Items(strings, object, provider, classID, nullptr);
}

void FillGC_Items(IGCItems& strings, Bo_ns::IQRBClass* object,
                  Qrbapp::IQRBEditorContainerProvider* provider, const Platform::Guid& classID,
                  Bo_ns::IItemIDRefBase* reference) {
  // Declared ahead of the work so that EndUpdate runs on every way out, also when listing the
  // items throws; otherwise a combo box would stay with its signals blocked.
  struct UpdateScope {
    IGCItems& strings;
    ~UpdateScope() { strings.EndUpdate(); }
  } scope{strings};
  strings.BeginUpdate();
  Bo_ns::TObjectsList items(nullptr, L"FillGC_Items");
  // Without a provider the list stays empty, and the loops below then remove all existing lines.
  if (provider) provider->ListItems(object, reference, classID, items);
  const auto count = static_cast<std::int32_t>(items.Count());
  for (std::int32_t i = 0; i < count; ++i) {
    const Bo_ns::TListObject& item = items.GetItemConst(static_cast<std::uint32_t>(i));
    const std::wstring text = Translated(provider, item.GetCaption());
    Bo_ns::IQRBClass* itemObject = item.GetQRBClass();
    if (i < strings.Count()) strings.Set(i, text, itemObject);
    else strings.Insert(i, text, itemObject);
  }
  for (std::int32_t i = strings.Count() - 1; i >= count; --i) strings.Delete(i);
}

namespace {

const Platform::Guid& ClassIDOfReference(Bo_ns::IItemIDRefBase* reference) {
  // The function answers a reference, so the empty ID must be static to outlive the call.
  static const Platform::Guid none = Platform::Guid::Null();
  Bo_ns::IQRBClass* part = reference ? reference->AsClass() : nullptr;
  Bo_ns::TQRBClassInfo* info = part ? part->GetClassInfo() : nullptr;
  return info && info->GetClassID() ? *info->GetClassID() : none;
}

// The object a reference points to and the text it is shown by; null and "(unknown_ref)" when
// it points to nothing.
Bo_ns::IQRBClass* CurrentOf(Bo_ns::IItemIDRefBase* reference, Bo_ns::IQRBClass* context,
                            Qrbapp::IQRBEditorContainerProvider* provider, std::wstring& text) {
  // The reference is used unchecked; the caller must have tested it.
  Bo_ns::IItemIDProvider* current = reference->GetProvider(nullptr);
  if (!current) {
    text = L"(unknown_ref)";
    return nullptr;
  }
  text = Translated(provider, current->GetIDText(context));
  return current->AsClass();
}

}  // namespace

void FillGUIControl(QComboBox* box, Bo_ns::IQRBPropertyManager* manager,
                    Qrbapp::IQRBEditorContainerProvider* provider, const std::wstring& name) {
  if (!box) return;
  Bo_ns::IItemIDRefBase* reference = manager ? GetItemIDRef(manager, name) : nullptr;
  auto* context = dynamic_cast<Bo_ns::IQRBClass*>(manager);
  TComboBoxItems items(box);
  FillGC_Items(items, context, provider, ClassIDOfReference(reference), reference);
  // FillGC_Items has already restored the signals, so they are blocked again here; otherwise
  // inserting a line and selecting it would reach change handlers as if the user had chosen
  // something.
  const bool blocked = box->blockSignals(true);
  if (reference) {
    std::wstring text;
    Bo_ns::IQRBClass* current = CurrentOf(reference, context, provider, text);
    std::int32_t index = -1;
    for (std::int32_t i = 0; current && i < items.Count() && index < 0; ++i)
      if (items.ObjectAt(i) == current) index = i;
    // With three choices and a current object outside them, the extra line becomes 0, the choices
    // move to 1 to 3, and 0 is selected. The line is not remembered as special: the next fill
    // overwrites or deletes it by position.
    if (index < 0) {
      items.Insert(0, text, current);
      index = 0;
    }
    box->setCurrentIndex(index);
  } else {
    box->setCurrentIndex(-1);
  }
  box->blockSignals(blocked);
  // Measured last, so that an inserted line counts towards the width.
  AdjustComboDropDownWidth(box);
}

void FillGUIControl(IGCRadioGroup* group, Bo_ns::IQRBPropertyManager* manager,
                    Qrbapp::IQRBEditorContainerProvider* provider, const std::wstring& name) {
  if (!group) return;
  // Asks for the TItemIDRefBase class, not just the interface; a reference of another class is
  // treated as none and leaves the group without a choice.
  Bo_ns::TItemIDRefBase* reference = manager ? GetItemIDRefObject(manager, name) : nullptr;
  auto* context = dynamic_cast<Bo_ns::IQRBClass*>(manager);
  IGCItems& items = group->Items();
  FillGC_Items(items, context, provider, ClassIDOfReference(reference), reference);
  std::int32_t index = -1;
  if (reference) {
    Bo_ns::IItemIDProvider* current = reference->GetProvider(nullptr);
    Bo_ns::IQRBClass* object = current ? current->AsClass() : nullptr;
    for (std::int32_t i = 0; object && i < items.Count() && index < 0; ++i)
      if (items.ObjectAt(i) == object) index = i;
  }
  group->SetItemIndex(index);
}

void AdjustComboDropDownWidth(QComboBox* box) {
  if (!box) return;
  // Starting from the box's own width keeps the list from getting narrower. For a box of 100, a
  // widest text of 140 and a scroll bar of 16, the result is 140 + 16 + 5 = 161; with short texts
  // and no scrolling it is 105.
  std::int32_t width = box->width();
  const QFontMetrics metrics(box->font());
  for (std::int32_t i = 0; i < box->count(); ++i)
    width = std::max<std::int32_t>(width, metrics.horizontalAdvance(box->itemText(i)));
  if (box->maxVisibleItems() < box->count())
    width += box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
  width += 5;
  box->setProperty(kDropWidthProperty, width);
  if (box->view()) box->view()->setMinimumWidth(width);
}

std::int32_t GetComboDropDownWidth(QComboBox* box) {
  // A box that was never measured has no such property and answers 0.
  return box ? box->property(kDropWidthProperty).toInt() : 0;
}

void SetControlTextFromObject(QWidget* control, Bo_ns::IQRBEditObject* object, bool focus) {
  if (!control) return;
  const QString text = object ? QString::fromStdWString(object->GetName()) : QString();
  bool empty = text.isEmpty();
  // The first matching type takes the text. A combo box shows it only when it is editable, and a
  // control of another type takes no text but can still get the focus below.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
  else if (auto* box = qobject_cast<QComboBox*>(control)) box->setEditText(text);
  if (focus && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus && empty)
    control->setFocus();
}

}  // namespace Qrbobjedit
