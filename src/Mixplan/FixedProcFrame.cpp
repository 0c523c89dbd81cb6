/*
 * Arranges three registered list pages (chains, a chain's functions, functions that can be added)
 * into one editing page and links their controllers. The constructor finds the pages by controller
 * kind, paints the icons, lets Arrange move the page widgets into splitters and group boxes, and
 * then sets the callbacks. A selection in the available list becomes the pending insert function
 * of the functions controller, and changes on that side come back as updates of the available
 * list. ChainSelected enables the right-hand group from the chain selection, and ConfigureAction
 * puts the parameter dialog between an undo snapshot and its possible discard.
 */
#include "Mixplan/FixedProcFrame.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/DSPParaFrm.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlDSPPlugins.h"
#include "QRBMPLogic/CtrlFixedProc.h"
#include "QRBMPLogic/CtrlFixedProcFct.h"

namespace Mixplan {

namespace {

// Caption of the undo entry that ConfigureAction saves before it opens the dialog.
constexpr const wchar_t* kSetParameterCaption = L"FixedProc function - set parameter";
constexpr int kDSPIconCount = 32;

// One picture per DSP function icon: a coloured tile with a wave on it, on white (the colour
// the masked copies leave out).
void PaintDSPIcons(TFrameImageList& icons) {
  // Emptied first, so that a second call repaints the list instead of appending to it.
  icons.images.clear();
  for (int i = 0; i < kDSPIconCount; ++i) {
    QPixmap icon(icons.width, icons.height);
    icon.fill(Qt::white);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // Steps of 47 degrees share no factor with 360, so the 32 hues all differ: icon 7 gets 329,
    // icon 8 wraps from 376 to 16.
    const QColor tile = QColor::fromHsv((i * 47) % 360, 150, 190);
    painter.setPen(tile.darker(150));
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 12, 12), 3, 3);
    painter.setPen(QPen(QColor(250, 250, 250), 1.4));
    QPainterPath wave(QPointF(3, 8));
    // The control points shift with i % 3 and i % 4, so the curve's shape repeats after 12 icons
    // while the hue goes on changing. Icon 5 has its control points at heights 5 and 12.
    wave.cubicTo(QPointF(5, 3 + i % 3), QPointF(8, 13 - i % 4), QPointF(12, 7));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave);
    icons.images.push_back(icon);
  }
}

// Adding content to the layout also makes the group its parent, which takes it out of the place it
// had before. With null content the group keeps an empty layout that the caller fills later, as
// Arrange does for GroupBox2.
QGroupBox* FixedProcGroup(QWidget* parent, const char* name, const char* caption, QWidget* content) {
  auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
  group->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(4, 4, 4, 4);
  if (content) layout->addWidget(content);
  return group;
}

// The page's search and name fields are not part of a function list.
void FixedProcListOnly(TListPagesFrm::TPage& page) {
  for (QWidget* field : {static_cast<QWidget*>(page.filter), static_cast<QWidget*>(page.label)})
    if (field) field->hide();
  // The captions are found by the start of their object names, so whatever suffix a page adds to
  // them does not matter.
  for (QLabel* caption : page.widget->findChildren<QLabel*>())
    if (caption->objectName().startsWith(QStringLiteral("FilterCaption")) ||
        caption->objectName().startsWith(QStringLiteral("LabelCaption")))
      caption->hide();
}

