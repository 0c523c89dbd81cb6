#pragma once
// What one drawing of a command storage knows while it runs: the unit and group being drawn,
// the scale and view, the selection and drop target, the change bits that make every command
// build its pen and brush again, and where hit areas go.
#include <QTransform>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmd.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"

namespace Bo_ns {
class IBlockObject;
}
namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Unitpainter_ns {

class TPaintCmdStorage;

// Change bits of a context.
constexpr std::uint32_t PLC_ZOOM = 0x80000000;
constexpr std::uint32_t PLC_VIEWPOS = 0x40000000;
constexpr std::uint32_t PLC_VIEWSIZE = 0x20000000;
constexpr std::uint32_t PLC_BOUNDS = 0x10000000;
constexpr std::uint32_t PLC_FORMATTERS = 0x08000000;
constexpr std::uint32_t PLC_COMPATIBLE = 0x04000000;
constexpr std::uint32_t PLC_BLINKSET = 0x02000000;

struct TPaintCmdListContext {
  TPaintCmdListContext(Bo_ns::IBlockObject* unit, TQRBUnitPainter* painter,
                       TPaintCmdStorage* storage, bool cellActions,
                       const std::vector<Mpd_ns::TUnitItemIdent>& idents)
      : Unit(unit), Painter(painter), Storage(storage), CompatibleIdents(idents) {
    if (cellActions) CellActions = std::make_unique<std::vector<TUPCellAction>>();
  }
  TPaintCmdListContext(const TPaintCmdListContext&) = delete;
  TPaintCmdListContext& operator=(const TPaintCmdListContext&) = delete;

  void CreateMatrix() { Matrix = std::make_unique<QTransform>(); }
  void DropMatrix() { Matrix.reset(); }

  Bo_ns::IBlockObject* Unit = nullptr;
  TQRBUnitPainter* Painter = nullptr;
  TPaintCmdStorage* Storage = nullptr;
  std::set<TPaintCmd*> SelectedCmds;
  std::unique_ptr<std::vector<TUPCellAction>> CellActions;
  Mpd_ns::TUnitItemIdent SelectedIdent;
  Mpd_ns::TUnitItemIdent DestIdent;
  Mpd_ns::TUnitItemIdent MovingOwnerIdent;
  std::uint32_t SelectedCategory = 0;
  std::uint32_t DestCategory = 0;
  float Scale = 0;
  std::int32_t ViewWidth = 0;
  std::int32_t ViewHeight = 0;
  std::int32_t ViewPosX = 0;
  std::int32_t ViewPosY = 0;
  Qrbpaint_ns::TQRBRect DiagramRect;
  Qrbpaint_ns::TQRBRect GroupBounds;
  float Zoom = 0;
  std::uint32_t ConCircleWidth = 0;
  TUPGraphics* Canvas = nullptr;
  std::uint32_t SelectableMask = 0;
  std::uint32_t ChangeFlags = 0;
  std::vector<Mpd_ns::TUnitItemIdent> CompatibleIdents;
  std::unique_ptr<QTransform> Matrix;
  bool Details = false;
  bool HScrollVisible = false;
  bool VScrollVisible = false;
  bool CacheWMFBitmaps = false;
  Hwinfo_ns::IHWPartInfo* Part = nullptr;
  TUPCmdFormatters Formatters;
  std::uint32_t ActiveModes = 0;
  // Pens and brushes built in the last pass.
  std::uint32_t PensBuilt = 0;
  std::uint32_t BrushesBuilt = 0;
  // The last pass put the frame before it back instead of drawing.
  bool FrameReused = false;
};

}  // namespace Unitpainter_ns
