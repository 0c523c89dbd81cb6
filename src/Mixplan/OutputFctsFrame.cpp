/*
 * Lays out the two registered list pages side by side, the functions on the left and the selected
 * function's label, priority and conditions on the right. A change of selection or a GUI update in
 * the function controller runs ShowFct, which reads the first selected function into the editing
 * controls. A click on a radio button goes the other way, through SetPriority into the controller,
 * and ends in ShowFct again. Arrange has to run before these handlers are set, because it creates
 * the controls they use. The conditions controller asks the frame for its context and gets the
 * condition list of a single selected function.
 */
#include "Mixplan/OutputFctsFrame.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ControlLinkFrame.h"
#include "Mixplan/LogicFctsFrame.h"
#include "Mixplan/SOFsFrame.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrloutputfctconds.h"
#include "QRBMPLogic/Ctrloutputfcts.h"

namespace Mixplan {

namespace {

constexpr int kOutputFctLabelLength = 16;
constexpr int kOutputFctConditionsLeast = 60;

// A null result covers three cases alike: nothing selected, an element that is no output function,
// and a function without an object behind it. ShowFct disables its controls on null and
// SetPriority writes nothing.
Bo_ns::IQRBPropertyManager* OutputFctPropertiesOf(Bo_ns::IQRBEditObject* element) {
  auto* function = element ? dynamic_cast<Mpd_ns::IOutputFct*>(element) : nullptr;
  Mpd_ns::IMPObject* object = function ? function->AsMPO() : nullptr;
  return object ? object->AsPM() : nullptr;
}

// The first two buttons stay where they are and those from index 2 on move. With four buttons,
// numbers 2 and 3 go to the new row; with two or fewer no row is made. Adding a button to the new
// layout takes it out of its old one.
void OutputFctSecondButtonRow(TListPagesFrm::TPage& page) {
  auto* rows = qobject_cast<QVBoxLayout*>(page.widget->layout());
  if (!rows || page.buttons.size() <= 2) return;
  auto* more = new QHBoxLayout;
  for (std::size_t i = 2; i < page.buttons.size(); ++i) more->addWidget(page.buttons[i]);
  more->addStretch(1);
  rows->addLayout(more);
}

}  // namespace

// Finds the button by counting, since the page keeps its buttons without their action IDs. The
// definition's IDs and the button list are walked together.
void FixedButtonCaption(TListPagesFrm::TPage& page, std::uint32_t actionID, const QString& caption) {
  if (!page.binder) return;
  // The page made a button for each of its button actions that the controller has, in order.
  std::size_t at = 0;
  for (std::uint32_t id : page.def.buttons) {
    if (at >= page.buttons.size()) return;
    // An ID the controller lacks has no button, so the position must not advance for it. With the
    // IDs 1, 7 and 103 and no action 1, the button of 7 is at position 0, not 1.
    if (!page.controller || !page.controller->GetActionList()->Find(id)) continue;
    if (id == actionID) {
      QAction* action = page.binder->ActionOf(id);
      if (!action) return;
      QPushButton* button = page.buttons[at];
      // Every link from the action's change signal to this button goes, as one of them would put
      // the action's own text back. The new link carries over the enabled state alone.
      QObject::disconnect(action, &QAction::changed, button, nullptr);
      QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
      button->setText(caption);
      button->setEnabled(action->isEnabled());
      return;
    }
    ++at;
  }
}

TOutputFctsFrm::TOutputFctsFrm(QWidget* owner) : TListPagesFrm(owner, L"TOutputFctsFrm") {
  setObjectName(QStringLiteral("OutputFctsFrm"));
  TPage* functions = FunctionPage();
  TPage* conditions = ConditionPage();
  // Without both pages and their controllers nothing is arranged. detail_ then stays null, which
  // makes ShowFct return at once.
  if (!functions || !conditions || !functions->controller || !conditions->controller) return;
  Arrange();
  functions->controller->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowFct(); };
  // The handler already set is kept and called first, so that the page's own work before a GUI
  // update still happens.
  auto previous = std::move(functions->controller->OnBeforeGUIUpdate);
  functions->controller->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    ShowFct();
  };
  // The conditions of the one selected function; none while several are selected.
  Qrbobjedit::TQRBEditControllerBase* master = functions->controller;
  conditions->controller->OnGetContext = [master](Qrbobjedit::TQRBEditControllerBase*,
                                                  Qrbobjedit::TQRBEditControllerBase* remote, Bo_ns::IBlockObject*& out) {
    // A question about another controller is declined and leaves the out value untouched. For the
    // function list the answer is given even when it is null, so two selected functions yield an
    // empty context, not the conditions of the first.
    if (remote != master) return false;
    Bo_ns::IQRBEditObject* first = master->GetSelectedCount() == 1 ? master->GetFirstSelected() : nullptr;
    auto* function = first ? dynamic_cast<Mpd_ns::IOutputFct*>(first) : nullptr;
    Bo_ns::IBOBaseVector* vector = function ? function->GetConditions() : nullptr;
    out = vector ? vector->GetBlockObject() : nullptr;
    return true;
  };
  // The clicked signal comes from the user only, not from setChecked, so ShowFct can set the
  // buttons without causing a write.
  connect(high_, &QRadioButton::clicked, this, [this] { SetPriority(0); });
  connect(low_, &QRadioButton::clicked, this, [this] { SetPriority(1); });
  ShowFct();
}

