/*
 * Fills popup menus from object lists and tells which list element an entry stands for. The two
 * object-list fillers share one routine and differ only in which objects may supply a caption;
 * item menus build theirs from the hardware database. A fill clears the menu, works out each
 * caption, lets the callback adjust the entry, adds it and finally sets the menu's enabled state.
 * The element copy is a child object of its action, so clearing or refilling a menu invalidates
 * pointers handed out earlier.
 */
#include "Components/QRBMPControls/QRBMpCtrls/CtrlMenuFunctions.h"

#include <cxxabi.h>

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QVariant>
#include <cstdlib>
#include <memory>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mp_ctrls {

namespace {

// Owns the copy of the element an entry stands for; it goes with its entry.
class TCtrlMenuEntryElement : public QObject {
 public:
  TCtrlMenuEntryElement(QAction* entry, const Bo_ns::TListObject& copied) : QObject(entry), element(copied) {}
  Bo_ns::TListObject element;
};

constexpr const char* kCtrlMenuImageIndex = "ImageIndex";

// Keeps only the low 32 bits of the address, so two objects can yield the same number on a 64-bit
// platform; it serves to build names, not to find the object again.
std::uint32_t CtrlMenuIdentity(const void* object) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object));
}

// The number is padded to eight hex digits: a menu named "popup" and the number 42 give
// "popup_0000002A".
std::wstring CtrlMenuEntryName(QMenu* menu, std::uint32_t number) {
  return Platform::FormatW(L"%s_%08X", menu->objectName().toStdWString().c_str(), number);
}

void CtrlMenuAddSeparator(QMenu* menu) {
  auto* separator = new QAction(QStringLiteral("-"), menu);
  separator->setSeparator(true);
  separator->setObjectName(QString::fromStdWString(CtrlMenuEntryName(menu, CtrlMenuIdentity(menu))));
  menu->addAction(separator);
}

void CtrlMenuAddEntry(QMenu* menu, const TMenuClickHandler& click, const std::wstring& caption, bool enabled,
                      std::int32_t imageIndex, std::uint32_t number, const Bo_ns::TListObject& element) {
  auto* entry = new QAction(QString::fromStdWString(caption), menu);
  entry->setCheckable(false);
  entry->setEnabled(enabled);
  entry->setObjectName(QString::fromStdWString(CtrlMenuEntryName(menu, number)));
  entry->setProperty(kCtrlMenuImageIndex, imageIndex);
  // The entry's data must point to this copy, because the parameter may not outlive the call.
  auto* owned = new TCtrlMenuEntryElement(entry, element);
  entry->setData(QVariant::fromValue(reinterpret_cast<quintptr>(&owned->element)));
  // Calling an empty std::function would throw, so none is connected. The lambda keeps its own
  // copy of the handler, since the caller's may be gone by the time of the click.
  if (click) QObject::connect(entry, &QAction::triggered, entry, [click, entry] { click(entry); });
  menu->addAction(entry);
}

void CtrlMenuFinish(QMenu* menu) {
  // Separators count as entries here, so a menu holding nothing else is enabled too.
  const bool any = !menu->actions().isEmpty();
  menu->setEnabled(any);
  menu->menuAction()->setEnabled(any);
}

// The class name of the type an element's object was added as, without its namespace.
std::wstring CtrlMenuClassName(const Bo_ns::TListObject& element) {
  const char* mangled = element.GetAddedType().name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  // Falls back to the raw type name when demangling fails; "Bo_ns::TListObject" is cut after its
  // last "::" to "TListObject".
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return std::wstring(name.begin(), name.end());
}

