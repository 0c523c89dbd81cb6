#pragma once
// THWInfoRoot: one data set of the hardware database, identified by its version (its block ID).
#include <cstdint>
#include <memory>
#include <string>

#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "QRBData/VarString2.h"

typedef struct _xmlNode xmlNode;

namespace Bo_ns {
class IQRBClass;
class TGlobalDefBuffer;
class TObjectsList;
}  // namespace Bo_ns

namespace Hwinfo_ns {

class IQRBConfigurableControl;
class THWConfigControlActions;
class THWDefines;
class THWMetafiles;
class THWRelations;
class THWDefine;

class THWInfoRoot : public THWInfo, public IHWInfoRoot {
 public:
  THWInfoRoot(Bo_ns::IBlockObject* parent, THWDBObjectVector* dataSets);
  ~THWInfoRoot() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWInfoRoot"; }
  // "V<major>.<minor>.<patch> (<comment>)"
  std::wstring GetClassName() override;
  bool FindDefine(const std::wstring& name) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void DoDataUpgrade(Bo_ns::TBlockFilter* filter) override;
  void BeforeIDChange(std::uint32_t, std::uint32_t*) override {}
  void BeforeDoIO(Bo_ns::TBlockFilter*) override {}

  // IHWInfoRoot
  std::uint32_t GetChangeMessages(std::uint32_t upper, std::uint32_t lower, std::uint32_t unused,
                                  Bo_ns::TObjectsList* list) override;
  IHWInfo* GetHWInfo() override { return this; }
  TConstValue GetDefineValueByName(const std::wstring& name) override;
  TConstValue GetDefineValueByID(std::uint32_t id) override;
  THWInfoRootInfo& GetRootInfo() override;
  Platform::MemoryStream* GetCachedStream() override { return cached_.get(); }
  IHWPartInfo* GetPart(std::uint32_t partTypeID) override;
  IHWFctBlock* GetFctBlockByArticleNo(std::int32_t articleNo) override;
  IHWDefines* GetDefines() override;
  IHWMetafiles* GetMetafiles() override;
  bool ReleasePaintCmdImages() override;
  Bo_ns::IBOBaseVector* GetPaintCmds() override;
  Bo_ns::TGlobalDefBuffer* GetXMLDefBuffer() override { return defBuffer_.get(); }
  Bo_ns::IBOBaseVector* GetViewAssistants() override;

  // The XML import's handlers.
  bool SetRootInfo(const THWInfoRootInfo& info);
  IHWInfo* AddDefine(xmlNode* element);
  // A part from a PART element; null without a valid type ID.
  IHWInfo* AddPart(xmlNode* element);
  IHWInfo* AddChangeMessage(xmlNode* element);
  void AddRelation(xmlNode* element);
  // The hash of every view of every part, parts and views in list order.
  void CalcViewHashes();
  // The new XML class; the existing one (reported) for a name already defined; null without name.
  IHWInfo* AddXMLClass(xmlNode* element);
  // Runs the class-definition caching of every XML class; true.
  bool DoCacheXMLClassDefs();
  // The number of the read of this data set that is under way, from its first value to its
  // after-load step; 0 outside one.
  std::uint64_t ClassLoad() const { return classLoad_; }
  // A behaviour of the action of the CONFIGACTION element's link; the action.
  IHWInfo* AddConfigControlAction(xmlNode* element);

  // The configuration control actions by link name: 1 when the link has one, else 0; linking
  // a control (with the object its frame edits as context); filling a list for an event.
  std::int32_t FindConfigControlAction(const std::wstring& link);
  bool LinkConfigControl(IQRBConfigurableControl* control, Bo_ns::IQRBClass* context);
  std::int32_t RunConfigControlAction(const std::wstring& link, std::uint8_t event,
                                      Bo_ns::TObjectsList* list, Bo_ns::IQRBClass* context);

  THWDefines& GetConsts() { return *consts_; }
  THWRelations& GetRelations() { return *relations_; }
  THWDBObjectVector& GetParts() { return *parts_; }
  THWDBObjectVector& GetXMLClasses() { return *xmlClasses_; }
  THWDBObjectVector& GetChangeMessageList() { return *changeMessages_; }
  THWConfigControlActions& GetConfigControlActions() { return *confCtrlActions_; }

 private:
  // DoCacheXMLClassDefs, entering what the read numbered load prepared (0: nothing).
  bool CacheXMLClassDefs(std::uint64_t load);

  std::uint64_t classLoad_ = 0;
  std::uint64_t loads_ = 0;
  THWInfoRootInfo rootInfo_;
  Bo_ns::TBVarString2 comment_;
  std::unique_ptr<Platform::MemoryStream> cached_;
  std::unique_ptr<Bo_ns::TGlobalDefBuffer> defBuffer_;
  std::unique_ptr<THWDBObjectVector> parts_;
  std::unique_ptr<THWDefines> consts_;
  std::unique_ptr<THWRelations> relations_;
  std::unique_ptr<THWConfigControlActions> confCtrlActions_;
  std::unique_ptr<THWMetafiles> metafiles_;
  std::unique_ptr<THWDBObjectVector> xmlClasses_;
  std::unique_ptr<THWDBObjectVector> paintCmds_;
  std::unique_ptr<THWDBObjectVector> viewAssistants_;
  std::unique_ptr<THWDBObjectVector> changeMessages_;
};

}  // namespace Hwinfo_ns
