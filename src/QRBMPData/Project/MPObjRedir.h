#pragma once
// The redirector over an object vector of the device: it shows the vector's elements of its
// parent's mixer, and offers them also as a vector of its own for callers that walk vectors.
#include <cstdint>

#include "QRBData/BaseObject.h"
#include "QRBMPData/Project/MPRedirector.h"

namespace Mpd_ns {

extern const Bo_ns::TQRBClassID CLSID_TMPObjRedir;

class TMPObjRedir : public TMPRedirector<Bo_ns::IBOBaseVector>, public Bo_ns::IBOBaseVector {
 public:
  // The class factory's form: parameter 0 the ID under the parent, parameter 1 the target.
  TMPObjRedir(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo* info);
  TMPObjRedir(Bo_ns::IBlockObject* parent, std::uint32_t id, Bo_ns::IBlockObject* target);

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPObjRedir"; }

  // The sortable face serves both the redirector and its vector face.
  Bo_ns::IBlockObject* GetBlockObjectIntf2() override { return target_; }
  bool Move(std::uint32_t from, std::uint32_t to, std::uint32_t count) override {
    return TMPRedirector::Move(from, to, count);
  }
  void Sort(int kind) override { TMPRedirector::Sort(kind); }

  // The vector face: the view's elements, -1 for an element outside the view.
  const wchar_t* GetElemName() override;
  void ReserveID(Bo_ns::IBlockObject*, std::uint32_t) override {}
  std::uint32_t Size() override { return static_cast<std::uint32_t>(GetCount()); }
  Bo_ns::IBlockObject* GetByIndex(std::uint32_t index) override;
  int GetIndexOf(Bo_ns::IBlockObject* element) override;
  Bo_ns::IBlockObject* GetBlockObject() override { return this; }
  Bo_ns::IBlockObject* GetBlockObjectIntf() override { return this; }
};

// The class broker's create function of the redirector.
Bo_ns::IQRBClass* CreateMPObjRedir(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
