/*
 * Builds two editing frames on top of the generic list pages: one for selector logics, one for
 * selector source lists together with the entries of the selected list. Each constructor looks up
 * its pages by controller kind, moves their widgets into group boxes in Arrange, and then hooks
 * the controllers so that selection changes and GUI updates refill the detail fields from the
 * first selected element. Edits go back through the controllers and their actions, and buttons
 * mirror the enabled state of those actions. RegisterSelectorFrames has to run before a source
 * list frame is created, since it supplies that frame's page definitions and factories.
 */
#include "Mixplan/SelectorFrames.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/LogicListFrames.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Logic/SelectorLogic.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "QRBMPLogic/Ctrlselector.h"
#include "QRBMPLogic/Ctrlselsourceitems.h"
#include "QRBMPLogic/Ctrlselsourcelist.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

namespace {

// Caps the text typed into the label field of both frames, and is also given to the source list
// page as its label limit.
constexpr int kSelectorLabelLength = 16;
// Width of the "#" column, used in the page definitions and set again on the tree headers when a
// frame is arranged.
constexpr int kSelectorNumberWidth = 30;
constexpr int kSelSourceSplitMinimum = 100;

// Gives null when there is no application object, so callers treat "no application" and "nothing
// current" alike.
Bo_ns::IBlockObject* SelectorFramesCurrentObject() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->GetCurrentObject(1) : nullptr;
}

Qrbapp::IQRBEditorContainerProvider* SelectorFramesProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

// Starts with the object itself and climbs through its parents, so an IAudio passed in is returned
// at once and anything nested below one finds its nearest. A null object, or a chain without an
// IAudio, gives null.
Mpd_ns::IAudio* SelectorFramesAudioOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* audio = dynamic_cast<Mpd_ns::IAudio*>(at)) return audio;
  return nullptr;
}

// Every step tolerates null, so callers can pass an empty selection straight in. A null result
// means there is no selector logic to show or edit, and callers use it as that test.
Bo_ns::IQRBPropertyManager* SelectorLogicPropertiesOf(Bo_ns::IQRBEditObject* element) {
  auto* logic = element ? dynamic_cast<Mpd_ns::ISelectorLogic*>(element) : nullptr;
  Mpd_ns::IMPObject* object = logic ? logic->AsMPO() : nullptr;
  return object ? object->AsPM() : nullptr;
}

// Passes null on for missing properties, a missing property object or one of another type, so
// ShowLogic can hand the result to a link field without checks.
Mpd_ns::IAudioID* SelectorAudioIDOf(Bo_ns::IQRBPropertyManager* properties, const wchar_t* name) {
  Bo_ns::IQRBClass* value = properties ? properties->GetPropertyObject(name, true) : nullptr;
  return value ? dynamic_cast<Mpd_ns::IAudioID*>(value) : nullptr;
}

// A button with the form's caption that triggers the controller's action and follows its
// enabled state.
void SelectorFollowAction(QPushButton* button, QAction* action) {
  // Without an action nothing is connected, and the button keeps whatever state the caller gave
  // it.
  if (!button || !action) return;
  auto follow = [button, action] { button->setEnabled(action->isEnabled()); };
  // The changed signal reports only later changes, so the state at this moment has to be copied by
  // hand.
  follow();
  // The button is the context object of this connection, so Qt drops the lambda with the button
  // and the captured pointer is not used after that.
  QObject::connect(action, &QAction::changed, button, follow);
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
}

// Gives the page's actions their object names by action id; an id for which the binder has no
// action is skipped. With {7, "mnuDelete"} the action of id 7 becomes "mnuDelete", and gets the
// Del shortcut too if removeOnDel is set.
void SelectorNameActions(TListPagesFrm::TPage& page, const std::vector<std::pair<std::uint32_t, const char*>>& names,
                         bool removeOnDel = false) {
  for (const auto& [id, name] : names)
    if (QAction* action = page.binder ? page.binder->ActionOf(id) : nullptr) {
      action->setObjectName(QString::fromLatin1(name));
      // The Remove item answers the Del key; the key then reaches the list no more.
      if (id == 7 && removeOnDel) action->setShortcut(QKeySequence(Qt::Key_Delete));
    }
}

