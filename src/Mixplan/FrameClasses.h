#pragma once
// The frame classes of the program by name, each with the factory that makes its frames, and
// the frame table: which frame class edits which data class, registered with the application
// at its start. A class whose frames are not built here has no factory; a table row naming it
// gives no frame, so the main window's walk goes on to the parent.
#include <functional>
#include <string>
#include <vector>

#include "QRBData/QrbClassBroker.h"
#include "services/MPFrameInfo.h"

class QWidget;

namespace Mpd_ns {
class TMP5App;
}

namespace Mixplan {

class TBaseFrame;

using TFrameFactory = std::function<TBaseFrame*(QWidget* owner)>;

class TFrameClass : public Qrbapp::FrameClass {
 public:
  explicit TFrameClass(std::wstring name) : name_(std::move(name)) {}
  const wchar_t* GetClassName() const override { return name_.c_str(); }
  bool IsBuilt() const { return static_cast<bool>(factory_); }
  void SetFactory(TFrameFactory factory) { factory_ = std::move(factory); }
  // A new frame after its construction steps; null when the class is not built.
  TBaseFrame* Create(QWidget* owner) const;

 private:
  std::wstring name_;
  TFrameFactory factory_;
};

// The one record of the name, made on first use.
TFrameClass* FindFrameClass(const std::wstring& name);
// Enters the factory of the class (an empty one takes it away); the class's record.
TFrameClass* RegisterFrameClass(const std::wstring& name, TFrameFactory factory);
template <class TFrame>
TFrameClass* RegisterFrameClass(const std::wstring& name) {
  return RegisterFrameClass(name, [](QWidget* owner) -> TBaseFrame* { return new TFrame(owner); });
}
// The class of a table entry when its frames can be made here, else null.
const TFrameClass* BuiltFrameClass(const Qrbapp::FrameClass* frameClass);

struct TFrameTableRow {
  const Bo_ns::TQRBClassID* dataClass;
  const wchar_t* frameClass;
  const wchar_t* caption;
};
// The 46 rows in the order of their registration.
const std::vector<TFrameTableRow>& GetFrameTable();
void RegisterFrameTable(Mpd_ns::TMP5App& app);

}  // namespace Mixplan
