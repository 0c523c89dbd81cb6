/*
 * Builds the settings window for a project's global objects: a tab host, the list frames shown on
 * its tabs, and the registration that makes both known by name. The list frames take over pages
 * that their base class built from registered definitions, and the logic and resource frames move
 * those pages' trees, label edits and buttons into their own groups. Data runs in a circle there:
 * a selection or redraw in a controller calls a Show method, which fills the controls from the
 * first selected object, and a user's change goes back through the controller and is shown again.
 * The flag showing_ breaks that circle while controls are being filled. The definitions have to be
 * registered before a frame is constructed, since the constructors look their pages up by
 * controller kind.
 */
#include "Mixplan/GlobalControlFrm.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/SubFrameManager.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlGlobalControls.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "QRBUtil/IQRBApp.h"

namespace Mixplan {

void RegisterGeneralSettingsFrames();
void RegisterAdministrationFrames();

namespace {

// One tab of the host. frameClass is the key given to FindFrameClass, so it has to match the name
// the frame was registered under, letter for letter.
struct TGlobalPageEntry {
  const wchar_t* frameClass;
  const wchar_t* caption;
};

// GetSubFrames adds the tabs in the order of this table.
constexpr TGlobalPageEntry kGlobalPages[] = {
    {L"TGlobalLogicFrm", L"Logic"},
    {L"TGlobalResourcesFrm", L"Resources"},
    {L"TGlobalPotFrm", L"Potentiometer"},
    {L"TChannelSetupFrm", L"Channel Snapshot Types"},
    {L"TGLabelFrm", L"Global Labels"},
};

// Limits what can be typed into the label edits of logics and resources; the subscriber's edit is
// not given this limit here.
constexpr int kGlobalLabelLength = 16;

// One state text of a resource: the object name of its edit and the caption beside it.
struct TStateTextEntry {
  const char* name;
  const char* caption;
};

// The position in this table is the state number passed to GetStateText and SetStateText. "Busy",
// for example, stands at 2, so its edit carries Tag 2 and reads and writes state text 2.
// Reordering the rows would put the texts under the wrong captions.
constexpr TStateTextEntry kStateTexts[6] = {
    {"edtAvailable", "State text \"Available\""}, {"edtOwned", "State text \"Owned\""},
    {"edtBusy", "State text \"Busy\""},           {"edtRequested", "State text \"Requested\""},
    {"edtOffered", "State text \"Offered\""},     {"edtRequestOff", "State text \"Request Off\""},
};

// Accepts a null element and gives null for it, as for an element that is not an IMPObject. The
// change handlers rely on this and pass the result of GetFirstSelected without checking it first.
Bo_ns::IQRBPropertyManager* PropertiesOf(Bo_ns::IQRBEditObject* element) {
  auto* object = element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
  return object ? object->AsPM() : nullptr;
}

Qrbapp::IQRBEditorContainerProvider* SettingsEditorProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

// The edit shows the element's own "Label", without the number its name starts with; an empty
// one takes the focus when asked, so that a new element is named at once.
void ShowOwnLabel(QLineEdit* edit, Bo_ns::IQRBPropertyManager* values, bool focus) {
  if (!edit) return;
  // Filling the edit is no user input, so its signals are held back until the function ends.
  const QSignalBlocker blocker(edit);
  const QString label = values ? QString::fromStdWString(values->GetPropertyText(L"Label", nullptr, L"")) : QString();
  // An equal text is left alone because setText moves the cursor to the end and drops the undo
  // history, which would disturb someone typing during a redraw.
  if (edit->text() != label) edit->setText(label);
  // The checks for visible and enabled keep a redraw of a page behind another tab from claiming
  // the focus.
  if (focus && values && label.isEmpty() && edit->isVisible() && edit->isEnabled()) edit->setFocus(Qt::OtherFocusReason);
}

QLabel* CaptionLabel(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  return label;
}

}  // namespace

// Registers copies of some of one frame's list pages for another frame, in the order of the
// captions. Pages refer to each other by index, so each reference is translated to the new order.
// With source pages A, B, C and captions {B, A}, placeOf becomes {1, 0, -1}: a master page 0 turns
// into 1, and a master page 2 into -1, meaning none. An unknown source name or caption is passed
// over silently.
void CopyListPages(const std::wstring& from, const std::wstring& to, const std::vector<std::wstring>& captions,
                   const std::function<void(TListPageDef&)>& adjust) {
  const std::vector<TListPageDef>* defs = ListPagesOf(from);
  if (!defs) return;
  // Per page of the source, its place among the copies; -1 when not copied.
  std::vector<std::int32_t> placeOf(defs->size(), -1);
  // All copies are taken before the first one is registered. The registration loop then works on
  // copies and placeOf alone, so it does not matter if registering moves the definitions that defs
  // points to. The full placeOf is also needed before any index can be translated.
  std::vector<TListPageDef> copies;
  for (const std::wstring& caption : captions)
    for (std::size_t i = 0; i < defs->size(); ++i)
      if ((*defs)[i].caption == caption && placeOf[i] < 0) {
        // The place is the size before the push, that is, the index the copy is about to get. As
        // placeOf[i] is then no longer negative, a caption given twice does not copy the same page
        // twice.
        placeOf[i] = static_cast<std::int32_t>(copies.size());
        copies.push_back((*defs)[i]);
        break;
      }
  // Takes any index, including -1 for "no page" and one past the end, and answers -1 for whatever
  // has no copy.
  auto remap = [&placeOf](std::int32_t page) {
    return page >= 0 && static_cast<std::size_t>(page) < placeOf.size() ? placeOf[static_cast<std::size_t>(page)] : -1;
  };
  for (TListPageDef& copy : copies) {
    copy.contextMasterPage = remap(copy.contextMasterPage);
    std::vector<TListPageFollow> follows;
    // Taken by value, as the follow is changed and then moved into the new list. A follow whose
    // target page was not copied is dropped, not kept with page -1.
    for (TListPageFollow follow : copy.follows) {
      follow.page = remap(follow.page);
      if (follow.page >= 0) follows.push_back(std::move(follow));
    }
    copy.follows = std::move(follows);
    copy.trailing = false;
    // The caller's adjustment comes after the translation and the reset of trailing, so it sees
    // the final indexes and has the last word on each field.
    if (adjust) adjust(copy);
    RegisterListPage(to, std::move(copy));
  }
}

// ---- the host

TGlobalControlFrm::TGlobalControlFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("GlobalControlFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  GlobalControlPanel = new QWidget(this);
  GlobalControlPanel->setObjectName(QStringLiteral("GlobalControlPanel"));
  layout->addWidget(GlobalControlPanel);
  auto* panelLayout = new QVBoxLayout(GlobalControlPanel);
  panelLayout->setContentsMargins(4, 4, 4, 4);
  panelLayout->setSpacing(0);
  GlobalTabControl = new QTabBar(GlobalControlPanel);
  GlobalTabControl->setObjectName(QStringLiteral("GlobalTabControl"));
  GlobalTabControl->setExpanding(false);
  GlobalTabControl->setUsesScrollButtons(true);
  GlobalTabControl->setElideMode(Qt::ElideNone);
  panelLayout->addWidget(GlobalTabControl);
  auto* frame = new QFrame(GlobalControlPanel);
  frame->setObjectName(QStringLiteral("GlobalTabPage"));
  frame->setFrameShape(QFrame::StyledPanel);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(2, 2, 2, 2);
  Panel1 = new QWidget(frame);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  frameLayout->addWidget(Panel1);
  panelLayout->addWidget(frame, 1);
  // Created last because it is handed the tab bar and the panel, which have to exist by then.
  manager_ = std::make_unique<TSubFrameManager>(this, L"GlobalControl", GlobalTabControl, Panel1);
}

// The manager is released explicitly while the tab bar and the panel it was given are still alive;
// they are child widgets, which the QWidget destructor deletes only after this body has run.
TGlobalControlFrm::~TGlobalControlFrm() {
  BeforeDestruction();
  manager_.reset();
}

void TGlobalControlFrm::InitFrame() { SetFrameCaption(L"Global Control"); }

// The classes are looked up by name at each call, so RegisterProjectSettingsFrames has to have run
// before the host is asked for its tabs.
void TGlobalControlFrm::GetSubFrames(Bo_ns::TObjectsList& list) {
  for (const TGlobalPageEntry& page : kGlobalPages)
    list.Add(Bo_ns::TListObject(static_cast<Qrbapp::FrameClass*>(FindFrameClass(page.frameClass)), 0,
                                page.caption));
}

ISubFrameManager* TGlobalControlFrm::GetSubFrameManager() { return manager_.get(); }

// ---- the list frames of the pages

TSettingsListFrm::TSettingsListFrm(QWidget* owner, const std::wstring& frameClass)
    : TListPagesFrm(owner, frameClass) {}

// The base class sets its pages up first; only then is the application's current object selected
// in them. Without an application or a current object the selection stays as the base class left
// it.
void TSettingsListFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  if (Bo_ns::IBlockObject* current = app ? app->GetCurrentObject(0) : nullptr) SelectObject(current);
}

