#pragma once
// The string parser service ("QRBSvcParser"): the hardware database's string evaluator offered
// to the rest of the program by interface ID. While it runs, the expression parser is also the
// object model's expression evaluator.
#include <cstdint>
#include <string>

#include "services/QRBAppServiceBase.h"

namespace Bo_ns {
class IQRBClass;
class IQRBExpressionEvaluator;
}  // namespace Bo_ns

namespace Qrbsvc_parser {

// {66C46C7F-E160-4A39-933A-6794D46958AA}
inline constexpr Qrbapp::TQRBClassID IID_IQRBStringParser{{0x7F, 0x6C, 0xC4, 0x66, 0x60, 0xE1, 0x39,
                                                           0x4A, 0x93, 0x3A, 0x67, 0x94, 0xD4, 0x69,
                                                           0x58, 0xAA}};
inline constexpr const wchar_t* kStringParserServiceName = L"QRBSvcParser";

// The hardware database's string evaluator as the service calls it; the database installs it.
class IStringEvaluator {
 public:
  virtual ~IStringEvaluator() = default;
  // The signed 32-bit value of the text for the object; 0x7FFFFFFF when the text is invalid.
  virtual std::int32_t Evaluate(Bo_ns::IQRBClass* context, const wchar_t* text,
                                const wchar_t* nameSpace, std::uint32_t flags) = 0;
  virtual std::wstring ExpandString(Bo_ns::IQRBClass* context, const wchar_t* text,
                                    const wchar_t* nameSpace, std::uint32_t flags) = 0;
};

// Installs the evaluator (null removes it) and returns the one installed before.
IStringEvaluator* SetStringEvaluator(IStringEvaluator* evaluator);

class IQRBStringParser {
 public:
  virtual ~IQRBStringParser() = default;
  virtual std::int32_t Evaluate(Bo_ns::IQRBClass* context, const wchar_t* text,
                                const wchar_t* nameSpace, std::uint32_t flags) = 0;
  virtual std::wstring ExpandString(Bo_ns::IQRBClass* context, const wchar_t* text,
                                    const wchar_t* nameSpace, std::uint32_t flags) = 0;

  // The service, or null (logged) when it cannot be built.
  static IQRBStringParser* Create(Qrbapp::IQRBApp* app);
  // Deletes a service of this class; false (logged) when the deletion throws.
  static bool Delete(Qrbapp::IQRBAppService* service);
};

class TQRBStringParser : public Qrbapp::TQRBAppServiceBase, public IQRBStringParser {
 public:
  explicit TQRBStringParser(Qrbapp::IQRBApp* app);
  ~TQRBStringParser() override;

  // Both only for the service's own interface ID.
  bool Start(Qrbapp::IQRBApp* app, const Qrbapp::TQRBClassID& id) override;
  bool Stop(Qrbapp::IQRBApp* app, const Qrbapp::TQRBClassID& id) override;

  // Until the hardware database installs its evaluator, texts are evaluated and expanded by
  // the expression parser.
  std::int32_t Evaluate(Bo_ns::IQRBClass* context, const wchar_t* text, const wchar_t* nameSpace,
                        std::uint32_t flags) override;
  std::wstring ExpandString(Bo_ns::IQRBClass* context, const wchar_t* text,
                            const wchar_t* nameSpace, std::uint32_t flags) override;

 private:
  [[maybe_unused]] Qrbapp::IQRBApp* app_;
  bool installed_ = false;
  Bo_ns::IQRBExpressionEvaluator* previous_ = nullptr;
};

}  // namespace Qrbsvc_parser
