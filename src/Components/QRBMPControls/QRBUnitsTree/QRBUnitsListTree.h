#pragma once
// TQRBUnitsTree: the frame that lists the I/O units of a device, or of the project's other
// devices, in a two-column tree (devices, units, ports, signals; for the ports of one unit the
// unit and port each is connected to). Dragging a port onto another port, or a unit edit from
// another view onto the tree, asks the unit edit controller to reconnect, swap, connect or
// disconnect units and runs the edit on the drop. Main thread only.
#include <QFrame>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "QRBData/ObjectsList.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"

class QTimer;

namespace Mpd_ns {
class IBaseDevice;
class IMPObject;
class IMPProject;
}  // namespace Mpd_ns

namespace Qrbobjedit {
class TQRBEditCtrlDragObject;
}

namespace VTControls {
class TVTFilterableStringTree;
struct TVirtualNode;
}  // namespace VTControls

namespace Unitslink_ns {

class TQRBUnitDragCtrlObj;
class TQRBUnitEditController;

// Node kinds of TUnitTreeNodeData::Kind.
constexpr std::int32_t utnk_Placeholder = 0;
constexpr std::int32_t utnk_Device = 1;
constexpr std::int32_t utnk_Unit = 2;
constexpr std::int32_t utnk_Port = 3;
constexpr std::int32_t utnk_Signal = 4;

// What one node of the tree stands for; the frame keeps one more as its root record.
struct TUnitTreeNodeData {
  TUnitTreeNodeData();
  // Pointers null, texts empty, list cleared, kind 0, both idents cleared.
  void Reset();

  Mpd_ns::IBaseDevice* Device = nullptr;
  // The listed object: device, unit or signal owner; for a port of display kind 6 the unit
  // connected there.
  Mpd_ns::IMPObject* Object = nullptr;
  std::wstring Text;  // column "Port"
  // The objects listed below the node.
  Bo_ns::TObjectsList Children;
  std::int32_t Kind = utnk_Placeholder;
  Mpd_ns::TBUnitItemIdent Ident;
  Mpd_ns::TBUnitItemIdent ConnectedIdent;
  std::wstring ConnectedText;  // column "Connected to"
};

// The states of a drag over the tree.
enum TUnitsTreeDragState { utdsEnter = 0, utdsLeave = 1, utdsMove = 2 };

class TQRBUnitsTree : public QFrame {
  Q_OBJECT

 public:
  using TNodeChangeEvent = std::function<void(TQRBUnitsTree* sender, TUnitTreeNodeData* data)>;

  explicit TQRBUnitsTree(QWidget* owner = nullptr);
  ~TQRBUnitsTree() override;
  TQRBUnitsTree(const TQRBUnitsTree&) = delete;
  TQRBUnitsTree& operator=(const TQRBUnitsTree&) = delete;

  // Does nothing unless forced or kind or filter changed; else fills the root level, sets the
  // columns, selects the first selected (else the first visible) node and fires the change
  // handler. Kinds other than 1 to 7 list nothing.
  void SetDisplayKind(std::int32_t kind, std::uint32_t filter, bool force);
  // The present kind and filter again, forced.
  void Refresh();
  // Kind 6 shows the header with "Port" and "Connected to"; every other kind hides it.
  void UpdateColumns();
  // The data of the first selected node; null without one.
  TUnitTreeNodeData* GetSelectedNodeData() const;
  // The tree's drag object for the selected node (unchanged without one).
  TQRBUnitDragCtrlObj* PrepareDragObject();

  std::int32_t GetDisplayKind() const { return FDisplayKind; }
  std::uint32_t GetFilter() const { return FFilter; }
  VTControls::TVTFilterableStringTree* Tree() const { return VSTIOUnits; }
  TQRBUnitDragCtrlObj* GetDragObject() const { return FDragObject.get(); }
  TQRBUnitDragCtrlObj* GetEditObject() const { return FEditObject.get(); }
  // The node data of a tree node; null for the root or an empty node.
  static TUnitTreeNodeData* NodeData(VTControls::TVirtualNode* node);