// Button i belongs to the id at position i of the definition, so the loop stops at the shorter of
// the two lists. With ids {1, 7}, the second button takes the name paired with 7.
void SelectorNameButtons(TListPagesFrm::TPage& page, const std::vector<std::pair<std::uint32_t, const char*>>& names) {
  for (std::size_t i = 0; i < page.buttons.size() && i < page.def.buttons.size(); ++i)
    for (const auto& [id, name] : names)
      if (id == page.def.buttons[i]) page.buttons[i]->setObjectName(QString::fromLatin1(name));
}

}  // namespace

// ---- selector logics

TSelectorLogicFrm::TSelectorLogicFrm(QWidget* owner) : TListPagesFrm(owner, L"TSelectorLogicFrm") {
  setObjectName(QStringLiteral("SelectorLogicFrm"));
  page_ = PageOfKind(Qrbobjedit::kCtrlTypeSelLogic);
  // A null page_ marks a frame without a usable page: Controller() then returns null, and the
  // frame's other methods leave early on it.
  if (!page_ || !page_->controller) {
    page_ = nullptr;
    return;
  }
  // Has to come before the hooks and the first ShowLogic, which work on the label, combo box and
  // detail group set up here.
  Arrange();
  Qrbobjedit::TQRBEditControllerBase* controller = page_->controller;
  controller->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowLogic(); };
  // The hook already installed is kept and called first, so the page's own reaction to an update
  // still runs before the detail fields are refilled.
  auto previous = std::move(controller->OnBeforeGUIUpdate);
  controller->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* from) {
    if (previous) previous(from);
    ShowLogic();
  };
  // QComboBox emits activated only for a choice made by the user, so refilling the box in
  // ShowLogic does not write a value back.
  connect(selectorBox_, qOverload<int>(&QComboBox::activated), this, [this](int index) { SelectorBoxSelect(index); });
  ShowLogic();
}

// The hooks capture this frame, so they are taken off the controller before the frame's members
// go. Clearing OnBeforeGUIUpdate also drops the earlier hook that was wrapped inside it.
TSelectorLogicFrm::~TSelectorLogicFrm() {
  if (Qrbobjedit::TQRBEditControllerBase* controller = Controller()) {
    controller->FOnMultiSelect = nullptr;
    controller->OnBeforeGUIUpdate = nullptr;
  }
}

Qrbobjedit::TQRBEditControllerBase* TSelectorLogicFrm::Controller() const {
  return page_ ? page_->controller : nullptr;
}

