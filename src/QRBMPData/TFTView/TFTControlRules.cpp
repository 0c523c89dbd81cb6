// The rules that keep a TFT element consistent when one of its values changes, the grid of a
// button list and the key set-up of a button.
#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewLayout.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Streams from this version on carry a new element's set-up values.
constexpr std::uint32_t kTFTRulesSetUpVersion = 0x07630000;
// The device's own signal that a new transparent label is shown on.
constexpr std::uint32_t kDeviceRunningLogicKind = 3;

// This is a plain, case-sensitive substring search, so a keyword also matches inside a longer one.
// A new keyword must therefore not contain an existing one, or both rules would run.
bool HasAction(const std::wstring& actions, const wchar_t* keyword) {
  return actions.find(keyword) != std::wstring::npos;
}

// Property names are matched without regard to case, unlike the action keywords.
bool PropertyNameIs(const std::wstring& name, const wchar_t* other) {
  return Platform::CompareNoCase(name, other) == 0;
}

// Modes 0, 2 and 3 have a fixed selector; mode 1 and values above 3 hand back the current one, so
// the caller's write leaves it as it was. Only mode 3 depends on the event: 0xC000 after a change,
// 0xC100 for event 8.
std::uint16_t PFaderSelOfMode(std::uint8_t mode, bool afterChange, std::uint16_t current) {
  switch (mode) {
    case 0: return 0xFC;
    case 2: return 0x8000;
    case 3: return afterChange ? 0xC000 : 0xC100;
    default: return current;
  }
}

}  // namespace

bool TTFTControl::IsBeingRead() { return GetCurrentFilter() != nullptr; }

// False without a filter and also while writing. A negated call therefore covers a newly made
// element as well as one read from an older stream, which is how the after-init rules use it.
bool TTFTControl::ReadFromVersionOrLater(std::uint32_t version) {
  TBlockFilter* filter = GetCurrentFilter();
  return filter && filter->GetDirection() == BF_DIR_READ && !filter->IsFileVersionLower(version);
}

bool TTFTControl::RunScript(IQRBProperty* property, int eventKind, const std::wstring& script,
                            const TQRBPropertyData& oldValue, const TQRBPropertyData& newValue) {
  return HandlePropertyEvent(property, eventKind, script, oldValue, newValue);
}

