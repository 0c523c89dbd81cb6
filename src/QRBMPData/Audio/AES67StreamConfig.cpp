/*
 * Builds the settings object of a received AES67 stream under the given parent and registers its
 * class ID, leaving ownership to the caller.
 */
#include "QRBMPData/Audio/AES67StreamConfig.h"

#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioClassIDs.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateAES67StreamConfig(IBlockObject* parent, TQRBClassInfo*&) {
  return new TAES67StreamConfig(parent);
}

TAES67StreamConfig::TAES67StreamConfig(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 1, 0, L"TAES67StreamConfig") {
  SetClassInfo(&CLSID_TAES67StreamConfig);
}

}  // namespace Mpd_ns
