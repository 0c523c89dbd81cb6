#pragma once
// The expression parser: a short text becomes a tree of nodes that is evaluated against a model
// object (computed values, assignment scripts such as "$Gain:5;$Mode:0x10"), rendered back into
// text with the values filled in ("Channel $CALC(3+1)" -> "Channel 4"), or searched for the names
// and numbers it holds. Parsers are short-lived objects on the caller's stack.
#include <cstdint>
#include <memory>
#include <string>

namespace Bo_ns {
class IQRBClass;
class TObjectsList;
class TQRBPropertyData;
}  // namespace Bo_ns

namespace Qrbparser {

// Node kinds; a kind mask holds bit (1 << kind).
constexpr std::uint8_t PARSER_KIND_PARSER = 0;
constexpr std::uint8_t PARSER_KIND_GROUP = 1;
constexpr std::uint8_t PARSER_KIND_EXPRESSION = 2;
constexpr std::uint8_t PARSER_KIND_OPERATOR = 3;
constexpr std::uint8_t PARSER_KIND_FUNCTION = 4;
constexpr std::uint8_t PARSER_KIND_IDENTIFIER = 5;
constexpr std::uint8_t PARSER_KIND_LITERAL = 6;
constexpr std::uint8_t PARSER_KIND_WHITESPACE = 7;
constexpr std::uint8_t PARSER_KIND_REFERENCE = 8;
constexpr std::uint8_t PARSER_KIND_STRING_LITERAL = 9;

// Collect masks.
constexpr std::uint32_t PARSER_COLLECT_IDENTIFIERS = 0x20;
constexpr std::uint32_t PARSER_COLLECT_LITERALS = 0x40;
constexpr std::uint32_t PARSER_COLLECT_SEPARATORS = 0x80;
constexpr std::uint32_t PARSER_COLLECT_STRING_LITERALS = 0x200;

// Flag bits of Evaluate and Render.
constexpr std::uint32_t PARSER_FLAG_RENDER_NAMES = 0x00800000;  // identifiers as "$" and their text
constexpr std::uint32_t PARSER_FLAG_TEXT_CONTEXT = 0x01000000;  // text values are produced
constexpr std::uint32_t PARSER_FLAG_NO_ASSIGN = 0x02000000;     // assignments change nothing
constexpr std::uint32_t PARSER_FLAG_RENDER_CALLS = 0x20000000;  // functions as their call text

// Status bytes of Evaluate: 1 success, anything else ends the enclosing expression.
constexpr std::uint8_t PARSER_OK = 1;
constexpr std::uint8_t PARSER_NO_VALUE = 255;        // no value or no tree
constexpr std::uint8_t PARSER_TOO_DEEP = 253;        // nesting beyond PARSER_MAX_DEPTH
constexpr std::uint8_t PARSER_OPERAND_FAILED = 251;  // an operand failed
constexpr std::uint8_t PARSER_IMPORTED = 250;        // returned by "$IMPORTED"

// Marker values of computed integers.
constexpr std::int32_t PARSER_VALUE_NONE = 0x7FFFFFFF;
constexpr std::int32_t PARSER_VALUE_DEFINED = 0x7FFFFFFE;
constexpr std::int32_t PARSER_VALUE_UNDEFINED = 0x7FFFFFFA;
constexpr std::int32_t PARSER_VALUE_BAD_NUMBER = static_cast<std::int32_t>(0xABE5DEAD);

// Nodes nest no deeper than this (sub-parsers included), so that a hostile text cannot overflow
// the stack; a deeper text is kept unparsed beyond the bound and evaluates to PARSER_TOO_DEEP.
// Operands of a chain ("1+2+3+...") nest nothing and do not count: the nodes walk a chain
// with a list, so its length does not reach the stack.
constexpr std::int32_t PARSER_MAX_DEPTH = 400;

// Characters the render buffer holds, the terminating zero included.
constexpr std::size_t PARSER_RENDER_BUFFER = 4096;

// Where a rendering goes: at most limit characters are kept, the rest is cut.
class TParserOutput {
 public:
  explicit TParserOutput(std::size_t limit = PARSER_RENDER_BUFFER - 1) : limit_(limit) {}
  // Returns the number of characters kept.
  std::int32_t Write(const wchar_t* text, std::size_t length);
  std::int32_t Write(const std::wstring& text) { return Write(text.data(), text.size()); }
  const std::wstring& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::size_t limit_;
  std::wstring text_;
};

class IQRBParserBase {
 public:
  virtual std::uint8_t GetKind() = 0;
  // The node's source text: from its first character to the end of the enclosing expression's text.
  virtual const wchar_t* GetText() = 0;
  virtual std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                                const wchar_t* path, std::uint32_t flags) = 0;
  virtual std::int32_t CollectItems(Bo_ns::TObjectsList* list, std::uint32_t mask) = 0;
  virtual Bo_ns::IQRBClass* ResolveObject(Bo_ns::IQRBClass* context, const wchar_t* path) = 0;
  virtual IQRBParserBase* GetParent() = 0;
  virtual std::int32_t CountChildren(std::uint32_t mask) = 0;
  virtual IQRBParserBase* GetChild(std::int32_t index, std::uint32_t mask) = 0;
  virtual std::int32_t GetDepth() = 0;
  virtual std::int32_t Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                              std::uint32_t flags) = 0;
  virtual ~IQRBParserBase() = default;
};

