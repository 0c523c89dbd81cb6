/*
 * Builds two editing frames on top of list pages: one for scripts with a trigger logic, one for
 * Lua custom functions with a script editor. Both constructors look up the page controllers, let
 * Arrange move the pages' widgets into a new splitter, and then hook controller callbacks that
 * refresh the display from the selected object. Edits travel the other way, through the
 * controllers, and the showing_ flag keeps a refresh from being taken for an edit. The trigger
 * logic comes from a shared picker that a script frame attaches itself to while it lives. If a
 * controller is missing, the constructor stops early and the later methods test for that.
 */
#include "Mixplan/ScriptFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/OutputFctsFrame.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/ScriptVerification.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrlscript.h"
#include "QRBMPLogic/Ctrlscriptlua.h"
#include "QRBMPLogic/Ctrlscriptluatrigger.h"
#include "QRBMPData/Logic/Script.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "services/QRBAppBase.h"

namespace Mixplan {

namespace {

// The limit is set on the label's line edit, so it bounds what can be typed there, not what a
// script may already hold.
constexpr int kScriptLabelLength = 16;

// Without an application object the mode counts as off, so the developer controls stay hidden.
bool ScriptDeveloperMode() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app && app->GetQRBMode() >= 1;
}

// Null stands for "no script to edit": nothing selected, an element that is not a script, or one
// without a project object behind it. The callers use this one test both to enable the editors and
// to decide whether a write may go out.
Bo_ns::IQRBPropertyManager* ScriptPropertiesOf(Bo_ns::IQRBEditObject* element) {
  auto* script = element ? dynamic_cast<Mpd_ns::IScript*>(element) : nullptr;
  auto* object = script ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
  return object ? object->AsPM() : nullptr;
}

// A bound button that keeps the form's caption: the record's enabled state shows on it, a
// click runs the record.
void ScriptBindKeepingCaption(Qrb_ctrls::TECActionBinder* binder, std::uint32_t id, QPushButton* button) {
  // The button must not take over the action's text, so only the enabled state is copied, once now
  // and again whenever the action changes. The two connections use button and action as each
  // other's context object, so Qt drops them when either is destroyed and the captured pointers
  // are not used afterwards.
  QAction* action = binder ? binder->ActionOf(id) : nullptr;
  if (!action || !button) return;
  button->setEnabled(action->isEnabled());
  QObject::connect(action, &QAction::changed, button, [action, button] { button->setEnabled(action->isEnabled()); });
  QObject::connect(button, &QPushButton::clicked, action, [action] {
    if (action->isEnabled()) action->trigger();
  });
}

// Finds a page's button through its object name, "Btn" followed by the name of the action record.
// The lookup therefore has to come before the button is renamed: once Arrange has called the Add
// button "AddScriptButton", a second search for id 1 returns null.
QPushButton* ScriptPageButton(TListPagesFrm::TPage& page, std::uint32_t id) {
  Qrbobjedit::TQRBECAction* record = page.controller ? page.controller->GetActionList()->Find(id) : nullptr;
  if (!record) return nullptr;
  const QString name = QStringLiteral("Btn") + QString::fromStdWString(record->Name);
  for (QPushButton* button : page.buttons)
    if (button->objectName() == name) return button;
  return nullptr;
}

// The page's filter row and captions do not belong to these frames.
void ScriptHideFilterRow(TListPagesFrm::TPage& page) {
  // The captions are found by name as well, a fixed prefix followed by the page's name; a caption
  // that is not there is skipped.
  const QString stem = QString::fromStdWString(page.def.name);
  if (page.filter) page.filter->hide();
  for (const QString& caption : {QStringLiteral("FilterCaption"), QStringLiteral("LabelCaption")})
    if (auto* shown = page.widget->findChild<QLabel*>(caption + stem)) shown->hide();
}

QFrame* ScriptToolSeparator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

// ---- the trigger logic picker

// The "Logic Sources" window as the script controller's picker: set up on the script's device,
// a choice goes to the frame's "Trigger Logic:" field.
class TScriptSourcePicker final : public Qrbobjedit::IScriptSourcePicker {
 public:
  // The device of the script the frame is editing takes precedence. The passed deviceID is used
  // only when that chain breaks, because no frame is attached, there is no logic, or the logic has
  // no device. The choice is delivered to the attached field, which the drop target carries as a
  // plain QObject.
  void Setup(std::uint32_t deviceID, void*, std::int32_t, Mpd_ns::TLogicID* logicID) override {
    TQRBLogicSources* window = GetLogicSources();
    if (!window) return;
    window->ApplySettings();
    QRBLogicFrame::TLogicDropSource target(static_cast<QObject*>(field_.data()));
    Mpd_ns::IMPObject* device = nullptr;
    if (frame_ && frame_->Controller())
      if (Mpd_ns::ILogic* logic = frame_->Controller()->GetLogic())
        if (Mpd_ns::IMPObject* object = logic->AsMPO())
          if (Mpd_ns::IBaseDevice* owner = object->GetDevice()) device = owner->AsMPO();
    if (device) window->Frame()->SetupFromObject(device, target, logicID);
    else window->Frame()->Setup(deviceID, target, false, logicID);
  }
  void ShowPopupForm() override {
    if (QRBLogicFrame::TQRBLogicFrame* frame = GetLogicSourceFrame()) frame->ShowPopupForm();
  }
  // There is one picker for all script frames, so the frame attached last receives the choices.
  void Attach(TScriptFrm* frame, QRBLogicFrame::TQRBLogicLink* field) {
    frame_ = frame;
    field_ = field;
  }
  // Only the frame that is attached may clear the link. If frame A attaches, then frame B, and A
  // is destroyed afterwards, A's call changes nothing and B keeps its picker.
  void Detach(TScriptFrm* frame) {
    if (frame_ != frame) return;
    frame_ = nullptr;
    field_ = nullptr;
  }

