#pragma once
// A timer of a virtual mixer: started, stopped and reset by three logic signals, with a label
// and an options word that holds the timer mode (bits 0-2) and stop at zero (bit 3). Values
// that the timer's class definition adds (a preset time) follow its own fields in a block of
// their own, written only while one of them differs from its default.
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
  // "Start", "Stop", "Reset", "Label" and "Options", then the class definition's values.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // Whether a value of the class definition differs from its type's default; a value held as
  // an object always counts, it has no plain default to compare with.
  bool HoldsClassValues();
  std::wstring GetTypeName() override { return L"Timer"; }

  std::uint32_t GetOptions() const { return options_; }

 private:
  void DoIOClassValues(Bo_ns::TBlockFilter* filter);
  void ResetClassValues();

  std::uint32_t options_ = 0;
};

Bo_ns::IQRBClass* CreateMixerTimer(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
