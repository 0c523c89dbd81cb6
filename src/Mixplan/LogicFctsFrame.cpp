/*
 * Shows two linked list pages, one of logic functions and one of the selected function's sources,
 * in two halves of a splitter and writes edits back through the page controllers. The constructor
 * takes both controllers from the base class, moves their widgets into new groups and hooks their
 * events. Selection changes and GUI updates run from the controllers into ShowFct and
 * UpdateFlankMenu, which read the object and set the widgets. User input runs the other way,
 * through the click and text handlers into SetProperty or SetFlankType. The showing_ flag
 * separates the two directions, so filling the widgets does not count as an edit. The device logic
 * cached on a context change feeds the count line.
 */
#include "Mixplan/LogicFctsFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeView>
#include <QSplitter>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockValue.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/LogicListFrames.h"
#include "Mixplan/SelectorFrames.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlLogicFctSrc.h"

namespace Mixplan {

// These two are declared here without including the headers of their frames, so a renamed or
// removed function shows up only when linking.
void RegisterClockLogicFrame();
void RegisterLogicDelayFrame();

namespace {

constexpr int kLogicFctLabelLength = 16;
// Both limits serve twice, as the range of the up-down and as the test in ILBusChanged. The
// highest must stay within eight bits because the bus is stored as a std::uint8_t.
constexpr int kLogicFctBusLowest = 1;
constexpr int kLogicFctBusHighest = 255;

// An up-down whose text is the bus edit beside it.
class TLogicFctBusUpDown final : public QSpinBox {
 public:
  // setLineEdit makes the spin box the owner of the edit and puts the edit inside it. That is why
  // Arrange adds only the up-down to the grid, although ShowFct and ILBusChanged work on the edit.
  TLogicFctBusUpDown(QWidget* parent, QLineEdit* edit) : QSpinBox(parent) {
    setLineEdit(edit);
    setRange(kLogicFctBusLowest, kLogicFctBusHighest);
    setValue(1);
    // A text the up-down cannot show stays as typed: the bus handler refuses it.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  }
};

// The decimal number the whole text gives; -1 for an empty or malformed text.
int LogicFctBusOf(const QString& text) {
  // Blanks around the number are accepted, other characters are not: " 7 " gives 7, "12a" gives
  // -1. A typed negative number comes back as it is, so callers must test the range and not just
  // compare with -1.
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  return ok && !text.trimmed().isEmpty() ? value : -1;
}

// Gives null when there is no element, when the element is not a logic function or when it has no
// object behind it. ShowFct and ILBusChanged use that one null as "no function selected".
Bo_ns::IQRBPropertyManager* LogicFctPropertiesOf(Bo_ns::IQRBEditObject* element) {
  auto* function = element ? dynamic_cast<Mpd_ns::ILogicFct*>(element) : nullptr;
  Mpd_ns::IMPObject* object = function ? function->AsMPO() : nullptr;
  return object ? object->AsPM() : nullptr;
}

}  // namespace

// A list keeps room for a few rows however small the frame is.
void LogicFctReadableRows(TListPagesFrm::TPage& page) {
  // Room for eight text lines and 8 pixels more: a font 16 pixels high gives 8 * 16 + 8 = 136.
  if (page.tree) page.tree->setMinimumHeight(page.tree->fontMetrics().height() * 8 + 8);
}

// Needs both list pages with controllers of the expected types. If one is missing, the frame stays
// as the base class built it: the widget pointers remain null and no handler is set. Arrange runs
// before the handlers are connected because they use the widgets it creates.
TLogicFctsFrm::TLogicFctsFrm(QWidget* owner) : TListPagesFrm(owner, L"TLogicFctsFrm") {
  setObjectName(QStringLiteral("LogicFctsFrm"));
  TPage* functionPage = PageOfKind(Qrbobjedit::kCtrlTypeLogicFct);
  TPage* sourcePage = PageOfKind(Qrbobjedit::kCtrlTypeLogicFctSrc);
  functions_ = functionPage ? dynamic_cast<Qrbobjedit::TEditControllerLogicFct*>(functionPage->controller) : nullptr;
  sources_ = sourcePage ? dynamic_cast<Qrbobjedit::TEditControllerLogicFctSrc*>(sourcePage->controller) : nullptr;
  if (!functions_ || !sources_) return;
  Arrange();

  // The handler already present is moved out and called first from the new one, so the base
  // behaviour is kept. Only after it has run is the logic node read, and the count line is renewed
  // from it.
  auto previousContext = std::move(functions_->OnContextChanged);
  functions_->OnContextChanged = [this, previousContext](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previousContext) previousContext(controller);
    logic_ = functions_->GetLogicNode();
    UpdateCountLabel();
  };
  functions_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowFct(); };
  // Also after an undo, which restores the list without a change of the selection.
  auto previousFunctions = std::move(functions_->OnBeforeGUIUpdate);
  functions_->OnBeforeGUIUpdate = [this, previousFunctions](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previousFunctions) previousFunctions(controller);
    ShowFct();
  };
  sources_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { UpdateFlankMenu(); };
  auto previousSources = std::move(sources_->OnBeforeGUIUpdate);
  sources_->OnBeforeGUIUpdate = [this, previousSources](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previousSources) previousSources(controller);
    UpdateFlankMenu();
  };
  // Both buttons lead to the same handler, which looks only at the state of the AND button.
  // clicked is emitted for user input and not for setChecked, unlike textChanged on the bus edit,
  // which also fires when ShowFct sets the text.
  connect(and_, &QRadioButton::clicked, this, [this] { AndClicked(); });
  connect(or_, &QRadioButton::clicked, this, [this] { AndClicked(); });
  connect(il_, &QCheckBox::clicked, this, [this] { ILClicked(); });
  connect(ilBus_, &QLineEdit::textChanged, this, [this](const QString& text) { ILBusChanged(text); });
  ShowFct();
}

