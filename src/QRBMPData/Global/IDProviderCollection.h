#pragma once
// Item IDs whose values are entries of the hardware database's value lists rather than objects
// of the project: one static provider per list entry, kept in step with the list, so that a
// reference to such a value validates and a choice list offers it. Class: TIDProviderCollection.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "QRBMPData/Global/IDProviderCollectionIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class IItemRegister;
}  // namespace Bo_ns

namespace Mpd_ns {

class IMPProject;
class TMPObjectVec;

class TIDProviderCollection : public TMPObject, public IIDProviderCollection {
 public:
  TIDProviderCollection(Bo_ns::IBlockObject* parent, IMPProject* project, std::uint32_t id);
  ~TIDProviderCollection() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TIDProviderCollection"; }
  void LoadProviders(const std::wstring& listKey, const std::wstring& typeName,
                     Bo_ns::TObjectsList* entries) override;
  // Not streamed: the providers are made again from the lists whenever they are loaded.
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  Bo_ns::IQRBUndoRecorder* GetUndoManager() override { return nullptr; }

  // The providers of one ID-type key; null before its first load.
  TMPObjectVec* GetProviders(std::uint32_t key);

 protected:
  Bo_ns::IItemRegister* Register();

 private:
  IMPProject* owner_;
  std::map<std::uint32_t, std::unique_ptr<TMPObjectVec>> vectors_;
};

}  // namespace Mpd_ns
