#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"

#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QStringList>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "QRBData/ObjectTag.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

using VTControls::PVirtualNode;
using VTControls::TVTFilterableStringTree;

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
  explicit THook(TVSTVisualizer* owner) : owner_(owner) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    TVTFilterableStringTree* tree = owner_->tree_;
    if (!tree) return false;
    if (watched == tree->viewport()) {
      if (event->type() == QEvent::MouseButtonPress)
        owner_->OnTreeMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
      else if (event->type() == QEvent::MouseButtonDblClick)
        owner_->OnTreeDblClick(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (watched == tree) {
      if (event->type() == QEvent::FocusIn) owner_->OnTreeEnter();
      else if (event->type() == QEvent::KeyPress)
        owner_->OnTreeKeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    return false;
  }

 private:
  TVSTVisualizer* owner_;
};

TVSTVisualizer::TVSTVisualizer(TQRBEditControllerBase* controller, TVTFilterableStringTree* tree)
    : TVisualizerBase(controller),
      tree_(tree),
      nodeData_(std::make_unique<TVSTNodeDataContainer<TTreeNodeData>>(tree)) {
  if (!tree) return;
  // The rows are the controller's: the tree starts with none.
  tree->SetChildCount(tree->RootNode(), 0);
  HookTree();
}

TVSTVisualizer::~TVSTVisualizer() { ReleaseController(); }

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
  tree->OnInitChildren = [this](TVTFilterableStringTree*, PVirtualNode node) { InitChildren(node); };
  tree->OnFreeNode = [this](TVTFilterableStringTree*, PVirtualNode node) { nodeData_->FreeNode(node); };
  tree->OnGetText = [this](TVTFilterableStringTree*, PVirtualNode node, int column,
                           VTControls::TVSTTextType, std::wstring& text) {
    OnTreeGetText(node, column, text);
  };
  tree->OnGetNodeData = [this](TVTFilterableStringTree*, PVirtualNode node, int column, int role,
                               QVariant& data) { OnTreeGetNodeData(node, column, role, data); };
}

void TVSTVisualizer::UnhookTree(bool keepFreeNode) {
  TVTFilterableStringTree* tree = tree_;
  if (!tree) return;
  hook_.reset();  // its connections and filters go with it
  tree->OnInitChildren = nullptr;
  tree->OnGetText = nullptr;
  tree->OnGetNodeData = nullptr;
  if (!keepFreeNode) tree->OnFreeNode = nullptr;
}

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

void* TVSTVisualizer::GetControl() {
  return tree_ ? static_cast<void*>(static_cast<QWidget*>(tree_.data())) : nullptr;
}

QWidget* TVSTVisualizer::ControlWidget() { return tree_.data(); }

void TVSTVisualizer::OnViewOptionsChanged(std::uint32_t newOptions, std::uint32_t oldOptions) {
  TVisualizerBase::OnViewOptionsChanged(newOptions, oldOptions);
}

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

Bo_ns::IQRBEditObject* TVSTVisualizer::ParentElementOf(PVirtualNode node) const {
  TQRBEditControllerBase* controller = GetController();
  if (!controller || !tree_) return nullptr;
  if (node->Parent && node->Parent != tree_->RootNode()) return ElementOf(node->Parent);
  Bo_ns::IQRBEditObject* root = controller->GetRootListObject()->TryGetEditObject();
  return root ? root : static_cast<Bo_ns::IQRBEditObject*>(controller);
}

int TVSTVisualizer::LevelOf(PVirtualNode node) const {
  int level = -1;
  for (PVirtualNode up = node; up && up != tree_->RootNode(); up = up->Parent) ++level;
  return level;
}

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
  savedExpanded_ = expanded_;
  expanded_.clear();
  if (GetUpdateDepth() == 1)
    ForEachMadeNode([](PVirtualNode node) {
      if (TTreeNodeData* data = DataOf(node)) data->Element = Bo_ns::TListObject();
    });
}

