/*
 * Shows a controller's element list as rows of a string tree and carries what the user does there
 * back to the controller. DoClearView lets the rows' elements go when an update begins, and
 * DoEndUpdateView refills them through InitTreeNode, which caches texts, images, colours and
 * states for the painting code. Input arrives through a hook object and the tree's callbacks, and
 * cells are painted by a delegate. Rows and controller meet through the flat index in ListIndex,
 * -1 for a row without an element. settingTree_ and the update depth keep the visualizer's own
 * changes from being reported as the user's.
 */
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <QCursor>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QStringList>

#include "Components/Controls/QRBObjectEditor/EditControllerOLEDragDrop.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/VSTInplaceEdit.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "Components/Controls/QRBVisualizers/CellChoiceEditLink.h"
#include "Components/Controls/QRBVisualizers/ElementCanvas.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/Controls/VTControls/VTEditors.h"
#include "QRBData/ObjectTag.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

using VTControls::PVirtualNode;
using VTControls::TVTFilterableStringTree;

// Puts the row back to showing nothing. ListIndex -1 is what the handlers test before they turn
// the index into an unsigned one for the controller.
void TVSTVisualizer::TTreeNodeData::Reset() {
  Flags = 0;
  Element = Bo_ns::TListObject();
  ListIndex = -1;
  Columns.clear();
  ChildList = nullptr;
  Enabled = true;
}

// What the tree tells by Qt's means (its selection, expansion, focus, mouse and keys) reaches
// the visualizer through this object, which lives exactly as long as the hooks.
class TVSTVisualizer::THook : public QObject {
 public:
  // The visualizer owns the hook through hook_, so the plain back pointer stays valid for the
  // hook's whole life.
  explicit THook(TVSTVisualizer* owner) : owner_(owner) {}

  // Presses, releases, double clicks, focus and keys are watched and then left to the tree; moves
  // with the left button and the drag events are consumed by returning true, so the tree's own
  // drag and drop code does not act on them as well.
  bool eventFilter(QObject* watched, QEvent* event) override {
    TVTFilterableStringTree* tree = owner_->tree_;
    if (!tree) return false;
    if (watched == tree->viewport()) {
      switch (event->type()) {
        case QEvent::MouseButtonPress:
          owner_->OnTreeMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
          break;
        case QEvent::MouseButtonRelease:
          // A release before the drag distance was reached ends the chance of a drag, so a later
          // move cannot start one from an old press point.
          owner_->pressed_ = false;
          break;
        case QEvent::MouseButtonDblClick:
          owner_->OnTreeDblClick(static_cast<QMouseEvent*>(event)->position().toPoint());
          break;
        case QEvent::MouseMove: {
          auto* mouse = static_cast<QMouseEvent*>(event);
          if (!(mouse->buttons() & Qt::LeftButton)) break;
          // A move with the button held starts a drag or does nothing: no selecting by
          // dragging over rows.
          owner_->OnTreeMouseMove(mouse->position().toPoint(), mouse->buttons());
          return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
          auto* drag = static_cast<QDragMoveEvent*>(event);
          // Qt derives the enter event from the move event, which is why one cast serves both
          // cases; only the state handed on differs.
          const bool accepted =
              owner_->OnTreeDragOver(drag, event->type() == QEvent::DragEnter ? eds_Enter : eds_Move);
          if (accepted) drag->acceptProposedAction();
          else drag->ignore();
          return true;
        }
        // A leave event has no position and no data, so a null event is passed and OnTreeDragOver
        // has to work without one.
        case QEvent::DragLeave:
          owner_->OnTreeDragOver(nullptr, eds_Leave);
          return true;
        case QEvent::Drop:
          owner_->OnTreeDragDrop(static_cast<QDropEvent*>(event));
          return true;
        default:
          break;
      }
    } else if (watched == tree) {
      // Qt sends focus and keys to the tree itself and the mouse and drags to its viewport, hence
      // the filter on both widgets.
      if (event->type() == QEvent::FocusIn) owner_->OnTreeEnter();
      else if (event->type() == QEvent::KeyPress)
        owner_->OnTreeKeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    return false;
  }

 private:
  TVSTVisualizer* owner_;
};

// A null tree is accepted: nothing is hooked then, and the methods that need the tree test tree_
// first. nodeData_ is created before HookTree, because the OnFreeNode callback set there uses it.
TVSTVisualizer::TVSTVisualizer(TQRBEditControllerBase* controller, TVTFilterableStringTree* tree)
    : TVisualizerBase(controller),
      tree_(tree),
      nodeData_(std::make_unique<TVSTNodeDataContainer<TTreeNodeData>>(tree)) {
  InstallCellChoiceEditLink();
  if (!tree) return;
  // Leaving the tree cancels an edit; a drag never selects rows; drags are the visualizer's
  // own (pressing on a selected row keeps the selection for a drag of all its rows).
  tree->SetAutoAcceptEditChange(false);
  tree->setDragEnabled(true);
  tree->setAcceptDrops(true);
  tree->viewport()->setAcceptDrops(true);
  tree->setDragDropMode(QAbstractItemView::DragDrop);
  // The rows are the controller's: the tree starts with none.
  tree->SetChildCount(tree->RootNode(), 0);
  HookTree();
}

// Inside a destructor the call resolves to this class's own ReleaseController, while its members
// still exist. If the controller was released earlier, tree_ is already null and the tree part is
// not repeated.
TVSTVisualizer::~TVSTVisualizer() { ReleaseController(); }

// Ties the tree to this visualizer. Signal connections use hook_ as their context object, so
// deleting the hook cuts them. The selection connection goes to the selection model the tree has
// at this moment, so that model must already be in place.
void TVSTVisualizer::HookTree() {
  TVTFilterableStringTree* tree = tree_;
  hook_ = std::make_unique<THook>(this);
  tree->installEventFilter(hook_.get());
  tree->viewport()->installEventFilter(hook_.get());
  QObject::connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, hook_.get(),
                   [this] { OnTreeChange(); });
  QObject::connect(tree, &QTreeView::expanded, hook_.get(), [this](const QModelIndex& index) {
    if (tree_) OnTreeExpanding(tree_->NodeFromIndex(index));
  });
  QObject::connect(tree, &QTreeView::collapsed, hook_.get(), [this](const QModelIndex& index) {
    if (tree_) OnTreeCollapsed(tree_->NodeFromIndex(index));
  });
  // The callbacks from here on capture this and are not tied to hook_. UnhookTree therefore has to
  // clear each of them by hand; a callback added here needs its line there too.
  tree->OnInitChildren = [this](TVTFilterableStringTree*, PVirtualNode node) { InitChildren(node); };
  tree->OnFreeNode = [this](TVTFilterableStringTree*, PVirtualNode node) { nodeData_->FreeNode(node); };
  tree->OnGetText = [this](TVTFilterableStringTree*, PVirtualNode node, int column,
                           VTControls::TVSTTextType, std::wstring& text) {
    OnTreeGetText(node, column, text);
  };
  tree->OnGetNodeData = [this](TVTFilterableStringTree*, PVirtualNode node, int column, int role,
                               QVariant& data) { OnTreeGetNodeData(node, column, role, data); };
  tree->OnChecked = [this](TVTFilterableStringTree*, PVirtualNode node) { OnTreeChecked(node); };
  tree->OnCreateEditor = [this](TVTFilterableStringTree*, PVirtualNode node, int column,
                                VTControls::IVTEditLinkPtr& link) { OnCreateEditor(node, column, link); };
  tree->OnEditing = [this](TVTFilterableStringTree*, PVirtualNode node, int column, bool& allowed) {
    OnEditing(node, column, allowed);
  };
  tree->OnEditChanged = [this](TVTFilterableStringTree*, PVirtualNode node, int column, QWidget* editor) {
    OnEditChanged(node, column, editor);
  };
  tree->OnEditCancelled = [this](TVTFilterableStringTree*, PVirtualNode node, int column) {
    OnEditChancel(node, column);
  };
  tree->OnEdited = [this](TVTFilterableStringTree*, PVirtualNode node, int column) { OnEdited(node, column); };
  // Connected to the application because the tree's own focus also goes when its editor opens.
  // When no widget has the focus (now is null) a running edit is left open.
  QObject::connect(qApp, &QApplication::focusChanged, hook_.get(), [this](QWidget*, QWidget* now) {
    // The focus went somewhere outside the tree, its editor and the editor's popups (a combo
    // box's list is a window of its own below the editor).
    if (!tree_ || !now) return;
    for (QWidget* up = now; up; up = up->parentWidget())
      if (up == tree_.data()) return;
    OnTreeLostFocus();
  });
  // Qt views do not own their delegates, so the former one is remembered here to be put back, and
  // the new one is deleted in UnhookTree.
  savedDelegate_ = tree->itemDelegate();
  delegate_ = NewCellDelegate();
  tree->setItemDelegate(delegate_);
}

