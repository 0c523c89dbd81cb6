#pragma once
// The GUI side of the hardware parts tree: the thumbnails drawn by a hidden unit painter of the
// thumbnail size into an image list, the Qt timer that ticks them, and the step that gives both
// to every parts tree made afterwards.
#include <QIcon>
#include <QPixmap>
#include <cstdint>
#include <memory>
#include <vector>

#include "Components/Controls/QRBVisualizers/ElementCanvas.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlHWPartsTree.h"

namespace Unitpainter_ns {
class TQRBUnitPainter;
}

namespace Qrbobjedit {

class THWPartThumbnails final : public IHWPartThumbnails, public IElementImages, public IElementPixmaps {
 public:
  THWPartThumbnails();
  ~THWPartThumbnails() override;

  void SetDataBase(Hwinfo_ns::IHWInfoDB* database) override;
  bool SetPartView(Hwinfo_ns::IHWPartInfo* part) override;
  std::int32_t RenderThumbnail() override;
  std::int32_t GetImageCount() override { return static_cast<std::int32_t>(images_.size()); }
  IElementImages* GetImages() override { return this; }

  std::int32_t GetImageWidth() override { return kHWPartsThumbWidth; }
  std::int32_t GetImageHeight() override { return kHWPartsThumbHeight; }
  QPixmap GetPixmap(std::int32_t index) override;
  QIcon GetIcon(std::int32_t index);
  Unitpainter_ns::TQRBUnitPainter* Painter() const { return painter_.get(); }

 private:
  std::unique_ptr<Unitpainter_ns::TQRBUnitPainter> painter_;
  std::vector<QPixmap> images_;
};

// Gives the trees made after the call the thumbnails and the timer of the GUI.
void InstallHWPartsTreeGui();

}  // namespace Qrbobjedit