// The old and new values are not used: each rule reads the current values back from the
// properties. Several rules may run for one change, and the result is true as soon as one of them
// has dealt with its keyword.
bool TTFTControl::HandlePropertyEvent(IQRBProperty* property, int eventKind,
                                      const std::wstring& actions, const TQRBPropertyData&,
                                      const TQRBPropertyData&) {
  const std::wstring name = property ? property->GetName() : std::wstring();
  const std::uint16_t type = GetElemType();
  bool result = false;

  if (eventKind == XMLDEF_EVENT_AFTER_INIT) {
    if (type == TFT_ELEM_TRANSPARENT) {
      // A new label shows while the device runs; a stored one keeps its own signal.
      if (!ReadFromVersionOrLater(kTFTRulesSetUpVersion) && HasProperty(L"Logic1", false))
        if (IBaseDevice* device = GetDevice())
          if (const std::uint32_t logic = device->GetNewLogicID(kDeviceRunningLogicKind))
            SetPropertyUInt32(L"Logic1", logic);
    } else if (type == TFT_ELEM_BUTTON && PropertyNameIs(name, L"LPID")) {
      // Only a read from a stream older than TFT_VERSION_CONTAINER_TYPES derives the length from
      // the view type: 1 for type 1, otherwise 0. New elements and later streams take the view's
      // intention instead.
      ITFTView* view = GetView();
      auto* lpid = dynamic_cast<ILogicProviderID*>(GetPropertyObject(L"LPID"));
      if (lpid && view) {
        std::uint16_t length = 0;
        if (IsBeingRead() && !ReadFromVersionOrLater(TFT_VERSION_CONTAINER_TYPES))
          length = view->GetViewType() == 1 ? 1 : 0;
        else
          length = view->GetViewTypeIntention();
        lpid->SetLength(length, true, false);
      }
    } else if (type == TFT_ELEM_UPDOWN && PropertyNameIs(name, L"PotProviderID")) {
      // A new element's pot is made under the type's name; a stored one comes as it was.
      if (!ReadFromVersionOrLater(kTFTRulesSetUpVersion))
        if (IPotProviderID* pots = GetPotProvider()) pots->CreateEncoder(L"UpDown", false);
    } else if (type == TFT_ELEM_BUTTONLIST2 && PropertyNameIs(name, L"buttoncount_y")) {
      UpdateButtonListInfo();
    } else if (type == TFT_ELEM_CONTAINER && HasAction(actions, L"SETUPRUNTIMEPROPS")) {
      AddContainerTypeIntention();
    }
    // Even when a rule above has run, the answer is false, so the generic interpreter still gets
    // the keywords of an after-init event.
    return false;
  }

  if (eventKind == 8) {
    if (PropertyNameIs(name, L"Mode") && HasAction(actions, L"HANDLEAFTERMODECHANGE")) {
      SetPropertyUInt16(L"PFaderSel", PFaderSelOfMode(GetPropertyUInt8(L"Mode"), false,
                                                      GetPropertyUInt16(L"PFaderSel")));
      return true;
    }
    return false;
  }

  if (eventKind != PROP_EVENT_AFTER_CHANGE) return false;
  ITFTView* view = GetView();
  // Any changed value may alter the picture, so the preview goes before the rules run and whether
  // or not one of them applies.
  if (view) view->ReleasePreviewBitmap();
  if (view && (PropertyNameIs(name, L"Height") || PropertyNameIs(name, L"Top") || PropertyNameIs(name, L"Left") ||
               PropertyNameIs(name, L"Width"))) {
    // A change to one of the four values sends the whole rectangle through FitRect, and
    // MoveAndResize then takes the result, because the limits depend on position and size
    // together.
    TTFTRect rect = GetRect(0);
    FitRect(view, this, rect, GetElemTypeDef(), false);
    MoveAndResize(rect);
  }
  if (PropertyNameIs(name, L"Mode") && HasAction(actions, L"HANDLEAFTERMODECHANGE")) {
    SetPropertyUInt16(L"PFaderSel", PFaderSelOfMode(GetPropertyUInt8(L"Mode"), true,
                                                    GetPropertyUInt16(L"PFaderSel")));
    result = true;
  }
  // During a read the map is not rebuilt for each value that arrives; the result then stays false
  // unless another rule sets it.
  if (HasAction(actions, L"UPDTVIEWMAP") && !IsBeingRead() && view) {
    view->RebuildCellMap();
    result = true;
  }
  if (HasAction(actions, L"HANDLESHOWMONO")) {
    // Only switching ShowMono to 0 resets the channel; any other value leaves ChannelSelect alone.
    if (GetPropertyUInt8(L"ShowMono") == 0 && HasProperty(L"ChannelSelect", false))
      SetPropertyUInt32(L"ChannelSelect", 0);
    result = true;
  }
  if (type == TFT_ELEM_BUTTONLIST2) {
    // The lower limit of 1 is applied before the grid is counted below, so the counts are worked
    // out from the corrected size.
    if (PropertyNameIs(name, L"ButtonWidth") && GetPropertyInt32(L"ButtonWidth") < 1)
      SetPropertyUInt8(L"ButtonWidth", 1);
    else if (PropertyNameIs(name, L"ButtonHeight") && GetPropertyInt32(L"ButtonHeight") < 1)
      SetPropertyUInt8(L"ButtonHeight", 1);
    if (!IsBeingRead() && HasAction(actions, L"UPDATEBUTTONLISTINFO")) {
      UpdateButtonListInfo();
      result = true;
    }
  } else if (type == TFT_ELEM_UPDOWN && HasAction(actions, L"UPDATEENCODER")) {
    // The pot shown on the device is named as the element is labelled.
    if (IPotProviderID* pots = GetPotProvider()) {
      // An element without a label object gives its pot an empty name.
      TBVarString2* label = GetLabel();
      pots->CreateEncoder(label ? label->GetText() : std::wstring(), false);
    }
    result = true;
  } else if ((type == TFT_ELEM_PPM || type == TFT_ELEM_PPM51) && HasAction(actions, L"HANDLESOURCECHANGE")) {
    // Whatever point was chosen before is dropped when the source changes.
    SetPropertyUInt32(L"ppm_source_point", 0);
    result = true;
  } else if (type == TFT_ELEM_CONTAINER && HasAction(actions, L"AFTERCONTAINERTYPECHANGE")) {
    ContainerTypeChanged();
    result = true;
  }
  return result;
}

// ---- container

IQRBPropertyManager* TTFTControl::GetChosenContainerType() {
  // Null has several causes: no "ContainerTypeID" property, no scheme, no list of types, or no
  // entry with that ID. Callers must treat all of them as "no type chosen".
  if (!HasProperty(L"ContainerTypeID", false)) return nullptr;
  ITFTScheme* scheme = GetScheme();
  IBOBaseVector* types = scheme ? scheme->GetContainerTypes() : nullptr;
  const std::uint32_t id = GetPropertyUInt32(L"ContainerTypeID");
  return types ? dynamic_cast<IQRBPropertyManager*>(types->GetByID(id)) : nullptr;
}

