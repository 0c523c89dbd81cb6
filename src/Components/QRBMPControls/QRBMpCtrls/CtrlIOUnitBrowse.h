#pragma once
// TQRBEditCtrlIOUnitBrowse: the hardware of a device as a tree of browse nodes in one of its
// browse modes: all units under one group with their ports (2), one unit with its ports (3),
// one port (4), the group alone (5) or a port table with what is connected to each port (6).
// It builds the menu of parts that may be added and passes the frame's filter word on. The
// frames construct it directly; the controller factory does not make it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/CtrlOUnitBase.h"

class QAction;
class QMenu;

namespace Mpd_ns {
class IMPProject;
}

namespace Mp_ctrls {

class TCtrlIOUnitBrowseData;

inline constexpr std::uint32_t kCtrlTypeIOUnitBrowse = 0x1120057;

// The node kinds of the browse tree (kept in a node's word1).
inline constexpr std::uint32_t kBrowseNodeNone = 0;
inline constexpr std::uint32_t kBrowseNodeGroup = 1;
inline constexpr std::uint32_t kBrowseNodeUnit = 2;
inline constexpr std::uint32_t kBrowseNodePort = 3;
inline constexpr std::uint32_t kBrowseNodeObject = 4;

// Bit 10 of the frame's filter word: the ports of a unit are listed below it.
inline constexpr std::uint32_t kBrowseFilterPorts = 1u << 10;

// The node kind of an element; kBrowseNodeNone for anything that is no browse node.
std::uint32_t BrowseNodeKind(Bo_ns::IQRBEditObject* element);
TCtrlIOUnitBrowseData* BrowseNodeOf(Bo_ns::IQRBEditObject* element);

struct TQRBEditCtrlInitIOUnitBrowse : Qrbobjedit::TQRBEditCtrlInitIOUnitBase {
  Bo_ns::IBlockObject* partsFilter = nullptr;
  std::uint32_t browseMode = 0;
};

class TQRBEditCtrlIOUnitBrowse : public Qrbobjedit::TQRBEditCtrlOUnitBase {
 public:
  // (menu entry, part type, mode) when a part of the menu is chosen.
  using TPartChosen = std::function<void(std::uint32_t typeID, std::uint32_t modeID)>;
  // Asked per part of the menu: may disable it and give it an image.
  using TPartState = std::function<void(std::uint32_t typeID, std::uint32_t modeID, bool& enabled,
                                        std::int32_t& imageIndex)>;

  TQRBEditCtrlIOUnitBrowse(Qrbobjedit::IQRBEC_Container* container,
                           Qrbobjedit::TQRBEditCtrlBaseInit* init);
  ~TQRBEditCtrlIOUnitBrowse() override;

  void SetBrowseMode(std::uint32_t mode);
  std::uint32_t GetBrowseMode() const { return browseMode_; }
  void SetPartsFilter(Bo_ns::IBlockObject* filter);
  bool SetProject(Mpd_ns::IMPProject* project, bool rebuild);
  // The key terms of the relation keyword become the part types of the add menu.
  void SetFilterKeyword(const std::wstring& keyword);
  const std::wstring& GetFilterKeyword() const { return keyword_; }
  const Bo_ns::TObjectsList& GetFilterObjects() const { return *filterObjects_; }
  // The frame's filter word; a changed one rebuilds unless the controller is switched off.
  void SetItemMask(std::uint32_t mask);
  std::uint32_t GetItemMask() const { return itemMask_; }
  // The list "IO_UNITS" style menu: one entry per part type of the list (FltrObjs without one)
  // that passes the item status filter, under the parent menu.
  void BuildTreeMenu(QMenu* parent, const TPartChosen& chosen, const TPartState& state,
                     const Bo_ns::TObjectsList* types = nullptr);
  // Adds a unit of the part (action 106, operation 4).
  bool AddPart(std::uint32_t typeID);
  // Whether a unit of the part may be added to the device.
  bool CanAddPart(std::uint32_t typeID);
  // The current unit takes the part type and mode (action 113 with "ModeID").
  bool ExchangeUnitType(std::uint32_t typeID, std::uint32_t modeID);
  // The first selected element is the element whose node follows it (action 107/108/110).
  bool SelectNextElement();
  // The element of the tree with the ident's unit and port; null when none.
  Bo_ns::IQRBEditObject* FindIdentElement(const Mpd_ns::TBUnitItemIdent& ident);

  // ---- overrides
  bool IsActionEnabled(std::uint32_t actionID,
                       Qrbobjedit::TQRBEditCtrlDragObject* parameters = nullptr) override;
  void DoAfterExecuteAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters,
                            bool& handled, bool success, bool& refresh) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  bool CanExpandElement(Bo_ns::IQRBEditObject* element) override;
  bool SetElementLabel(Bo_ns::IQRBEditObject* element, const std::wstring& text) override;
  void InitOptions() override;
  bool InitContext(Qrbobjedit::TQRBEditControllerBase* remote) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  void ClearList(Bo_ns::TObjectsList* list) override;
  void UpdateObjectsList() override;
  Mpd_ns::IMPObject* EditObjectToMPObject(Bo_ns::IQRBEditObject* element) override;
  bool AdjustPainterIdent(Mpd_ns::TBUnitItemIdent& ident) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeIOUnitBrowse); }

 private:
  TCtrlIOUnitBrowseData* MakeNode(Bo_ns::TObjectsList* list, std::uint32_t kind,
                                  std::uint16_t unit, std::uint16_t port, Mpd_ns::IMPObject* object,
                                  const std::wstring& name, std::int32_t value);
  void AddUnitNode(Bo_ns::TObjectsList* list, Mpd_ns::IIOUnit* unit);
  void AddPortNodes(Bo_ns::TObjectsList* list, Mpd_ns::IIOUnit* unit, bool table);
  std::uint8_t DeviceNumber();

  Bo_ns::IBlockObject* partsFilter_ = nullptr;
  std::uint32_t browseMode_ = 0;
  std::uint32_t itemMask_ = 0;
  Mpd_ns::IMPProject* project_ = nullptr;
  std::unique_ptr<Bo_ns::TObjectsList> filterObjects_;
  std::wstring keyword_;
  // Nodes of lists that were cleared; they go after the rebuild, when no list holds them.
  std::vector<std::unique_ptr<TCtrlIOUnitBrowseData>> retired_;
};

// The port numbers and texts of a unit's interfaces, in the part's order.
std::vector<std::pair<std::uint32_t, std::wstring>> ListUnitPorts(Mpd_ns::IIOUnit* unit);

}  // namespace Mp_ctrls
