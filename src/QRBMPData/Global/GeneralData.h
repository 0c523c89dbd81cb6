#pragma once
// The "General" node of the project tree: no data of its own; it shows the project's
// documentation data, the global data's fonts and its colour palettes together.
#include <cstdint>
#include <string>

#include "QRBData/TreeObject.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

// {0C601171-1DB5-4A6E-8DD8-4D4F1DA780E7}
inline constexpr Bo_ns::TQRBClassID CLSID_TGeneralData = Bo_ns::MakeClassID(
    0x0C601171, 0x1DB5, 0x4A6E, {0x8D, 0xD8, 0x4D, 0x4F, 0x1D, 0xA7, 0x80, 0xE7});

class TGeneralData : public TMPObject, public Bo_ns::TTreeObject, public IGeneralData {
 public:
  TGeneralData(Bo_ns::IBlockObject* owner, std::uint32_t id);

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TGeneralData"; }
  std::wstring GetDescriptionText() override { return L"General"; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  // No children of its own to count, yet 0 to 2 answer the objects it gathers, found through
  // the project at the time of the call.
  unsigned GetTreeChildCount() override { return 0; }
  Bo_ns::IBlockObject* GetTreeChild(unsigned index) override;

  Bo_ns::IBlockObject* AsBO() override { return this; }
  IMPObject* AsMPO() override { return this; }
};

Bo_ns::IBlockObject* MakeProjectGeneralData(Bo_ns::IBlockObject* project, std::uint32_t id);

}  // namespace Mpd_ns
