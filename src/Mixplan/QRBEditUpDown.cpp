/*
 * Shows a whole-number property as a number field with two arrows and a units label, and writes
 * typed or stepped values back in the property's own type. DoBeginUpdate has to build the controls
 * before DoUpdate can load the value, its range and its units. Typed text waits under the
 * modified_ flag until Enter or loss of focus, while an arrow click goes on at once; both pass
 * through Commit, which parses and clamps, and then Write, which picks the setter. The range that
 * DoUpdate stores in minimum_ and maximum_ is the one that arrows and typed text are held to
 * later.
 */
#include "Mixplan/QRBEditUpDown.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <limits>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/EditorTextLimits.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Platform/Format.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "services/EditorContainerProvider.h"

namespace Qrbobjedit {

namespace {

constexpr int kNumberWidth = 30;
constexpr int kArrowsWidth = 17;

const TQRBClassDocInfo kUpDownData[] = {
    {L"ItemID",
     L"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet werden.",
     nullptr, 0},
    {L"byte", L"Property vom typ [BYTE] (@ref StaticTypes)", nullptr, 0},
    {L"char", L"Property vom typ [CHAR] (@ref StaticTypes)", nullptr, 0},
    {L"word", L"Property vom typ [WORD] (@ref StaticTypes)", nullptr, 0},
    {L"short", L"Property vom typ [SHORT] (@ref StaticTypes)", nullptr, 0},
    {L"uint", L"Property vom typ [UINT] (@ref StaticTypes)", nullptr, 0},
    {L"int", L"Property vom typ [INT] (@ref StaticTypes)", nullptr, 0}};
const TQRBClassDocInfo kUpDownOptions[] = {
    {L"PickProperty", L"Siehe ...", nullptr, 0},
    {L"UDMin", L"Definiert den minimalen Wert, der editiert werden kann.", nullptr, 0},
    {L"UDMax", L"Definiert den maximalen Wert, der editiert werden kann.", nullptr, 0},
    {L"Units", L"Einheit für den angezeigten Wert.", nullptr, 0},
    {L"LabelSize", L"Definiert die Größe in Pixeln des Textes vor dem UpDown control.", nullptr, 0}};
// The entry counts 7 and 5 are written by hand and must follow the sizes of the two tables above,
// as the 6 in Describe must follow this one.
const TQRBClassDocInfo kUpDownChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kUpDownData, 7},
    {L"options", L"Unterstüte Options", kUpDownOptions, 5},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

}  // namespace

TQRBEdit_UpDown::TQRBEdit_UpDown(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                 TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_UpDown::~TQRBEdit_UpDown() {
  // The callback captures this editor, and the field is a child of the panel, not deleted here.
  // Without the reset, a field losing focus during the rest of the teardown could call Commit on
  // an editor already being destroyed.
  if (edit_) edit_->onExit = nullptr;
}

TQRBEditorBase* TQRBEdit_UpDown::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                        TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_UpDown(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_UpDown::Describe() {
  static const TQRBClassDocInfo doc(
      L"UpDown", L"Entspricht einem UpDown-Control um die mit \"data\" angegebenen ItemID zu editieren.",
      kUpDownChildren, 6);
  return &doc;
}

bool TQRBEdit_UpDown::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_UpDown));
  return true;
}

void TQRBEdit_UpDown::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  // The flags describe one definition, so they fall back to "not given" before ReadDefParams looks
  // at what the next one assigns.
  minGiven_ = false;
  maxGiven_ = false;
  if (!definition_) return;
  TControlOptions* options = GetControlOptions();
  options->Declare(L"UDMin", &Bo_ns::ttypInt32);
  options->Declare(L"UDMax", &Bo_ns::ttypInt32);
  options->Declare(L"Units", &Bo_ns::ttypString127);
}

// Records which options the definition really assigns. DoUpdate needs this to tell a given limit
// of 0 from a missing one, for which the range of the type applies.
void TQRBEdit_UpDown::ReadDefParams(Bo_ns::TObjectsList* assigned) {
  if (!assigned) return;
  minGiven_ = assigned->ContainsCaption(L"UDMIN");
  maxGiven_ = assigned->ContainsCaption(L"UDMAX");
  unitsGiven_ = assigned->ContainsCaption(L"UNITS");
}

