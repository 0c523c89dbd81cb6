#pragma once
// The expression evaluation that property code needs of the application's parser: an integer
// expression in the context of an object. The application installs its parser here; without
// one every evaluation fails.
#include <cstdint>
#include <string>

namespace Bo_ns {

class IBlockObject;
class TQRBPropertyData;

class IQRBExpressionEvaluator {
 public:
  // False when the text is no valid expression; result is then left as it was.
  virtual bool EvaluateInt(const std::wstring& expression, IBlockObject* context,
                           std::int32_t& result) = 0;
  // The value of any type the text evaluates to; false when the evaluation failed (result then
  // holds what it left). The default asks EvaluateInt.
  virtual bool Evaluate(const std::wstring& expression, IBlockObject* context,
                        TQRBPropertyData& result);

 protected:
  ~IQRBExpressionEvaluator() = default;
};

// Returns the evaluator installed before; null removes it.
IQRBExpressionEvaluator* SetExpressionEvaluator(IQRBExpressionEvaluator* evaluator);
IQRBExpressionEvaluator* GetExpressionEvaluator();

}  // namespace Bo_ns
