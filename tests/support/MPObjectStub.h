/*
 * Fills in the IMPObject interface with fixed null, zero, false or empty answers and adds no state
 * of its own. A test makes one, puts it into a container and looks at what the container does with
 * the pointer; the answers stay the same whatever is called before.
 */
#pragma once
// A model object that answers every question with nothing: for tests of containers that only
// carry model objects by their interface.
#include <string>

#include "QRBMPData/Project/MPObjectIntf.h"

namespace QrbTest {

using namespace Mpd_ns;

// A pure virtual added to the interface needs an answer here too, or the class turns abstract and
// tests can no longer make one.
class TMPObjectStub : public IMPObject {
 public:
  virtual IBaseDevice* GetDevice() override { return nullptr; }
  IAllocProvider* GetAllocProvider() override { return nullptr; }
  IIOUnit* GetIOUnit() override { return nullptr; }
  Bo_ns::IBlockObject* FindUnitItem(const TBUnitItemIdent&) override { return nullptr; }
  IMPProject* GetProject() override { return nullptr; }
  std::wstring GetDescriptionText() override { return {}; }
  std::wstring GetHWLabel() override { return {}; }
  // Both overloads give 0 whatever the name and the other arguments are, so a caller cannot tell a
  // missing constant from one that is 0.
  std::int32_t GetConst(const std::wstring&, IMPObject*, std::int32_t, std::uint32_t) override {
    return 0;
  }
  std::int32_t GetConst(const wchar_t*, IMPObject*, std::int32_t, std::uint32_t) override {
    return 0;
  }
  // Null rather than this: code that goes from the model object to its block object gets nothing
  // to work on, so the stub fits containers that stay with the IMPObject pointer.
  Bo_ns::IBlockObject* AsBO() override { return nullptr; }
  const Bo_ns::IBlockObject* AsBO() const override { return nullptr; }
  Bo_ns::IQRBEditObject* AsEO() override { return nullptr; }
  const Bo_ns::IQRBEditObject* AsEO() const override { return nullptr; }
  Bo_ns::IQRBPropertyManager* AsPM() override { return nullptr; }
  Bo_ns::IValidateData* AsVD() override { return nullptr; }
  const Bo_ns::IQRBPropertyManager* AsPM() const override { return nullptr; }
  Bo_ns::IQRBClass* AsCO() override { return nullptr; }
  const Bo_ns::IQRBClass* AsCO() const override { return nullptr; }
  IQRBTaggableObject* AsTO() override { return nullptr; }
  bool HWInfoUpdate(std::uint32_t, std::uint32_t) override { return false; }
  std::wstring GetDescription(int) override { return {}; }
  Bo_ns::IBlockObject* GetIDProviderFor(IAudioAddr*) override { return nullptr; }
  std::uint32_t GetHWConfigUnitID() override { return 0; }
  Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return nullptr; }
  Bo_ns::IBlockObject* GetLogicalParent() override { return nullptr; }
  Bo_ns::TBBaseStringIntf* GetLabel() override { return nullptr; }
  std::wstring GetTypeName() override { return {}; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  Bo_ns::IItemIDProvider* GetReferencedProvider(const std::wstring&) override { return nullptr; }
  Bo_ns::IBlockObject* GetReferencedObject(const std::wstring&) override { return nullptr; }
  bool ValidData() override { return false; }
  bool FixData(Bo_ns::IQRBResultInfos*) override { return false; }
  bool RunIDLocalizer(std::uint8_t) override { return false; }
  bool AcceptsSource(IAudioID*, IAudioID*, TIDSourceInfo*) override { return false; }
  bool AcceptsLogicSource(ILogicID*, ILogicID*) override { return false; }
  bool AcceptsOtherSource(Bo_ns::IQRBClass*, Bo_ns::IQRBClass*) override { return false; }
  // Neither direction touches the stream, so its position stays where it was.
  bool ToStream(Platform::Stream*, const Bo_ns::TBlockFilterVersion*) override { return false; }
  bool FromStream(Platform::Stream*, const Bo_ns::TBlockFilterVersion*) override { return false; }
  // Adds nothing to the list, in keeping with the count of 0.
  std::uint32_t CollectProvidedIDs(Bo_ns::TObjectsList&, std::uint8_t, bool) override { return 0; }
};

}  // namespace QrbTest