// Rebuilds the generic page as two sides of a splitter: the list on the left, the detail group on
// the right. Existing widgets are moved rather than recreated, so the controller goes on working
// with the same tree, label and source fields.
void TSelectorLogicFrm::Arrange() {
  TPage& page = *page_;
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  if (!box || box->indexOf(page.widget) < 0) return;
  auto* listGroup = new QGroupBox(QStringLiteral("Selector Logics"), this);
  listGroup->setObjectName(QStringLiteral("GroupBoxLV"));
  auto* listLayout = new QVBoxLayout(listGroup);
  listLayout->setContentsMargins(4, 4, 4, 4);
  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("SelectorLogicSides"));
  // replaceWidget hands back the layout item that held the old widget, and the caller owns it.
  // Deleting it frees the item only; the page widget lives on and goes into the list group next.
  delete box->replaceWidget(page.widget, sides);
  listLayout->addWidget(page.widget);
  page.tree->setObjectName(QStringLiteral("SLogics"));
  page.tree->header()->resizeSection(0, kSelectorNumberWidth);
  if (page.popup) page.popup->setObjectName(QStringLiteral("LVListPopup"));
  SelectorNameButtons(page, {{1, "btnAdd"}, {7, "btnDelete"}});
  SelectorNameActions(page, {{1, "mnuAdd"}, {7, "mnuDelete"}, {5, "Cut1"}, {3, "Copy1"}, {4, "Paste1"}}, true);

  detail_ = new QGroupBox(QStringLiteral("Edit Selector Logic"), this);
  detail_->setObjectName(QStringLiteral("GroupBoxLVDetail"));
  auto* grid = new QGridLayout(detail_);
  // This is the page's own label field, moved into the detail group, not a second editor for the
  // same text.
  label_ = page.label;
  label_->setObjectName(QStringLiteral("SLogicLabel"));
  label_->setMaxLength(kSelectorLabelLength);
  label_->setPlaceholderText(QString());
  // The field leaves the page widget, so the caption that stood beside it there is hidden; the
  // grid gets a "Label:" of its own.
  if (auto* caption = page.widget->findChild<QLabel*>(QStringLiteral("LabelCaption") + QString::fromStdWString(page.def.name)))
    caption->hide();
  grid->addWidget(new QLabel(QStringLiteral("Label:"), detail_), 0, 0);
  // Spans columns 1 and 2 because the source rows below use column 2 for their "Select ..."
  // buttons.
  grid->addWidget(label_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Selector"), detail_), 1, 0);
  selectorBox_ = new QComboBox(detail_);
  selectorBox_->setObjectName(QStringLiteral("SelectorBox"));
  grid->addWidget(selectorBox_, 1, 1, 1, 2);

  // The source fields the page made for the controller, under the form's names.
  QWidget* fields = page.widget->findChild<QWidget*>(QStringLiteral("SelectorSources"));
  left_ = fields ? fields->findChild<QRBSourceFrames::TQRBAudioLink*>(QStringLiteral("AudioLinkLeft")) : nullptr;
  right_ = fields ? fields->findChild<QRBSourceFrames::TQRBAudioLink*>(QStringLiteral("AudioLinkRight")) : nullptr;
  // One entry per source row. The action ids 100 and 101 open nothing by themselves here; they
  // only pick the binder's action that the row's button triggers.
  const struct {
    const char* caption;
    const char* name;
    const char* button;
    std::uint32_t action;
    QRBSourceFrames::TQRBAudioLink* field;
  } sides2[] = {{"Left Source Condition:", "SourceLeft", "SourceSelectLeft", 100, left_},
                {"Right Source Condition", "SourceRight", "SourceSelectRight", 101, right_}};
  // Rows 0 and 1 hold the label and the selector, so the sources take rows 2 and 3. After the loop
  // row is 4, the empty row that receives the stretch and keeps the fields at the top.
  int row = 2;
  for (const auto& side : sides2) {
    grid->addWidget(new QLabel(QString::fromLatin1(side.caption), detail_), row, 0);
    if (side.field) {
      // Taken out of its old container, which is hidden after the loop and would otherwise hide
      // the field with it.
      side.field->setParent(detail_);
      side.field->setObjectName(QString::fromLatin1(side.name));
      // The field only displays the source; a change goes through the row's button and its action.
      side.field->setReadOnly(true);
      side.field->setPlaceholderText(QStringLiteral("(not assigned)"));
      grid->addWidget(side.field, row, 1);
    }
    auto* button = new QPushButton(QStringLiteral("Select ..."), detail_);
    button->setObjectName(QString::fromLatin1(side.button));
    QAction* action = page.binder ? page.binder->ActionOf(side.action) : nullptr;
    SelectorFollowAction(button, action);
    // Remembered so that ShowLogic can set the button again after the whole detail group has been
    // enabled or disabled.
    if (action) followers_.emplace_back(button, action);
    grid->addWidget(button, row, 2);
    ++row;
  }
  if (fields) fields->hide();
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
  sides->addWidget(listGroup);
  sides->addWidget(detail_);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 1);
}

// Refills the detail group from the first selected element; further selected elements do not
// influence it. Without a selector logic the group is disabled, the label and source fields are
// given null and the combo box is emptied.
void TSelectorLogicFrm::ShowLogic() {
  Qrbobjedit::TQRBEditControllerBase* controller = Controller();
  // showing_ stops a nested call when filling the controls triggers another update, and makes
  // SelectorBoxSelect ignore the box meanwhile. Any new way out of this method must reset the
  // flag, or the details stop refreshing.
  if (!controller || showing_) return;
  showing_ = true;
  Bo_ns::IQRBEditObject* first = controller->GetSelectedCount() > 0 ? controller->GetFirstSelected() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = SelectorLogicPropertiesOf(first);
  // Comes before the loop over followers_, which then narrows the buttons down to their actions'
  // states; in the other order this call could overwrite them.
  SetControlsEnabled(detail_, properties != nullptr);
  // The group's buttons keep their actions' states.
  for (const auto& [button, action] : followers_) button->setEnabled(properties && action->isEnabled());
  // Text being typed is left alone: the label is rewritten unless it has the focus, holds an edit
  // and a logic is still selected. If the selection becomes empty during typing, properties is
  // null and the field is reset even so.
  if (!(label_->hasFocus() && label_->isModified() && properties))
    Qrbobjedit::SetControlTextFromObject(label_, properties ? first : nullptr, true);
  if (left_) left_->SetAudioID(SelectorAudioIDOf(properties, L"Left"));
  if (right_) right_->SetAudioID(SelectorAudioIDOf(properties, L"Right"));
  if (properties) {
    Qrbobjedit::FillGUIControl(selectorBox_, properties, SelectorFramesProvider(), L"SelectorID");
  } else {
    selectorBox_->clear();
  }
  showing_ = false;
}