// The handlers capture this and reach members that are gone once the base class destructor runs,
// so they are taken off the controllers first.
TLogicFctsFrm::~TLogicFctsFrm() {
  if (functions_) {
    functions_->FOnMultiSelect = nullptr;
    functions_->OnBeforeGUIUpdate = nullptr;
    functions_->OnContextChanged = nullptr;
  }
  if (sources_) {
    sources_->FOnMultiSelect = nullptr;
    sources_->OnBeforeGUIUpdate = nullptr;
  }
}

// Moves the widgets of the two existing pages into new groups instead of building lists again. The
// base class placed them in the splitter found here by name. Without that splitter or a vertical
// box layout nothing is moved.
void TLogicFctsFrm::Arrange() {
  TPage& functionPage = *PageOfKind(Qrbobjedit::kCtrlTypeLogicFct);
  TPage& sourcePage = *PageOfKind(Qrbobjedit::kCtrlTypeLogicFctSrc);
  auto* besides = findChild<QSplitter*>(QStringLiteral("BesidesLogicFcts"));
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  if (!besides || !box) return;

  auto* listGroup = new QGroupBox(QStringLiteral("Logic Functions"), this);
  listGroup->setObjectName(QStringLiteral("GroupBoxLF"));
  auto* listLayout = new QVBoxLayout(listGroup);
  listLayout->setContentsMargins(4, 4, 4, 4);
  listLayout->addWidget(functionPage.widget);
  functionPage.tree->setObjectName(QStringLiteral("VSTLogicFcts"));
  LogicFctReadableRows(functionPage);

  detail_ = new QGroupBox(QStringLiteral("Edit Logic Function"), this);
  detail_->setObjectName(QStringLiteral("PanelLFDetail"));
  auto* detailLayout = new QVBoxLayout(detail_);
  detailLayout->setContentsMargins(4, 4, 4, 4);
  auto* edit = new QWidget(detail_);
  edit->setObjectName(QStringLiteral("LFEdit"));
  auto* grid = new QGridLayout(edit);
  grid->setContentsMargins(0, 0, 0, 0);
  // The function page's name field is the label of the function.
  fctLabel_ = functionPage.label;
  fctLabel_->setMaxLength(kLogicFctLabelLength);
  fctLabel_->setPlaceholderText(QString());
  // The grid below has its own "Label:" text, so the caption that came with the name field would
  // appear a second time.
  for (const QString& caption : {QStringLiteral("LabelCaptionLogicFcts")})
    if (auto* shown = functionPage.widget->findChild<QLabel*>(caption)) shown->hide();
  grid->addWidget(new QLabel(QStringLiteral("Label:"), edit), 0, 0);
  grid->addWidget(fctLabel_, 0, 1, 1, 3);
  il_ = new QCheckBox(QStringLiteral("Interlock Logic Bus Nr:"), edit);
  il_->setObjectName(QStringLiteral("IL"));
  ilBus_ = new QLineEdit(edit);
  ilBus_->setObjectName(QStringLiteral("ILBus"));
  ilBusUpDown_ = new TLogicFctBusUpDown(edit, ilBus_);
  ilBusUpDown_->setObjectName(QStringLiteral("ILBusUpDown"));
  ilBus_->setText(QStringLiteral("1"));
  grid->addWidget(il_, 1, 0);
  grid->addWidget(ilBusUpDown_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Logic Concatenation:"), edit), 2, 0);
  and_ = new QRadioButton(QStringLiteral("AND"), edit);
  and_->setObjectName(QStringLiteral("LC_And"));
  or_ = new QRadioButton(QStringLiteral("OR"), edit);
  or_->setObjectName(QStringLiteral("LC_Or"));
  grid->addWidget(and_, 2, 1);
  grid->addWidget(or_, 2, 2);
  grid->setColumnStretch(3, 1);
  detailLayout->addWidget(edit);

  sourcePage.tree->setObjectName(QStringLiteral("Srcs"));
  LogicFctReadableRows(sourcePage);
  // The source page's name field names nothing of a source.
  for (QWidget* hidden : {static_cast<QWidget*>(sourcePage.label),
                          static_cast<QWidget*>(sourcePage.widget->findChild<QLabel*>(QStringLiteral("LabelCaptionLogicFctSrcs")))})
    if (hidden) hidden->hide();
  detailLayout->addWidget(sourcePage.widget, 1);
  countLabel_ = new QLabel(detail_);
  countLabel_->setObjectName(QStringLiteral("OverallSrcCountLabel"));
  detailLayout->addWidget(countLabel_);

  // The flank types on the sources' popup.
  if (sourcePage.popup) {
    // The tag is at once the index in flankItems_, the value handed to SetFlankType and the value
    // compared with GetFlankType. Reordering the entries would therefore change what is stored.
    sourcePage.popup->addSeparator();
    flankMenu_ = sourcePage.popup->addMenu(QStringLiteral("Flank Type"));
    flankMenu_->setObjectName(QStringLiteral("FlankType1"));
    const char* names[] = {"FLANKTYPE_ON", "FLANKTYPE_OFF", "FLANKTYPE_ACTIVATE", "FLANKTYPE_DEACTIVATE"};
    const char* captions[] = {"On", "Off", "Pulse on activate", "Pulse on deactivate"};
    for (int tag = 0; tag < 4; ++tag) {
      QAction* item = flankMenu_->addAction(QString::fromLatin1(captions[tag]));
      item->setObjectName(QString::fromLatin1(names[tag]));
      item->setCheckable(true);
      item->setData(tag);
      connect(item, &QAction::triggered, this, [this, tag] { SetFlankClicked(tag); });
      flankItems_[tag] = item;
    }
    // Stays disabled until UpdateFlankMenu finds exactly one selected source with a logic ID.
    flankMenu_->setEnabled(false);
  }

  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("LogicFctsSides"));
  // replaceWidget returns the layout item of the old widget, and the caller must delete it. The
  // old splitter itself survives this call.
  delete box->replaceWidget(besides, sides);
  sides->addWidget(listGroup);
  sides->addWidget(detail_);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 1);
  // Possible only now, when both page widgets have new parents. Deleted earlier, the splitter
  // would have taken its child widgets with it.
  delete besides;
}