class IQRBParser {
 public:
  virtual const wchar_t* RenderToBuffer(Bo_ns::IQRBClass* context, const wchar_t* path,
                                        std::uint32_t flags) = 0;
  // The value when the evaluation succeeds with an integer type, else PARSER_VALUE_NONE.
  virtual std::int32_t EvaluateInt(Bo_ns::IQRBClass* context, const wchar_t* path,
                                   std::uint32_t flags) = 0;
  virtual ~IQRBParser() = default;
  virtual std::uint8_t GetKind() = 0;
  virtual std::int32_t CollectItems(Bo_ns::TObjectsList* list, std::uint32_t mask) = 0;
  virtual Bo_ns::IQRBClass* ResolveObject(Bo_ns::IQRBClass* context, const wchar_t* path) = 0;
  virtual std::uint8_t Execute(const wchar_t* text, Bo_ns::IQRBClass* context) = 0;
  virtual std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                                const wchar_t* path, std::uint32_t flags) = 0;
  virtual const wchar_t* RenderText(Bo_ns::IQRBClass* context, const wchar_t* path,
                                    std::uint32_t flags) = 0;
  virtual std::int32_t Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                              std::uint32_t flags) = 0;
  virtual bool Parse(const wchar_t* text) = 0;
  virtual const wchar_t* GetName() = 0;
  virtual std::int32_t GetDepth() = 0;
  virtual std::int32_t CountChildren(std::uint32_t mask) = 0;
  virtual IQRBParserBase* GetParent() = 0;
  virtual IQRBParserBase* GetChild(std::int32_t index, std::uint32_t mask) = 0;
};

class TExpression;
struct TParseState;

class TQRBParser : public IQRBParser, public IQRBParserBase {
 public:
  // A null text leaves the parser without a tree. Nodes that parse a sub-text pass their own
  // depth plus 1.
  explicit TQRBParser(const wchar_t* text, std::int32_t depth = 0);
  // As above for a node's sub-text, whose nesting for the bound may be below its depth.
  TQRBParser(const wchar_t* text, std::int32_t depth, std::int32_t nesting);
  ~TQRBParser() override;
  TQRBParser(const TQRBParser&) = delete;
  TQRBParser& operator=(const TQRBParser&) = delete;

  const wchar_t* RenderToBuffer(Bo_ns::IQRBClass* context, const wchar_t* path,
                                std::uint32_t flags) override;
  std::int32_t EvaluateInt(Bo_ns::IQRBClass* context, const wchar_t* path,
                           std::uint32_t flags) override;
  std::uint8_t GetKind() override { return PARSER_KIND_PARSER; }
  std::int32_t CollectItems(Bo_ns::TObjectsList* list, std::uint32_t mask) override;
  Bo_ns::IQRBClass* ResolveObject(Bo_ns::IQRBClass* context, const wchar_t* path) override;
  std::uint8_t Execute(const wchar_t* text, Bo_ns::IQRBClass* context) override;
  std::uint8_t Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                        const wchar_t* path, std::uint32_t flags) override;
  const wchar_t* RenderText(Bo_ns::IQRBClass* context, const wchar_t* path,
                            std::uint32_t flags) override;
  std::int32_t Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                      std::uint32_t flags) override;
  bool Parse(const wchar_t* text) override;
  const wchar_t* GetName() override { return L"Parser"; }
  std::int32_t GetDepth() override { return depth_; }
  std::int32_t CountChildren(std::uint32_t) override { return 1; }
  IQRBParserBase* GetParent() override { return nullptr; }
  IQRBParserBase* GetChild(std::int32_t index, std::uint32_t mask) override;
  const wchar_t* GetText() override { return GetName(); }

  // True when the last Parse met nesting beyond PARSER_MAX_DEPTH.
  bool IsTooDeep() const;
  std::int32_t GetNesting() const { return nesting_; }

 private:
  std::int32_t depth_;
  std::int32_t nesting_;
  std::wstring text_;
  std::unique_ptr<TParseState> state_;
  TExpression* root_ = nullptr;
  TParserOutput buffer_;
};

// Free operations over a text, each with a parser of its own.
bool ExecuteText(const wchar_t* text, Bo_ns::IQRBClass* context);
bool EvaluateText(const wchar_t* text, Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                  const wchar_t* path, std::uint32_t flags);
std::int32_t EvaluateIntText(const wchar_t* text, Bo_ns::IQRBClass* context, const wchar_t* path,
                             std::uint32_t flags);
std::int32_t EvaluateIntExpression(const wchar_t* text, Bo_ns::IQRBClass* context,
                                   const wchar_t* path, std::uint32_t flags);
std::wstring RenderExpression(const wchar_t* text, Bo_ns::IQRBClass* context, const wchar_t* path,
                              std::uint32_t flags);

}  // namespace Qrbparser
