#pragma once
// A static item of the project that other objects refer to by item ID: a model object that
// owns an item-ID provider, with properties from an XML class definition and a long label.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/XMLDefined.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class IItemRegister;
class TItemIDProvider;
class TObjectIDSchema;
}  // namespace Bo_ns

namespace Mpd_ns {

extern const Bo_ns::TQRBClassID CLSID_TMPIDProvider;

class IMPIDProvider {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

 protected:
  ~IMPIDProvider() = default;
};

class TMPIDProvider : public TMPObject,
                      public Bo_ns::TQRBXMLDefined,
                      public Bo_ns::IItemIDProviding,
                      public IMPIDProvider {
 public:
  // The class factory's form: no owner, no register, the class's default schema, no "Label".
  explicit TMPIDProvider(Bo_ns::IBlockObject* parent);
  // An item of the definition named definitionName; its label is the database's text for the name.
  TMPIDProvider(Bo_ns::IBlockObject* parent, const wchar_t* definitionName, std::uint32_t id,
                Bo_ns::IItemRegister* reg, Bo_ns::TObjectIDSchema* schema, IMPObject* owner);
  // An entry of the database's value list listKey: as the form above, and a refresh reads its
  // label from the database again.
  TMPIDProvider(Bo_ns::IBlockObject* parent, const wchar_t* definitionName, std::uint32_t id,
                Bo_ns::IItemRegister* reg, const std::wstring& listKey,
                Bo_ns::TObjectIDSchema* schema, IMPObject* owner);
  // An item without definition, labelled with the text.
  TMPIDProvider(Bo_ns::IBlockObject* parent, const std::wstring& label, std::uint32_t id,
                Bo_ns::IItemRegister* reg, Bo_ns::TObjectIDSchema* schema, IMPObject* owner);
  ~TMPIDProvider() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPIDProvider"; }

  Bo_ns::IQRBUndoRecorder* GetUndoManager() override { return nullptr; }
  IBaseDevice* GetDevice() override;
  Bo_ns::TBVarString2* GetLabel() override;
  bool DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  IMPObject* AsMPO() override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  Bo_ns::IQRBXMLDefinitionProvider* GetXMLDefBuffer() override;
  bool CheckExpression(const std::wstring&) override { return true; }
  Bo_ns::IQRBPropertyManager* GetPropertyManager() override { return this; }
  Bo_ns::IBlockObject* GetProjectItem() override { return nullptr; }
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  // Rebuilds the defined properties when the class definition changed; an entry of a value list
  // takes the database's present text for its name as its label.
  void Refresh();
  // The value list the item is an entry of; empty for other items.
  const std::wstring& GetListKey() const { return listKey_; }

 private:
  void RegisterLabel();

  std::wstring text_;
  std::wstring listKey_;
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  IMPObject* owner_ = nullptr;
};

}  // namespace Mpd_ns
