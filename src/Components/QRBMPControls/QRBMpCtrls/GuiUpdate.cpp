/*
 * Refills a combo box or list widget from an object list. Both overloads clear the control and
 * hand Fill a small function that adds one item, so the order, translation and numbering are the
 * same for both; the number ends up in the item's Qt::UserRole data.
 */
#include "Components/QRBMPControls/QRBMpCtrls/GuiUpdate.h"

#include <QComboBox>
#include <QListWidget>
#include <QVariant>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ObjectsList.h"

namespace Mp_ctrls {

namespace {

// Returns the caption unchanged when there is no database or it has no text for it, so a missing
// translation doesn't blank an item.
std::wstring Translated(const std::wstring& caption) {
  Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
  if (!database) return caption;
  const std::wstring text = database->GetText(caption);
  return text.empty() ? caption : text;
}

// Clears the items, adds them and lets the control paint again, also when filling throws.
template <typename Add>
void Fill(QWidget* control, const Bo_ns::TObjectsList& list, std::int32_t base, const std::wstring& firstCaption,
          std::int32_t firstObject, Add add) {
  control->setUpdatesEnabled(false);
  struct Done {
    QWidget* control;
    ~Done() { control->setUpdatesEnabled(true); }
  } done{control};
  // The leading caption is used as given: it isn't translated, and the base isn't added to its
  // object.
  if (!firstCaption.empty()) add(firstCaption, firstObject);
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const Bo_ns::TListObject& entry = list.GetItemConst(i);
    // With base 100, an entry of value 3 gets the object 103.
    add(Translated(entry.GetCaption()), base + entry.GetValue());
  }
}

}  // namespace

void FillStringsFromList(QComboBox* strings, const Bo_ns::TObjectsList& list, std::int32_t base,
                         const std::wstring& firstCaption, std::int32_t firstObject) {
  if (!strings) return;
  strings->clear();
  Fill(strings, list, base, firstCaption, firstObject, [strings](const std::wstring& caption, std::int32_t object) {
    strings->addItem(QString::fromStdWString(caption), object);
  });
}

void FillStringsFromList(QListWidget* strings, const Bo_ns::TObjectsList& list, std::int32_t base,
                         const std::wstring& firstCaption, std::int32_t firstObject) {
  if (!strings) return;
  strings->clear();
  Fill(strings, list, base, firstCaption, firstObject, [strings](const std::wstring& caption, std::int32_t object) {
    // Passing the list to the constructor appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(QString::fromStdWString(caption), strings);
    item->setData(Qt::UserRole, object);
  });
}

}  // namespace Mp_ctrls
