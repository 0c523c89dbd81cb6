/*
 * Connects the project's object tags to two frames through a tag controller each. In TTagEditFrm a
 * selection made elsewhere enters through ShowSelection, is handed to the frame's own controller
 * as the objects to tag, and sets the title, the enabled state and the documentation text; typing
 * goes back through Memo1Change, and a click on a tag row leads to the project tree.
 * TTObjectTagFrm takes over the widgets of a registered list page and rearranges them around the
 * selected group. RegisterObjectTagFrame has to run before that frame is created, since it
 * supplies the page's definition.
 */
#include "Mixplan/TagEditFrm.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/Mp5eccontainer.h"
#include "Platform/Format.h"
#include "QRBData/BString.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
#include "QRBMPLogic/Ctrlobjgroups.h"

namespace Mixplan {

namespace {

constexpr std::uint32_t kTagEditSwallowed = 1234;

QString TagText(const std::wstring& text) { return QString::fromStdWString(text); }

// The first object at or above the given one that can carry a tag and is an edit object.
Bo_ns::IQRBEditObject* TaggableElementAbove(Bo_ns::IBlockObject* object) {
  // The walk starts at the object itself, so a taggable object is its own answer. An object that
  // has both interfaces but refuses tags is passed over and its parents are tried.
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent()) {
    auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(at);
    auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(at);
    if (taggable && edit && taggable->CanBeTagged()) return edit;
  }
  return nullptr;
}

// Finds the tag groups that serve as the list page's context. The project is looked for among the
// object and its parents first, and the application's active project stands in when there is none,
// for example for a null object. A missing project, manager or group list gives null.
Bo_ns::IBlockObject* TagGroupsOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IMPProject* project = nullptr;
  for (Bo_ns::IBlockObject* at = object; at && !project; at = at->GetParent())
    project = dynamic_cast<Mpd_ns::IMPProject*>(at);
  if (!project)
    if (Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App()) project = app->AsMP5App()->GetActiveProject();
  Bo_ns::IObjectTagManager* manager = project ? project->GetTagManager() : nullptr;
  Bo_ns::IBOBaseVector* groups = manager ? manager->GetGroups() : nullptr;
  return groups ? groups->GetBlockObject() : nullptr;
}

}  // namespace

// ---- the documentation window

