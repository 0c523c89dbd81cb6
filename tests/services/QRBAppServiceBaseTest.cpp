#include <gtest/gtest.h>

#include "services/QRBAppServiceBase.h"

using namespace Qrbapp;

namespace {
const TQRBClassID kFirst = Platform::Guid::FromString(L"{11111111-0000-0000-0000-000000000001}");
// Shares its first 32 bits with kFirst: still another interface.
const TQRBClassID kSameHead = Platform::Guid::FromString(L"{11111111-0000-0000-0000-000000000002}");
}  // namespace

TEST(QRBAppServiceBase, InterfaceSetTellsIDsApartByAllSixteenBytes) {
  TQRBAppServiceBase service;
  EXPECT_FALSE(service.SupportsInterface(kFirst));
  EXPECT_TRUE(service.AddInterface(kFirst));
  EXPECT_FALSE(service.AddInterface(kFirst));
  EXPECT_TRUE(service.SupportsInterface(kFirst));
  EXPECT_FALSE(service.SupportsInterface(kSameHead));
  EXPECT_FALSE(service.RemoveInterface(kSameHead));
  EXPECT_TRUE(service.RemoveInterface(kFirst));
  EXPECT_FALSE(service.RemoveInterface(kFirst));
  EXPECT_FALSE(service.SupportsInterface(kFirst));
}

TEST(QRBAppServiceBase, FlagsAreSetAndClearedByMaskAndTheBaseNeverStarts) {
  TQRBAppServiceBase service;
  EXPECT_EQ(service.GetFlags(), 0u);
  service.SetFlags(3, true);
  EXPECT_EQ(service.GetFlags(), 3u);
  service.SetFlags(1, false);
  EXPECT_EQ(service.GetFlags(), 2u);
  EXPECT_EQ(service.AsService(), static_cast<IQRBAppService*>(&service));
  EXPECT_FALSE(service.Start(nullptr, kFirst));
  EXPECT_FALSE(service.Stop(nullptr, kFirst));
}