// The object's name; with anyClass also of an object held as a class, block object or model
// object whose class has the edit object's name. Each is read as the interface it was added
// as, so that no read is logged as one of another type.
bool CtrlMenuObjectText(const Bo_ns::TListObject& element, bool anyClass, std::wstring& text) {
  // Tried first for both settings. The casts below need anyClass and a non-null object; a class
  // that doesn't also implement the edit interface leaves edit null, and the caller then falls
  // back to the element's caption.
  Bo_ns::IQRBEditObject* edit = element.TryGetEditObject();
  if (!edit && anyClass && element.GetObjectPointer()) {
    if (element.IsAddedAs(typeid(Bo_ns::IQRBClass)))
      edit = dynamic_cast<Bo_ns::IQRBEditObject*>(element.GetQRBClass());
    else if (element.IsAddedAs(typeid(Bo_ns::IBlockObject)))
      edit = dynamic_cast<Bo_ns::IQRBEditObject*>(element.GetBlockObject());
    else if (element.IsAddedAs(typeid(Mpd_ns::IMPObject)))
      edit = dynamic_cast<Bo_ns::IQRBEditObject*>(element.GetMPObject());
  }
  if (!edit) return false;
  text = edit->GetName();
  return true;
}

void CtrlMenuFillObjects(QMenu* menu, const TMenuClickHandler& click, const TMenuEntryCallback& callback,
                         void* userData, const Bo_ns::TObjectsList& list, bool onlyEnabled, bool anyClass) {
  if (!menu) return;
  ClearMenuItems(menu);
  menu->setUpdatesEnabled(false);
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    // A copy, so that the callback can change this entry's element without altering the one in the
    // list.
    Bo_ns::TListObject element = list.GetItemConst(i);
    std::wstring caption;
    if (!CtrlMenuObjectText(element, anyClass, caption)) {
      caption = element.GetCaption();
      if (caption.empty())
        caption = Platform::FormatW(L"%s-%d", CtrlMenuClassName(element).c_str(), element.GetValue());
    }
    std::int32_t imageIndex = -1;
    bool enabled = true;
    if (callback) callback(userData, element, 0, caption, imageIndex, enabled);
    if (onlyEnabled && !enabled) continue;
    // The number comes from the menu, so the entries of one fill share the same object name; use
    // MenuEntryElement to tell them apart.
    CtrlMenuAddEntry(menu, click, caption, enabled, imageIndex, CtrlMenuIdentity(menu), element);
  }
  menu->setUpdatesEnabled(true);
  CtrlMenuFinish(menu);
}

}  // namespace

void FillItemIDMenu(QMenu* menu, const TMenuClickHandler& click, const TMenuEntryCallback& callback,
                    void* userData, const Bo_ns::TObjectsList& list) {
  if (!menu) return;
  ClearMenuItems(menu);
  Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
  menu->setUpdatesEnabled(false);
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const Bo_ns::TListObject& listed = list.GetItemConst(i);
    // Checked before the database lookup, so separators appear even when there is no database.
    if (listed.GetValue() == kMenuSeparatorValue) {
      CtrlMenuAddSeparator(menu);
      continue;
    }
    Hwinfo_ns::IHWPartInfo* part =
        database ? database->GetPartInfo(static_cast<std::uint32_t>(listed.GetValue())) : nullptr;
    Hwinfo_ns::IHWInfo* owner = part ? part->GetHWInfo() : nullptr;
    // Also covers a missing database, since part is then null; past this line database and part
    // are both non-null.
    if (!owner) continue;
    const auto subValue = static_cast<std::uint32_t>(listed.GetSubValue());
    Hwinfo_ns::IHWPartMode* item = database->GetPartMode(part, subValue);
    std::wstring caption = owner->GetClassName() + L" " + part->GetModeName(&subValue);
    Bo_ns::TListObject element = listed;
    std::int32_t imageIndex = -1;
    bool enabled = true;
    if (callback) {
      element.SetQRBClass(dynamic_cast<Bo_ns::IQRBClass*>(owner), false);
      Hwinfo_ns::IHWInfo* itemInfo = item ? item->GetHWInfo() : nullptr;
      Bo_ns::TQRBPropertyManager* properties = itemInfo ? itemInfo->GetPropertyManager() : nullptr;
      // Without an item object or its property manager every bit is set, so a callback that tests
      // for a bit finds it.
      const std::uint32_t bits = properties ? properties->GetPropertyUInt32(L"ActiveFctBlockBits") : 0xFFFFFFFFu;
      callback(userData, element, bits, caption, imageIndex, enabled);
    }
    CtrlMenuAddEntry(menu, click, caption, enabled, imageIndex, static_cast<std::uint32_t>(listed.GetValue()),
                     element);
  }
  menu->setUpdatesEnabled(true);
  CtrlMenuFinish(menu);
}

