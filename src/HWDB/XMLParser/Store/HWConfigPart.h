#pragma once
// A configured part of the project (a model object) as the hardware database and the fitter see
// it: handed to queries and expressions as their context.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBlockObject;
class IQRBClass;
}  // namespace Bo_ns

namespace Hwinfo_ns {

class IHWInfoDB;

class IHWConfigPart {
 public:
  // The part's constant of that name, or the default; a null context means the object itself.
  virtual std::int32_t GetConst(const std::wstring& name, Bo_ns::IQRBClass* context,
                                std::int32_t defaultValue, std::uint32_t flags) = 0;
  virtual std::wstring GetDescriptionText() = 0;
  virtual std::uint32_t GetHWConfigUnitID() = 0;
  virtual IHWInfoDB* GetHWInfoDB() = 0;
  // The word the fitter keeps on the part (a unit's distance from the core unit); 0 in the base.
  virtual std::uint32_t GetFittingData() = 0;
  // Signed channel count of a direction for the fitter.
  virtual std::int32_t GetChannelBalance(std::uint32_t direction) = 0;
  virtual std::uint32_t GetID() = 0;
  virtual std::wstring GetInterfaceName(std::uint32_t interfaceID) = 0;

 protected:
  ~IHWConfigPart() = default;
};

}  // namespace Hwinfo_ns
