#pragma once
// The node store under the string trees: a tree of nodes with their own data, a filtered and a
// visible flag each and lazy initialisation, shown to a QTreeView as an item model. The model
// asks its tree for texts and for a node's children; the tree decides what is shown by hiding rows.
#include <QAbstractItemModel>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

namespace VTControls {

class TVTNodeModel;

struct TVirtualNode {
  TVirtualNode* Parent = nullptr;
  std::vector<std::unique_ptr<TVirtualNode>> Children;
  int Index = 0;                    // position among the parent's children
  bool Filtered = false;            // hidden by the text filter
  bool Visible = true;              // hidden by the owner
  bool RowHidden = false;           // what the view was told
  bool Initialized = false;         // children were asked for
  bool MayHaveChildren = false;     // an uninitialised node that shows an expander
  std::vector<std::wstring> Texts;  // the cell texts of a plain string tree, by column
  int CheckType = 0;                // 0 none, else the node shows a check box in its first column
  // A tri-state box: ticking the node ticks its children, and the children's ticks make it
  // ticked, half-ticked or unticked.
  bool TriState = false;
  Qt::CheckState CheckState = Qt::Unchecked;
  bool Disabled = false;            // shown greyed, neither selected nor checked
  void* Data = nullptr;             // what a derived tree keeps per node (freed by it)
};
using PVirtualNode = TVirtualNode*;

// What the model needs of its tree.
class IVTNodeHost {
 public:
  virtual ~IVTNodeHost() = default;
  virtual std::wstring NodeText(PVirtualNode node, int column) const = 0;
  virtual QVariant NodeData(PVirtualNode node, int column, int role) const = 0;
  virtual void InitNode(PVirtualNode node) = 0;  // adds the node's children
  virtual void FreeNodeData(PVirtualNode node) = 0;
  // The user checked or unchecked the node's box; the node holds the new state.
  virtual void NodeChecked(PVirtualNode) {}
};

class TVTNodeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit TVTNodeModel(IVTNodeHost& host, QObject* parent = nullptr);
  ~TVTNodeModel() override;

  PVirtualNode RootNode() const { return root_.get(); }
  PVirtualNode AddChild(PVirtualNode parent, std::vector<std::wstring> texts = {},
                        void* data = nullptr);
  void DeleteChildren(PVirtualNode node);
  // Keeps the first count children and adds empty ones up to count; the node counts as
  // initialised afterwards.
  void SetChildCount(PVirtualNode node, int count);
  // Whether an uninitialised node shows an expander.
  void SetMayHaveChildren(PVirtualNode node, bool value);
  void Clear();
  // While held, removed nodes (their data freed) stay in memory until control is back in the
  // event loop after the last release: the view and the selection model may still hold
  // indexes of them while they report the change that removed them.
  void HoldRemovedNodes();
  void ReleaseRemovedNodes();
  void SetColumns(const QStringList& titles);
  // One column's title; the rows and the selection stay.
  void SetColumnTitle(int column, const QString& title);
  const QStringList& Columns() const { return columns_; }
  // A column's alignment for its cells and its header; none set leaves both to the view.
  void SetColumnAlignment(int column, Qt::Alignment alignment);
  Qt::Alignment ColumnAlignment(int column) const;
  void NodeChanged(PVirtualNode node);
  void AllChanged();

  PVirtualNode NodeFromIndex(const QModelIndex& index) const;
  QModelIndex IndexOf(PVirtualNode node, int column = 0) const;

  QModelIndex index(int row, int column, const QModelIndex& parent) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  bool hasChildren(const QModelIndex& parent) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Only the check state of a node with a check box is set here, as a user's click sets it.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // A user's tick: a tri-state node passes it to its children, and the tri-state parents above
  // take the state of their children.
  void ApplyCheck(PVirtualNode node, Qt::CheckState state);

 private:
  void FreeSubtree(PVirtualNode node);
  void CheckSubtree(PVirtualNode node, Qt::CheckState state);
  void SetNodeCheck(PVirtualNode node, Qt::CheckState state);
  // Frees the data of children [from, end) and drops them, or keeps them while held.
  void RemoveChildren(PVirtualNode node, std::size_t from);

  int holdDepth_ = 0;
  std::vector<std::unique_ptr<TVirtualNode>> retired_;

  IVTNodeHost& host_;
  std::unique_ptr<TVirtualNode> root_;
  QStringList columns_;
  std::vector<Qt::Alignment> alignments_;
};

}  // namespace VTControls
