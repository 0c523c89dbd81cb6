#pragma once
// The class IDs of the objects that a device makes through the class broker: its owned
// sub-objects, the elements of its vectors and its own audio-ID providers. A class that is not
// registered leaves the member null (or the vector without elements).
#include "Platform/Guid.h"

namespace Mpd_ns {

extern const Platform::Guid CLSID_TIOUnit;
extern const Platform::Guid CLSID_TThirdPartyUnit;
extern const Platform::Guid CLSID_TVirtualMixer;
extern const Platform::Guid CLSID_TMixerSnapshot;
extern const Platform::Guid CLSID_TMixerSnapshotChannel;
extern const Platform::Guid CLSID_TSnapshotPosition;
extern const Platform::Guid CLSID_TVirtualKeysCarrier;
extern const Platform::Guid CLSID_TFaderEncoder;
extern const Platform::Guid CLSID_TOverrideValue;
extern const Platform::Guid CLSID_TLogic;
extern const Platform::Guid CLSID_TAudio;
extern const Platform::Guid CLSID_TFittingProcessor;
extern const Platform::Guid CLSID_TTFTScheme;
extern const Platform::Guid CLSID_TIOConfig;
extern const Platform::Guid CLSID_TWebConfig;
extern const Platform::Guid CLSID_TDSPFrame;
extern const Platform::Guid CLSID_TAudioIDProvider;
extern const Platform::Guid CLSID_TKeyCarrierCollector;

}  // namespace Mpd_ns
