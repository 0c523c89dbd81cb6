#pragma once
// The item-ID provider of an element of a device's lists: numbered by its schema within its
// vector, in the project's item register.
#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
}  // namespace Bo_ns

namespace Mpd_ns {

class TMPObject;

// Null while the object belongs to no project.
std::unique_ptr<Bo_ns::TItemIDProvider> MakeDeviceItemIDProvider(TMPObject* owner,
                                                                 Bo_ns::TObjectIDSchema* schema);

}  // namespace Mpd_ns
