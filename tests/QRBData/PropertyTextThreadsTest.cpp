#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "support/PropertyTestModel.h"

using namespace Bo_ns;
using QrbTest::PropModel;

namespace PropertyTextThreadsCase {

namespace {

// A model whose texts of every kind that formats are read on some threads while another sets
// them: strings in the table's own value, in a member of the object, behind a getter (its
// value object is shared by every reader), and numbers with a unit.
struct TextModel {
  PropModel model;
  TBVarString2 label{nullptr, 4096, L"", 0, nullptr};
  std::uint32_t word = 0;

  static bool GetComputed(void*, TQRBPropertyData& out, const TQRBVarParam&) {
    out = TQRBPropertyData(L"computed");
    return true;
  }

  TextModel() {
    InitQRBData();
    const tpres volts(1, TQRBVarParam(TQRBPropertyData(L" V")));
    const tacc getter(TQRBGetter{&GetComputed, this}, TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
    TQRBPropertyInfoTypesEx d[] = {
        {L"Name", ttypString4096, tstorValue, taccReadWrite, &tpresPlain},
        {L"Label", ttypString4096, tstor(static_cast<IQRBClass*>(&label)), taccReadWrite,
         &tpresPlain},
        {L"Level", ttypUInt32, tstor(&word, 0, 32), taccReadWrite, volts},
        {L"Computed", ttypString127, tstorNone, getter, &tpresPlain}};
    model.AddProperties(d, 4, PROP_GROUP_FIXED_NAME);
  }
};

// Texts long enough that a reassignment reallocates, and each a run of one letter, so that a
// torn read shows as a mixed text.
std::wstring Text(int round) {
  return std::wstring(static_cast<std::size_t>(40 + (round % 7) * 300),
                      static_cast<wchar_t>(L'a' + round % 26));
}

bool Uniform(const std::wstring& text) {
  for (wchar_t ch : text)
    if (ch != text.front()) return false;
  return true;
}

}  // namespace

// Every text read of a property is taken under the lock its stores hold: a reader never sees a
// text half assigned, nor one freed under it (ThreadSanitizer reports the race otherwise).
TEST(PropertyTextThreads, ReadersOfEveryTextKindNeverSeeAStoreHalfDone) {
  TextModel m;
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::atomic<int> reads{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        for (const wchar_t* name : {L"Name", L"Label"}) {
          const std::wstring text = m.model.GetPropertyText(name, nullptr, L"");
          if (!text.empty() && !Uniform(text)) ++torn;
        }
        const std::wstring level = m.model.GetPropertyText(L"Level", nullptr, L"");
        if (level.size() < 3 || level.substr(level.size() - 2) != L" V") ++torn;
        if (m.model.GetPropertyText(L"Computed", nullptr, L"") != L"computed") ++torn;
        ++reads;
      }
    });
  }
  for (int round = 0; round < 400; ++round) {
    EXPECT_EQ(m.model.SetPropertyText(L"Name", Text(round)), PROP_SET_CHANGED);
    EXPECT_EQ(m.model.SetPropertyText(L"Label", Text(round + 1)), PROP_SET_CHANGED);
    m.model.SetPropertyUInt32(L"Level", static_cast<std::uint32_t>(round * 1000));
  }
  while (reads.load() < 100) std::this_thread::yield();
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(m.model.GetPropertyText(L"Name", nullptr, L""), Text(399));
  EXPECT_EQ(m.model.GetPropertyText(L"Label", nullptr, L""), Text(400));
  EXPECT_EQ(m.model.GetPropertyText(L"Level", nullptr, L""), L"399000 V");
}

}  // namespace PropertyTextThreadsCase
