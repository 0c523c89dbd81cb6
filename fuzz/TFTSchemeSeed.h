#pragma once
// The TFT scheme that the model's seed inputs carry: renamed days, two container types, views
// with elements, a click order and a flexible key position.
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"

inline void AddSeedTFTScheme(Mpd_ns::IBaseDevice& device) {
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device.GetTFTScheme());
  if (!scheme) return;
  scheme->SetPropertyText(L"sun", L"Dom");
  auto* strip = dynamic_cast<Mpd_ns::TTFTContainerType*>(
      scheme->FindOrAddContainerType(1, Mpd_ns::TCIT_FADER, false));
  scheme->FindOrAddContainerType(2, Mpd_ns::TCIT_CENTRAL, false);
  if (strip) strip->SetPropertyUInt8(L"Width", 60);
  auto* free = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
  auto* fader = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
  if (!free || !fader) return;
  free->SetLabel(L"Free");
  fader->SetPropertyUInt8(L"viewtype", 1);
  Mpd_ns::ITFTControl* button = free->AddControl(Mpd_ns::TFT_ELEM_BUTTON, {0, 0, 20, 10}, -1);
  free->AddControl(Mpd_ns::TFT_ELEM_PICTURE, {10, 20, 40, 40}, -1);
  fader->AddControl(Mpd_ns::TFT_ELEM_BUTTON, {2, 2, 22, 12}, -1);
  free->ToggleClickOrder(button);
  dynamic_cast<Mpd_ns::TMPObjectVec*>(free->GetFlexKeyPosInfos())->InsertNewObject(-1);
}