void TVSTVisualizer::SyncMultiSelect() {
  TQRBEditControllerBase* controller = GetController();
  if (!controller || !tree_) return;
  const auto mode = controller->IsActionEnabled(0x34) ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection;
  if (tree_->selectionMode() != mode) tree_->setSelectionMode(mode);
}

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
    struct Ender {
      TVTFilterableStringTree* tree;
      ~Ender() { tree->EndUpdate(); }
    } ender{tree};
    SyncMultiSelect();
    const bool treeMode = (GetViewOptions() & kViewTree) != 0;
    PVirtualNode root = tree->RootNode();
    const int had = static_cast<int>(root->Children.size());
    const int count = static_cast<int>(
        controller->GetElementCount(controller->GetRootListObject(), false, false));
    tree->SetChildCount(root, count);
    for (int i = 0; i < count; ++i)
      InitTreeNode(root->Children[i].get(), i < had, true);
    if (treeMode) ApplyTreeFilter(nullptr, true);
  }
  savedExpanded_.clear();
  PVirtualNode first = nullptr;
  ForEachMadeNode([&](PVirtualNode node) {
    if (!first && tree->IsSelected(node)) first = node;
  });
  if (first) {
    // The current row follows the controller's selection, so keys go on from there.
    if (!tree->IsSelected(tree->FocusedNode())) {
      settingTree_ = true;
      tree->SetFocusedNode(first);
      settingTree_ = false;
    }
    tree->ScrollIntoView(first, false);
  }
  tree->viewport()->update();
  if (OnFilled) OnFilled();
}

void TVSTVisualizer::InitTreeNode(PVirtualNode node, bool reinitialise, bool recursive) {
  TQRBEditControllerBase* controller = GetController();
  TVTFilterableStringTree* tree = tree_;
  if (!controller || !tree) return;
  const TTreeNodeData before = reinitialise && DataOf(node) ? *DataOf(node) : TTreeNodeData();
  TTreeNodeData& data = nodeData_->InitNodeData(node, reinitialise);
  const int columns = std::max(1, tree->ColumnCount());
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
    if (cell.Text.find(L'\n') != std::wstring::npos) data.Flags |= 0x2;
    cell.ImageIndex = element ? controller->GetImageIndex(element, column) : -1;
    cell.TagColors.clear();
    if (Bo_ns::IObjectTag* tag =
            element ? controller->GetTaggedValue(element, column, data.ListIndex) : nullptr) {
      Bo_ns::TObjectTagColors colors;
      tag->GetGroupColors(colors);
      cell.TagColors.assign(colors.begin(), colors.end());
    }
    std::int32_t state = -1;
    if (element && controller->GetElementState(element, column, data.ListIndex, state)) cell.State = state;
  }

  const bool wasInitialised = node->Initialized;
  const int had = static_cast<int>(node->Children.size());
  std::uint32_t childCount = 0;
  settingTree_ = true;
  if (element && LevelOf(node) <= controller->GetMaxObjectListLevel()) {
    data.Enabled = controller->IsElementEnabled(element);
    data.ChildList = controller->GetChildList(element, &childCount);
    const bool selected = controller->IsSelected(element);
    if (tree->IsSelected(node) != selected) tree->SetSelected(node, selected);
  } else if (tree->IsSelected(node)) {
    tree->SetSelected(node, false);
  }
  if (!(GetViewOptions() & kViewTree))
    tree->SetVisibleNode(node, element && controller->IsElementShown(
                                              element, static_cast<std::uint32_t>(data.ListIndex)));
  settingTree_ = false;

  // Children are made when the tree first asks; made ones follow the list now.
  if (wasInitialised) {
    const int count = static_cast<int>(childCount);
    tree->SetChildCount(node, count);
    for (int i = 0; i < count; ++i)
      if (i >= had) InitTreeNode(node->Children[i].get(), false, recursive);
      else if (recursive) InitTreeNode(node->Children[i].get(), true, true);
  } else {
    tree->SetMayHaveChildren(node, childCount > 0);
  }
  if (reinitialise && (before.Columns != data.Columns || before.Flags != data.Flags)) {
    ++redrawnRows_;
    tree->InvalidateNode(node);
  }
  ApplyExpansion(node);
}

