#pragma once
// The application object's interface (with the utilities, its lowest user) together with the
// message windows that the services give its handles.
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"
