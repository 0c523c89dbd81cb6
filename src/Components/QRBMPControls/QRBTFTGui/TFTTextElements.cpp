// The drawing operations of the GL drawer for the TFT control types that show a text: elements
// of an unrecognised type, labels, automatic displays, the obsolete timer and the up-down
// control. Each returns the record of the control's main element, or null.
#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BString.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBTFT/TFTRender.h"

using Mpd_ns::ITFTControl;
using Mpd_ns::TTFTRect;

namespace Qrbmpgl {

namespace {

Bo_ns::IQRBPropertyManager* TFTTextPropertiesOf(ITFTControl* control) {
  Mpd_ns::IMPObject* object = control ? control->AsMPObject() : nullptr;
  return object ? object->AsPM() : nullptr;
}

// Uses properties without testing it, unlike the helpers of the same kind for knobs and meters.
// Callers must rule out null first.
bool TFTTextHasNonZero(Bo_ns::IQRBPropertyManager* properties, const wchar_t* name) {
  return properties->HasProperty(name, false) && properties->GetPropertyUInt8(name) != 0;
}

// True only for a label that exists and is not empty. The label's text is not returned;
// DrawCtrlLabel uses the answer to choose between the control's name and its default text.
bool TFTTextOwnLabel(ITFTControl* control) {
  Mpd_ns::IMPObject* object = control ? control->AsMPObject() : nullptr;
  Bo_ns::TBBaseStringIntf* label = object ? object->GetLabel() : nullptr;
  return label && label->Length() > 0;
}

void TFTTextSetText(Qrbtft::ITFTRenderElement* element, const std::wstring& text) {
  if (auto* facet = element->GetTextFacet()) facet->SetText(Platform::ToUtf8(text).c_str());
}

}  // namespace

// Uses two fixed colours instead of palette entries, so nothing is read from the properties of a
// type that is not known.
TGLElemInfo* TTFTControlGLDrawer::DrawUnknownControl(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  const std::wstring text = control ? control->GetName() : std::wstring(L"TFT Element");
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupElement(control, rect, Qrbtft::kTFTKindLabel, mode, alpha);
  if (!info) return nullptr;
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  if (auto* color = element->GetColorFacet()) {
    color->SetColor(Shown(0xFFFFFFFFu, mode), 2);
    color->SetColor(Shown(0xFF000000u, mode), 4);
  }
  TFTTextSetText(element, text);
  return info;
}

// Also draws the automatic display and the obsolete timer, which only supply defaultText. That
// text appears when the control has no label of its own, and also when there is no control.
TGLElemInfo* TTFTControlGLDrawer::DrawCtrlLabel(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode,
                                                const std::wstring& defaultText) {
  Bo_ns::IQRBPropertyManager* properties = TFTTextPropertiesOf(control);
  const std::wstring text = TFTTextOwnLabel(control) ? control->GetName() : defaultText;
  // Properties are found through the control, so a non-null manager proves that control is not
  // null here. Index 24 serves a missing control and a missing property alike.
  const std::uint32_t index =
      properties && properties->HasProperty(L"__color", false) ? control->GetColorIndex(L"__color") : 24u;
  bool background = false;
  if (properties)
    background = TFTTextHasNonZero(properties, L"ColorForText") || TFTTextHasNonZero(properties, L"ColorForBackground");
  // Control type 7 reverses the meaning: with both properties absent or 0 it gets the background
  // flag, and with either one set it does not. Without a control the flag stays false.
  if (control && control->GetControlType() == 7) background = !background;
  const std::uint8_t fontSize = FontSizeOf(control);
  // The signed value is passed on with its bits unchanged, so -1 arrives as 0xFFFFFFFF.
  const std::uint32_t layout = properties ? static_cast<std::uint32_t>(properties->GetPropertyInt32(L"textlayout")) : 0;
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupElement(control, rect, Qrbtft::kTFTKindLabel, mode, alpha);
  if (!info) return nullptr;
  // The index 0xFFFFFFFF is a marker, not a palette entry. It selects the fixed colour 0xFFFFFFFF
  // and skips the palette lookup together with its alpha.
  const std::uint32_t color = index == 0xFFFFFFFFu ? 0xFFFFFFFFu : GetPaletteColor(index, alpha);
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  if (auto* facet = element->GetTextFacet()) {
    facet->SetFontSize(fontSize);
    facet->SetText(Platform::ToUtf8(text).c_str());
    facet->SetLayout(layout);
  }
  if (auto* facet = element->GetColorFacet()) {
    facet->SetColor(Shown(color, mode), 2);
    facet->SetColor(Shown(0xFF000000u, mode), 4);
  }
  if (auto* shape = element->GetShapeFacet()) shape->SetRadius(1.2f);
  if (auto* flag = element->GetBackgroundFlagFacet()) flag->SetFlag(background);
  // Index 0 means "no colour" and switches the flag off, although a colour was set above. The
  // default 24 and the marker 0xFFFFFFFF leave it on.
  if (auto* enable = element->GetColorEnableFacet()) enable->SetFlag(index != 0);
  return info;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlDisplayAuto(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  // Kept only when the control has no properties.
  std::wstring text = L"(none)";
  if (Bo_ns::IQRBPropertyManager* properties = TFTTextPropertiesOf(control)) {
    // Starts with the function and appends each listed property that is present, in list order,
    // after a single backslash. A "functionid" of "Time" with a "timerid" of "2" gives Time\2; a
    // present but empty property still adds its backslash.
    text = properties->GetPropertyText(L"functionid", nullptr, L"");
    for (const wchar_t* name : {L"timerid", L"LastLdtChSnap", L"selid", L"FPDelayNr", L"R128Momentary", L"R128Short",
                                L"R128Integrated", L"R128LRA"})
      if (properties->HasProperty(name, false)) text += L"\\" + properties->GetPropertyText(name, nullptr, L"");
  }
  // The composed text is only the default, so a label set on the control replaces it.
  return DrawCtrlLabel(control, rect, mode, text);
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlTimer8800(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  return DrawCtrlLabel(control, rect, mode, L"LM8800 Timer\\(obsolete)");
}

// Unlike a label, it shows the control's name without checking for an own label, and its
// background flag is not reversed for any control type.
TGLElemInfo* TTFTControlGLDrawer::DrawCtrlUpDown(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTTextPropertiesOf(control);
  const std::wstring text = control ? control->GetName() : std::wstring(L"(Updown)");
  const std::uint32_t index = control ? control->GetColorIndex(L"__color") : 7u;
  // The null test must stay in front, because TFTTextHasNonZero does not make it.
  const bool background = properties && TFTTextHasNonZero(properties, L"colorforbackground");
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupElement(control, rect, Qrbtft::kTFTKindUpDown, mode, alpha);
  if (!info) return nullptr;
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  TFTTextSetText(element, text);
  if (auto* facet = element->GetColorFacet()) facet->SetColor(Shown(GetPaletteColor(index, alpha), mode), 2);
  if (auto* flag = element->GetBackgroundFlagFacet()) flag->SetFlag(background);
  return info;
}

}  // namespace Qrbmpgl
