#pragma once
// The mixer's redirector over its device's console nets. Its own class ID lets the user
// interface choose the console editor page; only the mixer makes one.
#include <cstdint>

#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Project/MPRedirector.h"

namespace Mpd_ns {

extern const Bo_ns::TQRBClassID CLSID_TRDConsoleNets;

class TRDConsoleNets : public TMPRedirector<IConsoleNets> {
 public:
  TRDConsoleNets(Bo_ns::IBlockObject* owner, std::uint32_t id, Bo_ns::IBlockObject* target);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TRDConsoleNets"; }
};

}  // namespace Mpd_ns