void TTFTControl::AddContainerTypeIntention() {
  // The after-init event can come more than once for an element, and the property must be added
  // only once.
  if (HasProperty(L"ContainerTypeIntention", false)) return;
  const tacc intention(TQRBGetter{+[](void* object, TQRBPropertyData& out, const TQRBVarParam&) {
                                    // The object pointer was stored as a TTFTControl and must be
                                    // cast back to exactly that. With several base classes,
                                    // storing a base pointer here would give a wrong address.
                                    auto* self = static_cast<TTFTControl*>(object);
                                    // The value is worked out at each read and has neither storage
                                    // nor setter, so it follows ContainerTypeID at once. It is 1
                                    // when no type is chosen or the type has no "Intention".
                                    std::uint32_t answer = 1;
                                    IQRBPropertyManager* type = self->GetChosenContainerType();
                                    if (type && type->HasProperty(L"Intention", false))
                                      answer = type->GetPropertyUInt32(L"Intention");
                                    out = TQRBPropertyData(answer);
                                    return true;
                                  },
                                  this},
                       TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  TQRBPropertyInfoTypesEx description(L"ContainerTypeIntention",
                                      ttyp(L"MP5_TFT_CONTAINER_INTENTION", self, manager),
                                      tstorNone, intention, &tpresPlain);
  AddProperty(description, PROP_GROUP_FIXED_NAME);
}

void TTFTControl::ContainerTypeChanged() {
  IQRBPropertyManager* type = GetChosenContainerType();
  if (HasProperty(L"ContainerSizeInfo", false))
    SetPropertyText(L"ContainerSizeInfo",
                    type ? Platform::FormatW(L"%u x %u", type->GetPropertyUInt32(L"Width"),
                                             type->GetPropertyUInt32(L"Height"))
                         : std::wstring(L"Not available"));
  // The intention already reflects the new type here. Without a chosen type it reads as 1, so
  // FaderOffset becomes 255; only an intention of 0, or an element without that property, gives 0.
  if (HasProperty(L"FaderOffset", false))
    SetPropertyUInt8(L"FaderOffset",
                     HasProperty(L"ContainerTypeIntention", false) &&
                             GetPropertyUInt32(L"ContainerTypeIntention") != 0
                         ? 255
                         : 0);
  ITFTView* view = GetView();
  IQRBPropertyManager* def = dynamic_cast<IQRBPropertyManager*>(GetElemTypeDef());
  // The size comes from the chosen type, else from the element type's defaults, else it is 0.
  const std::uint32_t typeWidth = type ? type->GetPropertyUInt32(L"Width")
                                       : def ? def->GetPropertyUInt32(L"DefaultWidth") : 0;
  const std::uint32_t typeHeight = type ? type->GetPropertyUInt32(L"Height")
                                        : def ? def->GetPropertyUInt32(L"DefaultHeight") : 0;
  // Compared unsigned: an element beyond the view's edge keeps the type's size.
  const auto roomX = static_cast<std::uint32_t>((view ? view->GetWidth() : 255) -
                                                GetPropertyInt32(L"Left"));
  const auto roomY = static_cast<std::uint32_t>((view ? view->GetHeight() : 255) -
                                                GetPropertyInt32(L"Top"));
  // With a view width of 40, Left 30 and a type width of 16, the room is 10 and Width becomes 10.
  // With Left 45 the difference of -5 wraps to 4294967291, so the type's 16 wins.
  SetPropertyUInt32(L"Width", std::min(typeWidth, roomX));
  SetPropertyUInt32(L"Height", std::min(typeHeight, roomY));
  if (!HasProperty(L"ViewID", false)) return;
  // The second view the type may show, else the number the type reference holds.
  IBlockObject* second = nullptr;
  // The cast of a null type gives null, so without a type, or with fewer than two views, the ID
  // written below is ContainerTypeID.
  if (auto* containerType = dynamic_cast<ITFTContainerType*>(type)) {
    TObjectsList views(this, L"CT_Views_Dftlt");
    containerType->CollectSubViews(&views);
    if (views.Count() >= 2) second = views.GetItem(1).GetBlockObject();
  }
  SetPropertyUInt32(L"ViewID", second ? second->GetID() : GetPropertyUInt32(L"ContainerTypeID"));
}

// ---- button list

bool TTFTControl::UpdateButtonListInfo() {
  if (!HasProperty(L"buttoncount_x", false) || !HasProperty(L"buttoncount_y", false)) return false;
  // Height of the title row, rounded to the nearest whole number: a font of 12 points gives 12 *
  // 0.35275 + 0.5 = 4.733, cut to 4. Without a referenced font it stays 0.
  std::int32_t title = 0;
  if (HasProperty(L"FontOptions", false))
    if (auto* font = dynamic_cast<IQRBPropertyManager*>(GetReferencedObject(L"FontOptions")))
      title = static_cast<std::int32_t>(std::trunc(font->GetPropertyInt32(L"Points") * 0.35275 + 0.5));
  // A title row is reserved when the page number is shown or, failing that, when the label has
  // text.
  bool titleRow = HasProperty(L"ShowPageNr", false) && GetPropertyUInt32(L"ShowPageNr") != 0;
  if (!titleRow)
    if (auto* label = dynamic_cast<TBVarString2*>(GetPropertyObject(L"Label")))
      titleRow = !label->GetText().empty();
  auto value = [this](const wchar_t* name, std::int32_t fallback) {
    return HasProperty(name, false) ? GetPropertyInt32(name) : fallback;
  };
  const std::int32_t width = value(L"WIDTH", 0);
  const std::int32_t height = value(L"HEIGHT", 0);
  const std::int32_t spaceX = value(L"SpaceX", 0);
  const std::int32_t spaceY = value(L"SpaceY", 0);
  // A button narrower or lower than one cell counts as one, or the grid would never end.
  const std::int32_t buttonWidth = std::max(value(L"ButtonWidth", 15), 1);
  const std::int32_t buttonHeight = std::max(value(L"ButtonHeight", 10), 1);
  std::int32_t columns = 0;
  // Counts the buttons that end before the right edge. With width 50, button 15 and space 2 they
  // end at 15, 32 and 49, which gives 3 columns; at width 49 the third no longer counts, as the
  // comparison is strict.
  for (std::int32_t s = 0; buttonWidth + s < width; s += spaceX + buttonWidth) ++columns;
  std::int32_t rows = 0;
  // With height 44, button 10 and space 1, the rows end at 10, 21, 32 and 43, so 4 fit. A title of
  // 4 leaves 40 and only 3 rows.
  const std::int32_t usable = height - (titleRow ? title : 0);
  for (std::int32_t s = 0; buttonHeight + s < usable; s += spaceY + buttonHeight) ++rows;
  // Both counts are set before the results are combined; joined in one expression, a changed
  // column count would skip the write of the rows.
  const bool a = SetPropertyUInt8(L"buttoncount_x", static_cast<std::uint8_t>(columns)) ==
                 PROP_SET_CHANGED;
  const bool b = SetPropertyUInt8(L"buttoncount_y", static_cast<std::uint8_t>(rows)) ==
                 PROP_SET_CHANGED;
  return a || b;
}

// ---- button key

void TTFTControl::SetupButtonKey(std::uint32_t carrierIndex) {
  // Elements of other types are left untouched, including their PFaderSel.
  if (GetPropertyUInt8(L"ElemType") != TFT_ELEM_BUTTON) return;
  ITFTView* view = GetView();
  IKeyCarrier* carrier = view ? view->AsKeyCarrier() : nullptr;
  IBOBaseVector* keys = carrier ? carrier->GetKeys() : nullptr;
  const std::uint32_t buttonID = GetPropertyUInt8(L"ButtonID");
  auto* found = keys ? dynamic_cast<IKey*>(keys->GetByIndex(buttonID)) : nullptr;
  auto* lpid = HasProperty(L"LPID", false) ? dynamic_cast<ILogicProviderID*>(GetPropertyObject(L"LPID"))
                                            : nullptr;
  if (found) {
    IKey* own = GetKey();
    auto* ownObject = own ? dynamic_cast<TMPObject*>(own->AsMPO()) : nullptr;
    // The button keeps its own key object and takes over the contents of the view's key, so both
    // objects must exist.
    if (ownObject && found->AsMPO()) ownObject->CopyFrom(found->AsMPO(), nullptr);
    IItemIDProvider* viewType =
        HasProperty(L"viewtype", false) ? GetReferencedProvider(L"viewtype") : nullptr;
    // For the view type with ID 1, the view key's provider goes to base 0 and the element's LPID
    // gets the place in the carrier's block: carrier index 8 and ButtonID 3 give base 10, with
    // length 1.
    if (viewType && viewType->GetID() == 1) {
      if (auto* key = dynamic_cast<TKey*>(found))
        if (ILogicProviderID* keyProvider = key->GetKeyProviderID())
          keyProvider->SetBase(0, false, false);
      if (lpid) {
        lpid->SetBase(static_cast<std::uint16_t>(carrierIndex + buttonID - 1), false, false);
        lpid->SetLength(1, false, false);
      }
    }
  } else if (lpid) {
    // The length may already be 1, so it passes through 0 first to make the second call a real
    // change.
    lpid->SetLength(0, true, false);
    lpid->SetLength(1, true, false);
  }
  // Set for a button whether or not the view had a key for it.
  SetPropertyUInt16(L"PFaderSel", 0x40FC);
}

}  // namespace Mpd_ns