// Puts the frame's lists into a captioned group on the left of a new splitter and returns the
// splitter, so that the caller can add a detail group on its right. It expects the lists to be the
// first item of the frame's vertical layout. It returns null, with nothing moved, when the layout
// is of another kind or empty or the frame has no pages.
QSplitter* TSettingsListFrm::ArrangeInGroup(const QString& caption, const QString& name) {
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  if (!box || box->count() == 0 || PageCount() == 0) return nullptr;
  QWidget* lists = box->itemAt(0)->widget();
  if (!lists) return nullptr;
  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(name + QStringLiteral("Sides"));
  // replaceWidget hands back the layout item of the replaced widget, which then belongs to the
  // caller. Deleting the item frees only that item; the lists themselves live on and move into the
  // group below.
  delete box->replaceWidget(lists, sides);
  auto* group = new QGroupBox(caption, sides);
  group->setObjectName(name);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setContentsMargins(4, 4, 4, 4);
  groupLayout->addWidget(lists);
  // A widget is hidden when its parent changes, so it is shown again explicitly.
  lists->show();
  sides->addWidget(group);
  return sides;
}

// ---- "Logic"

TGlobalLogicFrm::TGlobalLogicFrm(QWidget* owner) : TSettingsListFrm(owner, L"TGlobalLogicFrm") {
  setObjectName(QStringLiteral("GlobalLogicFrm"));
  TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeGlobalLogic);
  logics_ = page ? dynamic_cast<Qrbobjedit::TEditControllerGlobalLogic*>(page->controller) : nullptr;
  if (!logics_) return;
  QSplitter* sides = ArrangeInGroup(QStringLiteral("Global Logics"), QStringLiteral("GroupBoxGL"));
  if (!sides) return;
  page->tree->setObjectName(QStringLiteral("GLList"));
  detail_ = new QGroupBox(QStringLiteral("Edit Global Logic"), sides);
  detail_->setObjectName(QStringLiteral("GroupBoxGLEdit"));
  auto* grid = new QGridLayout(detail_);
  // The list page's own edit is moved into the detail grid instead of being replaced, so its
  // existing signal connections stay in force. Its old caption on the list page is hidden, as the
  // grid has one of its own.
  GLLabel = page->label;
  GLLabel->setObjectName(QStringLiteral("GLLabel"));
  GLLabel->setMaxLength(kGlobalLabelLength);
  GLLabel->setPlaceholderText(QString());
  if (auto* caption = page->widget->findChild<QLabel*>(QStringLiteral("LabelCaption") + QString::fromStdWString(page->def.name)))
    caption->hide();
  grid->addWidget(CaptionLabel("Label:", detail_), 0, 0);
  grid->addWidget(GLLabel, 0, 1, 1, 2);
  grid->addWidget(CaptionLabel("Source:", detail_), 1, 0);
  GLSource = new QRBLogicFrame::TQRBLogicLink(detail_);
  GLSource->setObjectName(QStringLiteral("GLSource"));
  GLSource->setReadOnly(true);
  GLSource->setPlaceholderText(QStringLiteral("(not assigned)"));
  grid->addWidget(GLSource, 1, 1);
  // The page's button of action 100 is the form's "Select ...".
  GLSelect = page->buttons.empty() ? nullptr : page->buttons.front();
  if (GLSelect) {
    GLSelect->setObjectName(QStringLiteral("GLSelect"));
    // The text is set in the controller's action record, in the QAction bound to it and on the
    // button itself, so that the three agree.
    if (Qrbobjedit::TQRBECAction* record = logics_->GetActionList()->Find(100)) record->Caption = L"Select ...";
    if (QAction* action = page->binder->ActionOf(100)) action->setText(QStringLiteral("Select ..."));
    GLSelect->setText(QStringLiteral("Select ..."));
    grid->addWidget(GLSelect, 1, 2);
  }
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(1, 1);
  sides->addWidget(detail_);
  sides->setStretchFactor(0, 3);
  sides->setStretchFactor(1, 2);
  logics_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowLogic(); };
  // The handler already installed is kept and called first, so the details are refreshed in
  // addition to what it does. The new handler holds its own copy of it.
  auto previous = std::move(logics_->OnBeforeGUIUpdate);
  logics_->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    ShowLogic();
  };
  GLSource->OnIDChange = [this](QRBLogicFrame::TQRBLogicLink*) { GLSourceIDChange(); };
  ShowLogic();
}

