#pragma once
// The configuration a clone device holds: the reference to its draft, the draft's last-change
// time the configuration was made from, and the configuration stream; and the property
// object behind the wizard page on which the user asks for new clones.
#include <cstdint>

#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TBlockStream;
}

namespace Mpd_ns {

extern const Bo_ns::TQRBClassID CLSID_TCloneDeviceConfig;

class TCloneDeviceConfig : public TMPXMLObject, public ICloneConfig {
 public:
  TCloneDeviceConfig(Bo_ns::IBlockObject* owner, std::uint32_t id = 30);
  ~TCloneDeviceConfig() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TCloneDeviceConfig"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // Names the owning device.
  bool SetLabel(const std::wstring& text) override;

  IMPObject* AsMPO() override { return this; }
  Bo_ns::TBlockStream* GetConfigStream() override { return stream_; }

  // After a new draft (mode 2) the stored configuration is out of date.
  void OnDraftChanged(int mode);

 private:
  static void AfterDraftChange(void* object, Bo_ns::IQRBProperty* property,
                               const Bo_ns::TQRBPropertyData& oldValue,
                               Bo_ns::TQRBPropertyData& newValue, int eventKind);
  Bo_ns::TBlockStream* stream_;
};

class TCloneConfigHelper : public TMPXMLObject {
 public:
  explicit TCloneConfigHelper(Bo_ns::IBlockObject* owner);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TCloneConfigHelper"; }
  // The helper's choices belong to the dialog that asks for them, not to the project: they are
  // no steps of the project's undo list, which may outlive the helper.
  Bo_ns::IQRBUndoRecorder* GetUndoManager() override { return nullptr; }
  // "Draft" takes a device as well as the item-ID provider a device is named by.
  int SetPropertyObject(const std::wstring& name, Bo_ns::IQRBClass* object) override;
};

Bo_ns::IQRBClass* CreateCloneDeviceConfig(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