 private:
  // QPointer turns null by itself when the widget is destroyed, so Setup can test the frame even
  // if Detach was never called.
  QPointer<TScriptFrm> frame_;
  QPointer<QRBLogicFrame::TQRBLogicLink> field_;
};

// The picker is created on the first call and lives until the program ends, so callers may keep
// the reference.
Qrbobjedit::IScriptSourcePicker& ScriptSourcePicker() {
  static TScriptSourcePicker picker;
  return picker;
}

namespace {

// The static cast holds because ScriptSourcePicker returns nothing but its own
// TScriptSourcePicker; it has to change if another implementation is ever returned there.
TScriptSourcePicker& OwnScriptSourcePicker() { return static_cast<TScriptSourcePicker&>(ScriptSourcePicker()); }

// Leaving the memo stores its text.
class TScriptMemoExit final : public QObject {
 public:
  // The filter is a child of the object given as parent, here the memo itself, and is deleted with
  // it.
  TScriptMemoExit(QObject* parent, std::function<void()> onExit) : QObject(parent), onExit_(std::move(onExit)) {}

 protected:
  // The event is only observed: it goes on to the base class, which does not consume it, so the
  // memo still handles its loss of focus. Qt also sends FocusOut when the window is deactivated or
  // a popup opens, so the callback may run often and has to cope with nothing having changed.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut && onExit_) onExit_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onExit_;
};

}  // namespace

// ---- scripts

TScriptFrm::TScriptFrm(QWidget* owner) : TListPagesFrm(owner, L"TScriptFrm") {
  setObjectName(QStringLiteral("ScriptFrm"));
  TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeScript);
  // A page whose controller has another type counts as no page. scripts_ then stays null, and the
  // methods below use that as their sign to do nothing.
  scripts_ = page ? dynamic_cast<Qrbobjedit::TEditControllerScript*>(page->controller) : nullptr;
  if (!scripts_) return;
  Arrange();
  // This has to follow Arrange, which creates source_; attached earlier, the picker would hold a
  // null field.
  OwnScriptSourcePicker().Attach(this, source_);
  verifyOverride_->setVisible(ScriptDeveloperMode());
  scripts_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowScript(); };
  // A handler that was already set is kept and called first, so the frame adds its refresh instead
  // of replacing what was there.
  auto previous = std::move(scripts_->OnBeforeGUIUpdate);
  scripts_->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    ShowScript();
  };
  source_->OnIDChange = [this](QRBLogicFrame::TQRBLogicLink*) { ScriptSourceIDChange(); };
  // The hook comes after Arrange because the memo is created there.
  commands_->installEventFilter(new TScriptMemoExit(commands_, [this] { CmdListExit(); }));
  ShowScript();
}

