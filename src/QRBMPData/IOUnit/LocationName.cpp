/*
 * Gives a project-wide place a label and an item ID that can be drawn, saved and released. The ID
 * comes from a provider built on first request, because it needs the project's reference system
 * and the ID space of its location names. InitAfterInsert draws the ID through that provider.
 * BeforeDelete goes the other way: it updates the provider's references with null, then walks all
 * devices and their units to clear the matching location numbers.
 */
#include "QRBMPData/IOUnit/LocationName.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateLocationName(IBlockObject* parent, TQRBClassInfo*&) {
  return new TLocationName(parent);
}

TLocationName::TLocationName(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TLocationName, TQRBVarParam());
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
  };
  AddProperties(d, static_cast<int>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TLocationName::~TLocationName() {
  // The provider was built with a pointer to this object, so it is released while the object is
  // still whole.
  provider_.reset();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

IItemIDProvider* TLocationName::GetItemIDProvider() {
  if (!provider_) {
    IMPProject* project = GetProject();
    // Without a project nothing is stored, so a later call tries again once the object belongs to
    // one.
    if (!project) return nullptr;
    provider_ = std::make_unique<TItemIDProvider>(static_cast<IBlockObject*>(this), nullptr,
                                                  project->AsIR(), &IDSchemeLocation,
                                                  project->GetLocationNames()->GetIDSpace());
  }
  return provider_.get();
}

void TLocationName::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // A missing label is skipped, which leaves the values block empty but still opened and closed in
  // balance.
  if (IQRBProperty* label = GetProperty(L"Label", false)) values->DoIOProperty(label);
  EndIO(values);
}

void TLocationName::InitAfterInsert() {
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
}

void TLocationName::BeforeDelete() {
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->UpdateReferences(nullptr);
  // A unit's location is a plain number of its own: every unit that stood here is reset, each
  // change saved into the current undo step.
  IMPProject* project = GetProject();
  TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
  const std::uint32_t id = GetID();
  // ID 0 skips the walk, since 0 is also what a unit without location holds. With ID 7, units
  // holding 7 are set to 0 and units holding 8 stay as they are.
  for (std::uint32_t d = 0; devices && id != 0 && d < devices->Size(); ++d) {
    auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(d));
    TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
    for (std::uint32_t u = 0; units && u < units->Size(); ++u) {
      auto* unit = dynamic_cast<IMPObject*>(units->GetByIndex(u));
      IQRBPropertyManager* properties = unit ? unit->AsPM() : nullptr;
      if (properties && properties->GetPropertyUInt32(L"LocationID") == id)
        properties->SetPropertyUInt32(L"LocationID", 0);
    }
  }
  TMPObject::BeforeDelete();
}

}  // namespace Mpd_ns
