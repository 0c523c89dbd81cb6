#pragma once
// The routing records of a unit: how it is reached from the master unit ("Routing") and the
// audio addresses towards and from it ("RoutingAddr"). Both hold only property values.
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class TQRBClassBroker;
}

namespace Mpd_ns {

// {194743AA-E080-427D-A42B-07A866F217DE}
inline constexpr Bo_ns::TQRBClassID CLSID_TIOUnitRouting = Bo_ns::MakeClassID(
    0x194743AA, 0xE080, 0x427D, {0xA4, 0x2B, 0x07, 0xA8, 0x66, 0xF2, 0x17, 0xDE});
// {9AC0ED12-0BBC-47BC-A635-1EB31CD77490}
inline constexpr Bo_ns::TQRBClassID CLSID_TIOUnitRoutingAddr = Bo_ns::MakeClassID(
    0x9AC0ED12, 0x0BBC, 0x47BC, {0xA6, 0x35, 0x1E, 0xB3, 0x1C, 0xD7, 0x74, 0x90});

class TIOUnitRouting : public TMPObject, public IIOUnitRouting {
 public:
  explicit TIOUnitRouting(Bo_ns::IBlockObject* parent);
  ~TIOUnitRouting() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TIOUnitRouting"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  IMPObject* AsMPO() override { return this; }
};

class TIOUnitRoutingAddr : public TMPObject, public IIOUnitRoutingAddr {
 public:
  explicit TIOUnitRoutingAddr(Bo_ns::IBlockObject* parent);
  ~TIOUnitRoutingAddr() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TIOUnitRoutingAddr"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  IMPObject* AsMPO() override { return this; }
};

// The class broker's create functions.
Bo_ns::IQRBClass* CreateIOUnitRouting(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);
Bo_ns::IQRBClass* CreateIOUnitRoutingAddr(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