void TVSTVisualizer::ApplyExpansion(PVirtualNode node) {
  TTreeNodeData* data = DataOf(node);
  if (!data || !tree_ || GetUpdateDepth() == 0) return;
  const bool wanted = data->ListIndex >= 0 &&
                      savedExpanded_.count(static_cast<std::uint32_t>(data->ListIndex)) > 0;
  if (wanted && data->ChildList && data->ChildList->Count() > 0) {
    if (tree_->IsExpanded(node)) expanded_.insert(static_cast<std::uint32_t>(data->ListIndex));
    else tree_->SetExpanded(node, true);
  } else if (!wanted && tree_->IsExpanded(node)) {
    tree_->SetExpanded(node, false);
  }
}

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
  if (!parent) parent = tree->RootNode();
  if (top) tree->BeginUpdate();
  bool any = false;
  for (std::size_t i = 0; i < parent->Children.size(); ++i) {
    PVirtualNode child = parent->Children[i].get();
    TTreeNodeData* data = DataOf(child);
    Bo_ns::IQRBEditObject* element = data ? data->Element.TryGetEditObject() : nullptr;
    bool shown = element && controller->IsElementShown(element, static_cast<std::uint32_t>(data->ListIndex));
    if (shown && data->ChildList && data->ChildList->Count() > 0) {
      if (!child->Initialized) InitChildren(child);
      child->Initialized = true;
      shown = ApplyTreeFilter(child, false);
    }
    tree->SetVisibleNode(child, shown);
    if (shown) {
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
  std::vector<PVirtualNode> nodes;
  ForEachMadeNode([&](PVirtualNode node) {
    TTreeNodeData* data = DataOf(node);
    if (data && data->ListIndex >= 0 && flatIndices.count(static_cast<std::uint32_t>(data->ListIndex)))
      nodes.push_back(node);
  });
  const int redrawn = redrawnRows_;
  for (PVirtualNode node : nodes) {
    InitTreeNode(node, true, false);
    tree_->InvalidateNode(node);
  }
  redrawnRows_ = redrawn + static_cast<int>(nodes.size());
}

void TVSTVisualizer::ScrollToElement(std::uint32_t flatIndex) {
  if (PVirtualNode node = NodeOfIndex(static_cast<std::int32_t>(flatIndex))) tree_->ScrollIntoView(node, false);
}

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

void TVSTVisualizer::OnTreeChange() {
  Qrbinfo_ns::TQRBFI trace(L"TVSTVisualizer::OnTreeChange");
  TQRBEditControllerBase* controller = GetController();
  if (!tree_ || !controller || settingTree_ || GetUpdateDepth() != 0) return;
  // Rows that show no element of the controller (drop rows) are never selected.
  settingTree_ = true;
  ForEachMadeNode([&](PVirtualNode node) {
    if (tree_->IsSelected(node) && !controller->CanShowElement(ElementOf(node))) tree_->SetSelected(node, false);
  });
  settingTree_ = false;
  SetTreeSelectionToEC();
}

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
  if ((hit ? hit->ListIndex : -1) == firstIndex) NotifySelection(tree_.data());
}

void TVSTVisualizer::OnTreeMouseDown(const QPoint& point) {
  pressPoint_ = point;
  // The multiple selection follows the controller's action also between refills.
  SyncMultiSelect();
}

void TVSTVisualizer::OnTreeDblClick(const QPoint& point) {
  Qrbinfo_ns::TQRBFI trace(L"TVSTVisualizer::OnTreeDblClick");
  TQRBEditControllerBase* controller = GetController();
  if (!tree_ || !controller || GetUpdateDepth() != 0) return;
  const QModelIndex hit = tree_->indexAt(point);
  PVirtualNode node = hit.isValid() ? tree_->NodeFromIndex(hit) : nullptr;
  std::int32_t index = node ? node->Index : -1;
  TTreeNodeData* data = DataOf(node);
  if (data) index = data->ListIndex;
  Bo_ns::IQRBEditObject* element = data ? data->Element.TryGetEditObject() : nullptr;
  if (data && element && !controller->IsSelected(element) && index >= 0) {
    TECGUILockScope lock(*controller);
    controller->ClearSelection(true);
    controller->SelectByIndex(static_cast<std::uint32_t>(index));
  }
  controller->DoDropProperty(index, hit.isValid() ? hit.column() : -1);
}

void TVSTVisualizer::OnTreeKeyDown(int key) {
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
  if (role == Qt::DecorationRole && images_ && data->Columns[slot].ImageIndex >= 0) {
    const QIcon icon = images_(data->Columns[slot].ImageIndex);
    if (!icon.isNull()) value = icon;
  } else if (role == Qt::ForegroundRole && !data->Enabled && tree_) {
    value = tree_->palette().color(QPalette::Disabled, QPalette::Text);
  }
}

// ---- columns

void TVSTVisualizer::SetTreeColumns(TVTFilterableStringTree* tree,
                                    const TColumnDescriptor* descriptors, std::int32_t count) {
  if (!tree) return;
  QStringList titles;
  for (std::int32_t i = 0; i < count; ++i) titles << QString::fromStdWString(descriptors[i].caption);
  tree->SetColumns(titles);
  tree->SetHeaderVisible(count > 0);
  for (std::int32_t i = 0; i < count; ++i) tree->header()->resizeSection(i, descriptors[i].width);
}

// ---- the factory's entry

namespace {

IVisualizer* CreateVSTTreeVisualizer(TQRBEditControllerBase* controller, void* control) {
  auto* tree = qobject_cast<TVTFilterableStringTree*>(static_cast<QObject*>(static_cast<QWidget*>(control)));
  return tree ? new TVSTVisualizer(controller, tree) : nullptr;
}

}  // namespace

void RegisterTreeVisualizer() { RegisterVisualizerCreator(&CreateVSTTreeVisualizer); }

}  // namespace Qrbobjedit
