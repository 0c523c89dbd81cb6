#pragma once
// IEditControllerMPIOUnit: what the unit painter's visualizer needs of an I/O unit edit
// controller beside its edit-controller base: the compatible unit items and the selectable item
// types it highlights in the painter, the view it shows, and the two change events, which the
// visualizer sets and clears. A controller lists this interface before its edit-controller
// base, so that the interface still stands when the base's destructor lets the visualizer go.
// Free of Qt: the controllers that implement it are.
#include <cstdint>
#include <functional>
#include <vector>

#include "QRBMPData/IOUnit/UnitItemIdent.h"

namespace Unitpainter_ns {

class IEditControllerMPIOUnit {
 public:
  virtual ~IEditControllerMPIOUnit() = default;
  virtual const std::vector<Mpd_ns::TUnitItemIdent>& CompatibleIdents() = 0;
  virtual std::uint32_t SelectableTypes() = 0;
  virtual std::uint32_t GetViewType() = 0;

  std::function<void()> OnCompatibleIdentsChanged;
  std::function<void()> OnSelectableTypesChanged;
};

}  // namespace Unitpainter_ns