TTagEditFrm::TTagEditFrm(QWidget* owner)
    : TBaseFrame(owner), ownContainer_(std::make_unique<Mpd_ns::TQRBECContainerMP5>(this)) {
  setObjectName(QStringLiteral("TagEditFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  layout->addWidget(splitter);
  GroupBox1 = new QGroupBox(QStringLiteral("Tag this object"), splitter);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* treeLayout = new QVBoxLayout(GroupBox1);
  treeLayout->setContentsMargins(4, 4, 4, 4);
  Tree = new VTControls::TVTFilterableStringTree(GroupBox1);
  Tree->setObjectName(QStringLiteral("Tree"));
  // Switches off the view's own in-place editing, so a double click or a key press on a row does
  // not open an editor.
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const Qrbobjedit::TVSTVisualizer::TColumnDescriptor columns[] = {{L"", 40}, {L"Tag", 220}};
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(Tree, columns, 2);
  treeLayout->addWidget(Tree);
  GroupBox2 = new QGroupBox(QStringLiteral("Item documentation"), splitter);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* memoLayout = new QVBoxLayout(GroupBox2);
  memoLayout->setContentsMargins(4, 4, 4, 4);
  Memo1 = new QPlainTextEdit(GroupBox2);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  memoLayout->addWidget(Memo1);
  splitter->addWidget(GroupBox1);
  splitter->addWidget(GroupBox2);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  // textChanged also fires when the program sets the text, so the code that fills the memo has to
  // block signals or set showing_. Otherwise a mere display would be written back as a
  // description.
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
  // The dock page may be dragged low: the frame asks for no height of its own.
  setMinimumSize(1, 1);

  Qrbobjedit::TQRBEditCtrlBaseInit init;
  init.control = static_cast<QWidget*>(Tree);
  controller_ = new Qrbobjedit::TEditControllerObjGroups(ownContainer_.get(), &init);
  // The options are read, extended and written back, so those the controller already has stay set
  // beside the check boxes.
  Qrbobjedit::TECOptions options = controller_->GetOptions();
  options.Include(Qrbobjedit::kObjGroupsOptionCheckBoxes);
  controller_->SetOptions(options);
  // Its own rows are no selection to tag.
  controller_->FReportSelection = false;
  controller_->Initialize();
  controller_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { TagRowSelected(); };
  // ShowSelection tags nothing unless the controller is in this mode, so it has to be set before
  // the first selection arrives.
  controller_->SetEditMode(Qrbobjedit::cmEdit);
  // Starts in the state for no selection: nothing tagged, the title "Tagging not supported" and an
  // empty memo.
  ShowSelection(nullptr, nullptr);
}

TTagEditFrm::~TTagEditFrm() {
  // Runs first, while the controller is still alive to be withdrawn and detached. The flag inside
  // makes this harmless when the owner has already called it.
  BeforeDestruction();
  if (controller_) {
    // The callback captures this frame, so it is cleared before the steps below, which may still
    // change the selection. The controller was built on ownContainer_ and is therefore deleted
    // ahead of it.
    controller_->FOnMultiSelect = nullptr;
    controller_->SetEditMode(Qrbobjedit::cmOff);
    controller_->ClearTaggedObjects();
    delete controller_;
    controller_ = nullptr;
  }
  ownContainer_.reset();
}

void TTagEditFrm::AfterConstruction() {
  if (constructed_) return;
  constructed_ = true;
  ownContainer_->AnnounceControllers(nullptr);
}

void TTagEditFrm::BeforeDestruction() {
  if (destructing_) return;
  destructing_ = true;
  ownContainer_->WithdrawControllers(nullptr);
  ownContainer_->DetachAll();
}

// 1234 is swallowed: the frame's own controllers hear no forwarded message; nothing else is
// the frame's.
Platform::LResult TTagEditFrm::WndProc(std::uint32_t message, Platform::WParam, Platform::LParam) {
  if (message == kTagEditSwallowed) return 0;
  return 0;
}

bool TTagEditFrm::ShowSelection(Qrbobjedit::TQRBEditControllerBase* controller, Bo_ns::IBlockObject* object) {
  // The frame's own controller is turned away, because a click in the tag tree would otherwise
  // replace the objects being tagged by the tag rows themselves.
  if (!controller_ || controller == controller_) return false;
  bool single = false;
  // While this is set Memo1Change returns at once, so nothing filled in below is stored as if the
  // user had typed it.
  showing_ = true;
  if (!controller || controller_->GetEditMode() != Qrbobjedit::cmEdit) {
    controller_->ClearTaggedObjects();
  } else {
    std::vector<Bo_ns::IBlockObject*> objects;
    Bo_ns::TObjectsList& selection = controller->GetCurrentSelectionList();
    objects.reserve(selection.Count());
    for (std::uint32_t i = 0; i < selection.Count(); ++i) {
      // A row that stands for an object (an I/O unit's signal entry) tags that object.
      Bo_ns::IQRBEditObject* element = selection.GetItem(i).TryGetEditObject();
      Bo_ns::IBlockObject* selected = element ? controller->GetElementObject(element, 0) : nullptr;
      if (!selected) selected = controller->GetBO(&selection.GetItem(i));
      if (selected) objects.push_back(selected);
      // When the caller passed the first row itself, object moves on to what that row stands for.
      // The title and the description below then refer to the same object that was put into the
      // list.
      if (i == 0 && selected && object == controller->GetBO(&selection.GetItem(0))) object = selected;
    }
    controller_->SetTaggedObjects(objects);
    // The count is that of the selected rows, not of the objects collected. One row leads to a
    // named title and its description, several rows to a title with their number; an empty
    // selection leaves the title to the check after this block.
    if (selection.Count() == 1) {
      if (Bo_ns::IQRBEditObject* element = TaggableElementAbove(object)) {
        GroupBox1->setTitle(TagText(Platform::FormatW(L"Tag the element '%s':", element->GetName().c_str())));
        single = true;
        auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(element);
        // An element without a tag gives null here and is shown with an empty description; it
        // still counts as a single element.
        Bo_ns::IObjectTag* tag = taggable ? taggable->AssignObjectTag(false) : nullptr;
        ShowDescription(tag ? TagText(tag->GetDescription()->GetText()) : QString());
      }
    } else if (selection.Count() > 1) {
      GroupBox1->setTitle(TagText(Platform::FormatW(L"Tag %d elements", static_cast<int>(selection.Count()))));
    }
  }
  const bool tagged = controller_->HasTaggedObjects();
  if (!tagged) GroupBox1->setTitle(QStringLiteral("Tagging not supported"));
  // The order matters: the whole frame is switched first and the documentation side afterwards, so
  // the second call decides about the memo. With three tagged objects the tree is enabled and the
  // memo is not.
  SetControlsEnabled(this, tagged);
  SetControlsEnabled(GroupBox2, tagged && controller_->HasSingleTaggedObject());
  if (!single) ShowDescription(QString());
  showing_ = false;
  return single;
}

void TTagEditFrm::ShowDescription(const QString& text) {
  // Setting the same text again would move the caret to the start and drop the memo's undo
  // history, so an unchanged text is left alone.
  if (Memo1->toPlainText() == text) return;
  const QSignalBlocker blocker(Memo1);
  Memo1->setPlainText(text);
}

void TTagEditFrm::Memo1Change() {
  if (showing_ || !controller_ || !controller_->HasSingleTaggedObject()) return;
  const QString typed = Memo1->toPlainText();
  controller_->SetDescription(typed.toStdWString());
  std::vector<Mpd_ns::IQRBTaggableObject*> objects = controller_->TagObjects();
  // The description is read back from the tag to see what was really stored. If there is not
  // exactly one object, or it has no tag, the typed text counts as stored and the memo stays
  // untouched.
  Bo_ns::IObjectTag* tag = objects.size() == 1 ? objects.front()->AssignObjectTag(false) : nullptr;
  const QString stored = tag ? TagText(tag->GetDescription()->GetText()) : typed;
  if (stored == typed) return;
  // The description took less than was typed: the memo shows what it holds, the caret stays.
  const int caret = Memo1->textCursor().position();
  const QSignalBlocker blocker(Memo1);
  Memo1->setPlainText(stored);
  QTextCursor cursor = Memo1->textCursor();
  // If 300 characters were typed with the caret at 250 and 200 were kept, the caret goes to
  // min(250, 200) = 200. A position past the end would be refused by the cursor.
  cursor.setPosition(std::min(caret, static_cast<int>(stored.size())));
  Memo1->setTextCursor(cursor);
}

// Only the first selected row counts. A group is no object of the project and is ignored; a tag
// leads to the object it belongs to, and another row is taken as the object itself.
void TTagEditFrm::TagRowSelected() {
  if (!controller_ || controller_->GetSelectedCount() == 0) return;
  Bo_ns::IQRBEditObject* first = controller_->GetFirstSelected();
  if (!first || dynamic_cast<Bo_ns::IObjectGroup*>(first)) return;
  Bo_ns::IBlockObject* object = nullptr;
  if (auto* tag = dynamic_cast<Bo_ns::IObjectTag*>(first)) object = tag->GetObject();
  else object = dynamic_cast<Bo_ns::IBlockObject*>(first);
  Bo_ns::TUID uid;
  if (!object || !object->GetUID(&uid)) return;
  // The project tree's selection tags anew: it follows once the tag tree's click is done.
  auto held = std::make_shared<Bo_ns::TUID>(uid);
  QTimer::singleShot(0, this, [held] {
    Bo_ns::IBlockObject* target = Bo_ns::IBlockObject::GetObjectByUID(held.get());
    Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
    if (target && app) app->AsMP5App()->SelectInProjectTree(target);
  });
}

// ---- "Object Tags"

TTObjectTagFrm::TTObjectTagFrm(QWidget* owner) : TSettingsListFrm(owner, L"TTObjectTagFrm") {
  setObjectName(QStringLiteral("TObjectTagFrm"));
  TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeObjGroups);
  // Without the page or its controller the constructor stops here and the widget pointers stay
  // null. ShowGroup, InitFrame and the destructor test for that.
  controller_ = page ? dynamic_cast<Qrbobjedit::TEditControllerObjGroups*>(page->controller) : nullptr;
  if (!controller_) return;
  controller_->FReportSelection = false;
  QSplitter* sides = ArrangeInGroup(QStringLiteral(" Tags "), QStringLiteral("GroupBoxTags"));
  if (!sides) return;
  GroupBoxTags = qobject_cast<QGroupBox*>(sides->widget(0));
  VSTTags = page->tree;
  VSTTags->setObjectName(QStringLiteral("VSTTags"));
  PopupMenu1 = page->popup;
  if (PopupMenu1) PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  if (page->binder) {
    mnuAdd = page->binder->ActionOf(1);
    mnuRemove = page->binder->ActionOf(7);
    if (mnuAdd) mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    if (mnuRemove) mnuRemove->setObjectName(QStringLiteral("mnuRemove"));
  }
  // The page's buttons are matched by position with the ids of its definition, so {1, 7, 100}
  // makes the third button btnColor. Both sizes bound the loop in case the lists differ in length.
  for (std::size_t i = 0; i < page->buttons.size() && i < page->def.buttons.size(); ++i) {
    const std::uint32_t id = page->def.buttons[i];
    if (id == 1) btnAdd = page->buttons[i];
    else if (id == 7) btnRemove = page->buttons[i];
    else if (id == 100) btnColor = page->buttons[i];
  }
  if (btnAdd) btnAdd->setObjectName(QStringLiteral("btnAdd"));
  if (btnRemove) btnRemove->setObjectName(QStringLiteral("btnRemove"));
  if (btnColor) btnColor->setObjectName(QStringLiteral("btnColor"));

  GroupBoxEdit = new QGroupBox(QStringLiteral(" Edit Tag "), sides);
  GroupBoxEdit->setObjectName(QStringLiteral("GroupBoxEditTag"));
  auto* editLayout = new QVBoxLayout(GroupBoxEdit);
  editLayout->setContentsMargins(4, 4, 4, 4);
  Panel1 = new QWidget(GroupBoxEdit);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* grid = new QGridLayout(Panel1);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QStringLiteral("Label:"), Panel1);
  label->setObjectName(QStringLiteral("Label1"));
  // The edit field is the page's own and not a new one; adding it to the grid below moves it into
  // Panel1, and the page's caption is hidden because "Label:" takes its place.
  TagLabel = page->label;
  TagLabel->setObjectName(QStringLiteral("TagLabel"));
  TagLabel->setPlaceholderText(QString());
  TagLabel->setMaxLength(16);
  TagLabel->show();
  if (auto* caption = page->widget->findChild<QLabel*>(QStringLiteral("LabelCaptionObjectTags"))) caption->hide();
  grid->addWidget(label, 0, 0);
  grid->addWidget(TagLabel, 0, 1);
  if (btnColor) grid->addWidget(btnColor, 1, 1, Qt::AlignLeft);
  auto* panel6 = new QWidget(Panel1);
  panel6->setObjectName(QStringLiteral("Panel6"));
  grid->addWidget(panel6, 2, 0, 1, 2);
  // The empty panel's row takes the spare height, which keeps the label and the colour button at
  // the top.
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(1, 1);
  editLayout->addWidget(Panel1, 1);
  sides->addWidget(GroupBoxEdit);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 1);

  controller_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowGroup(); };
  // An earlier handler is kept and called first, so hooking in here does not cut off whoever was
  // listening before.
  auto previous = std::move(controller_->OnBeforeGUIUpdate);
  controller_->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* from) {
    if (previous) previous(from);
    ShowGroup();
  };
  ShowGroup();
}