// The handlers capture this frame or the function controller. They are removed while the derived
// part still exists, because the base class is destroyed later and a late call would reach members
// that are gone.
TOutputFctsFrm::~TOutputFctsFrm() {
  if (TPage* conditions = ConditionPage(); conditions && conditions->controller) conditions->controller->OnGetContext = nullptr;
  if (TPage* functions = FunctionPage(); functions && functions->controller) {
    functions->controller->FOnMultiSelect = nullptr;
    functions->controller->OnBeforeGUIUpdate = nullptr;
  }
}

TListPagesFrm::TPage* TOutputFctsFrm::FunctionPage() { return PageOfKind(Qrbobjedit::kCtrlTypeOutputFct); }

TListPagesFrm::TPage* TOutputFctsFrm::ConditionPage() { return PageOfKind(Qrbobjedit::kCtrlTypeOutputFctConds); }

// Both pages must exist, as they are dereferenced untested; the constructor checks this first.
void TOutputFctsFrm::Arrange() {
  TPage& functions = *FunctionPage();
  TPage& conditions = *ConditionPage();
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  QTabWidget* tabs = Tabs();
  if (!box || !tabs) return;
  // The two lists side by side instead of on tabs.
  tabs->removeTab(tabs->indexOf(conditions.widget));
  // Removing a tab does not delete its widget, so the page can move into a group box. The index is
  // looked up anew because the removal before may have shifted it.
  tabs->removeTab(tabs->indexOf(functions.widget));
  tabs->hide();

  auto* listGroup = new QGroupBox(QStringLiteral("Output Functions"), this);
  listGroup->setObjectName(QStringLiteral("GroupBoxOF"));
  auto* listLayout = new QVBoxLayout(listGroup);
  listLayout->setContentsMargins(4, 4, 4, 4);
  listLayout->addWidget(functions.widget);
  // A page taken from a tab widget can still be hidden explicitly, and a new parent does not undo
  // that.
  functions.widget->show();
  functions.tree->setObjectName(QStringLiteral("VSTOutputFcts"));
  // The buttons after "Add" and "Remove" on a row of their own, so that the list and the
  // conditions beside it both keep readable buttons.
  OutputFctSecondButtonRow(functions);

  detail_ = new QGroupBox(QStringLiteral("Edit Output Function"), this);
  detail_->setObjectName(QStringLiteral("GroupBoxOFDetail"));
  auto* detailLayout = new QVBoxLayout(detail_);
  detailLayout->setContentsMargins(4, 4, 4, 4);
  edit_ = new QWidget(detail_);
  edit_->setObjectName(QStringLiteral("PanelOFEdit"));
  auto* editLayout = new QHBoxLayout(edit_);
  editLayout->setContentsMargins(0, 0, 0, 0);
  // The page's own label editor is moved, not replaced by a second one, so whatever the page has
  // tied to it stays in force.
  QLineEdit* label = functions.label;
  label->setMaxLength(kOutputFctLabelLength);
  label->setPlaceholderText(QString());
  if (auto* caption = functions.widget->findChild<QLabel*>(QStringLiteral("LabelCaptionOutputFcts"))) caption->hide();
  editLayout->addWidget(new QLabel(QStringLiteral("Label:"), edit_));
  editLayout->addWidget(label, 1);
  prio_ = new QWidget(edit_);
  prio_->setObjectName(QStringLiteral("PanelOFPrio"));
  auto* prioLayout = new QHBoxLayout(prio_);
  prioLayout->setContentsMargins(8, 0, 0, 0);
  prioLayout->addWidget(new QLabel(QStringLiteral("Priority"), prio_));
  high_ = new QRadioButton(QStringLiteral("High"), prio_);
  high_->setObjectName(QStringLiteral("rbPrioHigh"));
  low_ = new QRadioButton(QStringLiteral("Low"), prio_);
  low_->setObjectName(QStringLiteral("rbPrioLow"));
  // Neither is checked without a function.
  auto* group = new QButtonGroup(prio_);
  // An exclusive group would refuse to uncheck its last checked button. The price is that a click
  // leaves the other button as it was; ShowFct sets both after each click.
  group->setExclusive(false);
  group->addButton(high_);
  group->addButton(low_);
  prioLayout->addWidget(high_);
  prioLayout->addWidget(low_);
  editLayout->addWidget(prio_);
  detailLayout->addWidget(edit_);
  conditions.tree->setObjectName(QStringLiteral("Conditions"));
  FixedButtonCaption(conditions, 1, QStringLiteral("Add Source"));
  FixedButtonCaption(conditions, 7, QStringLiteral("Remove Source"));
  OutputFctSecondButtonRow(conditions);
  conditions.tree->setMinimumHeight(kOutputFctConditionsLeast);
  detailLayout->addWidget(conditions.widget, 1);
  conditions.widget->show();

  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("OutputFctsSides"));
  box->addWidget(sides);
  sides->addWidget(listGroup);
  sides->addWidget(detail_);
  // Extra width is shared one to two: of 300 additional pixels about 100 go to the list and 200 to
  // the details.
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 2);
}