// One column takes the width left over and the others fit their contents. Stretching of the last
// section is turned off, as the last column would otherwise grow as well. A page without a tree is
// left alone.
void FixedProcColumns(TListPagesFrm::TPage& page, int stretched) {
  QHeaderView* header = page.tree ? page.tree->header() : nullptr;
  if (!header) return;
  header->setStretchLastSection(false);
  for (int column = 0; column < header->count(); ++column)
    header->setSectionResizeMode(column, column == stretched ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

// Names go to the buttons by position. With three names and two buttons the third name is dropped;
// buttons beyond the list keep the names they have.
void FixedProcButtonNames(TListPagesFrm::TPage& page, std::initializer_list<const char*> names) {
  std::size_t i = 0;
  for (const char* name : names) {
    if (i < page.buttons.size()) page.buttons[i]->setObjectName(QString::fromLatin1(name));
    ++i;
  }
}

}  // namespace

TFixedProcFrm::TFixedProcFrm(QWidget* owner) : TListPagesFrm(owner, L"TFixedProcFrm") {
  setObjectName(QStringLiteral("FixedProcFrm"));
  TPage* chains = PageOfKind(Qrbobjedit::kCtrlTypeFixedProc);
  TPage* used = PageOfKind(Qrbobjedit::kCtrlTypeFixedProcFct);
  TPage* available = PageOfKind(Qrbobjedit::kCtrlTypeDSPPluginsAvail);
  procs_ = chains ? dynamic_cast<Qrbobjedit::TEditControllerFixedProc*>(chains->controller) : nullptr;
  fcts_ = used ? dynamic_cast<Qrbobjedit::TEditControllerFixedProcFct*>(used->controller) : nullptr;
  avail_ = available ? dynamic_cast<Qrbobjedit::TEditControllerDSPPluginsAvail*>(available->controller) : nullptr;
  // Without all three controllers the pages stay as the base class laid them out. GroupBox2 is
  // then still null, which ChainSelected checks before it does anything.
  if (!procs_ || !fcts_ || !avail_) return;
  // The masked list is made from DSPIcons, so the icons have to be painted first.
  PaintDSPIcons(DSPIcons);
  MakeMaskedImageList(DSPIcons, MaskList);
  Arrange();

  // The chains: their selection enables "Edit Fixed Processing".
  procs_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ChainSelected(); };

  // The functions: Configure opens the parameter dialog.
  fcts_->FOnBeginElementAction = [this](Qrbobjedit::TQRBEditControllerBase*, std::uint32_t actionID,
                                        Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    return ConfigureAction(actionID, parameters);
  };
  // This update is skipped while the available list's edit mode is cmOff; the other callbacks
  // below update without that test.
  fcts_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) {
    if (avail_->GetEditMode() != Qrbobjedit::cmOff) avail_->UpdateGUI(true);
  };

  // The available functions: the device's, of the fixed-processing groups; the selected one is
  // the one Insert adds.
  avail_->SetGroupMask(Qrbobjedit::kDSPGroupFixed);
  // The functions controller decides, through CheckInsert, and its answer replaces whatever value
  // allowed came in with.
  avail_->OnCanUsePlugin = [this](const Dspfunctions_ns::TDSPFunction* entry, bool& allowed) {
    allowed = fcts_->CheckInsert(entry);
  };
  // A null element, or one that is no TDSPFunction, passes null on, so an earlier choice does not
  // stay pending once the selection is gone.
  avail_->OnPluginSelected = [this](Bo_ns::IQRBEditObject* element) {
    fcts_->SetInsertFunction(element ? dynamic_cast<Dspfunctions_ns::TDSPFunction*>(element) : nullptr);
  };
  // The function is set again before the insert, so the double-clicked entry is the one inserted
  // even when no selection notice for it came first.
  avail_->OnPluginDblClick = [this](Bo_ns::IQRBEditObject* element) {
    if (auto* entry = element ? dynamic_cast<Dspfunctions_ns::TDSPFunction*>(element) : nullptr)
      fcts_->SetInsertFunction(entry);
    fcts_->InsertPendingFunction();
    avail_->UpdateGUI(true);
  };
  // A function dropped onto the available list leaves its chain.
  avail_->OnDropPlugin = [this](Qrbobjedit::TQRBEditCtrlDragObject*) {
    // The dropped object itself is not looked at: action 7 runs on the functions controller with a
    // null drag object, and only while it is enabled there.
    if (fcts_->IsActionEnabled(7)) fcts_->ExecuteAction(7, nullptr);
    avail_->UpdateGUI(true);
  };
  // A new chain or an edit of it changes which functions may still be added.
  fcts_->OnContextChanged = [this](Qrbobjedit::TQRBEditControllerBase*) { avail_->UpdateGUI(true); };
  fcts_->OnElementChanged = [this](Bo_ns::IBlockObject*, std::uint32_t) { avail_->UpdateGUI(true); };
  // So does every action of either list run from its buttons, menu or keys: the available rows
  // are drawn refused or not afresh, after the acting list has finished its own update.
  auto afterAction = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*, std::uint32_t,
                            std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject*) {
    // Other states are ignored. The frame is the context object of the queued call, so Qt drops
    // the call if the frame is destroyed before it is delivered.
    if (state == Qrbobjedit::eatActionDone)
      QMetaObject::invokeMethod(this, [this] { avail_->UpdateGUI(true); }, Qt::QueuedConnection);
  };
  fcts_->OnNotifyActionState = afterAction;
  procs_->OnNotifyActionState = afterAction;
  // Sets the starting state: as long as no chain is selected, the editing group is disabled.
  ChainSelected();
}

// The controllers are reached through the base class's pages, which still exist while this body
// runs. Clearing these callbacks, which capture this, keeps a selection change or an action begun
// during the teardown from entering a frame that is already half destroyed.
TFixedProcFrm::~TFixedProcFrm() {
  if (procs_) procs_->FOnMultiSelect = nullptr;
  if (fcts_) {
    fcts_->FOnMultiSelect = nullptr;
    fcts_->FOnBeginElementAction = nullptr;
  }
}

