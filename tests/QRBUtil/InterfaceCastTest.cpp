// The cast that learns each class's distance once answers as dynamic_cast does: for every
// class, for every object of it, through every base it is reached by, on every thread.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "QRBUtil/InterfaceCast.h"

namespace interface_cast_test {

struct Root {
  virtual ~Root() = default;
  int rootValue = 0;
};
struct Wanted {
  virtual ~Wanted() = default;
  virtual int Tag() const = 0;
};
struct Other {
  virtual ~Other() = default;
  int padding[5] = {};
};

// The wanted interface at a different place in each class.
struct First : Root, Wanted {
  int Tag() const override { return 1; }
};
struct Second : Other, Root, Wanted {
  int Tag() const override { return 2; }
};
struct Third : Root, Other, Wanted {
  int Tag() const override { return 3; }
  int more[3] = {};
};
// Without the interface.
struct Fourth : Other, Root {};
// Reached through either of two root subobjects.
struct Left : Root {};
struct Right : Root {
  int extra[2] = {};
};
struct Both : Left, Right, Wanted {
  int Tag() const override { return 4; }
};

// More places (a class seen through one of its bases) than a cast keeps at hand, interleaved.
std::vector<std::unique_ptr<Root>> MakeObjects() {
  std::vector<std::unique_ptr<Root>> objects;
  for (int round = 0; round < 3; ++round) {
    objects.push_back(std::make_unique<First>());
    objects.push_back(std::make_unique<Second>());
    objects.push_back(std::make_unique<Fourth>());
    objects.emplace_back(static_cast<Left*>(new Both));
    objects.push_back(std::make_unique<Third>());
    objects.emplace_back(static_cast<Right*>(new Both));
  }
  return objects;
}

void ExpectLikeDynamicCast(const std::vector<std::unique_ptr<Root>>& objects) {
  // Twice: the first pass learns the classes, the second uses what it learnt.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& object : objects) {
      Wanted* expected = dynamic_cast<Wanted*>(object.get());
      Wanted* cast = Qrbutil_ns::InterfaceCast<Wanted>(object.get());
      EXPECT_EQ(cast, expected) << "pass " << pass;
      if (cast) {
        EXPECT_EQ(cast->Tag(), expected->Tag());
      }
      Other* other = Qrbutil_ns::InterfaceCast<Other>(object.get());
      EXPECT_EQ(other, dynamic_cast<Other*>(object.get()));
    }
}

TEST(InterfaceCast, AnswersAsDynamicCastForEveryObjectOfEveryClass) {
  const auto objects = MakeObjects();
  ExpectLikeDynamicCast(objects);
  EXPECT_EQ(Qrbutil_ns::InterfaceCast<Wanted>(static_cast<Root*>(nullptr)), nullptr);
}

TEST(InterfaceCast, TheSameObjectThroughEitherOfTwoBasesReachesItsOneInterface) {
  Both first;
  Both second;
  for (Both* both : {&first, &second, &first}) {
    Root* left = static_cast<Left*>(both);
    Root* right = static_cast<Right*>(both);
    ASSERT_NE(left, right);
    EXPECT_EQ(Qrbutil_ns::InterfaceCast<Wanted>(left), static_cast<Wanted*>(both));
    EXPECT_EQ(Qrbutil_ns::InterfaceCast<Wanted>(right), static_cast<Wanted*>(both));
    // The base a cast starts from is part of the answer: each one reaches itself.
    EXPECT_EQ(Qrbutil_ns::InterfaceCast<Root>(left), left);
    EXPECT_EQ(Qrbutil_ns::InterfaceCast<Root>(right), right);
  }
}

TEST(InterfaceCast, AnotherThreadLearnsTheClassesForItself) {
  const auto objects = MakeObjects();
  ExpectLikeDynamicCast(objects);
  std::thread other([&objects] { ExpectLikeDynamicCast(objects); });
  other.join();
}

// A thread's object whose destructor casts, made before the thread's first cast, ends after the
// thread's tables: as the static objects of the program that outlive the main thread's tables.
struct TCastsAtItsEnd {
  Root* object = nullptr;
  Wanted** answer = nullptr;
  ~TCastsAtItsEnd() {
    if (object) *answer = Qrbutil_ns::InterfaceCast<Wanted>(object);
  }
};

TEST(InterfaceCast, ACastAfterTheThreadsTablesEndedStillAnswers) {
  First first;
  Fourth fourth;
  for (Root* object : {static_cast<Root*>(&first), static_cast<Root*>(&fourth)}) {
    Wanted* answer = reinterpret_cast<Wanted*>(&answer);
    std::thread worker([object, &answer] {
      thread_local TCastsAtItsEnd late;
      late.object = object;
      late.answer = &answer;
      EXPECT_EQ(Qrbutil_ns::InterfaceCast<Wanted>(object), dynamic_cast<Wanted*>(object));
    });
    worker.join();
    EXPECT_EQ(answer, dynamic_cast<Wanted*>(object));
  }
}

}  // namespace interface_cast_test
