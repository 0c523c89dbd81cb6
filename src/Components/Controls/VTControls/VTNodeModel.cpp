/*
 * Stores tree nodes and presents them to Qt views: each valid index carries its node's pointer,
 * while an invalid index stands for the hidden root. A view reads through index, parent, rowCount
 * and data; texts, other roles and missing children come from the host. Structural changes sit
 * between Qt's begin and end calls, and removals go through RemoveChildren, which has the host
 * free the nodes' data. A node's Index must equal its position in the parent's Children, since
 * IndexOf builds the row from it. Check changes run through ApplyCheck, first down to the
 * children, then up to the parents.
 */
#include "Components/Controls/VTControls/VTNodeModel.h"

#include <QTimer>
#include <algorithm>

namespace VTControls {

TVTNodeModel::TVTNodeModel(IVTNodeHost& host, QObject* parent)
    : QAbstractItemModel(parent), host_(host), root_(std::make_unique<TVirtualNode>()) {
  // With the root marked as initialised, canFetchMore is false for it and fetchMore never asks the
  // host to fill it.
  root_->Initialized = true;
}

// The host must still be alive here, since it frees the data of each node. Nodes in retired_ are
// passed over because their data went when they were removed.
TVTNodeModel::~TVTNodeModel() {
  for (auto& child : root_->Children) FreeSubtree(child.get());
}

// Works depth first, so descendants lose their data before the node does. The node objects
// themselves stay with their unique_ptr owners.
void TVTNodeModel::FreeSubtree(PVirtualNode node) {
  for (auto& child : node->Children) FreeSubtree(child.get());
  host_.FreeNodeData(node);
}

void TVTNodeModel::RemoveChildren(PVirtualNode node, std::size_t from) {
  auto& children = node->Children;
  for (std::size_t i = from; i < children.size(); ++i) {
    FreeSubtree(children[i].get());
    if (holdDepth_ > 0) {
      // A stale index of a kept node reads as a top-level row without data.
      children[i]->Parent = nullptr;
      retired_.push_back(std::move(children[i]));
    }
  }
  // Children are dropped from the tail only, so those that stay keep a correct Index. If from lies
  // beyond the size, min leaves the vector as it is.
  children.resize(std::min(from, children.size()));
}

void TVTNodeModel::HoldRemovedNodes() { ++holdDepth_; }

void TVTNodeModel::ReleaseRemovedNodes() {
  // Holds nest: after two holds the first release takes the depth from 2 to 1 and stops here. A
  // release without a hold is ignored.
  if (holdDepth_ == 0 || --holdDepth_ > 0 || retired_.empty()) return;
  QTimer::singleShot(0, this, [this] {
    // A new hold may have begun before the timer fires. The nodes then wait for that hold's
    // release, which starts another timer.
    if (holdDepth_ == 0) retired_.clear();
  });
}

PVirtualNode TVTNodeModel::AddChild(PVirtualNode parent, std::vector<std::wstring> texts,
                                    void* data) {
  if (!parent) parent = root_.get();
  const int row = static_cast<int>(parent->Children.size());
  // Qt wants the new positions announced before the rows change: appending to three children
  // announces row 3.
  beginInsertRows(IndexOf(parent), row, row);
  auto node = std::make_unique<TVirtualNode>();
  node->Parent = parent;
  node->Index = row;
  node->Texts = std::move(texts);
  node->Data = data;
  PVirtualNode result = node.get();
  parent->Children.push_back(std::move(node));
  // A parent that was given a child counts as initialised, so fetchMore no longer asks the host to
  // fill it.
  parent->Initialized = true;
  endInsertRows();
  return result;
}

void TVTNodeModel::DeleteChildren(PVirtualNode node) {
  if (!node) node = root_.get();
  // Without this return an empty node would announce rows 0 to -1, which is no valid range for Qt.
  if (node->Children.empty()) return;
  beginRemoveRows(IndexOf(node), 0, static_cast<int>(node->Children.size()) - 1);
  RemoveChildren(node, 0);
  endRemoveRows();
}

void TVTNodeModel::SetChildCount(PVirtualNode node, int count) {
  if (!node) node = root_.get();
  count = std::max(0, count);
  const int have = static_cast<int>(node->Children.size());
  // Announced ranges include both ends: going from 5 children to 2 removes rows 2 to 4, and going
  // from 2 to 5 inserts rows 2 to 4. An equal count signals nothing.
  if (count < have) {
    beginRemoveRows(IndexOf(node), count, have - 1);
    RemoveChildren(node, static_cast<std::size_t>(count));
    endRemoveRows();
  } else if (count > have) {
    beginInsertRows(IndexOf(node), have, count - 1);
    node->Children.reserve(count);
    for (int i = have; i < count; ++i) {
      auto child = std::make_unique<TVirtualNode>();
      child->Parent = node;
      child->Index = i;
      node->Children.push_back(std::move(child));
    }
    endInsertRows();
  }
  node->Initialized = true;
}

void TVTNodeModel::SetMayHaveChildren(PVirtualNode node, bool value) {
  if (!node || node == root_.get() || node->MayHaveChildren == value) return;
  node->MayHaveChildren = value;
  // The view asks whether the node has children only when its layout changes.
  if (!node->Initialized) emit layoutChanged();
}

void TVTNodeModel::Clear() {
  beginResetModel();
  RemoveChildren(root_.get(), 0);
  endResetModel();
}

void TVTNodeModel::SetColumns(const QStringList& titles) {
  beginResetModel();
  columns_ = titles;
  endResetModel();
}

void TVTNodeModel::SetColumnTitle(int column, const QString& title) {
  if (column < 0 || column >= columns_.size() || columns_[column] == title) return;
  columns_[column] = title;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void TVTNodeModel::NodeChanged(PVirtualNode node) {
  if (!node || node == root_.get()) return;
  // With no titles columnCount still reports one column, so the last column becomes 0 and not -1.
  const int last = std::max(1, static_cast<int>(columns_.size())) - 1;
  emit dataChanged(IndexOf(node, 0), IndexOf(node, last));
}

void TVTNodeModel::AllChanged() {
  emit layoutChanged();
}

PVirtualNode TVTNodeModel::NodeFromIndex(const QModelIndex& index) const {
  if (!index.isValid()) return root_.get();
  return static_cast<PVirtualNode>(index.internalPointer());
}

QModelIndex TVTNodeModel::IndexOf(PVirtualNode node, int column) const {
  if (!node || node == root_.get()) return {};
  return createIndex(node->Index, column, node);
}

QModelIndex TVTNodeModel::index(int row, int column, const QModelIndex& parent) const {
  PVirtualNode node = NodeFromIndex(parent);
  if (row < 0 || row >= static_cast<int>(node->Children.size()) || column < 0 ||
      column >= columnCount(parent))
    return {};
  return createIndex(row, column, node->Children[row].get());
}

QModelIndex TVTNodeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  return IndexOf(NodeFromIndex(child)->Parent);
}

int TVTNodeModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only the first column of a row has child rows.
  if (parent.isValid() && parent.column() != 0) return 0;
  return static_cast<int>(NodeFromIndex(parent)->Children.size());
}