// The controller's context is the function list, and its parent is the audio system. The context
// may have been deleted meanwhile, so it is looked up among the live objects before GetParent
// touches it.
Mpd_ns::IAudio* TOutputFctsFrm::Audio() {
  TPage* functions = FunctionPage();
  Bo_ns::IBlockObject* context = functions && functions->controller ? functions->controller->GetContext() : nullptr;
  if (!context || !Bo_ns::IBlockObject::IsBlockObject(context, "TOutputFctsFrm::Audio")) return nullptr;
  Bo_ns::IBlockObject* parent = context->GetParent();
  return parent ? dynamic_cast<Mpd_ns::IAudio*>(parent) : nullptr;
}

void TOutputFctsFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  // After the frame's styling, which gives every splitter pane the least height.
  if (TPage* conditions = ConditionPage()) conditions->tree->setMinimumHeight(kOutputFctConditionsLeast);
  // Each group keeps the width of its buttons beside the splitter.
  for (const QString& name : {QStringLiteral("GroupBoxOF"), QStringLiteral("GroupBoxOFDetail")})
    if (auto* group = findChild<QGroupBox*>(name)) group->setMinimumWidth(group->minimumSizeHint().width());
  ShowFct();
}

void TOutputFctsFrm::SelectObject(Bo_ns::IBlockObject* object) {
  // A condition is shown as its function, with the condition chosen in the conditions.
  auto* condition = object ? dynamic_cast<Mpd_ns::IOFCondition*>(object) : nullptr;
  // The owners of a condition are its list and then the function. If either step fails, the object
  // is selected the ordinary way.
  Bo_ns::IBlockObject* vector = condition ? object->GetParent() : nullptr;
  Bo_ns::IBlockObject* function = vector ? vector->GetParent() : nullptr;
  if (!condition || !function || !dynamic_cast<Mpd_ns::IOutputFct*>(function)) {
    TListPagesFrm::SelectObject(object);
    return;
  }
  // The function comes first, because the conditions controller takes its context from the
  // function selection. Its list is then updated, so that the condition can be found in it.
  TListPagesFrm::SelectObject(function);
  TPage* conditions = ConditionPage();
  Qrbobjedit::TQRBEditControllerBase* controller = conditions ? conditions->controller : nullptr;
  if (!controller) return;
  controller->UpdateGUI(true);
  if (Bo_ns::IQRBEditObject* element = controller->FindListObject(object, nullptr, nullptr)) {
    {
      // Clearing and selecting happen under one GUI lock. The inner block ends the lock before the
      // update below.
      Qrbobjedit::TECGUILockScope lock(*controller);
      controller->ClearSelection(false);
      controller->Select(element, true);
    }
    controller->UpdateGUI(true);
  }
}

