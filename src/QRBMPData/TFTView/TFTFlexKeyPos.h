#pragma once
// The flexible key positions of a TFT view: each binds one position of the console's flexible
// keys to a button of one element of the view. Older files kept the same bindings as thirty
// numbered button references of one object, which views still read from such files.
#include <cstdint>
#include <string>

#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Mpd_ns {

// {5E4BDFD3-4C3F-4400-97AE-95AB2967D097}
inline constexpr Bo_ns::TQRBClassID CLSID_TTFTFlexKeyPosInfo = Bo_ns::MakeClassID(
    0x5E4BDFD3, 0x4C3F, 0x4400, {0x97, 0xAE, 0x95, 0xAB, 0x29, 0x67, 0xD0, 0x97});

class TTFTFlexKeyPosInfo : public TMPObject, public ITFTFlexKeyPosInfo {
 public:
  explicit TTFTFlexKeyPosInfo(Bo_ns::IBlockObject* parent);
  ~TTFTFlexKeyPosInfo() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TTFTFlexKeyPosInfo"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  ITFTView* GetTFTView() override;
  IMPObject* AsMPO() override { return this; }
  // The ID of the element the position is bound to; false when it is bound to none.
  bool GetBoundElement(std::uint32_t& id);

 private:
  static void ElementAfter(void* object, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                           Bo_ns::TQRBPropertyData&, int eventKind);
};

class TMPFlexKeyPosButtonRefs : public TMPXMLObject {
 public:
  TMPFlexKeyPosButtonRefs(Bo_ns::IBlockObject* parent, std::uint32_t id);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPFlexKeyPosButtonRefs"; }
  std::wstring GetTypeName() override { return L"FlexKey"; }
  // A reference set to an element clears the first other reference to the same element.
  virtual bool CheckButtonRefs(Bo_ns::IQRBProperty* property, int eventKind);
  void XMLPropertyChanged(Bo_ns::IQRBProperty* property, const Bo_ns::TQRBPropertyData& oldValue,
                          const Bo_ns::TQRBPropertyData& newValue) override;

 private:
  bool checking_ = false;
};

Bo_ns::IQRBClass* CreateTFTFlexKeyPosInfo(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
