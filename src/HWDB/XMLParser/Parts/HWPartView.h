#pragma once
// THWPartView: one named drawing of a part, with its bounding box, scale and the ordered list of
// its paint commands. The import fills the view's own command list; afterwards the commands move
// to the data set's store and the view keeps only their content hashes, in drawing order.
#include <cstdint>
#include <memory>
#include <string>

#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "QRBData/BVVector.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class IHWPartInfo;
class IHWPaintCmd;
class THWPaintCmd;
class THWRelations;

class IHWPartView {
 public:
  virtual IHWInfo* GetInfo() = 0;
  virtual const IHWInfo* GetInfoConst() const = 0;
  // Whether the key value "HIDDEN_SUBPARTS" lists the sub-part number.
  virtual bool IsSubPartHidden(int n) = 0;
  virtual IHWPartInfo* GetPartInfo() = 0;
  virtual IHWPaintCmd* GetPaintCmd(int id) = 0;

 protected:
  ~IHWPartView() = default;
};

class THWPartView : public THWInfo, public IHWPartView {
 public:
  explicit THWPartView(Bo_ns::IBlockObject* parent);
  ~THWPartView() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWPartView"; }
  // The view's name.
  std::wstring GetClassName() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void DoDataUpgrade(Bo_ns::TBlockFilter*) override { MoveCmdsToDataSet(); }
  void BeforeDoIO(Bo_ns::TBlockFilter*) override { MoveCmdsToDataSet(); }

  // IHWPartView
  IHWInfo* GetInfo() override { return this; }
  const IHWInfo* GetInfoConst() const override { return this; }
  bool IsSubPartHidden(int n) override;
  IHWPartInfo* GetPartInfo() override;
  IHWPaintCmd* GetPaintCmd(int id) override;

  // The XML import of one "DRAW" element; the command stays in the view's own list.
  THWPaintCmd* AddPaintCmd(xmlNode* node);
  void AddKeyValue(xmlNode* node);
  // Moves the own commands into the data set's store; 0 when there were none.
  std::int32_t MoveCmdsToDataSet();
  std::uint32_t CalcHash();

  THWDBObjectVector& GetOwnPaintCmds() { return *paintCmds_; }
  THWRelations& GetKeyValues() { return *keyValues_; }
  // The content hashes of the view's commands in drawing order.
  Bo_ns::TBVVector<std::uint32_t>& GetCmdList() { return *cmdList_; }

 private:
  // The object that holds the view's list (the part), null when none.
  IHWInfo* GetOwner();
  // The part's display text in import messages.
  std::wstring OwnerText();
  void ApplyColourDefaults(THWPaintCmd& cmd);

  std::unique_ptr<THWDBObjectVector> paintCmds_;
  std::unique_ptr<THWRelations> keyValues_;
  std::unique_ptr<Bo_ns::TBVVector<std::uint32_t>> cmdList_;
  std::uint32_t optionsWord_ = 0;
};

}  // namespace Hwinfo_ns
