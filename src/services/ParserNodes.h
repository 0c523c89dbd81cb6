#pragma once
// The nodes of a parse tree (inside the parser; callers see IQRBParserBase). A node's source
// text points into the own copy of the expression that encloses it; the length marks the node's
// own extent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/QRBParser.h"

namespace Qrbparser {

// The state of an operator scan before one position: the operator taken so far, the bracket state
// and whether a word may start there.
struct TScanPoint {
  std::int32_t taken = 0;
  std::int32_t takenPos = -1;
  std::int32_t parens = 0;
  bool quoted = false;
  bool invalid = false;
  bool wordStart = true;
  bool unitStart = false;
};

// An operator scan over the text from start on, kept so that an operand that begins at the same
// place (the left operand of the operator it found, and so on down a chain) resumes it near its
// own end instead of scanning its whole text again.
struct TOperatorScan {
  const wchar_t* start = nullptr;
  std::int32_t end = 0;  // where the scan stopped
  std::vector<TScanPoint> points;  // one before every position up to end
};

// What one Parse shares between its nodes while they are built. Nodes point into the parser's
// text; runEnd holds, for every position of it, where its run of operator characters ends.
struct TParseState {
  bool tooDeep = false;
  const wchar_t* base = nullptr;
  std::vector<std::int32_t> runEnd;
  std::int32_t nesting = 0;  // the nesting of the parser itself
  std::shared_ptr<const TOperatorScan> lastScan;
};

class TExpressionBase : public IQRBParserBase {
 public:
  TExpressionBase(IQRBParserBase* parent, std::uint8_t kind, const wchar_t* text,
                  std::int32_t length);

  std::uint8_t GetKind() override { return kind_; }
  const wchar_t* GetText() override;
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
  // How deeply the node nests for the bound: as the depth, but the left operand of an operator
  // with a right operand continues its chain at the operator's own level.
  std::int32_t GetNesting() const { return nesting_; }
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
  std::int32_t nesting_;
  // The expression whose text holds this node's text (null when text_ ends with the text).
  TExpression* home_ = nullptr;
};

// A group (kind 1), a whole text or an operand (kind 2), and the base of the operator (kind 3).
class TOperator;

class TExpression : public TExpressionBase {
 public:
  // Kinds 1 and 2 tokenise their text at once. A chain link is the left operand of an operator
  // that has a right operand: it nests no deeper than the operator's owner.
  TExpression(IQRBParserBase* parent, std::uint8_t kind, const wchar_t* text, std::int32_t length,
              TParseState* state, bool chainLink = false);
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
  // The expression's own text, ending with it; made on first use (messages, texts of nodes).
  const wchar_t* OwnText();
  // The operator that closes a chain link, made by the link and left to the operator that holds
  // the chain, which takes, builds and appends it: a chain of any length builds without recursion.
  TOperator* TakeDeferred() {
    TOperator* deferred = deferred_;
    deferred_ = nullptr;
    return deferred;
  }
  bool HasDeferred() const { return deferred_ != nullptr; }

 protected:
  void Append(IQRBParserBase* node) { children_.emplace_back(node); }

  // An operator builds a chain's links and appends each link's closing operator to it.
  friend class TOperator;

  std::wstring own_;
  bool ownMade_ = false;
  bool chainLink_ = false;
  TOperator* deferred_ = nullptr;
  std::vector<std::unique_ptr<IQRBParserBase>> children_;
  bool tooDeep_ = false;

 private:
  void Tokenise(TParseState* state);
  bool TryGroup(std::int32_t& p, TParseState* state);
  bool TryFunction(std::int32_t& p);
  // The last operator scan of this text that found nothing: a later scan from a position where
  // that one had no bracket or quote open sees the same states from two units on.
  struct TFailedScan {
    std::shared_ptr<const TOperatorScan> scan;
    std::int32_t from = 0;   // where it began in this text
    std::int32_t limit = 0;  // its states hold for this text before here
  };
  bool TryOperator(std::int32_t& p, TParseState* state, TFailedScan& failed);
  // Whether a scan from p could take an operator in its first two units.
  bool OperatorNear(std::int32_t p, const TParseState* state) const;
  // The end of the run of operator characters from position i of the text, at most length_.
  std::int32_t RunEnd(std::int32_t i, const TParseState* state) const;
  bool TryIdentifier(std::int32_t& p);
  bool TryNumber(std::int32_t& p);
  bool TryWord(std::int32_t& p);
  bool TrySeparator(std::int32_t& p);
};

class TOperator : public TExpression {
 public:
  // The statement is text[0, length); the operator of row `row` stands at opPos. owner is the
  // expression the operator is appended to, in which its references look for their target.
  // Build makes the operands; the owner appends the operator after that.
  TOperator(TExpression* owner, const wchar_t* text, std::int32_t length, std::int32_t row,
            std::int32_t opPos, TParseState* state);
  // Builds the operands. A chain ("1+2+3+...") is a spine of left operands, each holding only
  // the next operator: it is walked with a list, not with the stack, here and in every pass.
  void Build(TParseState* state);

  std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                        const wchar_t* path, std::uint32_t flags) override;
  std::int32_t CollectItems(Bo_ns::TObjectsList* list, std::uint32_t mask) override;
  std::int32_t Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                      std::uint32_t flags) override;

 private:
  // Appends the operand over the text's [begin, end) and returns it (its last node); operand
  // is set to the operand expression when one was made.
  IQRBParserBase* BuildOperand(TExpression* owner, std::int32_t begin, std::int32_t end,
                               std::uint32_t mask, TParseState* state, TExpression** operand);
  // The operator that the left operand holds alone, when the chain goes on through it.
  TOperator* SpineNext() const;
  // Evaluates the right operand and combines it with the left operand's value in result.
  std::uint8_t CombineRight(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                            const wchar_t* path, std::uint32_t flags);
  std::uint8_t Assign(Bo_ns::IQRBClass* context, const wchar_t* path, std::uint32_t flags);

  TExpression* owner_;
  std::int32_t opPos_;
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

}  // namespace Qrbparser
