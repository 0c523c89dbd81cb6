#pragma once
// The project's collection of item IDs that no object of the project provides: the built-in
// providers of the "none" value of many ID types and of a few fixed values, and the providers of
// the hardware database's value lists behind the enumerated property types. Class:
// TGlobalIDProvider.
#include <cstdint>
#include <memory>
#include <vector>

#include "QRBMPData/Global/IDProviderCollection.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class TGlobalIDProvider : public TIDProviderCollection {
 public:
  TGlobalIDProvider(Bo_ns::IBlockObject* parent, IMPProject* project);
  ~TGlobalIDProvider() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TGlobalIDProvider"; }
  Bo_ns::IItemIDProvider* GetStaticProvider(const std::uint32_t& idType) override;
  void ReloadAll() override;
  // Loads the value lists again.
  bool DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) override;

 private:
  std::vector<std::unique_ptr<Bo_ns::TItemIDProvider>> builtIn_;
};

}  // namespace Mpd_ns
