// The channel query: what a fresh query lets through, the setters, and each predicate.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Store/HWQChannels.h"

using namespace Hwinfo_ns;

// Checks the channel query on its own, without a database. A query holds include and exclude
// criteria; the FiltersBy calls tell whether a group of criteria is in use at all, and the Is
// calls judge a single value. Direction and audio type share one such group, FiltersBySignal.
// Criteria are set through setters or straight in the fields, and the predicates have to cope with
// both.
TEST(HWQChannels, FreshQueryFiltersNothing) {
  THWQChannels q;
  EXPECT_EQ(q.GetQueryValue(), 0u);
  EXPECT_FALSE(q.FiltersByAssoc());
  EXPECT_FALSE(q.FiltersByIOType());
  EXPECT_FALSE(q.FiltersBySignal());
  for (bool flag : {false, true}) {
    // Without criteria nothing is excluded and everything is included, so a caller may ask either
    // question without first checking for a filter.
    EXPECT_FALSE(q.IsDirectionExcluded(flag));
    EXPECT_TRUE(q.IsDirectionIncluded(flag));
  }
  EXPECT_FALSE(q.IsAssocExcluded(3));
  EXPECT_TRUE(q.IsAssocIncluded(3));
  EXPECT_FALSE(q.IsIOTypeExcluded(1));
  EXPECT_TRUE(q.IsIOTypeIncluded(1));
  EXPECT_FALSE(q.IsAudioTypeExcluded(2));
  EXPECT_TRUE(q.IsAudioTypeIncluded(2));
}

TEST(HWQChannels, DirectionIncludeKeepsOneBit) {
  const struct {
    std::uint32_t word, kept;
    bool set, clear;  // included with IOFlag set / clear
  } cases[] = {
      {0xC0000000u, 0x80000000u, true, false},
      {0x80000000u, 0x80000000u, true, false},
      {0x40000000u, 0x40000000u, false, true},
      {0x0000FFFFu, 0, true, true},
  };
  for (const auto& c : cases) {
    THWQChannels q;
    // The setter keeps at most one of the two top bits, and the highest wins: 0xC0000000 becomes
    // 0x80000000. A word with neither bit, such as 0x0000FFFF, becomes 0 and lets both directions
    // through.
    q.SetDirectionInclude(c.word);
    EXPECT_EQ(q.directionInclude, c.kept) << std::hex << c.word;
    EXPECT_EQ(q.IsDirectionIncluded(true), c.set);
    EXPECT_EQ(q.IsDirectionIncluded(false), c.clear);
    EXPECT_EQ(q.FiltersBySignal(), c.kept != 0);
  }
}

TEST(HWQChannels, DirectionExcludeCountsOnlyWithADirectionBit) {
  THWQChannels q;
  // Written straight to the field, so no setter has cleaned the word; the predicates must ignore
  // the stray bit themselves.
  q.directionExclude = 0x1;  // no direction bit: ignored
  EXPECT_FALSE(q.FiltersBySignal());
  EXPECT_FALSE(q.IsDirectionExcluded(true));
  q.directionExclude = 0x80000000u;
  EXPECT_TRUE(q.FiltersBySignal());
  EXPECT_TRUE(q.IsDirectionExcluded(true));
  EXPECT_FALSE(q.IsDirectionExcluded(false));
  q.directionExclude = 0x40000000u;
  EXPECT_FALSE(q.IsDirectionExcluded(true));
  EXPECT_TRUE(q.IsDirectionExcluded(false));
}

TEST(HWQChannels, IncludeSettersCopyAndEmptyRemovesTheFilter) {
  THWQChannels q;
  std::vector<TIOType> types{4, 9};
  q.SetIOTypeInclude(&types);
  types.clear();  // the query holds its own copy
  EXPECT_TRUE(q.FiltersByIOType());
  EXPECT_TRUE(q.IsIOTypeIncluded(9));
  EXPECT_FALSE(q.IsIOTypeIncluded(5));
  // An empty list means no filter, not a filter that nothing passes: the pointer becomes null and
  // type 5, refused before, is let through.
  q.SetIOTypeInclude(&types);
  EXPECT_EQ(q.ioTypeInclude, nullptr);
  EXPECT_TRUE(q.IsIOTypeIncluded(5));
  q.SetIOTypeInclude(nullptr);
  EXPECT_FALSE(q.FiltersByIOType());

  std::vector<TAudioType> audio{0x21};
  q.SetAudioTypeInclude(&audio);
  EXPECT_TRUE(q.FiltersBySignal());
  EXPECT_TRUE(q.IsAudioTypeIncluded(0x21));
  EXPECT_FALSE(q.IsAudioTypeIncluded(0x22));
  q.SetAudioTypeInclude(nullptr);
  EXPECT_FALSE(q.FiltersBySignal());
}

TEST(HWQChannels, ExcludeVectorsAndDistinctFlagsTurnTheirFilterOn) {
  THWQChannels q;
  // The flag alone turns the filter on, with no list set, and only for its own group.
  q.flags = HWQ_DISTINCT_ASSOC;
  EXPECT_TRUE(q.FiltersByAssoc());
  EXPECT_FALSE(q.FiltersByIOType());
  q.flags = HWQ_DISTINCT_IOTYPE;
  EXPECT_TRUE(q.FiltersByIOType());
  q.assocExclude = new std::vector<std::uint32_t>{3};
  q.audioTypeExclude = new std::vector<TAudioType>{7};
  EXPECT_TRUE(q.FiltersByAssoc());
  EXPECT_TRUE(q.IsAssocExcluded(3));
  EXPECT_FALSE(q.IsAssocExcluded(4));
  // ID 3 is excluded and still counts as included, because the two predicates look only at their
  // own list. A caller has to ask both.
  EXPECT_TRUE(q.IsAssocIncluded(3));  // no include list
  EXPECT_TRUE(q.FiltersBySignal());
  EXPECT_TRUE(q.IsAudioTypeExcluded(7));
}
