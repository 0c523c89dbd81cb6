#pragma once
// What the tool windows ask of a model object: its text and class, the device and project it
// lies in, the project clipboard.
#include <string>

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {
class TClipboard;
class IMPProject;
}  // namespace Mpd_ns

namespace Mixplan::ToolObjects {

// The object's name; empty for none.
std::wstring ObjectText(Bo_ns::IBlockObject* object);
// The class name without namespace ("TNetDevice"); empty for none.
std::wstring ClassNameOf(Bo_ns::IBlockObject* object);
std::wstring UniquePath(Bo_ns::IBlockObject* object);
// The device the object lies in (itself for a device), or null.
Bo_ns::IBlockObject* DeviceOf(Bo_ns::IBlockObject* object);
// The nearest model object at or above the object (an ID's owner may be a list of IDs).
Bo_ns::IBlockObject* ModelOwner(Bo_ns::IBlockObject* object);
// Whether the object lies in the project clipboard.
bool InProjectClipboard(Bo_ns::IBlockObject* object);
Mpd_ns::IMPProject* ProjectOf(Bo_ns::IBlockObject* object);
Mpd_ns::TClipboard* ProjectClipboard(Mpd_ns::IMPProject* project);
Mpd_ns::TClipboard* ProjectClipboard(Bo_ns::IBlockObject* object);

}  // namespace Mixplan::ToolObjects