void TQRBEdit_UpDown::DoBeginUpdate() {
  // The controls are built once; later calls find upDown_ set and leave them alone.
  if (upDown_) return;
  QLabel* label = GetLabel();
  label->move(label->x(), kEdLabelTop);
  edit_ = new TQRBEditField(GetPanel());
  edit_->setObjectName(QStringLiteral("EditorNumberEdit"));
  edit_->setGeometry(label->width(), kEdControlTop, kNumberWidth, kEdControlHeight);
  edit_->onKey = [this](QKeyEvent* event) { return OnKey(event); };
  // Entering the field starts a fresh edit, so leaving it again without typing writes nothing.
  edit_->onEnter = [this] {
    modified_ = false;
    SetControlColor(edit_, kEdColorWindow);
  };
  edit_->onExit = [this] {
    if (modified_) Commit(edit_->text().toStdWString());
  };
  edit_->show();
  // The arrows sit right of the number and give the focus to it.
  upDown_ = new QWidget(GetPanel());
  upDown_->setObjectName(QStringLiteral("EditorUpDown"));
  upDown_->setGeometry(edit_->x() + edit_->width(), edit_->y(), kArrowsWidth, edit_->height());
  // The down arrow takes the remainder of an odd height: 21 pixels would give 10 to the up arrow
  // and 11 to the down arrow, with no gap.
  const int half = edit_->height() / 2;
  for (int step : {1, -1}) {
    auto* arrow = new QToolButton(upDown_);
    arrow->setObjectName(step > 0 ? QStringLiteral("UpDownUp") : QStringLiteral("UpDownDown"));
    arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true);
    arrow->setGeometry(0, step > 0 ? 0 : half, kArrowsWidth, step > 0 ? half : edit_->height() - half);
    // Pressed comes before clicked, so the field has the focus, and has run onEnter, by the time
    // the step is made. The arrow itself refuses focus.
    QObject::connect(arrow, &QToolButton::pressed, arrow, [this] {
      if (!inUpdate_ && edit_->isEnabled()) edit_->setFocus();
    });
    QObject::connect(arrow, &QToolButton::clicked, arrow, [this, step] { OnArrowClick(step); });
  }
  upDown_->show();
  units_ = new QLabel(GetPanel());
  units_->setObjectName(QStringLiteral("EditorUnits"));
  units_->move(0, label->y());
  PlaceUnits(kEdSpacing);
  units_->show();
}

// Moves the label sideways only; its height on the panel was set from the caption label when it
// was created.
void TQRBEdit_UpDown::PlaceUnits(std::int32_t gap) {
  if (units_ && upDown_) units_->move(upDown_->x() + upDown_->width() + gap, units_->y());
}

