// A frozen copy of the expression parser as it was before its scans became linear, in a namespace
// of its own: the differential test compares every result of the parser with it.
#pragma once
// The nodes of a parse tree (inside the parser; callers see IQRBParserBase). A node's source
// text points into the own copy of the expression that encloses it; the length marks the node's
// own extent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OldParser.h"

namespace QrbparserOld {

// What one Parse shares between its nodes while they are built.
struct TParseState {
  bool tooDeep = false;
};

class TExpressionBase : public IQRBParserBase {
 public:
  TExpressionBase(IQRBParserBase* parent, std::uint8_t kind, const wchar_t* text,
                  std::int32_t length);

  std::uint8_t GetKind() override { return kind_; }
  const wchar_t* GetText() override { return text_; }
  std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                        const wchar_t* path, std::uint32_t flags) override;
  std::int32_t CollectItems(Bo_ns::TObjectsList* list, std::uint32_t mask) override;
  Bo_ns::IQRBClass* ResolveObject(Bo_ns::IQRBClass* context, const wchar_t* path) override;
  IQRBParserBase* GetParent() override { return parent_; }
  std::int32_t CountChildren(std::uint32_t) override { return 0; }
  IQRBParserBase* GetChild(std::int32_t, std::uint32_t) override { return nullptr; }
  std::int32_t GetDepth() override { return depth_; }
  std::int32_t Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                      std::uint32_t flags) override;

  std::int32_t GetLength() const { return length_; }
  std::int8_t GetErrorCode() const { return error_; }
  // Sets the error code and shows the registered message with the depth's indentation and the
  // text from the error position on.
  void ReportError(std::int8_t code, const wchar_t* at);

 protected:
  const wchar_t* text_;
  IQRBParserBase* parent_;
  std::uint8_t kind_;
  std::int8_t error_ = 0;
  std::int32_t length_;
  std::int32_t depth_;
};

// A group (kind 1), a whole text or an operand (kind 2), and the base of the operator (kind 3).
class TExpression : public TExpressionBase {
 public:
  // Kinds 1 and 2 tokenise their text at once.
  TExpression(IQRBParserBase* parent, std::uint8_t kind, const wchar_t* text, std::int32_t length,
              TParseState* state);
  ~TExpression() override;

  std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                        const wchar_t* path, std::uint32_t flags) override;
  std::int32_t CollectItems(Bo_ns::TObjectsList* list, std::uint32_t mask) override;
  std::int32_t CountChildren(std::uint32_t mask) override;
  IQRBParserBase* GetChild(std::int32_t index, std::uint32_t mask) override;
  std::int32_t Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                      std::uint32_t flags) override;

  // The last child whose kind is in the mask, or null.
  IQRBParserBase* LastChildOf(std::uint32_t mask) const;
  bool HasChildOf(std::uint32_t mask) const { return LastChildOf(mask) != nullptr; }
  std::size_t ChildCount() const { return children_.size(); }
  bool IsTooDeep() const { return tooDeep_; }

 protected:
  void Append(IQRBParserBase* node) { children_.emplace_back(node); }
  const wchar_t* Own() const { return own_.c_str(); }

  std::wstring own_;
  std::vector<std::unique_ptr<IQRBParserBase>> children_;
  bool tooDeep_ = false;

 private:
  void Tokenise(TParseState* state);
  bool TryGroup(std::int32_t& p, TParseState* state);
  bool TryFunction(std::int32_t& p);
  bool TryOperator(std::int32_t& p, TParseState* state);
  bool TryIdentifier(std::int32_t& p);
  bool TryNumber(std::int32_t& p);
  bool TryWord(std::int32_t& p);
  bool TrySeparator(std::int32_t& p);
};

class TOperator : public TExpression {
 public:
  // The statement is text[0, length); the operator of row `row` stands at opPos. owner is the
  // expression the operator is appended to, in which its references look for their target.
  TOperator(TExpression* owner, const wchar_t* text, std::int32_t length, std::int32_t row,
            std::int32_t opPos, TParseState* state);

  std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                        const wchar_t* path, std::uint32_t flags) override;
  std::int32_t Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                      std::uint32_t flags) override;

 private:
  // Appends the operand over own_[begin, end) and returns it (its last node).
  IQRBParserBase* BuildOperand(TExpression* owner, std::int32_t begin, std::int32_t end,
                               std::uint32_t mask, TParseState* state);
  std::uint8_t Assign(Bo_ns::IQRBClass* context, const wchar_t* path, std::uint32_t flags);

  std::int32_t row_;
  IQRBParserBase* left_ = nullptr;
  IQRBParserBase* right_ = nullptr;
};