// Undoes HookTree and can be called twice in a row, as ReleaseController does. With keepFreeNode
// the OnFreeNode callback survives, so that rows cleared afterwards can still hand back their node
// data.
void TVSTVisualizer::UnhookTree(bool keepFreeNode) {
  TVTFilterableStringTree* tree = tree_;
  if (!tree) return;
  hook_.reset();  // its connections and filters go with it
  tree->OnInitChildren = nullptr;
  tree->OnGetText = nullptr;
  tree->OnGetNodeData = nullptr;
  tree->OnChecked = nullptr;
  tree->OnCreateEditor = nullptr;
  tree->OnEditing = nullptr;
  tree->OnEditChanged = nullptr;
  tree->OnEditCancelled = nullptr;
  tree->OnEdited = nullptr;
  if (delegate_) {
    // The former delegate goes back before ours is deleted, so the tree does not keep a dangling
    // pointer. If someone has set another delegate since, that one stays.
    if (tree->itemDelegate() == delegate_) tree->setItemDelegate(savedDelegate_.data());
    delete delegate_;
    delegate_ = nullptr;
  }
  if (!keepFreeNode) tree->OnFreeNode = nullptr;
}

// The order matters: the first unhook silences the selection, expansion and text callbacks, the
// clearing then releases the rows' data through the remaining OnFreeNode, and the second unhook
// removes that one too. tree_ is nulled last, which turns later calls into no-ops.
void TVSTVisualizer::ReleaseController() {
  TVisualizerBase::ReleaseController();
  if (!tree_) return;
  UnhookTree(true);
  tree_->BeginUpdate();
  tree_->Clear();
  tree_->EndUpdate();
  UnhookTree(false);
  tree_ = nullptr;
}

// The pointer passes through QWidget before it becomes void, because CreateVSTTreeVisualizer turns
// such a pointer back into a QWidget. With multiple inheritance a cast from another base could
// give a different address.
void* TVSTVisualizer::GetControl() {
  return tree_ ? static_cast<void*>(static_cast<QWidget*>(tree_.data())) : nullptr;
}

QWidget* TVSTVisualizer::ControlWidget() { return tree_.data(); }

void TVSTVisualizer::OnViewOptionsChanged(std::uint32_t newOptions, std::uint32_t oldOptions) {
  TVisualizerBase::OnViewOptionsChanged(newOptions, oldOptions);
  if (!tree_) return;
  // Rows of their own heights are measured one by one.
  const bool uniform = !(newOptions & kViewMeasureItems);
  // With uniform heights Qt measures one row and uses its height for the rest, which is quick but
  // wrong once the controller sizes rows singly. The test avoids a new layout when the option did
  // not change.
  if (tree_->uniformRowHeights() != uniform) {
    tree_->setUniformRowHeights(uniform);
    // The rows are laid out again at the heights they take now.
    tree_->doItemsLayout();
  }
  tree_->viewport()->update();
}

// Rows cache image numbers and not icons, so a new image source needs a repaint but no refill;
// OnTreeGetNodeData asks the function when the icon is wanted.
void TVSTVisualizer::SetImageList(std::function<QIcon(std::int32_t)> images) {
  images_ = std::move(images);
  if (tree_) tree_->viewport()->update();
}

void TVSTVisualizer::UpdateImages() {
  if (GetController() && tree_) tree_->viewport()->update();
}

Bo_ns::IQRBEditObject* TVSTVisualizer::ElementOf(PVirtualNode node) const {
  TTreeNodeData* data = DataOf(node);
  return data ? data->Element.TryGetEditObject() : nullptr;
}

// Gives the list a row belongs to, as GetElementAt expects it: the parent row's element for a
// nested row, the root list object for a top row, or the controller itself where the root has no
// edit object.
Bo_ns::IQRBEditObject* TVSTVisualizer::ParentElementOf(PVirtualNode node) const {
  TQRBEditControllerBase* controller = GetController();
  if (!controller || !tree_) return nullptr;
  if (node->Parent && node->Parent != tree_->RootNode()) return ElementOf(node->Parent);
  Bo_ns::IQRBEditObject* root = controller->GetRootListObject()->TryGetEditObject();
  return root ? root : static_cast<Bo_ns::IQRBEditObject*>(controller);
}

// Counts the steps up to the hidden root, starting at -1: a top row has level 0, its child 1. A
// null node or the root itself gives -1.
int TVSTVisualizer::LevelOf(PVirtualNode node) const {
  int level = -1;
  for (PVirtualNode up = node; up && up != tree_->RootNode(); up = up->Parent) ++level;
  return level;
}

// Visits the existing rows from top to bottom, parents before children, without making children
// not asked for yet. Rows A (with A1 and A2) and B come as A, A1, A2, B, because children are
// stacked in reverse. The visitor must not remove rows: the stack holds plain pointers, and a
// row's children are read after its visit.
void TVSTVisualizer::ForEachMadeNode(const std::function<void(PVirtualNode)>& visit) const {
  if (!tree_) return;
  std::vector<PVirtualNode> pending;
  PVirtualNode root = tree_->RootNode();
  for (auto it = root->Children.rbegin(); it != root->Children.rend(); ++it) pending.push_back(it->get());
  while (!pending.empty()) {
    PVirtualNode node = pending.back();
    pending.pop_back();
    visit(node);
    for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it)
      pending.push_back(it->get());
  }
}

// Finds the row for a flat index, or null if no such row has been made, for instance below a
// parent that was not opened yet. The walk cannot be stopped early, so the test on found keeps the
// first match.
PVirtualNode TVSTVisualizer::NodeOfIndex(std::int32_t flatIndex) const {
  PVirtualNode found = nullptr;
  ForEachMadeNode([&](PVirtualNode node) {
    TTreeNodeData* data = DataOf(node);
    if (!found && data && data->ListIndex == flatIndex) found = node;
  });
  return found;
}

// ---- filling

void TVSTVisualizer::DoClearView(TQRBEditControllerBase*) {
  Qrbinfo_ns::TQRBFI trace(L"TVSTVisualizer::DoClearView");
  if (!tree_) return;
  // The set of open rows is put aside by flat index, for ApplyExpansion to open the same indices
  // in the refill. expanded_ starts empty and is built up again from there.
  savedExpanded_ = expanded_;
  expanded_.clear();
  // At the outermost update the rows drop their elements, which may be replaced before the refill.
  // The rows with their cached texts stay, so that the refill can reuse them.
  if (GetUpdateDepth() == 1)
    ForEachMadeNode([](PVirtualNode node) {
      if (TTreeNodeData* data = DataOf(node)) data->Element = Bo_ns::TListObject();
    });
}

// Lets several rows be selected just when the controller enables action 0x34. It runs at each
// refill and at each mouse press, so the mode is set only if it differs.
void TVSTVisualizer::SyncMultiSelect() {
  TQRBEditControllerBase* controller = GetController();
  if (!controller || !tree_) return;
  const auto mode = controller->IsActionEnabled(0x34) ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection;
  if (tree_->selectionMode() != mode) tree_->setSelectionMode(mode);
}

// Brings the rows in line with the controller after an update: it fits the number of top rows,
// reads each again, filters in tree mode, and then restores the current row and the scroll
// position.
void TVSTVisualizer::DoEndUpdateView(TQRBEditControllerBase*) {
  Qrbinfo_ns::TQRBFI trace(L"TVSTVisualizer::DoEndUpdateView");
  TQRBEditControllerBase* controller = GetController();
  if (!controller || !tree_) return;
  TVTFilterableStringTree* tree = tree_;
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x20006, L"%s, rootnodecount(%u)",
                                           controller->GetName().c_str(),
                                           controller->GetElementCount(controller->GetRootListObject(),
                                                                       false, false));
  ++refills_;
  tree->BeginUpdate();
  {
    // Ends the tree's update also when a controller call in this block throws; otherwise the tree
    // would stay frozen.
    struct Ender {
      TVTFilterableStringTree* tree;
      ~Ender() { tree->EndUpdate(); }
    } ender{tree};
    SyncMultiSelect();
    // Multi-column trees show their selection painted by the visualizer over whole rows,
    // unless the controller keeps the tree's own (option 101).
    paintsSelection_ = tree->HeaderVisible() && tree->ColumnCount() >= 2 &&
                       !controller->GetOptions().Contains(101);
    const bool treeMode = (GetViewOptions() & kViewTree) != 0;
    PVirtualNode root = tree->RootNode();
    // The old count is taken before SetChildCount changes it and tells kept rows from new ones.
    // With 5 rows before and 7 now, rows 0 to 4 are initialised again and rows 5 and 6 for the
    // first time.
    const int had = static_cast<int>(root->Children.size());
    const int count = static_cast<int>(
        controller->GetElementCount(controller->GetRootListObject(), false, false));
    tree->SetChildCount(root, count);
    for (int i = 0; i < count; ++i)
      InitTreeNode(root->Children[i].get(), i < had, true);
    // In tree mode a row's visibility depends on its children, so it is decided in a pass of its
    // own once the rows are filled; a flat list got it from InitTreeNode already.
    if (treeMode) ApplyTreeFilter(nullptr, true);
  }
  // The saved expansion belongs to this refill alone; it is dropped once the rows have been opened
  // from it.
  savedExpanded_.clear();
  PVirtualNode first = nullptr;
  ForEachMadeNode([&](PVirtualNode node) {
    if (!first && tree->IsSelected(node)) first = node;
  });
  if (first) {
    // The current row follows the controller's selection, so keys go on from there.
    if (!tree->IsSelected(tree->FocusedNode())) {
      // Moving the current row may raise a selection change; the flag stops OnTreeChange from
      // sending the controller's own selection back to it.
      settingTree_ = true;
      tree->SetFocusedNode(first);
      settingTree_ = false;
    }
    tree->ScrollIntoView(first, false);
  }
  // Rows of their own heights are measured again: a refill keeps rows whose heights changed.
  if (GetViewOptions() & kViewMeasureItems) tree->doItemsLayout();
  tree->viewport()->update();
  // Called last, when rows, selection and scroll position are settled, so that a listener finds
  // the finished tree.
  if (OnFilled) OnFilled();
}