int TVTNodeModel::columnCount(const QModelIndex&) const {
  // A tree without header columns still shows its one main column (-1).
  return std::max(1, static_cast<int>(columns_.size()));
}

// Before initialisation the answer rests on MayHaveChildren, so an expander can show without any
// child being created. Afterwards only real children count.
bool TVTNodeModel::hasChildren(const QModelIndex& parent) const {
  PVirtualNode node = NodeFromIndex(parent);
  if (!node->Children.empty()) return true;
  return !node->Initialized && node->MayHaveChildren;
}

bool TVTNodeModel::canFetchMore(const QModelIndex& parent) const {
  PVirtualNode node = NodeFromIndex(parent);
  return !node->Initialized && node->MayHaveChildren;
}

void TVTNodeModel::fetchMore(const QModelIndex& parent) {
  PVirtualNode node = NodeFromIndex(parent);
  if (!node->Initialized) host_.InitNode(node);
}

QVariant TVTNodeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  PVirtualNode node = NodeFromIndex(index);
  const int column = columns_.isEmpty() ? -1 : index.column();
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    return QString::fromStdWString(host_.NodeText(node, column));
  if (role == Qt::CheckStateRole)
    return node->CheckType != 0 && index.column() == 0 ? QVariant(node->CheckState) : QVariant();
  QVariant data = host_.NodeData(node, column, role);
  // An alignment given by the host wins; the column's alignment only fills the gap.
  if (role == Qt::TextAlignmentRole && !data.isValid()) {
    const Qt::Alignment alignment = ColumnAlignment(index.column());
    if (alignment) data = static_cast<int>(alignment);
  }
  return data;
}

