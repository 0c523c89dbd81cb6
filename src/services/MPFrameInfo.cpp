/*
 * Hands out one read-only empty record, created on the first call.
 */
#include "services/MPFrameInfo.h"

namespace Qrbapp {

const TMPFrameInfo& GetEmptyFrameInfo() {
  static const TMPFrameInfo empty;
  return empty;
}

}  // namespace Qrbapp
