#pragma once
// A panel display of a unit or a mixer: its kind, mode and options, and the mode and parameter
// of its first line, each set from the part's display defaults. Its ID is its number.
#include <cstdint>

#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Hwinfo_ns {
class IHWDisplay;
}

namespace Mpd_ns {

// {337EE1C0-2E4D-4063-ABAF-C401B0B74BB4}
inline constexpr Bo_ns::TQRBClassID CLSID_TDisplay = Bo_ns::MakeClassID(
    0x337EE1C0, 0x2E4D, 0x4063, {0xAB, 0xAF, 0xC4, 0x01, 0xB0, 0xB7, 0x4B, 0xB4});

class TDisplay : public TMPObject, public IDisplay {
 public:
  explicit TDisplay(Bo_ns::IBlockObject* parent);
  ~TDisplay() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDisplay"; }
  std::wstring GetTypeName() override { return L"DISPLAY"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  IMPObject* AsDisplayMPO() override { return this; }

  // Takes the other display's values; false for null or itself.
  bool CopyDisplay(IDisplay* other);
  // "LineMode" from the first line's "DefaultMode", "LineParm" from its "DefaultParams".
  void SetLinesFromDefault(Hwinfo_ns::IHWDisplay* definition);
  // "DisplayMode" from "DefaultMode", "Options" from "DefaultOptions", "DisplayType" from "Type".
  void SetFromDefault(Hwinfo_ns::IHWDisplay* definition);
};

Bo_ns::IQRBClass* CreateDisplay(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