  // ---- the tree's handlers
  void VSTIOUnitsChange(VTControls::TVirtualNode* node);
  void VSTIOUnitsDragAllowed(VTControls::TVirtualNode* node, int column, bool& allowed);
  // The point is in the tree's viewport; a source that is no unit drag object is refused.
  void VSTIOUnitsDragOver(Qrbobjedit::TQRBEditCtrlDragObject* source, TUnitsTreeDragState state,
                          const QPoint& point, bool& accept);
  void VSTIOUnitsDragDrop(Qrbobjedit::TQRBEditCtrlDragObject* source, const QPoint& point);
  void VSTIOUnitsEnter();
  void VSTIOUnitsFreeNode(VTControls::TVirtualNode* node);
  void VSTIOUnitsGetText(VTControls::TVirtualNode* node, int column, std::wstring& text) const;
  void VSTIOUnitsInitChildren(VTControls::TVirtualNode* node, std::uint32_t& childCount);
  void VSTIOUnitsInitNode(VTControls::TVirtualNode* parent, VTControls::TVirtualNode* node);
  Qrbobjedit::TQRBEditCtrlDragObject* VSTIOUnitsStartDrag();

  // ---- the public settings
  // The source of the device list of display kind 1.
  Mpd_ns::IMPProject* FDeviceSource = nullptr;
  // Device = the device shown, Object = the unit shown (kinds 3, 4, 6), Children = the root
  // level's objects, Ident = the selected port ident.
  TUnitTreeNodeData FRoot;
  // The unit (and port) that kinds 3, 4 and 6 show.
  Mpd_ns::TBUnitItemIdent FSelIdent;
  // Unit type IDs (entry values) that display kind 7 shows.
  Bo_ns::TObjectsList FTypeFilter;
  // Runs the edits of drag and drop; drag and drop is off while null.
  TQRBUnitEditController* FEditController = nullptr;
  TNodeChangeEvent FOnNodeChange;

 private:
  // The edit pair (test kind, edit kind) a drag over a node asks for, and its ident.
  struct TDropPair {
    std::int32_t test = 0;
    std::int32_t edit = 0;
    Mpd_ns::TUnitItemIdent ident;
    bool asDestination = false;
  };
  bool ChooseDropPair(TQRBUnitDragCtrlObj& source, TUnitTreeNodeData& target, TDropPair& pair);
  bool EditObjectHolds(const TDropPair& pair) const;
  // The root level's objects by display kind; answers the root count.
  std::uint32_t FillRootLevel();
  // False for a root node that stays hidden (kind 7 outside the type filter).
  bool InitRootNode(TUnitTreeNodeData& data, std::uint32_t index);
  void InitChildNode(TUnitTreeNodeData& parent, TUnitTreeNodeData& data, std::uint32_t index);
  // The I/O configuration's lists of the device, with FFilter.
  void ListUnitPorts(Mpd_ns::IBaseDevice* device, const Mpd_ns::TUnitItemIdent& ident,
                     Bo_ns::TObjectsList& list);
  void ListPortSignals(Mpd_ns::IBaseDevice* device, const Mpd_ns::TUnitItemIdent& ident,
                       Bo_ns::TObjectsList& list);
  void ListUnits(Mpd_ns::IBaseDevice* device, Bo_ns::TObjectsList& list);
  void SetPortConnection(TUnitTreeNodeData& data);
  VTControls::TVirtualNode* NodeAt(const QPoint& point) const;
  VTControls::TVirtualNode* Selected() const;
  std::uint8_t RootDeviceNumber() const;

  VTControls::TVTFilterableStringTree* VSTIOUnits = nullptr;
  QTimer* changeTimer_ = nullptr;
  std::int32_t FDisplayKind = 0;
  std::uint32_t FFilter = 0;
  std::unique_ptr<TQRBUnitDragCtrlObj> FDragObject;
  std::unique_ptr<TQRBUnitDragCtrlObj> FEditObject;
  Mpd_ns::TUnitItemIdent FSrcIdent;
  Mpd_ns::TUnitItemIdent FDstIdent;
};

}  // namespace Unitslink_ns
