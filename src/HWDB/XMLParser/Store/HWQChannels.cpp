/*
 * Answers, for a channel query, whether an association, I/O type, direction or audio type is
 * excluded or included. The setters fill include fields with copies, and the predicates only read
 * what is stored. Exclude and include are tested apart, so a value present in both lists reports
 * true from both tests and the caller has to decide which one wins.
 */
#include "HWDB/XMLParser/Store/HWQChannels.h"

#include <algorithm>

namespace Hwinfo_ns {

namespace {

template <class T>
bool Holds(const std::vector<T>* list, T value) {
  return list && std::find(list->begin(), list->end(), value) != list->end();
}

// The old vector is deleted before the copy is made, so value must not be the vector that field
// already points to. Empty input becomes null because the include tests read null as "no filter",
// while an empty list would admit nothing.
template <class T>
void Replace(std::vector<T>*& field, const std::vector<T>* value) {
  delete field;
  field = value && !value->empty() ? new std::vector<T>(*value) : nullptr;
}

constexpr std::uint32_t kDirectionBits = HWQ_DIR_FLAG_SET | HWQ_DIR_FLAG_CLEAR;

// With word 0x40000000, ioFlag false gives true and ioFlag true gives false; a word with both bits
// matches either.
bool DirectionHas(std::uint32_t word, bool ioFlag) {
  return (word & (ioFlag ? HWQ_DIR_FLAG_SET : HWQ_DIR_FLAG_CLEAR)) != 0;
}

}  // namespace

// The public vector fields are owned too, so a caller who sets one directly must hand over a
// vector made with new.
THWQChannels::~THWQChannels() {
  delete assocExclude;
  delete assocInclude;
  delete ioTypeExclude;
  delete ioTypeInclude;
  delete audioTypeExclude;
  delete audioTypeInclude;
}

void THWQChannels::SetIOTypeInclude(const std::vector<TIOType>* types) {
  Replace(ioTypeInclude, types);
}

void THWQChannels::SetAudioTypeInclude(const std::vector<TAudioType>* types) {
  Replace(audioTypeInclude, types);
}

void THWQChannels::SetDirectionInclude(std::uint32_t direction) {
  if (direction & HWQ_DIR_FLAG_SET) directionInclude = HWQ_DIR_FLAG_SET;
  else if (direction & HWQ_DIR_FLAG_CLEAR) directionInclude = HWQ_DIR_FLAG_CLEAR;
  else directionInclude = 0;
}

// The distinct flag alone counts as filtering, even with both lists null.
bool THWQChannels::FiltersByAssoc() const {
  return (flags & HWQ_DISTINCT_ASSOC) || assocExclude || assocInclude;
}
bool THWQChannels::IsAssocExcluded(std::uint32_t assoc) const { return Holds(assocExclude, assoc); }
bool THWQChannels::IsAssocIncluded(std::uint32_t assoc) const {
  return !assocInclude || Holds(assocInclude, assoc);
}

bool THWQChannels::FiltersByIOType() const {
  return (flags & HWQ_DISTINCT_IOTYPE) || ioTypeExclude || ioTypeInclude;
}
bool THWQChannels::IsIOTypeExcluded(TIOType type) const { return Holds(ioTypeExclude, type); }
bool THWQChannels::IsIOTypeIncluded(TIOType type) const {
  return !ioTypeInclude || Holds(ioTypeInclude, type);
}

bool THWQChannels::FiltersBySignal() const {
  return ((directionInclude | directionExclude) & kDirectionBits) || audioTypeExclude ||
         audioTypeInclude;
}
bool THWQChannels::IsDirectionExcluded(bool ioFlag) const {
  return (directionExclude & kDirectionBits) && DirectionHas(directionExclude, ioFlag);
}
bool THWQChannels::IsDirectionIncluded(bool ioFlag) const {
  return directionInclude == 0 || DirectionHas(directionInclude, ioFlag);
}
bool THWQChannels::IsAudioTypeExcluded(TAudioType type) const {
  return Holds(audioTypeExclude, type);
}
bool THWQChannels::IsAudioTypeIncluded(TAudioType type) const {
  return !audioTypeInclude || Holds(audioTypeInclude, type);
}

}  // namespace Hwinfo_ns