// The callbacks hold a pointer to this frame. They are removed here so that a later call from the
// link or the controller cannot reach a frame whose own part is already destroyed.
TGlobalLogicFrm::~TGlobalLogicFrm() {
  if (GLSource) GLSource->OnIDChange = nullptr;
  if (logics_) {
    logics_->FOnMultiSelect = nullptr;
    logics_->OnBeforeGUIUpdate = nullptr;
  }
}

void TGlobalLogicFrm::SelectObject(Bo_ns::IBlockObject* object) {
  TListPagesFrm::SelectObject(object);
  ShowLogic();
}

// Fills the details from the first selected logic, or empties them when nothing suitable is
// selected. While showing_ is set, a nested call returns at once, and an ID change raised by
// SetLogicID is ignored by GLSourceIDChange, so showing a source is not taken for choosing one.
void TGlobalLogicFrm::ShowLogic() {
  if (!logics_ || !GLSource || showing_) return;
  showing_ = true;
  Bo_ns::IQRBEditObject* first = logics_->GetFirstSelected();
  auto* logic = first ? dynamic_cast<Mpd_ns::IGlobalLogicBase*>(first) : nullptr;
  Bo_ns::IQRBPropertyManager* values = logic && logic->AsMPO() ? logic->AsMPO()->AsPM() : nullptr;
  ShowOwnLabel(GLLabel, values, true);
  Mpd_ns::TLogicID* source = values ? Mpd_ns::GetLogicIDProperty(values, L"Source") : nullptr;
  GLSource->SetLogicID(source);
  // Comes after SetLogicID so that this text is the one left standing for a missing or unassigned
  // source.
  if (!source || !source->IsAssigned()) GLSource->setText(QStringLiteral("(not assigned)"));
  // The logic source window, when it is open, follows the row's source.
  if (TQRBLogicSources* window = GetLogicSources(); window && window->isVisible() && window->Frame())
    window->Frame()->Setup(0, QRBLogicFrame::TLogicDropSource(), false, source);
  showing_ = false;
}

