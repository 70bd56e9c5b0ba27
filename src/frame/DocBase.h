#pragma once

#include "toolkit/CommandTarget.h"

// The document of the main window. It holds no data: it only takes its place on
// the command route, between the view and the frame.
class CMyDocBase : public CCommandTarget {};
