#pragma once
// The shared presentations of the project model: how timestamps, IDs, value names from the
// hardware database, scaled numbers, levels, small tables and versions of model properties
// appear as text. Built once at start and never changed; property registrations refer to them.
#include "QRBData/PropertyDescription.h"

namespace Mpd_ns {

extern const Bo_ns::tpres PresTimestamp;
extern const Bo_ns::tpres PresLogicID;
extern const Bo_ns::tpres PresLogicIDDefault;
extern const Bo_ns::tpres PresAudioID;
extern const Bo_ns::tpres PresPotID;
extern const Bo_ns::tpres PresDither;
extern const Bo_ns::tpres PresGPI;
extern const Bo_ns::tpres PresDM;
extern const Bo_ns::tpres PresOM;
extern const Bo_ns::tpres PresAudioFormat;
extern const Bo_ns::tpres PresDateTime;
extern const Bo_ns::tpres PresSyncFreq;
extern const Bo_ns::tpres PresSyncSource0;
extern const Bo_ns::tpres PresSyncSource1;
extern const Bo_ns::tpres PresDisplayLineModesEnc;
extern const Bo_ns::tpres PresDisplayEncoders;
extern const Bo_ns::tpres PresDisplayLayerTextList;
extern const Bo_ns::tpres PresSeconds01;
extern const Bo_ns::tpres PresDSPPlugin;
extern const Bo_ns::tpres PresHalfDB;
extern const Bo_ns::tpres PresVersion;
extern const Bo_ns::tpres PresLevel;
extern const Bo_ns::tpres PresTenths;
extern const Bo_ns::tpres PresSeconds001;
extern const Bo_ns::tpres PresMilliseconds;
extern const Bo_ns::tpres PresSeconds01b;
extern const Bo_ns::tpres PresOffOn;
extern const Bo_ns::tpres PresLowHigh;
extern const Bo_ns::tpres PresAttenuation;
extern const Bo_ns::tpres PresUnitDB;
extern const Bo_ns::tpres PresVersionEdit;

}  // namespace Mpd_ns