void TQRBEdit_UpDown::DoUpdate() {
  if (!dataSource_ || !edit_) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  Bo_ns::IQRBProperty* property = manager ? manager->GetProperty(propertyName_.c_str(), false) : nullptr;
  if (!property) return;
  Bo_ns::TQRBPropertyData value;
  property->GetValue(value);
  TControlOptions* options = GetControlOptions();
  // Each limit is replaced on its own: with only UDMax given as 50, a VT_I2 property runs from
  // -32768 to 50.
  auto signedRange = [&](std::int64_t low, std::int64_t high) {
    minimum_ = minGiven_ ? options->GetPropertyInt32(L"UDMIN") : low;
    maximum_ = maxGiven_ ? options->GetPropertyInt32(L"UDMAX") : high;
  };
  auto unsignedRange = [&](std::int64_t high) {
    minimum_ = minGiven_ ? options->GetPropertyUInt32(L"UDMIN") : 0;
    maximum_ = maxGiven_ ? options->GetPropertyUInt32(L"UDMAX") : high;
  };
  switch (value.GetType()) {
    case Bo_ns::VT_I2:
      signedRange(std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
      position_ = value.ToInt16();
      break;
    case Bo_ns::VT_I4:
      signedRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
      position_ = value.ToInt32();
      break;
    case Bo_ns::VT_I1:
      signedRange(std::numeric_limits<std::int8_t>::min(), std::numeric_limits<std::int8_t>::max());
      position_ = value.ToInt8();
      break;
    case Bo_ns::VT_UI1:
      unsignedRange(0xFF);
      position_ = value.ToUInt32();
      break;
    case Bo_ns::VT_UI2:
      unsignedRange(0xFFFF);
      position_ = value.ToUInt32();
      break;
    case Bo_ns::VT_UI4:
      unsignedRange(0xFFFFFFFFLL);
      position_ = value.ToUInt32();
      break;
    // Item references take their range from the ID schema and do not consult UDMin or UDMax.
    // Without a schema the range stays as it was, at first 0 to 100 from the header.
    case Bo_ns::VT_USERDEFINED:
      if (auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(value.GetObject())) {
        Bo_ns::IQRBItemIDDef* definition = reference->GetDefinition();
        if (Bo_ns::TObjectIDSchema* schema = definition ? definition->GetSchema() : nullptr) {
          minimum_ = schema->lowestID;
          maximum_ = schema->highestID;
        }
        position_ = static_cast<std::int32_t>(reference->GetID());
      }
      break;
    default:
      break;
  }
  // Clamping here changes only what is shown and where the arrows count from. A byte of 200 with a
  // UDMax of 100 appears as 100, while the property keeps 200 until something is written.
  std::int64_t shown = position_;
  if (shown > maximum_) shown = maximum_;
  if (shown < minimum_) shown = minimum_;
  position_ = shown;
  // Loading a value is not an edit, so the field's signals are held back; the earlier blocking
  // state is restored rather than simply switched off.
  const bool wasBlocked = edit_->blockSignals(true);
  edit_->setText(QString::number(shown));
  edit_->blockSignals(wasBlocked);
  units_->setText(unitsGiven_ ? QString::fromStdWString(options->GetPropertyText(L"UNITS", nullptr, L"")) : QString());
  units_->adjustSize();
  PlaceUnits(kEdSpacing - 1);
}

void TQRBEdit_UpDown::DoUpdateEmpty() {
  if (HasLabel()) GetLabel()->setText(QStringLiteral("<empty>"));
}

// Flags and colours the field at the first edit only; Write or the next entry into the field
// undoes both.
void TQRBEdit_UpDown::Mark() {
  if (modified_) return;
  modified_ = true;
  SetControlColor(edit_, kEdColorTyped);
}

// Answering true keeps the key from the field, false lets the field handle it.
bool TQRBEdit_UpDown::OnKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // A commit that reaches Write clears modified_, so leaving the field after Enter does not
    // write a second time. If Commit turns back earlier, the flag stays and the exit tries again.
    if (modified_) Commit(edit_->text().toStdWString());
    return true;
  }
  // Backspace and Escape carry control characters, which the printable test below would let
  // through without marking the edit, so they are handled first.
  if (key == Qt::Key_Backspace || key == Qt::Key_Escape || key == Qt::Key_Period) {
    Mark();
    return false;
  }
  const QString typed = event->text();
  // Keys without a printable character (arrows, Delete, Home) are the field's own.
  if (typed.isEmpty() || !typed.at(0).isPrint() || (event->modifiers() & Qt::ControlModifier)) return false;
  // One character outside allowed_ refuses the whole key event. This sifts characters, not their
  // order: "5-" can be typed, and it is left to Commit to parse the text.
  for (wchar_t character : typed.toStdWString())
    if (allowed_.find(character) == std::wstring::npos) return true;
  Mark();
  return false;
}

void TQRBEdit_UpDown::OnArrowClick(int step) {
  if (!edit_) return;
  // Steps count from position_, not from the text in the field. The 64-bit sum leaves room above
  // 4294967295, so at that maximum a step up is clamped back instead of wrapping to 0.
  std::int64_t next = position_ + step;
  next = std::clamp(next, minimum_, maximum_);
  position_ = next;
  edit_->setText(QString::number(next));
  Commit(std::to_wstring(next));
}