// Reads one row from the controller into its node data and the tree: cells, check box, selection,
// visibility, children and expansion. With reinitialise the row existed before and is redrawn on
// its own if its cells changed. With recursive its existing children are read again too; new
// children are initialised in either case.
void TVSTVisualizer::InitTreeNode(PVirtualNode node, bool reinitialise, bool recursive) {
  TQRBEditControllerBase* controller = GetController();
  TVTFilterableStringTree* tree = tree_;
  if (!controller || !tree) return;
  // The old contents are copied before InitNodeData touches them, to be compared further down.
  const TTreeNodeData before = reinitialise && DataOf(node) ? *DataOf(node) : TTreeNodeData();
  TTreeNodeData& data = nodeData_->InitNodeData(node, reinitialise);
  const int columns = std::max(1, tree->ColumnCount());
  // A tree without columns still has one cell. It is kept in slot 0, while the controller is asked
  // for column -1; the text, image and painting methods map -1 back to slot 0.
  data.Columns.resize(static_cast<std::size_t>(columns));
  Bo_ns::IQRBEditObject* element = controller->GetElementAt(ParentElementOf(node),
                                                            static_cast<std::uint32_t>(node->Index));
  if (element) data.Element = Bo_ns::TListObject(element);
  data.ListIndex = element ? controller->GetElementIndex(element) : -1;
  for (int c = 0; c < columns; ++c) {
    const std::int32_t column = tree->ColumnCount() == 0 ? -1 : c;
    TTreeNodeData::TColumnData& cell = data.Columns[static_cast<std::size_t>(c)];
    cell.Extra = controller->GetElementExtra(element);
    cell.Text = element ? controller->GetElementText(element, column) : std::wstring();
    // Flag 0x2 marks a row where the text of at least one cell contains a line break. It counts in
    // the comparison that decides about redrawing.
    if (cell.Text.find(L'\n') != std::wstring::npos) data.Flags |= 0x2;
    cell.ImageIndex = element ? controller->GetImageIndex(element, column) : -1;
    cell.ImageFlags = element ? controller->GetImageFlags(element, column) : 0;
    // A cell kept from an earlier filling may still hold the stripes of a former tag, so they go
    // even when there is no tag now.
    cell.TagColors.clear();
    if (Bo_ns::IObjectTag* tag =
            element ? controller->GetTaggedValue(element, column, data.ListIndex) : nullptr) {
      Bo_ns::TObjectTagColors colors;
      tag->GetGroupColors(colors);
      cell.TagColors.assign(colors.begin(), colors.end());
    }
    // State is written only when the controller reports one; OnTreeBeforeCellPaint paints no state
    // background for values outside 0 to 3.
    std::int32_t state = -1;
    if (element && controller->GetElementState(element, column, data.ListIndex, state)) cell.State = state;
  }

  const bool wasInitialised = node->Initialized;
  const int had = static_cast<int>(node->Children.size());
  std::uint32_t childCount = 0;
  // What follows copies the controller's selection into the tree. While the flag is set
  // OnTreeChange ignores the resulting signals, so they do not come back as a user's choice.
  settingTree_ = true;
  const std::int32_t checkType = element ? controller->GetElementCheckType(element) : 0;
  tree->SetCheckType(node, checkType);
  if (checkType != 0) {
    // The controller's states: 0/1 unchecked, 2/3 checked, 4/5 mixed (normal and pressed).
    const std::int32_t state = controller->GetElementCheckState(element);
    tree->SetCheckState(node, state >= 4 ? Qt::PartiallyChecked : state >= 2 ? Qt::Checked : Qt::Unchecked);
  }
  // The level limit ends the nesting. With a maximum of 0 a top row (level 0) still gets its child
  // list, but its children (level 1) do not: their childCount stays 0 and they are left
  // unselected.
  if (element && LevelOf(node) <= controller->GetMaxObjectListLevel()) {
    data.Enabled = controller->IsElementEnabled(element);
    data.ChildList = controller->GetChildList(element, &childCount);
    const bool selected = controller->IsSelected(element);
    if (tree->IsSelected(node) != selected) tree->SetSelected(node, selected);
  } else if (tree->IsSelected(node)) {
    tree->SetSelected(node, false);
  }
  // In a flat list the controller decides for each row by itself. In tree mode this is left to
  // ApplyTreeFilter, which also looks at the rows below.
  if (!(GetViewOptions() & kViewTree))
    tree->SetVisibleNode(node, element && controller->IsElementShown(
                                              element, static_cast<std::uint32_t>(data.ListIndex)));
  settingTree_ = false;

  // Children are made when the tree first asks; made ones follow the list now.
  if (wasInitialised) {
    // Children that exist are matched to the new list. With 3 before and 5 now, rows 3 and 4 are
    // initialised in any case, and rows 0 to 2 are read again only if recursive is set.
    const int count = static_cast<int>(childCount);
    tree->SetChildCount(node, count);
    for (int i = 0; i < count; ++i)
      if (i >= had) InitTreeNode(node->Children[i].get(), false, recursive);
      else if (recursive) InitTreeNode(node->Children[i].get(), true, true);
  } else {
    // The row gets its expand sign without any child being made; the tree calls InitChildren when
    // it needs them.
    tree->SetMayHaveChildren(node, childCount > 0);
  }
  // Comparing old and new contents limits the redrawing to rows whose cells or flags changed;
  // redrawnRows_ counts them.
  if (reinitialise && (before.Columns != data.Columns || before.Flags != data.Flags)) {
    ++redrawnRows_;
    tree->InvalidateNode(node);
  }
  // Comes last, since opening a row needs its ChildList and may make the tree ask for the children
  // at once.
  ApplyExpansion(node);
}

// Opens or closes a row according to the set saved by DoClearView, and acts only during an update:
// a single row refreshed outside one keeps the state the user gave it. The match is by flat index
// and not by element.
void TVSTVisualizer::ApplyExpansion(PVirtualNode node) {
  TTreeNodeData* data = DataOf(node);
  if (!data || !tree_ || GetUpdateDepth() == 0) return;
  const bool wanted = data->ListIndex >= 0 &&
                      savedExpanded_.count(static_cast<std::uint32_t>(data->ListIndex)) > 0;
  if (wanted && data->ChildList && data->ChildList->Count() > 0) {
    // A row that is open already gives no expanded signal, so it is recorded here by hand.
    // Otherwise SetExpanded leads to OnTreeExpanding, which asks the controller and records the
    // row itself.
    if (tree_->IsExpanded(node)) expanded_.insert(static_cast<std::uint32_t>(data->ListIndex));
    else tree_->SetExpanded(node, true);
  } else if (!wanted && tree_->IsExpanded(node)) {
    tree_->SetExpanded(node, false);
  }
}

// Makes a row's children when the tree first asks for them, or when the filter pass has to look
// below the row. It goes one level deep; the children's own children wait for their turn.
void TVSTVisualizer::InitChildren(PVirtualNode node) {
  TTreeNodeData* data = DataOf(node);
  if (!tree_ || !data) return;
  const int count = data->ChildList ? static_cast<int>(data->ChildList->Count()) : 0;
  tree_->SetChildCount(node, count);
  for (int i = 0; i < count; ++i) InitTreeNode(node->Children[i].get(), false, false);
}

// ---- the filter pass of tree mode

bool TVSTVisualizer::ApplyTreeFilter(PVirtualNode parent, bool top) {
  TQRBEditControllerBase* controller = GetController();
  TVTFilterableStringTree* tree = tree_;
  if (!controller || !tree) return false;
  // A null parent stands for the hidden root, as in the call from DoEndUpdateView. The recursive
  // calls pass a row and top as false, so the tree's update is opened and closed once.
  if (!parent) parent = tree->RootNode();
  if (top) tree->BeginUpdate();
  bool any = false;
  for (std::size_t i = 0; i < parent->Children.size(); ++i) {
    PVirtualNode child = parent->Children[i].get();
    TTreeNodeData* data = DataOf(child);
    Bo_ns::IQRBEditObject* element = data ? data->Element.TryGetEditObject() : nullptr;
    // The controller is asked about the row itself first. If it refuses, the rows below are not
    // looked at and the whole branch is hidden.
    bool shown = element && controller->IsElementShown(element, static_cast<std::uint32_t>(data->ListIndex));
    if (shown && data->ChildList && data->ChildList->Count() > 0) {
      // The pass must see the children to judge the parent, so they are made here outside the
      // tree's own request. Marking the node as initialised tells the tree that this has been
      // done.
      if (!child->Initialized) InitChildren(child);
      child->Initialized = true;
      // For a row with children the answer of its children replaces its own: an accepted row with
      // two refused leaves is hidden, and with one accepted leaf it is shown.
      shown = ApplyTreeFilter(child, false);
    }
    tree->SetVisibleNode(child, shown);
    if (shown) {
      // The option is on only while ExpandSelectedPaths asks CanExpandElement, and the small guard
      // turns it off again even if a call throws. Left on, it would also change the answer when
      // the user opens a row.
      controller->SetPassOption(eco_SelectedChildOnly, true);
      struct Clear {
        TQRBEditControllerBase* controller;
        ~Clear() { controller->SetPassOption(eco_SelectedChildOnly, false); }
      } clear{controller};
      ExpandSelectedPaths(child);
    }
    any = any || shown;
  }
  if (top) tree->EndUpdate();
  return any;
}

