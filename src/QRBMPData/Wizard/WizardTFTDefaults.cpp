// The wizard console's TFT display: the default views and elements, the PPM meters' settings,
// the views of the upper containers, the order of the fader-strip views, the logo and the dim
// level.
#include <cstdint>
#include <string>

#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kWizardPPMLogLevel = 0x2005;

// A missing link from the device to its scheme to the views comes back as null, so callers test
// only the result.
IBOBaseVector* WizardTFTViews(IBaseDevice* device) {
  ITFTScheme* scheme = device ? device->GetTFTScheme() : nullptr;
  return scheme ? scheme->GetViews() : nullptr;
}

ITFTView* WizardViewAt(IBOBaseVector* views, std::uint32_t index) {
  IBlockObject* element = views && index < views->Size() ? views->GetByIndex(index) : nullptr;
  return element ? dynamic_cast<ITFTView*>(element) : nullptr;
}

// With ppmOnly the scan runs to the first PPM element; without it only element 0 counts, and if
// that is no ITFTControl the result is null.
ITFTControl* WizardFirstControl(ITFTView* view, bool ppmOnly) {
  IBOBaseVector* controls = view ? view->GetControls() : nullptr;
  for (std::uint32_t i = 0; controls && i < controls->Size(); ++i) {
    auto* control = dynamic_cast<ITFTControl*>(controls->GetByIndex(i));
    if (control && (!ppmOnly || control->GetElemType() == TFT_ELEM_PPM)) return control;
    if (!ppmOnly) return nullptr;
  }
  return nullptr;
}

// A value of one type into a property of another: an item ID goes by its number, another object
// (an audio ID) as itself.
void WizardSetValue(IQRBPropertyManager* properties, const wchar_t* name,
                    const TQRBPropertyData& value) {
  IQRBClass* object = value.GetType() == VT_USERDEFINED ? value.GetObject() : nullptr;
  // References and providers are the two forms of an item ID; ValueNumber reduces either to a
  // number.
  if (object && (dynamic_cast<IItemIDRefBase*>(object) || dynamic_cast<IItemIDProvider*>(object)))
    properties->SetPropertyUInt32(name, TWizardData::ValueNumber(value));
  else if (object) properties->SetPropertyObject(name, object);
  else properties->SetPropertyValue(name, value);
}

// Which of the four PPM settings a property is.
enum class TWizardPPMSetting { ScaleColor, Scale, ZeroOffset, TopRange };

}  // namespace

// The first ID in mainViews_ decides. When the device has no view under that ID, the first view of
// its TFT scheme stands in, but an empty mainViews_ yields null without that fallback.
ITFTView* TWizardData::GetDefaultMainView() {
  LoadWizardDefinitions();
  if (mainViews_.Count() == 0) return nullptr;
  IBaseDevice* device = OwnerDevice();
  if (!device) return nullptr;
  if (ITFTView* view =
          device->GetTFTView(static_cast<std::uint32_t>(mainViews_.GetItemConst(0).GetValue())))
    return view;
  return WizardViewAt(WizardTFTViews(device), 0);
}

ITFTControl* TWizardData::GetDefaultStateControl() {
  return WizardFirstControl(GetDefaultMainView(), false);
}

// ReadWizardValues takes the wizard's PPM values from this single element, while ApplyPPMSetting
// writes to the PPM elements of the whole scheme.
ITFTControl* TWizardData::GetDefaultPPMControl() {
  return WizardFirstControl(GetDefaultMainView(), true);
}

// Mode 2 asks for the keyword WizMode2_TFT_DEFAULT. The first term's value is the ID, and 0 means
// that the keyword listed nothing.
std::uint32_t TWizardData::GetTFTDefaultViewID() {
  TObjectsList terms;
  ListTerms(Platform::FormatW(L"WizMode%u_TFT_DEFAULT", static_cast<unsigned>(wizMode_)), terms);
  return terms.Count() ? static_cast<std::uint32_t>(terms.GetItemConst(0).GetValue()) : 0;
}

