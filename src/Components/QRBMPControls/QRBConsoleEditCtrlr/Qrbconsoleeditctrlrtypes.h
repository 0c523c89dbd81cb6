#pragma once
// The console groups of the interchangeable-console task: a group of console part types that
// can take the place of one another, and the criteria a console type must meet to keep the
// modules mounted on a console.
#include <cstdint>
#include <deque>
#include <list>
#include <string>

#include "QRBData/ObjectsList.h"

namespace Hwinfo_ns {
class IHWInterface;
class IUnitPortManager;
}  // namespace Hwinfo_ns

namespace Qrbconsoleeditctrlr_ns {

// One console group: its console types (value = part type ID, sub-value = part mode ID; types
// found by filtering also hold their part info) and the group's value in "CONSOLE_GROUPS".
struct TConsoleGroup {
  explicit TConsoleGroup(std::int32_t kind = 0);
  TConsoleGroup(const TConsoleGroup& other);
  TConsoleGroup& operator=(const TConsoleGroup& other);
  ~TConsoleGroup();

  Bo_ns::TObjectsList Consoles;
  std::int32_t Kind = 0;
};

// In the order of the groups in "CONSOLE_GROUPS".
using TConsoleGroups = std::deque<TConsoleGroup>;

enum TConsoleCriterionType : std::int32_t {
  cctHasPortType = 1,
  cctHasPortIDType = 2,
  cctGaps = 4,
  cctItemStatus = 8,
  cctNPortsFree = 16,
};

// What a candidate console type must offer: a free mount interface for an interface of the part
// being dragged (kind 1), a mount interface at a port that takes the module mounted there now
// (kind 2), an item status the filter allows (kind 8). Kinds 4 and 16 are not evaluated.
struct TConsoleCriterion {
  std::int32_t Type = 0;
  Hwinfo_ns::IHWInterface* Object = nullptr;
  std::int32_t Value = 0;
  std::int32_t Count = 0x7fffffff;
  std::wstring Text;

  // The criterion's text; the interface's type text is taken with the two contexts.
  std::wstring GetText(Hwinfo_ns::IUnitPortManager* context, Hwinfo_ns::IUnitPortManager* partner) const;
};

using TConsoleCriterionList = std::list<TConsoleCriterion>;

}  // namespace Qrbconsoleeditctrlr_ns