// Opens the rows of a branch that the controller allows, parents first. A refused row stays as it
// is, but its children are still examined; a row without made children ends the descent.
void TVSTVisualizer::ExpandSelectedPaths(PVirtualNode node) {
  Bo_ns::IQRBEditObject* element = ElementOf(node);
  if (!element || node->Children.empty()) return;
  if (GetController()->CanExpandElement(element) && !tree_->IsExpanded(node)) tree_->SetExpanded(node, true);
  for (auto& child : node->Children) ExpandSelectedPaths(child.get());
}

// ---- refreshing single rows

void TVSTVisualizer::UpdateElements(const TECIndexSet& flatIndices) {
  if (!tree_) return;
  if (flatIndices.empty()) {
    tree_->viewport()->update();
    return;
  }
  // The rows are collected first, because InitTreeNode can add or remove children and must not do
  // so during the walk.
  std::vector<PVirtualNode> nodes;
  ForEachMadeNode([&](PVirtualNode node) {
    TTreeNodeData* data = DataOf(node);
    if (data && data->ListIndex >= 0 && flatIndices.count(static_cast<std::uint32_t>(data->ListIndex)))
      nodes.push_back(node);
  });
  // InitTreeNode counts changed rows, and new children too, on its own. The counter is set afresh
  // so that each requested row counts once: from 10, refreshing 3 rows gives 13.
  const int redrawn = redrawnRows_;
  for (PVirtualNode node : nodes) {
    InitTreeNode(node, true, false);
    tree_->InvalidateNode(node);
  }
  redrawnRows_ = redrawn + static_cast<int>(nodes.size());
}

// An index without a made row is ignored. NodeOfIndex also gives null once the tree is gone, so
// tree_ needs no test of its own.
void TVSTVisualizer::ScrollToElement(std::uint32_t flatIndex) {
  if (PVirtualNode node = NodeOfIndex(static_cast<std::int32_t>(flatIndex))) tree_->ScrollIntoView(node, false);
}

// Counts the made rows that are neither hidden nor filtered out. Whether a parent is open plays no
// part, and children not made yet are missing from the number.
std::uint32_t TVSTVisualizer::DoGetElementCount() {
  std::uint32_t count = 0;
  ForEachMadeNode([&](PVirtualNode node) {
    if (node->Visible && !node->Filtered) ++count;
  });
  return count;
}

// ---- selection

void TVSTVisualizer::SetTreeSelectionToEC() {
  Qrbinfo_ns::TQRBFI trace(L"TVSTVisualizer::SetTreeSelectionToEC");
  TQRBEditControllerBase* controller = GetController();
  if (!tree_ || !controller || GetUpdateDepth() != 0) return;
  TECIndexSet selected;
  TECIndexSet old;
  ForEachMadeNode([&](PVirtualNode node) {
    TTreeNodeData* data = DataOf(node);
    if (data && data->ListIndex >= 0 && tree_->IsSelected(node))
      selected.insert(static_cast<std::uint32_t>(data->ListIndex));
  });
  controller->GetSelectionIndices(old);
  controller->ChangeSelection(selected, old, true);
  NotifySelection(tree_.data());
}

// Answers a selection change made by the user: first rows that may not be selected are taken out,
// then the remaining selection goes to the controller. Changes made by the visualizer itself or
// during an update are ignored.
void TVSTVisualizer::OnTreeChange() {
  Qrbinfo_ns::TQRBFI trace(L"TVSTVisualizer::OnTreeChange");
  TQRBEditControllerBase* controller = GetController();
  if (!tree_ || !controller || settingTree_ || GetUpdateDepth() != 0) return;
  // Rows that show no element of the controller (drop rows) are never selected.
  settingTree_ = true;
  ForEachMadeNode([&](PVirtualNode node) {
    if (tree_->IsSelected(node)) OnTreeAddToSelection(node);
  });
  settingTree_ = false;
  // The controller's followers may rebuild this tree while it reports the selection change.
  QPointer<VTControls::TVTNodeModel> model = tree_->NodeModel();
  if (model) model->HoldRemovedNodes();
  SetTreeSelectionToEC();
  if (model) model->ReleaseRemovedNodes();
}

// Adds nothing, despite its name: it takes the selection from a row whose element the controller
// cannot show and leaves other rows alone.
void TVSTVisualizer::OnTreeAddToSelection(PVirtualNode node) {
  Qrbinfo_ns::TQRBFI trace(L"TVSTVisualizer::OnTreeAddToSelection");
  TQRBEditControllerBase* controller = GetController();
  if (!tree_ || !controller || !node) return;
  if (!controller->CanShowElement(ElementOf(node))) {
    // The former value is put back, not simply false, because OnTreeChange calls this with the
    // flag already set and relies on it for the rows that follow.
    const bool setting = settingTree_;
    settingTree_ = true;
    tree_->SetSelected(node, false);
    settingTree_ = setting;
  }
}

// Passes a click on a check box to the controller as a posted message that carries the new state
// and the row.
void TVSTVisualizer::OnTreeChecked(PVirtualNode node) {
  TQRBEditControllerBase* controller = GetController();
  TTreeNodeData* data = DataOf(node);
  if (!tree_ || !controller || !node || GetUpdateDepth() != 0) return;
  Bo_ns::IQRBEditObject* element = data ? data->Element.TryGetEditObject() : nullptr;
  // The tree's check states: 0 unchecked, 2 checked, 4 mixed; taken before the selection's
  // refill reads the row again.
  const Platform::WParam state = node->CheckState == Qt::Checked ? 2 : node->CheckState == Qt::PartiallyChecked ? 4 : 0;
  // With at most one row selected, a click on the box of another row moves the selection there. A
  // selection of several rows is kept, so that the click does not destroy it.
  if (controller->GetSelectedCount() <= 1 && !tree_->IsSelected(node)) {
    TECGUILockScope lock(*controller);
    controller->ClearSelection(element != nullptr);
    if (element) controller->Select(element, true);
  }
  // lParam names the row whose box was clicked (its index + 1), for lists that set that row.
  const Platform::LParam row = data && data->ListIndex >= 0 ? static_cast<Platform::LParam>(data->ListIndex) + 1 : 0;
  controller->PostECMsg(QRB_WM_EC_VISUALIZER, state, row);
}

// On receiving the focus, tells the controller the first selected element, or null if there is
// none.
void TVSTVisualizer::OnTreeEnter() {
  TQRBEditControllerBase* controller = GetController();
  if (!tree_ || !controller) return;
  PVirtualNode first = nullptr;
  ForEachMadeNode([&](PVirtualNode node) {
    if (!first && tree_->IsSelected(node)) first = node;
  });
  TTreeNodeData* data = DataOf(first);
  controller->ElementEntered(data ? data->Element.TryGetEditObject() : nullptr);
  const std::int32_t firstIndex = data ? data->ListIndex : -1;
  const QPoint at = tree_->viewport()->mapFromGlobal(QCursor::pos());
  TTreeNodeData* hit = DataOf(tree_->NodeFromIndex(tree_->indexAt(at)));
  // The selection is announced only when the row under the mouse is the first selected one. Both
  // sides are -1 when nothing is selected and the mouse is beside the rows, and that counts as a
  // match.
  if ((hit ? hit->ListIndex : -1) == firstIndex) NotifySelection(tree_.data());
}

// Remembers where the press happened, in viewport coordinates. OnTreeMouseMove measures the drag
// distance from there, and TreeStartDrag takes the dragged row and the start point from it.
void TVSTVisualizer::OnTreeMouseDown(const QPoint& point) {
  pressPoint_ = point;
  pressed_ = true;
  // The multiple selection follows the controller's action also between refills.
  SyncMultiSelect();
}

void TVSTVisualizer::OnTreeDblClick(const QPoint& point) {
  Qrbinfo_ns::TQRBFI trace(L"TVSTVisualizer::OnTreeDblClick");
  TQRBEditControllerBase* controller = GetController();
  if (!tree_ || !controller || GetUpdateDepth() != 0) return;
  const QModelIndex hit = tree_->indexAt(point);
  PVirtualNode node = hit.isValid() ? tree_->NodeFromIndex(hit) : nullptr;
  // The position among the siblings is only a fallback for a row without data; normally the flat
  // index replaces it. Beside the rows the index is -1.
  std::int32_t index = node ? node->Index : -1;
  TTreeNodeData* data = DataOf(node);
  if (data) index = data->ListIndex;
  Bo_ns::IQRBEditObject* element = data ? data->Element.TryGetEditObject() : nullptr;
  // A row that is not selected yet becomes the only selected one before the controller acts. A row
  // that is already selected keeps the others selected with it.
  if (data && element && !controller->IsSelected(element) && index >= 0) {
    TECGUILockScope lock(*controller);
    controller->ClearSelection(true);
    controller->SelectByIndex(static_cast<std::uint32_t>(index));
  }
  // Runs after the lock scope has closed, so the selection change is complete. It is also called
  // for a double click beside the rows, with -1 for index and column.
  controller->DoDropProperty(index, hit.isValid() ? hit.column() : -1);
}

