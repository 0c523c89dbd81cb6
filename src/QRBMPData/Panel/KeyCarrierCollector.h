#pragma once
// The carriers of a vector presented as one carrier: the virtual keys of a device or of one of
// its mixers, and the soft keys of a TFT view's elements. A key of the collector is a key of one
// of its carriers; a new key is a new carrier, a deleted key takes its carrier along. The
// collector is also the editor's list of those carriers, through a redirector over the vector.
#include <cstdint>
#include <memory>

#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/KeyCarrier.h"

namespace Mpd_ns {

class TMPObjRedir;

class TKeyCarrierCollector : public TKeyCarrier,
                             public IKeyCarrierCollector,
                             public IMPRedirector {
 public:
  // The target is not owned: the owner keeps it and outlives the collector.
  TKeyCarrierCollector(Bo_ns::IBlockObject* owner, Bo_ns::IBOBaseVector* target,
                       std::uint16_t options);
  ~TKeyCarrierCollector() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TKeyCarrierCollector"; }
  // The keys belong to the carriers, which their owner stores.
  void DoIOObject(Bo_ns::TBlockFilter*) override {}

  // IKeyCarrier
  IKey* GetKeyByIndex(std::uint32_t index) override;
  // The position at which GetKeyByIndex answers the key; -1 for a key of no carrier here.
  std::int32_t GetIndexOfKey(IKey* key) override;
  std::uint32_t GetKeyCount() override;
  IKey* GetOrInsertKey(std::uint32_t number, bool force) override;
  bool DeleteKey(IKey*& key) override;
  using TKeyCarrier::DeleteKey;

  // IVirtualMixerVirtualChild: the collector belongs to no mixer by number; its mixer is its
  // owner, when that is one.
  std::uint8_t GetMixerNumber() override { return VMIXER_NONE; }
  IVirtualMixer* GetVirtualMixer() override;

  // IKeyCarrierCollector
  IKeyCarrier* AsKeyCarrier() override { return this; }
  IMPRedirector* AsRedirector() override { return this; }
  IKeyCarrier* InsertVKeyCarrier() override;
  Bo_ns::IBOBaseVector* GetCarrierVector() override { return target_; }

  // IMPRedirector and its sortable face: forwarded to the inner redirector.
  Bo_ns::IBlockObject* GetTarget() override;
  std::int32_t GetCount() override;
  Bo_ns::IQRBEditObject* GetItem(std::int32_t index) override;
  Bo_ns::IQRBEditObject* GetAt(std::int32_t index) override;
  std::int32_t IndexOf(Bo_ns::IQRBEditObject* object) override;
  void FillList(Bo_ns::TObjectsList* list) override;
  std::int32_t GetTargetIndex(std::int32_t viewIndex) override;
  IVirtualMixerVirtualChild* AsVirtualMixerChild() override;
  Bo_ns::IBlockObject* AsBO() override { return this; }
  const Bo_ns::IBlockObject* AsBO() const override { return this; }
  Bo_ns::ISortableContainer* AsSortableContainer() override { return this; }
  Bo_ns::IBlockObject* GetBlockObjectIntf2() override;
  bool Move(std::uint32_t from, std::uint32_t to, std::uint32_t count) override;
  void Sort(int kind) override;

  // The redirector's edit-object adapter, which maps a listed item to its block object.
  Bo_ns::IQRBEditObject* GetRedirectorEditObject();

 protected:
  // The mixer whose carriers the collector presents; none for a collector outside a mixer.
  struct TMixerFilter {
    bool active;
    std::uint8_t number;
  };
  TMixerFilter Filter();
  // The element as a carrier when it belongs to the filter's mixer.
  static IKeyCarrier* CarrierOf(Bo_ns::IBlockObject* element, const TMixerFilter& filter);

  Bo_ns::IBOBaseVector* target_;
  std::unique_ptr<TMPObjRedir> redirector_;
};

}  // namespace Mpd_ns
