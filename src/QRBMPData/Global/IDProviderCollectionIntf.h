#pragma once
// The project's collection of item-ID providers as other subsystems reach it: the built-in
// providers of fixed IDs and the providers of the hardware database's value lists, loaded again
// after the database changed. Interface: IIDProviderCollection.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IItemIDProvider;
class TObjectsList;
}  // namespace Bo_ns

namespace Mpd_ns {

class IIDProviderCollection {
 public:
  // The built-in provider of an ID type; null when the collection has none.
  virtual Bo_ns::IItemIDProvider* GetStaticProvider(const std::uint32_t& idType) = 0;
  // Makes the providers of the type match the value list: the entries given, or without them
  // the terms of the database's relation keyword listKey.
  virtual void LoadProviders(const std::wstring& listKey, const std::wstring& typeName,
                             Bo_ns::TObjectsList* entries) = 0;
  // Loads every value list again.
  virtual void ReloadAll() = 0;

 protected:
  ~IIDProviderCollection() = default;
};

}  // namespace Mpd_ns
