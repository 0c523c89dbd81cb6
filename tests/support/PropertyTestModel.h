#pragma once
// Small model objects with described properties, an undo recorder that keeps what it was told,
// and change callbacks that count their calls.
#include <string>
#include <vector>

#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"

namespace QrbTest {

struct UndoEntry {
  std::wstring label, name, text;
};

class FakeUndo : public Bo_ns::IQRBUndoRecorder {
 public:
  void SaveObject(Bo_ns::IBlockObject*, const wchar_t* label, const std::wstring& name,
                  const std::wstring& text) override {
    entries.push_back({label, name, text});
  }
  std::vector<UndoEntry> entries;
};

class PropModel : public Bo_ns::TBlockObject, public Bo_ns::TQRBPropertyManager {
 public:
  explicit PropModel(Bo_ns::IBlockObject* parent = nullptr)
      : Bo_ns::TBlockObject(parent, 0, false, 0), Bo_ns::TQRBPropertyManager(parent) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::PropModel"; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  Bo_ns::IQRBUndoRecorder* GetUndoManager() override { return undo; }
  Bo_ns::IQRBUndoRecorder* undo = nullptr;
};

// An object value with properties of its own, reached by dotted names.
class SubObject : public Bo_ns::IQRBClass, public Bo_ns::TQRBPropertyManager {
 public:
  SubObject()
      : Bo_ns::IQRBClass(static_cast<Bo_ns::TQRBClassInfo*>(nullptr)),
        Bo_ns::TQRBPropertyManager(nullptr) {}
};

struct CallbackLog {
  int before = 0;
  int after = 0;
  int afterRead = 0;
  static void Before(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                     Bo_ns::TQRBPropertyData&, int) {
    ++static_cast<CallbackLog*>(self)->before;
  }
  static void After(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                    Bo_ns::TQRBPropertyData&, int kind) {
    auto* log = static_cast<CallbackLog*>(self);
    if (kind == 8) ++log->afterRead;
    else ++log->after;
  }
  Bo_ns::tacc Access() {
    return Bo_ns::tacc(Bo_ns::TQRBChangeCallback{&Before, this},
                       Bo_ns::TQRBChangeCallback{&After, this});
  }
};

}  // namespace QrbTest
