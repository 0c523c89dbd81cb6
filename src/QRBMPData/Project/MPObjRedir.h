#pragma once
// The redirector that stands under one parent while it presents the elements of another
// object vector that belong to the same mixer as itself, and the edit object through which
// the object editor shows any redirector.
#include <cstdint>
#include <string>

#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Mixer/MixerIntf.h"

namespace Mpd_ns {

extern const Bo_ns::TQRBClassID CLSID_TMPObjRedir;

class TQRBEditObjectIMPRD : public Bo_ns::TQRBEditObject {
 public:
  explicit TQRBEditObjectIMPRD(IMPRedirector* redirector) : redirector_(redirector) {}
  // "const TQRBEditObjectIMPRD * - "<class of the mapped object>"".
  std::wstring GetName() override;
  // A redirector is not renamed through the editor.
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }

 private:
  IMPRedirector* redirector_;
};

class TMPObjRedir : public Bo_ns::IQRBClass,
                    public Bo_ns::TBlockObject,
                    public IMPRedirector,
                    public IVirtualMixerVirtualChild,
                    public Bo_ns::IBOBaseVector {
 public:
  // The class factory's form: parameter 0 the ID under the parent, parameter 1 the target.
  TMPObjRedir(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo* info);
  TMPObjRedir(Bo_ns::IBlockObject* parent, std::uint32_t id, Bo_ns::IBlockObject* target);

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPObjRedir"; }
  // Nothing of its own is streamed: the elements belong to the target.
  void DoIOObject(Bo_ns::TBlockFilter*) override {}

  Bo_ns::IBlockObject* GetMappedBO() override { return target_; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  // The mixer number of the parent (255 when the parent belongs to no mixer).
  std::uint8_t GetMixerID() override;
  // The number is the parent's: the redirector takes none of its own.
  bool SetMixerID(std::uint8_t) override { return false; }
  IVirtualMixer* GetVirtualMixer() override;

  // The target's elements of this redirector's mixer.
  const wchar_t* GetElemName() override;
  void ReserveID(Bo_ns::IBlockObject*, std::uint32_t) override {}
  std::uint32_t Size() override;
  Bo_ns::IBlockObject* GetByIndex(std::uint32_t index) override;
  int GetIndexOf(Bo_ns::IBlockObject* element) override;
  Bo_ns::IBlockObject* GetBlockObject() override { return this; }
  Bo_ns::IBlockObject* GetBlockObjectIntf() override { return this; }

  Bo_ns::IQRBEditObject* GetEditObject() { return &edit_; }

 private:
  Bo_ns::IBOBaseVector* Target();
  bool Belongs(Bo_ns::IBlockObject* element);

  Bo_ns::IBlockObject* target_ = nullptr;
  TQRBEditObjectIMPRD edit_;
};

// The class broker's create function of the redirector.
Bo_ns::IQRBClass* CreateMPObjRedir(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