// Writes the chosen selector to the same element that ShowLogic displays, the first selected one,
// and goes through the controller rather than setting the property directly.
void TSelectorLogicFrm::SelectorBoxSelect(int index) {
  Qrbobjedit::TQRBEditControllerBase* controller = Controller();
  if (!controller || showing_) return;
  Bo_ns::IQRBPropertyManager* properties =
      SelectorLogicPropertiesOf(controller->GetSelectedCount() > 0 ? controller->GetFirstSelected() : nullptr);
  if (!properties) return;
  // Stored also when it is the selector already chosen.
  Qrbobjedit::WriteItemObject(controller, properties, L"SelectorID", Qrbobjedit::ComboObjectAt(selectorBox_, index));
}

// Objects other than selector logics are ignored. The base call comes first, as it may move the
// page to the object's context, and only then is the object looked up among the controller's rows.
void TSelectorLogicFrm::SelectObject(Bo_ns::IBlockObject* object) {
  if (!object || !dynamic_cast<Mpd_ns::ISelectorLogic*>(object)) return;
  Qrbobjedit::TQRBEditControllerBase* controller = Controller();
  if (!controller) return;
  TListPagesFrm::SelectObject(object);
  if (Bo_ns::IQRBEditObject* element = controller->FindListObject(object, nullptr, nullptr)) {
    // The lock spans both the clearing and the new selection and ends with this block, so the two
    // steps are treated as one change of the GUI.
    Qrbobjedit::TECGUILockScope lock(*controller);
    controller->ClearSelection(true);
    controller->Select(element, true);
  }
  // Set even when the object has no row in the list.
  SetFrameCaption(controller->GetName());
}

void TSelectorLogicFrm::InitFrame() {
  Qrbobjedit::TQRBEditControllerBase* controller = Controller();
  if (!controller) return;
  // Calls the base version on purpose: the override accepts selector logics only, while the
  // current object may be anything that merely leads to the right context.
  if (Bo_ns::IBlockObject* current = SelectorFramesCurrentObject()) TListPagesFrm::SelectObject(current);
  TListPagesFrm::InitFrame();
  SetFrameCaption(controller->GetName());
  ShowLogic();
}

// ---- selector source lists