void TVSTVisualizer::OnTreeKeyDown(int key) {
  // HandleKeyDown expects Windows key codes. Letters and digits agree with Qt's values, A being 65
  // in both, but Qt's Delete is 0x01000007 and would shrink to 7, and Escape to 0, so these two
  // are translated below.
  std::uint16_t code = static_cast<std::uint16_t>(key & 0xFFFF);
  if (key == Qt::Key_Delete) code = 46;
  else if (key == Qt::Key_Escape) code = 27;
  HandleKeyDown(tree_.data(), code, 0);
}

// ---- expansion

void TVSTVisualizer::OnTreeExpanding(PVirtualNode node) {
  TQRBEditControllerBase* controller = GetController();
  TTreeNodeData* data = DataOf(node);
  if (!controller || !data || !tree_) return;
  const bool allowed = controller->CanExpandElement(data->Element.TryGetEditObject());
  if (data->ListIndex >= 0) {
    if (allowed) expanded_.insert(static_cast<std::uint32_t>(data->ListIndex));
    else expanded_.erase(static_cast<std::uint32_t>(data->ListIndex));
  }
  if (!allowed) tree_->SetExpanded(node, false);
}

void TVSTVisualizer::OnTreeCollapsed(PVirtualNode node) {
  TTreeNodeData* data = DataOf(node);
  if (data && data->ListIndex >= 0) expanded_.erase(static_cast<std::uint32_t>(data->ListIndex));
}

// ---- cells

void TVSTVisualizer::OnTreeGetText(PVirtualNode node, int column, std::wstring& text) {
  TTreeNodeData* data = DataOf(node);
  const std::size_t slot = column < 0 ? 0 : static_cast<std::size_t>(column);
  if (data && slot < data->Columns.size()) text = data->Columns[slot].Text;
}

void TVSTVisualizer::OnTreeGetNodeData(PVirtualNode node, int column, int role, QVariant& value) {
  TTreeNodeData* data = DataOf(node);
  const std::size_t slot = column < 0 ? 0 : static_cast<std::size_t>(column);
  if (!data || slot >= data->Columns.size()) return;
  // A missing image source, a negative number or an empty icon leaves the value unset, so no room
  // is taken for a picture.
  if (role == Qt::DecorationRole) {
    if (!images_) return;
    const std::int32_t image = OnTreeGetImageIndex(node, column);
    const QIcon icon = image >= 0 ? images_(image) : QIcon();
    if (!icon.isNull()) value = icon;
  } else if (role == Qt::ForegroundRole && !data->Enabled && tree_) {
    value = tree_->palette().color(QPalette::Disabled, QPalette::Text);
  }
}

// ---- painting

bool IsLightColor(std::uint32_t color) {
  // The colour holds red in the lowest byte, then green and blue. Weighted brightness above 136
  // counts as light: pure green gives 59 * 255 / 100 = 150 and is light, pure red gives 79 and is
  // dark.
  const std::uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return (31 * r + 59 * g + 10 * b) / 100 > 136;
}

using TVSTCanvas = TPainterElementCanvas;

