// site/PaintCls.h - the coloured-area tool class.
#pragma once

#include "terrain/ToolBase.h"

class PaintCls : public BaseCls {};