// The callbacks capture this frame, so they are cleared before its members go. The source field is
// a child widget and is deleted only later, by the QWidget destructor, so its callback must be cut
// here too.
TScriptFrm::~TScriptFrm() {
  OwnScriptSourcePicker().Detach(this);
  if (scripts_) {
    scripts_->FOnMultiSelect = nullptr;
    scripts_->OnBeforeGUIUpdate = nullptr;
  }
  if (source_) source_->OnIDChange = nullptr;
}

void TScriptFrm::Arrange() {
  TPage& page = *PageOfKind(Qrbobjedit::kCtrlTypeScript);
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  // Nothing is moved unless the page's widget really sits in the frame's box layout, since the
  // splitter is to take exactly its place.
  if (!box || box->indexOf(page.widget) < 0) return;
  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("ScriptSides"));
  // replaceWidget returns the old layout item, which the caller must delete. The page's widget
  // itself survives and is placed in the list group below.
  delete box->replaceWidget(page.widget, sides);

  // "Scripts": the list with "Add" and "Remove".
  auto* listGroup = new QGroupBox(QStringLiteral("Scripts"), this);
  listGroup->setObjectName(QStringLiteral("GroupBoxScripts"));
  // The list's three columns stay readable.
  listGroup->setMinimumWidth(250);
  auto* listLayout = new QVBoxLayout(listGroup);
  listLayout->setContentsMargins(4, 4, 4, 4);
  listLayout->addWidget(page.widget);
  ScriptHideFilterRow(page);
  page.tree->setObjectName(QStringLiteral("ScriptList"));
  if (QPushButton* add = ScriptPageButton(page, 1)) {
    add->setObjectName(QStringLiteral("AddScriptButton"));
  }
  if (QPushButton* remove = ScriptPageButton(page, 7)) {
    remove->setObjectName(QStringLiteral("RemoveScriptButton"));
  }
  // The popup of the form: Add, Remove (Del), then Cut, Copy, Paste.
  if (page.popup && page.binder) {
    // Emptied first, so that the order of the table below replaces the page's own; the actions are
    // fetched again from the binder by id.
    page.popup->clear();
    page.popup->setObjectName(QStringLiteral("ScriptPopup"));
    // An entry without a name stands for a separator. An id the binder does not know is left out
    // of the menu.
    const struct {
      std::uint32_t id;
      const char* name;
      const char* caption;
    } items[] = {{1, "Add1", "Add"}, {7, "Remove1", "Remove"}, {0, nullptr, nullptr},
                 {5, "Cut1", "Cut"}, {3, "Copy1", "Copy"},     {4, "Paste1", "Paste"}};
    for (const auto& item : items) {
      if (!item.name) {
        page.popup->addSeparator();
        continue;
      }
      QAction* action = page.binder->ActionOf(item.id);
      if (!action) continue;
      action->setObjectName(QString::fromLatin1(item.name));
      // Del is only a default: a shortcut the action already has is kept.
      if (item.id == 7 && action->shortcut().isEmpty()) action->setShortcut(QKeySequence(Qt::Key_Delete));
      page.popup->addAction(action);
    }
  }

  // "Edit Script": label, trigger logic, the text, the last verification's text, the verify
  // buttons.
  edit_ = new QGroupBox(QStringLiteral("Edit Script"), this);
  edit_->setObjectName(QStringLiteral("GroupBoxScriptEdit"));
  auto* editLayout = new QVBoxLayout(edit_);
  editLayout->setContentsMargins(4, 4, 4, 4);
  auto* panel = new QWidget(edit_);
  panel->setObjectName(QStringLiteral("ScriptEdit"));
  editLayout->addWidget(panel);
  // Rows from the top: 0 the label, 1 the trigger logic, 2 the text, 3 the status, 4 the verify
  // buttons. Row 2 alone stretches, so extra height goes to the text.
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* labelCaption = new QLabel(QStringLiteral("Label:"), panel);
  labelCaption->setObjectName(QStringLiteral("Label1"));
  // The page's own label field is moved here rather than a new one made, so whatever the page has
  // tied to it stays tied. setParent hides a widget, hence the show() below.
  page.label->setParent(panel);
  page.label->setObjectName(QStringLiteral("ScriptLabel"));
  page.label->setMaxLength(kScriptLabelLength);
  page.label->setPlaceholderText(QString());
  page.label->show();
  grid->addWidget(labelCaption, 0, 0);
  grid->addWidget(page.label, 0, 1, 1, 2);
  auto* sourceCaption = new QLabel(QStringLiteral("Trigger Logic:"), panel);
  sourceCaption->setObjectName(QStringLiteral("Label2"));
  source_ = new QRBLogicFrame::TQRBLogicLink(panel);
  source_->setObjectName(QStringLiteral("ScriptSource"));
  // The field takes no typing; a new logic arrives through the picker and is reported by
  // OnIDChange.
  source_->setReadOnly(true);
  source_->setPlaceholderText(QStringLiteral("(not assigned)"));
  sourceSelect_ = new QPushButton(QStringLiteral("Select ..."), panel);
  sourceSelect_->setObjectName(QStringLiteral("SourceSelect"));
  ScriptBindKeepingCaption(page.binder.get(), Qrbobjedit::kActionScriptSource, sourceSelect_);
  grid->addWidget(sourceCaption, 1, 0);
  grid->addWidget(source_, 1, 1);
  grid->addWidget(sourceSelect_, 1, 2);
  commands_ = new QPlainTextEdit(panel);
  commands_->setObjectName(QStringLiteral("CmdList"));
  commands_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab types a tab character into the script instead of moving on to the next control.
  commands_->setTabChangesFocus(false);
  commands_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  commands_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont mono = commands_->font();
  mono.setFamily(QStringLiteral("monospace"));
  // The style hint lets Qt choose another typewriter font where no family of that name exists.
  mono.setStyleHint(QFont::TypeWriter);
  commands_->setFont(mono);
  grid->addWidget(commands_, 2, 0, 1, 3);
  grid->setRowStretch(2, 1);
  info_ = new QLabel(panel);
  info_->setObjectName(QStringLiteral("InfoLabel"));
  info_->setWordWrap(true);
  info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(info_, 3, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  verify_ = ScriptPageButton(page, Qrbobjedit::kActionScriptVerify);
  verifyOverride_ = ScriptPageButton(page, Qrbobjedit::kActionScriptVerifyOverride);
  // A plain button takes the place of one the page does not offer. It runs no action, but it
  // spares the later code a null check on both members.
  if (!verify_) verify_ = new QPushButton(panel);
  if (!verifyOverride_) verifyOverride_ = new QPushButton(panel);
  verify_->setParent(panel);
  verify_->setObjectName(QStringLiteral("Button1"));
  verifyOverride_->setParent(panel);
  verifyOverride_->setObjectName(QStringLiteral("Button2"));
  // The form's caption, which the binder's idle update would replace by the record's "Verify (QRB)".
  FixedButtonCaption(page, Qrbobjedit::kActionScriptVerifyOverride, QStringLiteral("Verify Override (QRB)"));
  buttons->addWidget(verify_);
  buttons->addWidget(verifyOverride_);
  buttons->addStretch(1);
  grid->addLayout(buttons, 4, 0, 1, 3);
  grid->setColumnStretch(1, 1);

  sides->addWidget(listGroup);
  sides->addWidget(edit_);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 2);
}

void TScriptFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  if (!scripts_) return;
  SetFrameCaption(scripts_->GetCaption());
  // CmdListExit stores nothing while the controller is not editable, so without this call edits to
  // the text would not be kept.
  scripts_->SetEditable(true);
  commands_->setReadOnly(false);
  // Called without a group, setColor sets the colour for all of them. The memo thus keeps its
  // normal background when it is disabled for lack of a selected script.
  QPalette palette = commands_->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Active, QPalette::Base));
  commands_->setPalette(palette);
  verify_->setVisible(true);
  verifyOverride_->setVisible(ScriptDeveloperMode());
  ShowScript();
}

// The list's row (the scripts) gives the context; a script shown by itself becomes the only
// selection.
void TScriptFrm::SelectObject(Bo_ns::IBlockObject* object) {
  TListPagesFrm::SelectObject(object);
  ShowScript();
}

// Brings the right side into line with the first selected script, or empties and disables it when
// there is none. showing_ stops a nested call, and it also makes ScriptSourceIDChange ignore a
// change that comes from SetLogicID below, which would otherwise be written back as if the user
// had chosen it.
void TScriptFrm::ShowScript() {
  if (!scripts_ || showing_) return;
  showing_ = true;
  Bo_ns::IQRBPropertyManager* properties = ScriptPropertiesOf(scripts_->GetFirstSelected());
  SetControlsEnabled(edit_, properties != nullptr);
  source_->SetLogicID(properties ? Mpd_ns::GetLogicIDProperty(properties, L"Source") : nullptr);
  info_->setText(properties ? QString::fromStdWString(properties->GetPropertyText(L"Status", nullptr, L"")) : QString());
  const QString text = properties ? QString::fromStdWString(properties->GetPropertyText(L"Script", nullptr, L"")) : QString();
  // This runs at GUI updates, and setPlainText resets the caret and the undo history, so the memo
  // is touched only when its text really differs.
  if (commands_->toPlainText() != text) {
    const QSignalBlocker quiet(commands_);
    commands_->setUpdatesEnabled(false);
    commands_->setPlainText(text);
    commands_->setUpdatesEnabled(true);
  }
  showing_ = false;
}

