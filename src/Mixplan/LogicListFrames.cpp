/*
 * Implements six list frames that differ only in data: a shape names the controller kind, the
 * captions, the object names, the context rule and the way of leaving. The shared base finds its
 * list page by that kind, moves it into a splitter and puts a label field or an editor panel
 * beside it. On entering, the application's current object goes through the shape's context rule
 * to the block object whose elements are listed, and the selection then drives the right side. The
 * level detect frame adds its own selection of an object, the timer frame a second controller for
 * the mixer's settings. Registration has to come before a frame is created, because the
 * constructor looks for a page that already exists.
 */
#include "Mixplan/LogicListFrames.h"

#include <QAction>
#include <QGroupBox>
#include <QGridLayout>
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
#include "Mixplan/FrameClasses.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/LevelDetect.h"
#include "QRBMPData/Logic/MuteLogic.h"
#include "QRBMPData/Mixer/CombinedLogic.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPLogic/CtrlAudioSourceMC.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBMPLogic/Ctrlselector.h"
#include "QRBMPLogic/Ctrlsnapshotlogic.h"
#include "QRBMPLogic/Ctrltimers.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

namespace {

constexpr int kLogicListLabelLength = 16;
// Used for the column definition and again in Arrange, where the header section is set to the same
// width.
constexpr int kLogicListNumberWidth = 30;
constexpr int kLogicListEditorsMinWidth = 500;

// Null when there is no application object. The context rules below take a null object and answer
// null, so callers pass the result on unchecked.
Bo_ns::IBlockObject* LogicListCurrentObject() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->GetCurrentObject(1) : nullptr;
}

Qrbapp::IQRBEditorContainerProvider* LogicListEditorProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

// The audio system at or above the object.
Mpd_ns::IAudio* LogicListAudioOf(Bo_ns::IBlockObject* object) {
  // Starts with the object itself, so an audio system is its own answer. Otherwise the nearest one
  // up the parent chain is taken.
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* audio = dynamic_cast<Mpd_ns::IAudio*>(at)) return audio;
  return nullptr;
}

// The virtual mixer at or above the object, or the mixer of a fader channel.
Mpd_ns::IVirtualMixer* LogicListMixerOf(Bo_ns::IBlockObject* object) {
  // The parent chain goes first. Only when it holds no mixer is the object tried as a fader
  // channel, which reaches its mixer through its virtual child link and not through its parents.
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(at)) return mixer;
  auto* channel = object ? dynamic_cast<Mpd_ns::IFaderCh*>(object) : nullptr;
  Mpd_ns::IVirtualMixerVirtualChild* child = channel ? channel->AsVirtualMixerVirtualChild() : nullptr;
  return child ? child->GetVirtualMixer() : nullptr;
}

// Lets the rules below pass on a vector that may be null without a test of their own.
Bo_ns::IBlockObject* VectorObject(Bo_ns::IBOBaseVector* vector) {
  return vector ? vector->GetBlockObject() : nullptr;
}

// This rule and the four after it share one pattern: find the owner of the list from any object at
// or below it, then take the list from that owner. No owner means null, which the frames read as
// no context.
Bo_ns::IBlockObject* MuteLogicsOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IAudio* audio = LogicListAudioOf(object);
  return audio ? VectorObject(audio->GetMuteLogics()) : nullptr;
}

Bo_ns::IBlockObject* SelectorsOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IAudio* audio = LogicListAudioOf(object);
  return audio ? VectorObject(audio->GetSelectors()) : nullptr;
}

Bo_ns::IBlockObject* CombinedLogicsOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = LogicListMixerOf(object);
  return mixer ? VectorObject(mixer->GetCombinedLogics()) : nullptr;
}

// Snapshot logics and timers are not read from the mixer directly. The controllers' own helpers
// find the list from the mixer's block object.
Bo_ns::IBlockObject* SnapshotLogicsOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = LogicListMixerOf(object);
  return mixer ? Qrbobjedit::SnapshotLogicsContextOf(mixer->AsBO()) : nullptr;
}

Bo_ns::IBlockObject* TimersOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = LogicListMixerOf(object);
  return mixer ? Qrbobjedit::TimersContextOf(mixer->AsBO()) : nullptr;
}

