// The drawing operations of the GL drawer for the level meters (PPM, VU, 5.1 PPM, loudness) and
// the analogue clock of a TFT view. Each shows three colours and hands the control's options
// and the designer's fixed preview values to the renderer element, which draws the scale, the
// bars or the hands. Each returns the record of the control's main element, or null.
#include <atomic>

#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "Platform/Clock.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBTFT/TFTRender.h"

using Mpd_ns::ITFTControl;
using Mpd_ns::TTFTRect;

namespace Qrbmpgl {

namespace {

// Replacement for the platform clock; null means Platform::NowLocal is used. It is atomic, so one
// thread can exchange it while another draws.
std::atomic<TTFTControlGLDrawer::TLocalTimeSource> gTFTMeterTimeSource{nullptr};

// Null when the control or its model object is missing; TFTMeterByte accepts that null, so the
// meters pass it on unchecked.
Bo_ns::IQRBPropertyManager* TFTMeterPropertiesOf(ITFTControl* control) {
  Mpd_ns::IMPObject* object = control ? control->AsMPObject() : nullptr;
  return object ? object->AsPM() : nullptr;
}

// An 8-bit property read when present; 0 when absent or without a control.
std::uint8_t TFTMeterByte(Bo_ns::IQRBPropertyManager* properties, const wchar_t* name) {
  // An absent property and a stored 0 look the same to the caller, so this suits only options
  // whose default is 0.
  return properties && properties->HasProperty(name, false) ? properties->GetPropertyUInt8(name) : 0;
}

}  // namespace

// The three colours of a meter: property, index without a control and role of each.
struct TTFTMeterColors {
  struct Entry {
    const wchar_t* name;
    // Palette index used when the meter is drawn without a control.
    std::uint32_t withoutControl;
    // Passed to SetColor as the number of the colour to set.
    std::uint32_t role;
  };
  // SetupMeter walks the whole array, so each table must fill all three entries: a row left out
  // would be zero-initialised and hand a null name to GetColorIndex.
  Entry entries[3];
};

namespace {

const TTFTMeterColors kTFTPPMColors{{{L"__color", 17, 4}, {L"bottomrangecolor", 33, 101}, {L"toprangecolor", 34, 102}}};
const TTFTMeterColors kTFTVUColors{{{L"__color", 17, 4}, {L"needleA", 24, 101}, {L"needleB", 27, 102}}};
// The main colour goes to role 2 here, while the other three meters use role 4.
const TTFTMeterColors kTFTPPM51Colors{{{L"__color", 17, 2}, {L"bottomrangecolor", 33, 101}, {L"toprangecolor", 34, 102}}};
// Reads the same properties as the PPM table and differs only in the indices without a control, 35
// and 36 instead of 33 and 34.
const TTFTMeterColors kTFTLoudnessColors{
    {{L"__color", 17, 4}, {L"bottomrangecolor", 35, 101}, {L"toprangecolor", 36, 102}}};

}  // namespace

// Affects clocks drawn from now on; passing null returns to the platform clock.
void TTFTControlGLDrawer::SetLocalTimeSource(TLocalTimeSource source) { gTFTMeterTimeSource.store(source); }

// Common start of the four meters: creates the element, shows the control's name and sets the
// three colours from the table. Callers then add only the operations of their kind. Colours come
// after SetupElement because they depend on the mode and alpha passed through it.
TGLElemInfo* TTFTControlGLDrawer::SetupMeter(ITFTControl* control, const TTFTRect& rect, std::uint32_t kind,
                                             std::uint32_t& mode, const TTFTMeterColors& colors) {
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupElement(control, rect, kind, mode, alpha);
  if (!info) return nullptr;
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  const std::wstring text = control ? control->GetName() : std::wstring(L"Meter");
  if (auto* facet = element->GetTextFacet()) facet->SetText(Platform::ToUtf8(text).c_str());
  if (auto* facet = element->GetColorFacet())
    for (const TTFTMeterColors::Entry& color : colors.entries) {
      // The table's index is used only without a control; a real control answers for itself.
      const std::uint32_t index = control ? control->GetColorIndex(color.name) : color.withoutControl;
      facet->SetColor(Shown(GetPaletteColor(index, alpha), mode), color.role);
    }
  return info;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlPPM(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTMeterPropertiesOf(control);
  const std::uint8_t scale = TFTMeterByte(properties, L"scale");
  const std::uint8_t topRange = TFTMeterByte(properties, L"toprange");
  const std::uint8_t zeroOffset = TFTMeterByte(properties, L"zerooffset");
  // The base 0x11 is always set, and each of the three properties adds its own bit when it is
  // absent or 0. The bits do not overlap, so adding equals combining. No properties give 0x11 + 2
  // + 4 + 8 = 0x1F, "showmono" 1 alone gives 0x1D, and all three set leave 0x11.
  std::int32_t options = 0x11;
  if (TFTMeterByte(properties, L"showmono") == 0) options += 0x02;
  if (TFTMeterByte(properties, L"nocorrelation") == 0) options += 0x04;
  if (TFTMeterByte(properties, L"noscale") == 0) options += 0x08;
  TGLElemInfo* info = SetupMeter(control, rect, Qrbtft::kTFTKindPPM, mode, kTFTPPMColors);
  if (!info) return nullptr;
  if (auto* meter = info->GetElement()->GetOperationFacet()) {
    meter->Operation(0, 0);
    meter->Operation(6, scale);
    meter->Operation(1, options);
    meter->Operation(2, 500, -1000);
    meter->Operation(3, 200);
    meter->Operation(4, topRange);
    meter->Operation(5, zeroOffset);
  }
  return info;
}

// Takes the scale through operation 6 and the preview values through operation 2, with the same
// numbers as the PPM.
TGLElemInfo* TTFTControlGLDrawer::DrawCtrlVUMeter(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  const std::uint8_t scale = TFTMeterByte(TFTMeterPropertiesOf(control), L"scale");
  TGLElemInfo* info = SetupMeter(control, rect, Qrbtft::kTFTKindVU, mode, kTFTVUColors);
  if (!info) return nullptr;
  if (auto* meter = info->GetElement()->GetOperationFacet()) {
    meter->Operation(6, scale);
    meter->Operation(2, 500, -1000);
  }
  return info;
}

// Reads the same three properties as the PPM, but its operations are numbered differently: scale
// is 4 instead of 6, top range 2 instead of 4, zero offset 3 instead of 5. Calls cannot be copied
// from one meter to the other.
TGLElemInfo* TTFTControlGLDrawer::DrawCtrlPPM51(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTMeterPropertiesOf(control);
  const std::uint8_t scale = TFTMeterByte(properties, L"scale");
  const std::uint8_t topRange = TFTMeterByte(properties, L"toprange");
  const std::uint8_t zeroOffset = TFTMeterByte(properties, L"zerooffset");
  TGLElemInfo* info = SetupMeter(control, rect, Qrbtft::kTFTKind51Meter, mode, kTFTPPM51Colors);
  if (!info) return nullptr;
  if (auto* meter = info->GetElement()->GetOperationFacet()) {
    // The preview levels of the six channels, in the order the device lists them.
    static const std::int32_t levels[6][2] = {{0, -900}, {1, -1000}, {4, -850}, {5, -950}, {2, 666}, {3, -888}};
    meter->Operation(0, 0);
    meter->Operation(4, scale);
    // Operation 1 is sent once per channel, with the channel number first and its level second.
    for (const auto& level : levels) meter->Operation(1, level[0], level[1]);
    meter->Operation(2, topRange);
    meter->Operation(3, zeroOffset);
  }
  return info;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlPPMLU(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTMeterPropertiesOf(control);
  // The scale comes from "scaleLU", not from the "scale" property the other meters read.
  const std::uint8_t scale = TFTMeterByte(properties, L"scaleLU");
  const std::uint8_t main = TFTMeterByte(properties, L"fct_main");
  const std::uint8_t triangle = TFTMeterByte(properties, L"fct_triangle");
  TGLElemInfo* info = SetupMeter(control, rect, Qrbtft::kTFTKindLoudness, mode, kTFTLoudnessColors);
  if (!info) return nullptr;
  if (auto* meter = info->GetElement()->GetOperationFacet()) {
    meter->Operation(2, scale);
    meter->Operation(0, 666);
    meter->Operation(3, 888);
    meter->Operation(1, -128);
    meter->Operation(4, main);
    meter->Operation(5, triangle);
  }
  return info;
}

// Does not go through SetupMeter: it shows no name and has its own colour properties and roles.
TGLElemInfo* TTFTControlGLDrawer::DrawCtrlAnalogClock(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTMeterPropertiesOf(control);
  const std::uint32_t face = control ? control->GetColorIndex(L"__color") : 17u;
  // The fill falls back to index 0, whereas the face and the dot use 17.
  const std::uint32_t fill = control ? control->GetColorIndex(L"colfill") : 0u;
  const std::uint32_t dot = control ? control->GetColorIndex(L"coldot") : 17u;
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupElement(control, rect, Qrbtft::kTFTKindClock, mode, alpha);
  if (!info) return nullptr;
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  if (auto* facet = element->GetColorFacet()) {
    facet->SetColor(Shown(GetPaletteColor(face, alpha), mode), 4);
    facet->SetColor(Shown(GetPaletteColor(fill, alpha), mode), 1);
    facet->SetColor(Shown(GetPaletteColor(dot, alpha), mode), 2);
  }
  Qrbtft::ITFTClockFacet* clock = element->GetClockFacet();
  // Without a clock facet the coloured element is still a valid result.
  if (!clock) return info;
  // One reading for both, so that a frame drawn at midnight shows a date and a time that belong
  // together.
  const TLocalTimeSource source = gTFTMeterTimeSource.load();
  // The pointer was copied once, so the source tested is the one called even if SetLocalTimeSource
  // stores null in between.
  const Platform::LocalDateTime now = source ? source() : Platform::NowLocal();
  clock->SetDate(static_cast<std::uint32_t>(now.year), static_cast<std::uint32_t>(now.month),
                 static_cast<std::uint32_t>(now.day), static_cast<std::uint32_t>(now.dayOfWeek));
  clock->SetTime(static_cast<std::uint32_t>(now.hour), static_cast<std::uint32_t>(now.minute),
                 static_cast<std::uint32_t>(now.second));
  // Without a control there is no scheme to ask, so the preview gets colours, date and time, while
  // day names, options and formats are not set.
  if (!control) return info;
  Mpd_ns::ITFTScheme* scheme = control->GetScheme();
  auto* schemeProperties = scheme ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(scheme->AsBO()) : nullptr;
  if (schemeProperties) {
    // Monday to Saturday are days 1 to 6, Sunday day 0.
    static const wchar_t* const days[7] = {L"sun", L"mon", L"tue", L"wed", L"thu", L"fri", L"sat"};
    // The remainder turns 7 into 0, so the names are sent from Monday to Saturday and Sunday comes
    // last.
    for (std::uint32_t day = 1; day <= 7; ++day)
      clock->SetDayName(day % 7, Platform::ToUtf8(schemeProperties->GetPropertyText(days[day % 7], nullptr, L"")).c_str());
  }
  // The options belong to the control itself, while the two formats below come from the scheme and
  // are thus shared by its clocks; each is 0 when its source is missing.
  clock->SetOptions(properties && properties->HasProperty(L"tftoptions", false) ? properties->GetPropertyUInt32(L"tftoptions") : 0);
  clock->SetClockFormat(schemeProperties ? schemeProperties->GetPropertyUInt32(L"CLOCKFORMAT") : 0);
  clock->SetDateFormat(schemeProperties ? schemeProperties->GetPropertyUInt32(L"DATEFORMAT") : 0);
  return info;
}

}  // namespace Qrbmpgl
