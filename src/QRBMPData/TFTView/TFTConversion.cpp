/*
 * Brings older TFT data in a project to the container-type model by changing schemes, views and
 * units in place. The steps depend on their order: the default container type is created first,
 * each view is then bound to a type or made free, and only afterwards is the default type dropped
 * if nothing points at it. Flexible key references and fader units are converted independently of
 * that chain, the latter by searching the scheme for a fitting master view and building one when
 * none fits. Nothing is kept between calls, and a missing scheme, view or device ends a step
 * without any change.
 */
#include "QRBMPData/TFTView/TFTConversion.h"

#include <vector>

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/RegisteredValues.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Shared by AddDefaultTFTContainerType, which gives this ID to the type it creates, and
// RemoveUnusedDefaultTFTContainerType, which finds the type again by it, so both must use the same
// value.
constexpr std::uint32_t kConvertDefaultContainerID = 1;
constexpr std::uint8_t kConvertOldMasterView = 1;
constexpr std::uint8_t kConvertOldFaderView = 0;
// A threshold, not a single code: units whose PFader is 252 to 255 are left out of the fader
// conversion.
constexpr std::uint8_t kConvertNoFaderFromHere = 252;
// Used when a unit has no TFTFaderStrips property. Together with the default cell counts this
// gives four strips of 160 / 4 = 40 by 120 cells.
constexpr std::int32_t kConvertDefaultStrips = 4;
constexpr std::int32_t kConvertDefaultCellsX = 160;
constexpr std::int32_t kConvertDefaultCellsY = 120;

// Inserting and deleting types needs the concrete vector, so a scheme whose list is of another
// class yields null here, just as a null scheme does.
TMPObjectVec* ConvertContainerVector(TTFTScheme* scheme) {
  return scheme ? dynamic_cast<TMPObjectVec*>(scheme->GetContainerTypes()) : nullptr;
}

// A lookup needs only the vector interface, so this works without the cast to TMPObjectVec. Null
// means no scheme, no list, no such ID or an object of another class.
TTFTContainerType* ConvertContainerByID(TTFTScheme* scheme, std::uint32_t id) {
  IBOBaseVector* types = scheme ? scheme->GetContainerTypes() : nullptr;
  return types ? dynamic_cast<TTFTContainerType*>(types->GetByID(id)) : nullptr;
}

// A unit constant, or the fallback when the unit's part does not define it.
std::int32_t ConvertUnitConst(IMPObject* unit, const wchar_t* name) {
  // The undefined marker is passed as the default, so a constant that is absent comes back as that
  // marker. It is folded into 0 along with zero and negative values, which lets callers test the
  // result as a plain condition.
  const std::int32_t value = unit->GetConst(name, nullptr, Hwinfo_ns::HWI_UNDEFINED, 0);
  return value > 0 && value != Hwinfo_ns::HWI_UNDEFINED ? value : 0;
}

// Tries the exact cell count, then the optimal view size, then the fixed fallback. A unit with no
// CELLSX but an OPTIMAL_VIEW_WIDTH of 320 gets 320; one with neither gets 160. The result is
// positive as long as the fallback is.
std::int32_t ConvertCells(IMPObject* unit, const wchar_t* cells, const wchar_t* optimal,
                          std::int32_t fallback) {
  if (const std::int32_t value = ConvertUnitConst(unit, cells)) return value;
  if (const std::int32_t value = ConvertUnitConst(unit, optimal)) return value;
  return fallback;
}

// Both sides are compared as unsigned 32-bit numbers, so the list's value type does not affect the
// match. An empty list matches nothing.
bool ConvertListsValue(TObjectsList& list, std::uint32_t value) {
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    if (static_cast<std::uint32_t>(list.GetItem(i).GetValue()) == value) return true;
  return false;
}

