#pragma once
// What the fitter does with its parts and connections in one scenario, for tests of the parts
// and connections alone: reset, evaluate every part until a round brings no update, then check
// the parts and the connections into the fitter's results.
//   const int rounds = QrbTest::RunFitRounds(*fitter);
#include "HWDB/XMLParser/Fitter/HWFitConnect.h"
#include "HWDB/XMLParser/Fitter/HWFitPart.h"
#include "HWDB/XMLParser/Fitter/HWFitter.h"

#include <cstdint>
#include <vector>

namespace QrbTest {

template <class T>
std::vector<T*> FitElements(Hwinfo_ns::THWDBObjectVector& list) {
  std::vector<T*> all;
  for (std::uint32_t i = 0; i < list.Size(); ++i)
    if (auto* element = dynamic_cast<T*>(list.GetByIndex(i))) all.push_back(element);
  return all;
}

// The number of rounds; at most 1000.
inline int RunFitRounds(Hwinfo_ns::THWFitter& fitter) {
  auto parts = FitElements<Hwinfo_ns::THWFitPart>(fitter.GetFitParts());
  auto connections = FitElements<Hwinfo_ns::THWFitConnect>(fitter.GetFitConnections());
  for (auto* connect : connections) connect->Reset();
  for (auto* part : parts) part->Reset();
  int rounds = 0;
  for (std::int32_t updates = 1; updates != 0 && rounds < 1000; ++rounds) {
    updates = 0;
    for (auto* part : parts) updates += part->Evaluate();
  }
  fitter.GetResultList().clear();
  for (auto* part : parts) part->CheckResources(fitter.GetResultList());
  for (auto* connect : connections) connect->CheckResources(fitter.GetResultList());
  return rounds;
}

}  // namespace QrbTest
