#pragma once
// The expression parser as the object model's expression evaluator (property defaults, item-ID
// texts, XML-defined property scripts, string values).
#include "QRBData/ExpressionEvaluator.h"

namespace Qrbparser {

class TParserExpressionEvaluator : public Bo_ns::IQRBExpressionEvaluator {
 public:
  // False when the text gives no integer; then result is left as it was.
  bool EvaluateInt(const std::wstring& expression, Bo_ns::IBlockObject* context,
                   std::int32_t& result) override;
  bool Evaluate(const std::wstring& expression, Bo_ns::IBlockObject* context,
                Bo_ns::TQRBPropertyData& result) override;
};

// The process's one instance.
TParserExpressionEvaluator& ParserExpressionEvaluator();

}  // namespace Qrbparser
