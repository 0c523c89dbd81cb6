#pragma once
// The values that an object's class definition adds to its own fields, streamed in a block of
// their own beside them: written only while one is held, so an object without such values keeps
// the bytes of its own fields alone; a stream without the block (an older file, an undo's record
// of an object without them) reads them as their defaults.
#include <cstdint>

namespace Bo_ns {
class TBlockFilter;
}

namespace Mpd_ns {

class TMPXMLObject;

// Whether a value of the class definition differs from its type's default; a value held as an
// object always counts, it has no plain default to compare with.
bool HoldsXMLClassValues(TMPXMLObject& object);
// Sets every value of the class definition that has a plain default back to it.
void ResetXMLClassValues(TMPXMLObject& object);
// Streams the values in the block of that name and ID.
void DoIOXMLClassValues(TMPXMLObject& object, Bo_ns::TBlockFilter* filter, const wchar_t* blockName,
                        std::uint32_t blockID);

}  // namespace Mpd_ns