// Passes a source chosen in the link on to the controller and shows the result. A link without an
// assigned ID writes nothing, so this path can replace a source but not remove it.
void TGlobalLogicFrm::GLSourceIDChange() {
  if (showing_ || !logics_ || !GLSource) return;
  Mpd_ns::ILogicID* chosen = GLSource->GetAssignedID();
  if (!chosen) return;
  logics_->SetSource(chosen);
  ShowLogic();
}

// ---- "Resources"

TGlobalResourcesFrm::TGlobalResourcesFrm(QWidget* owner) : TSettingsListFrm(owner, L"TGlobalResourcesFrm") {
  setObjectName(QStringLiteral("GlobalResourcesFrm"));
  TPage* resourcePage = PageOfKind(Qrbobjedit::kCtrlTypeGlobalRes);
  TPage* subscriberPage = PageOfKind(Qrbobjedit::kCtrlTypeGlobalResSub);
  resources_ = resourcePage ? dynamic_cast<Qrbobjedit::TEditControllerGlobalRes*>(resourcePage->controller) : nullptr;
  subscribers_ =
      subscriberPage ? dynamic_cast<Qrbobjedit::TEditControllerGlobalResSub*>(subscriberPage->controller) : nullptr;
  if (!resources_ || !subscribers_) return;
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  QWidget* lists = box && box->count() > 0 ? box->itemAt(0)->widget() : nullptr;
  if (!lists) return;
  // The list beside the edit group, as on the logic page: it has the page's whole height.
  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("GlobalResourcesSides"));
  // The replaced container's layout item belongs to the caller and is deleted; the container
  // itself is still needed until its pages have been moved out.
  delete box->replaceWidget(lists, sides);
  auto* group = new QGroupBox(QStringLiteral("Global Resources"), sides);
  group->setObjectName(QStringLiteral("GroupBoxGR"));
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setContentsMargins(4, 4, 4, 4);
  // The resources' list with its buttons; the subscribers' page goes to the edit group.
  resourcePage->widget->setParent(group);
  groupLayout->addWidget(resourcePage->widget);
  resourcePage->widget->show();
  GlobalResources = resourcePage->tree;
  GlobalResources->setObjectName(QStringLiteral("GlobalResources"));
  // At least eight rows of resources stay readable.
  GlobalResources->setMinimumHeight(resourcePage->tree->header()->sizeHint().height() +
                                    8 * (QFontMetrics(GlobalResources->font()).height() + 4));
  const char* resourceButtons[] = {"FctAddBtn", "FctRemoveBtn"};
  for (std::size_t i = 0; i < resourcePage->buttons.size() && i < 2; ++i)
    resourcePage->buttons[i]->setObjectName(QString::fromLatin1(resourceButtons[i]));
  lists->hide();
  // Deletion is deferred because the subscribers' page gets its new parent only further down. The
  // container goes once control is back in the event loop, after this constructor has finished.
  lists->deleteLater();
  sides->addWidget(group);

  auto* edit = new QGroupBox(QStringLiteral("Edit Global Resource"), sides);
  edit->setObjectName(QStringLiteral("GroupBoxGREdit"));
  auto* editLayout = new QHBoxLayout(edit);
  editLayout->setContentsMargins(4, 4, 4, 4);
  auto* left = new QWidget(edit);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  editLayout->addWidget(left, 1);

  PanelGRDetail = new QWidget(left);
  PanelGRDetail->setObjectName(QStringLiteral("PanelGRDetail"));
  auto* detail = new QGridLayout(PanelGRDetail);
  detail->setContentsMargins(0, 0, 0, 0);
  // As on the logic page, the list's own label edit is moved here with its connections, and its
  // former caption is hidden.
  GRLabel = resourcePage->label;
  GRLabel->setObjectName(QStringLiteral("GRLabel"));
  GRLabel->setMaxLength(kGlobalLabelLength);
  GRLabel->setPlaceholderText(QString());
  if (auto* caption = resourcePage->widget->findChild<QLabel*>(QStringLiteral("LabelCaptionGlobalResources")))
    caption->hide();
  detail->addWidget(CaptionLabel("Label:", PanelGRDetail), 0, 0);
  detail->addWidget(GRLabel, 0, 1);
  Master = new QComboBox(PanelGRDetail);
  Master->setObjectName(QStringLiteral("Master"));
  detail->addWidget(CaptionLabel("Master:", PanelGRDetail), 1, 0);
  detail->addWidget(Master, 1, 1);
  Default = new QComboBox(PanelGRDetail);
  Default->setObjectName(QStringLiteral("Default"));
  detail->addWidget(CaptionLabel("Default owner:", PanelGRDetail), 2, 0);
  detail->addWidget(Default, 2, 1);
  detail->setColumnStretch(1, 1);
  leftLayout->addWidget(PanelGRDetail);

  PanelGREdit = new QWidget(left);
  PanelGREdit->setObjectName(QStringLiteral("PanelGREdit"));
  auto* flags = new QHBoxLayout(PanelGREdit);
  flags->setContentsMargins(0, 0, 0, 0);
  TakeOver = new QGroupBox(QStringLiteral("Take Over Method"), PanelGREdit);
  TakeOver->setObjectName(QStringLiteral("TakeOver"));
  auto* takeOverLayout = new QVBoxLayout(TakeOver);
  // The button ids 0 to 2 are the values of the property "TakeOver". Choosing "Special Take Over"
  // gives id 2, TakeOverClick writes 2, and ShowResource checks the button with id 2 again. The
  // order of the method names is therefore part of the data.
  takeOverButtons_ = new QButtonGroup(TakeOver);
  const char* methods[] = {"Release", "Take Over", "Special Take Over"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(methods[i]), TakeOver);
    button->setObjectName(QStringLiteral("TakeOver%1").arg(i));
    takeOverButtons_->addButton(button, i);
    takeOverLayout->addWidget(button);
  }
  flags->addWidget(TakeOver);
  auto* checks = new QVBoxLayout;
  UseOfferBox = new QCheckBox(QStringLiteral("Use Offer"), PanelGREdit);
  UseOfferBox->setObjectName(QStringLiteral("UseOfferBox"));
  NoOwnerBox = new QCheckBox(QStringLiteral("No owner after release"), PanelGREdit);
  NoOwnerBox->setObjectName(QStringLiteral("NoOwnerBox"));
  DirectAccessBox = new QCheckBox(QStringLiteral("DirectAccess"), PanelGREdit);
  DirectAccessBox->setObjectName(QStringLiteral("DirectAccessBox"));
  for (QCheckBox* check : {UseOfferBox, NoOwnerBox, DirectAccessBox}) checks->addWidget(check);
  checks->addStretch(1);
  flags->addLayout(checks, 1);
  leftLayout->addWidget(PanelGREdit);

  PanelStatusText = new QWidget(left);
  PanelStatusText->setObjectName(QStringLiteral("PanelStatusText"));
  auto* states = new QGridLayout(PanelStatusText);
  states->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 6; ++i) {
    StateEdits[i] = new QLineEdit(PanelStatusText);
    StateEdits[i]->setObjectName(QString::fromLatin1(kStateTexts[i].name));
    // Lets one handler serve all the state edits: edtAvailableChange reads the state number back
    // from this property.
    StateEdits[i]->setProperty("Tag", i);
    states->addWidget(CaptionLabel(kStateTexts[i].caption, PanelStatusText), i, 0);
    states->addWidget(StateEdits[i], i, 1);
  }
  states->setColumnStretch(1, 1);
  leftLayout->addWidget(PanelStatusText);
  leftLayout->addStretch(1);

  PanelSubscribers = new QWidget(edit);
  PanelSubscribers->setObjectName(QStringLiteral("PanelSubscribers"));
  auto* subscriberLayout = new QVBoxLayout(PanelSubscribers);
  subscriberLayout->setContentsMargins(0, 0, 0, 0);
  subscriberLayout->addWidget(CaptionLabel("Subscribers:", PanelSubscribers));
  subscriberPage->widget->setParent(PanelSubscribers);
  subscriberLayout->addWidget(subscriberPage->widget, 1);
  subscriberPage->widget->show();
  SelSubscribers = subscriberPage->tree;
  SelSubscribers->setObjectName(QStringLiteral("SelSubscribers"));
  SubscriberEdit = subscriberPage->label;
  SubscriberEdit->setObjectName(QStringLiteral("SubscriberEdit"));
  SubscriberEdit->setPlaceholderText(QString());
  if (auto* caption = subscriberPage->widget->findChild<QLabel*>(QStringLiteral("LabelCaptionResourceSubscribers")))
    caption->setText(QStringLiteral("Subscriber label"));
  SubscriberLabel = subscriberPage->widget->findChild<QLabel*>(QStringLiteral("LabelCaptionResourceSubscribers"));
  editLayout->addWidget(PanelSubscribers, 1);
  sides->addWidget(edit);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 2);

  // Both ways in which the shown resource can change lead to ShowResource: another selection, and
  // a redraw after a change of data. The subscribers' controller gets the same pair below for
  // ShowSubscriber.
  resources_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowResource(); };
  auto previous = std::move(resources_->OnBeforeGUIUpdate);
  resources_->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    ShowResource();
  };
  subscribers_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowSubscriber(); };
  auto previousSub = std::move(subscribers_->OnBeforeGUIUpdate);
  subscribers_->OnBeforeGUIUpdate = [this, previousSub](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previousSub) previousSub(controller);
    ShowSubscriber();
  };
  // The signals activated, idClicked and clicked come only from the user's action, not from
  // setting a value in code, so filling the controls does not start a write.
  connect(Master, qOverload<int>(&QComboBox::activated), this, [this](int index) { MasterChange(index); });
  connect(Default, qOverload<int>(&QComboBox::activated), this, [this](int index) { DefaultChange(index); });
  connect(takeOverButtons_, &QButtonGroup::idClicked, this, [this](int id) { TakeOverClick(id); });
  connect(UseOfferBox, &QCheckBox::clicked, this, [this] { UseOfferBoxClick(); });
  connect(NoOwnerBox, &QCheckBox::clicked, this, [this] { NoOwnerBoxClick(); });
  connect(DirectAccessBox, &QCheckBox::clicked, this, [this] { DirectAccessBoxClick(); });
  // A state text is one step when its edit is done (Enter or leaving the field).
  for (QLineEdit* stateEdit : StateEdits)
    connect(stateEdit, &QLineEdit::editingFinished, this, [this, stateEdit] { edtAvailableChange(stateEdit); });
  ShowResource();
  ShowSubscriber();
}