TSelectorSourceListFrm::TSelectorSourceListFrm(QWidget* owner) : TListPagesFrm(owner, L"TSelectorSourceListFrm") {
  setObjectName(QStringLiteral("SelectorSourceListFrm"));
  lists_ = PageOfKind(Qrbobjedit::kCtrlTypeSelSrcList);
  entries_ = PageOfKind(Qrbobjedit::kCtrlTypeSelSourceItems);
  // The two pages depend on each other, so if either is unusable both pointers become null, and a
  // check of lists_ alone covers the pair elsewhere.
  if (!lists_ || !lists_->controller || !entries_ || !entries_->controller) {
    lists_ = entries_ = nullptr;
    return;
  }
  Arrange();
  Qrbobjedit::TQRBEditControllerBase* lists = lists_->controller;
  Qrbobjedit::TQRBEditControllerBase* entries = entries_->controller;
  // Answers with the source lists of the audio object at or above the current object. It also
  // refreshes audio_, from which UpdateEntryCount takes its numbers. False means there is no such
  // context.
  lists->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                               Bo_ns::IBlockObject*& out) {
    audio_ = SelectorFramesAudioOf(SelectorFramesCurrentObject());
    Bo_ns::IBOBaseVector* vector = audio_ ? audio_->GetSelSourceLists() : nullptr;
    out = vector ? vector->GetBlockObject() : nullptr;
    return out != nullptr;
  };
  lists->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowList(); };
  auto previous = std::move(lists->OnBeforeGUIUpdate);
  lists->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* from) {
    if (previous) previous(from);
    ShowList();
  };
  // The entries of the list selected above; none without one.
  entries->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase* self, Qrbobjedit::TQRBEditControllerBase* remote,
                                 Bo_ns::IBlockObject*& out) {
    // The lists' controller is the master unless the caller names another one in remote. With
    // nothing selected in the lists, out stays null.
    Qrbobjedit::TQRBEditControllerBase* master = lists_ ? lists_->controller : nullptr;
    auto* items = dynamic_cast<Qrbobjedit::TEditControllerSelSourceItems*>(self);
    out = nullptr;
    if (items && master && master->GetSelectedCount() > 0) items->GetContextFromMaster(remote ? remote : master, out);
    // True even with a null context: "no entries to show" is a valid answer here, unlike in the
    // hook of the lists above.
    return true;
  };
  entries->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { UpdateEntryCount(); };
  auto previousEntries = std::move(entries->OnBeforeGUIUpdate);
  entries->OnBeforeGUIUpdate = [this, previousEntries](Qrbobjedit::TQRBEditControllerBase* from) {
    if (previousEntries) previousEntries(from);
    UpdateEntryCount();
  };
  entries->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase* controller,
                                        Qrbobjedit::TQRBEditControllerBase* master, std::uint32_t action,
                                        std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject*) {
    // Reacts only to the entries' own controller, and only when no master or the controller itself
    // is named as master.
    if (!entries_ || controller != entries_->controller || (master && master != controller)) return;
    if (state != Qrbobjedit::eatActionDone) return;
    // These are the actions that can change the number of entries: add (1), insert (2), paste (4),
    // cut (5) and remove (7). Copy (3) leaves it as it was and is left out.
    if (action != 1 && action != 2 && action != 4 && action != 5 && action != 7) return;
    // The selected list's row shows its number of entries in the "# Entries" column, so that row
    // is redrawn along with the total below.
    Qrbobjedit::TECIndexSet rows;
    if (lists_->controller->GetSelectionIndices(rows) > 0 && !rows.empty()) lists_->controller->RequestGUIUpdate(rows);
    UpdateEntryCount();
  };
  ShowList();
}

// Takes every hook that captures this frame off both controllers, including the action
// notification that only the entries have. A hook added in the constructor needs its counterpart
// here.
TSelectorSourceListFrm::~TSelectorSourceListFrm() {
  if (lists_ && lists_->controller) {
    lists_->controller->OnGetContext = nullptr;
    lists_->controller->FOnMultiSelect = nullptr;
    lists_->controller->OnBeforeGUIUpdate = nullptr;
  }
  if (entries_ && entries_->controller) {
    entries_->controller->OnGetContext = nullptr;
    entries_->controller->FOnMultiSelect = nullptr;
    entries_->controller->OnBeforeGUIUpdate = nullptr;
    entries_->controller->OnNotifyActionState = nullptr;
  }
}