// The WCAG contrast ratio of two colours, 1 to 21.
static double VSTVisLuminance(const QColor& colour) {
  // Each channel is turned from its stored sRGB value into linear light before weighting, so black
  // gives 0 and white 1.
  auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The order of the colours does not matter, as the lighter one is put on top. White against black
// gives 1.05 / 0.05 = 21, equal colours give 1.
static double VSTVisContrastRatio(const QColor& a, const QColor& b) {
  const double la = VSTVisLuminance(a), lb = VSTVisLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A share of 0 gives the first colour and 1 the second; a channel going from 0.2 to 1.0 with a
// share of 0.35 becomes 0.48. Transparency is not carried over.
static QColor VSTVisMix(const QColor& from, const QColor& to, double share) {
  return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
                          static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
                          static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

// A selected row the controller refuses stands on a pale tint of the focused selection colour
// (on the button face, as any selection, without the focus), so that its grey text reads as
// refused beside the selected rows that are not.
static QColor VSTVisRefusedSelectionBar(const QWidget& tree) {
  const QPalette palette = tree.palette();
  if (!tree.hasFocus()) return palette.color(QPalette::Button);
  return VSTVisMix(palette.color(QPalette::Base), palette.color(QPalette::Active, QPalette::Highlight), 0.35);
}

// The disabled grey, moved towards black on a light bar (white on a dark one) just until it
// reads on the bar; it stays grey.
static QColor VSTVisRefusedSelectionText(const QWidget& tree, const QColor& bar) {
  const QColor grey = tree.palette().color(QPalette::Disabled, QPalette::Text);
  // At a luminance of 0.18 black and white contrast about equally with the bar: 0.23 / 0.05 = 4.6
  // and 1.05 / 0.23 = 4.57. Choosing by this limit therefore lets the far end of the mix reach the
  // 4.5 asked for below.
  const QColor extreme = VSTVisLuminance(bar) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
  // Goes in steps of 5 percent and takes the first colour with enough contrast. Step 0 is the grey
  // itself, which stays unchanged if it already reads.
  for (int step = 0; step <= 20; ++step) {
    const QColor text = VSTVisMix(grey, extreme, step / 20.0);
    if (VSTVisContrastRatio(text, bar) >= 4.5) return text;
  }
  return extreme;
}

// Paints the cells of the visualizer's tree: the backgrounds and stripes first, then the
// style's item (its selection only where the tree paints its own), then, under view option
// 0x4, the controller's text, and after a row's last cell the controller's row decoration.
class TVSTVisualizer::TCellDelegate : public QStyledItemDelegate {
 public:
  TCellDelegate(TVSTVisualizer* owner, QObject* parent) : QStyledItemDelegate(parent), owner_(owner) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TVTFilterableStringTree* tree = owner_->tree_;
    PVirtualNode node = tree && index.isValid() ? tree->NodeFromIndex(index) : nullptr;
    // A row without node data has no cached cells to paint, so it gets Qt's plain painting.
    if (!node || !DataOf(node)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const int column = tree->ColumnCount() == 0 ? -1 : index.column();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    // The text's place is measured while opt still holds its text, because the text is emptied
    // further down when the controller draws it.
    const QRect content = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    painter->save();
    // initStyleOption may already have taken the selected state out of opt, so the question goes
    // to the untouched option. The bar is filled first, and state colours and stripes then lie on
    // top of it.
    if (!DataOf(node)->Enabled && (option.state & QStyle::State_Selected) != 0)
      painter->fillRect(option.rect, VSTVisRefusedSelectionBar(*tree));
    owner_->OnTreeBeforeCellPaint(painter, node, column, option.rect, content);
    painter->restore();
    const bool ownText = (owner_->GetViewOptions() & kViewDrawText) != 0;
    const QString text = opt.text;
    // With an empty text the style still draws background, icon and check box, and the text is not
    // drawn twice.
    if (ownText) opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    if ((option.state & QStyle::State_Selected) && (opt.features & QStyleOptionViewItem::HasCheckIndicator)) {
      // The style draws the tick in the text's colour, on a selected row the selection's, which
      // hardly shows on the box's light ground: the box is drawn again with the plain text colour.
      QStyleOptionViewItem check = opt;
      check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget);
      // The old tick bits are cleared first, since the style reads the box's state from these bits
      // and two at once would contradict each other.
      check.state &= ~(QStyle::State_HasFocus | QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
      check.state |= opt.checkState == Qt::Checked            ? QStyle::State_On
                     : opt.checkState == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                              : QStyle::State_Off;
      check.palette.setColor(QPalette::Text, tree->palette().color(QPalette::Active, QPalette::Text));
      style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, opt.widget);
    }
    if (ownText) {
      painter->save();
      // Beside an image the controller's text starts where the style puts the text.
      const QRect textCell = (opt.features & QStyleOptionViewItem::HasDecoration)
                                 ? QRect(QPoint(content.left(), option.rect.top()), option.rect.bottomRight())
                                 : option.rect;
      // The controller gets the first chance to draw the text. A result of true means it left the
      // work to the default, and the text is drawn here, shortened to the space available.
      if (owner_->OnTreeDrawText(painter, node, column, text.toStdWString(), textCell)) {
        const QString shown = opt.fontMetrics.elidedText(text, opt.textElideMode, content.width());
        style->drawItemText(painter, content, static_cast<int>(opt.displayAlignment), opt.palette, true,
                            shown, QPalette::Text);
      }
      painter->restore();
    }
    // The decoration spans the width of the viewport, so it waits for the last column; earlier it
    // would be covered by the cells that follow.
    if (index.column() == index.model()->columnCount(index.parent()) - 1) {
      painter->save();
      owner_->OnTreeAfterItemPaint(painter, node,
                                   QRect(0, option.rect.top(), tree->viewport()->width(), option.rect.height()));
      painter->restore();
    }
  }

  // The width is the style's, the height comes from OnTreeMeasureItem. With uniform rows Qt uses
  // one such answer for the whole tree.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    TVTFilterableStringTree* tree = owner_->tree_;
    PVirtualNode node = tree && index.isValid() ? tree->NodeFromIndex(index) : nullptr;
    size.setHeight(node ? owner_->OnTreeMeasureItem(node) : kVSTDefaultNodeHeight);
    return size;
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    TVTFilterableStringTree* tree = owner_->tree_;
    PVirtualNode node = tree ? tree->NodeFromIndex(index) : nullptr;
    TTreeNodeData* data = DataOf(node);
    if (!data) return;
    const int column = tree->ColumnCount() == 0 ? -1 : index.column();
    // The text colour is chosen by overwriting, so the later rule wins: the tree's cell colour,
    // then the selection's, then the one readable on stripes, and last the disabled grey.
    QColor text = tree->CellTextColor(node, index.column());
    if (owner_->paintsSelection_ && data->Enabled) {
      // The visualizer paints the selection of the whole row itself.
      const bool selected = (option->state & QStyle::State_Selected) != 0;
      // With these bits gone the style draws neither its bar nor a focus frame over what
      // OnTreeBeforeCellPaint has painted.
      option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
      if (selected) {
        VTControls::TVTAdditionalColors& colors = tree->AdditionalColor();
        text = VTControls::QColorFromColor(tree->hasFocus() ? colors.FocusedSelectionTextColor()
                                                            : colors.UnFocusedSelectionTextColor());
      }
    }
    const QColor stripes = owner_->StripeTextColor(node, column);
    if (stripes.isValid()) text = stripes;
    if (!data->Enabled) text = tree->palette().color(QPalette::Disabled, QPalette::Text);
    // Both roles get the same colour, because the style takes one for plain and the other for
    // selected rows.
    option->palette.setColor(QPalette::Text, text);
    option->palette.setColor(QPalette::HighlightedText, text);
    if (!data->Enabled && (option->state & QStyle::State_Selected) != 0) {
      // The style's selection bar would carry the row like any selected one: the row paints its
      // own pale bar (in paint) and keeps a grey that reads on it.
      option->state &= ~QStyle::State_Selected;
      const QColor refused = VSTVisRefusedSelectionText(*tree, VSTVisRefusedSelectionBar(*tree));
      option->palette.setColor(QPalette::Text, refused);
      option->palette.setColor(QPalette::HighlightedText, refused);
    }
  }

 private:
  TVSTVisualizer* owner_;
};

// The tree is the parent, so the delegate goes with it if the tree dies first; normally UnhookTree
// deletes it earlier.
QAbstractItemDelegate* TVSTVisualizer::NewCellDelegate() { return new TCellDelegate(this, tree_.data()); }

std::int32_t TVSTVisualizer::OnTreeGetImageIndex(PVirtualNode node, int column) {
  TTreeNodeData* data = DataOf(node);
  const std::size_t slot = column < 0 ? 0 : static_cast<std::size_t>(column);
  if (!data || slot >= data->Columns.size()) return -1;
  TTreeNodeData::TColumnData& cell = data->Columns[slot];
  TQRBEditControllerBase* controller = GetController();
  Bo_ns::IQRBEditObject* element = data->Element.TryGetEditObject();
  // Bit 0x1 marks an image that may change without a refill, so it is asked for each time it is
  // needed. The flags are read again as well, which lets the controller end this.
  if ((cell.ImageFlags & 0x1) && controller && element) {
    const std::int32_t asked = tree_ && tree_->ColumnCount() == 0 ? -1 : column;
    cell.ImageIndex = controller->GetImageIndex(element, asked);
    cell.ImageFlags = controller->GetImageFlags(element, asked);
  }
  return cell.ImageIndex;
}

// Paints what lies under a cell's content: the state colour or selection first, then the tag
// stripes over it.
void TVSTVisualizer::OnTreeBeforeCellPaint(QPainter* painter, PVirtualNode node, int column,
                                           const QRect& cellRect, const QRect& contentRect) {
  TTreeNodeData* data = DataOf(node);
  const std::size_t slot = column < 0 ? 0 : static_cast<std::size_t>(column);
  if (!tree_ || !painter || !data || slot >= data->Columns.size()) return;
  const TTreeNodeData::TColumnData& cell = data->Columns[slot];
  // A disabled row is left out, as the delegate has already filled its paler bar.
  const bool fullRow = paintsSelection_ && data->Enabled;
  const bool selected = tree_->IsSelected(node);
  const QPalette palette = tree_->palette();
  // The selection colours: the highlight while the tree has the focus, else the button face.
  const QColor selection = tree_->hasFocus() ? palette.color(QPalette::Active, QPalette::Highlight)
                                             : palette.color(QPalette::Button);
  QColor brush;
  switch (cell.State) {
    case 0: brush = VTControls::QColorFromColor(kStateColor0); break;
    case 1: brush = VTControls::QColorFromColor(kStateColor1); break;
    case 2: brush = VTControls::QColorFromColor(kStateColor2); break;
    case 3: brush = palette.color(QPalette::Disabled, QPalette::Text); break;
    default: break;
  }
  // A state colour fills the whole cell, but gives way to the selection colour on a selected row.
  // Without one, only the selection is painted, over the cell or just its text area.
  if (brush.isValid()) {
    if (selected && fullRow) brush = selection;
    painter->fillRect(cellRect, brush);
  } else if (selected && fullRow) {
    painter->fillRect(tree_->FullRowSelect() ? cellRect : contentRect, selection);
  }
  const int n = static_cast<int>(cell.TagColors.size());
  const int w = cellRect.width();
  const int top = cellRect.top() + 1;
  const int height = cellRect.height() - 2;
  painter->setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < n; ++i) {
    const QColor colour = VTControls::QColorFromColor(cell.TagColors[static_cast<std::size_t>(i)] & 0x00FFFFFF);
    // Both edges are computed from the full width, so rounding leaves no gaps: 3 stripes in 100
    // pixels run from 0 to 33, 33 to 66 and 66 to 100.
    const int x0 = cellRect.left() + w * i / n;
    const int x1 = cellRect.left() + w * (i + 1) / n;
    painter->setPen(colour);
    painter->setBrush(colour);
    // The last stripe rounds off its left edge into the one before.
    if (i == n - 1) painter->drawChord(QRect(x0 - 5, top, 10, height), 90 * 16, 180 * 16);
    painter->fillRect(QRect(x0, top, x1 - x0, height), colour);
  }
}

// An invalid colour means that the cell has no stripes and the caller keeps its own. A single dark
// stripe is enough for white text; the window's text colour needs them all light.
QColor TVSTVisualizer::StripeTextColor(PVirtualNode node, int column) const {
  TTreeNodeData* data = DataOf(node);
  const std::size_t slot = column < 0 ? 0 : static_cast<std::size_t>(column);
  if (!tree_ || !data || slot >= data->Columns.size() || data->Columns[slot].TagColors.empty()) return {};
  const auto& colors = data->Columns[slot].TagColors;
  const bool allLight = std::all_of(colors.begin(), colors.end(),
                                    [](std::uint32_t color) { return IsLightColor(color & 0x00FFFFFF); });
  return allLight ? tree_->palette().color(QPalette::WindowText) : QColor(Qt::white);
}

void TVSTVisualizer::OnTreeAfterItemPaint(QPainter* painter, PVirtualNode node, const QRect& itemRect) {
  TQRBEditControllerBase* controller = GetController();
  TTreeNodeData* data = DataOf(node);
  if (!controller || !data || !painter || !tree_ || data->ListIndex < 0) return;
  // The controller draws in the row's own coordinates, its top at 0.
  painter->translate(0, itemRect.top());
  TVSTCanvas canvas(painter, tree_->palette());
  bool defaultDraw = true;
  // The same controller method draws cells and rows. Column -1 with an empty text stands for the
  // whole row, whereas OnTreeDrawText passes a column from 0 up and the cell's text.
  controller->DrawElement(data->Element.TryGetEditObject(), static_cast<std::uint32_t>(data->ListIndex),
                          &canvas, -1, std::wstring(), ToECRect(itemRect.translated(0, -itemRect.top())),
                          defaultDraw);
  painter->translate(0, -itemRect.top());
}

bool TVSTVisualizer::OnTreeDrawText(QPainter* painter, PVirtualNode node, int column,
                                    const std::wstring& text, const QRect& cellRect) {
  TQRBEditControllerBase* controller = GetController();
  TTreeNodeData* data = DataOf(node);
  // True asks the delegate to draw the text itself, so a row the controller cannot be asked about
  // still shows its cached text.
  if (!controller || !data || !painter || !tree_ || data->ListIndex < 0) return true;
  // In the row's own coordinates, as the row decoration.
  painter->translate(0, cellRect.top());
  TVSTCanvas canvas(painter, tree_->palette());
  bool defaultDraw = true;
  controller->DrawElement(data->Element.TryGetEditObject(), static_cast<std::uint32_t>(data->ListIndex),
                          &canvas, column < 0 ? 0 : column, text,
                          ToECRect(cellRect.translated(0, -cellRect.top())), defaultDraw);
  painter->translate(0, -cellRect.top());
  return defaultDraw;
}