// An element that is gone ends the walk: the view it was in is being rebuilt.
void TWizardData::ApplyPPMSetting(const std::wstring& name, const TQRBPropertyData& value) {
  // The start value makes any name that fails the three tests below count as the top range, so
  // callers must pass only the four PPM property names.
  TWizardPPMSetting setting = TWizardPPMSetting::TopRange;
  if (WizardSameName(name, L"PPM_ScaleColor")) setting = TWizardPPMSetting::ScaleColor;
  else if (WizardSameName(name, L"PPM_Scale")) setting = TWizardPPMSetting::Scale;
  else if (WizardSameName(name, L"PPM_ZeroOffset")) setting = TWizardPPMSetting::ZeroOffset;
  const std::uint32_t colour = ValueNumber(value);
  // The index is stored in 8 bits: 256 would be cut to 0 and 257 to 1, so values outside 1 to 255
  // change nothing. The other settings pass their value on unchecked.
  if (setting == TWizardPPMSetting::ScaleColor && (colour == 0 || colour > 255)) return;
  IBOBaseVector* views = WizardTFTViews(OwnerDevice());
  Qrbinfo_ns::TQRBInfoFormatter& log = Qrbinfo_ns::InfoFormatter();
  for (std::uint32_t v = 0; views && v < views->Size(); ++v) {
    ITFTView* view = WizardViewAt(views, v);
    IBOBaseVector* controls = view ? view->GetControls() : nullptr;
    for (std::uint32_t i = 0; controls && i < controls->Size(); ++i) {
      IBlockObject* element = controls->GetByIndex(i);
      if (!IBlockObject::IsBlockObject(element, "TWizardData::ApplyPPMSetting")) return;
      auto* control = dynamic_cast<ITFTControl*>(element);
      auto* properties = dynamic_cast<IQRBPropertyManager*>(element);
      if (!control || !properties || control->GetElemType() != TFT_ELEM_PPM) continue;
      switch (setting) {
        case TWizardPPMSetting::ScaleColor:
          properties->SetPropertyUInt8(L"__color.__color_idx", static_cast<std::uint8_t>(colour));
          break;
        case TWizardPPMSetting::Scale: WizardSetValue(properties, L"scale", value); break;
        case TWizardPPMSetting::ZeroOffset:
          WizardSetValue(properties, L"ZeroOffset", value);
          // Read back after the write, so the log shows what the element now holds and not what
          // was asked for.
          log.PrintMessage(kWizardPPMLogLevel, L"Wiz::SetPPMZeroOffset - to %i.",
                           properties->GetPropertyInt32(L"ZeroOffset"));
          break;
        case TWizardPPMSetting::TopRange:
          WizardSetValue(properties, L"toprange", value);
          log.PrintMessage(kWizardPPMLogLevel, L"Wiz::SetPPMTopRange - to %i.",
                           properties->GetPropertyInt32(L"toprange"));
          break;
      }
    }
  }
}