void ClearMenuItems(QMenu* menu) {
  if (!menu) return;
  const QList<QAction*> entries = menu->actions();
  for (QAction* entry : entries) {
    menu->removeAction(entry);
    // Actions with another parent are only taken out of the menu, since deleting them here would
    // leave their owner's pointers dangling.
    if (entry->parent() == menu) delete entry;
  }
  menu->clear();
}

void FillObjectMenu(QMenu* menu, const TMenuClickHandler& click, const TMenuEntryCallback& callback,
                    void* userData, const Bo_ns::TObjectsList& list, bool onlyEnabled) {
  CtrlMenuFillObjects(menu, click, callback, userData, list, onlyEnabled, false);
}

void FillListObjectMenu(QMenu* menu, const TMenuClickHandler& click, const TMenuEntryCallback& callback,
                        void* userData, const Bo_ns::TObjectsList& list, bool onlyEnabled) {
  CtrlMenuFillObjects(menu, click, callback, userData, list, onlyEnabled, true);
}

// The result points to the entry's own copy and stays valid until the entry is deleted, for
// example by ClearMenuItems. The holder is found by dynamic_cast because it lacks the Q_OBJECT
// macro that qobject_cast needs.
Bo_ns::TListObject* MenuEntryElement(QAction* entry) {
  if (!entry) return nullptr;
  // Only an entry that owns an element answers it: the data of any other action is not read
  // as a pointer.
  for (QObject* child : entry->children())
    if (auto* owned = dynamic_cast<TCtrlMenuEntryElement*>(child)) return &owned->element;
  return nullptr;
}

// Climbs from the node towards the root and stops at the first one hidden or filtered. The root's
// own flags aren't tested, so passing the root itself gives true.
bool IsNodeShown(VTControls::TVTFilterableStringTree* tree, VTControls::TVirtualNode* node) {
  if (!tree || !node) return false;
  for (; node && node != tree->RootNode(); node = node->Parent)
    if (!node->Visible || node->Filtered) return false;
  // Null here means the parent chain ended without meeting this tree's root, so the node isn't
  // attached to it.
  return node != nullptr;
}

bool IsMouseOnItem(VTControls::TVTFilterableStringTree* tree) {
  if (!tree) return false;
  const QPoint at = tree->viewport()->mapFromGlobal(QCursor::pos());
  // The cursor can be anywhere on the screen, so a position outside the viewport is rejected
  // before the hit test.
  if (!tree->viewport()->rect().contains(at)) return false;
  const QModelIndex hit = tree->indexAt(at);
  return hit.isValid() && tree->NodeFromIndex(hit) != nullptr;
}

void SetFlatLook(QWidget* control) {
  if (!control) return;
  if (auto* frame = qobject_cast<QFrame*>(control)) frame->setFrameShape(QFrame::NoFrame);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setFrame(false);
  QPalette palette = control->palette();
  const QColor face = palette.color(QPalette::Button);
  // Both roles are set because text fields and item views paint their background with Base, plain
  // widgets with Window.
  palette.setColor(QPalette::Window, face);
  palette.setColor(QPalette::Base, face);
  control->setPalette(palette);
  control->setAutoFillBackground(true);
}

}  // namespace Mp_ctrls