// Nothing is written during an update, while the GUI is locked, or for text that does not parse;
// the typed text and its mark then stay.
void TQRBEdit_UpDown::Commit(const std::wstring& text) {
  if (inUpdate_ || !dataSource_ || dataSource_->IsGUILocked()) return;
  std::int64_t value = 0;
  if (!ParseWholeNumber(text, value)) return;
  std::int64_t clamped = value;
  if (clamped < minimum_) clamped = minimum_;
  if (clamped > maximum_) clamped = maximum_;
  Write(clamped);
  // The text is replaced only if clamping changed the number: with a range of 0 to 255, "300"
  // writes 255 and the field then shows 255.
  if (clamped != value && edit_) edit_->setText(QString::number(clamped));
}

void TQRBEdit_UpDown::Write(std::int64_t value) {
  // The destructor runs on each way out of Write, so the typed colour and modified_ are cleared
  // even when an early return writes nothing.
  struct Done {
    TQRBEdit_UpDown& editor;
    ~Done() {
      if (editor.edit_) SetControlColor(editor.edit_, kEdColorWindow);
      editor.modified_ = false;
    }
  } done{*this};
  // QRBEditXMLObject.cpp names action 58 the set-property action; while it runs, no further write
  // is started from here.
  if (!dataSource_ || dataSource_->IsActionRunning(58)) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  Bo_ns::IQRBProperty* property = manager ? manager->GetProperty(propertyName_.c_str(), false) : nullptr;
  if (!property) return;
  // The stored value is read again for its type, which selects the setter, so that the property
  // keeps its type.
  Bo_ns::TQRBPropertyData stored;
  property->GetValue(stored);
  const wchar_t* name = propertyName_.c_str();
  switch (stored.GetType()) {
    case Bo_ns::VT_I2: dataSource_->SetProperty<std::int16_t>(static_cast<std::int16_t>(value), name, nullptr, L""); break;
    case Bo_ns::VT_I4: dataSource_->SetProperty<std::int32_t>(static_cast<std::int32_t>(value), name, nullptr, L""); break;
    case Bo_ns::VT_I1: dataSource_->SetProperty<char>(static_cast<char>(value), name, nullptr, L""); break;
    case Bo_ns::VT_UI1: dataSource_->SetProperty<std::uint8_t>(static_cast<std::uint8_t>(value), name, nullptr, L""); break;
    case Bo_ns::VT_UI2: dataSource_->SetProperty<std::uint16_t>(static_cast<std::uint16_t>(value), name, nullptr, L""); break;
    case Bo_ns::VT_UI4: dataSource_->SetProperty<std::uint32_t>(static_cast<std::uint32_t>(value), name, nullptr, L""); break;
    case Bo_ns::VT_USERDEFINED: {
      // An item number is written as the item's object, as one undoable step of the controller.
      auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(stored.GetObject());
      Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
      // Without a reference, a provider or an object for the number, the result is null and the
      // property stays unchanged.
      Bo_ns::IQRBClass* object =
          reference && provider ? provider->FindItemObject(reference, static_cast<std::uint32_t>(value)) : nullptr;
      if (object) WriteItemObject(dataSource_, manager, propertyName_, object);
      break;
    }
    default:
      break;
  }
}

std::wstring TQRBEdit_UpDown::GetInfoText() {
  return TQRBEditorBase::GetInfoText() + ControlInfoText(layoutFlags_ & kEdGUIInit, upDown_, panel_);
}

void TQRBEdit_UpDown::ApplyDefaultSize() {
  // A LabelSize of 0 or more shifts the whole row, each control placed from the one before it.
  // With 80, the field starts at 80, the arrows at 110 and the units at 127 plus the spacing. A
  // negative size leaves the layout as built.
  if (controlOptions_ && controlOptions_->IsDeclared(L"LABELSIZE") && edit_) {
    const std::int32_t size = controlOptions_->GetPropertyInt32(L"LABELSIZE");
    if (size >= 0) {
      QLabel* label = GetLabel();
      label->resize(size, label->height());
      edit_->move(label->width(), edit_->y());
      upDown_->move(edit_->x() + edit_->width(), edit_->y());
      PlaceUnits(kEdSpacing);
    }
  }
  FitSizeToControl(upDown_, 0, 0);
}

}  // namespace Qrbobjedit