QAction* TLogicFctsFrm::FlankItem(int tag) const { return tag >= 0 && tag < 4 ? flankItems_[tag] : nullptr; }

void TLogicFctsFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  // After the frame's styling, which gives every splitter pane the least height.
  for (std::uint32_t kind : {Qrbobjedit::kCtrlTypeLogicFct, Qrbobjedit::kCtrlTypeLogicFctSrc})
    if (TPage* page = PageOfKind(kind)) LogicFctReadableRows(*page);
}

// The logic is not owned here, so the pointer is dropped on leaving. CountText takes null as
// nothing in use.
void TLogicFctsFrm::ExitFrame() {
  logic_ = nullptr;
  TListPagesFrm::ExitFrame();
}

// Fills the right side from the first selected function, or with defaults and disabled when there
// is none. showing_ stops two things: a nested call, and ILBusChanged writing the text set below
// back to the object.
void TLogicFctsFrm::ShowFct() {
  if (!functions_ || showing_) return;
  showing_ = true;
  Bo_ns::IQRBEditObject* first = functions_->GetFirstSelected();
  Bo_ns::IQRBPropertyManager* properties = LogicFctPropertiesOf(first);
  const bool shown = properties != nullptr;
  // Comes before the single settings further down, so that the narrower rule for the bus field has
  // the last word.
  SetControlsEnabled(detail_, shown);
  const bool isAnd = shown && properties->GetPropertyBool(L"And");
  // The checked button of an exclusive pair cannot be unchecked directly. Checking the other one
  // does it, so both calls are needed. With no function selected OR ends up checked.
  and_->setChecked(isAnd);
  or_->setChecked(!isAnd);
  il_->setChecked(shown && properties->GetPropertyBool(L"InterlockOn"));
  const QString bus = shown ? QString::number(properties->GetPropertyUInt8(L"InterlockBus")) : QStringLiteral("1");
  // An equal text is left alone so that the cursor stays put while the user types: after a typed
  // "2" is stored, the update coming back finds "2" and does not touch the edit.
  if (ilBus_->text() != bus) ilBus_->setText(bus);
  for (QWidget* control : {static_cast<QWidget*>(fctLabel_), static_cast<QWidget*>(and_),
                           static_cast<QWidget*>(or_), static_cast<QWidget*>(il_)})
    control->setEnabled(shown);
  ilBusUpDown_->setEnabled(shown && il_->isChecked());
  ilBus_->setEnabled(shown && il_->isChecked());
  if (TPage* sourcePage = PageOfKind(Qrbobjedit::kCtrlTypeLogicFctSrc)) sourcePage->widget->setEnabled(shown);
  showing_ = false;
  UpdateCountLabel();
}