// Looks for the page whose controller is the chains controller. The page keeps ownership of the
// returned container; the result is null when no page matches or the page has no editors. The
// const_cast only serves to reach the page accessors, and nothing is changed through it.
Qrbobjedit::TQRBEditorContainer* TFixedProcFrm::Editors() const {
  for (std::size_t i = 0; i < const_cast<TFixedProcFrm*>(this)->PageCount(); ++i) {
    TPage& page = const_cast<TFixedProcFrm*>(this)->Page(i);
    if (page.controller == procs_) return page.editors.get();
  }
  return nullptr;
}

// May run only once the constructor has found all three pages, because the PageOfKind results are
// dereferenced unchecked.
void TFixedProcFrm::Arrange() {
  TPage& chains = *PageOfKind(Qrbobjedit::kCtrlTypeFixedProc);
  TPage& used = *PageOfKind(Qrbobjedit::kCtrlTypeFixedProcFct);
  TPage& available = *PageOfKind(Qrbobjedit::kCtrlTypeDSPPluginsAvail);
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  auto* besides = findChild<QSplitter*>(QStringLiteral("BesidesFixedProcs"));
  // Without the expected layout and splitter the base arrangement stays, and the control pointers
  // of this class remain null.
  if (!box || !besides) return;

  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("FixedProcSides"));
  // replaceWidget hands the old layout item to the caller, who has to delete it. The old splitter
  // itself lives on, since the page widgets are still to be moved out of it.
  delete box->replaceWidget(besides, sides);

  GroupBox1 = FixedProcGroup(sides, "GroupBox1", "Fixed Processings", chains.widget);
  VSTFixedFcts = chains.tree;
  VSTFixedFcts->setObjectName(QStringLiteral("VSTFixedFcts"));
  FixedProcButtonNames(chains, {"Button2", "Button3"});
  if (chains.buttons.size() > 1) {
    Button2 = chains.buttons[0];
    Button3 = chains.buttons[1];
  }
  FixedProcColumns(chains, 1);
  // The popup menu: Add, Remove, then the clipboard.
  PopupMenu1 = chains.popup;
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->clear();
  // Action numbers with the object names their menu entries get, in menu order. The null name
  // marks the separator; the loop tests the name, not the number.
  const std::pair<std::uint32_t, const char*> items[] = {{1, "Add1"}, {7, "Remove1"}, {0, nullptr},
                                                         {5, "Cut1"},  {3, "Copy1"},   {4, "Paste1"}};
  for (const auto& [id, name] : items) {
    if (!name) {
      PopupMenu1->addSeparator();
      continue;
    }
    // The menu takes the binder's own QAction, not a copy, so its text and enabled state are the
    // same wherever it is shown. A number the binder has no action for is left out.
    if (QAction* action = chains.binder ? chains.binder->ActionOf(id) : nullptr) {
      action->setObjectName(QString::fromLatin1(name));
      PopupMenu1->addAction(action);
    }
  }

  auto* right = new QWidget(sides);
  right->setObjectName(QStringLiteral("FixedProcRight"));
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  // The chain's basic properties above its functions.
  if (QScrollArea* host = chains.editors ? chains.editors->GetHostFrame() : nullptr) {
    host->setObjectName(QStringLiteral("PanelFPEditBasics"));
    host->setMinimumHeight(120);
    // Stretch 2 here against 3 for GroupBox2 below: of 500 pixels to share, about 200 go to the
    // properties and 300 to the functions.
    rightLayout->addWidget(host, 2);
    PanelFPEditBasics = host;
  }

  // Made without content, because the splitter that fills it needs the group as its parent.
  GroupBox2 = FixedProcGroup(right, "GroupBox2", "Edit Fixed Processing", nullptr);
  auto* functions = new QSplitter(Qt::Horizontal, GroupBox2);
  functions->setObjectName(QStringLiteral("FixedProcFunctions"));
  GroupBox2->layout()->addWidget(functions);
  GroupBox3 = FixedProcGroup(functions, "GroupBox3", "Selected DSP Functions", used.widget);
  GroupBox4 = FixedProcGroup(functions, "GroupBox4", "Available Functions", available.widget);
  functions->addWidget(GroupBox3);
  functions->addWidget(GroupBox4);
  rightLayout->addWidget(GroupBox2, 3);
  UsedFcts = used.tree;
  UsedFcts->setObjectName(QStringLiteral("UsedFcts"));
  AvailFcts = available.tree;
  AvailFcts->setObjectName(QStringLiteral("AvailFcts"));
  FixedProcButtonNames(used, {"SpeedButton1", "SpeedButton2", "SpeedButton3"});
  // All three pointers are set or none, so with fewer buttons they stay null.
  if (used.buttons.size() > 2) {
    SpeedButton1 = used.buttons[0];
    SpeedButton2 = used.buttons[1];
    SpeedButton3 = used.buttons[2];
  }
  FixedProcListOnly(used);
  FixedProcListOnly(available);
  FixedProcColumns(used, 0);
  FixedProcColumns(available, 0);
  AvailFcts->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  // Both function lists draw their icons from the masked list.
  const auto masked = [this](std::int32_t index) {
    // An index outside the list gives an empty icon: with 32 images, 31 is the last valid one,
    // while -1 and 32 draw nothing. MaskList is read at each call, not copied into the lambda.
    return index >= 0 && static_cast<std::size_t>(index) < MaskList.images.size()
               ? QIcon(MaskList.images[static_cast<std::size_t>(index)])
               : QIcon();
  };
  for (Qrbobjedit::TQRBEditControllerBase* controller : {static_cast<Qrbobjedit::TQRBEditControllerBase*>(fcts_),
                                                         static_cast<Qrbobjedit::TQRBEditControllerBase*>(avail_)})
    if (auto* view = dynamic_cast<Qrbobjedit::TVSTVisualizer*>(controller->GetVisualizer())) view->SetImageList(masked);

  sides->addWidget(GroupBox1);
  sides->addWidget(right);
  sides->setStretchFactor(0, 2);
  sides->setStretchFactor(1, 3);
  // The chains' buttons and source field readable beside each other.
  GroupBox1->setMinimumWidth(chains.widget->minimumSizeHint().width() + 24);
  // QSplitter treats these as proportions when the total differs: 1200 pixels give 440 and 760,
  // 600 give about 220 and 380, as far as the minimum widths allow.
  sides->setSizes({440, 760});
  // Comes last, because a widget still parented to the old splitter would be destroyed with it.
  delete besides;
}