// Stacks the two pages in a vertical splitter: the lists above, and below them the selected list's
// label, its entries, the entry editors and a bar with count and buttons.
void TSelectorSourceListFrm::Arrange() {
  // Read before anything moves, because adding the page widgets to the new layouts changes their
  // parent. The old container is needed again at the end to be removed.
  QWidget* besides = lists_->widget->parentWidget();
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  if (!box) return;
  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName(QStringLiteral("SelSourceSplitter"));
  splitter_->setChildrenCollapsible(false);
  // The container's place in the frame's layout goes to the splitter; if the pages sat directly in
  // the frame, the splitter is appended instead.
  if (besides && besides != this && box->indexOf(besides) >= 0) {
    delete box->replaceWidget(besides, splitter_);
  } else {
    box->addWidget(splitter_);
  }

  auto* upper = new QGroupBox(QStringLiteral("Selector Source Lists"), splitter_);
  upper->setObjectName(QStringLiteral("GroupBoxLists"));
  auto* upperLayout = new QVBoxLayout(upper);
  upperLayout->setContentsMargins(4, 4, 4, 4);
  upperLayout->addWidget(lists_->widget);
  lists_->tree->setObjectName(QStringLiteral("SelectorsList"));
  lists_->tree->header()->resizeSection(0, kSelectorNumberWidth);
  if (lists_->popup) lists_->popup->setObjectName(QStringLiteral("PopupMenu2"));
  SelectorNameButtons(*lists_, {{1, "btnAddList"}, {7, "btnDelList"}});
  SelectorNameActions(*lists_, {{1, "mnuAddList"}, {7, "mnuDelList"}, {5, "mnuCutList"}, {3, "mnuCopyList"},
                                {4, "mnuPasteList"}});

  auto* lower = new QGroupBox(QStringLiteral("Edit Source List"), splitter_);
  lower->setObjectName(QStringLiteral("GroupBoxEntries"));
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(4, 4, 4, 4);
  panel4_ = new QWidget(lower);
  panel4_->setObjectName(QStringLiteral("Panel4"));
  lowerLayout->addWidget(panel4_);
  auto* panelLayout = new QVBoxLayout(panel4_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* labelRow = new QHBoxLayout;
  labelRow->addWidget(new QLabel(QStringLiteral("Label:"), panel4_));
  // The label field belongs to the lists' page but sits in the lower group, since it names the
  // list whose entries are edited there.
  QLineEdit* label = lists_->label;
  label->setObjectName(QStringLiteral("ListLabel"));
  label->setMaxLength(kSelectorLabelLength);
  label->setPlaceholderText(QString());
  labelRow->addWidget(label, 1);
  if (auto* caption = lists_->widget->findChild<QLabel*>(QStringLiteral("LabelCaption") + QString::fromStdWString(lists_->def.name)))
    caption->hide();
  panelLayout->addLayout(labelRow);
  panelLayout->addWidget(entries_->widget, 1);
  entries_->tree->setObjectName(QStringLiteral("SourceItemsList"));
  entries_->tree->header()->resizeSection(0, kSelectorNumberWidth);
  if (entries_->popup) entries_->popup->setObjectName(QStringLiteral("PopupMenu1"));
  // The true at the end binds Del to removing an entry. The lists' actions above are named without
  // it, so Del does not remove a whole list through this shortcut.
  SelectorNameActions(*entries_, {{1, "mnuAddEntry"}, {2, "mnuInsertEntry"}, {7, "mnuRemoveEntry"},
                                  {5, "mnuCutEntry"}, {3, "mnuCopyEntry"}, {4, "mnuPasteEntry"}},
                      true);
  auto* editPanel = new QWidget(panel4_);
  editPanel->setObjectName(QStringLiteral("EditItemPanel"));
  auto* editLayout = new QVBoxLayout(editPanel);
  editLayout->setContentsMargins(0, 0, 0, 0);
  // The editors already have a scroll area of their own, which is moved here as a whole.
  if (entries_->editors)
    if (QScrollArea* host = entries_->editors->GetHostFrame()) editLayout->addWidget(host);
  panelLayout->addWidget(editPanel, 1);

  // The bar under the entries: the count, then the entry buttons under their form captions.
  auto* bar = new QWidget(panel4_);
  bar->setObjectName(QStringLiteral("EditListPanel"));
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  countLabel_ = new QLabel(bar);
  countLabel_->setObjectName(QStringLiteral("EntryCountLabel"));
  barLayout->addWidget(countLabel_, 1);
  const struct {
    std::uint32_t action;
    const char* name;
    const char* caption;
  } entryButtons[] = {{1, "btnAddEntry", "Add Entry"}, {2, "btnInsertEntry", "Insert Entry"}, {7, "btnDelEntry", "Remove Entry"}};
  // The page's own buttons stay hidden, their states still their actions'.
  for (std::size_t i = 0; i < entries_->buttons.size(); ++i) {
    entries_->buttons[i]->hide();
    // The index is checked against the definition because button i takes its action from id i
    // there; a button beyond that list gets no follower entry.
    QAction* action = entries_->binder && i < entries_->def.buttons.size() ? entries_->binder->ActionOf(entries_->def.buttons[i]) : nullptr;
    if (action) followers_.emplace_back(entries_->buttons[i], action);
  }
  for (const auto& entry : entryButtons) {
    auto* button = new QPushButton(QString::fromLatin1(entry.caption), bar);
    button->setObjectName(QString::fromLatin1(entry.name));
    // Disabled until an action says otherwise; SelectorFollowAction copies the action's state
    // right after this.
    button->setEnabled(false);
    QAction* action = entries_->binder ? entries_->binder->ActionOf(entry.action) : nullptr;
    SelectorFollowAction(button, action);
    if (action) followers_.emplace_back(button, action);
    barLayout->addWidget(button);
  }
  panelLayout->addWidget(bar);

  splitter_->addWidget(upper);
  splitter_->addWidget(lower);
  upper->setMinimumHeight(kSelSourceSplitMinimum);
  lower->setMinimumHeight(kSelSourceSplitMinimum);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 1);
  // The form's lists have no filter field: the rows keep the room.
  for (TPage* page : {lists_, entries_}) {
    // Only the field and its caption are hidden; the filter widget itself remains part of the
    // page.
    page->filter->hide();
    if (auto* caption = page->widget->findChild<QLabel*>(QStringLiteral("FilterCaption") + QString::fromStdWString(page->def.name)))
      caption->hide();
  }
  // The old container is deleted only if neither a layout nor a child is left in it. Otherwise
  // something still lives inside, and it is merely hidden.
  if (besides && besides != this && besides->layout() == nullptr && besides->children().isEmpty()) besides->deleteLater();
  else if (besides && besides != this) besides->hide();
}