// Both controllers are treated alike, and each is tested, since the constructor leaves a pointer
// null when its page or the expected controller type is not found.
TGlobalResourcesFrm::~TGlobalResourcesFrm() {
  for (Qrbobjedit::TQRBEditControllerBase* controller :
       {static_cast<Qrbobjedit::TQRBEditControllerBase*>(resources_),
        static_cast<Qrbobjedit::TQRBEditControllerBase*>(subscribers_)})
    if (controller) {
      controller->FOnMultiSelect = nullptr;
      controller->OnBeforeGUIUpdate = nullptr;
    }
}

// The base class changes the selection first, as both Show methods read it from the controllers.
void TGlobalResourcesFrm::SelectObject(Bo_ns::IBlockObject* object) {
  TListPagesFrm::SelectObject(object);
  ShowResource();
  ShowSubscriber();
}

// Fills every detail control from the first selected resource and disables them when there is
// none. PanelGRDetail is tested in place of all the controls: it is created after the
// constructor's last early return, so when it is set the others are too.
void TGlobalResourcesFrm::ShowResource() {
  if (!resources_ || !PanelGRDetail || showing_) return;
  showing_ = true;
  Bo_ns::IQRBEditObject* first = resources_->GetFirstSelected();
  auto* resource = first ? dynamic_cast<Mpd_ns::IGlobalResource*>(first) : nullptr;
  Bo_ns::IQRBPropertyManager* values = resource ? PropertiesOf(first) : nullptr;
  // From here on resource and values are either both set or both null, so the code below may test
  // whichever it needs.
  if (!values) resource = nullptr;
  for (QWidget* panel : {PanelGRDetail, PanelGREdit, PanelStatusText})
    SetControlsEnabled(panel, resource != nullptr);
  // The subscribers' buttons keep the states their actions give them.
  SelSubscribers->setEnabled(resource != nullptr);
  PanelSubscribers->setEnabled(resource != nullptr && resource->GetSubscribers() != nullptr);
  {
    // The edit shows the resource's own label, without the number its name starts with.
    const QSignalBlocker blocker(GRLabel);
    const QString label = values ? QString::fromStdWString(values->GetPropertyText(L"Label", nullptr, L"")) : QString();
    if (GRLabel->text() != label) GRLabel->setText(label);
    // A new resource is named at once, unless its subscriber is being named. The focus moves
    // once the action that made the resource has ended, which may focus its list.
    // Decided once per resource shown, not on each redraw of the list.
    const bool subscriberFocused = (SubscriberEdit && SubscriberEdit->hasFocus()) || subscriberFocusLost_;
    // The resource is compared with the one shown last, and no resource counts as a change too. If
    // the user leaves a new label empty and goes to another field, redraws of the same resource do
    // not pull the focus back.
    const bool newlyShown = resource != focusShown_;
    focusShown_ = resource;
    if (newlyShown) subscriberFocusLost_ = false;
    if (newlyShown && resource && label.isEmpty() && GRLabel->isVisible() && GRLabel->isEnabled() &&
        !subscriberFocused) {
      GRLabel->setFocus(Qt::OtherFocusReason);
      // The conditions are tested again when the timer fires, because by then the edit may be
      // gone, hidden, disabled or filled. The QPointer becomes null if the edit has been deleted.
      QTimer::singleShot(0, GRLabel, [edit = QPointer<QLineEdit>(GRLabel)] {
        if (edit && edit->isVisible() && edit->isEnabled() && edit->text().isEmpty()) edit->setFocus(Qt::OtherFocusReason);
      });
    }
  }
  Qrbapp::IQRBEditorContainerProvider* provider = SettingsEditorProvider();
  for (auto [box, property] : {std::pair<QComboBox*, const wchar_t*>{Master, L"Master"},
                               std::pair<QComboBox*, const wchar_t*>{Default, L"DefaultOwner"}}) {
    // Filling a box changes its current item, and the blocker keeps that from being reported. It
    // lasts for one turn of the loop, so each box has its own.
    const QSignalBlocker blocker(box);
    if (values) Qrbobjedit::FillGUIControl(box, values, provider, property);
    else box->clear();
  }
  {
    const QSignalBlocker blocker(takeOverButtons_);
    // Without a resource the method is -1. No button has that id, so all of them stay unchecked.
    const int method = values ? static_cast<int>(values->GetPropertyUInt32(L"TakeOver")) : -1;
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the old choice is cleared and then restored. Otherwise the method of the last resource
    // would stay marked when none is selected.
    takeOverButtons_->setExclusive(false);
    for (QAbstractButton* button : takeOverButtons_->buttons()) button->setChecked(false);
    if (QAbstractButton* chosen = takeOverButtons_->button(method)) chosen->setChecked(true);
    takeOverButtons_->setExclusive(true);
  }
  const std::pair<QCheckBox*, const wchar_t*> boxes[] = {
      {UseOfferBox, L"UseOffer"}, {NoOwnerBox, L"NoDefault"}, {DirectAccessBox, L"DirectAccess"}};
  for (const auto& [box, property] : boxes) {
    const QSignalBlocker blocker(box);
    box->setChecked(values && values->GetPropertyUInt32(property) != 0);
  }
  for (std::uint32_t i = 0; i < 6; ++i) {
    QLineEdit* stateEdit = StateEdits[i];
    // A text being typed stays as it is.
    if (stateEdit->hasFocus() && resource) continue;
    const QSignalBlocker blocker(stateEdit);
    stateEdit->setText(resource ? QString::fromStdWString(resource->GetStateText(i)) : QString());
  }
  showing_ = false;
}

