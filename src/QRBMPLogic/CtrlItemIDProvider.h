#pragma once
// TCtrlItemIDProvider: lists, for the object its context master selects, the item-ID providers
// that the project's item register holds for it under one item-ID definition (the TFT designer
// lists the TFT element types with it), one row per provider and one column per named property.
// Its only action drags rows out; the drag carries the definition's schema type.
#include <cstdint>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"

namespace Bo_ns {
class IItemRegister;
class IQRBItemIDDef;
}  // namespace Bo_ns
namespace Mpd_ns {
class IMPObject;
}

namespace Qrbobjedit {

// The controller's kind code.
inline constexpr std::uint32_t kCtrlItemIDProviderTypeID = 0x1120067;

struct TQRBEditCtrlInitItemIDProvider : TQRBEditCtrlBaseInit {
  // The name under which the class broker knows the item-ID definition.
  std::wstring definitionName;
  std::vector<std::wstring> columnProperties;
  std::uint32_t columnCount = 0;
};

class TCtrlItemIDProvider : public TQRBEditControllerBase {
 public:
  TCtrlItemIDProvider(IQRBEC_Container* container, TQRBEditCtrlInitItemIDProvider* init);
  ~TCtrlItemIDProvider() override;

  // Only dragging (54).
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // A provider whose "ItemStatus" is not 0 is listed disabled.
  bool IsElementEnabled(Bo_ns::IQRBEditObject* element) override;
  // Below developer mode 1 a provider whose "QRBHidden" is not 0 is hidden.
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  // The drag's "IDSchemaType" is the definition's schema type.
  void DoOnDragStart(TQRBEditCtrlDragObject* drag) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  std::uint32_t GetControllerTypeID() override { return kCtrlItemIDProviderTypeID; }
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override;

  const std::wstring& GetDefinitionName() const { return definitionName_; }
  Bo_ns::IQRBItemIDDef* GetDefinition() const { return definition_; }

 private:
  std::wstring definitionName_;
  std::vector<std::wstring> columns_;
  Mpd_ns::IMPObject* contextObject_ = nullptr;
  Bo_ns::IItemRegister* register_ = nullptr;
  std::uint32_t signature_ = 0;
  Bo_ns::IQRBItemIDDef* definition_ = nullptr;
};

}  // namespace Qrbobjedit
