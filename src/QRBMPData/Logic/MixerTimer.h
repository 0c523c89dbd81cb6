#pragma once
// A timer of a virtual mixer: started, stopped and reset by three logic signals, with a label
// and an options word that holds the timer mode (bits 0-2) and stop at zero (bit 3).
#include <cstdint>
#include <string>

#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

// {E5ACB00C-BDC0-4D81-905C-47345EDB98CD}
inline constexpr Bo_ns::TQRBClassID CLSID_TMixerTimer = Bo_ns::MakeClassID(
    0xE5ACB00C, 0xBDC0, 0x4D81, {0x90, 0x5C, 0x47, 0x34, 0x5E, 0xDB, 0x98, 0xCD});

class IMixerTimer {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IMixerTimer() = default;
};

class TMixerTimer : public TMPXMLObject, public IMixerTimer {
 public:
  explicit TMixerTimer(Bo_ns::IBlockObject* owner);
  ~TMixerTimer() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMixerTimer"; }

  IMPObject* AsMPO() override { return this; }
  // "Start", "Stop", "Reset", "Label" and "Options" only, whatever the class definition adds.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"Timer"; }

  std::uint32_t GetOptions() const { return options_; }

 private:
  std::uint32_t options_ = 0;
};

Bo_ns::IQRBClass* CreateMixerTimer(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
