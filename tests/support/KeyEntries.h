#pragma once
// The entries a test gives a key of the sample's fader module: the user-defined function with its
// first colour, a second colour flashing, a label entry "Line 2" and the label "Two", and logic
// sources 0x11 for the first colour and 0x33 for the label entry.
#include <cstdint>

#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Panel/Key.h"

namespace QrbTest {

inline bool GiveKeyEntries(Mpd_ns::TKey* key) {
  if (!key || !key->SetFunction(1) || key->GetColorCount() != 1 || !key->AddColor() ||
      !key->AddLabel())
    return false;
  std::uint32_t palette = 3;
  bool flash = true;
  Mpd_ns::TLogicID first(0x11u, 0u);
  Mpd_ns::TLogicID label(0x33u, 0u);
  return key->SwapColor(1, palette, flash) && key->SetLogicSource(0, &first) &&
         key->SetLogicSource(2, &label) && key->SetPropertyText(L"KeyLabel0", L"Line 2") == 1 &&
         key->SetPropertyText(L"Label", L"Two") == 1;
}

}  // namespace QrbTest
