/*
 * Cuts the action image strip from the Qt resources into six icons and appends them to an image
 * list, row by row.
 */
#include "Components/QRBMPControls/QRBUnitPainter/UnitEditActionImages.h"

#include <QIcon>
#include <QPixmap>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"

// Q_INIT_RESOURCE must not be used inside a namespace, hence this global helper.
static void InitUECActionResources() { Q_INIT_RESOURCE(UnitEditActions); }

namespace Unitpainter_ns {

std::int32_t LoadUECActionImages(Qrbobjedit::TQRBECActionList& actions,
                                 Qrbobjedit::IECImageList* images) {
  if (!images) return 0;
  InitUECActionResources();
  const QPixmap strip(QStringLiteral(":/QRBUnitPainter/BMP_UECACTS"));
  // A strip that failed to load has size 0 and ends here, before the action list is changed.
  if (strip.width() < 60 || strip.height() < 40) return 0;
  actions.SetImages(images);
  std::int32_t added = 0;
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column) {
      // Row 1, column 2 is cut at x 40, y 20 and is added sixth.
      const QIcon icon(strip.copy(column * 20, row * 20, 20, 20));
      images->AddImage(&icon);
      ++added;
    }
  return added;
}

}  // namespace Unitpainter_ns
