#include "QRBUtilGui/QtUtilServices.h"

#include "QRBUtilGui/QRBMsgForm.h"
#include "QRBUtilGui/QtDispatcherPump.h"
#include "QRBUtilGui/QtScreenCursor.h"

namespace Qrbutil_ns {

// Members end in reverse order: boxes stop first, the pump last.
struct QtUtilServices::Parts {
  QtDispatcherPump pump;
  QtScreenCursor cursor;
  Qrbinfo_ns::MessageFormPresenter presenter;
};

QtUtilServices::QtUtilServices() : parts_(std::make_unique<Parts>()) {}
QtUtilServices::~QtUtilServices() = default;

}  // namespace Qrbutil_ns