// Enables the subscriber's label edit for the first selected subscriber and shows its label there.
// An empty label takes the focus, so a new subscriber can be named at once.
void TGlobalResourcesFrm::ShowSubscriber() {
  if (!subscribers_ || !SubscriberEdit) return;
  Bo_ns::IQRBEditObject* first = subscribers_->GetFirstSelected();
  auto* subscriber = first ? dynamic_cast<Mpd_ns::ISubscriber*>(first) : nullptr;
  // Switched off while it has the focus: the resource shown next still counts it as focused.
  if (!subscriber && SubscriberEdit->hasFocus()) subscriberFocusLost_ = true;
  // Disabling a widget takes the focus from it, so the focus had to be noted in the line before;
  // asked afterwards, hasFocus would already say no.
  SubscriberEdit->setEnabled(subscriber != nullptr);
  if (SubscriberLabel) SubscriberLabel->setEnabled(subscriber != nullptr);
  if (!subscriber) return;
  ShowOwnLabel(SubscriberEdit, PropertiesOf(first), true);
}

// Writes the object behind the chosen entry as the master, then reads the resource again, so the
// box shows what is stored and not merely what was clicked. DefaultChange works the same way for
// the default owner.
void TGlobalResourcesFrm::MasterChange(int index) {
  Bo_ns::IQRBPropertyManager* values = resources_ ? PropertiesOf(resources_->GetFirstSelected()) : nullptr;
  if (showing_ || !values) return;
  Qrbobjedit::WriteItemObject(resources_, values, L"Master", Qrbobjedit::ComboObjectAt(Master, index));
  ShowResource();
}

