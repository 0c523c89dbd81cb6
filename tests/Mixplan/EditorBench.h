#pragma once
// One property editor made by its alias as a container makes it, over model objects with one
// property of a given type, and a controller that records the actions and window messages it
// is asked to handle: the bench of the single-editor cases.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "EditorFixtures.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/QRBEditorBase.h"
#include "Mixplan/QRBEditorFactory.h"
#include "MixplanTestSupport.h"
#include "QRBData/ObjectRegistry.h"

namespace QrbTest {

// Registers the value classes, the parameter types of the set-property action and the editors.
inline void RegisterAllEditors() {
  Bo_ns::InitQRBData();
  Qrb_ctrls::RegisterControlTypes();
  Qrbobjedit::RegisterModelParamTypes();
  Qrbobjedit::RegisterBasicEditors();
  Qrbobjedit::RegisterProjectEditors();
}

struct TEditorsRegistered {
  TEditorsRegistered() { RegisterAllEditors(); }
};

// A model object with one property of a given type; the value classes are registered before
// the object makes its property's value.
class TOnePropertyObject : private TEditorsRegistered, public Mpd_ns::TMPXMLObject {
 public:
  TOnePropertyObject(std::uint32_t id, const wchar_t* name, Bo_ns::ttyp* type)
      : TEditorsRegistered(), TMPXMLObject(nullptr, id, 0, 0, L"EDITOR_TEST") {
    Bo_ns::TQRBPropertyInfoTypesEx description(name, type, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
                                               &Bo_ns::tpresPlain);
    AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
  }
};

// A controller over the objects that records the actions and window messages it gets.
class TMessageRecordingController : public TListController {
 public:
  bool ExecuteAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters) override {
    actions.push_back(actionID);
    return TListController::ExecuteAction(actionID, parameters);
  }
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) override {
    messages.push_back({message, static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam)});
    return 0;
  }
  std::vector<std::uint32_t> actions;
  std::vector<std::vector<std::uint32_t>> messages;
};

// One editor of an alias over the objects, labelled "Caption", on a shown surface.
struct TOneEditorBench {
  TOneEditorBench(const wchar_t* alias, const wchar_t* options, std::vector<Mpd_ns::TMPXMLObject*> objects,
                  const wchar_t* property = L"Value") {
    RegisterAllEditors();
    definition.SetPropertyText(L"Options", options);
    surface.resize(600, 200);
    surface.show();
    controller.Show(objects);
    controller.SelectByIndex(0);
    editor.reset(Qrbobjedit::CreateEditor(alias, nullptr, &surface, &controller, property));
    editor->SetDefinition(&definition);
    editor->SetLabel(L"Caption");
    editor->SetActive(true);
    Pump();
  }
  template <class T>
  T* As() {
    return dynamic_cast<T*>(editor.get());
  }
  Hwinfo_ns::TXMLGUIControlDef definition{nullptr};
  QWidget surface;
  TMessageRecordingController controller;
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor;
};

}  // namespace QrbTest
