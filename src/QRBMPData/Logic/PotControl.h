#pragma once
// A pot control: two blend settings, each a start condition, a blend time in tenths of a
// second, a blend mode and a target level, that move one blendable pot. Written for the device
// with the controlled pot's external information behind its values, which reading passes over.
#include <cstdint>
#include <string>

#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

class IPotControl {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IPotControl() = default;
};

class TPotControl : public TMPXMLObject, public IPotControl {
 public:
  explicit TPotControl(Bo_ns::IBlockObject* owner);
  ~TPotControl() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TPotControl"; }

  IMPObject* AsMPO() override { return this; }
  // The ten settings as "Values"; writing adds the pot's "&EPI" unless named children are
  // left out.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"PC"; }
  bool IsLogicRelated() override { return true; }
  // Every setting of another pot control.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
};

Bo_ns::IQRBClass* CreatePotControl(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
