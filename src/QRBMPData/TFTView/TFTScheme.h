#pragma once
// The TFT scheme of a device: its views, the container types that group views for fader strips
// or the central display, the day names that the displays abbreviate and the date and clock
// formats of the displays' clocks.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "QRBData/TreeObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTDisplayViews.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Mpd_ns {

class TTFTView;

// The scheme's week-day block: the seven day names of its scheme, which it finds by searching
// its ancestors' properties.
class TMPWeekdays : public TMPObject, public IMPWeekdays {
 public:
  TMPWeekdays(Bo_ns::IBlockObject* owner, std::uint32_t id);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPWeekdays"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  IMPObject* AsMPObject() override { return this; }
};

class TTFTScheme : public TMPXMLObject,
                   public Bo_ns::TTreeObject,
                   public ITFTScheme,
                   public ITFTDisplayViews,
                   public TALProcTarget {
 public:
  explicit TTFTScheme(Bo_ns::IBlockObject* owner);
  ~TTFTScheme() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TTFTScheme"; }

  void BeforeDoIO(Bo_ns::TBlockFilter* filter) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) override;
  void HWInfoUpdateChilds(std::uint32_t oldVersion, std::uint32_t newVersion) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return true; }
  unsigned GetTreeChildCount() override { return 0; }
  Bo_ns::IBlockObject* GetTreeChild(unsigned index) override;

  // ITFTScheme
  Bo_ns::IBlockObject* AsBO() override { return this; }
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBOBaseVector* GetViews() override { return &views_; }
  ITFTView* GetView(std::uint32_t id) override;
  ITFTView* AddView(std::uint32_t id) override;
  ITFTView* AddView() override;
  void DeleteView(std::uint32_t id) override;
  std::int32_t CountViewsOfType(std::uint8_t viewType) override;
  IMPObject* GetWeekdays() override { return &weekdays_; }
  Bo_ns::IBOBaseVector* GetContainerTypes() override { return &containerTypes_; }
  ITFTContainerType* FindOrAddContainerType(std::uint8_t size, std::uint8_t intention,
                                            bool alwaysNew) override;
  bool MergeViews(ITFTScheme* source, ITFTImportExportControl* control) override;

  // ITFTDisplayViews: the views of intention 1 (central and free views).
  void ListDisplayViews(std::vector<IDisplay*>& displays) override;

 private:
  void RegisterProperties();
  void MergeImportedView(TTFTView* source, ITFTImportExportControl* control,
                         std::set<ITFTContainerType*>& made);

  TMPObjectVec views_;
  TMPWeekdays weekdays_;
  TTFTContainerTypes containerTypes_;
};

Bo_ns::IQRBClass* CreateTFTScheme(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
// The list filter for views of one type: true when the object is a view whose "viewtype" is
// the 8-bit view type.
bool IsViewOfType(Bo_ns::IBlockObject* object, std::int32_t index, std::uint8_t viewType);

}  // namespace Mpd_ns
