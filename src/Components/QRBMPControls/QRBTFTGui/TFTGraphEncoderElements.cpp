// The drawing operations of the GL drawer for the processing displays of a TFT view (equaliser
// and dynamics graphs, parameter displays, compressor) and for the controls that show a value
// under a knob or a bar (encoder, aux, slider, fader). Each hands its main colour and the
// designer's fixed preview values to the renderer element. Each returns the record of the
// control's main element, or null.
#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBTFT/TFTRender.h"

using Mpd_ns::ITFTControl;
using Mpd_ns::TTFTRect;

namespace Qrbmpgl {

namespace {

// Walks from the control to its model object and from there to the property manager. A missing
// control or model object gives null, and callers treat null as "no properties" and fall back to
// their preview defaults.
Bo_ns::IQRBPropertyManager* TFTKnobPropertiesOf(ITFTControl* control) {
  Mpd_ns::IMPObject* object = control ? control->AsMPObject() : nullptr;
  return object ? object->AsPM() : nullptr;
}

// A null manager counts as "property absent". Callers therefore write TFTKnobHas(...) &&
// properties->Get...: the read on the right is reached only with a manager that has the property.
bool TFTKnobHas(Bo_ns::IQRBPropertyManager* properties, const wchar_t* name) {
  return properties && properties->HasProperty(name, false);
}

// Kind 2001 when the control has "newstyle" 0, else 2000.
std::uint32_t TFTKnobStyle(Bo_ns::IQRBPropertyManager* properties) {
  // Only a "newstyle" that is present and 0 selects the old kind. An absent property, any other
  // value, or no control at all gives the current kind.
  return TFTKnobHas(properties, L"newstyle") && properties->GetPropertyUInt32(L"newstyle") == 0
             ? Qrbtft::kTFTKindEncoderOld
             : Qrbtft::kTFTKindEncoder;
}

// The knob's name, value and unit texts and its three values.
void TFTKnobTexts(Qrbtft::ITFTRenderElement* element, const std::string& name, const char* value, const char* unit,
                  float position) {
  // An element without an encoder facet is left as it is, and each text facet and the operations
  // facet may be missing on its own. Callers can therefore call this for any element they have set
  // up.
  Qrbtft::ITFTEncoderFacet* encoder = element->GetEncoderFacet();
  if (!encoder) return;
  if (auto* text = encoder->GetTextFacet(0)) text->SetText(name.c_str());
  if (auto* text = encoder->GetTextFacet(1)) text->SetText(value);
  if (auto* text = encoder->GetTextFacet(7)) text->SetText(unit);
  if (auto* operations = encoder->GetOperations()) operations->OperationFloats(8, position, 0.5f, 0.0f);
}

// The seven equaliser bands: colour property and preview band word.
struct TFTKnobBand {
  // Name of the control property that holds the band's colour index; it is read through
  // GetColorIndex.
  const wchar_t* color;
  // Handed to SetBand unchanged as the band's fixed preview setting; it does not depend on the
  // control.
  std::uint32_t word;
};
// The position in this table is the band number: DrawCtrlFilterGraph passes the array index to
// both SetBandColor and SetBand. Reordering the rows would move colours and preview words to other
// bands, and a changed row count must be matched by the loop there.
const TFTKnobBand kTFTEqualizerBands[7] = {
    {L"EQ1color", 0x11C500F4u},      {L"EQ2color", 0x108501F4u},      {L"EQ3color", 0x114503E8u},
    {L"EQ4color", 0x1F4509C4u},      {L"VarFilt1color", 0x1011007Du}, {L"VarFilt2color", 0x10011F40u},
    {L"Subscolor", 0x10000032u}};

}  // namespace

// Shared start of the operations that show one main colour. The element is set up first, with mode
// and alpha passed along, and only then is the colour worked out from both. The caller gets alpha
// back by reference, so it can look up further colours with the same value, as DrawCtrlCompressor
// does.
TGLElemInfo* TTFTControlGLDrawer::SetupMainColor(ITFTControl* control, const TTFTRect& rect, std::uint32_t kind,
                                                 std::uint32_t& mode, std::uint32_t withoutControl,
                                                 std::uint8_t& alpha) {
  // withoutControl serves only the null control. For a real control the answer of GetColorIndex is
  // taken as it comes, whether or not "__color" is set.
  const std::uint32_t index = control ? control->GetColorIndex(L"__color") : withoutControl;
  TGLElemInfo* info = SetupElement(control, rect, kind, mode, alpha);
  if (!info) return nullptr;
  // An element without a colour facet is still a success: the record is returned and only the
  // colour is left out.
  if (auto* facet = info->GetElement()->GetColorFacet()) facet->SetColor(Shown(GetPaletteColor(index, alpha), mode), 2);
  return info;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlFilterGraph(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTKnobPropertiesOf(control);
  // Without properties the graph is display-only. With them it is so only on request: an absent
  // "displayonly" or a 0 gives false, a 1 gives true.
  const bool displayOnly =
      !properties || (TFTKnobHas(properties, L"displayonly") && properties->GetPropertyUInt8(L"displayonly") != 0);
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupMainColor(control, rect, Qrbtft::kTFTKindFilterGraph, mode, 17, alpha);
  if (!info) return nullptr;
  if (auto* equalizer = info->GetElement()->GetEqualizerFacet()) {
    for (std::uint32_t band = 0; band < 7; ++band) {
      const std::uint32_t index = control ? control->GetColorIndex(kTFTEqualizerBands[band].color) : 0;
      // Index 0 stands for "no colour", so the band gets 0 rather than palette entry 0. Without a
      // control this holds for all seven bands, while the preview words are still set.
      equalizer->SetBandColor(band, index != 0 ? GetPaletteColor(index, alpha) : 0);
      equalizer->SetBand(band, kTFTEqualizerBands[band].word);
    }
    equalizer->SetDisplayOnly(displayOnly);
  }
  return info;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlDynGraph(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  std::uint8_t alpha = 255;
  return SetupMainColor(control, rect, Qrbtft::kTFTKindDynamicsGraph, mode, 17, alpha);
}

// Common body of the plain and the touch display. The two differ only in the touch argument, 0 or
// 1, which reaches the element as operation 1.
TGLElemInfo* TTFTControlGLDrawer::DrawParamDisplay(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode,
                                                   std::int32_t touch) {
  Bo_ns::IQRBPropertyManager* properties = TFTKnobPropertiesOf(control);
  // The property is read as 8 bits and widened, so the function sent below lies between 0 and 255;
  // absent counts as 0.
  const std::int32_t function = TFTKnobHas(properties, L"function") ? properties->GetPropertyUInt8(L"function") : 0;
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupMainColor(control, rect, Qrbtft::kTFTKindParamDisplay, mode, 17, alpha);
  if (!info) return nullptr;
  if (auto* display = info->GetElement()->GetOperationFacet()) {
    display->Operation(1, touch);
    display->Operation(2, function, 0);
    display->SetOperationText(2, "");
  }
  return info;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlParamDisplay(ITFTControl* control, const TTFTRect& rect,
                                                       std::uint32_t& mode) {
  return DrawParamDisplay(control, rect, mode, 0);
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlParamDisplayTouch(ITFTControl* control, const TTFTRect& rect,
                                                            std::uint32_t& mode) {
  return DrawParamDisplay(control, rect, mode, 1);
}

// Adds two colours to the main one: SetupMainColor fills role 2, then the scale goes to role 4 and
// the top range to role 3. The palette lookups come after the setup because they use the alpha
// that went through it.
TGLElemInfo* TTFTControlGLDrawer::DrawCtrlCompressor(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTKnobPropertiesOf(control);
  // The fallbacks without a control are index 27 for the top range, 17 for the scale and 24 for
  // the main colour.
  const std::uint32_t topRange = control ? control->GetColorIndex(L"toprangecolor") : 27u;
  const std::uint32_t scale = control ? control->GetColorIndex(L"scalecolor") : 17u;
  const bool option = TFTKnobHas(properties, L"opt7") && properties->GetPropertyInt32(L"opt7") != 0;
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupMainColor(control, rect, Qrbtft::kTFTKindCompressor, mode, 24, alpha);
  if (!info) return nullptr;
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  if (auto* facet = element->GetColorFacet()) {
    facet->SetColor(Shown(GetPaletteColor(scale, alpha), mode), 4);
    facet->SetColor(Shown(GetPaletteColor(topRange, alpha), mode), 3);
  }
  if (auto* compressor = element->GetOperationFacet()) {
    // A fixed preview value, the same for every control; only operation 1 depends on the control's
    // properties.
    compressor->Operation(0, -666);
    compressor->Operation(1, option ? 1 : 0);
  }
  return info;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlEncoder(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTKnobPropertiesOf(control);
  // The device shows the function's name in code page 1252: what it cannot hold becomes "?".
  std::string name = "None";
  // "None" remains only when there is no property manager. The text goes to code page 1252 and
  // back before it becomes UTF-8, so the designer shows the same replacements as the device.
  if (properties)
    name = Platform::ToUtf8(Platform::FromCp1252(Platform::ToCp1252(properties->GetPropertyText(L"function", nullptr, L""))));
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupMainColor(control, rect, TFTKnobStyle(properties), mode, 17, alpha);
  if (!info) return nullptr;
  TFTKnobTexts(info->GetElement(), name, "5", "dB", 0.7f);
  return info;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlEncoderTouch(ITFTControl* control, const TTFTRect& rect,
                                                       std::uint32_t& mode) {
  return DrawCtrlEncoder(control, rect, mode);
}

// Uses the encoder kinds, but also fills the element's own text facet and operation facet with the
// bus, next to the encoder texts.
TGLElemInfo* TTFTControlGLDrawer::DrawCtrlAux(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTKnobPropertiesOf(control);
  // "AuxBusNr" counts from 0 and the display from 1: a stored 3 gives bus 4 and the text "Aux 4".
  // An absent property and a missing control both give bus 1.
  const std::int32_t bus =
      properties ? (TFTKnobHas(properties, L"AuxBusNr") ? properties->GetPropertyInt32(L"AuxBusNr") : 0) + 1 : 1;
  const std::string text = "Aux " + std::to_string(static_cast<std::uint32_t>(bus));
  const std::uint32_t index = control ? control->GetColorIndex(L"__color") : 17u;
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupElement(control, rect, TFTKnobStyle(properties), mode, alpha);
  if (!info) return nullptr;
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  if (auto* facet = element->GetTextFacet()) facet->SetText(text.c_str());
  if (auto* facet = element->GetColorFacet()) facet->SetColor(Shown(GetPaletteColor(index, alpha), mode), 2);
  if (auto* aux = element->GetOperationFacet()) {
    aux->Operation(0, 1);
    // The element receives the number counted from 1, the same one the text shows, not the stored
    // property value.
    aux->Operation(3, bus);
    aux->Operation(1, -2300);
    aux->Operation(2, 0);
  }
  // Without a control the encoder's name is the bare "Aux", although the text facet above was
  // given "Aux 1".
  TFTKnobTexts(element, control ? text : std::string("Aux"), "-5", "dB", 0.3f);
  return info;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlAuxTouch(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  return DrawCtrlAux(control, rect, mode);
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlSlider(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTKnobPropertiesOf(control);
  // Both hide flags need a property that is present and not 0, so a control without them shows
  // everything.
  const bool hideLabel = TFTKnobHas(properties, L"hidelabel") && properties->GetPropertyUInt8(L"hidelabel") != 0;
  const bool hideValue = TFTKnobHas(properties, L"hidevalue") && properties->GetPropertyUInt8(L"hidevalue") != 0;
  std::wstring potText = L"(none)";
  Mpd_ns::IPotID* pot = GetPropAsPotID(properties, L"PotID");
  // The pot's name is asked for only when the pot is assigned and has a provider; in every other
  // case "(none)" stays.
  if (pot && pot->IsAssigned() && pot->GetProvider()) potText = pot->GetPotName(0);
  const std::string name = Platform::ToUtf8(potText);
  const std::uint32_t index = control ? control->GetColorIndex(L"__color") : 28u;
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupElement(control, rect, TFTKnobStyle(properties), mode, alpha);
  if (!info) return nullptr;
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  if (auto* facet = element->GetTextFacet()) facet->SetText(name.c_str());
  if (auto* facet = element->GetColorFacet()) facet->SetColor(Shown(GetPaletteColor(index, alpha), mode), 2);
  // "hidevalue" blanks the value text and "hidelabel" the unit text. The name and the knob
  // position of 0.7 are shown in either case.
  TFTKnobTexts(element, name, hideValue ? "" : "5", hideLabel ? "" : "dB", 0.7f);
  return info;
}

// Needs nothing beyond the main colour, with index 6 when there is no control.
TGLElemInfo* TTFTControlGLDrawer::DrawCtrlFader(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  std::uint8_t alpha = 255;
  return SetupMainColor(control, rect, Qrbtft::kTFTKindFader, mode, 6, alpha);
}

}  // namespace Qrbmpgl
