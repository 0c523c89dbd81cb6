#pragma once
// The model's types over the built-in sample hardware database, loaded from the compiled-in
// image that the build imports from its XML sources (the test program links QRBHWDBImage), with
// the program's expression evaluator, which gives numeric class values their start values: for
// the cases of model objects whose classes the sample defines.
#include <gtest/gtest.h>

#include <filesystem>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "services/ParserEvaluator.h"
#include "support/TestObjects.h"

namespace QrbTest {

struct SampleDatabaseScope {
  SampleDatabaseScope() {
    Mpd_ns::RegisterMPTypes();
    EXPECT_TRUE(db->InitInternal());
    Mpd_ns::SetModelHWInfoDB(db.Get());
  }
  ~SampleDatabaseScope() {
    Mpd_ns::SetModelHWInfoDB(nullptr);
    Mpd_ns::UnregisterMPTypes();
    Bo_ns::SetExpressionEvaluator(previousEvaluator);
  }
  Bo_ns::IQRBExpressionEvaluator* previousEvaluator =
      Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator());
  TFrameworkScope framework;
  ScopedHWDB db;
};

}  // namespace QrbTest
