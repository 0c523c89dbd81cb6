// The reference-system pass marks the item-ID providers of the streamed children assigned and
// resolves their live UID references; the root itself and a disabled pass change nothing.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/UID.h"
#include "QRBData/UIDAuto.h"
#include "support/ItemIDTestModel.h"
#include "support/ProviderScope.h"
#include "support/UIDTestTree.h"

using namespace Bo_ns;
using namespace QrbTest;

namespace {

using ProviderScope = QrbTest::TProviderScope;

// A node numbered by its own provider, which stays unassigned until the pass marks it.
class ProviderNode : public QrbTest::TTestNode, public IItemIDProviding {
 public:
  // The provider gets this node as its owner and no number of its own; after the pass it is found
  // under the node's ID, 12.
  ProviderNode(IBlockObject* parent, std::uint32_t id, IItemRegister* reg, TObjectIDSchema* schema)
      : TTestNode(parent, id), provider(this, nullptr, reg, schema, nullptr) {}
  IItemIDProvider* GetItemIDProvider() override { return &provider; }
  TItemIDProvider provider;
};

// The test root with extra children streamed after its nodes.
class RefRoot : public QrbTest::TUIDTestRoot {
 public:
  RefRoot() : TUIDTestRoot(1) {}
  // The base streams its own nodes first, so the target of the reference comes before the extra
  // children that refer to it.
  void DoIOObject(TBlockFilter* filter) override {
    TUIDTestRoot::DoIOObject(filter);
    for (IBlockObject* child : extra) {
      IBlockObject* p = child;
      filter->DoIONamedBO(L"&Extra", &p, 0);
    }
  }
  std::vector<IBlockObject*> extra;
};

// The member order carries the set-up: the provider scope comes first, and the root exists before
// the two children that take its address. The body then registers the root, takes the path of the
// target and gives it to the reference.
struct World {
  World() {
    target = root.Add(4, 0);
    scope.Provider().RegisterRoot(&root, true);
    target->GetUIDAsTUID(&path);
    reference.SetUID(&path);
    root.extra = {&numbered, &reference};
  }
  // The root lets go of the extra children and is unregistered while the scope and the children
  // still exist; the members are destroyed only after this body.
  ~World() {
    root.extra.clear();
    scope.Provider().RegisterRoot(&root, false);
  }
  ProviderScope scope;
  TObjectIDSchema schema = MakeUserSchema();
  TTestProject project;
  RefRoot root;
  QrbTest::TTestNode* target = nullptr;
  TUID path;
  ProviderNode numbered{&root, 12, &project, &schema};
  TUIDAuto reference{&root, 13};
};

bool Assigned(TItemIDProvider& provider) { return provider.GetState().test(IDP_STATE_ASSIGNED); }

}  // namespace

TEST(RefSystemFilter, EnablesProvidersAndResolvesReferencesBelowTheRoot) {
  World w;
  // The root is registered and the reference has its path, yet it answers null. What changes below
  // is therefore the work of the pass alone.
  EXPECT_FALSE(Assigned(w.numbered.provider));
  EXPECT_EQ(w.reference.GetObject(), nullptr);

  TBlockFilterRefSystem pass(BF_MODE_PASS, true);
  EXPECT_EQ(pass.GetFilterName(), L"RefSystemEnabler");
  EXPECT_EQ(pass.GetFilterType(), 10);
  EXPECT_EQ(pass.GetDirection(), BF_DIR_WRITE);
  EXPECT_EQ(pass.Write(L"Project", &w.root), 0);

  EXPECT_TRUE(Assigned(w.numbered.provider));
  // A variable is needed because FindProvider takes the ID by address.
  std::uint32_t id = 12;
  EXPECT_EQ(w.project.FindProvider(&w.schema, nullptr, &id), &w.numbered.provider);
  EXPECT_EQ(w.reference.GetObject(), w.target);

  // marking again is harmless
  TBlockFilterRefSystem again(BF_MODE_PASS, true);
  EXPECT_EQ(again.Write(L"Project", &w.root), 0);
  EXPECT_TRUE(Assigned(w.numbered.provider));
}

// One world serves all the runs, since each must leave it as it was. The reference and the
// numbered node are given to Write as roots here, and stay unresolved and unassigned although the
// same pass enables them as children.
TEST(RefSystemFilter, DisabledPassAndTheRootItselfStayAsTheyWere) {
  World w;
  TBlockFilterRefSystem disabled(BF_MODE_PASS, false);
  EXPECT_EQ(disabled.Write(L"Project", &w.root), 0);
  EXPECT_FALSE(Assigned(w.numbered.provider));
  EXPECT_EQ(w.reference.GetObject(), nullptr);

  TBlockFilterRefSystem pass(BF_MODE_PASS, true);
  EXPECT_EQ(pass.Write(L"Ref", &w.reference), 0);
  EXPECT_EQ(w.reference.GetObject(), nullptr) << "the root given to Write is not enabled";
  EXPECT_EQ(pass.Write(L"Ref", &w.numbered), 0);
  EXPECT_FALSE(Assigned(w.numbered.provider));
  // A null root is accepted and answers 0.
  EXPECT_EQ(pass.Write(L"Project", nullptr), 0);
}
