#pragma once
// The interfaces of a part's members that have no behaviour of their own: each hands out the
// member as IHWInfo, through which its values are read by property name.
namespace Hwinfo_ns {

class IHWInfo;

#define HWINFO_MEMBER_INTERFACE(Name) \
  class Name {                        \
   public:                            \
    virtual IHWInfo* GetInfo() = 0;   \
                                      \
   protected:                         \
    ~Name() = default;                \
  };

HWINFO_MEMBER_INTERFACE(IHWKey)
HWINFO_MEMBER_INTERFACE(IHWDisplay)
HWINFO_MEMBER_INTERFACE(IHWDisplayLine)
HWINFO_MEMBER_INTERFACE(IHWLogic)
HWINFO_MEMBER_INTERFACE(IHWPartCombi)
HWINFO_MEMBER_INTERFACE(IHWChannel)
HWINFO_MEMBER_INTERFACE(IHWEncoder)

#undef HWINFO_MEMBER_INTERFACE

}  // namespace Hwinfo_ns
