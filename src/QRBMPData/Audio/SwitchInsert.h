#pragma once
// A switch insert of a device's audio system: a label, the source signal it inserts into and the
// selector that switches it, one stereo pair of signals of its own (provider type 18) and an
// item ID under "Switchable Inserts" by which other objects name it.
#include <memory>
#include <string>

#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class TSwitchInsert : public TMPXMLObject,
                      public TSignalProvidingObject,
                      public ISwitchInsert,
                      public Bo_ns::IItemIDProviding {
 public:
  explicit TSwitchInsert(Bo_ns::IBlockObject* parent);
  ~TSwitchInsert() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSwitchInsert"; }

  // "Values" with the properties, then the ranges unless children are skipped.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"SI"; }
  // From another switch insert its label, source and selector; anything else is ignored.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  // A new item ID, then the stereo pair of signals.
  void InitAfterInsert() override;
  // The signals go, then every reference to the insert is reset.
  void BeforeDelete() override;

  // ISwitchInsert
  ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
  IMPObject* AsMPO() override { return this; }
  // Null while the insert belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  IAudioID* GetSource();

 private:
  // Asks for the pieces the block writes that lie apart from the insert.
  void PrefetchWrittenParts();
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
};

Bo_ns::IQRBClass* CreateSwitchInsert(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