std::vector<TTFTControl*> ConvertContainerElements(TTFTView* view, TObjectsList& list) {
  std::vector<TTFTControl*> elements;
  // The caller reuses one list for all views of a unit, so entries of the previous view have to go
  // first.
  list.Clear();
  IBOBaseVector* controls = view->GetControls();
  for (std::uint32_t i = 0; i < controls->Size(); ++i) {
    auto* control = dynamic_cast<TTFTControl*>(controls->GetByIndex(i));
    if (!control || control->GetElemType() != TFT_ELEM_CONTAINER) continue;
    elements.push_back(control);
    // The stored value is the index among all controls of the view, not the position among its
    // containers. With containers at indexes 0 and 3 the list holds 0 and 3, while the returned
    // vector has them at 0 and 1.
    list.Add(TListObject(static_cast<IBlockObject*>(control), i, L""));
  }
  return elements;
}

bool ConvertViewHasElement(TTFTView* view, std::uint32_t itemID) {
  IBOBaseVector* controls = view->GetControls();
  for (std::uint32_t i = 0; i < controls->Size(); ++i) {
    auto* control = dynamic_cast<TTFTControl*>(controls->GetByIndex(i));
    // Controls without an ID provider cannot be the target of a reference and are passed over.
    IItemIDProvider* provider = control ? control->GetItemIDProvider() : nullptr;
    if (provider && provider->GetID() == itemID) return true;
  }
  return false;
}

// A free view whose container elements are the unit's strips and whose first one names a fader
// container type: that type, else null.
TTFTContainerType* ConvertMasterViewType(TTFTScheme* scheme, TTFTView* view, std::int32_t strips,
                                         std::int32_t stripWidth, std::int32_t cellsY,
                                         TObjectsList& containers) {
  // The cheap test comes first: a view bound to a container type is no master view, and then the
  // containers list keeps what an earlier view left in it.
  if (view->GetViewType() != TFT_VIEWTYPE_NONE) return nullptr;
  const std::vector<TTFTControl*> elements = ConvertContainerElements(view, containers);
  // The test for an empty vector keeps front() below valid even if zero strips were asked for.
  if (static_cast<std::int32_t>(elements.size()) != strips || elements.empty()) return nullptr;
  TTFTControl* first = elements.front();
  // Only the first element is measured and stands for the others. For a 160 by 120 unit with four
  // strips it has to be 40 by 120. The property test comes before the read of ContainerTypeID in
  // the next step.
  if (first->GetPropertyInt32(L"Width") != stripWidth ||
      first->GetPropertyInt32(L"Height") != cellsY || !first->HasProperty(L"ContainerTypeID", false))
    return nullptr;
  TTFTContainerType* type = ConvertContainerByID(scheme, first->GetPropertyUInt32(L"ContainerTypeID"));
  return type && type->GetPropertyUInt8(L"Intention") == TCIT_FADER ? type : nullptr;
}