void TLogicFctsFrm::UpdateFlankMenu() {
  if (!sources_ || !flankMenu_) return;
  // With several sources selected the menu is disabled, because one check mark could not stand for
  // all of them.
  Bo_ns::IQRBEditObject* first = sources_->GetSelectedCount() == 1 ? sources_->GetFirstSelected() : nullptr;
  // A source row is a value element over the logic ID.
  Qrbobjedit::TQRBBlockValueEditObject* value = first ? Qrbobjedit::TQRBEditControllerBlockValue::ValueElementOf(first) : nullptr;
  auto* id = value ? dynamic_cast<Mpd_ns::TLogicID*>(value->GetValueClass()) : nullptr;
  flankMenu_->setEnabled(id != nullptr);
  if (id) {
    const int flank = id->GetFlankType();
    for (int tag = 0; tag < 4; ++tag) flankItems_[tag]->setChecked(tag == flank);
  }
  UpdateCountLabel();
}

// With 12 sources in use and a limit of 100 the text is "Using 12 of 100 logic sources (88 free)".
// Without a cached logic, or when the block object check fails, both numbers stay 0.
std::wstring TLogicFctsFrm::CountText() {
  std::int32_t used = 0;
  std::int32_t most = 0;
  Mpd_ns::IMPObject* object = logic_ ? logic_->AsMPO() : nullptr;
  if (object && Bo_ns::IBlockObject::IsBlockObject(object->AsBO(), "TLogicFctsFrm::CountText")) {
    used = static_cast<std::int32_t>(logic_->GetLogicFctSourceCount());
    most = object->GetConst(L"RESOURCE.MAX_LOGIC_FUNCTION_SOURCES");
  }
  return L"Using " + std::to_wstring(used) + L" of " + std::to_wstring(most) + L" logic sources (" +
         std::to_wstring(most - used) + L" free)";
}

void TLogicFctsFrm::UpdateCountLabel() {
  if (countLabel_) countLabel_->setText(QString::fromStdWString(CountText()));
}

// A click on OR arrives here with the AND button already unchecked, so false is stored. Outside
// edit mode the click stores nothing.
void TLogicFctsFrm::AndClicked() {
  if (showing_ || !functions_ || functions_->GetEditMode() != Qrbobjedit::cmEdit) return;
  functions_->SetProperty(and_->isChecked(), L"And", this, L"");
}

void TLogicFctsFrm::ILClicked() {
  if (showing_ || !functions_ || functions_->GetEditMode() != Qrbobjedit::cmEdit) return;
  functions_->SetProperty(il_->isChecked(), L"InterlockOn", this, L"");
}

// Runs on each change of the text and not on leaving the field: typing "25" stores 2 first and
// then 25.
void TLogicFctsFrm::ILBusChanged(const QString& text) {
  if (showing_ || !functions_ || functions_->GetEditMode() != Qrbobjedit::cmEdit) return;
  // The bus property holds 0 to 255, the up-down starts at 1: only 1 to 255 are buses.
  const int bus = LogicFctBusOf(text);
  // An empty or malformed text arrives as -1 and is dropped, like 0 and 256. The test must precede
  // the cast below, which would turn 256 into 0.
  if (bus < kLogicFctBusLowest || bus > kLogicFctBusHighest) return;
  if (!LogicFctPropertiesOf(functions_->GetFirstSelected())) return;
  functions_->SetProperty(static_cast<std::uint8_t>(bus), L"InterlockBus", this, L"");
}

// Triggering a checkable item toggles its own mark, so picking the current type again would clear
// it. The update afterwards sets the marks from the stored flank type.
void TLogicFctsFrm::SetFlankClicked(int tag) {
  if (sources_) sources_->SetFlankType(static_cast<std::uint8_t>(tag));
  UpdateFlankMenu();
}

// One call registers the frames of this group, including those from other sources. The order does
// not matter to the code here, as each call registers under its own class names.
void RegisterLogicEditFrames() {
  RegisterFrameClass(L"TLogicFctsFrm", [](QWidget* owner) -> TBaseFrame* { return new TLogicFctsFrm(owner); });
  RegisterLogicDelayFrame();
  RegisterClockLogicFrame();
  RegisterLogicListFrames();
  RegisterSelectorFrames();
}

}  // namespace Mixplan