// Stores the logic chosen in the field as the script's "Source". Changes made by ShowScript
// itself, a missing script and an ID that is not a TLogicID are passed over. The final ShowScript
// reads the property back, so the field shows what was stored.
void TScriptFrm::ScriptSourceIDChange() {
  if (showing_ || !scripts_ || !ScriptPropertiesOf(scripts_->GetFirstSelected())) return;
  Mpd_ns::ILogicID* chosen = source_->GetAssignedID();
  auto* id = chosen ? dynamic_cast<const Mpd_ns::TLogicID*>(chosen) : nullptr;
  if (!id) return;
  scripts_->SetProperty<const Mpd_ns::TLogicID*>(id, L"Source", source_, L"");
  ShowScript();
}

// Runs when the memo loses focus and writes its text to the selected script through the
// controller.
void TScriptFrm::CmdListExit() {
  if (showing_ || !scripts_ || !scripts_->IsEditable()) return;
  Bo_ns::IQRBPropertyManager* properties = ScriptPropertiesOf(scripts_->GetFirstSelected());
  if (!properties) return;
  const std::wstring text = commands_->toPlainText().toStdWString();
  // Left unchanged, nothing is written: no empty step.
  if (text == properties->GetPropertyText(L"Script", nullptr, L"")) return;
  scripts_->SetProperty<std::wstring>(text, L"Script", this, L"");
}

// Connect, Run and Disconnect hand the frame's controller to the ScriptVerify functions. Connect
// and Run pass on their result, while Disconnect reports true in any case.
bool TScriptFrm::Connect(std::wstring& error) { return ScriptVerifyBegin(scripts_, error); }

bool TScriptFrm::Disconnect() {
  ScriptVerifyEnd(scripts_);
  return true;
}

bool TScriptFrm::Run(const std::string& text, std::wstring& result) { return ScriptVerifyRun(scripts_, text, result); }

// ---- Lua custom functions

TScriptLUAFrm::TScriptLUAFrm(QWidget* owner) : TListPagesFrm(owner, L"TScriptLUAFrm") {
  setObjectName(QStringLiteral("ScriptLUAFrm"));
  TPage* luaPage = PageOfKind(Qrbobjedit::kCtrlTypeScriptLUA);
  TPage* triggerPage = PageOfKind(Qrbobjedit::kCtrlTypeScriptLUATrigger);
  lua_ = luaPage ? dynamic_cast<Qrbobjedit::TEditControllerScriptLUA*>(luaPage->controller) : nullptr;
  triggers_ = triggerPage ? dynamic_cast<Qrbobjedit::TEditControllerScriptLUATrigger*>(triggerPage->controller) : nullptr;
  // The frame needs both lists: if either controller is missing, nothing is arranged or hooked up.
  if (!lua_ || !triggers_) return;
  Arrange();
  ApplyDeveloperMode();
  // Setting a trigger's property (its logic) updates the script.
  Qrbobjedit::TECActionIDs setProperty;
  setProperty.Include(58);
  lua_->UpdateMasterLink(triggers_, true, 256, setProperty);
  // The parse error is refreshed only once the save action is done, and only when the script's own
  // controller or no master reports it. Actions coming from the trigger list are ignored here.
  lua_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase* master,
                                     std::uint32_t actionID, std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject*) {
    if ((master == lua_ || !master) && actionID == Qrbobjedit::kActionScriptLUASave &&
        state == Qrbobjedit::eatActionDone)
      ShowResult();
  };
  lua_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowEnabled(); };
  auto previous = std::move(lua_->OnBeforeGUIUpdate);
  lua_->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    ShowEnabled();
  };
  // clicked is sent for the user's clicks but not for setChecked, so ShowEnabled can set the box
  // without switching the script. Reading the state back afterwards makes the box show what the
  // controller holds.
  connect(enableAll_, &QCheckBox::clicked, this, [this](bool checked) {
    if (showing_ || !lua_) return;
    lua_->SetScriptEnabled(checked);
    ShowEnabled();
  });
  if (editor_) {
    // Both signals are needed, because a selection can change while the caret stays where it is.
    connect(editor_, &QTextEdit::cursorPositionChanged, this, [this] { ShowPositions(); });
    connect(editor_, &QTextEdit::selectionChanged, this, [this] { ShowPositions(); });
  }
  ShowEnabled();
}