// Shows the first selected list in the lower group, and disables the group when nothing, or
// something other than a source list, is selected. The count is refreshed in either case.
void TSelectorSourceListFrm::ShowList() {
  if (!lists_) return;
  Qrbobjedit::TQRBEditControllerBase* lists = lists_->controller;
  Bo_ns::IQRBEditObject* first = lists->GetSelectedCount() > 0 ? lists->GetFirstSelected() : nullptr;
  const bool list = first && dynamic_cast<Mpd_ns::ISelSourceList*>(first);
  // As in the logic frame, an edit in progress is not overwritten while a list is still selected.
  if (!(lists_->label->hasFocus() && lists_->label->isModified() && list))
    Qrbobjedit::SetControlTextFromObject(lists_->label, list ? first : nullptr, true);
  // Applied to the whole panel first, so that the loop over followers_ has the last word on the
  // entry buttons.
  SetControlsEnabled(panel4_, list);
  // The entry buttons keep their actions' states.
  for (const auto& [button, action] : followers_) button->setEnabled(list && action->isEnabled());
  UpdateEntryCount();
}

// Depends on audio_, which InitFrame and the lists' context hook set. Without an audio object the
// label is emptied rather than showing zeros.
void TSelectorSourceListFrm::UpdateEntryCount() {
  if (!countLabel_) return;
  Mpd_ns::IMPObject* object = audio_ ? audio_->AsMPO() : nullptr;
  if (!object) {
    countLabel_->clear();
    return;
  }
  // The limit is asked from the object on each update instead of being fixed here, and the used
  // number is counted anew each time.
  const std::int64_t maximum = object->GetConst(L"RESOURCE.MAX_SEL_SOURCES_OVERALL");
  const std::int64_t used = audio_->CountSelectorSources();
  countLabel_->setText(SelSourceCountText(maximum, used));
}

void TSelectorSourceListFrm::InitFrame() {
  if (!lists_) return;
  Bo_ns::IBlockObject* current = SelectorFramesCurrentObject();
  audio_ = SelectorFramesAudioOf(current);
  Bo_ns::IBOBaseVector* vector = audio_ ? audio_->GetSelSourceLists() : nullptr;
  Bo_ns::IBlockObject* context = vector ? vector->GetBlockObject() : nullptr;
  Qrbobjedit::TQRBEditControllerBase* lists = lists_->controller;
  // With a context the current object is selected through the override, so a current entry leads
  // to its list. Without one the lists are put into edit mode and emptied, and the page's
  // remembered context is reset with them.
  if (context) {
    SelectObject(current);
  } else {
    if (lists->GetEditMode() != Qrbobjedit::cmEdit) lists->SetEditMode(Qrbobjedit::cmEdit);
    if (lists->GetContext()) lists->SetContext(nullptr, true, nullptr);
    lists_->lastContext = nullptr;
  }
  TListPagesFrm::InitFrame();
  // ExitFrame cleared these editors, so they are switched on again here, but only when the
  // entries' controller is in edit mode.
  if (entries_->editors) entries_->editors->SetActive(entries_->controller->GetEditMode() == Qrbobjedit::cmEdit);
  // After the frame's styling, which gives every splitter pane its own least height.
  if (splitter_) {
    splitter_->setProperty("MinSize", kSelSourceSplitMinimum);
    for (int i = 0; i < splitter_->count(); ++i) splitter_->widget(i)->setMinimumHeight(kSelSourceSplitMinimum);
  }
  ShowList();
}