// The base class goes first, so that the enabled state follows from the selection it leaves
// behind.
void TFixedProcFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  ChainSelected();
}

void TFixedProcFrm::ExitFrame() {
  TListPagesFrm::ExitFrame();
  if (Qrbobjedit::TQRBEditorContainer* editors = Editors()) editors->Clear();
}

// The chains list is updated only when the object is a fixed processing, but the editing group is
// brought in line with the selection in either case.
void TFixedProcFrm::SelectObject(Bo_ns::IBlockObject* object) {
  TListPagesFrm::SelectObject(object);
  if (procs_ && object && dynamic_cast<Mpd_ns::IFixedProc*>(object)) procs_->UpdateGUI(true);
  ChainSelected();
}

// Only the first selected element counts, so the group stays enabled when several chains are
// selected. Does nothing until Arrange has made GroupBox2.
void TFixedProcFrm::ChainSelected() {
  if (!GroupBox2 || !procs_) return;
  Bo_ns::IQRBEditObject* first = procs_->GetFirstSelected();
  SetControlsEnabled(GroupBox2, first && dynamic_cast<Mpd_ns::IFixedProc*>(first));
}

bool TFixedProcFrm::ConfigureAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  // Other actions pass through untouched. For 101, false stops the action, as happens when there
  // is no source object or the first one is not a fixed processing function.
  if (actionID != 101) return true;
  if (!parameters || parameters->SrcObjects().Count() == 0) return false;
  Bo_ns::IQRBEditObject* element = parameters->SrcObjects().GetItem(0).TryGetEditObject();
  auto* function = element ? dynamic_cast<Mpd_ns::IFixedProcFct*>(element) : nullptr;
  Mpd_ns::IMPObject* object = function ? function->AsMPO() : nullptr;
  if (!object) return false;
  Mpd_ns::IMPProject* project = object->GetProject();
  Bo_ns::TUndoManager* undo = project ? project->GetUndoManager() : nullptr;
  // Saved before the dialog opens, so that the undo entry holds the function as it was before any
  // parameter was changed.
  if (undo) undo->SaveObject(object->AsBO(), kSetParameterCaption, std::wstring(), std::wstring());
  int result = 2;
  {
    // The inner block destroys the dialog before the undo entries are dealt with.
    TDSPParaFrm dialog(window(), function);
    result = RunDSPParaFrm(dialog);
  }
  // Only 1 accepts. The saved entries then stay for the action that goes on; every other result
  // falls through to the discard.
  if (result == 1) return true;
  // Stopped: what this action saved (the function, and what the controller saved at its begin)
  // leaves no step behind.
  if (undo) {
    undo->DiscardSaved();
    undo->DiscardSaved();
  }
  return false;
}

// The name has to match the one the constructor passes to its base and the one in the
// CLSID_TFixedProc row of the frame table, as it is the only link between them.
void RegisterFixedProcFrame() {
  RegisterFrameClass(L"TFixedProcFrm", [](QWidget* owner) -> TBaseFrame* { return new TFixedProcFrm(owner); });
}

}  // namespace Mixplan
