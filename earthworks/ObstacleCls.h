// earthworks/ObstacleCls.h - the retaining-wall tool class.
#pragma once

#include "terrain/ToolBase.h"

class ObstacleCls : public BaseCls {};
