#pragma once
// A downmix of a device's audio system: a 5.1 signal turned into stereo on one DSP plug-in of
// type 58. It names its six surround sources, provides a stereo source range and a 5.1
// destination range (provider type 20), and shows the plug-in's parameters and its sources as
// properties of its own.
#include <cstdint>
#include <string>

#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIDVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

// The plug-in type of a downmix and the sources of a new one.
constexpr std::uint16_t DOWNMIX_PLUGIN_TYPE = 58;
constexpr std::uint32_t DOWNMIX_SOURCE_COUNT = 6;
// The run-time property groups, rebuilt whenever the lists they show change.
constexpr std::uint16_t DOWNMIX_GROUP_SOURCES = 3;
constexpr std::uint16_t DOWNMIX_GROUP_PARAMS = 5;

class TDownmix : public TMPObject, public TSignalProvidingObject, public IDownmix {
 public:
  explicit TDownmix(Bo_ns::IBlockObject* parent);
  ~TDownmix() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDownmix"; }

  // IDownmix
  ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBOBaseVector* GetPlugins() override { return &plugins_; }
  Bo_ns::IBVBaseVector* GetMCSources() override { return &sources_; }

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"DMX"; }
  // A new downmix: its plug-in, six sources, its two ranges and its property groups.
  void InitAfterInsert() override;
  void AfterRead(Bo_ns::TBlockFilter*) override { RebuildProperties(); }
  // The ranges give up their users and go; plug-in and sources stay until destruction.
  void BeforeDelete() override;
  // From another downmix label and plug-in, and the sources when both are of one device.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;

  // Labels the sources and binds "MC_SOURCES" and "PARAMS" to the elements now in the lists.
  void RebuildProperties();

  TAudioIDVector& Sources() { return sources_; }
  // The first plug-in, which the parameter properties show; null when the list is empty.
  TDSPPlugin* GetFirstPlugin();

 private:
  // Asks for the pieces the block writes that lie apart from the downmix.
  void PrefetchWrittenParts();
  // The label's property, made first and kept until destruction: a save streams it without a
  // look-up by name. Beside the range list's pointer, which the save reads next.
  Bo_ns::IQRBProperty* labelProperty_ = nullptr;
  TDSPPluginVec plugins_;
  TAudioIDVector sources_;
};

Bo_ns::IQRBClass* CreateDownmix(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
