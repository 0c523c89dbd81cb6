#pragma once
// What the project controls share outside their editors: popup menus filled with one entry per
// element of an object list (hardware-database items, edit objects, any objects with a text),
// the clearing of such menus, two tests of tree nodes, and the flat look of the link fields.
// Each entry owns a copy of the list element it stands for, which its click handler reads back
// with MenuEntryElement; the copy goes with the entry.
#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace Bo_ns {
class TListObject;
class TObjectsList;
}  // namespace Bo_ns

namespace VTControls {
class TVTFilterableStringTree;
struct TVirtualNode;
}  // namespace VTControls

namespace Mp_ctrls {

// The value of a list's caption-only items, which the menus show as separators.
inline constexpr std::int32_t kMenuSeparatorValue = 0x7FFFFFFA;

// Runs when the user chooses an entry.
using TMenuClickHandler = std::function<void(QAction* entry)>;
// Asked per entry before it is made: may change the caption, the image index (initially -1) and
// the enabled state (initially true). The function-block bits are the item's
// "ActiveFctBlockBits" for item menus (0xFFFFFFFF without an item object), else 0.
using TMenuEntryCallback = std::function<void(void* userData, Bo_ns::TListObject& element,
                                              std::uint32_t activeFctBlockBits, std::wstring& caption,
                                              std::int32_t& imageIndex, bool& enabled)>;

// Clears the menu and adds an entry per element of hardware-database items (value: the part
// type, sub-value: its mode), captioned with the part's name, a blank and the mode's name;
// elements of no known part are left out, the separator value adds a separator. The menu is
// enabled exactly when it has entries.
void FillItemIDMenu(QMenu* menu, const TMenuClickHandler& click, const TMenuEntryCallback& callback,
                    void* userData, const Bo_ns::TObjectsList& list);
// Deletes every entry with the element it owns, then clears the menu; a null menu is nothing.
void ClearMenuItems(QMenu* menu);
// As FillItemIDMenu for a list of edit objects, captioned with the object's name, else the
// element's caption, else "<class>-<value>"; with onlyEnabled the entries that the callback
// disables are left out, without it they are added disabled.
void FillObjectMenu(QMenu* menu, const TMenuClickHandler& click, const TMenuEntryCallback& callback,
                    void* userData, const Bo_ns::TObjectsList& list, bool onlyEnabled);
// The same for a list whose elements hold objects of any class with a name (held as a class,
// a block object or a model object).
void FillListObjectMenu(QMenu* menu, const TMenuClickHandler& click, const TMenuEntryCallback& callback,
                        void* userData, const Bo_ns::TObjectsList& list, bool onlyEnabled);
// The element an entry of these menus stands for; null for any other action.
Bo_ns::TListObject* MenuEntryElement(QAction* entry);

// Whether the node and each of its ancestors below the root are shown (neither hidden nor
// filtered out).
bool IsNodeShown(VTControls::TVTFilterableStringTree* tree, VTControls::TVirtualNode* node);
// Whether the mouse cursor is over a node of the tree.
bool IsMouseOnItem(VTControls::TVTFilterableStringTree* tree);
// No frame, the button face colour as background.
void SetFlatLook(QWidget* control);

}  // namespace Mp_ctrls
