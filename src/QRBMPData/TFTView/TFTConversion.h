#pragma once
// TFT data of files older than 8.99.0.0 (no container types, fader displays per unit) and older
// than 9.0.2.0 (flexible key positions as thirty numbered button references), brought to the
// current model while a project or device is loaded.
#include <cstdint>
#include <string>

#include "QRBMPData/Project/MPProjectIntf.h"

namespace Bo_ns {
class IItemIDRefBase;
class IQRBPropertyManager;
}  // namespace Bo_ns

namespace Mpd_ns {

class TTFTScheme;
class TTFTView;

// The object-valued property of that name as an item-ID reference; null when it is none.
Bo_ns::IItemIDRefBase* GetItemIDRef(Bo_ns::IQRBPropertyManager* manager, const std::wstring& name);

// While an old scheme block is read, before its views: the container type 1 (central) that the
// old master views name.
void AddDefaultTFTContainerType(TTFTScheme* scheme);
// After loading: a view of an old stream gets its container type or becomes free.
void ConvertTFTViewType(TTFTView* view);
// After the views' conversion: the container type 1 goes when nothing refers to it.
void RemoveUnusedDefaultTFTContainerType(TTFTScheme* scheme);
// After loading: each set button reference n + 1 becomes the flexible key position n.
void ConvertTFTFlexKeyButtonRefs(TTFTView* view);
// In the hardware-update pass of data older than 8.99.0.0: the fader displays of the device's
// TFT units become master views of fader container elements; answers the units converted.
std::uint32_t ConvertTFTFaderUnits(TTFTScheme* scheme);

// The after-load procedures of the steps above, with the view or scheme as target.
void TFTViewConversionProc(TALProcTarget* target);
void TFTFlexKeyConversionProc(TALProcTarget* target);
void TFTContainerCleanupProc(TALProcTarget* target);

}  // namespace Mpd_ns