// The first design of the project's registry with the cell size, in the order of its codes.
bool ConvertFindDesign(IMPProject* project, std::int32_t cellsX, std::int32_t cellsY,
                       std::uint32_t& code) {
  IItemRegister* items = project ? project->AsIR() : nullptr;
  if (!items) return false;
  TObjectsList designs(nullptr, L"V9_Convert_View_Designtypes");
  // The candidate code is the lookup key, and the range of 256 matches the 8-bit designtype
  // property the result is written to. The lowest matching code wins.
  for (std::uint32_t candidate = 0; candidate < 256; ++candidate) {
    IItemIDProvider* provider = items->FindProviderByTypeName(L"MP5_TFT_PREVIEW", &candidate);
    auto* design = provider ? dynamic_cast<IQRBPropertyManager*>(provider->GetOwner()) : nullptr;
    // Codes may have gaps, so an unregistered one is skipped and does not end the search.
    if (!design) continue;
    designs.Add(TListObject(provider->GetOwner(), candidate, L""));
    // A design need not carry a size, so both properties are checked for before they are read. The
    // output code is written only on a match and otherwise keeps the caller's value.
    if (design->HasProperty(L"Width", false) && design->HasProperty(L"Height", false) &&
        design->GetPropertyInt32(L"Width") == cellsX &&
        design->GetPropertyInt32(L"Height") == cellsY) {
      code = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

IItemIDRefBase* GetItemIDRef(IQRBPropertyManager* manager, const std::wstring& name) {
  return manager ? dynamic_cast<IItemIDRefBase*>(manager->GetPropertyObject(name.c_str()))
                 : nullptr;
}

void AddDefaultTFTContainerType(TTFTScheme* scheme) {
  TMPObjectVec* types = ConvertContainerVector(scheme);
  auto* type = types ? dynamic_cast<TTFTContainerType*>(types->InsertNewObject(-1)) : nullptr;
  if (!type) return;
  type->SetID(0, 0);
  type->SetID(kConvertDefaultContainerID, 0);
  IMPProject* project = scheme->GetProject();
  IItemRegister* items = project ? project->AsIR() : nullptr;
  constexpr std::uint32_t kCentral = TCIT_CENTRAL;
  // The intention is set only when the project's register knows the central one. Otherwise, or
  // without a project, the new type keeps the intention it was created with.
  if (items && items->FindProviderByTypeName(L"MP5_TFT_CONTAINER_INTENTION", &kCentral))
    type->SetPropertyUInt8(L"Intention", TCIT_CENTRAL);
}

void ConvertTFTViewType(TTFTView* view) {
  auto* scheme = view ? dynamic_cast<TTFTScheme*>(view->GetScheme()) : nullptr;
  if (!scheme) return;
  // Read before anything is written, because the branches below replace the view type that this
  // decision rests on.
  const std::uint8_t old = view->GetViewType();
  // Three cases make a view free: the old master kind, no design, or no controls. An old value of
  // 0 with design 5 and two controls goes to the fader branch instead, while any other old value
  // with a design and controls keeps its view type.
  const bool free = old == kConvertOldMasterView || view->GetPropertyUInt8(L"DesignType") == 0 ||
                    view->GetControls()->Size() == 0;
  if (free) {
    TTFTContainerType* none = ConvertContainerByID(scheme, TFT_VIEWTYPE_NONE);
    IItemIDProvider* provider = none ? none->GetItemIDProvider() : nullptr;
    // If the scheme has a type under the ID for free views, the view is bound to it through its
    // provider; otherwise the bare number is stored.
    if (provider) view->SetPropertyObject(L"viewtype", provider->AsClass());
    else view->SetPropertyUInt8(L"viewtype", TFT_VIEWTYPE_NONE);
  } else if (old == kConvertOldFaderView) {
    // The type is chosen by the view's design, so old fader views with the same design can share
    // one. If none can be found or added, the view type stays as it was.
    ITFTContainerType* type = scheme->FindOrAddContainerType(
        view->GetPropertyUInt8(L"DesignType"), TCIT_FADER, false);
    if (IMPObject* object = type ? type->AsMPObject() : nullptr)
      view->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(object->AsBO()->GetID()));
  }
  // Done in every branch, also where the view type was left alone, so no view comes out of the
  // conversion with its convert mode still set.
  view->SetPropertyUInt16(L"ConvertMode", 0);
  view->UpdateSize();
}

void RemoveUnusedDefaultTFTContainerType(TTFTScheme* scheme) {
  TTFTContainerType* type = ConvertContainerByID(scheme, kConvertDefaultContainerID);
  // A type that still has sub-views is in use. This test and the reference check below must both
  // come out empty before the type is deleted.
  if (!type || type->CollectSubViews(nullptr) != 0) return;
  IItemIDProvider* provider = type->GetItemIDProvider();
  TRegisteredValues references;
  if (provider) provider->GetReferences(references, nullptr);
  if (!references.empty()) return;
  // Deleted through the vector that holds it, so that the list and the object go together.
  if (TMPObjectVec* types = ConvertContainerVector(scheme)) types->DeleteObject(type);
}

void ConvertTFTFlexKeyButtonRefs(TTFTView* view) {
  IMPObject* refs = view ? view->GetFlexKeyButtonRefs() : nullptr;
  auto* positions = view ? dynamic_cast<TMPObjectVec*>(view->GetFlexKeyPosInfos()) : nullptr;
  if (!refs || !positions) return;
  IQRBPropertyManager* pm = refs->AsPM();
  // The number of references is not assumed: the loop runs until the property group has no further
  // entry.
  for (std::uint32_t index = 0;; ++index) {
    IQRBProperty* property = pm->GetGroupPropertyByIndex(index, L"FlexKeyPosButtonRefs");
    if (!property) break;
    IItemIDRefBase* reference = GetItemIDRef(pm, property->GetName());
    if (!reference) break;
    // A reference to no element of the view (never stored, or its element gone) binds nothing.
    if (!reference->IsSet() || !ConvertViewHasElement(view, reference->GetID())) continue;
    IMPObject* position = positions->InsertNewObject(-1);
    if (!position) continue;
    // The ID is the index of the reference and not a running count, so gaps survive. With the
    // first and third references bound, the positions get the IDs 0 and 2.
    position->AsBO()->SetID(index, 0);
    position->AsPM()->SetPropertyUInt32(L"TftElemID", reference->GetID());
  }
}

std::uint32_t ConvertTFTFaderUnits(TTFTScheme* scheme) {
  IBaseDevice* device = scheme ? scheme->GetDevice() : nullptr;
  Hwinfo_ns::IHWInfoDB* database = scheme ? scheme->GetHWInfoDB() : nullptr;
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  if (!units || !database) return 0;
  auto& log = Qrbinfo_ns::InfoFormatter();
  TObjectsList tftTypes(nullptr, L"MP9_Convert_IOU_TFTTypes");
  // The hardware database decides which unit types have a TFT, and units of other types are
  // skipped below.
  database->ListKeyTerms(L"TFT_LIST", tftTypes, nullptr);
  TObjectsList deviceUnits(nullptr, L"MP9_Convert_DevUnits");
  for (std::uint32_t i = 0; i < units->Size(); ++i)
    deviceUnits.Add(TListObject(units->GetByIndex(i), i, L""));
  std::uint32_t converted = 0;
  for (std::uint32_t u = 0; u < deviceUnits.Count(); ++u) {
    auto* unit = dynamic_cast<IIOUnit*>(deviceUnits.GetItemConst(u).GetBlockObject());
    IMPObject* object = unit ? unit->AsMPO() : nullptr;
    if (!object || !ConvertListsValue(tftTypes, unit->GetTypeID())) continue;
    IQRBPropertyManager* pm = object->AsPM();
    if (pm->GetPropertyUInt8(L"PFader") >= kConvertNoFaderFromHere) continue;
    // The property is tested for first so that a stored 0 can be told from a missing one: a stored
    // 0 skips the unit, a missing one means four strips.
    const std::int32_t strips = pm->HasProperty(L"TFTFaderStrips", false)
                                    ? pm->GetPropertyUInt8(L"TFTFaderStrips")
                                    : kConvertDefaultStrips;
    // No strip width without strips: the unit keeps its data.
    if (strips == 0) {
      log.PrintMessage(0x2003, L"TFT fader conversion: %s has no fader strips",
                       unit->GetUnitName().c_str());
      continue;
    }
    const std::int32_t cellsX =
        ConvertCells(object, L"RESOURCE.CELLSX", L"RESOURCE.OPTIMAL_VIEW_WIDTH", kConvertDefaultCellsX);
    const std::int32_t cellsY = ConvertCells(object, L"RESOURCE.CELLSY",
                                             L"RESOURCE.OPTIMAL_VIEW_HEIGHT", kConvertDefaultCellsY);
    // Whole-number division: 160 cells in 3 strips give 53 each, and the last column stays
    // uncovered. The same width is used for the search, the type and the elements, so they agree.
    const std::int32_t stripWidth = cellsX / strips;

    TTFTView* master = nullptr;
    TTFTContainerType* type = nullptr;
    // Fetched again for each unit, so a master view added for an earlier unit is a candidate for
    // later units with the same layout.
    IBOBaseVector* views = scheme->GetViews();
    TObjectsList containers(nullptr, L"V9_Convert_ContainerCotrls");
    TObjectsList masters(nullptr, L"V9_Convert_MasterViews4Fader");
    for (std::uint32_t v = 0; v < views->Size(); ++v) {
      auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(v));
      TTFTContainerType* found =
          view ? ConvertMasterViewType(scheme, view, strips, stripWidth, cellsY, containers) : nullptr;
      if (!found) continue;
      masters.Add(TListObject(static_cast<IBlockObject*>(view), v, L""));
      // The first fitting view in the scheme's order becomes the unit's master; later matches do
      // not replace it.
      if (!master) {
        master = view;
        type = found;
      }
    }
    if (!master) {
      IBOBaseVector* types = scheme->GetContainerTypes();
      // A fader type that already has the strip's exact size is reused before a new one is made.
      // The search stops at the first hit.
      for (std::uint32_t t = 0; !type && t < types->Size(); ++t) {
        auto* candidate = dynamic_cast<TTFTContainerType*>(types->GetByIndex(t));
        if (candidate && candidate->GetPropertyUInt8(L"Intention") == TCIT_FADER &&
            candidate->GetPropertyInt32(L"Width") == stripWidth &&
            candidate->GetPropertyInt32(L"Height") == cellsY)
          type = candidate;
      }
      master = dynamic_cast<TTFTView*>(scheme->AddView());
      // Without a view there is nothing to point the unit at, so it is left as it is and not
      // counted.
      if (!master) continue;
      // ConvertMasterViewType accepts only free views, so without this a later unit could not
      // share the new one.
      master->SetPropertyUInt8(L"viewtype", TFT_VIEWTYPE_NONE);
      std::uint32_t design = 0;
      // No matching design is not an error: the view then keeps the design it was created with.
      if (ConvertFindDesign(scheme->GetProject(), cellsX, cellsY, design))
        master->SetPropertyUInt8(L"designtype", static_cast<std::uint8_t>(design));
      // A type of its own with the strip's size: a type of the design made at its default size
      // would stretch every strip over the view.
      if (!type) {
        type = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(
            master->GetPropertyUInt8(L"DesignType"), TCIT_FADER, true));
        if (type) {
          type->SetPropertyUInt8(L"Width", static_cast<std::uint8_t>(stripWidth));
          type->SetPropertyUInt8(L"Height", static_cast<std::uint8_t>(cellsY));
        }
      }
      master->SetLabel(Platform::FormatW(L"MF_%ux%u_%u", static_cast<unsigned>(cellsX),
                                         static_cast<unsigned>(cellsY),
                                         static_cast<unsigned>(strips)));
      for (std::int32_t n = 0; n < strips; ++n) {
        // Strips lie side by side over the full height. With a width of 40 they span 0 to 40, 40
        // to 80, 80 to 120 and 120 to 160, the right edge of one being the left edge of the next.
        const TTFTRect rect{n * stripWidth, 0, (n + 1) * stripWidth, cellsY};
        auto* element = dynamic_cast<TTFTControl*>(master->AddControl(TFT_ELEM_CONTAINER, rect, -1));
        if (!element) continue;
        // An element without a type is still placed, but a view whose first element lacks one is
        // not recognised as a master view later.
        if (type) element->SetPropertyUInt32(L"ContainerTypeID", type->GetID());
        element->SetPropertyUInt8(L"FaderOffset", static_cast<std::uint8_t>(n));
        element->SetPropertyText(L"label", Platform::FormatW(L"FC_%u_%s", static_cast<unsigned>(n),
                                                             unit->GetUnitName().c_str()));
      }
    }
    // Reached with a found view as well as a new one, so the count is of units given a default
    // view and not of views created.
    pm->SetPropertyUInt32(L"DefaultView", master->GetID());
    ++converted;
  }
  return converted;
}

// The cast filters the target: null or an object of another class is ignored, which also holds for
// the two procedures below.
void TFTViewConversionProc(TALProcTarget* target) {
  if (auto* view = dynamic_cast<TTFTView*>(target)) ConvertTFTViewType(view);
}

void TFTFlexKeyConversionProc(TALProcTarget* target) {
  if (auto* view = dynamic_cast<TTFTView*>(target)) ConvertTFTFlexKeyButtonRefs(view);
}

void TFTContainerCleanupProc(TALProcTarget* target) {
  if (auto* scheme = dynamic_cast<TTFTScheme*>(target)) RemoveUnusedDefaultTFTContainerType(scheme);
}

}  // namespace Mpd_ns