// The page of a logic list frame: "#" and the label, nothing but the list and its label field.
TListPageDef LogicListPageDef(const wchar_t* caption, const wchar_t* name, std::uint32_t kind,
                              const wchar_t* labelColumn) {
  // Sets only what the list pages share. The registration adds buttons, context rule and factory
  // to the returned definition before handing it over.
  TListPageDef page;
  page.caption = caption;
  page.name = name;
  page.controllerKind = kind;
  page.columns = {{L"#", kLogicListNumberWidth}, {labelColumn, 270}};
  return page;
}

// Builds the factory stored in a page definition. The controller type is fixed at compile time,
// while container and init arrive when the page asks for its controller.
template <class TController>
std::function<Qrbobjedit::TQRBEditControllerBase*(Qrbobjedit::IQRBEC_Container*, Qrbobjedit::TQRBEditCtrlBaseInit*)>
LogicListMake() {
  return [](Qrbobjedit::IQRBEC_Container* container,
            Qrbobjedit::TQRBEditCtrlBaseInit* init) -> Qrbobjedit::TQRBEditControllerBase* {
    return new TController(container, init);
  };
}

}  // namespace

// The two arguments are treated differently. From a handed object the walk climbs to the nearest
// vector, so a level detect leads to the list that holds it. The current object is tested once
// without climbing: if it is not a vector itself, the answer is null.
Bo_ns::IBlockObject* LevelDetectFrameContextOf(Bo_ns::IBlockObject* handed, Bo_ns::IBlockObject* current) {
  Bo_ns::IBlockObject* at = handed ? handed : current;
  while (at && !dynamic_cast<Bo_ns::IBOBaseVector*>(at)) at = handed ? at->GetParent() : nullptr;
  auto* vector = at ? dynamic_cast<Bo_ns::IBOBaseVector*>(at) : nullptr;
  if (!vector) return nullptr;
  // The vector's own block object is preferred. If it has none, the object found by the walk
  // stands in.
  return vector->GetBlockObject() ? vector->GetBlockObject() : at;
}

// With a maximum of 64, 60 used gives "4 Entries available" and 64 used gives "0 Entries
// available". With 70 used, free is -6 and the text asks to remove 6, the sign being turned for
// display.
QString SelSourceCountText(std::int64_t maximum, std::int64_t used) {
  const std::int64_t free = maximum - used;
  if (free < 0)
    return QString::fromStdWString(Platform::FormatW(L"Too many Entries (remove %d )", static_cast<int>(-free)));
  return QString::number(free) + QStringLiteral(" Entries available");
}

// ---- the shared shape

TLogicListFrm::TLogicListFrm(QWidget* owner, const std::wstring& frameClass, TShape shape)
    : TListPagesFrm(owner, frameClass), shape_(std::move(shape)) {
  // Without a page of this kind, or without its controller, the frame stays unarranged and sets no
  // handlers. Methods that use the controller test it for null for that reason.
  page_ = PageOfKind(shape_.kind);
  if (!page_ || !page_->controller) return;
  // Has to come first: label_, tested further down, is set in there.
  Arrange();
  Qrbobjedit::TQRBEditControllerBase* controller = page_->controller;
  // A copy, so that the handler below captures the rule alone and not the frame.
  auto contextOf = shape_.contextOf;
  // The audio system's pages name their context; the others keep their controller's own rule.
  if (shape_.emptyWithoutContext)
    controller->OnGetContext = [contextOf](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                         Bo_ns::IBlockObject*& out) {
    // False tells the controller that no context was given. This is the case without a rule and
    // also when the rule finds nothing for the current object.
    if (!contextOf) return false;
    out = contextOf(LogicListCurrentObject());
    return out != nullptr;
  };
  // Applies to the shapes with a label field, the mute and the combined logics. The update handler
  // is needed beside the selection handler because a label can change while the selection stays
  // the same.
  if (label_ && shape_.isElement) {
    controller->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowLabel(); };
    auto previous = std::move(controller->OnBeforeGUIUpdate);
    controller->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* from) {
      if (previous) previous(from);
      ShowLabel();
    };
    ShowLabel();
  }
}

// The handlers capture this or belong to this frame's shape, so none may outlive it.
// OnBeforeGUIUpdate is cleared under the same condition under which the constructor replaced it.
// For the other shapes it was not touched here.
TLogicListFrm::~TLogicListFrm() {
  if (Qrbobjedit::TQRBEditControllerBase* controller = Controller()) {
    controller->OnGetContext = nullptr;
    controller->FOnMultiSelect = nullptr;
    if (label_ && shape_.isElement) controller->OnBeforeGUIUpdate = nullptr;
  }
}

