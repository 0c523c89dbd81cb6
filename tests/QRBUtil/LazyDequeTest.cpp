#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QRBUtil/LazyDeque.h"

using Qrbutil_ns::TLazyDeque;

namespace {

// Counts the blocks its deques take: an empty one should take none.
std::size_t g_live = 0;

template <typename T>
struct CountingAllocator {
  using value_type = T;
  CountingAllocator() = default;
  template <typename U>
  CountingAllocator(const CountingAllocator<U>&) {}
  T* allocate(std::size_t n) {
    ++g_live;
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    --g_live;
    std::allocator<T>().deallocate(p, n);
  }
  bool operator==(const CountingAllocator&) const { return true; }
  bool operator!=(const CountingAllocator&) const { return false; }
};

using Counted = TLazyDeque<std::string, CountingAllocator<std::string>>;

std::vector<std::string> Items(const Counted& deque) { return {deque.begin(), deque.end()}; }

}  // namespace

// Empty ones and copies of empty ones take nothing (beside the one empty deque all of them
// share); the first element brings the deque, and its end gives it all back.
TEST(LazyDeque, TakesMemoryOnlyFromItsFirstElementToItsEnd) {
  static_cast<void>(Counted().begin());
  const std::size_t before = g_live;
  {
    Counted empty;
    Counted copy(empty);
    Counted assigned;
    assigned = empty;
    EXPECT_EQ(g_live, before);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_TRUE(empty.begin() == empty.end());
    EXPECT_TRUE(std::as_const(empty).begin() == std::as_const(empty).end());
    // A resize to nothing and an empty range inserted change nothing and take nothing.
    empty.resize(0);
    std::vector<std::string> none;
    empty.insert(empty.end(), none.begin(), none.end());
    EXPECT_TRUE(empty.erase(empty.begin(), empty.end()) == empty.end());
    EXPECT_EQ(g_live, before);

    empty.push_back("a");
    EXPECT_GT(g_live, before);
    Counted moved(std::move(empty));
    EXPECT_EQ(Items(moved), (std::vector<std::string>{"a"}));
  }
  EXPECT_EQ(g_live, before);
}

// Every way in at an empty one's begin or end, and the same positions once it holds values,
// as a deque would place them; elements keep their addresses as the back grows.
TEST(LazyDeque, PlacesElementsAsADequeAndKeepsTheirAddresses) {
  struct Case {
    const char* what;
    void (*fill)(Counted&);
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"insert at begin", [](Counted& d) { d.insert(d.begin(), "x"); }, {"x"}},
      {"insert at end", [](Counted& d) { d.insert(d.end(), "x"); }, {"x"}},
      {"emplace at begin", [](Counted& d) { d.emplace(d.begin(), 2, 'y'); }, {"yy"}},
      {"range at end",
       [](Counted& d) {
         const std::vector<std::string> from{"p", "q"};
         d.insert(d.end(), from.begin(), from.end());
       },
       {"p", "q"}},
      {"resize with a value", [](Counted& d) { d.resize(2, "z"); }, {"z", "z"}},
      {"emplace_back then insert between",
       [](Counted& d) {
         d.emplace_back("1");
         d.emplace_back("3");
         d.insert(d.begin() + 1, "2");
       },
       {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    Counted deque;
    c.fill(deque);
    EXPECT_EQ(Items(deque), c.expected) << c.what;
  }

  Counted deque;
  deque.push_back("first");
  const std::string* first = &deque.front();
  for (int i = 0; i < 1000; ++i) deque.push_back(std::to_string(i));
  EXPECT_EQ(first, &deque.front());
  EXPECT_EQ(deque.at(1), "0");
  EXPECT_THROW(Counted().at(0), std::out_of_range);
  deque.erase(deque.begin());
  EXPECT_EQ(deque.front(), "0");
  deque.pop_back();
  EXPECT_EQ(deque.back(), "998");

  // A copy is its own: changes to either leave the other as it was.
  Counted copy(deque);
  copy[0] = "changed";
  EXPECT_EQ(deque[0], "0");
  deque.clear();
  EXPECT_TRUE(deque.empty());
  EXPECT_EQ(copy.size(), 999u);
  std::sort(copy.begin(), copy.end());
  EXPECT_TRUE(std::is_sorted(copy.begin(), copy.end()));
}