// Counterpart of HelperContainerView, which reads the same ViewID. The name selects the module,
// the container constant selects the element in that unit's default view, and a missing link on
// the way leaves the project unchanged.
void TWizardData::SetUpperContainerView(const std::wstring& name, const TQRBPropertyData& value) {
  IIOUnit* unit = nullptr;
  std::wstring container;
  switch (GetModuleTypeID(name)) {
    case WIZ_MODULE_CENTRAL:
      unit = GetCentralModule();
      container = L"WIZARD_UPPER_CONTAINER_CENTRAL";
      break;
    case WIZ_MODULE_FADER_1:
    case WIZ_MODULE_FADER_2: {
      const std::uint32_t k = GetModuleTypeID(name) == WIZ_MODULE_FADER_1 ? 1 : 2;
      // Modules are numbered from 1 but stored from 0: for the second one k is 2, the list needs
      // two entries, and entry 1 is used with WIZARD_UPPER_CONTAINER_FADER_2.
      if (faderModules_.size() < k) return;
      IBlockObject* module = faderModules_[k - 1];
      if (module && IBlockObject::IsBlockObject(module, "TWizardData::SetUpperContainerView"))
        unit = dynamic_cast<IIOUnit*>(module);
      container = Platform::FormatW(L"WIZARD_UPPER_CONTAINER_FADER_%u", k);
      break;
    }
    default: return;
  }
  ITFTView* view = unit ? unit->GetDefaultView() : nullptr;
  ITFTControl* element =
      view ? view->GetControl(static_cast<std::uint32_t>(GetWizardConst(container))) : nullptr;
  IMPObject* object = element ? element->AsMPObject() : nullptr;
  IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  if (properties && properties->HasProperty(L"ViewID", false))
    WizardSetValue(properties, L"ViewID", value);
}

// The chosen view takes the place of the first fader-strip view; the free views map their
// cells again, as their neighbours moved.
void TWizardData::MoveFaderDefaultView(const TQRBPropertyData& value) {
  // A number written takes the form of the stored reference.
  TQRBPropertyData stored;
  // When a plain number arrives, ViewFaderDefault must already hold the new choice, because the
  // view is found through the stored reference and not through the number.
  if (value.GetType() != VT_USERDEFINED) GetPropertyValue(L"ViewFaderDefault", stored);
  const TQRBPropertyData& chosenValue = value.GetType() == VT_USERDEFINED ? value : stored;
  auto* reference = dynamic_cast<IItemIDRefBase*>(chosenValue.GetObject());
  IItemIDProvider* provider = reference ? reference->GetProvider(nullptr) : nullptr;
  IBlockObject* owner = provider ? provider->GetOwner() : nullptr;
  auto* chosen = owner ? dynamic_cast<ITFTView*>(owner) : nullptr;
  IBOBaseVector* views = WizardTFTViews(OwnerDevice());
  if (!chosen || !views) return;
  // A view that is not in this scheme's vector has a negative index and is not moved.
  const int from = views->GetIndexOf(owner);
  if (from < 0) return;
  const auto faders = static_cast<std::uint8_t>(GetWizardConst(L"VIEWTYPE_FADERS"));
  TObjectsList faderViews;
  for (std::uint32_t i = 0; i < views->Size(); ++i)
    if (ITFTView* view = WizardViewAt(views, i); view && view->GetViewType() == faders)
      faderViews.Add(TListObject(static_cast<std::int32_t>(view->AsMPO()->AsBO()->GetID()), L"",
                                 static_cast<std::int32_t>(i)));
  // The sub-value is the vector index. With fader-strip views at 2 and 5 and the one at 5 chosen,
  // from is 5 and to is 2; without any such view the target is place 0. InitWizardGlobalConfig
  // reads the first one back as the default, so the order itself stores the choice.
  const std::uint32_t to =
      faderViews.Count() ? static_cast<std::uint32_t>(faderViews.GetItemConst(0).GetSubValue()) : 0;
  views->Move(static_cast<std::uint32_t>(from), to, 1);
  for (std::uint32_t i = 0; i < views->Size(); ++i)
    if (ITFTView* view = WizardViewAt(views, i); view && view->GetViewType() == TFT_VIEWTYPE_NONE)
      view->RebuildCellMap();
}

// Works on mixer 0, from which ReadWizardValues reads the talk and dim settings; without a device
// or mixer the value is dropped.
void TWizardData::SetMixerValue(const wchar_t* name, const TQRBPropertyData& value) {
  IBaseDevice* device = OwnerDevice();
  IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  IQRBPropertyManager* properties = mixer ? mixer->AsPM() : nullptr;
  if (properties) WizardSetValue(properties, name, value);
}

}  // namespace Mpd_ns