void TGlobalResourcesFrm::DefaultChange(int index) {
  Bo_ns::IQRBPropertyManager* values = resources_ ? PropertiesOf(resources_->GetFirstSelected()) : nullptr;
  if (showing_ || !values) return;
  Qrbobjedit::WriteItemObject(resources_, values, L"DefaultOwner", Qrbobjedit::ComboObjectAt(Default, index));
  ShowResource();
}

// A negative index would wrap in the cast to an 8-bit value, -1 becoming 255, so it is turned away
// first.
void TGlobalResourcesFrm::TakeOverClick(int index) {
  if (showing_ || !resources_ || !PropertiesOf(resources_->GetFirstSelected()) || index < 0) return;
  resources_->SetProperty(static_cast<std::uint8_t>(index), L"TakeOver", this, L"");
  ShowResource();
}

// Common path of the check boxes: the flag is stored as 0 or 1, and ShowResource afterwards sets
// the box from the stored value.
void TGlobalResourcesFrm::SetFlag(const wchar_t* property, bool on) {
  if (showing_ || !resources_ || !PropertiesOf(resources_->GetFirstSelected())) return;
  resources_->SetProperty(static_cast<std::uint8_t>(on ? 1 : 0), property, this, L"");
  ShowResource();
}

void TGlobalResourcesFrm::UseOfferBoxClick() { SetFlag(L"UseOffer", UseOfferBox->isChecked()); }
// The property behind the box "No owner after release" is called "NoDefault"; ShowResource reads
// it under the same name.
void TGlobalResourcesFrm::NoOwnerBoxClick() { SetFlag(L"NoDefault", NoOwnerBox->isChecked()); }
void TGlobalResourcesFrm::DirectAccessBoxClick() { SetFlag(L"DirectAccess", DirectAccessBox->isChecked()); }

// Serves every state edit, whatever its name suggests; the Tag tells which state is meant. The
// list is redrawn only when SetStateText returns true, and that redraw leads back to ShowResource
// through OnBeforeGUIUpdate.
void TGlobalResourcesFrm::edtAvailableChange(QLineEdit* edit) {
  if (showing_ || !resources_ || !edit) return;
  const int tag = edit->property("Tag").toInt();
  if (resources_->SetStateText(static_cast<std::uint32_t>(tag), edit->text().toStdWString()))
    resources_->UpdateGUI(true);
}

