#pragma once
// TVSTVisualizer: the visualizer of the filterable string tree. The tree never holds a copy of
// the controller's list: the visualizer sets the number of top-level nodes, and each node
// fetches its element from the controller when it is made or re-initialised, keeping its cell
// texts, images, states and colour marks in node data of its own; a node's children are made
// when the tree first asks for them. Selection, check boxes, expansion, double clicks, keys,
// in-place editing and drag and drop go between tree and controller in both directions. A
// delegate of its own paints the cells: state backgrounds, the selection of multi-column
// trees, colour stripes and what the controller draws itself.
#include <QAbstractItemDelegate>
#include <QColor>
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

class QDragMoveEvent;
class QDropEvent;
class QIcon;
class QObject;
class QPainter;
class QRect;

namespace Qrbobjedit {

class TQRBEditCtrlDragObject;

// Cell backgrounds by a cell's state (0x00BBGGRR); state 3 is the platform's grey text.
inline constexpr std::uint32_t kStateColor0 = 0x00A8D2E6;  // (230, 210, 168)
inline constexpr std::uint32_t kStateColor1 = 0x00C3DFE6;  // (230, 223, 195)
inline constexpr std::uint32_t kStateColor2 = 0x008080F0;  // (240, 128, 128)
// The tree's default row height.
inline constexpr int kVSTDefaultNodeHeight = 18;

// Whether a colour (0x00BBGGRR) is light: 0.31 red + 0.59 green + 0.1 blue, truncated, above 136.
bool IsLightColor(std::uint32_t color);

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

  // A header column as controllers describe their trees; options are the column options
  // (bit 0x1: the column cannot be resized by the user, 0x2: hidden).
  struct TColumnDescriptor {
    std::wstring caption;
    std::int32_t width = 100;
    std::uint32_t options = 0;
  };
  enum : std::uint32_t { kColumnFixed = 0x1, kColumnHidden = 0x2 };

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

  // ---- what the tree's events reach (public so that a test can drive them as the tree does)
  // A check box of the node changed: an unselected node is selected first while at most one
  // element is selected, then the controller's window gets the new check state.
  void OnTreeChecked(VTControls::PVirtualNode node);
  // Takes the selection away from a node whose element the controller does not show.
  void OnTreeAddToSelection(VTControls::PVirtualNode node);
  // The image of a cell; a variable image is asked of the controller again.
  std::int32_t OnTreeGetImageIndex(VTControls::PVirtualNode node, int column);
  // Whether the visualizer paints selected rows itself (multi-column header without option 101).
  bool PaintsSelection() const { return paintsSelection_; }
  // Cell and row painting through the delegate.
  void OnTreeBeforeCellPaint(QPainter* painter, VTControls::PVirtualNode node, int column,
                             const QRect& cellRect, const QRect& contentRect);
  void OnTreeAfterItemPaint(QPainter* painter, VTControls::PVirtualNode node, const QRect& itemRect);
  // Under view option 0x4: the controller may draw the cell's text; false when it did.
  bool OnTreeDrawText(QPainter* painter, VTControls::PVirtualNode node, int column,
                      const std::wstring& text, const QRect& cellRect);
  int OnTreeMeasureItem(VTControls::PVirtualNode node);
  // The font colour the stripes of a cell leave (invalid for a cell without stripes).
  QColor StripeTextColor(VTControls::PVirtualNode node, int column) const;

  // In-place editing, only with a controller that implements IVSTInplaceEdit.
  virtual void OnCreateEditor(VTControls::PVirtualNode node, int column,
                              std::shared_ptr<VTControls::IVTEditLink>& editLink);
  virtual void OnEditing(VTControls::PVirtualNode node, int column, bool& allowed);
  virtual void OnEditChanged(VTControls::PVirtualNode node, int column, QWidget* editor);
  virtual void OnEditChancel(VTControls::PVirtualNode node, int column);
  virtual void OnEdited(VTControls::PVirtualNode node, int column);
  // The GUI locks held for cells being edited.
  int EditLockCount() const { return editLocks_; }

  // Drag and drop. The probe whether a drag may start at the node.
  bool OnTreeDragAllowed(VTControls::PVirtualNode node, int column);
  // The drag starts: the controller's drag object with the tree's selection, its start point
  // (the last press) and source position.
  TQRBEditCtrlDragObject* TreeStartDrag();
  // Drag events over the tree's viewport; true when the drag is accepted.
  bool OnTreeDragOver(QDragMoveEvent* event, std::uint8_t dragState);
  void OnTreeDragDrop(QDropEvent* event);
  void TreeDragEnded(void* target);
  QPoint PressPoint() const { return pressPoint_; }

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
  void OnTreeMouseMove(const QPoint& point, Qt::MouseButtons buttons);
  void OnTreeLostFocus();
  // The edit of a cell is over: the lock it took, when it took one, is let go.
  void EditEnded();
  class TCellDelegate;
  friend class TCellDelegate;
  QAbstractItemDelegate* NewCellDelegate();

  QPointer<VTControls::TVTFilterableStringTree> tree_;
  QPoint pressPoint_;
  std::set<std::uint32_t> expanded_;
  std::set<std::uint32_t> savedExpanded_;
  std::unique_ptr<TVSTNodeDataContainer<TTreeNodeData>> nodeData_;
  std::unique_ptr<THook> hook_;
  std::function<QIcon(std::int32_t)> images_;
  bool settingTree_ = false;
  bool paintsSelection_ = false;
  bool dragging_ = false;
  bool pressed_ = false;
  int editLocks_ = 0;
  // The row being edited and its element, which the row lets go of while the edit's lock is open.
  VTControls::PVirtualNode editNode_ = nullptr;
  Bo_ns::IQRBEditObject* editElement_ = nullptr;
  QPointer<QAbstractItemDelegate> savedDelegate_;
  QAbstractItemDelegate* delegate_ = nullptr;
  int refills_ = 0;
  int redrawnRows_ = 0;
};

// Enters the tree visualizer in the visualizer factory (once).
void RegisterTreeVisualizer();

}  // namespace Qrbobjedit
