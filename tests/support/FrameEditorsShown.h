#pragma once
// Which editors of a class's GUI frame show for one object, as the editor container decides:
// an editor's "Visible" condition is evaluated by the database's string evaluator with the
// object as context (no condition shows it), and an editor inside a group shows only while the
// group does. Needs the model's database set (SampleDatabaseScope).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/XMLClassDef.h"
#include "QRBMPData/Project/MPHWDB.h"

namespace QrbTest {

using TEditorsShown = std::vector<std::pair<std::wstring, bool>>;

// In the frame's order, each editor as "<Control> <bound property>" ("<Control> <label>" for
// one bound to nothing) with whether it shows; empty when the class has no such frame.
inline TEditorsShown FrameEditorsShown(const std::wstring& className,
                                                      const std::wstring& frameName,
                                                      Bo_ns::IQRBClass* object) {
  TEditorsShown shown;
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  Bo_ns::IQRBXMLDefinitionProvider* definitions = db ? db->GetXMLDefinitionProvider() : nullptr;
  if (!definitions) return shown;
  Bo_ns::TObjectsList controls;
  definitions->ListGUIFrameControls(className, frameName, &controls);
  std::map<std::int32_t, bool> shownByID;
  for (std::uint32_t i = 0; i < controls.Count(); ++i) {
    const Bo_ns::TListObject& item = controls.GetItemConst(i);
    auto* control = dynamic_cast<Bo_ns::IQRBPropertyManager*>(item.GetQRBClass());
    if (!control) continue;
    auto text = [control](const wchar_t* name) { return control->GetPropertyText(name, nullptr, L""); };
    const std::wstring visible = text(L"Visible");
    bool on = visible.empty() || Hwinfo_ns::TStringParser::Evaluate(object, visible, L"", 0) == 1;
    const auto parent = static_cast<std::int32_t>(control->GetPropertyUInt32(L"Parent"));
    if (parent != 0) on = on && shownByID[parent];
    shownByID[item.GetValue()] = on;
    const std::wstring bound = text(L"Property");
    shown.emplace_back(text(L"Control") + L" " + (bound.empty() ? text(L"Label") : bound), on);
  }
  return shown;
}

}  // namespace QrbTest
