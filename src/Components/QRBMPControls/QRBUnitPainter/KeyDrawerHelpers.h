#pragma once
// The drawing of one console key at a centre point: frame, body or shaded bevels, face, dome
// and a label of centred lines, or the flat picture style; and the reading of a project key's
// cap, font and label for it.
#include <QRectF>
#include <cstdint>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"

class QBrush;

namespace Mpd_ns {
class IKey;
}

namespace Unitpainter_ns {

class TUPGraphics;

void DrawKeyInfo(std::int32_t x, std::int32_t y, TUPGraphics& graphics, const TKeyDrawInfo& info,
                 const TKeyDrawOptions& options);
void DrawFlatKey(const QRectF& face, TUPGraphics& graphics, const TKeyDrawInfo& info,
                 const TKeyDrawOptions& options);
void DrawKeyText(const QRectF& face, TUPGraphics& graphics, const TKeyDrawInfo& info,
                 const TKeyDrawOptions& options);
// The key's face in the rectangle as a label sheet shows it: the picture of the flat style in
// its lower half, and the label's lines when the options draw text.
void DrawKeyFace(TUPGraphics& graphics, const QRectF& rect, const TKeyDrawInfo& info,
                 const TKeyDrawOptions& options);
// A rectangle with corners of radius 35.
void FillRoundedRect(TUPGraphics& graphics, const QRectF& rect, const QBrush& brush);

// The key's hardware key type, through the database of the key's project; false without it.
bool ReadKeyGeometry(Mpd_ns::IKey* key, TKeyDrawInfo& info);
// The key's "Label" split at the backslash; always true.
bool ReadKeyLabel(Mpd_ns::IKey* key, TKeyText& text);
void DrawKey(std::int32_t x, std::int32_t y, TUPGraphics& graphics, Mpd_ns::IKey* key,
             const TKeyDrawOptions& options);

}  // namespace Unitpainter_ns