// ---- "Potentiometer" and "Global Labels"

TGlobalPotFrm::TGlobalPotFrm(QWidget* owner) : TSettingsListFrm(owner, L"TGlobalPotFrm") {
  setObjectName(QStringLiteral("GlobalPotFrm"));
  TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeGlobalPot);
  if (!page) return;
  page->tree->setObjectName(QStringLiteral("GlobalPotList"));
  if (QSplitter* sides = ArrangeInGroup(QStringLiteral("Global Potentiometer"), QStringLiteral("GroupBoxGP")))
    (void)sides;
  if (page->editors && page->editors->GetHostFrame())
    page->editors->GetHostFrame()->setObjectName(QStringLiteral("PotEditPanel"));
}

// Switches the property editors on only if the controller is in edit mode at the moment the page
// is entered. It is the counterpart of ExitFrame, which clears them.
void TGlobalPotFrm::InitFrame() {
  TSettingsListFrm::InitFrame();
  if (TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeGlobalPot); page && page->editors && page->controller)
    page->editors->SetActive(page->controller->GetEditMode() == Qrbobjedit::cmEdit);
}

void TGlobalPotFrm::ExitFrame() {
  // Leaving the page removes its editors; the next enabling builds them again.
  if (TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeGlobalPot); page && page->editors) page->editors->Clear();
}

// The result of ArrangeInGroup is not needed, as nothing is placed beside the list.
TGLabelFrm::TGLabelFrm(QWidget* owner) : TSettingsListFrm(owner, L"TGLabelFrm") {
  setObjectName(QStringLiteral("GLabelFrm"));
  TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeGlobalLabel);
  if (!page) return;
  page->tree->setObjectName(QStringLiteral("GLabelsList"));
  ArrangeInGroup(QStringLiteral("Global Labels"), QStringLiteral("GroupBoxGLabels"));
  if (page->editors && page->editors->GetHostFrame())
    page->editors->GetHostFrame()->setObjectName(QStringLiteral("pnlProperties"));
}

// ---- registration

namespace {

// Defines the list pages of the tabs. The logic and resource pages are copies of those registered
// under "TGlobalControlFrm", so these have to be registered earlier; otherwise CopyListPages finds
// no source and those two frames get no pages from here.
void RegisterGlobalControlPages() {
  CopyListPages(L"TGlobalControlFrm", L"TGlobalLogicFrm", {L"Global Logics"});
  // The resource's details are the frame's own controls: the lists carry no property editors
  // and the resources' list has the whole of its group.
  CopyListPages(L"TGlobalControlFrm", L"TGlobalResourcesFrm", {L"Global Resources", L"Resource Subscribers"},
                [](TListPageDef& page) { page.listOnly = true; });

  TListPageDef pots;
  pots.caption = L"Global Potentiometer";
  pots.name = L"GlobalPots";
  pots.controllerKind = Qrbobjedit::kCtrlTypeGlobalPot;
  pots.columns = {{L"#", 50}, {L"Label", 200}, {L"Source potentiometer", 250}};
  pots.guiDefName = L"GUI_GLOBALPOT_OPTIONS";
  RegisterListPage(L"TGlobalPotFrm", std::move(pots));

  TListPageDef labels;
  labels.caption = L"Global Labels";
  labels.name = L"GlobalLabels";
  labels.controllerKind = Qrbobjedit::kCtrlTypeGlobalLabel;
  labels.columns = {{L"ID", 60}, {L"Name", 160}, {L"Value", 160}, {L"Master", 120}, {L"Used by", 200}};
  // The page names its controller class directly; the potentiometer page above gives only a
  // controller kind.
  labels.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(new Qrbobjedit::TEditControllerGlobalLabel(container, init));
  };
  RegisterListPage(L"TGLabelFrm", std::move(labels));
}

}  // namespace

// May be called repeatedly: the list pages are added on the first call only, as each further run
// would register them again. The frame classes and the other two groups of frames are registered
// at every call. It has to run before a settings frame is created.
void RegisterProjectSettingsFrames() {
  static bool pagesDone = false;
  if (!pagesDone) {
    // Set before the pages are registered, and not reset if their source pages were absent, so a
    // later call does not try again.
    pagesDone = true;
    RegisterGlobalControlPages();
  }
  RegisterFrameClass<TGlobalControlFrm>(L"TGlobalControlFrm");
  RegisterFrameClass<TGlobalLogicFrm>(L"TGlobalLogicFrm");
  RegisterFrameClass<TGlobalResourcesFrm>(L"TGlobalResourcesFrm");
  RegisterFrameClass<TGlobalPotFrm>(L"TGlobalPotFrm");
  RegisterFrameClass<TGLabelFrm>(L"TGLabelFrm");
  RegisterGeneralSettingsFrames();
  RegisterAdministrationFrames();
}

}  // namespace Mixplan