TTObjectTagFrm::~TTObjectTagFrm() {
  if (controller_) controller_->FOnMultiSelect = nullptr;
}

void TTObjectTagFrm::InitFrame() {
  TSettingsListFrm::InitFrame();
  if (!controller_) return;
  SetFrameCaption(controller_->GetName());
  ShowGroup();
}

void TTObjectTagFrm::ShowGroup() {
  if (!controller_ || !TagLabel || !Panel1) return;
  Bo_ns::IQRBEditObject* first = controller_->GetSelectedCount() > 0 ? controller_->GetFirstSelected() : nullptr;
  auto* group = first ? dynamic_cast<Bo_ns::IObjectGroup*>(first) : nullptr;
  // A label with the focus is not rewritten while a group is selected, since an update in the
  // middle of typing would disturb the input. Without a group the text is set regardless of the
  // focus.
  if (!TagLabel->hasFocus() || !group) Qrbobjedit::SetControlTextFromObject(TagLabel, group ? first : nullptr, false);
  QPalette palette = TagLabel->palette();
  palette.setColor(QPalette::Base,
                   Qrbobjedit::ColorOfBGR(group ? static_cast<std::uint32_t>(group->GetColor()) : 0xFFFFFFu));
  TagLabel->setPalette(palette);
  SetControlsEnabled(Panel1, group != nullptr);
  // "Color..." follows its action again, not the panel.
  UpdateActions();
}

// ---- registration

void RegisterObjectTagFrame() {
  static bool pagesDone = false;
  // The page definition is handed over once, however often this function is called. Its name has
  // to equal the one the frame's constructor passes to its base class, because both refer to the
  // same list page.
  if (!pagesDone) {
    pagesDone = true;
    TListPageDef tags;
    tags.caption = L"Object Tags";
    tags.name = L"ObjectTags";
    tags.controllerKind = Qrbobjedit::kCtrlTypeObjGroups;
    tags.columns = {{L"", 40}, {L"Tag", 220}};
    tags.buttons = {1, 7, 100};
    tags.contextOf = &TagGroupsOf;
    tags.listOnly = true;
    tags.labelMaxLength = 16;
    tags.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
      return static_cast<Qrbobjedit::TQRBEditControllerBase*>(new Qrbobjedit::TEditControllerObjGroups(container, init));
    };
    RegisterListPage(L"TTObjectTagFrm", std::move(tags));
  }
  RegisterFrameClass<TTObjectTagFrm>(L"TTObjectTagFrm");
}

}  // namespace Mixplan