int TVSTVisualizer::OnTreeMeasureItem(PVirtualNode node) {
  // The default height, or more where the tree's font needs it to stay readable.
  // A tree may carry a default height of its own ("DefaultNodeHeight").
  const QVariant own = tree_ ? tree_->property("DefaultNodeHeight") : QVariant();
  // A property value that is missing, zero or negative falls back to the constant. A base of 18
  // with a font 19 high then gives 21, the font's height plus 2.
  const std::int32_t base = own.isValid() && own.toInt() > 0 ? own.toInt() : kVSTDefaultNodeHeight;
  std::int32_t height = tree_ ? std::max(base, tree_->fontMetrics().height() + 2) : base;
  TQRBEditControllerBase* controller = GetController();
  TTreeNodeData* data = DataOf(node);
  if (!(GetViewOptions() & kViewMeasureItems) || !controller || !data || !tree_ || data->ListIndex < 0)
    return height;
  QPainter painter;
  // The canvas needs a painter to measure with; a single pixel image provides one and nothing
  // drawn on it is seen.
  QImage scratch(1, 1, QImage::Format_ARGB32);
  painter.begin(&scratch);
  painter.setFont(tree_->font());
  TVSTCanvas canvas(&painter, tree_->palette());
  // The height goes in as the default and comes back as the controller wants it; a result below 1
  // is raised to 1 on return.
  controller->GetNodeHeight(data->Element.TryGetEditObject(), static_cast<std::uint32_t>(data->ListIndex),
                            &canvas, height);
  // Ended by hand because scratch, declared after painter, is destroyed before it, and a painter
  // must not outlive the device it is still active on.
  painter.end();
  return std::max(1, height);
}

// ---- in-place editing

namespace {

// A controller supports editing when it also implements the in-place interface. For others this
// gives null, and OnEditing then refuses the edit.
IVSTInplaceEdit* InplaceEditOf(TQRBEditControllerBase* controller) {
  return controller ? dynamic_cast<IVSTInplaceEdit*>(controller) : nullptr;
}

}  // namespace

void TVSTVisualizer::OnCreateEditor(PVirtualNode node, int column, VTControls::IVTEditLinkPtr& editLink) {
  TQRBEditControllerBase* controller = GetController();
  IVSTInplaceEdit* inplace = InplaceEditOf(controller);
  // The rows let go of their elements while the edit's lock is open.
  Bo_ns::IQRBEditObject* element = node == editNode_ ? editElement_ : ElementOf(node);
  if (!inplace || !element || !tree_) return;
  // The edited element is the only one selected.
  controller->ClearSelection(true);
  controller->Select(element, true);
  inplace->CreateEditor(tree_.data(), element, column, editLink);
  // If the controller supplies no editor of its own, a plain line edit is used.
  if (!editLink) editLink = VTControls::TCustomEditLink::Create(new QLineEdit());
}

// Decides whether an edit may start and, if so, holds a GUI lock for as long as it runs, so that a
// refill cannot replace the row under the editor. EditEnded releases the lock.
void TVSTVisualizer::OnEditing(PVirtualNode node, int column, bool& allowed) {
  Qrbinfo_ns::TQRBFI trace(L"TVSTVisualizer::OnEditing");
  TQRBEditControllerBase* controller = GetController();
  IVSTInplaceEdit* inplace = InplaceEditOf(controller);
  if (!inplace || !tree_) {
    allowed = false;
    return;
  }
  if (GetUpdateDepth() != 0) {
    // A lock that an unfinished edit left is let go; a lock someone else holds stays theirs.
    if (editLocks_ > 0) {
      --editLocks_;
      controller->UnlockGUI();
    }
    allowed = false;
    return;
  }
  Bo_ns::IQRBEditObject* element = ElementOf(node);
  if (!element) {
    allowed = false;
    return;
  }
  // Row and element are remembered before the lock is taken, since the lock makes the rows drop
  // their elements. OnCreateEditor and OnEditChanged use the remembered pair for this row.
  editNode_ = node;
  editElement_ = element;
  controller->LockGUI();
  // Counts the locks taken for edits, so that this class gives back its own and leaves those of
  // others alone.
  ++editLocks_;
  try {
    inplace->Editing(tree_.data(), element, column, allowed);
  } catch (...) {
    // An exception counts as a refusal, so the lock is released below instead of staying open.
    allowed = false;
  }
  // A refused edit has no end callback to wait for, so its lock is given back at once.
  if (!allowed && editLocks_ > 0) {
    --editLocks_;
    controller->UnlockGUI();
  }
}

void TVSTVisualizer::OnEditChanged(PVirtualNode node, int column, QWidget* editor) {
  IVSTInplaceEdit* inplace = InplaceEditOf(GetController());
  Bo_ns::IQRBEditObject* element = node == editNode_ ? editElement_ : ElementOf(node);
  if (!inplace || !element || !tree_) return;
  // Exceptions from the controller are logged and stop here, because this runs inside an event of
  // the editor and Qt does not support exceptions passing through its event handling.
  try {
    inplace->EditChanged(tree_.data(), element, column, editor);
  } catch (...) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x20002, L"TVSTVisualizer::OnEditChanged - Unknown Exception!");
  }
}

// Shared end of accepted and cancelled edits. The remembered pair is cleared and the count lowered
// before unlocking, because UnlockGUI can refill the tree and lead back into this class.
void TVSTVisualizer::EditEnded() {
  editNode_ = nullptr;
  editElement_ = nullptr;
  TQRBEditControllerBase* controller = GetController();
  if (!controller || editLocks_ <= 0) return;
  --editLocks_;
  controller->UnlockGUI();
}

void TVSTVisualizer::OnEditChancel(PVirtualNode, int) {
  Qrbinfo_ns::TQRBFI trace(L"TVSTVisualizer::OnEditChancel");
  EditEnded();
}

void TVSTVisualizer::OnEdited(PVirtualNode, int) {
  Qrbinfo_ns::TQRBFI trace(L"TVSTVisualizer::OnEdited");
  EditEnded();
}

// Ends a running edit when the focus goes elsewhere. The constructor turned automatic acceptance
// off, so the edit is cancelled unless that setting was changed since.
void TVSTVisualizer::OnTreeLostFocus() {
  if (!tree_ || !tree_->IsEditing()) return;
  if (tree_->AutoAcceptEditChange()) tree_->EndEditNode();
  else tree_->CancelEditNode();
}

// ---- drag and drop

namespace {

std::wstring NameOf(TQRBEditControllerBase* controller) {
  return controller ? controller->GetName() : std::wstring(L"NO-EC");
}

unsigned AddressOf(const void* pointer) {
  // Keeps the low 32 bits, enough for a log line; the result must not be turned back into a
  // pointer.
  return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Only Shift and Ctrl are translated; other modifiers are dropped.
std::uint32_t ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  std::uint32_t state = 0;
  if (modifiers & Qt::ShiftModifier) state |= ess_Shift;
  if (modifiers & Qt::ControlModifier) state |= ess_Ctrl;
  return state;
}

// The numbers are the OLE drop effects for copy, move and link; 0 means none.
std::uint32_t EffectOf(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction: return 1;
    case Qt::MoveAction: return 2;
    case Qt::LinkAction: return 4;
    default: return 0;
  }
}

}  // namespace

// Asks the controller whether a drag from this row may start, using a drag object filled on trial.
// An unselected row is added to it, since the selection alone would not contain the row under the
// mouse.
bool TVSTVisualizer::OnTreeDragAllowed(PVirtualNode node, int column) {
  TQRBEditControllerBase* controller = GetController();
  bool allowed = false;
  TQRBEditCtrlDragObject* drag = nullptr;
  if (controller && tree_) {
    drag = controller->GetDragObject(tree_.data(), 54, true, true);
    TTreeNodeData* data = DataOf(node);
    Bo_ns::IQRBEditObject* element = data ? data->Element.TryGetEditObject() : nullptr;
    if (drag && element && !tree_->IsSelected(node)) {
      // The unselected row is dragged alone unless rows are selected several at a time.
      if (!controller->IsActionEnabled(0x34)) drag->ClearSrcObjects();
      const bool owned = controller->GetOptions().Contains(eco_OwnedObjects);
      drag->AddSrcObject(element, owned,
                         data->ListIndex >= 0
                             ? controller->GetListObjectAt(static_cast<std::uint32_t>(data->ListIndex), nullptr)
                             : nullptr);
    }
    allowed = drag && controller->IsActionEnabled(54, drag);
    // The trial contents are removed again; TreeStartDrag gets the real drag object from
    // OnDragStart.
    if (drag) drag->Reset();
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x20006, L"VSTVIZ(%s)::OnTreeDragAllowed - Node %d Column %d Allowed = %d, DragObject(0x%08x)",
      NameOf(controller).c_str(), node ? node->Index : -1, column, allowed ? 1 : 0, AddressOf(drag));
  return allowed;
}