TScriptLUAFrm::~TScriptLUAFrm() {
  if (lua_) {
    lua_->OnNotifyActionState = nullptr;
    lua_->FOnMultiSelect = nullptr;
    lua_->OnBeforeGUIUpdate = nullptr;
  }
}

void TScriptLUAFrm::Arrange() {
  TPage& luaPage = *PageOfKind(Qrbobjedit::kCtrlTypeScriptLUA);
  TPage& triggerPage = *PageOfKind(Qrbobjedit::kCtrlTypeScriptLUATrigger);
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  // The splitter is found by name, "Besides" followed by the Lua page's name. Without it, or if it
  // is not in the box layout, the frame keeps its old arrangement and the members created below
  // stay null.
  auto* besides = findChild<QSplitter*>(QStringLiteral("Besides") + QString::fromStdWString(luaPage.def.name));
  if (!box || !besides || box->indexOf(besides) < 0) return;
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("Splitter1"));
  // Only the returned layout item is deleted; the page widgets are taken over by the new groups
  // below.
  delete box->replaceWidget(besides, splitter_);

  // " Custom Functions ": the triggers and the switch of the whole script.
  auto* functions = new QGroupBox(QStringLiteral(" Custom Functions "), this);
  functions->setObjectName(QStringLiteral("GroupBoxFunctions"));
  auto* functionsLayout = new QVBoxLayout(functions);
  functionsLayout->setContentsMargins(4, 4, 4, 4);
  functionsLayout->addWidget(triggerPage.widget, 1);
  ScriptHideFilterRow(triggerPage);
  if (triggerPage.label) triggerPage.label->hide();
  triggerPage.tree->setObjectName(QStringLiteral("VSTTriggers"));
  enableAll_ = new QCheckBox(QStringLiteral("Enable "), functions);
  enableAll_->setObjectName(QStringLiteral("cbEnableAll"));
  functionsLayout->addWidget(enableAll_);

  // " Script Editor": the tool bar with save and send and the caret's position, the editor,
  // the last parse error.
  panel1_ = new QGroupBox(QStringLiteral(" Script Editor"), this);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  auto* panelLayout = new QVBoxLayout(panel1_);
  panelLayout->setContentsMargins(4, 4, 4, 4);
  auto* toolBar = new QWidget(panel1_);
  toolBar->setObjectName(QStringLiteral("ToolBar1"));
  auto* tools = new QHBoxLayout(toolBar);
  tools->setContentsMargins(0, 0, 0, 0);
  const struct {
    std::uint32_t id;
    const char* name;
    const char* hint;
  } buttons[] = {{Qrbobjedit::kActionScriptLUASave, "btnSave", "Save as LUA script and parse Trigger table"},
                 {Qrbobjedit::kActionScriptLUASend, "btnSend", "Send editor content to device"}};
  // A button moves to the tool bar only if the page has it; its action connection goes with it,
  // since only the parent, name and hint change.
  for (const auto& entry : buttons)
    if (QPushButton* button = ScriptPageButton(luaPage, entry.id)) {
      button->setParent(toolBar);
      button->setObjectName(QString::fromLatin1(entry.name));
      button->setToolTip(QString::fromLatin1(entry.hint));
      tools->addWidget(button);
    }
  tools->addWidget(ScriptToolSeparator(toolBar));
  editPos_ = new QLabel(QStringLiteral("Pos: Line 0 Column 0"), toolBar);
  editPos_->setObjectName(QStringLiteral("lblEditPos"));
  tools->addWidget(editPos_);
  tools->addWidget(ScriptToolSeparator(toolBar));
  absPos_ = new QLabel(QStringLiteral("Sel: Byte 0 (+ 0)"), toolBar);
  absPos_->setObjectName(QStringLiteral("lblAbsPos"));
  tools->addWidget(absPos_);
  tools->addStretch(1);
  panelLayout->addWidget(toolBar);
  // Looked up under the page's name for it and then renamed, so this search succeeds only once. If
  // there is no editor, editor_ stays null and the methods that use it check for that.
  editor_ = luaPage.widget->findChild<QTextEdit*>(QStringLiteral("ScriptLUAEdit"));
  if (editor_) {
    editor_->setParent(panel1_);
    editor_->setObjectName(QStringLiteral("RichEdit1"));
    editor_->setLineWrapMode(QTextEdit::NoWrap);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panelLayout->addWidget(editor_, 1);
  }
  result_ = new QLabel(panel1_);
  result_->setObjectName(QStringLiteral("lblResult"));
  result_->setWordWrap(true);
  result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Hidden until a save leaves an error message; ShowResult is what brings it up.
  result_->hide();
  panelLayout->addWidget(result_);
  // The script's own page holds only its hidden list now; it stays for the controller.
  luaPage.widget->setParent(panel1_);
  luaPage.widget->hide();

  splitter_->addWidget(functions);
  splitter_->addWidget(panel1_);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 2);
  panel1_->raise();
}

