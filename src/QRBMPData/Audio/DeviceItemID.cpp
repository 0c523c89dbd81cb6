#include "QRBMPData/Audio/DeviceItemID.h"

#include <memory>

#include "QRBData/BlockContainer.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

std::unique_ptr<Bo_ns::TItemIDProvider> MakeDeviceItemIDProvider(TMPObject* owner,
                                                                 Bo_ns::TObjectIDSchema* schema) {
  IMPProject* project = owner ? owner->GetProject() : nullptr;
  if (!project || !schema) return nullptr;
  Bo_ns::IBlockObject* self = owner;
  // References name no parent provider (a reference's path is its holder's), so the provider
  // takes none either: the item is found by schema and number.
  return std::make_unique<Bo_ns::TItemIDProvider>(
      self, nullptr, project->AsIR(), schema, dynamic_cast<Bo_ns::IIDSpace*>(self->GetParent()));
}

}  // namespace Mpd_ns