TQRBEditCtrlDragObject* TVSTVisualizer::TreeStartDrag() {
  TQRBEditControllerBase* controller = GetController();
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x20006, L"VSTVIZ(%s)::TreeStartDrag ...", NameOf(controller).c_str());
  if (!controller || !tree_) return nullptr;
  // The controller must know the tree's present selection before OnDragStart builds the drag
  // object.
  SetTreeSelectionToEC();
  TQRBEditCtrlDragObject* drag = controller->OnDragStart();
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x20006, L"VSTVIZ(%s)::TreeStartDrag DragObject(0x%08x) done",
                                           NameOf(controller).c_str(), AddressOf(drag));
  if (!drag) return nullptr;
  // The start is where the button went down, not where the drag distance was reached;
  // OnTreeDragDrop measures the drop's distance from it.
  drag->StartPoint = TDragPoint{pressPoint_.x(), pressPoint_.y()};
  const QModelIndex hit = tree_->indexAt(pressPoint_);
  PVirtualNode node = hit.isValid() ? tree_->NodeFromIndex(hit) : nullptr;
  Bo_ns::IQRBEditObject* element = ElementOf(node);
  std::int32_t flat = -1, index = -1, level = 0;
  // The source position is filled only if the controller knows the element; otherwise SourcePos
  // stays as OnDragStart left it.
  if (element && controller->GetElementInfo(element, &flat, &index, &level))
    drag->SourcePos = TDragSourcePos{hit.column(), flat, index, level};
  return drag;
}

void TVSTVisualizer::OnTreeMouseMove(const QPoint& point, Qt::MouseButtons buttons) {
  if (!pressed_ || dragging_ || !tree_ || !(buttons & Qt::LeftButton)) return;
  // The distance is the sum of both axes: a move by 6 and 5 makes 11 and passes a limit of 10.
  if ((point - pressPoint_).manhattanLength() < QApplication::startDragDistance()) return;
  // Cleared before asking, so a press gets one attempt: after a refusal, further moves do not ask
  // the controller again.
  pressed_ = false;
  const QModelIndex hit = tree_->indexAt(pressPoint_);
  PVirtualNode node = hit.isValid() ? tree_->NodeFromIndex(hit) : nullptr;
  if (!node || !OnTreeDragAllowed(node, hit.column())) return;
  TQRBEditCtrlDragObject* drag = TreeStartDrag();
  if (!drag) return;
  dragging_ = true;
  // The tree may be destroyed while Execute runs. The guarded pointer is then null, and the end of
  // the drag is not reported from here.
  QPointer<TVTFilterableStringTree> tree = tree_;
  TQRBDragManager::Instance().Execute(drag, tree_.data());
  dragging_ = false;
  if (tree) TreeDragEnded(nullptr);
}

// Tells whether a drop would be accepted at this place. A drag of the program's own goes to
// QueryDropHandler with its target filled in; foreign data goes to the controller's OLE interface,
// if it has one.
bool TVSTVisualizer::OnTreeDragOver(QDragMoveEvent* event, std::uint8_t dragState) {
  TQRBEditControllerBase* controller = GetController();
  if (!controller || !tree_) return false;
  // A leave carries no data: it ends the hover of the controller's own drag, when one runs.
  TQRBEditCtrlDragObject* drag =
      event ? TQRBDragManager::Instance().DragMoved(event) : controller->GetOwnDragObject();
  if (dragState == eds_Leave && drag && !TQRBDragManager::Instance().IsRegistered(drag)) drag = nullptr;
  if (drag) {
    drag->DragState = dragState;
    const QPoint point = event ? event->position().toPoint() : QPoint(-1, -1);
    const QModelIndex hit = event ? tree_->indexAt(point) : QModelIndex();
    PVirtualNode node = hit.isValid() ? tree_->NodeFromIndex(hit) : nullptr;
    TTreeNodeData* data = DataOf(node);
    const std::int32_t target = data ? data->ListIndex : -1;
    // The hit objects are rebuilt only when the target row changes or the drag leaves, so moving
    // about within one row does not fill them again. On leaving they are emptied and none is
    // added.
    if (target != drag->TargetIndex || (dragState == eds_Leave && !node)) {
      drag->ClearHitObjects();
      Bo_ns::IQRBEditObject* element = data ? data->Element.TryGetEditObject() : nullptr;
      if (element && dragState != eds_Leave) {
        const bool owned = controller->GetOptions().Contains(eco_OwnedObjects);
        drag->SetFlags(edo_OwnedHitObjects, owned);
        drag->AddHitObject(element, owned, data->ListIndex,
                           controller->GetListObjectAt(static_cast<std::uint32_t>(data->ListIndex), nullptr));
      }
    }
    drag->TargetIndex = target;
    drag->TargetColumn = hit.isValid() ? hit.column() : -1;
    controller->QueryDropHandler(drag);
    return drag->Accept;
  }
  if (!event) return false;
  auto* ole = dynamic_cast<IEditControllerOLEDragDrop*>(controller);
  if (!ole || !event->mimeData()) return false;
  std::uint32_t effect = EffectOf(event->proposedAction());
  const QPoint point = event->position().toPoint();
  // A result of 0 means success in OLE, so it counts as accepted here.
  return ole->CanDrop(event->mimeData(), ShiftStateOf(event->modifiers()), point.x(), point.y(), effect) == 0;
}

void TVSTVisualizer::OnTreeDragDrop(QDropEvent* event) {
  TQRBEditControllerBase* controller = GetController();
  if (!controller || !tree_ || !event) return;
  TQRBEditCtrlDragObject* drag = TQRBDragManager::Instance().FromMimeData(event->mimeData());
  const QPoint point = event->position().toPoint();
  const int threshold = QApplication::startDragDistance();
  // A drop of the program's own drag counts only if it lies more than the threshold from the start
  // on one axis. With 10, an offset of 8 and 8 does nothing, while 11 and 0 is carried out. The
  // branch for foreign data is not taken for a drop that is too near.
  if (drag && (std::abs(point.x() - drag->StartPoint.x) > threshold ||
               std::abs(point.y() - drag->StartPoint.y) > threshold)) {
    const QModelIndex hit = tree_->indexAt(point);
    PVirtualNode node = hit.isValid() ? tree_->NodeFromIndex(hit) : nullptr;
    TTreeNodeData* data = DataOf(node);
    drag->TargetIndex = data ? data->ListIndex : -1;
    drag->TargetColumn = hit.isValid() ? hit.column() : -1;
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x20006, L"%s Node %d Column %d, DragDrop-cord-x/y(%i/%i) DragPos-x/y(%i/%i)",
        L"TVSTVisualizer::OnTreeDragDrop", drag->TargetIndex, drag->TargetColumn, point.x(), point.y(),
        drag->StartPoint.x, drag->StartPoint.y);
    event->acceptProposedAction();
    // A drop beside the rows passes 0 for both positions, the same as the first row; TargetIndex,
    // set to -1 above, tells the two apart.
    controller->DoDragDrop(drag, data ? data->ListIndex : 0, node ? node->Index : 0);
  } else if (!drag && event->mimeData()) {
    if (auto* ole = dynamic_cast<IEditControllerOLEDragDrop*>(controller)) {
      std::uint32_t effect = EffectOf(event->proposedAction());
      ole->Drop(event->mimeData(), ShiftStateOf(event->modifiers()), point.x(), point.y(), effect);
      event->acceptProposedAction();
    }
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x20006, L"VSTVIZ(%s)::TreeDragDroped. DragObject(0x%08x)",
                                           NameOf(controller).c_str(), AddressOf(drag));
}

void TVSTVisualizer::TreeDragEnded(void* target) {
  TQRBEditControllerBase* controller = GetController();
  if (!controller) return;
  // Fetched before DoEndDrag and afterwards used only for its address in the log, so it does not
  // matter whether the object still exists then.
  TQRBEditCtrlDragObject* drag = controller->GetOwnDragObject();
  controller->DoEndDrag(target);
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x20006, L"VSTVIZ(%s)::TreeDragEnded. DragObject(0x%08x)",
                                           NameOf(controller).c_str(), AddressOf(drag));
}

// ---- columns

void TVSTVisualizer::SetTreeColumns(TVTFilterableStringTree* tree,
                                    const TColumnDescriptor* descriptors, std::int32_t count) {
  if (!tree) return;
  QStringList titles;
  for (std::int32_t i = 0; i < count; ++i) titles << QString::fromStdWString(descriptors[i].caption);
  tree->SetColumns(titles);
  tree->SetHeaderVisible(count > 0);
  QHeaderView* header = tree->header();
  for (std::int32_t i = 0; i < count; ++i) {
    // The sections exist only after SetColumns, so modes and widths are set in this second loop. A
    // fixed section cannot be dragged by the user, but resizeSection still sets its width.
    header->setSectionResizeMode(i, descriptors[i].options & kColumnFixed ? QHeaderView::Fixed
                                                                          : QHeaderView::Interactive);
    header->setSectionHidden(i, (descriptors[i].options & kColumnHidden) != 0);
    header->resizeSection(i, descriptors[i].width);
  }
  // The header's own height for its font.
  if (count > 0) header->setFixedHeight(header->sizeHint().height());
}

// ---- the factory's entry

namespace {

IVisualizer* CreateVSTTreeVisualizer(TQRBEditControllerBase* controller, void* control) {
  // The control must have been turned into void from a QWidget pointer, as GetControl does it. The
  // checked cast at the end gives null for any other kind of widget, and no visualizer is made.
  auto* tree = qobject_cast<TVTFilterableStringTree*>(static_cast<QObject*>(static_cast<QWidget*>(control)));
  return tree ? new TVSTVisualizer(controller, tree) : nullptr;
}

}  // namespace

// Until this has been called the factory does not know this creator; it must run before a
// visualizer for such a tree is requested.
void RegisterTreeVisualizer() { RegisterVisualizerCreator(&CreateVSTTreeVisualizer); }

}  // namespace Qrbobjedit