// For an entry the path is entry, then its vector, then the list. If either parent is missing,
// shown remains the object passed in; null is handed on to the base as well.
void TSelectorSourceListFrm::SelectObject(Bo_ns::IBlockObject* object) {
  // An entry stands for the list that holds it: the entries vector's owner.
  Bo_ns::IBlockObject* shown = object;
  if (object && dynamic_cast<Mpd_ns::ISelSource*>(object))
    if (Bo_ns::IBlockObject* vector = object->GetParent())
      if (Bo_ns::IBlockObject* list = vector->GetParent()) shown = list;
  TListPagesFrm::SelectObject(shown);
  ShowList();
}

// The entries' editors are cleared, while those of the lists are only deactivated.
void TSelectorSourceListFrm::ExitFrame() {
  if (entries_ && entries_->editors) entries_->editors->Clear();
  if (lists_ && lists_->editors) lists_->editors->SetActive(false);
}

void RegisterSelectorFrames() {
  // The frame classes again on every call: a caller may have given a class other frames.
  static bool done = false;
  // The controllers and page definitions are registered on the first call only, so repeated calls
  // do not add the same pages to the frame again.
  if (!done) {
    done = true;
    (void)Qrbobjedit::RegisterSelectorControllers();

    TListPageDef lists;
    lists.caption = L"Selector Source Lists";
    lists.name = L"SelSourceLists";
    lists.controllerKind = Qrbobjedit::kCtrlTypeSelSrcList;
    lists.columns = {{L"#", kSelectorNumberWidth}, {L"Label", 160}, {L"# Entries", 90}};
    // The order counts: the page's buttons follow these ids, and SelectorNameButtons matches them
    // by position, making the first "btnAddList" and the second "btnDelList".
    lists.buttons = {1, 7};
    lists.listOnly = true;
    lists.labelMaxLength = kSelectorLabelLength;
    // Resolves the context the same way as the frame's OnGetContext hook; the two have to agree,
    // or the page and its controller would look at different vectors.
    lists.contextOf = [](Bo_ns::IBlockObject* object) -> Bo_ns::IBlockObject* {
      Mpd_ns::IAudio* audio = SelectorFramesAudioOf(object);
      Bo_ns::IBOBaseVector* vector = audio ? audio->GetSelSourceLists() : nullptr;
      return vector ? vector->GetBlockObject() : nullptr;
    };
    lists.make = [](Qrbobjedit::IQRBEC_Container* container,
                    Qrbobjedit::TQRBEditCtrlBaseInit* init) -> Qrbobjedit::TQRBEditControllerBase* {
      return new Qrbobjedit::TEditControllerSelSrcList(container, init);
    };
    RegisterListPage(L"TSelectorSourceListFrm", std::move(lists));

    TListPageDef entries;
    entries.caption = L"Edit Source List";
    entries.name = L"SelSources";
    entries.controllerKind = Qrbobjedit::kCtrlTypeSelSourceItems;
    entries.columns = {{L"#", kSelectorNumberWidth}, {L"Display Text", 140}, {L"Left Source", 150}, {L"Right Source", 150}};
    entries.buttons = {1, 2, 7};
    // Index 0 is the source lists page registered just above, which makes its selection the
    // context of the entries. The two registrations therefore have to keep this order.
    entries.contextMasterPage = 0;
    entries.besidePrevious = true;
    // An entry has no name field of its own here; its values are edited through the editors
    // described by the GUI definition named below.
    entries.nameField = false;
    entries.guiDefName = L"GUI_SELSOURCEITEM";
    // A page-break row twice as high, its texts drawn by the controller in the lower half.
    entries.viewOptions = Qrbobjedit::kViewDrawText | Qrbobjedit::kViewMeasureItems;
    entries.make = [](Qrbobjedit::IQRBEC_Container* container,
                      Qrbobjedit::TQRBEditCtrlBaseInit* init) -> Qrbobjedit::TQRBEditControllerBase* {
      return new Qrbobjedit::TEditControllerSelSourceItems(container, init);
    };
    RegisterListPage(L"TSelectorSourceListFrm", std::move(entries));
  }
  RegisterFrameClass(L"TSelectorSourceListFrm",
                     [](QWidget* owner) -> TBaseFrame* { return new TSelectorSourceListFrm(owner); });
  RegisterFrameClass(L"TSelectorLogicFrm", [](QWidget* owner) -> TBaseFrame* { return new TSelectorLogicFrm(owner); });
}

}  // namespace Mixplan