void TOutputFctsFrm::ExitFrame() { TListPagesFrm::ExitFrame(); }

std::wstring TOutputFctsFrm::GetFrameCaption() {
  TPage* functions = FunctionPage();
  const std::wstring caption = functions && functions->controller ? functions->controller->GetCaption() : std::wstring();
  return caption.empty() ? std::wstring(L"Output Functions") : caption;
}

// With several functions selected, the first one's priority is shown. The showing_ flag stops a
// nested call, and SetPriority, while the controls are being set.
void TOutputFctsFrm::ShowFct() {
  TPage* functions = FunctionPage();
  if (!functions || !functions->controller || !detail_ || showing_) return;
  showing_ = true;
  Bo_ns::IQRBPropertyManager* properties = OutputFctPropertiesOf(functions->controller->GetFirstSelected());
  SetControlsEnabled(edit_, properties != nullptr);
  // 0 is high and 1 is low; any other value leaves both buttons unchecked. The 0 used without a
  // function checks nothing either, since the properties are tested too.
  const std::uint8_t priority = properties ? properties->GetPropertyUInt8(L"Priority") : 0;
  Mpd_ns::IAudio* audio = Audio();
  Mpd_ns::IMPObject* audioObject = audio ? audio->AsMPO() : nullptr;
  // A missing audio system counts as a device without priorities. There, a function with priority
  // 1 keeps its buttons enabled until it is set to 0, after which they are disabled.
  const bool allowed = audioObject && audioObject->GetConst(L"RESOURCE.ALLOW_OF_PRIORIZATION") != 0;
  // A low-priority function on a device without priorities can still be set back to high.
  SetControlsEnabled(prio_, properties && (allowed || priority == 1));
  high_->setChecked(properties && priority == 0);
  low_->setChecked(properties && priority == 1);
  showing_ = false;
}

// The controller does the writing. ShowFct then reads the stored value back, so the buttons show
// what was kept and not merely what was clicked.
void TOutputFctsFrm::SetPriority(std::uint8_t priority) {
  TPage* functions = FunctionPage();
  if (showing_ || !functions || !functions->controller) return;
  if (OutputFctPropertiesOf(functions->controller->GetFirstSelected()))
    functions->controller->SetProperty(priority, L"Priority", this, L"");
  ShowFct();
}

void RegisterOutputFctsFrame() {
  RegisterFrameClass(L"TOutputFctsFrm", [](QWidget* owner) -> TBaseFrame* { return new TOutputFctsFrm(owner); });
  RegisterSOFsFrame();
  RegisterControlLinkFrame();
}

}  // namespace Mixplan