// The page keeps ownership of the container. Null means a page without editors, which callers have
// to expect.
Qrbobjedit::TQRBEditorContainer* TLogicListFrm::Editors() const {
  return page_ ? page_->editors.get() : nullptr;
}

// Turns the plain page into a splitter with the list on the left and, if the shape asks for it, a
// detail group or editor panel on the right. If the page widget does not lie directly in the
// frame's box layout, nothing happens, and the group, splitter and label pointers stay null.
void TLogicListFrm::Arrange() {
  TPage& page = *page_;
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  if (!box || box->indexOf(page.widget) < 0) return;
  listGroup_ = new QGroupBox(QString::fromLatin1(shape_.listCaption), this);
  listGroup_->setObjectName(QString::fromLatin1(shape_.listGroupName));
  auto* listLayout = new QVBoxLayout(listGroup_);
  listLayout->setContentsMargins(4, 4, 4, 4);
  sides_ = new QSplitter(Qt::Horizontal, this);
  sides_->setObjectName(QStringLiteral("LogicListSides"));
  // The splitter takes the place of the page widget, which moves into the list group on the next
  // line. The returned layout item belongs to the caller and is deleted here.
  delete box->replaceWidget(page.widget, sides_);
  listLayout->addWidget(page.widget);
  page.tree->setObjectName(QString::fromLatin1(shape_.listName));
  page.tree->header()->resizeSection(0, kLogicListNumberWidth);
  if (shape_.headerFont) page.tree->header()->setFont(font());
  if (shape_.popupName && page.popup) page.popup->setObjectName(QString::fromLatin1(shape_.popupName));

  // The buttons and menu items under the form's names.
  for (std::size_t i = 0; i < page.buttons.size() && i < page.def.buttons.size(); ++i)
    for (const auto& [id, name] : shape_.buttons)
      if (id == page.def.buttons[i]) page.buttons[i]->setObjectName(QString::fromLatin1(name));
  // Pairs an action id with an object name. An id for which the binder has no action is passed
  // over. The Delete key is bound to id 7 only where the shape asks for it, which of the shapes
  // below is the selector's.
  for (const auto& [id, name] : shape_.menu)
    if (QAction* action = page.binder ? page.binder->ActionOf(id) : nullptr) {
      action->setObjectName(QString::fromLatin1(name));
      if (id == 7 && shape_.removeOnDel) action->setShortcut(QKeySequence(Qt::Key_Delete));
    }

  const QString stem = QString::fromStdWString(page.def.name);
  // The page's name field has three fates: it becomes the label field of the detail group, it is
  // hidden, or it stays when keepNameField is set.
  if (shape_.labelEdit) {
    label_ = page.label;
    label_->setObjectName(QString::fromLatin1(shape_.labelEdit));
    label_->setMaxLength(shape_.labelLength);
    label_->setPlaceholderText(QString());
  } else if (!shape_.keepNameField) {
    page.label->hide();
  }
  // In the first two cases the caption of the field goes too. It is found by the page's name: for
  // the page "Timers" it is "LabelCaptionTimers".
  if (!shape_.keepNameField || shape_.labelEdit)
    if (auto* caption = page.widget->findChild<QLabel*>(QStringLiteral("LabelCaption") + stem)) caption->hide();

  // Stays null when the shape has neither a detail group nor an editor panel. The list then fills
  // the splitter alone.
  QWidget* right = nullptr;
  if (shape_.detailCaption) {
    detail_ = new QGroupBox(QString::fromLatin1(shape_.detailCaption), this);
    detail_->setObjectName(QString::fromLatin1(shape_.detailName));
    right = detail_;
  }
  // A widget can carry one layout only. The shapes with a detail group therefore name either a
  // label field or an editor panel: a shape with both would try to set a second layout on the
  // group further down.
  if (label_ && detail_) {
    auto* grid = new QGridLayout(detail_);
    grid->addWidget(new QLabel(QStringLiteral("Label:"), detail_), 0, 0);
    grid->addWidget(label_, 0, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
  }
  // With a detail group the panel goes inside it. Without one, as for level detects and selectors,
  // the panel itself becomes the right side.
  if (shape_.editorPanel && page.editors) {
    auto* panel = new QWidget(detail_ ? static_cast<QWidget*>(detail_) : this);
    panel->setObjectName(QString::fromLatin1(shape_.editorPanel));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    if (QScrollArea* host = page.editors->GetHostFrame()) panelLayout->addWidget(host);
    if (detail_) {
      auto* detailLayout = new QVBoxLayout(detail_);
      detailLayout->setContentsMargins(4, 4, 4, 4);
      detailLayout->addWidget(panel);
    } else {
      right = panel;
    }
  }
  // The list must be added first: InitFrame addresses the right side as widget 1.
  sides_->addWidget(listGroup_);
  if (right) sides_->addWidget(right);
  sides_->setStretchFactor(0, 1);
  sides_->setStretchFactor(1, 1);
}

// Shows the label of the first selected object if it is of the kind the frame edits. For another
// object, or with nothing selected, null is handed on and the detail group is disabled.
void TLogicListFrm::ShowLabel() {
  Qrbobjedit::TQRBEditControllerBase* controller = Controller();
  if (!controller || !label_) return;
  // The first selected object is asked for only when the count says there is one.
  Bo_ns::IQRBEditObject* first = controller->GetSelectedCount() > 0 ? controller->GetFirstSelected() : nullptr;
  const bool element = first && shape_.isElement(first);
  if (detail_) SetControlsEnabled(detail_, element);
  // A label being typed keeps its text.
  if (label_->hasFocus() && label_->isModified() && element) return;
  Qrbobjedit::SetControlTextFromObject(label_, element ? first : nullptr, true);
}

Bo_ns::IBlockObject* TLogicListFrm::CurrentContext() const {
  return shape_.contextOf ? shape_.contextOf(LogicListCurrentObject()) : nullptr;
}

// Brings the list in line with the application's current object on entering the frame. With a
// context found, the base class version of SelectObject does the work, named explicitly so that an
// override in a derived frame is not run.
void TLogicListFrm::TakeCurrentContext() {
  Qrbobjedit::TQRBEditControllerBase* controller = Controller();
  if (!controller) return;
  Bo_ns::IBlockObject* current = LogicListCurrentObject();
  Bo_ns::IBlockObject* context = shape_.contextOf ? shape_.contextOf(current) : nullptr;
  if (context) {
    TListPagesFrm::SelectObject(current);
    return;
  }
  // Shapes without this mark keep the list they had when the current object leads to no context.
  // The mute logics and selectors set it, so their list is emptied instead.
  if (!shape_.emptyWithoutContext) return;
  // Nothing to list for this object: the list stays empty.
  if (controller->GetEditMode() != Qrbobjedit::cmEdit) controller->SetEditMode(Qrbobjedit::cmEdit);
  if (controller->GetContext()) controller->SetContext(nullptr, true, nullptr);
  // The page's remembered context is dropped as well, so that it does not go on naming a list that
  // is no longer shown.
  page_->lastContext = nullptr;
}

// The context is settled before the base class initialises. Editors, caption and label come last,
// because they read the controller's mode, name and selection after both steps.
void TLogicListFrm::InitFrame() {
  TakeCurrentContext();
  TListPagesFrm::InitFrame();
  // The editors' labels and fields stay readable beside a wide list: the right side keeps at
  // least the width of a label column and its field (the frames' shared splitter styling gives
  // every side a small minimum only).
  if (sides_ && sides_->count() > 1 && shape_.editorPanel && (!detail_ || shape_.wideDetail))
    sides_->widget(1)->setMinimumWidth(kLogicListEditorsMinWidth);
  Qrbobjedit::TQRBEditControllerBase* controller = Controller();
  if (!controller) return;
  // The editors follow the controller's mode: they are switched on only if it has reached edit
  // mode.
  if (Qrbobjedit::TQRBEditorContainer* editors = Editors())
    editors->SetActive(controller->GetEditMode() == Qrbobjedit::cmEdit);
  if (shape_.captionOnInit) SetFrameCaption(controller->GetName());
  if (label_) ShowLabel();
}

// Acts on the editors only, so the frames with a mere label field return at once. Level detects
// and timers clear their editors, snapshot logics and selectors only deactivate them. InitFrame
// activates them again in both cases.
void TLogicListFrm::ExitFrame() {
  Qrbobjedit::TQRBEditorContainer* editors = Editors();
  if (!editors) return;
  if (shape_.exit == TExit::kClear) editors->Clear();
  else if (shape_.exit == TExit::kDeactivate) editors->SetActive(false);
}

// ---- the six frames

namespace {

TLogicListFrm::TShape MuteLogicShape() {
  TLogicListFrm::TShape shape;
  shape.kind = Qrbobjedit::kCtrlTypeMuteLogic;
  shape.listName = "MuteLogicList";
  shape.listCaption = "Mute Logics";
  shape.listGroupName = "GroupBoxMuteLogics";
  shape.detailCaption = "Edit Mute Logic";
  shape.detailName = "GroupBoxMuteLogicDetail";
  shape.labelEdit = "MuteLogicLabelEdit";
  shape.contextOf = &MuteLogicsOf;
  shape.emptyWithoutContext = true;
  // Decides what ShowLabel accepts. A selected object of another type leaves the label field
  // without an object.
  shape.isElement = [](Bo_ns::IQRBEditObject* object) { return dynamic_cast<Mpd_ns::IMuteLogic*>(object) != nullptr; };
  return shape;
}

TLogicListFrm::TShape CombiLogicShape() {
  TLogicListFrm::TShape shape;
  shape.kind = Qrbobjedit::kCtrlTypeCombiLogic;
  shape.listName = "CombiLogicList";
  shape.listCaption = "Combined Logics";
  shape.listGroupName = "GroupBoxCombiLogics";
  shape.detailCaption = "Edit Combined Logic";
  shape.detailName = "GroupBoxCombiLogicDetail";
  shape.labelEdit = "CombiLogicLabelEdit";
  // The mixer is looked for from the current object upwards, or through a fader channel. Unlike
  // the mute logics this shape does not set emptyWithoutContext, so an object without a mixer does
  // not clear the list.
  shape.contextOf = &CombinedLogicsOf;
  shape.isElement = [](Bo_ns::IQRBEditObject* object) {
    return dynamic_cast<Mpd_ns::ICombinedLogic*>(object) != nullptr;
  };
  return shape;
}

TLogicListFrm::TShape SnapshotLogicShape() {
  TLogicListFrm::TShape shape;
  shape.kind = Qrbobjedit::kCtrlTypeSnapshotLogic;
  shape.listName = "VSTLogics";
  shape.listCaption = "Snapshot Logics";
  shape.listGroupName = "GroupBoxSnapshotLogics";
  shape.detailCaption = "Edit Snapshot Logic";
  shape.detailName = "GroupBoxSnapshotLogicDetail";
  shape.editorPanel = "PanelSLEdit";
  // The ids have to match those in the page definition, {1, 7} at registration: Arrange names a
  // button only if its id occurs in both lists.
  shape.buttons = {{1, "DelayAddButton"}, {7, "DelayRemoveButton"}};
  shape.menu = {{1, "Add1"}, {7, "Remove1"}, {5, "CUT1"}, {3, "COPY1"}, {4, "PASTE1"}};
  shape.captionOnInit = true;
  shape.exit = TLogicListFrm::TExit::kDeactivate;
  shape.contextOf = &SnapshotLogicsOf;
  return shape;
}

TLogicListFrm::TShape LevelDetectShape() {
  TLogicListFrm::TShape shape;
  shape.kind = Qrbobjedit::kCtrlTypeLevelDetect;
  shape.listName = "Detects";
  shape.listCaption = "Level Detects";
  shape.listGroupName = "GroupBoxLevelDetects";
  // No detail caption is given, so the editor panel stands directly in the splitter and InitFrame
  // gives it the minimum width.
  shape.editorPanel = "Panel4";
  shape.buttons = {{1, "DetectAddButton"}, {7, "DetectRemoveButton"}};
  shape.menu = {{1, "mnuAdd"}, {7, "mnuRemove"}, {3, "COPY1"}, {4, "PASTE1"}, {5, "CUT1"}};
  shape.captionOnInit = true;
  shape.exit = TLogicListFrm::TExit::kClear;
  // Without an object handed in, the current object is tested once.
  shape.contextOf = [](Bo_ns::IBlockObject* current) { return LevelDetectFrameContextOf(nullptr, current); };
  return shape;
}

TLogicListFrm::TShape SelectorShape() {
  TLogicListFrm::TShape shape;
  shape.kind = Qrbobjedit::kCtrlTypeSelector;
  shape.listName = "Selectors";
  shape.listCaption = "Available Selectors";
  shape.listGroupName = "GroupBoxSelectors";
  shape.editorPanel = "Panel4";
  shape.buttons = {{1, "btnAdd"}, {7, "btnDel"}};
  shape.menu = {{1, "Add1"}, {7, "Remove1"}, {5, "Cut1"}, {3, "Copy1"}, {4, "Paste1"}};
  // Puts the Delete key on the action with id 7.
  shape.removeOnDel = true;
  shape.captionOnInit = true;
  shape.exit = TLogicListFrm::TExit::kDeactivate;
  shape.contextOf = &SelectorsOf;
  shape.emptyWithoutContext = true;
  return shape;
}

TLogicListFrm::TShape TimerShape() {
  TLogicListFrm::TShape shape;
  shape.kind = Qrbobjedit::kCtrlTypeTimer;
  shape.listName = "TimerList";
  shape.listCaption = "Central Timers";
  shape.listGroupName = "GroupBoxTimers";
  shape.detailCaption = "Edit Timer";
  shape.detailName = "GroupBoxTimerDetail";
  // Together with the detail caption above, this places the editor panel inside the "Edit Timer"
  // group.
  shape.editorPanel = "Panel5";
  shape.captionOnInit = true;
  shape.exit = TLogicListFrm::TExit::kClear;
  shape.contextOf = &TimersOf;
  return shape;
}

}  // namespace

TMuteLogicFrm::TMuteLogicFrm(QWidget* owner) : TLogicListFrm(owner, L"TMuteLogicFrm", MuteLogicShape()) {
  setObjectName(QStringLiteral("MuteLogicFrm"));
}

TCombiLogicFrm::TCombiLogicFrm(QWidget* owner) : TLogicListFrm(owner, L"TCombiLogicFrm", CombiLogicShape()) {
  setObjectName(QStringLiteral("CombiLogicFrm"));
}

TSnapshotLogicFrm::TSnapshotLogicFrm(QWidget* owner)
    : TLogicListFrm(owner, L"TSnapshotLogicFrm", SnapshotLogicShape()) {
  setObjectName(QStringLiteral("SnapshotLogicFrm"));
}

TLevelDetectFrm::TLevelDetectFrm(QWidget* owner) : TLogicListFrm(owner, L"TLevelDetectFrm", LevelDetectShape()) {
  setObjectName(QStringLiteral("LevelDetectFrm"));
  // Runs after the shared constructor and replaces the controller's context rule, which that
  // constructor sets only for shapes marked emptyWithoutContext.
  Qrbobjedit::TQRBEditControllerBase* controller = Controller();
  if (!controller) return;
  // With an object handed in, the walk goes up to its vector.
  controller->OnGetContext = [](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                Bo_ns::IBlockObject*& out) {
    out = LevelDetectFrameContextOf(nullptr, LogicListCurrentObject());
    return out != nullptr;
  };
}

// Shows the list that holds the object and selects the object in it if it is a level detect. An
// object with no vector at or above it changes nothing. For the vector itself the list appears
// with an empty selection.
void TLevelDetectFrm::SelectObject(Bo_ns::IBlockObject* object) {
  Qrbobjedit::TQRBEditControllerBase* controller = Controller();
  if (!controller || !object) return;
  Bo_ns::IBlockObject* context = LevelDetectFrameContextOf(object, nullptr);
  if (!context) return;
  if (controller->GetEditMode() != Qrbobjedit::cmEdit) controller->SetEditMode(Qrbobjedit::cmEdit);
  if (controller->GetContext() != context) {
    // The undo manager is fetched after the context is set, because it is the one belonging to the
    // new context. With an unchanged context both steps are skipped.
    controller->SetContext(context, true, nullptr);
    if (auto* project = dynamic_cast<Qrbobjedit::TEditControllerMPBOBase*>(controller))
      controller->SetUndoManager(project->GetContextUndoManager());
  }
  ListPage()->lastContext = context;
  // Only a level detect is an element of the list.
  auto* detect = dynamic_cast<Mpd_ns::ILevelDetect*>(object);
  Bo_ns::IQRBEditObject* element = detect ? controller->FindListObject(object, nullptr, nullptr) : nullptr;
  {
    // Clearing and selecting happen under one lock. The block ends it before the editors below are
    // told about the new selection.
    Qrbobjedit::TECGUILockScope lock(*controller);
    controller->ClearSelection(true);
    if (element) controller->Select(element, true);
  }
  if (Qrbobjedit::TQRBEditorContainer* editors = Editors()) {
    // Editors that are already active must be told of the selection, the others are activated
    // instead.
    if (editors->IsActive()) editors->DataSource_HandleSelect();
    else editors->SetActive(true);
  }
  SetFrameCaption(controller->GetName());
  UpdateActions();
}

TMonitorFunctionsFrm::TMonitorFunctionsFrm(QWidget* owner)
    : TLogicListFrm(owner, L"TMonitorFunctionsFrm", SelectorShape()) {
  setObjectName(QStringLiteral("MonitorFunctionsFrm"));
}

// Adds a second, independent part above the timer list: a property controller with its own editors
// for the settings of the mixer. The part is left out when the shared constructor found no
// controller or built no detail group, and mixer_ then stays null.
TTimerFrm::TTimerFrm(QWidget* owner) : TLogicListFrm(owner, L"TTimerFrm", TimerShape()) {
  setObjectName(QStringLiteral("TimerFrm"));
  if (!Controller() || !DetailGroup()) return;
  mixer_ = new Qrbobjedit::TEditControllerPropMan(GetECContainer(), nullptr);
  mixer_->Initialize();
  if (Qrbobjedit::IQRBEC_Container* container = GetECContainer()) container->OnControllerCreated(mixer_);
  // Only a current object that is itself a virtual mixer counts, with no search upwards. True is
  // returned even when out is null, unlike in the shared handler, so having no mixer is an answer
  // of its own.
  mixer_->OnGetContext = [](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                            Bo_ns::IBlockObject*& out) {
    auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(LogicListCurrentObject());
    out = mixer ? mixer->AsBO() : nullptr;
    return true;
  };
  // The fader timer's settings of the mixer above the split.
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel3"));
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  mixerEditors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(Qrbobjedit::kCtrlTypePropMan, panel, mixer_,
                                                                    LogicListEditorProvider());
  mixerEditors_->SetGUIDefName(L"GUI_FADERTIMER");
  if (QScrollArea* host = mixerEditors_->GetHostFrame()) {
    host->setObjectName(QStringLiteral("EditorsFaderTimer"));
    panelLayout->addWidget(host);
  }
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  // Position 0 puts the panel above the splitter that Arrange placed in the same layout.
  if (box) box->insertWidget(0, panel, 1);
  if (Qrbobjedit::TQRBEditorContainer* editors = Editors()) editors->SetGUIDefName(L"GUI_TIMER_LOGIC");
}

// Takes things down in the reverse order of their use. The mixer's editors work on mixer_ and must
// be gone before that controller is released.
TTimerFrm::~TTimerFrm() {
  BeforeDestruction();
  mixerEditors_.reset();
  if (Qrbobjedit::TQRBEditorContainer* editors = Editors()) editors->Clear();
  if (!mixer_) return;
  mixer_->OnGetContext = nullptr;
  // The member is cleared before the release, so that nothing called during it can reach the
  // controller through this frame.
  Qrbobjedit::TEditControllerPropMan* controller = mixer_;
  mixer_ = nullptr;
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Qrbobjedit::TMPCtrlFactory* factory = app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
  Qrbobjedit::IQRBEC_Container* container = controller->GetContainer();
  // The normal way is to give the controller back to the factory together with its container. Only
  // when one of the two is missing is it switched off and deleted here.
  if (factory && container) {
    factory->ReleaseController(container, controller);
  } else {
    controller->SetEditMode(Qrbobjedit::cmOff);
    delete controller;
  }
}

// The timer list is set up first by the shared code, then the mixer part. The two can differ: for
// a fader channel the list can find the mixer's timers, while the mixer part gets no context, as
// it accepts only the mixer itself.
void TTimerFrm::InitFrame() {
  TLogicListFrm::InitFrame();
  if (!mixer_) return;
  auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(LogicListCurrentObject());
  Bo_ns::IBlockObject* context = mixer ? mixer->AsBO() : nullptr;
  if (mixer_->GetEditMode() != Qrbobjedit::cmEdit) mixer_->SetEditMode(Qrbobjedit::cmEdit);
  // A known mixer is not set again, which keeps its selection. A null context is set on each
  // entry, even if the controller already has none.
  if (mixer_->GetContext() != context || !context) mixer_->SetContext(context, true, nullptr);
  if (context) {
    mixer_->SetUndoManager(mixer_->GetContextUndoManager());
    // Selects the mixer's own element when nothing is selected yet, so that an existing selection
    // survives entering the frame again.
    if (mixer_->GetSelectedCount() == 0)
      if (Bo_ns::IQRBEditObject* element = mixer_->FindListObject(context, nullptr, nullptr)) {
        Qrbobjedit::TECGUILockScope lock(*mixer_);
        mixer_->Select(element, true);
      }
  }
  if (mixerEditors_) mixerEditors_->SetActive(mixer_->GetEditMode() == Qrbobjedit::cmEdit);
}

// The mixer's editors are cleared here, the timer editors by the shared code according to the
// shape's exit rule.
void TTimerFrm::ExitFrame() {
  if (mixerEditors_) mixerEditors_->Clear();
  TLogicListFrm::ExitFrame();
}

// ---- registration

void RegisterLogicListFrames() {
  // The frame classes again on every call: a caller may have given a class other frames.
  static bool done = false;
  // Controllers and list pages are registered once per process, since a second call would register
  // the same pages again. The flag is set before the work starts.
  if (!done) {
    done = true;
    (void)Qrbobjedit::RegisterSelectorControllers();
    (void)Qrbobjedit::RegisterSnapshotLogicControllers();
    (void)Qrbobjedit::RegisterLogicListControllers();

    TListPageDef mutes = LogicListPageDef(L"Mute Logics", L"MuteLogics", Qrbobjedit::kCtrlTypeMuteLogic, L"Label");
    mutes.listOnly = true;
    mutes.labelMaxLength = kLogicListLabelLength;
    // The page definition and the frame's shape both carry the context rule. For the pages
    // registered here the two name the same function and have to be changed together.
    mutes.contextOf = &MuteLogicsOf;
    mutes.make = LogicListMake<Qrbobjedit::TEditControllerMuteLogic>();
    RegisterListPage(L"TMuteLogicFrm", std::move(mutes));

    TListPageDef combined =
        LogicListPageDef(L"Combined Logics", L"CombinedLogics", Qrbobjedit::kCtrlTypeCombiLogic, L"Label");
    combined.listOnly = true;
    combined.labelMaxLength = kLogicListLabelLength;
    combined.contextOf = &CombinedLogicsOf;
    combined.make = LogicListMake<Qrbobjedit::TEditControllerCombiLogic>();
    RegisterListPage(L"TCombiLogicFrm", std::move(combined));

    TListPageDef snapshots =
        LogicListPageDef(L"Snapshot Logics", L"SnapshotLogics", Qrbobjedit::kCtrlTypeSnapshotLogic, L"Label");
    // Only these ids get buttons on the page. The names for them come from the shape of the frame.
    snapshots.buttons = {1, 7};
    snapshots.guiDefName = L"GENERIC_GUI_FRAME";
    snapshots.nameField = false;
    snapshots.contextOf = &SnapshotLogicsOf;
    snapshots.make = LogicListMake<Qrbobjedit::TEditControllerSnapshotLogic>();
    RegisterListPage(L"TSnapshotLogicFrm", std::move(snapshots));

    TListPageDef selectors = LogicListPageDef(L"Selectors", L"Selectors", Qrbobjedit::kCtrlTypeSelector, L"Selector");
    selectors.buttons = {1, 7};
    selectors.guiDefName = L"GENERIC_GUI_FRAME";
    selectors.nameField = false;
    selectors.contextOf = &SelectorsOf;
    selectors.make = LogicListMake<Qrbobjedit::TEditControllerSelector>();
    RegisterListPage(L"TMonitorFunctionsFrm", std::move(selectors));

    TListPageDef timers = LogicListPageDef(L"Timers", L"Timers", Qrbobjedit::kCtrlTypeTimer, L"Label");
    // The timer frame's constructor sets the same definition name on its editors again, so a
    // change is needed in both places.
    timers.guiDefName = L"GUI_TIMER_LOGIC";
    timers.nameField = false;
    timers.contextOf = &TimersOf;
    timers.make = LogicListMake<Qrbobjedit::TEditControllerTimer>();
    RegisterListPage(L"TTimerFrm", std::move(timers));
  }
  RegisterFrameClass(L"TMuteLogicFrm", [](QWidget* owner) -> TBaseFrame* { return new TMuteLogicFrm(owner); });
  RegisterFrameClass(L"TCombiLogicFrm", [](QWidget* owner) -> TBaseFrame* { return new TCombiLogicFrm(owner); });
  RegisterFrameClass(L"TSnapshotLogicFrm",
                     [](QWidget* owner) -> TBaseFrame* { return new TSnapshotLogicFrm(owner); });
  RegisterFrameClass(L"TLevelDetectFrm", [](QWidget* owner) -> TBaseFrame* { return new TLevelDetectFrm(owner); });
  RegisterFrameClass(L"TMonitorFunctionsFrm",
                     [](QWidget* owner) -> TBaseFrame* { return new TMonitorFunctionsFrm(owner); });
  RegisterFrameClass(L"TTimerFrm", [](QWidget* owner) -> TBaseFrame* { return new TTimerFrm(owner); });
}

}  // namespace Mixplan