// Outside developer mode only the list of functions is left. The splitter's handle is hidden along
// with the panel; handle(1) is the one between the first and second widget, hence the check that
// there are two.
void TScriptLUAFrm::ApplyDeveloperMode() {
  if (!panel1_ || !splitter_) return;
  const bool developer = ScriptDeveloperMode();
  panel1_->setVisible(developer);
  if (splitter_->count() > 1)
    if (QSplitterHandle* handle = splitter_->handle(1)) handle->setVisible(developer);
}

void TScriptLUAFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  if (!lua_) return;
  ApplyDeveloperMode();
  SetFrameCaption(GetFrameCaption());
  // Outside developer mode the editor's panel is hidden, so isVisible() is false and the focus
  // stays where it is.
  if (editor_ && editor_->isVisible() && editor_->isEnabled()) editor_->setFocus();
  ShowEnabled();
  ShowPositions();
}

// The selected element may be the script itself or an object whose parent is the script, so the
// parent is tried second. An empty message, or no script at all, hides the label again.
void TScriptLUAFrm::ShowResult() {
  if (!lua_ || !result_) return;
  Bo_ns::IQRBEditObject* element = lua_->GetFirstSelected();
  Mpd_ns::IScriptLUA* script = element ? dynamic_cast<Mpd_ns::IScriptLUA*>(element) : nullptr;
  if (!script)
    if (auto* block = element ? dynamic_cast<Bo_ns::IBlockObject*>(element) : nullptr)
      script = dynamic_cast<Mpd_ns::IScriptLUA*>(block->GetParent());
  auto* object = script ? dynamic_cast<Mpd_ns::IMPObject*>(script) : nullptr;
  const QString text = object ? QString::fromStdWString(object->AsPM()->GetPropertyText(L"ErrorMsg", nullptr, L""))
                              : QString();
  result_->setText(text);
  result_->setVisible(!text.isEmpty());
}

void TScriptLUAFrm::ShowEnabled() {
  if (!lua_ || !enableAll_ || showing_) return;
  showing_ = true;
  // Without a script the box is unchecked, and GetScriptEnabled is not asked.
  enableAll_->setChecked(lua_->GetScript() && lua_->GetScriptEnabled());
  showing_ = false;
}

void TScriptLUAFrm::ShowPositions() {
  if (!editor_ || !editPos_ || !absPos_) return;
  const QTextCursor cursor = editor_->textCursor();
  editPos_->setText(QStringLiteral("Pos: Line %1 Column %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
  absPos_->setText(QStringLiteral("Sel Byte %1 ( + %2)")
                       .arg(cursor.selectionStart() + 1)
                       .arg(cursor.selectionEnd() - cursor.selectionStart()));
}

// Ties the two class names to functions that create the frames, so it has to run before a frame is
// requested by either name. The owner becomes the new frame's parent widget.
void RegisterScriptFrames() {
  RegisterFrameClass(L"TScriptFrm", [](QWidget* owner) -> TBaseFrame* { return new TScriptFrm(owner); });
  RegisterFrameClass(L"TScriptLUAFrm", [](QWidget* owner) -> TBaseFrame* { return new TScriptLUAFrm(owner); });
}

}  // namespace Mixplan
