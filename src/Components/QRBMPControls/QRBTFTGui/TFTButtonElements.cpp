// The drawing operations of the GL drawer for the TFT control types that stand for keys and key
// groups: the button of a key, the button of a button list, the display button and the button
// grid. A key's button takes its text, colour, font and background from the key it shows. Each
// returns the record of the control's main element, or null.
#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "Platform/Text.h"
#include "QRBData/BString.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBTFT/TFTRender.h"

using Mpd_ns::ITFTControl;
using Mpd_ns::TTFTRect;

namespace Qrbmpgl {

namespace {

Bo_ns::IQRBPropertyManager* TFTButtonPropertiesOf(Mpd_ns::IMPObject* object) { return object ? object->AsPM() : nullptr; }

// A null control becomes a null object and then a null manager, so the drawing methods below call
// this without testing the control; the property readers take a null manager as a missing
// property.
Bo_ns::IQRBPropertyManager* TFTButtonPropertiesOf(ITFTControl* control) {
  return TFTButtonPropertiesOf(control ? control->AsMPObject() : nullptr);
}

// "Present and non-zero" of an 8-bit property.
bool TFTButtonHasNonZero(Bo_ns::IQRBPropertyManager* properties, const wchar_t* name) {
  return properties && properties->HasProperty(name, false) && properties->GetPropertyUInt8(name) != 0;
}

// A signed 32-bit property of the object's own; 0 when it has none.
std::int32_t TFTButtonInt32(Bo_ns::IQRBPropertyManager* properties, const wchar_t* name) {
  return properties && properties->HasProperty(name, false) ? properties->GetPropertyInt32(name) : 0;
}

// An 8-bit property of the control's own (0 when it has none), or the value without a control.
std::uint8_t TFTButtonByte(Bo_ns::IQRBPropertyManager* properties, const wchar_t* name, std::uint8_t withoutControl) {
  // The two fallbacks differ: without a control the preview value is used, while a control that
  // lacks the property gets 0. For "buttonwidth" that means 20 in the preview but 0 for such a
  // control.
  if (!properties) return withoutControl;
  return properties->HasProperty(name, false) ? properties->GetPropertyUInt8(name) : 0;
}

// A missing key, object or label ends in the same empty string as a label without text, so the
// caller needs one test to fall back to its default.
std::wstring TFTButtonKeyLabel(Mpd_ns::IKey* key) {
  Mpd_ns::IMPObject* object = key ? key->AsMPO() : nullptr;
  Bo_ns::TBBaseStringIntf* label = object ? object->GetLabel() : nullptr;
  return label ? label->GetText() : std::wstring();
}

// The preview texts of the first six buttons of a button grid, spaces and all.
const char* const kTFTGridPreviewTexts[6] = {"ON", "OFF", "IN USE", "   ON   disabled", "  OFF   disabled",
                                             " IN USE disabled"};

}  // namespace

// The control supplies the display mode and the text layout; the key supplies label, colour, font
// size and background. Either may be null, and then fixed values stand in. Nothing is set unless
// SetupElement returns a record.
TGLElemInfo* TTFTControlGLDrawer::DrawCtrlButton(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode,
                                                 const std::wstring& defaultText) {
  Mpd_ns::IKey* key = control ? control->GetKey() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = TFTButtonPropertiesOf(control);
  Bo_ns::IQRBPropertyManager* keyProperties = TFTButtonPropertiesOf(key ? key->AsMPO() : nullptr);
  const std::wstring label = TFTButtonKeyLabel(key);
  const std::wstring text = label.empty() ? defaultText : label;
  const bool displayOnly = TFTButtonInt32(properties, L"Displayonly") != 0;
  const bool delegate = TFTButtonInt32(properties, L"DelegateColor") != 0;
  std::uint32_t index = 1;
  // Without a key the index stays 1. With one, a display-only control with a non-zero
  // DelegateColor gets index 16; otherwise the key decides, so DelegateColor alone changes
  // nothing.
  if (key) index = displayOnly && delegate ? 16u : key->GetColorIndex(0);
  bool background = true;
  if (key) background = TFTButtonHasNonZero(keyProperties, L"ColorBG");
  const std::uint8_t fontSize = key ? FontSizeOfObject(key->AsMPO()) : 9;
  const std::uint32_t layout = static_cast<std::uint32_t>(TFTButtonInt32(properties, L"textlayout"));
  std::uint8_t alpha = 255;
  TGLElemInfo* info =
      SetupElement(control, rect, displayOnly ? Qrbtft::kTFTKindLabel : Qrbtft::kTFTKindButton, mode, alpha);
  if (!info) return nullptr;
  // An index of 0xFFFFFFFF is not looked up in the palette but taken as the colour itself, so
  // alpha has no part in it.
  const std::uint32_t color = index == 0xFFFFFFFFu ? 0xFFFFFFFFu : GetPaletteColor(index, alpha);
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  // Each facet may be missing on its own, so an element without one skips that setting and still
  // gets the others.
  if (auto* facet = element->GetTextFacet()) {
    facet->SetFontSize(fontSize);
    facet->SetText(Platform::ToUtf8(text).c_str());
    facet->SetLayout(layout);
  }
  if (auto* facet = element->GetColorFacet()) facet->SetColor(Shown(color, mode), 2);
  if (auto* shape = element->GetShapeFacet()) shape->SetRadius(1.2f);
  // The flag turns round for a display-only control: a key with ColorBG set gives true for a
  // button but false for a label.
  if (auto* flag = element->GetBackgroundFlagFacet()) flag->SetFlag(displayOnly ? !background : background);
  if (auto* enable = element->GetColorEnableFacet()) enable->SetFlag(index != 0);
  // A key kept to authorisation groups carries the authorisation marker.
  if (TFTButtonHasNonZero(keyProperties, L"AuthGroups")) mode |= kTFTModeAuthOverlay;
  // The caller's mode carries the marker bit back to it. SetupElement and Shown ran before the bit
  // was set here.
  return info;
}

// A null control gives a preview with a fixed name, colour index 17 and no background, since the
// null property manager reads as not set.
TGLElemInfo* TTFTControlGLDrawer::DrawCtrlBtnListBtn(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTButtonPropertiesOf(control);
  const std::wstring text = control ? control->GetName() : std::wstring(L"(ListCtrl)");
  const std::uint32_t index = control ? control->GetColorIndex(L"coloron") : 17u;
  const bool background = TFTButtonHasNonZero(properties, L"colorforbackground");
  const std::uint8_t fontSize = FontSizeOf(control);
  // Both alpha and mode go to SetupElement before the colour is worked out from them, so keep the
  // palette lookup below that call.
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupElement(control, rect, Qrbtft::kTFTKindButton, mode, alpha);
  if (!info) return nullptr;
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  if (auto* facet = element->GetTextFacet()) {
    facet->SetFontSize(fontSize);
    facet->SetText(Platform::ToUtf8(text).c_str());
  }
  if (auto* facet = element->GetColorFacet()) facet->SetColor(Shown(GetPaletteColor(index, alpha), mode), 2);
  if (auto* shape = element->GetShapeFacet()) shape->SetRadius(1.2f);
  if (auto* flag = element->GetBackgroundFlagFacet()) flag->SetFlag(background);
  return info;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlDisplayBtn(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTButtonPropertiesOf(control);
  const std::wstring text = control ? control->GetName() : std::wstring(L"Meter");
  const std::uint32_t index = control ? control->GetColorIndex(L"__color") : 26u;
  // Unlike the list button, the preview without a control has its background on; a control that
  // lacks the property has it off.
  const std::uint8_t background = TFTButtonByte(properties, L"colorforbackground", 1);
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupElement(control, rect, Qrbtft::kTFTKindDisplayButton, mode, alpha);
  if (!info) return nullptr;
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  if (auto* facet = element->GetTextFacet()) facet->SetText(Platform::ToUtf8(text).c_str());
  if (auto* facet = element->GetColorFacet()) facet->SetColor(Shown(GetPaletteColor(index, alpha), mode), 2);
  if (auto* operations = element->GetOperationFacet()) {
    // The arguments are the same for each display button: (0, 0, 1), (0, 1, 1) and (0, 2, 1) from
    // the loop, then one more call. No property of the control changes them.
    for (std::int32_t part = 0; part < 3; ++part) operations->Operation(0, part, 1);
    operations->Operation(1, -2300, 600);
  }
  if (auto* flag = element->GetBackgroundFlagFacet()) flag->SetFlag(background != 0);
  return info;
}

// Without a control the defaults give a grid of 3 by 2, one button for each of the six preview
// texts. With a control a count it lacks is 0, which leaves the grid without buttons.
TGLElemInfo* TTFTControlGLDrawer::DrawCtrlBtnList2(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTButtonPropertiesOf(control);
  const std::wstring text = control ? control->GetName() : std::wstring(L"ButtonList");
  const std::uint8_t width = TFTButtonByte(properties, L"buttonwidth", 20);
  const std::uint8_t height = TFTButtonByte(properties, L"buttonheight", 10);
  const std::uint8_t spaceX = TFTButtonByte(properties, L"SpaceX", 1);
  const std::uint8_t spaceY = TFTButtonByte(properties, L"SpaceY", 1);
  const std::uint8_t columns = TFTButtonByte(properties, L"buttoncount_x", 3);
  const std::uint8_t rows = TFTButtonByte(properties, L"buttoncount_Y", 2);
  const bool background = TFTButtonByte(properties, L"colorforbackground", 0) != 0;
  const bool pageMarker = TFTButtonInt32(properties, L"ShowPageNr") != 0;
  const std::uint8_t fontSize = FontSizeOf(control);
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupElement(control, rect, Qrbtft::kTFTKindButtonList, mode, alpha);
  if (!info) return nullptr;
  // A colour property the control lacks shows in grey.
  auto colorOf = [&](const wchar_t* name) {
    // Properties that are not null can only come from a control that is not null, so the control
    // needs no test of its own here.
    return properties && properties->HasProperty(name, false) ? GetPaletteColor(control->GetColorIndex(name), alpha)
                                                              : 0xFF808080u;
  };
  const std::uint32_t main = GetPaletteColor(control ? control->GetColorIndex(L"__color") : 17u, alpha);
  const std::uint32_t back = colorOf(L"colorbg");
  // The order on, off, in use must match the order of the preview texts, because the loop below
  // pairs them by position.
  const std::uint32_t states[3] = {colorOf(L"coloron"), colorOf(L"coloroff"), colorOf(L"colorinuse")};
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  if (auto* facet = element->GetTextFacet()) {
    facet->SetFontSize(fontSize);
    facet->SetText(Platform::ToUtf8(text).c_str());
  }
  if (auto* facet = element->GetColorFacet()) {
    facet->SetColor(Shown(main, mode), 4);
    facet->SetColor(Shown(back, mode), 0);
  }
  if (auto* grid = element->GetButtonGridFacet()) {
    grid->SetButtonSize(static_cast<float>(width), static_cast<float>(height));
    grid->SetSpacing(static_cast<float>(spaceX), static_cast<float>(spaceY));
    grid->SetGrid(columns, rows);
    if (pageMarker) grid->SetPageMarker(1, 2);
    // Both counts are bytes, so the product is at most 255 * 255 = 65025 and cannot overflow.
    const std::uint32_t count = static_cast<std::uint32_t>(columns) * rows;
    // Grid buttons are numbered from 1, so the arrays below are indexed from n - 1.
    for (std::uint32_t n = 1; n <= count; ++n) {
      grid->SetButtonBackgroundFlag(n, background);
      grid->SetButtonFontSize(n, fontSize);
      grid->SetButtonEnabled(n, true);
      // From the seventh button on there is no preview text or state colour; such a button keeps
      // the three settings made above.
      if (n > 6) continue;
      // The three colours repeat for the disabled half: button 5 takes states[(5 - 1) % 3] =
      // states[1], the same off colour as button 2.
      grid->SetButtonColor(n, states[(n - 1) % 3]);
      // Replaces the true set above: buttons 1 to 3 stay enabled and 4 to 6 become disabled, in
      // step with their texts.
      grid->SetButtonEnabled(n, n <= 3);
      grid->SetButtonText(n, kTFTGridPreviewTexts[n - 1]);
    }
  }
  return info;
}

}  // namespace Qrbmpgl