QVariant TVTNodeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns_.size())
    return columns_[section];
  if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) {
    const Qt::Alignment alignment = ColumnAlignment(section);
    if (alignment) return static_cast<int>(alignment);
  }
  return {};
}

void TVTNodeModel::SetColumnAlignment(int column, Qt::Alignment alignment) {
  if (column < 0) return;
  // Grows on demand and apart from columns_, so an alignment may be set before the titles. Skipped
  // columns hold an empty value, which reads as none set.
  if (static_cast<std::size_t>(column) >= alignments_.size()) alignments_.resize(static_cast<std::size_t>(column) + 1);
  if (alignments_[static_cast<std::size_t>(column)] == alignment) return;
  alignments_[static_cast<std::size_t>(column)] = alignment;
  emit headerDataChanged(Qt::Horizontal, column, column);
  if (rowCount(QModelIndex()) > 0)
    emit dataChanged(index(0, column, QModelIndex()), index(rowCount(QModelIndex()) - 1, column, QModelIndex()),
                     {Qt::TextAlignmentRole});
}

Qt::Alignment TVTNodeModel::ColumnAlignment(int column) const {
  return column >= 0 && static_cast<std::size_t>(column) < alignments_.size()
             ? alignments_[static_cast<std::size_t>(column)]
             : Qt::Alignment();
}

Qt::ItemFlags TVTNodeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  PVirtualNode node = NodeFromIndex(index);
  if (node->Disabled) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 0 && node->CheckType != 0) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

bool TVTNodeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0) return false;
  PVirtualNode node = NodeFromIndex(index);
  if (node->CheckType == 0 || node->Disabled) return false;
  const auto state = static_cast<Qt::CheckState>(value.toInt());
  // Setting the state the node already has succeeds without telling the host.
  if (state == node->CheckState) return true;
  ApplyCheck(node, state);
  return true;
}

void TVTNodeModel::SetNodeCheck(PVirtualNode node, Qt::CheckState state) {
  if (node->CheckState == state) return;
  node->CheckState = state;
  const QModelIndex at = IndexOf(node);
  emit dataChanged(at, at, {Qt::CheckStateRole});
}

void TVTNodeModel::CheckSubtree(PVirtualNode node, Qt::CheckState state) {
  // Children are created first, so the state also reaches nodes that were never opened.
  if (!node->Initialized && node->MayHaveChildren) host_.InitNode(node);
  for (auto& child : node->Children) {
    if (child->CheckType == 0 || child->Disabled) continue;
    SetNodeCheck(child.get(), state);
    // A child without TriState takes the state but does not pass it on to its own children.
    if (child->TriState) CheckSubtree(child.get(), state);
  }
}

void TVTNodeModel::ApplyCheck(PVirtualNode node, Qt::CheckState state) {
  if (!node || node == root_.get() || node->CheckType == 0) return;
  // Half-ticked can only result from the children, so a request for it on a tri-state node counts
  // as a full tick.
  if (node->TriState && state == Qt::PartiallyChecked) state = Qt::Checked;
  SetNodeCheck(node, state);
  if (node->TriState) CheckSubtree(node, state);
  // Climbs from the nearest parent, each level reading the states just set below it, and ends at
  // the first parent without TriState. One checked and one unchecked child give any true and all
  // false, hence PartiallyChecked. If no child counts, any stays false and the parent becomes
  // Unchecked.
  for (PVirtualNode parent = node->Parent; parent && parent != root_.get() && parent->TriState;
       parent = parent->Parent) {
    bool any = false;
    bool all = true;
    for (auto& child : parent->Children) {
      if (child->CheckType == 0 || child->Disabled) continue;
      any = any || child->CheckState != Qt::Unchecked;
      all = all && child->CheckState == Qt::Checked;
    }
    SetNodeCheck(parent, all && any ? Qt::Checked : any ? Qt::PartiallyChecked : Qt::Unchecked);
  }
  // The host hears only of the node acted on, once the states below and above it are settled.
  host_.NodeChecked(node);
}

}  // namespace VTControls
