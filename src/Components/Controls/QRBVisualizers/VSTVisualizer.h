#pragma once
// TVSTVisualizer: the visualizer of the filterable string tree. The tree never holds a copy of
// the controller's list: the visualizer sets the number of top-level nodes, and each node
// fetches its element from the controller when it is made or re-initialised, keeping its cell
// texts and images in node data of its own; a node's children are made when the tree first
// asks for them. Selection, expansion, double clicks and keys go between tree and controller
// in both directions.
#include <QPoint>
#include <QPointer>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBVisualizers/VisualizerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "QRBData/ObjectsList.h"

class QIcon;
class QObject;

namespace Qrbobjedit {

// Constructs, resets and frees a T in the data of a tree node.
template <typename T>
class TVSTNodeDataHlpr {
 public:
  explicit TVSTNodeDataHlpr(VTControls::TVTFilterableStringTree* tree) : tree_(tree) {}
  virtual ~TVSTNodeDataHlpr() = default;
  static T* Of(VTControls::PVirtualNode node) { return node ? static_cast<T*>(node->Data) : nullptr; }

 protected:
  VTControls::TVTFilterableStringTree* tree_;
};

template <typename T>
class TVSTNodeDataContainer : public TVSTNodeDataHlpr<T> {
 public:
  using TVSTNodeDataHlpr<T>::TVSTNodeDataHlpr;
  virtual void CreateNodeData(VTControls::PVirtualNode node) {
    FreeNodeData(node);
    node->Data = new T();
    static_cast<T*>(node->Data)->Reset();
  }
  virtual void FreeNodeData(VTControls::PVirtualNode node) {
    delete static_cast<T*>(node->Data);
    node->Data = nullptr;
  }
  virtual void FreeNode(VTControls::PVirtualNode node) {
    if (node && node->Data) FreeNodeData(node);
  }
  virtual T& InitNodeData(VTControls::PVirtualNode node, bool reinitialise) {
    if (reinitialise && node->Data) static_cast<T*>(node->Data)->Reset();
    else CreateNodeData(node);
    return *static_cast<T*>(node->Data);
  }
};

class TVSTVisualizer : public TVisualizerBase {
 public:
  struct TTreeNodeData {
    struct TColumnData {
      std::wstring Text;
      std::int32_t ImageIndex = -1;
      std::uint32_t ImageFlags = 0;
      std::vector<std::uint32_t> TagColors;
      std::int32_t Extra = 0;
      std::int32_t State = -1;
      bool operator==(const TColumnData&) const = default;
    };
    std::uint8_t Flags = 0;
    std::vector<TColumnData> Columns;
    Bo_ns::TListObject Element;
    std::int32_t ListIndex = -1;
    Bo_ns::TObjectsList* ChildList = nullptr;
    bool Enabled = true;
    void Reset();
  };

  // A header column as controllers describe their trees.
  struct TColumnDescriptor {
    std::wstring caption;
    std::int32_t width = 100;
  };

  TVSTVisualizer(TQRBEditControllerBase* controller, VTControls::TVTFilterableStringTree* tree);
  ~TVSTVisualizer() override;

  void ReleaseController() override;
  void UpdateImages() override;
  void ScrollToElement(std::uint32_t flatIndex) override;
  void UpdateElements(const TECIndexSet& flatIndices) override;
  void* GetControl() override;

  static void SetTreeColumns(VTControls::TVTFilterableStringTree* tree,
                             const TColumnDescriptor* descriptors, std::int32_t count);

  VTControls::TVTFilterableStringTree* Tree() const { return tree_; }
  static TTreeNodeData* DataOf(VTControls::PVirtualNode node) {
    return TVSTNodeDataHlpr<TTreeNodeData>::Of(node);
  }
  Bo_ns::IQRBEditObject* ElementOf(VTControls::PVirtualNode node) const;
  // The first made node of the flat index, null when none.
  VTControls::PVirtualNode NodeOfIndex(std::int32_t flatIndex) const;
  const std::set<std::uint32_t>& ExpandedIndices() const { return expanded_; }
  // The tree's pictures by image index (the tree's image list); without one no image shows.
  void SetImageList(std::function<QIcon(std::int32_t)> images);
  // Refills done (outermost view updates that reached the tree), rows drawn again.
  int RefillCount() const { return refills_; }
  int RedrawnRowCount() const { return redrawnRows_; }
  // Told at the end of every refill.
  std::function<void()> OnFilled;

 protected:
  void OnViewOptionsChanged(std::uint32_t newOptions, std::uint32_t oldOptions) override;
  void DoEndUpdateView(TQRBEditControllerBase* controller) override;
  void DoClearView(TQRBEditControllerBase* controller) override;
  std::uint32_t DoGetElementCount() override;
  QWidget* ControlWidget() override;

 private:
  class THook;
  friend class THook;

  void HookTree();
  void UnhookTree(bool keepFreeNode);
  Bo_ns::IQRBEditObject* ParentElementOf(VTControls::PVirtualNode node) const;
  int LevelOf(VTControls::PVirtualNode node) const;
  // Fetches the node's element and cells; made children are initialised again when recursive.
  void InitTreeNode(VTControls::PVirtualNode node, bool reinitialise, bool recursive);
  void InitChildren(VTControls::PVirtualNode node);
  void ApplyExpansion(VTControls::PVirtualNode node);
  bool ApplyTreeFilter(VTControls::PVirtualNode parent, bool top);
  void ExpandSelectedPaths(VTControls::PVirtualNode node);
  void ForEachMadeNode(const std::function<void(VTControls::PVirtualNode)>& visit) const;
  void SetTreeSelectionToEC();
  void SyncMultiSelect();

  // Tree events.
  void OnTreeChange();
  void OnTreeEnter();
  void OnTreeMouseDown(const QPoint& point);
  void OnTreeDblClick(const QPoint& point);
  void OnTreeKeyDown(int key);
  void OnTreeExpanding(VTControls::PVirtualNode node);
  void OnTreeCollapsed(VTControls::PVirtualNode node);
  void OnTreeGetText(VTControls::PVirtualNode node, int column, std::wstring& text);
  void OnTreeGetNodeData(VTControls::PVirtualNode node, int column, int role, QVariant& data);

  QPointer<VTControls::TVTFilterableStringTree> tree_;
  QPoint pressPoint_;
  std::set<std::uint32_t> expanded_;
  std::set<std::uint32_t> savedExpanded_;
  std::unique_ptr<TVSTNodeDataContainer<TTreeNodeData>> nodeData_;
  std::unique_ptr<THook> hook_;
  std::function<QIcon(std::int32_t)> images_;
  bool settingTree_ = false;
  int refills_ = 0;
  int redrawnRows_ = 0;
};

// Enters the tree visualizer in the visualizer factory (once).
void RegisterTreeVisualizer();

}  // namespace Qrbobjedit
