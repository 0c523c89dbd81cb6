#pragma once
// TUPVisualizer: the visualizer that ties an I/O unit edit controller to a unit painter. It shows
// the controller's unit in the painter, keeps zoom and view position per context unit, links the
// painter's data nodes to the controller's elements of the same unit item, copies the painter's
// selection into the controller and turns the painter's drags, drops, keys and focus into
// controller calls. Every handler is idle unless the controller is an I/O unit controller
// (IEditControllerMPIOUnit). Main thread only.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Components/Controls/QRBVisualizers/VisualizerBase.h"
#include "Components/QRBMPControls/QRBUnitPainter/EditControllerMPIOUnitIntf.h"
#include "QRBData/UID.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"

class QObject;

namespace Bo_ns {
class IQRBEditObject;
}

namespace Qrbobjedit {
class TQRBEditCtrlDragObject;
}

namespace Unitpainter_ns {

class TQRBUnitPainter;
struct TQrbUPDataNode;

// The painter's zoom and view position for one context.
struct TUPVViewSetupData {
  float Zoom = 1.0f;
  std::int32_t PosY = 0;
  std::int32_t PosX = 0;
};

// The view setups, by the UID of the controller's context; entries are never removed.
struct TUPVData {
  std::map<Bo_ns::TUID, TUPVViewSetupData> Setups;
};

// The link of one data node to the controller element of the same unit item.
struct TUPVNodeLink {
  std::uint32_t NodeIndex = 0;
  std::uint32_t ElementIndex = 0;
  Bo_ns::IQRBEditObject* Element = nullptr;
};

class TUPVisualizer final : public Qrbobjedit::TVisualizerBase {
 public:
  TUPVisualizer(Qrbobjedit::TQRBEditControllerBase* controller, TQRBUnitPainter* painter);
  ~TUPVisualizer() override;
  TUPVisualizer(const TUPVisualizer&) = delete;
  TUPVisualizer& operator=(const TUPVisualizer&) = delete;

  // IVisualizer: forgets the controller, shows nothing in the painter and lets both go.
  void ReleaseController() override;
  void* GetControl() override;
  void Disconnect() { ReleaseController(); }

  // True when the controller's context has a stored view setup.
  bool HasViewSetup();
  // The controller as an I/O unit controller, null when it is none.
  IEditControllerMPIOUnit* GetIOUnitController();
  TQRBUnitPainter* GetPainter() const { return painter_.data(); }
  const TUPVData& GetData() const { return *data_; }

  // ---- the painter's handlers
  bool Handle_OnLinkedNodeInit(TQRBUnitPainter* painter, TQrbUPDataNode* node);
  bool Handle_OnLinkedNodeFree(TQRBUnitPainter* painter, TQrbUPDataNode* node);
  void Handle_OnLinkedNodeSelect(TQRBUnitPainter* sender);
  void Handle_OnStartDrag(TQRBUnitPainter* painter, Qrbobjedit::TQRBEditCtrlDragObject*& object);
  void Handle_OnDragOver(TQRBUnitPainter* painter, QObject* source,
                         Qrbobjedit::TQRBEditCtrlDragObject* object, std::int32_t dragState,
                         std::uint32_t shift, bool& accept);
  void Handle_OnEndDrag(TQRBUnitPainter* painter, void* target);
  void Handle_OnDragDrop(TQRBUnitPainter* painter, Qrbobjedit::TQRBEditCtrlDragObject* object);
  // ---- the controller's handlers
  void Handle_CompatibleIdentsChanged();
  void Handle_SelectableTypesChanged();

 protected:
  // The outermost update opens: the setup is stored and the painter shows nothing.
  void DoClearView(Qrbobjedit::TQRBEditControllerBase* controller) override;
  void DoEndUpdateView(Qrbobjedit::TQRBEditControllerBase* controller) override;
  QWidget* ControlWidget() override;

 private:
  void DoBeginUpdateView();
  void StoreViewSetup();
  void InstallPainterHandlers();
  void RemovePainterHandlers();
  void RemoveControllerHandlers();
  // The controller element of the node's unit item and its flat index, null for none.
  Bo_ns::IQRBEditObject* FindNodeElement(const TQrbUPDataNode& node, std::int32_t* index);
  void EnterControl();

  QPointer<TQRBUnitPainter> painter_;
  IEditControllerMPIOUnit* ioUnitController_ = nullptr;
  bool ioUnitControllerCast_ = false;
  std::unique_ptr<TUPVData> data_;
  QObject* hook_ = nullptr;
  // The context whose unit the painter shows, the key its setup is stored under.
  Bo_ns::TUID shownUID_;
  bool shown_ = false;
};

// Enters the visualizer's creator in the visualizer factory.
void RegisterUnitPainterVisualizer();

}  // namespace Unitpainter_ns
