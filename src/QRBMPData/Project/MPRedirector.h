#pragma once
// A child object that stands for a device-wide container and shows the container's elements of
// its parent's mixer number as a list of its own. It copies and stores nothing: every call walks
// the target as it is at that moment.
#include <cstdint>
#include <string>

#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Mixer/MixerIntf.h"

namespace Bo_ns {
class TBOBaseVector;
}

namespace Mpd_ns {

// The caption of a redirector in the object editor:
// "const TQRBEditObjectIMPRD * - "<class of the target>"".
class TQRBEditObjectIMPRD : public Bo_ns::TQRBEditObject {
 public:
  explicit TQRBEditObjectIMPRD(IMPRedirector* redirector) : redirector_(redirector) {}
  std::wstring GetName() override;
  // A redirector is not renamed through the editor.
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }

 private:
  IMPRedirector* redirector_;
};

// The redirector's block-object part and its target, which it never owns nor changes.
template <typename T>
class TBORedirector : public Bo_ns::IQRBClass, public Bo_ns::TBlockObject {
 public:
  TBORedirector(Bo_ns::IBlockObject* owner, std::uint32_t id, Bo_ns::IBlockObject* target)
      : Bo_ns::IQRBClass(&Bo_ns::EmptyClassID),
        Bo_ns::TBlockObject(owner, id, false, 0),
        target_(target) {}
  TBORedirector(Bo_ns::IBlockObject* owner, Bo_ns::TQRBClassInfo* info, std::uint32_t id,
                Bo_ns::IBlockObject* target)
      : Bo_ns::IQRBClass(info), Bo_ns::TBlockObject(owner, id, false, 0), target_(target) {}

  // The target as the interface the owner uses it as; null when it is none.
  T* GetTypedTarget() { return target_ ? dynamic_cast<T*>(target_) : nullptr; }

 protected:
  Bo_ns::IBlockObject* target_ = nullptr;
};

template <typename T>
class TMPRedirector : public TBORedirector<T>,
                      public IMPRedirector,
                      public IVirtualMixerVirtualChild,
                      public Bo_ns::TQRBEditObject {
 public:
  TMPRedirector(Bo_ns::IBlockObject* owner, std::uint32_t id, Bo_ns::IBlockObject* target);
  // The class broker's form: parameter 0 the child ID, parameter 1 the target.
  TMPRedirector(Bo_ns::IBlockObject* owner, Bo_ns::TQRBClassInfo* info);
  ~TMPRedirector() override = default;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPRedirector"; }
  // A redirector writes and reads nothing: the elements belong to the target.
  void DoIOObject(Bo_ns::TBlockFilter*) override {}

  // ISortableContainer: the real container, moves and sorts within the view.
  Bo_ns::IBlockObject* GetBlockObjectIntf2() override { return this->target_; }
  bool Move(std::uint32_t from, std::uint32_t to, std::uint32_t count) override;
  void Sort(int kind) override;

  // IMPRedirector
  Bo_ns::IBlockObject* GetTarget() override { return this->target_; }
  std::int32_t GetCount() override;
  Bo_ns::IQRBEditObject* GetItem(std::int32_t index) override;
  Bo_ns::IQRBEditObject* GetAt(std::int32_t index) override { return GetItem(index); }
  std::int32_t IndexOf(Bo_ns::IQRBEditObject* object) override;
  void FillList(Bo_ns::TObjectsList* list) override;
  std::int32_t GetTargetIndex(std::int32_t viewIndex) override;
  IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return this; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  Bo_ns::ISortableContainer* AsSortableContainer() override { return this; }

  // IVirtualMixerVirtualChild: the low 8 bits of the parent's ID (255 without a parent); the
  // redirector always serves the mixer that owns it.
  std::uint8_t GetMixerNumber() override;
  bool SetMixerNumber(std::uint8_t) override { return false; }
  IVirtualMixer* GetVirtualMixer() override;

  // IQRBEditObject: the adapter's caption, which cannot be set.
  std::wstring GetName() override { return edit_.GetName(); }
  std::wstring GetDefaultName() override { return edit_.GetName(); }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }
  Bo_ns::TBVarString2* GetLabel() override { return nullptr; }
  bool IsSameObject(Bo_ns::IQRBEditObject* other) override {
    return other == static_cast<Bo_ns::IQRBEditObject*>(this);
  }

  Bo_ns::IQRBEditObject* GetEditObject() { return &edit_; }

 protected:
  // The target as a vector; null for a target that is no vector.
  Bo_ns::TBOBaseVector* TargetVector();
  bool Matches(Bo_ns::IBlockObject* element, std::uint8_t number);

 private:
  TQRBEditObjectIMPRD edit_;
};

}  // namespace Mpd_ns