class TFunction : public TExpressionBase {
 public:
  // text is the argument (the characters between the parentheses).
  TFunction(IQRBParserBase* parent, std::int32_t row, const wchar_t* text, std::int32_t length);
  std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                        const wchar_t* path, std::uint32_t flags) override;
  std::int32_t CollectItems(Bo_ns::TObjectsList*, std::uint32_t) override { return 0; }
  std::int32_t Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                      std::uint32_t flags) override;

 private:
  std::int32_t row_;
};

class TIdentifier : public TExpressionBase {
 public:
  // text follows the "$".
  TIdentifier(IQRBParserBase* parent, const wchar_t* text, std::int32_t length);
  // Its own text: the object part, "." and the name part.
  const wchar_t* GetText() override { return own_.c_str(); }
  std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                        const wchar_t* path, std::uint32_t flags) override;
  std::int32_t Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                      std::uint32_t flags) override;

  const std::wstring& GetObjectPart() const { return objectPart_; }
  const std::wstring& GetNamePart() const { return namePart_; }

 private:
  std::wstring own_;
  std::wstring objectPart_;
  std::wstring namePart_;
};

class TLiteral : public TExpressionBase {
 public:
  TLiteral(IQRBParserBase* parent, const wchar_t* text, std::int32_t length, std::int32_t value);
  std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                        const wchar_t* path, std::uint32_t flags) override;
  std::int32_t CollectItems(Bo_ns::TObjectsList* list, std::uint32_t mask) override;
  std::int32_t GetValue() const { return value_; }

 private:
  std::int32_t value_;
};

class TStringLiteral : public TExpressionBase {
 public:
  TStringLiteral(IQRBParserBase* parent, const wchar_t* text, std::int32_t length);
  std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                        const wchar_t* path, std::uint32_t flags) override;

 private:
  std::wstring own_;
};

class TWhitespace : public TExpressionBase {
 public:
  TWhitespace(IQRBParserBase* parent, const wchar_t* text, std::int32_t length)
      : TExpressionBase(parent, PARSER_KIND_WHITESPACE, text, length) {}
  std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                        const wchar_t* path, std::uint32_t flags) override;
};

class TReference : public TExpressionBase {
 public:
  // Refers to the last node of owner whose kind is in 0x17E, or to a placeholder 0 when none.
  TReference(IQRBParserBase* parent, TExpression* owner);
  ~TReference() override;
  const wchar_t* GetText() override { return target_->GetText(); }
  std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                        const wchar_t* path, std::uint32_t flags) override;
  std::int32_t CollectItems(Bo_ns::TObjectsList*, std::uint32_t) override { return 0; }
  IQRBParserBase* GetChild(std::int32_t index, std::uint32_t mask) override {
    return target_->GetChild(index, mask);
  }
  std::int32_t Render(TParserOutput&, Bo_ns::IQRBClass*, const wchar_t*, std::uint32_t) override {
    return 0;
  }
  IQRBParserBase* GetTarget() const { return target_; }

 private:
  IQRBParserBase* target_;
  bool ownsTarget_ = false;
};

// ---- evaluation support shared by the node units

// The operand mask of every row but the assignment, and the assignment's.
constexpr std::uint32_t PARSER_MASK_OPERAND = 0x17E;
constexpr std::uint32_t PARSER_MASK_ASSIGN_LEFT = 0x120;
constexpr std::uint32_t PARSER_MASK_ASSIGN_RIGHT = 0x37E;

struct TOperatorRow {
  const wchar_t* text;
  std::int32_t length;
  bool word;
  std::int32_t level;
  std::uint32_t leftMask;
  std::uint32_t rightMask;
  std::uint32_t renderFlags;
};
constexpr std::int32_t PARSER_OPERATOR_ROWS = 24;
constexpr std::int32_t PARSER_ROW_ASSIGN = 23;
const TOperatorRow& OperatorRow(std::int32_t row);

struct TFunctionRow {
  const wchar_t* name;
  std::int32_t length;
  std::uint8_t status;
  bool renderAsCall;
};
constexpr std::int32_t PARSER_FUNCTION_ROWS = 7;
const TFunctionRow& FunctionRow(std::int32_t row);
// The row whose name (with its "$") is name[0, length) in any letter case, or -1.
std::int32_t FindFunction(const wchar_t* name, std::int32_t length);

// The 32-bit integer a result value stands for (texts that are numbers count).
std::int32_t IntegerOf(const Bo_ns::TQRBPropertyData& value);

// Every node evaluation of one outermost parser call takes a step; references can make a small
// tree expensive, so past the budget evaluation ends with PARSER_TOO_DEEP.
bool TakeEvaluationStep();

}  // namespace QrbparserOld
